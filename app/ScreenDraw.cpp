// A screen's life: starting, showing, hiding, pausing and resuming, the full drawing, the
// timers, and the drawing helpers games use.
#include <cstdlib>

#include "app/Screen.h"
#include "app/services/DataPath.h"
#include "content/MascotManager.h"
#include "content/Vocabulary.h"
#include "display/Animation.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageButton.h"
#include "display/ImageMenu.h"
#include "media/DirectSoundDevice.h"
#include "media/SoundChannels.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/Timer.h"

namespace {

const UINT_PTR kAnimationTimer = 1;
const UINT_PTR kGameTimer = 2;
const UINT kAnimationPeriod = 100;
const UINT kBackgroundPeriod = 1000;
const UINT kBackgroundResolution = 100;

}  // namespace

BOOL CScreen::Start()
{
    if (m_kind == SCREEN_PLACE) {
        CString speech;
        speech.Format(g_vocabulary.GetAccent() == 0 ? "%s_Let_s_UK" : "%s_Let_s_US", static_cast<LPCSTR>(m_name));
        PlaySpeech(GetDataPath(AREA_WORLD, "_SpeechTeach", speech), FALSE);
    }
    if (!m_loaded) {
        CCursor::SetSystemCursor(4);
        LoadScreen();
    }
    if (m_loaded)
        Show();
    return m_loaded;
}

void CScreen::Show()
{
    ShowWindow(SW_SHOW);
    m_visible = 1;
    UpdateWindow();
    SetActiveWindow();
}

void CScreen::Hide()
{
    m_visible = 0;
    if (IsWindowEnabled()) {
        CloseImageMenu();
        Pause();
        EnableWindow(FALSE);
    }
}

void CScreen::DrawScreen()
{
    CCursor::ResetDrawnRect();
    CDirectDraw::SetClipperWindow(m_hWnd);
    CDirectDraw::SelectBackBuffer();

    if (m_pBackground)
        m_pBackground->Draw(-1, -1, 0);
    for (int id = 1; id <= m_lastImageId; ++id) {
        CImage* picture = nullptr;
        if (m_images.Lookup(WORD(id), picture) && picture)
            picture->Draw(-1, -1, 0);
    }
    DrawSpecific();
    ForEachButton(m_buttons, [](CImageButton* button) { button->DrawOffscreen(); });
    for (INT_PTR i = 0; i < m_backgroundAnimations.GetSize(); ++i) {
        if (m_backgroundAnimations[i].animation)
            m_backgroundAnimations[i].animation->Draw(-1, 0, 0, TRUE);
    }
    if (m_kind != SCREEN_INTRODUCTION && m_pSignalization)
        m_pSignalization->Draw(-1, -1, 0);

    int changeSound = -1;
    if (m_kind != SCREEN_INTRODUCTION && m_kind != SCREEN_GAUGE) {
        StopMusic();
        changeSound = PlaySoundEffect(GetDataPath(AREA_COMMON, "_Sound", "ChangeScreen"), FALSE, 1);
    }
    // Every transition mode shows the whole back buffer at once.
    if (m_kind != SCREEN_EXERCISEMENU)
        CDirectDraw::TransitionRect(8, 100, nullptr, 0, 0);
    if (changeSound != -1)
        WaitSoundEffect(changeSound);
    CDirectDraw::SelectPrimary();

    if (m_kind != SCREEN_GAUGE) {
        PlayMusic(m_music, TRUE, 2);
        if ((m_started || m_levelChosen) && m_kind != SCREEN_EXERCISEMENU)
            ReportMascotEvent(this, m_name, EVT_SHOW, m_level, m_kind, -1);
    }
    if (m_pMenu)
        m_pMenu->BuildSlidePaths();

    switch (m_kind) {
    case SCREEN_EXERCISEMENU:
        CCursor::SetSystemCursor(3);
        break;
    case SCREEN_IDENTIFICATION:
        CCursor::SetSystemCursor(2);
        break;
    case SCREEN_INTRODUCTION:
        CCursor::Hide();
        break;
    default:
        CCursor::SetImageCursor(0);
        break;
    }

    EnableWindow(TRUE);
    Resume();
    if (m_pMenu)
        m_pMenu->Enable();
    StartTimers(0);
    m_started = 0;
    m_levelChosen = 0;
}

void CScreen::OnPaint()
{
    if (!m_visible) {
        Default();
        return;
    }
    CRect update;
    if (!::GetUpdateRect(m_hWnd, &update, FALSE))
        return;
    CRect window;
    GetWindowRect(&window);
    // Only a repaint of the whole screen draws it again; smaller changes were shown by
    // the code that made them.
    Default();
    if (update == window)
        DrawScreen();
}

void CScreen::Pause()
{
    ForEachButton(m_buttons, [](CImageButton* button) { button->Deactivate(); });
}

void CScreen::Resume()
{
    ForEachButton(m_buttons, [](CImageButton* button) {
        button->Prepare();
        button->Activate();
    });
    if (m_pMenu) {
        m_pMenu->Show();
        m_pMenu->PrepareItems();
    }
    StartAnimationTimers();
}

void CScreen::StartAnimationTimers()
{
    if (m_backgroundAnimations.GetSize() > 0 && m_soundTimer == 0)
        m_soundTimer = timeSetEvent(kBackgroundPeriod, kBackgroundResolution, &CScreen::OnBackgroundTimer,
                                    DWORD_PTR(this), TIME_PERIODIC);
    if (m_animationTimer == 0 && m_animations.GetSize() > 0)
        m_animationTimer = UINT(SetTimer(kAnimationTimer, kAnimationPeriod));
}

BOOL CScreen::StartTimers(int unused)
{
    (void)unused;
    StartAnimationTimers();
    return TRUE;
}

BOOL CScreen::StopTimers()
{
    if (m_animationTimer) {
        KillTimer(m_animationTimer);
        m_animationTimer = 0;
    }
    if (m_soundTimer) {
        timeKillEvent(m_soundTimer);
        m_soundTimer = 0;
        return TRUE;
    }
    return FALSE;
}

void CScreen::StopAll(int unused)
{
    (void)unused;
    if (m_soundTimer) {
        timeKillEvent(m_soundTimer);
        m_soundTimer = 0;
    }
    CloseImageMenu();
    POSITION position = m_animationMap.GetStartPosition();
    while (position) {
        WORD id = 0;
        CAnimation* animation = nullptr;
        m_animationMap.GetNextAssoc(position, id, animation);
        if (animation)
            animation->EndAndWait();
    }
    ForEachButton(m_buttons, [](CImageButton* button) { button->Stop(); });
    for (INT_PTR i = 0; i < m_backgroundAnimations.GetSize(); ++i) {
        if (CAnimation* animation = m_backgroundAnimations[i].animation) {
            animation->StartEnding(FALSE);
            animation->Stop();
        }
    }
    if (m_animationTimer) {
        KillTimer(m_animationTimer);
        m_animationTimer = 0;
    }
}

void CScreen::CloseImageMenu()
{
    if (m_pMenu)
        m_pMenu->CloseForScreen();
}

void CScreen::OnTimer(UINT_PTR id)
{
    if (m_animationTimer && id == m_animationTimer) {
        StepAnimations();
    } else if (m_gameTimerId && id == m_gameTimerId) {
        OnGameTimer();
    } else {
        Default();
    }
}

void CScreen::StepAnimations()
{
    BOOL interruptibleOnly = FALSE;
    if (m_pMenu) {
        if (m_pMenu->IsMoving())
            return;
        interruptibleOnly = m_pMenu->IsOpen();
    }
    for (INT_PTR i = 0; i < m_animations.GetSize(); ++i) {
        CAnimation* animation = m_animations[i];
        if (animation && (animation->IsInterruptible() ? TRUE : FALSE) == interruptibleOnly)
            animation->Tick();
    }
}

void CALLBACK CScreen::OnBackgroundTimer(UINT id, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                         DWORD_PTR reserved2)
{
    (void)id;
    (void)message;
    (void)reserved1;
    (void)reserved2;
    // The animations are the main thread's: the tick is handed over there, once, however
    // long the main thread is busy.
    CScreen* screen = reinterpret_cast<CScreen*>(user);
    if (!screen->m_backgroundTickPending.exchange(true))
        ::PostMessageA(screen->m_hWnd, WM_SCREEN_BACKGROUNDTICK, 0, 0);
}

void CScreen::StartBackgroundAnimations()
{
    // A tick posted before the timer was killed starts nothing.
    if (!m_soundTimer)
        return;
    for (INT_PTR i = 0; i < m_backgroundAnimations.GetSize(); ++i) {
        const BackgroundAnimation& entry = m_backgroundAnimations[i];
        const int period = entry.period < 1 ? 1 : entry.period;
        if (std::rand() % period == 0 && entry.animation && !entry.animation->IsPlaying())
            entry.animation->Play(nullptr);
    }
}

LRESULT CScreen::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SCREEN_BACKGROUNDTICK) {
        m_backgroundTickPending = false;
        StartBackgroundAnimations();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CScreen::StartGameTimer(UINT elapse)
{
    m_gameTimerId = UINT(SetTimer(kGameTimer, elapse));
    m_gameTimerElapse = elapse;
    return TRUE;
}

BOOL CScreen::StopGameTimer()
{
    if (m_gameTimerId == 0)
        return FALSE;
    KillTimer(m_gameTimerId);
    m_gameTimerId = 0;
    return TRUE;
}

void CScreen::OnGameTimer()
{
    StopGameTimer();
}

void CScreen::ShowImageAt(CImage* picture, int x, int y, int frame, const CRect* rect)
{
    if (!picture)
        return;
    CDirectDraw::SelectBackBuffer();
    picture->Draw(x, y, frame);
    CDirectDraw::SelectPrimary();
    const CRect shown = rect ? *rect : picture->GetRect(true);
    CDirectDraw::UpdateScreenRect(&shown);
}

void CScreen::EraseImage(CImage* picture, const CRect* rect)
{
    if (!picture)
        return;
    CDirectDraw::SelectBackBuffer();
    picture->RestoreBackground();
    CDirectDraw::SelectPrimary();
    const CRect shown = rect ? *rect : picture->GetRect(true);
    CDirectDraw::UpdateScreenRect(&shown);
}

void CScreen::RedrawBackground(CRect rect, BOOL noShow)
{
    // A screen without a background has nothing to put back.
    if (!m_pBackground || !GetBackBuffer())
        return;
    ImgBitmap* bitmap = m_pBackground->GetImg(0);
    if (!bitmap || !bitmap->GetMemoryDC())
        return;
    HDC dc = GetBackBuffer()->GetDC();
    if (dc) {
        ::BitBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), bitmap->GetMemoryDC()->m_hDC, rect.left,
                 rect.top, SRCCOPY);
        GetBackBuffer()->ReleaseDC(dc);
    }
    if (!noShow) {
        CDirectDraw::SelectPrimary();
        CDirectDraw::UpdateScreenRect(&rect);
    }
}

BOOL ConnectDirectSound()
{
    CWnd* main = AfxGetMainWnd();
    return g_directSound.Connect(main ? main->GetSafeHwnd() : nullptr);
}

void DisconnectDirectSound()
{
    g_directSound.Release();
}
