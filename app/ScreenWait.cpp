#include "app/ScreenWait.h"

#include "platform/ui/Message.h"
#include "platform/win/Kernel.h"

namespace {

PFN_SCREENSLEEP s_sleep = nullptr;
int s_navigationLock = 0;

}  // namespace

BOOL PumpOrWait(DWORD idleMs)
{
    const int pumped = PumpWaitingMessage();
    if (pumped == PUMP_QUIT)
        return FALSE;
    if (pumped == PUMP_IDLE)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, idleMs, QS_ALLINPUT);
    return TRUE;
}

void ScreenSleep(DWORD milliseconds)
{
    if (s_sleep)
        s_sleep(milliseconds);
    else
        Sleep(milliseconds);
}

void SetScreenSleep(PFN_SCREENSLEEP sleep)
{
    s_sleep = sleep;
}

CNavigationLock::CNavigationLock()
{
    ++s_navigationLock;
}

CNavigationLock::~CNavigationLock()
{
    --s_navigationLock;
}

BOOL CNavigationLock::IsHeld()
{
    return s_navigationLock > 0;
}
