#include <algorithm>

#include "app/ScreenWait.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "games/ImageText/ImageText.h"
#include "media/SoundChannels.h"

namespace {

// The machine's ambient animations run their own sequences to their end; a sequence
// that does not end is stopped after this many steps of 100 ms.
const int kMachineSteps = 300;

}  // namespace

void CImageText::SayText(int j, CImageButton* button)
{
    if (j < 0 || j >= int(m_soundNames.size()))
        return;
    // The World's sentences are the game's own recordings, the City's words full paths.
    const CString& name = m_soundNames[size_t(j)];
    PlaySpeechAndWait(IsWorld() ? GetScreenPath("_SpeechTeach", name) : name, button);
}

void CImageText::SayBoardName()
{
    if (IsCity() && !m_strBoardPictureName.IsEmpty())
        PlaySpeechAndWait(g_vocabulary.GetSpeechPath(m_strBoardPictureName), nullptr);
}

void CImageText::DrawScreen()
{
    CScreen::DrawScreen();
    // A later full repaint shows the board as it stands without introducing it again.
    if (!m_bIntroduced) {
        m_bIntroduced = TRUE;
        SayBoardName();
    }
    StartCountdown();
}

void CImageText::StartRound()
{
    CGameScreen::StartRound();
    m_bIgnoreNextMove = TRUE;
}

void CImageText::EndAnimations()
{
    for (CAnimation* animation : SceneAnimations())
        if (animation->IsPlaying())
            animation->EndAndWait();
}

void CImageText::Pause()
{
    CScreen::Pause();
    if (IsCity())
        m_boardPictureButton.Deactivate();
    for (auto& button : m_itemButtons)
        button->Deactivate();
    for (auto& button : m_dropAreaButtons)
        button->Deactivate();
    EndAnimations();
}

void CImageText::Resume()
{
    CScreen::Resume();
    if (IsCity())
        m_boardPictureButton.Activate();
    // Solved items, solved slots and the chosen slot stay out of play; drop areas past the
    // round's items never answer.
    for (size_t i = 0; i < m_itemButtons.size(); ++i)
        if (i >= m_itemMarks.size() || m_itemMarks[i] != kSolved)
            m_itemButtons[i]->Activate();
    for (size_t j = 0; j < m_dropAreaButtons.size() && j < m_slotSolved.size(); ++j)
        if (!m_slotSolved[j] && int(j) != m_nSelectedDropArea)
            m_dropAreaButtons[j]->Activate();
}

void CImageText::StopAll(int unused)
{
    CScreen::StopAll(unused);
    EndAnimations();
}

BOOL CImageText::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!TakesCommands())
        return TRUE;
    if (LOWORD(wParam) != CImageButton::GetCommandID())
        return CGameScreen::OnCommand(wParam, lParam);
    const WORD id = LOWORD(lParam);
    const WORD code = HIWORD(wParam);
    if (IsCity() && id == m_boardPictureButton.GetId()) {
        if (code == BUTTON_NOTIFY_CLICK)
            SayBoardName();
        return TRUE;
    }
    for (size_t i = 0; i < m_itemButtons.size(); ++i) {
        if (m_itemButtons[i]->GetId() != id)
            continue;
        if (code == BUTTON_NOTIFY_CLICK)
            ChooseArea(int(i));
        else if (code == BUTTON_NOTIFY_ENTER || code == BUTTON_NOTIFY_LEAVE)
            HoverArea(int(i), code == BUTTON_NOTIFY_ENTER);
        return TRUE;
    }
    const size_t answering = std::min(m_dropAreaButtons.size(), m_texts.size());
    for (size_t j = 0; j < answering; ++j) {
        if (m_dropAreaButtons[j]->GetId() != id)
            continue;
        if (code == BUTTON_NOTIFY_CLICK) {
            ChooseDropArea(int(j));
        } else if (code == BUTTON_NOTIFY_ENTER || code == BUTTON_NOTIFY_LEAVE) {
            EraseTextSlot(int(j), false);
            DrawTextSlot(int(j), code == BUTTON_NOTIFY_ENTER ? 1 : 0, true);
        }
        return TRUE;
    }
    return CGameScreen::OnCommand(wParam, lParam);
}

void CImageText::HoverArea(int i, bool entering)
{
    if (m_level == 2 || i >= int(m_itemMarks.size()))
        return;
    int frame = entering ? 1 : 0;
    if (IsCity()) {
        const int mark = m_itemMarks[size_t(i)];
        if (mark == kChosen)
            frame = 2;
        else if (mark != kFree)
            return;
    }
    EraseArea(i);
    DrawArea(i, frame, true, true);
}

void CImageText::ChooseArea(int i)
{
    if (i >= int(m_itemMarks.size()))
        return;
    if (m_level != 2) {
        EraseArea(i);
        DrawArea(i, IsCity() ? 2 : 0, true, true);
    }
    m_itemMarks[size_t(i)] = kChosen;
    const int p = m_nSelectedItem;
    if (p != -1 && p != i) {
        if (m_level != 2) {
            m_itemButtons[size_t(p)]->Activate();
            EraseArea(p);
            DrawArea(p, 0, true, true);
        }
        m_itemMarks[size_t(p)] = kFree;
        if (IsWorld() && size_t(p) < m_corkAnimations.size())
            m_corkAnimations[size_t(p)]->PlayAndWait("2-1");
    }
    if (IsWorld() && size_t(i) < m_corkAnimations.size())
        m_corkAnimations[size_t(i)]->PlayAndWait("1-2");
    if (m_level == 1 || m_level == 2)
        SayText(SlotOfArea(i), m_level == 2 ? m_itemButtons[size_t(i)].get() : nullptr);
    if (p != -1) {
        m_nSelectedItem = i;
        return;
    }
    const int s = m_nSelectedDropArea;
    if (s == -1) {
        m_nSelectedItem = i;
        return;
    }
    m_itemButtons[size_t(i)]->Deactivate();
    m_itemMarks[size_t(i)] = kSolved;
    m_nSelectedItem = -1;
    m_nSelectedDropArea = -1;
    if (m_textOrder[size_t(s)] != m_areaOrder[size_t(i)]) {
        CheckAnswer(i, s, false);
        PlayFeedbackSoundAndWait(0);
        ++m_nMistakes;
        m_dropAreaButtons[size_t(s)]->Activate();
        EraseTextSlot(s, false);
        DrawTextSlot(s, 0, true);
        if (IsWorld() && size_t(i) < m_corkAnimations.size())
            m_corkAnimations[size_t(i)]->PlayAndWait("2-1");
        if (m_level != 2) {
            EraseArea(i);
            DrawArea(i, 0, true, true);
        }
        m_itemButtons[size_t(i)]->Activate();
        m_itemMarks[size_t(i)] = kFree;
    } else {
        CheckAnswer(i, s, true);
    }
}

void CImageText::ChooseDropArea(int j)
{
    const int s = m_nSelectedDropArea;
    if (s != -1) {
        m_dropAreaButtons[size_t(s)]->Activate();
        EraseTextSlot(s, false);
        m_nSelectedDropArea = j;
        DrawTextSlot(s, 0, true);
        EraseTextSlot(j, false);
        DrawTextSlot(j, 2, true);
        m_dropAreaButtons[size_t(j)]->Deactivate();
        return;
    }
    const int p = m_nSelectedItem;
    m_nSelectedDropArea = j;
    EraseTextSlot(j, false);
    DrawTextSlot(j, 2, true);
    m_dropAreaButtons[size_t(j)]->Deactivate();
    if (p == -1)
        return;
    m_nSelectedItem = -1;
    m_nSelectedDropArea = -1;
    if (m_areaOrder[size_t(p)] != m_textOrder[size_t(j)]) {
        CheckAnswer(p, j, false);
        PlayFeedbackSoundAndWait(0);
        ++m_nMistakes;
        m_dropAreaButtons[size_t(j)]->Activate();
        EraseTextSlot(j, false);
        DrawTextSlot(j, 0, true);
        if (m_level != 2) {
            EraseArea(p);
            DrawArea(p, 0, true, true);
        }
        m_itemMarks[size_t(p)] = kFree;
    } else {
        m_itemButtons[size_t(p)]->Deactivate();
        m_itemMarks[size_t(p)] = kSolved;
        CheckAnswer(p, j, true);
    }
}

void CImageText::RunMachine(int i, int j)
{
    PlaySoundEffect(GetScreenPath("_Sound", "Drop"), FALSE, 1);
    DropPicture(i, j, 0);
    for (auto& ambient : m_ambientAnimations)
        ambient->Play();
    const int machine = PlaySoundEffect(GetScreenPath("_Sound", "machine"), TRUE, 1);
    for (int step = 0; step < kMachineSteps; ++step) {
        const bool running = std::any_of(m_ambientAnimations.begin(), m_ambientAnimations.end(),
                                         [](const std::unique_ptr<CAnimation>& a) { return a->IsPlaying(); });
        if (!running)
            break;
        for (auto& ambient : m_ambientAnimations)
            ambient->Tick();
        ScreenSleep(100);
    }
    for (auto& ambient : m_ambientAnimations)
        ambient->Stop();
    StopSoundEffect(machine);
    PlaySoundEffect(GetScreenPath("_Sound", "Bubble"), FALSE, 1);
    DropPicture(i, j, 1);
}

void CImageText::CheckAnswer(int i, int j, bool right)
{
    CCursor::Hide();
    bool heard = false;
    if (right && m_level == 3) {
        const CString text = m_texts[size_t(j)];
        heard = ListenUpToThreeTimes(text, nullptr, [this, j]() { SayText(j, nullptr); }) < 3;
    }
    if (right && !heard)
        PlayFeedbackSoundAndWait(1);
    if (IsWorld())
        RunMachine(i, j);
    else
        ErasePointerPicture(true);

    CString sound;
    if (right) {
        ++m_nSolvedCount;
        if (size_t(j) < m_slotSolved.size())
            m_slotSolved[size_t(j)] = true;
        sound.Format("Good%d", j + 1);
        PlaySoundEffect(GetScreenPath("_Sound", IsCity() ? CString("BirdHap") : sound), FALSE, 1);
        const size_t a = IsCity() ? 0 : size_t(j);
        if (a < m_goodAnimations.size())
            m_goodAnimations[a]->PlayAndWait();
        EraseTextSlot(j, false);
        // The slot, now solved, carries the City's small copy of the picture too.
        DrawTextSlot(j, 3, true);
        if (IsCity()) {
            DrawArea(i, 3, true, false);
            DrawSolvedCopy(j, true);
        }
    } else {
        sound.Format("Bad%d", j + 1);
        PlaySoundEffect(GetScreenPath("_Sound", IsCity() ? CString("BirdSad") : sound), FALSE, 1);
        const size_t a = IsCity() ? 0 : size_t(j);
        if (a < m_badAnimations.size())
            m_badAnimations[a]->PlayAndWait();
        if (IsWorld() && size_t(i) < m_corkAnimations.size())
            m_corkAnimations[size_t(i)]->PlayAndWait("2-1");
    }
    if (IsCity())
        DrawPointerPicture(m_nHoverZone, true);
    if (m_nSolvedCount == int(m_texts.size()))
        EndGame();
    CCursor::Show();
}

void CImageText::EndGame()
{
    StopCompletedGame();
    Pause();
    ReportScore();
}

void CImageText::FinishTimeUp()
{
    int unsolved = 0;
    for (int i = 0; i < int(m_itemMarks.size()); ++i) {
        if (m_itemMarks[size_t(i)] == kSolved)
            continue;
        ++unsolved;
        ++m_nSolvedCount;
        const int j = SlotOfArea(i);
        if (m_level != 2) {
            EraseArea(i);
            DrawArea(i, IsCity() ? 2 : 1, true, true);
        }
        EraseTextSlot(j, false);
        DrawTextSlot(j, 2, true);
        SayText(j, nullptr);
        ScreenSleep(700);
        if (size_t(j) < m_slotSolved.size())
            m_slotSolved[size_t(j)] = true;
        m_itemMarks[size_t(i)] = kSolved;
        EraseTextSlot(j, false);
        DrawTextSlot(j, 3, true);
        if (IsCity()) {
            DrawArea(i, 3, true, false);
            ScreenSleep(500);
            DrawSolvedCopy(j, true);
        }
    }
    m_nMistakes += UndoneShare(unsolved, int(m_itemButtons.size()));
}

void CImageText::OnMouseMove(UINT flags, CPoint point)
{
    if (!CCursor::IsVisible() || m_bBusy)
        return;
    if (m_bIgnoreNextMove) {
        m_bIgnoreNextMove = FALSE;
        return;
    }
    CScreen::OnMouseMove(flags, point);
    if (!IsCity())
        return;
    for (int z = 0; z < int(m_pointerZones.size()); ++z) {
        if (z == m_nHoverZone || !m_pointerZones[size_t(z)].PtInRect(point))
            continue;
        m_nHoverZone = z;
        ErasePointerPicture(false);
        DrawPointerPicture(z, true);
        break;
    }
}
