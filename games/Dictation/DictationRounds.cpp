// A dictation round: the presentation, the typing, the judged answers with their hints,
// the end of the game and the time-up.
#include "app/DrawingHelpers.h"
#include "app/ScreenWait.h"
#include "display/Animation.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageMenu.h"
#include "display/Medium.h"
#include "games/Dictation/Dictation.h"
#include "media/SoundChannels.h"

namespace {

const UINT kEnter = 13;
const UINT kSpace = 32;
const UINT kEscape = 27;
const COLORREF kWhite = RGB(255, 255, 255);
// The shutter's step down for each line it uncovers, design units.
const int kShutterLineStep = 66;

enum { ANI1 = 0, ANI2 = 1, BOMBFLAME = 2 };

}  // namespace

const CDictationSentence* CDictation::GetSentence(int line) const
{
    if (!m_pCurrent || line < 0 || line >= kDictationLines || size_t(line) >= m_pCurrent->sentences.size())
        return nullptr;
    return m_pCurrent->sentences[size_t(line)].get();
}

CRect CDictation::GetShutterRect() const
{
    CRect rect = m_rectShutter;
    CMedium::ScaleRect(&rect);
    return rect;
}

void CDictation::SaySentence(const CString& sound, CImageButton* button)
{
    PlaySpeechAndWait(GetScreenPath("_SpeechTeach", sound), button);
}

void CDictation::NewRound()
{
    ResetRound();
    m_pCurrent = nullptr;
    m_bBusy = FALSE;
    m_bTyping = FALSE;
    m_nLine = 0;
    m_pCurrent = ChooseDictation(m_bagDictations, m_pPrevious, m_subLevel);
    m_pPrevious = m_pCurrent;
    ArmCountdown();
}

void CDictation::StartRound()
{
    CGameScreen::StartRound();
    Pause();
}

void CDictation::DrawSpecific()
{
    if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
    if (m_level == 2)
        m_btnRobot.DrawOffscreen();
    m_btnReturn.DrawOffscreen();
    // The lines belong to the screen: what was typed shows again after a full drawing,
    // and the pop-up menu puts back what it covered as it is on the screen.
    for (auto& line : m_modelLines)
        line->DrawOffscreen();
    for (auto& line : m_answerLines)
        line->DrawOffscreen();
    // A full drawing shows the shutter closed.
    const CRect shutter = GetShutterRect();
    m_imgShutter.SetPosition(shutter.left, shutter.top, TRUE, TRUE);
    m_imgShutter.Draw(-1, -1, 0);
    if (m_gameAnimations[ANI2])
        m_gameAnimations[ANI2]->Draw(-1);
}

void CDictation::WriteInto(CEditButton& line, const CString& text, DWORD waitMs)
{
    line.EnableInput(TRUE);
    line.SetTextColor(kWhite);
    for (int i = 0; i < text.GetLength(); ++i) {
        line.OnCharTyped(UINT(BYTE(text[i])), 1, 0);
        if (waitMs)
            ScreenSleep(waitMs);
    }
}

void CDictation::DrawScreen()
{
    CScreen::DrawScreen();
    ScreenSleep(1000);
    const CRect shutter = GetShutterRect();
    m_bShutterClosed = TRUE;
    m_ptShutter = shutter.TopLeft();
    if (m_level != 2)
        OpenShutter(0, -1);
    for (int i = 0; i < kDictationLines; ++i) {
        const CDictationSentence* sentence = GetSentence(i);
        if (!sentence)
            break;
        if (m_level != 2 && sentence->texts.GetSize() > 0)
            WriteInto(*m_modelLines[i], sentence->texts[0], 100);
        m_modelLines[i]->EnableInput(FALSE);
        m_modelLines[i]->Deactivate();
        m_answerLines[i]->SetText("");
        if (m_level == 1)
            SaySentence(sentence->strSound, nullptr);
        else if (m_level == 2)
            SaySentence(sentence->strSound, &m_btnRobot);
    }
    if (m_level != 2)
        CloseShutter(0, -1);
    m_bTyping = FALSE;
    StartCountdown();
}

void CDictation::MoveShutter(CPoint target)
{
    CPathPointArray path;
    PathPoint from{m_ptShutter.x, m_ptShutter.y, 0};
    PathPoint to{target.x, target.y, 250};
    path.Add(from);
    path.Add(to);
    const CRect clip = GetShutterRect();
    // Kept buffers, not drawn at the end: the shutter stays where it went and what it
    // covered is not put back over it.
    m_imgShutter.MoveAlongPath(true, path, 10, 10, &clip, 0, false);
    m_ptShutter = target;
}

void CDictation::OpenShutter(int delayMs, int line)
{
    if (m_bShutterClosed) {
        const CRect shutter = GetShutterRect();
        CPoint target(m_rectShutter.left, m_rectShutter.bottom);
        if (line >= 0 && line < kDictationLines)
            target.y = m_rectShutter.top + kShutterLineStep * (line + 1);
        CMedium::ScalePoint(&target);
        CDirectDraw::SelectBackBuffer();
        RedrawBackground(shutter, TRUE);
        for (auto& model : m_modelLines)
            model->DrawOffscreen();
        CDirectDraw::SelectPrimary();
        MoveShutter(target);
        if (line >= 0 && line < kDictationLines && m_level != 3) {
            if (const CDictationSentence* sentence = GetSentence(line))
                SaySentence(sentence->strSlowSound, nullptr);
        }
        m_bShutterClosed = FALSE;
    }
    if (delayMs) {
        ScreenSleep(DWORD(delayMs));
        CloseShutter(0, line);
    }
}

void CDictation::CloseShutter(int delayMs, int line)
{
    PlaySoundEffect(GetScreenPath("_Sound", "Shutter"), FALSE, 1);
    if (!m_bShutterClosed) {
        MoveShutter(GetShutterRect().TopLeft());
        m_bShutterClosed = TRUE;
    }
    if (delayMs) {
        ScreenSleep(DWORD(delayMs));
        OpenShutter(0, line);
    }
}

void CDictation::ShowLight(int line, BOOL correct)
{
    if (!correct)
        PlaySoundEffect(GetScreenPath("_Sound", "Alarm"), FALSE, 1);
    if (line < 0 || line >= kDictationLines)
        return;
    const CRect before = m_imgLights.GetRect(true);
    m_imgLights.SetPosition(m_ptLights[line].x, m_ptLights[line].y, FALSE, FALSE);
    CDirectDraw::SelectBackBuffer();
    m_imgLights.Draw(-1, -1, correct ? 0 : 1);
    CDirectDraw::SelectPrimary();
    const CRect after = m_imgLights.GetRect(true);
    CDirectDraw::UpdateScreenRect(&before);
    CDirectDraw::UpdateScreenRect(&after);
}

void CDictation::OnChar(UINT character, UINT repeatCount, UINT flags)
{
    if (m_bBusy)
        return;
    if (character == kEnter) {
        CheckAnswer();
        return;
    }
    if (m_nLine > kDictationLines - 1)
        return;
    CEditButton& line = *m_answerLines[m_nLine];
    if (!m_bTyping && character != kSpace && character != kEscape) {
        m_bTyping = TRUE;
        line.EnableInput(TRUE);
        line.SetTextColor(kWhite);
    }
    line.OnCharTyped(character, repeatCount, flags);
}

BOOL CDictation::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!TakesCommands())
        return TRUE;
    if (LOWORD(wParam) == CImageButton::GetCommandID()) {
        const WORD event = HIWORD(wParam);
        const WORD id = LOWORD(lParam);
        if (id == m_btnShutterArea.GetId()) {
            CAnimation* flame = m_gameAnimations[BOMBFLAME].get();
            if (event == BUTTON_NOTIFY_CLICK) {
                if (m_level == 2) {
                    if (const CDictationSentence* sentence = GetSentence(m_nLine))
                        SaySentence(sentence->strSlowSound, nullptr);
                } else if (m_nLine < kDictationLines) {
                    CCursor::Hide();
                    OpenShutter(1000, m_nLine);
                    CCursor::Show();
                }
            } else if (event == BUTTON_NOTIFY_ENTER && flame) {
                flame->Play();
            } else if (event == BUTTON_NOTIFY_LEAVE && flame) {
                flame->Stop();
                CDirectDraw::SelectBackBuffer();
                flame->RestoreBackground();
                CDirectDraw::SelectPrimary();
                const CRect rect = flame->GetRect();
                CDirectDraw::UpdateScreenRect(&rect);
            }
            return TRUE;
        }
        if (id == m_btnReturn.GetId() && event == BUTTON_NOTIFY_CLICK) {
            CheckAnswer();
            return TRUE;
        }
        if (id == m_btnRobot.GetId() && event == BUTTON_NOTIFY_CLICK) {
            if (const CDictationSentence* sentence = GetSentence(m_nLine))
                SaySentence(sentence->strSlowSound, nullptr);
            return TRUE;
        }
    }
    return CGameScreen::OnCommand(wParam, lParam);
}

void CDictation::WriteModelsAtOnce()
{
    for (int i = 0; i < kDictationLines; ++i) {
        const CDictationSentence* sentence = GetSentence(i);
        if (sentence && sentence->texts.GetSize() > 0)
            WriteInto(*m_modelLines[i], sentence->texts[0], 0);
    }
}

void CDictation::CheckAnswer()
{
    if (m_bBusy)
        return;
    // Once the three lines are done there is no line left to judge.
    const CDictationSentence* sentence = GetSentence(m_nLine);
    if (!sentence)
        return;
    m_bBusy = TRUE;
    CCursor::Hide();
    CEditButton& line = *m_answerLines[m_nLine];
    if (IsRightAnswer(*sentence, line.GetText())) {
        int tries = 0;
        if (m_level == 3 && sentence->texts.GetSize() > 0) {
            const CString sound = sentence->strSound;
            tries = ListenUpToThreeTimes(sentence->texts[0], nullptr, [this, sound] { SaySentence(sound, nullptr); });
        }
        m_nMistakes += tries;
        ShowLight(m_nLine, TRUE);
        PlayFeedbackSound(1, FALSE);
        line.EnableInput(FALSE);
        line.Deactivate();
        if (m_gameAnimations[ANI1])
            m_gameAnimations[ANI1]->PlayAndWait("1,3(2-4),1");
        ++m_nLine;
        if (m_nLine <= kDictationLines - 1)
            m_bTyping = FALSE;
        if (m_nLine == kDictationLines) {
            StopCompletedGame();
            OpenShutter(0, kDictationLines);
            if (m_level == 2)
                WriteModelsAtOnce();
            PlaySoundEffect(GetScreenPath("_Sound", "Ani1"), FALSE, 1);
            if (m_gameAnimations[ANI1])
                m_gameAnimations[ANI1]->PlayAndWait("1-6,10(7-8)");
            PlaySoundEffect(GetScreenPath("_Sound", "Ani2"), FALSE, 1);
            if (m_gameAnimations[ANI2])
                m_gameAnimations[ANI2]->PlayAndWait("1-6,20(7-8)");
            Pause();
            ReportScore();
        }
    } else {
        ShowLight(m_nLine, FALSE);
        PlayFeedbackSound(0, FALSE);
        ++m_nMistakes;
        ScreenSleep(2000);
        const CRect light = m_imgLights.GetRect(true);
        CDirectDraw::SelectBackBuffer();
        m_imgLights.RestoreBackground();
        CDirectDraw::SelectPrimary();
        line.SetText("");
        CDirectDraw::UpdateScreenRect(&light);
        const CRect rect = line.GetRect(TRUE);
        CDirectDraw::UpdateScreenRect(&rect);
    }
    CCursor::Show();
    m_bBusy = FALSE;
}

void CDictation::FinishTimeUp()
{
    OpenShutter(0, -1);
    int missed = 0;
    for (int i = m_nLine; i < kDictationLines; ++i) {
        ++missed;
        CEditButton& line = *m_answerLines[i];
        line.SetText("");
        if (const CDictationSentence* sentence = GetSentence(i)) {
            if (sentence->texts.GetSize() > 0)
                WriteInto(line, sentence->texts[0], 100);
        }
        line.EnableInput(FALSE);
        line.Deactivate();
    }
    OpenShutter(0, -1);
    if (m_level == 2)
        WriteModelsAtOnce();
    m_nMistakes += UndoneShare(missed, kDictationLines);
}

void CDictation::Pause()
{
    CGameScreen::Pause();
    m_btnRobot.Deactivate();
    m_btnReturn.Deactivate();
    m_btnShutterArea.Deactivate();
    for (auto& line : m_modelLines) {
        if (line)
            line->Deactivate();
    }
    for (auto& line : m_answerLines) {
        if (line)
            line->Deactivate();
    }
    for (auto& animation : m_gameAnimations) {
        if (animation)
            animation->EndAndWait();
    }
}

void CDictation::Resume()
{
    CGameScreen::Resume();
    m_btnReturn.Activate();
    m_btnShutterArea.Activate();
    if (m_level == 2)
        m_btnRobot.Activate();
    for (auto& line : m_modelLines) {
        if (line)
            line->Activate();
    }
    for (auto& line : m_answerLines) {
        if (line)
            line->Activate();
    }
}
