#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "display/Cursor.h"
#include "display/ImageMenu.h"
#include "games/Dance/Dance.h"
#include "media/SoundChannels.h"

void CDance::NewRound()
{
    MakeMoves();
    m_series = DrawDanceSeries(GetDanceSeriesLength(m_subLevel), int(m_moves.moves.size()), m_moves.linkedPairs);
    LoadSeriesAnimations();
    m_nPosition = 0;
    CGameScreen::NewRound();
}

void CDance::DrawScreen()
{
    CString music;
    music.Format("Dance%d", RandomInRange(1, GetCurrentWorld() == 2 ? 5 : 4));
    SetMusic(GetScreenPath("_Music", music));
    CScreen::DrawScreen();
    PlaySeries(true, true);
    for (auto& button : m_moveButtons)
        button->Activate();
    StartCountdown();
}

void CDance::ShowMovePressed(int move, BOOL pressed)
{
    if (move < 0 || move >= int(m_moveButtons.size()))
        return;
    m_moveButtons[size_t(move)]->SetState(pressed ? 2 : 0, TRUE);
    m_moveButtons[size_t(move)]->Draw();
}

void CDance::PlaySeries(bool withEntrance, bool fromStart)
{
    if (withEntrance)
        PlayMoveAnimation(-1, true, false);
    for (int j = fromStart ? 0 : m_nPosition; j < int(m_series.size()); ++j) {
        const int move = m_series[size_t(j)];
        if (m_level != 2) {
            ShowMovePressed(move, TRUE);
            ResetTick();
        }
        if (m_level == 1)
            PlaySpeechAndWait(m_speechPaths[size_t(move)], nullptr);
        else if (m_level == 2)
            PlaySpeechAndWait(m_speechPaths[size_t(move)], &m_robotButton);
        else
            PlaySoundEffectAndWait(GetScreenPath("_Sound", "Serie"), 1);
        if (m_level != 2) {
            WaitSinceLastTick(1000);
            ShowMovePressed(move, FALSE);
        }
    }
}

BOOL CDance::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CCursor::IsVisible() || m_bBusy)
        return TRUE;
    if (LOWORD(wParam) == CImageButton::GetCommandID() && HIWORD(wParam) == BUTTON_NOTIFY_CLICK) {
        const WORD id = LOWORD(lParam);
        if ((m_level == 2 && id == m_robotButton.GetId()) || (m_bHasPlayButton && id == m_playButton.GetId())) {
            PlaySeries(false, false);
            ++m_nMistakes;
            return TRUE;
        }
        for (int i = 0; i < int(m_moveButtons.size()); ++i) {
            if (m_moveButtons[size_t(i)]->GetId() != id || IsSequenceDone())
                continue;
            if (i != m_series[size_t(m_nPosition)]) {
                PlayFeedbackSound(0, FALSE);
                ++m_nMistakes;
                break;
            }
            CCursor::Hide();
            if (m_level == 3) {
                const CString speech = m_speechPaths[size_t(i)];
                m_nMistakes += ListenUpToThreeTimes(m_moves.moves[size_t(i)].word, nullptr,
                                                    [speech]() { PlaySpeechAndWait(speech, nullptr); });
            } else {
                PlaySpeech(m_speechPaths[size_t(i)], FALSE);
            }
            PlayMoveAnimation(m_nPosition, false, false);
            ++m_nPosition;
            CCursor::Show();
            if (IsSequenceDone()) {
                EndGame();
                return TRUE;
            }
            break;
        }
    }
    return CGameScreen::OnCommand(wParam, lParam);
}

void CDance::EndGame()
{
    StopCompletedGame();
    Pause();
    PlayMoveAnimation(-1, false, true);
    ReportScore();
}

void CDance::OnTimeUp()
{
    // The rest of the series is shown before the buttons go: no Pause first.
    BeginTimeUp();
    PlayFeedbackSound(0, FALSE);
    FinishTimeUp();
    EndTimeUp();
}

void CDance::FinishTimeUp()
{
    int missed = 0;
    while (!IsSequenceDone()) {
        const int move = m_series[size_t(m_nPosition)];
        if (m_level != 2) {
            ShowMovePressed(move, TRUE);
            ResetTick();
        }
        PlaySpeechAndWait(m_speechPaths[size_t(move)], nullptr);
        PlayMoveAnimation(m_nPosition, false, false);
        if (m_level != 2) {
            WaitSinceLastTick(1000);
            ShowMovePressed(move, FALSE);
        }
        ++missed;
        ++m_nPosition;
    }
    Pause();
    PlayMoveAnimation(-1, false, true);
    m_nMistakes += UndoneShare(missed, int(m_series.size()));
}

void CDance::Pause()
{
    CScreen::Pause();
    for (auto& button : m_moveButtons)
        button->Deactivate();
    m_robotButton.Deactivate();
    if (m_bHasPlayButton)
        m_playButton.Deactivate();
}

void CDance::Resume()
{
    CScreen::Resume();
    for (auto& button : m_moveButtons)
        button->Activate();
    if (m_level == 2)
        m_robotButton.Activate();
    if (m_bHasPlayButton)
        m_playButton.Activate();
}
