// The waits of the screen framework: one turn of a local message loop, and the sleeps
// that dispatch nothing. Tests replace the sleep so that it moves the headless clock
// instead of the wall clock.
#pragma once

#include "platform/win/WinTypes.h"

// Dispatches one waiting message, or waits up to idleMs on the layer's clock for one to
// come. FALSE once the program is asked to end: the quit message is posted again for
// the outer loops, and the local loop ends.
BOOL PumpOrWait(DWORD idleMs);

// Sleeps without dispatching anything.
void ScreenSleep(DWORD milliseconds);
typedef void (*PFN_SCREENSLEEP)(DWORD milliseconds);
// Null puts the system's Sleep back.
void SetScreenSleep(PFN_SCREENSLEEP sleep);

// Held by a screen switch and by every wait that dispatches messages: navigation asked
// from the messages they dispatch is dropped, since it would delete screens the outer
// code still uses.
class CNavigationLock {
public:
    CNavigationLock();
    ~CNavigationLock();
    CNavigationLock(const CNavigationLock&) = delete;
    CNavigationLock& operator=(const CNavigationLock&) = delete;

    static BOOL IsHeld();
};
