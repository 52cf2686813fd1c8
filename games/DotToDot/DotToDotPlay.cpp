#include <algorithm>

#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "content/Vocabulary.h"
#include "display/Animation.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageMenu.h"
#include "display/Medium.h"
#include "games/DotToDot/DotToDot.h"
#include "media/SoundChannels.h"
#include "media/SyntheseNumber.h"

void CDotToDot::SayLetter(int n, CImageButton* button)
{
    PlaySpeechAndWait(g_vocabulary.GetSpeechPath(g_vocabulary.GetLetter(n)) + ".mp3", button);
}

void CDotToDot::SayLabel(int value, CImageButton* button)
{
    if (m_nSeries == 1)
        m_pNumberSpeaker->Say(short(value), button);
    else
        SayLetter(value, button);
}

void CDotToDot::SayWord(const CString& picture)
{
    PlaySpeechAndWait(g_vocabulary.GetSpeechPath(picture), m_level == 2 ? &m_robotButton : nullptr);
}

void CDotToDot::DrawScreen()
{
    CScreen::DrawScreen();
    if (m_level == 2 && m_nNextDot == 0 && !m_labels.empty())
        SayLabel(m_labels[0], &m_robotButton);
    StartCountdown();
}

void CDotToDot::Pause()
{
    CScreen::Pause();
    m_robotButton.Deactivate();
    for (auto& button : m_dotButtons)
        button->Deactivate();
    for (auto& button : m_distractorButtons)
        button->Deactivate();
    m_familyButton.Deactivate();
}

void CDotToDot::Resume()
{
    CScreen::Resume();
    if (m_level == 2)
        m_robotButton.Activate();
    m_familyButton.Activate();
    for (auto& button : m_dotButtons)
        button->Activate();
    for (auto& button : m_distractorButtons)
        button->Activate();
}

BOOL CDotToDot::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CCursor::IsVisible() || m_bBusy)
        return TRUE;
    if (LOWORD(wParam) == CImageButton::GetCommandID()) {
        const WORD id = LOWORD(lParam);
        const WORD code = HIWORD(wParam);
        for (size_t i = 0; i < m_dotButtons.size(); ++i) {
            if (m_dotButtons[i]->GetId() != id)
                continue;
            if (code == BUTTON_NOTIFY_CLICK) {
                if (int(i) == m_nNextDot) {
                    JoinDot();
                    // The game may have ended and a new round replaced the buttons.
                    if (i < m_dotButtons.size())
                        m_dotButtons[i]->Deactivate();
                } else {
                    PlayFeedbackSound(0, FALSE);
                    ++m_nMistakes;
                }
                return TRUE;
            }
            if (code == BUTTON_NOTIFY_ENTER || code == BUTTON_NOTIFY_LEAVE)
                DrawDot(int(i), code == BUTTON_NOTIFY_ENTER ? kPointed : kNormal, TRUE, FALSE);
            return CGameScreen::OnCommand(wParam, lParam);
        }
        for (size_t i = 0; i < m_distractorButtons.size(); ++i) {
            if (m_distractorButtons[i]->GetId() != id)
                continue;
            if (code == BUTTON_NOTIFY_CLICK) {
                PlayFeedbackSound(0, FALSE);
                ++m_nMistakes;
                return TRUE;
            }
            if (code == BUTTON_NOTIFY_ENTER || code == BUTTON_NOTIFY_LEAVE)
                DrawDot(int(i), code == BUTTON_NOTIFY_ENTER ? kPointed : kNormal, FALSE, FALSE);
            return CGameScreen::OnCommand(wParam, lParam);
        }
        if (id == m_robotButton.GetId() && code == BUTTON_NOTIFY_CLICK) {
            if (!IsComplete() && m_nNextDot < int(m_labels.size()))
                SayLabel(m_labels[size_t(m_nNextDot)], nullptr);
            return TRUE;
        }
        if (id == m_familyButton.GetId() && code == BUTTON_NOTIFY_CLICK) {
            PlaySpeechAndWait(g_vocabulary.GetSpeechPath(m_strFamily), m_level == 2 ? &m_robotButton : nullptr);
            return TRUE;
        }
    }
    return CGameScreen::OnCommand(wParam, lParam);
}

void CDotToDot::AdvanceJoin()
{
    // The track still shows the dot before; the dots then the marker show it joined.
    DrawTrack();
    ++m_nNextDot;
    DrawAllDots();
    --m_nNextDot;
    DrawTrackMarker(m_nNextDot + 1);
    ++m_nNextDot;
}

BOOL CDotToDot::ValueToSay(int& value) const
{
    if (m_nNextDot >= int(m_labels.size()))
        return FALSE;
    if (m_level == 1) {
        value = m_labels[size_t(m_nNextDot)];
        return TRUE;
    }
    if (m_level == 2 && m_nNextDot < int(m_labels.size()) - 1) {
        value = m_labels[size_t(m_nNextDot + 1)];
        return TRUE;
    }
    return FALSE;
}

void CDotToDot::JoinDot()
{
    CCursor::Hide();
    int attempts = 0;
    if (m_level == 3 && m_nNextDot < int(m_labels.size())) {
        const int label = m_labels[size_t(m_nNextDot)];
        attempts = ListenUpToThreeTimes(GetLabelText(label), nullptr, [this, label]() { SayLabel(label, nullptr); });
        m_nMistakes += attempts;
    }
    int value = 0;
    const BOOL say = ValueToSay(value);
    if (m_level != 3 || attempts == 3) {
        PlayFeedbackSound(1, FALSE);
        if (GetCurrentWorld() == 2)
            PlaySoundEffectAndWait(GetScreenPath("_Sound", "BlowBal"), 1);
    }

    AdvanceJoin();
    ShowBackBuffer();

    if (say && m_level != 3 && !(m_level == 2 && IsComplete()))
        SayLabel(value, m_level == 2 ? &m_robotButton : nullptr);
    if (m_level == 1) {
        const CRect panel = PanelRect();
        RedrawBackground(panel, FALSE);
        if (!IsComplete()) {
            ScreenSleep(700);
            CDirectDraw::SelectBackBuffer();
            DrawNextLabelPanel();
            CDirectDraw::SelectPrimary();
            CDirectDraw::UpdateScreenRect(&panel);
        }
    }
    CCursor::Show();
    if (IsComplete())
        EndGame();
}

void CDotToDot::ShowCompletePicture()
{
    const int complete = PlaySoundEffect(GetDataPath(AREA_COMMON, "_Sound", "Complete"), FALSE, 1);
    CImage word;
    if (word.Load(g_vocabulary.GetImagePath(m_strPicture), 0, 0, 2, false, 1, 1, 2)) {
        word.FitToRect(m_drawingArea);
        const CSize size = word.GetSize(true);
        word.SetScreenPosition(m_drawingArea.left + (m_drawingArea.Width() - size.cx) / 2,
                               m_drawingArea.top + (m_drawingArea.Height() - size.cy) / 2);
        CDirectDraw::SelectBackBuffer();
        if (m_pBackground)
            m_pBackground->Draw(-1, -1, 0);
        word.Draw(-1, -1, 0);
        if (m_pFamilyPicture && m_pFamilyPicture->IsOpen())
            m_pFamilyPicture->Draw(-1, -1, 0);
        DrawTrack();
        if (m_level == 2)
            m_robotButton.Draw();
        else if (m_level == 3)
            m_listenImage.Draw(-1, -1, 0);
        for (INT_PTR i = 0; i < m_backgroundAnimations.GetSize(); ++i)
            if (m_backgroundAnimations[i].animation)
                m_backgroundAnimations[i].animation->Draw(-1, 0, 0, TRUE);
        if (m_pSignalization)
            m_pSignalization->Draw(-1, -1, 0);
        const CSize hover = m_hoverPicture.GetSize(true);
        CRect shown = m_drawingArea;
        shown.InflateRect(hover.cx, hover.cy);
        const CRect screen(0, 0, GetScreenWidth(), GetScreenHeight());
        shown.IntersectRect(&shown, &screen);
        CDirectDraw::SelectPrimary();
        CDirectDraw::TransitionRect(30, 67, &shown, 0, 0);
    }
    ScreenSleep(1000);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(nullptr);
    WaitSoundEffect(complete);
    SayWord(m_strPicture);
}

void CDotToDot::EndGame()
{
    StopCompletedGame();
    Pause();
    ShowCompletePicture();
    CCursor::Show();
    ReportScore();
}

void CDotToDot::FinishTimeUp()
{
    int joinedByGame = 0;
    while (!IsComplete()) {
        int value = 0;
        const BOOL say = ValueToSay(value);
        if (m_level < 3 && GetCurrentWorld() == 2)
            PlaySoundEffectAndWait(GetScreenPath("_Sound", "BlowBal"), 1);
        AdvanceJoin();
        ++joinedByGame;
        if (m_level == 1) {
            CDirectDraw::SelectBackBuffer();
            DrawNextLabelPanel();
        }
        ShowBackBuffer();
        if (say && m_level != 3 && !(m_level == 2 && IsComplete()))
            SayLabel(value, m_level == 2 ? &m_robotButton : nullptr);
    }
    ShowCompletePicture();
    m_nMistakes += UndoneShare(joinedByGame, int(m_labels.size()));
}
