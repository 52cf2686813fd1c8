// The story-board game's play: the start of a board, pointing at pawns, the picks and
// their answers, the spoken answer at game level 3, the end of a board and the countdown's.
#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "app/services/Helpers.h"
#include "display/Cursor.h"
#include "games/StoryBoard/StoryBoard.h"
#include "media/SoundChannels.h"

namespace {

// What the caterpillar waits after a placed picture and after a wrong one.
const DWORD kPlacedMs = 800;
const DWORD kWrongMs = 1000;

}  // namespace

void CStoryBoard::DrawScreen()
{
    CScreen::DrawScreen();
    StartBoard();
    StartCountdown();
}

void CStoryBoard::StartBoard()
{
    // A later full repaint keeps the picture asked for: it may not be asked twice.
    if (m_bBoardStarted)
        return;
    m_bBoardStarted = TRUE;
    if (m_level != 2) {
        m_nExpected = 0;
        return;
    }
    m_nExpected = RandomInRange(0, m_nPictures - 1);
    SayExpected();
}

void CStoryBoard::SayExpected()
{
    PlaySpeechAndWait(m_boards[size_t(m_choice.good)].strSnd[m_nExpected], &m_robotButton);
}

void CStoryBoard::Pause()
{
    CScreen::Pause();
    m_robotButton.Deactivate();
    for (auto& button : m_pawnButtons)
        button->Deactivate();
}

void CStoryBoard::Resume()
{
    CScreen::Resume();
    if (m_level == 2)
        m_robotButton.Activate();
    // Placed pawns stay out of play.
    for (size_t i = 0; i < m_pawnButtons.size(); ++i)
        if (!m_pawnPlaced[i])
            m_pawnButtons[i]->Activate();
}

BOOL CStoryBoard::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!TakesCommands())
        return TRUE;
    if (LOWORD(wParam) != CImageButton::GetCommandID())
        return CGameScreen::OnCommand(wParam, lParam);
    const WORD id = LOWORD(lParam);
    const WORD code = HIWORD(wParam);
    if (id == m_robotButton.GetId()) {
        if (code == BUTTON_NOTIFY_CLICK && m_level == 2)
            SayExpected();
        return TRUE;
    }
    for (size_t i = 0; i < m_pawnButtons.size(); ++i) {
        if (m_pawnButtons[i]->GetId() != id)
            continue;
        // A placed pawn's button was hidden: what it still reports is stale.
        if (m_pawnPlaced[i])
            return TRUE;
        if (code == BUTTON_NOTIFY_ENTER)
            OnPawnEntered(int(i));
        else if (code == BUTTON_NOTIFY_LEAVE)
            OnPawnLeft(int(i));
        else if (code == BUTTON_NOTIFY_CLICK)
            OnPawnPicked(int(i));
        return TRUE;
    }
    return CGameScreen::OnCommand(wParam, lParam);
}

void CStoryBoard::OnPawnEntered(int i)
{
    StopAllSpeech();
    if (m_nWorld != 3)
        RedrawPawn(i, TRUE, TRUE);
    if (m_level != 2) {
        const CStoryBoardPawn& pawn = m_pawns[size_t(i)];
        PlaySpeech(m_boards[size_t(pawn.nBoard)].strSnd[pawn.nImage], FALSE);
    }
}

void CStoryBoard::OnPawnLeft(int i)
{
    if (m_nWorld != 3)
        RedrawPawn(i, FALSE, TRUE);
}

BOOL CStoryBoard::IsPlaced(int picture) const
{
    for (int placed : m_placed)
        if (placed == picture)
            return TRUE;
    return FALSE;
}

void CStoryBoard::OnPawnPicked(int i)
{
    CCursor::Hide();
    if (m_nWorld == 1)
        FlyLeaf(i);
    else if (m_nWorld == 2)
        ShootBall(i);
    m_pawnButtons[size_t(i)]->Deactivate();
    const CStoryBoardPawn& pawn = m_pawns[size_t(i)];
    if (pawn.nBoard == m_choice.good && pawn.nImage == m_nExpected)
        RightPick(i);
    else
        WrongPick(i);
}

void CStoryBoard::RightPick(int i)
{
    if (m_nWorld == 1) {
        Eat();
        ShowHead(6);
        PlaySoundEffectAndWait(GetScreenPath("_Sound", "GoodAnswer"), 1);
    } else if (m_nWorld == 2) {
        PlaySoundEffect(GetScreenPath("_Sound", "GotIt"), FALSE, 1);
    } else {
        FirePistol();
    }
    if (m_level == 3)
        SayAnswer(i);
    m_placed.push_back(m_nExpected);
    m_pawnPlaced[size_t(i)] = 1;
    if (m_nExpected == 0)
        m_bFirstSlot = TRUE;
    ShowPlaced(m_nExpected);
    if (m_nWorld == 1)
        ScreenSleep(kPlacedMs);
    CCursor::Show();
    if (IsComplete()) {
        CompleteBoard();
        return;
    }
    ChooseNextExpected();
}

void CStoryBoard::SayAnswer(int i)
{
    const CStoryBoardPawn& pawn = m_pawns[size_t(i)];
    const CString model = m_boards[size_t(m_choice.good)].strSnd[m_nExpected];
    const int failures = ListenUpToThreeTimes(m_boards[size_t(pawn.nBoard)].strTxt[pawn.nImage], nullptr,
                                              [&model] { PlaySpeechAndWait(model, nullptr); });
    // Every failed attempt costs a point when it fails and the attempts once more at the
    // end, as the game has always counted them.
    m_nMistakes += failures + failures;
}

void CStoryBoard::ChooseNextExpected()
{
    if (m_level != 2) {
        ++m_nExpected;
        return;
    }
    int p = RandomInRange(0, m_nPictures - 1);
    while (IsPlaced(p))
        p = p + 1 == m_nPictures ? 0 : p + 1;
    m_nExpected = p;
    SayExpected();
}

void CStoryBoard::WrongPick(int i)
{
    ++m_nMistakes;
    if (m_nWorld == 1) {
        Eat();
        ShowHead(7);
        PlaySoundEffectAndWait(GetScreenPath("_Sound", "BadAnswer"), 1);
        ScreenSleep(kWrongMs);
        ShowHead(0);
    } else if (m_nWorld == 2) {
        PlaySoundEffect(GetScreenPath("_Sound", "Missed"), FALSE, 1);
    } else {
        PlayFeedbackSound(0, FALSE);
        CCursor::Show();
    }
    if (m_nWorld != 3)
        RedrawPawn(i, FALSE, FALSE);
    m_pawnButtons[size_t(i)]->Activate();
    CCursor::Show();
}

void CStoryBoard::CompleteBoard()
{
    StopCompletedGame();
    PlaySoundEffectAndWait(GetDataPath(AREA_COMMON, "_Sound", "Complete"), 1);
    PlayStory();
    // The lent pawns are still up: a pick under the gauge would change a board that ended.
    Pause();
    ReportScore();
}

void CStoryBoard::FinishTimeUp()
{
    const int missing = m_nPictures - int(m_placed.size());
    PlayStory();
    m_nMistakes += UndoneShare(missing, m_nPictures);
}
