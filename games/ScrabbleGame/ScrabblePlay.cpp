#include <algorithm>

#include "app/ScreenWait.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "games/ScrabbleGame/ScrabbleGame.h"
#include "media/SoundChannels.h"

BYTE CScrabbleGame::CurrentLetter() const
{
    return m_nLetterIndex >= 0 && m_nLetterIndex < int(m_letters.size()) ? m_letters[size_t(m_nLetterIndex)] : 0;
}

BOOL CScrabbleGame::FindFreeCell(BYTE letter, int& column, int& row) const
{
    return FindFreeScrabbleCell(m_board, m_placed, letter, column, row);
}

BOOL CScrabbleGame::IsWordComplete(int word) const
{
    return word >= 0 && word < int(m_words.size()) && m_placedInWord[word] == m_words[size_t(word)].GetLength()
               ? TRUE
               : FALSE;
}

BOOL CScrabbleGame::IsDistractor(BYTE letter) const
{
    if (!m_pCurrentTile)
        return FALSE;
    return std::find(m_distractors.begin(), m_distractors.end(), letter) != m_distractors.end() ? TRUE : FALSE;
}

void CScrabbleGame::SayLetter(BYTE letter, CImageButton* button)
{
    g_vocabulary.SayWord(CString(char(letter)), button);
}

void CScrabbleGame::SayName(const CString& picture)
{
    PlaySpeechAndWait(g_vocabulary.GetSpeechPath(picture), m_level == 2 ? &m_robotButton : nullptr);
}

void CScrabbleGame::NextTurn(BOOL advance)
{
    // The robot's turns follow each other through the child's; a loop keeps the stack flat.
    for (;;) {
        if (advance) {
            m_nTurn = 1 - m_nTurn;
            ++m_nLetterIndex;
        }
        if (m_nTurn == kChild || m_nLetterIndex >= int(m_letters.size()))
            break;
        const BYTE letter = CurrentLetter();
        ShowLetter(letter, kRobot, TRUE);
        ScreenSleep(500);
        int column = -1, row = -1;
        if (FindFreeCell(letter, column, row)) {
            PlaceLetter(column, row, kRobot);
        } else {
            OpenDustbin();
            ScreenSleep(500);
            ThrowToDustbin(letter, kRobot);
            ScreenSleep(500);
            CloseDustbin();
        }
        if (IsFinished())
            return;
        advance = TRUE;
    }
    CCursor::Show();
    if (m_nWorld == 3 && m_pChildAnimation) {
        PlaySoundEffect(GetScreenPath("_Sound", "stars"), FALSE, 1);
        m_pChildAnimation->Play();
    }
}

void CScrabbleGame::PlaceLetter(int column, int row, int player)
{
    const BYTE letter = CurrentLetter();
    CCursor::Hide();
    if (m_level != 3 && player == kChild)
        PlayFeedbackSound(1, FALSE);
    if (m_level == 3 && player == kChild && m_nTurn == kChild) {
        const CString word = CString(char(letter));
        m_nMistakes += ListenUpToThreeTimes(word, nullptr, [this, letter]() { SayLetter(letter, nullptr); });
    }
    ThrowToCell(letter, column, row, player, TRUE);
    CountPlacedLetter(column, row, player, player == kChild);
}

void CScrabbleGame::CountPlacedLetter(int column, int row, int player, BOOL childScores)
{
    m_placed[size_t(row * kScrabbleSide + column)] = 1;
    const BYTE* words = m_board.cellWords[column * kScrabbleSide + row];
    for (int k = 0; k < 2; ++k) {
        if (words[k] == kScrabbleNoCell || words[k] >= kScrabbleWords)
            continue;
        const int word = words[k];
        ++m_placedInWord[word];
        if (!IsWordComplete(word))
            continue;
        PlaySoundEffect(GetScreenPath("_Sound", "word"), FALSE, 1);
        CompleteWord(word, m_nCompletedWords, player);
        ++m_nCompletedWords;
        if (childScores)
            ++m_nChildWords;
    }
}

void CScrabbleGame::EndRound()
{
    StopCompletedGame();
    Pause();
    CCursor::Show();
    ReportScore();
}

BOOL CScrabbleGame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!TakesCommands())
        return TRUE;
    if (LOWORD(wParam) != CImageButton::GetCommandID())
        return CGameScreen::OnCommand(wParam, lParam);
    const WORD id = LOWORD(lParam);
    const WORD code = HIWORD(wParam);
    if (code == BUTTON_NOTIFY_CLICK) {
        for (size_t i = 0; i < m_cellButtons.size(); ++i) {
            if (m_cellButtons[i]->GetId() != id)
                continue;
            const int column = m_cellIndices[i] % kScrabbleSide, row = m_cellIndices[i] / kScrabbleSide;
            const BYTE letter = CurrentLetter();
            if (!m_pCurrentTile || m_placed[size_t(m_cellIndices[i])] ||
                m_board.grid[column * kScrabbleSide + row] != letter) {
                ++m_nMistakes;
                PlayFeedbackSound(0, FALSE);
                return TRUE;
            }
            PlaceLetter(column, row, kChild);
            m_cellButtons[i]->Deactivate();
            if (!IsFinished() && m_nTurn == kChild)
                NextTurn(TRUE);
            if (IsFinished())
                EndRound();
            return TRUE;
        }
        for (size_t i = 0; i < m_labelButtons.size(); ++i)
            if (m_labelButtons[i]->GetId() == id) {
                if (i < m_wordPictures.size())
                    SayName(m_wordPictures[i]);
                return TRUE;
            }
        if (id == m_pileButton.GetId()) {
            if (m_nWorld == 3 && m_pChildAnimation) {
                m_pChildAnimation->StartEnding(FALSE);
                m_pChildAnimation->Stop();
                RedrawBackground(m_pChildAnimation->GetRect(), FALSE);
            }
            ShowLetter(CurrentLetter(), kChild, TRUE);
            return TRUE;
        }
        if (id == m_dustbinButton.GetId()) {
            const BYTE letter = CurrentLetter();
            if (!IsDistractor(letter)) {
                ++m_nMistakes;
                PlayFeedbackSound(0, FALSE);
                CloseDustbin();
                return TRUE;
            }
            CCursor::Hide();
            if (m_level != 3)
                PlayFeedbackSound(1, FALSE);
            ThrowToDustbin(letter, kChild);
            CloseDustbin();
            if (!IsFinished() && m_nTurn == kChild)
                NextTurn(TRUE);
            if (IsFinished())
                EndRound();
            return TRUE;
        }
        if (id == m_familyButton.GetId()) {
            SayName(m_strFamily);
            return TRUE;
        }
        if (id == m_robotButton.GetId()) {
            if (m_level == 2)
                SayLetter(CurrentLetter(), nullptr);
            return TRUE;
        }
    }
    if (id == m_dustbinButton.GetId() && code == BUTTON_NOTIFY_ENTER) {
        OpenDustbin();
        return TRUE;
    }
    if (id == m_dustbinButton.GetId() && code == BUTTON_NOTIFY_LEAVE) {
        CloseDustbin();
        return TRUE;
    }
    return CGameScreen::OnCommand(wParam, lParam);
}

void CScrabbleGame::OnLButtonUp(UINT flags, CPoint point)
{
    CGameScreen::OnLButtonUp(flags, point);
    if (!TakesCommands())
        return;
    for (auto& button : m_cellButtons)
        if (button->IsWindowEnabled() && button->GetRect(TRUE).PtInRect(point))
            return;
    PlayFeedbackSound(0, FALSE);
}

void CScrabbleGame::FinishTimeUp()
{
    int filled = 0;
    for (int i = m_nLetterIndex; i < int(m_letters.size()) && !IsFinished(); ++i) {
        const BYTE letter = m_letters[size_t(i)];
        int column = -1, row = -1;
        if (!FindFreeCell(letter, column, row))
            continue;
        ShowLetter(letter, kChild, FALSE);
        ScreenSleep(500);
        ThrowToCell(letter, column, row, kChild, FALSE);
        ++filled;
        CountPlacedLetter(column, row, kChild, FALSE);
    }
    m_nMistakes += filled * 10 / kScrabbleCells;
}
