// The navigator: the one place where screens are built, made current and deleted; the
// disc prompt loop; "help" and "exit".
#include "app/ChangeCD.h"
#include "app/NavigatorTable.h"
#include "app/Screen.h"
#include "app/ScreenTable.h"
#include "app/ScreenWait.h"
#include "app/ToviAccess.h"
#include "app/services/CurrentScreen.h"
#include "app/services/Globals.h"
#include "app/services/Trace.h"
#include "content/CurrentPlace.h"
#include "content/History.h"
#include "content/MascotManager.h"
#include "content/Tables.h"
#include "display/Cursor.h"
#include "display/ImageButton.h"
#include "media/SoundChannels.h"
#include "platform/ui/Message.h"
#include "platform/win/Crt.h"

namespace {

// The idle wait of the local loops: long enough not to spin, short enough that a state
// changed by another thread is seen soon.
const DWORD kIdleWait = 10;

bool IsWorldName(const CString& name)
{
    return _stricmp(name, "home") == 0 || _stricmp(name, "city") == 0 || _stricmp(name, "world") == 0;
}

void MakeCurrent(CScreen* screen)
{
    g_pCurrentScreen = screen;
    SetCurrentScreenName(screen ? screen->GetName() : CString());
}

// The leave steps: stopped, buttons taken away, the mascot told.
void Leave(CScreen* screen, int event)
{
    screen->StopAll(1);
    POSITION position = screen->m_buttons.GetStartPosition();
    while (position) {
        WORD id = 0;
        CImageButton* button = nullptr;
        screen->m_buttons.GetNextAssoc(position, id, button);
        if (button)
            button->Deactivate();
    }
    ReportMascotEvent(screen, screen->GetName(), event, 0, screen->GetKind(), -1);
}

CScreen* Build(const ScreenRequest& request)
{
    if (request.key.IsEmpty())
        return new CScreen(nullptr, request.kind, request.name, "");
    return MakeScreen(request.key, nullptr, request.kind, request.name, "");
}

// Whether the table can build what the request names.
bool CanBuild(const ScreenRequest& request)
{
    return request.key.IsEmpty() || FindScreenClass(request.key) != nullptr;
}

// The old screen again, drawn in full, when the new one could not be shown.
void Restore(CScreen* old)
{
    MakeCurrent(old);
    old->m_visible = 1;
    old->Invalidate(TRUE);
    old->UpdateWindow();
}

// Hides the old screen, starts the new one and retires the old. A new screen that does
// not load is dropped and the old one comes back.
void Switch(CScreen* old, CScreen* screen, int previousPlace)
{
    if (!screen) {
        g_currentPlace = previousPlace;
        if (old)
            Restore(old);
        return;
    }
    MakeCurrent(screen);
    if (old)
        old->Hide();
    const BOOL loaded = screen->Start();
    if (!loaded && old) {
        TOVI_TRACE(1, "Screen %s could not be loaded", static_cast<LPCSTR>(screen->GetName()));
        g_currentPlace = previousPlace;
        MakeCurrent(old);
        screen->Unload();
        delete screen;
        Restore(old);
        return;
    }
    screen->m_started = 1;
    if (old) {
        old->Unload();
        delete old;
    }
}

void Goodbye(CScreen* world)
{
    world->Unload();
    CCursor::ResetDrawnRect();
    StopAllSoundEffects();
    StopMusic();

    const ScreenClassHooks& hooks = GetScreenClassHooks();
    CScreen* introduction = MakeScreen("introduction", nullptr, SCREEN_INTRODUCTION, "Introduction", "");
    if (introduction) {
        if (hooks.setCreditsMode)
            hooks.setCreditsMode(introduction, 1);
        // The world screen is gone for the messages the loop dispatches.
        MakeCurrent(introduction);
        if (introduction->Start() && hooks.getIntroductionState) {
            while (hooks.getIntroductionState(introduction) != 0) {
                if (!PumpOrWait(kIdleWait))
                    break;
            }
        }
    }
    delete world;
    MakeCurrent(nullptr);
    delete introduction;
    PostQuitMessage(0);
}

}  // namespace

BOOL CScreen::IsNavigationLocked()
{
    return CNavigationLock::IsHeld();
}

void CScreen::GoTo(CString command)
{
    if (CNavigationLock::IsHeld()) {
        TOVI_TRACE(1, "GoTo %s dropped: a switch is running", static_cast<LPCSTR>(command));
        return;
    }
    CString first;
    CString second;
    if (!SplitNavigatorCommand(command, first, second))
        return;
    ScreenRequest request;
    // Nothing is stopped for a command that builds nothing.
    if (!ResolveNavigatorCommand(first, second, GetCurrentWorld(), &request) || !CanBuild(request))
        return;

    CNavigationLock lock;
    CScreen* old = g_pCurrentScreen;
    if (old) {
        const int needed = request.disc ? request.disc : GetDiscInUse();
        if (needed != GetDiscInUse()) {
            if (!old->AskForCD(needed))
                return;
            SetDiscInUse(needed);
        }
        Leave(old, EVT_LEAVE);
    }
    const int previousPlace = g_currentPlace;
    CScreen* screen = Build(request);
    if (screen && request.kind == SCREEN_PLACE)
        g_currentPlace = GetPlaceIndex(second);
    Switch(old, screen, previousPlace);
}

void CScreen::GoBack(CString target)
{
    if (CNavigationLock::IsHeld()) {
        TOVI_TRACE(1, "GoBack %s dropped: a switch is running", static_cast<LPCSTR>(target));
        return;
    }
    CScreen* current = g_pCurrentScreen;
    if (!current)
        return;
    if (target.IsEmpty())
        target = GetParentTarget(current->GetKind());

    CNavigationLock lock;
    const int event = IsWorldName(current->GetName()) ? EVT_GOODBYE : EVT_LEAVE;
    if (current->GetKind() == SCREEN_WORLD) {
        Leave(current, event);
        g_history.Save();
        Goodbye(current);
        return;
    }

    ScreenRequest request;
    if (!ResolveGoBackTarget(target, GetCurrentWorld(), g_currentPlace, &request) || !CanBuild(request))
        return;
    const int previousPlace = g_currentPlace;
    Leave(current, event);
    g_history.Save();
    if (_stricmp(target, "home") == 0)
        g_currentPlace = 0;
    CScreen* screen = Build(request);
    if (screen && request.kind == SCREEN_PLACE)
        g_currentPlace = GetPlaceIndex(request.name);
    Switch(current, screen, previousPlace);
}

void CScreen::GoToCommand(CString argument)
{
    GoTo(argument);
}

void CScreen::GoBackCommand(CString argument)
{
    GoBack(argument);
}

BOOL CScreen::AskForCD(int disc)
{
    // One prompt at a time: a second one would delete the prompt being polled.
    if (m_pChangeCD) {
        TOVI_TRACE(1, "AskForCD %d dropped: a prompt is open", disc);
        return FALSE;
    }
    CNavigationLock lock;
    m_pChangeCD = new CChangeCD(this);
    if (m_pChangeCD->IsDiscPresent(disc))
        m_pChangeCD->SetResult(1);
    else
        m_pChangeCD->Ask(disc);
    while (m_pChangeCD->GetResult() < 0) {
        if (!PumpOrWait(kIdleWait))
            break;
    }
    // The program asked to end while the prompt was open: the disc was not given.
    const int result = m_pChangeCD->GetResult() < 0 ? 0 : m_pChangeCD->GetResult();
    delete m_pChangeCD;
    m_pChangeCD = nullptr;
    return result != 0;
}

void CScreen::OnHelp(CString unused)
{
    (void)unused;
    CScreen* screen = m_kind == SCREEN_GAUGE ? m_pOwner : this;
    if (!screen)
        return;
    ReportMascotEvent(screen, screen->GetName(), EVT_HELP, screen->m_level, screen->GetKind(), -1);
}

void CScreen::OnExit(CString unused)
{
    (void)unused;
    // Only world screens have a quit window.
    if (m_pExit && GetScreenClassHooks().showQuitWindow)
        GetScreenClassHooks().showQuitWindow(m_pExit);
}
