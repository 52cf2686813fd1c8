#include <algorithm>

#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "app/services/Helpers.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/Text.h"
#include "games/Words/Words.h"
#include "media/SoundChannels.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kCityFound = RGB(255, 0, 0);
const COLORREF kWorldFound = RGB(255, 255, 0);
const char* const kFrogScript = "3-8,3?4(9-11),2-1";

void Present(const CRect& rect)
{
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&rect);
}

CPoint Scaled(CPoint point)
{
    CMedium::ScalePoint(&point);
    return point;
}

}  // namespace

// Boards.

BOOL CWords::NewBoard()
{
    // Nothing new can be laid out: the last board is played again.
    if (ChooseBoard())
        m_bHaveBoard = TRUE;
    else if (!m_bHaveBoard)
        return FALSE;
    std::fill(std::begin(m_lettersFound), std::end(m_lettersFound), BYTE(0));
    std::fill(std::begin(m_wordHighlight), std::end(m_wordHighlight), -1);
    m_nWordsFound = 0;
    m_nHighlight = RandomBelow(int(m_highlights.size()));
    ResetRound();
    ArmCountdown();
    MakeButtons();

    m_pFamilyPicture.reset(new CImage);
    const WordsLayout& layout = GetWordsLayout(m_nLook);
    CRect box(layout.family, layout.familySize);
    CMedium::ScaleRect(&box);
    if (m_pFamilyPicture->Load(g_vocabulary.GetImagePath(m_strFamily), 0, 0, 2, false, 1, 1, 2))
        m_pFamilyPicture->FitToRect(box);
    else
        m_pFamilyPicture.reset();
    return TRUE;
}

void CWords::NewRound()
{
    NewBoard();
}

void CWords::MakeButtons()
{
    const WordsLayout& layout = GetWordsLayout(m_nLook);
    m_tiles.clear();
    m_tileLooks.clear();
    m_played.assign(size_t(kWordsSide * kWordsSide), 0);
    for (int i = 0; i < kWordsSide * kWordsSide; ++i) {
        const CRect cell = WordsCellRect(layout, i % kWordsSide, i / kWordsSide);
        std::unique_ptr<CImageButton> tile(new CImageButton);
        tile->CreateArea(this, cell.Width(), cell.Height(), cell.left, cell.top, NextButtonId());
        m_tiles.push_back(std::move(tile));
        m_tileLooks.push_back(m_nWorld == 3 ? RandomBelow(int(m_looks.size())) : 0);
    }
    m_wordButtons.clear();
    if (m_level == 1 || m_level == 2)
        for (const CPoint& corner : layout.words) {
            std::unique_ptr<CImageButton> button(new CImageButton);
            button->CreateArea(this, 130, 130, corner.x, corner.y, NextButtonId());
            m_wordButtons.push_back(std::move(button));
        }
}

int CWords::TileAt(WORD id) const
{
    for (size_t i = 0; i < m_tiles.size(); ++i)
        if (m_tiles[i]->GetId() == id)
            return int(i);
    return -1;
}

// The screen.

void CWords::DrawSpecific()
{
    if (m_level == 2)
        m_robotButton.DrawOffscreen();
    else if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
    if (m_pFrog)
        m_pFrog->Draw();
    for (int i = 0; i < int(m_tiles.size()); ++i)
        DrawTile(i % kWordsSide, i / kWordsSide, m_played[size_t(i)] ? 3 : 0, FALSE);
    // A board drawn again keeps what was found.
    for (int w = 0; w < kWordsCount; ++w)
        if (m_wordHighlight[w] >= 0)
            for (int i = 0; i < kWordsSide * kWordsSide; ++i)
                if (IsWordInCell(m_grid, i % kWordsSide, i / kWordsSide, w))
                    HighlightCell(i % kWordsSide, i / kWordsSide, m_wordHighlight[w], FALSE);
    for (int w = 0; w < int(m_wordTexts.size()); ++w) {
        DrawWord(w, TRUE, FALSE);
        if (m_wordHighlight[w] >= 0)
            DrawWord(w, FALSE, FALSE);
    }
    if (m_nWorld == 2)
        for (int w = 0; w < kWordsCount; ++w)
            if (m_wordHighlight[w] < 0)
                DrawFly(w, TRUE, FALSE);
    if (m_pFamilyPicture)
        m_pFamilyPicture->Draw(-1, -1, 0);
}

void CWords::DrawScreen()
{
    CScreen::DrawScreen();
    for (const CString& key : m_wordKeys)
        PlaySpeechAndWait(g_vocabulary.GetSpeechPath(key), m_level == 2 ? &m_robotButton : nullptr);
    StartCountdown();
}

void CWords::StopAll(int flag)
{
    CGameScreen::StopAll(flag);
    if (m_pFrog)
        m_pFrog->EndAndWait();
}

void CWords::Pause()
{
    CGameScreen::Pause();
    m_robotButton.Deactivate();
    m_familyArea.Deactivate();
    for (auto& tile : m_tiles)
        tile->Deactivate();
    for (auto& button : m_wordButtons)
        button->Deactivate();
    if (m_pFrog)
        m_pFrog->EndAndWait();
}

void CWords::Resume()
{
    CGameScreen::Resume();
    if (m_level == 2)
        m_robotButton.Activate();
    m_familyArea.Activate();
    // A played tile stays played, also after a pause.
    for (size_t i = 0; i < m_tiles.size(); ++i)
        if (!m_played[i])
            m_tiles[i]->Activate();
    for (auto& button : m_wordButtons)
        button->Activate();
}

void CWords::SayWord(int w, BOOL pressRobot)
{
    PlaySpeechAndWait(g_vocabulary.GetSpeechPath(m_wordKeys[size_t(w)]),
                      pressRobot && m_level == 2 ? &m_robotButton : nullptr);
}

BOOL CWords::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!TakesCommands())
        return TRUE;
    if (LOWORD(wParam) != CImageButton::GetCommandID())
        return CGameScreen::OnCommand(wParam, lParam);
    const WORD id = LOWORD(lParam);
    const WORD code = HIWORD(wParam);
    if (code == BUTTON_NOTIFY_CLICK) {
        if (id == m_robotButton.GetId()) {
            for (int w = 0; w < int(m_wordKeys.size()); ++w)
                if (!IsWordComplete(w))
                    SayWord(w, FALSE);
            return TRUE;
        }
        if (id == m_familyArea.GetId()) {
            PlaySpeechAndWait(g_vocabulary.GetSpeechPath(m_strFamily), m_level == 2 ? &m_robotButton : nullptr);
            return TRUE;
        }
        for (size_t w = 0; w < m_wordButtons.size(); ++w)
            if (m_wordButtons[w]->GetId() == id) {
                SayWord(int(w), TRUE);
                return TRUE;
            }
    }
    const int tile = TileAt(id);
    if (tile < 0)
        return CGameScreen::OnCommand(wParam, lParam);
    const int column = tile % kWordsSide, row = tile / kWordsSide;
    if (code == BUTTON_NOTIFY_CLICK && !m_played[size_t(tile)])
        PlayTile(tile);
    else if (code == BUTTON_NOTIFY_ENTER && !m_played[size_t(tile)])
        DrawTile(column, row, 1, TRUE);
    else if (code == BUTTON_NOTIFY_LEAVE && !m_played[size_t(tile)])
        DrawTile(column, row, 0, TRUE);
    return TRUE;
}

void CWords::OnLButtonUp(UINT flags, CPoint point)
{
    if (TakesCommands())
        CGameScreen::OnLButtonUp(flags, point);
}

// Play.

void CWords::PlayTile(int tile)
{
    const int column = tile % kWordsSide, row = tile / kWordsSide;
    if (m_nWorld == 3)
        PlaySoundEffect(GetScreenPath("_Sound", "Rock"), FALSE, 1);
    m_played[size_t(tile)] = 1;
    DrawTile(column, row, 3, TRUE);
    m_tiles[size_t(tile)]->Deactivate();
    PlayCell(column, row);
    if (AreAllWordsFound())
        EndOfBoard();
}

void CWords::PlayCell(int column, int row)
{
    bool inWord = false;
    for (BYTE slot : m_grid.cellWords[column][row]) {
        if (slot >= kWordsCount)
            continue;
        inWord = true;
        ++m_lettersFound[slot];
        if (m_lettersFound[slot] == m_wordTexts[slot].GetLength())
            CompleteWord(slot);
    }
    if (!inWord)
        ++m_nMistakes;
}

void CWords::CompleteWord(int w)
{
    CCursor::Hide();
    HighlightWord(w);
    if (m_nWorld == 3)
        WaitSoundEffect(PlaySoundEffect(GetScreenPath("_Sound", "FillRock"), FALSE, 1));
    else
        PlayFeedbackSoundAndWait(1);
    int failures = 0;
    if (m_level == 3) {
        const CString speech = g_vocabulary.GetSpeechPath(m_wordKeys[size_t(w)]);
        failures = ListenUpToThreeTimes(m_wordTexts[size_t(w)], nullptr,
                                        [speech]() { PlaySpeechAndWait(speech, nullptr); });
    } else {
        SayWord(w, TRUE);
    }
    if (m_nWorld == 2)
        FrogEatsFly(w);
    m_nMistakes += failures;
    DrawWord(w, FALSE, TRUE);
    ++m_nWordsFound;
    CCursor::Show();
}

void CWords::EndOfBoard()
{
    StopCompletedGame();
    const int complete = PlaySoundEffect(GetDataPath(AREA_COMMON, "_Sound", "Complete"), FALSE, 1);
    for (size_t i = 0; i < m_tiles.size(); ++i)
        if (!m_played[i]) {
            DrawTile(int(i) % kWordsSide, int(i) / kWordsSide, 1, TRUE);
            m_tiles[i]->Deactivate();
        }
    Pause();
    WaitSoundEffect(complete);
    // The gauge's buttons need the pointer.
    CCursor::Show();
    ReportScore();
}

void CWords::RevealWord(int w)
{
    HighlightWord(w);
    if (m_level != 3)
        SayWord(w, FALSE);
    DrawWord(w, FALSE, TRUE);
    ++m_nWordsFound;
    ScreenSleep(500);
}

void CWords::OnTimeUp()
{
    BeginTimeUp();
    PlayFeedbackSound(0, FALSE);
    int missed = 0;
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        if (m_played[i])
            continue;
        const int column = int(i) % kWordsSide, row = int(i) / kWordsSide;
        m_played[i] = 1;
        m_tiles[i]->Deactivate();
        DrawTile(column, row, 1, TRUE);
        for (BYTE slot : m_grid.cellWords[column][row]) {
            if (slot >= kWordsCount)
                continue;
            ++missed;
            DrawTile(column, row, 3, TRUE);
            ++m_lettersFound[slot];
            if (m_lettersFound[slot] == m_wordTexts[slot].GetLength())
                RevealWord(slot);
        }
    }
    Pause();
    int total = 0;
    for (const CString& text : m_wordTexts)
        total += text.GetLength();
    m_nMistakes += WordsTimeUpPenalty(missed, total);
    EndTimeUp();
}

// Drawing.

CRect CWords::TileRect(int column, int row) const
{
    CRect rect = WordsCellRect(GetWordsLayout(m_nLook), column, row);
    CMedium::ScaleRect(&rect);
    return rect;
}

void CWords::DrawTile(int column, int row, int frame, BOOL toScreen)
{
    const CRect rect = TileRect(column, row);
    CDirectDraw::SelectBackBuffer();
    RedrawBackground(rect, TRUE);
    const size_t tile = size_t(row * kWordsSide + column);
    const int look = tile < m_tileLooks.size() ? m_tileLooks[tile] : 0;
    if (look >= 0 && look < int(m_looks.size())) {
        CImage& picture = *m_looks[size_t(look)];
        picture.SetPosition(rect.left, rect.top, true, true);
        picture.Draw(-1, -1, frame);
    }
    DrawLetter(column, row);
    if (toScreen)
        Present(rect);
}

void CWords::DrawLetter(int column, int row)
{
    const CString letter(char(m_grid.letters[column][row]));
    DrawCentredText(GetTargetSurface(), letter, TileRect(column, row), WordsLetterFontSize(GetScreenWidth(), m_nLook),
                    kBlack);
}

void CWords::DrawWord(int w, BOOL withPicture, BOOL toScreen)
{
    CRect rect(GetWordsLayout(m_nLook).words[w], CSize(100, 100));
    CMedium::ScaleRect(&rect);
    CDirectDraw::SelectBackBuffer();
    if (withPicture) {
        CImage picture;
        if (picture.Load(g_vocabulary.GetImagePath(m_wordKeys[size_t(w)]), 0, 0, 2, false, 1, 1, 2)) {
            picture.FitToRect(rect);
            picture.Draw(-1, -1, 0);
        }
    }
    CRect shown = rect;
    // At game level 2 the word is written only once it is found.
    if (!withPicture || m_level != 2) {
        const COLORREF colour = withPicture ? kBlack : (m_nWorld == 3 ? kWorldFound : kCityFound);
        const int size = WordsTextFontSize(GetScreenWidth(), m_nLook);
        const CRect line(rect.left - 40, rect.bottom + 2, rect.right + 40, rect.bottom + 2 + size + size / 3);
        DrawCentredText(GetTargetSurface(), m_wordTexts[size_t(w)], line, size, colour);
        shown.UnionRect(&shown, &line);
    }
    if (toScreen)
        Present(shown);
}

void CWords::DrawFly(int w, BOOL show, BOOL toScreen)
{
    CRect rect(GetWordsLayout(m_nLook).flies[w], CSize(51, 46));
    CMedium::ScaleRect(&rect);
    CDirectDraw::SelectBackBuffer();
    if (show) {
        m_fly.SetPosition(rect.left, rect.top, true, true);
        m_fly.Draw(-1, -1, 0);
    } else {
        RedrawBackground(rect, TRUE);
    }
    if (toScreen)
        Present(rect);
}

void CWords::FrogEatsFly(int w)
{
    if (!m_pFrog)
        return;
    m_pFrog->SetScript(kFrogScript);
    const int flight = PlaySoundEffect(GetScreenPath("_Sound", "Fly"), TRUE, 1);
    CPathPointArray path;
    const CPoint from = Scaled(GetWordsLayout(m_nLook).flies[w]);
    PathPoint start{from.x, from.y, 0};
    path.Add(start);
    for (int i = 0; i < 15; ++i) {
        const CPoint point = Scaled(CPoint(1023 - rand() * 803 / 32767, 180 + rand() * 587 / 32767));
        PathPoint step{point.x, point.y, 200};
        path.Add(step);
    }
    const CPoint mouth = Scaled(CPoint(220, 580));
    PathPoint last{mouth.x, mouth.y, 200};
    path.Add(last);
    DrawFly(w, FALSE, TRUE);
    m_fly.MoveAlongPath(false, path, 15, 15, nullptr, 0, false);
    StopSoundEffect(flight);
    PlaySoundEffect(GetScreenPath("_Sound", "FrogEat"), FALSE, 1);
    m_pFrog->PlayAndWait();
}

void CWords::HighlightWord(int w)
{
    if (m_highlights.empty())
        return;
    m_nHighlight = (m_nHighlight + 1) % int(m_highlights.size());
    m_wordHighlight[w] = m_nHighlight;
    for (int i = 0; i < kWordsSide * kWordsSide; ++i)
        if (IsWordInCell(m_grid, i % kWordsSide, i / kWordsSide, w))
            HighlightCell(i % kWordsSide, i / kWordsSide, m_nHighlight, TRUE);
}

void CWords::HighlightCell(int column, int row, int highlight, BOOL toScreen)
{
    if (highlight < 0 || highlight >= int(m_highlights.size()))
        return;
    const CRect rect = TileRect(column, row);
    CDirectDraw::SelectBackBuffer();
    CImage& picture = *m_highlights[size_t(highlight)];
    picture.FitToRect(rect);
    picture.Draw(-1, -1, 0);
    DrawLetter(column, row);
    if (toScreen)
        Present(rect);
}
