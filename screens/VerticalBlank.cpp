#include "screens/VerticalBlank.h"

#include <atomic>

#include "display/DirectDraw.h"

namespace {

// Read by the ball throw's worker as well as the main thread.
std::atomic<PFN_VERTICALBLANKWAIT> s_wait{nullptr};

}  // namespace

HRESULT WaitVerticalBlank(DWORD flags)
{
    if (const PFN_VERTICALBLANKWAIT wait = s_wait.load())
        return wait(flags);
    IDirectDraw4* display = GetDirectDrawInterface();
    if (!display)
        return DD_OK;
    return display->WaitForVerticalBlank(flags, nullptr);
}

void SetVerticalBlankWait(PFN_VERTICALBLANKWAIT wait)
{
    s_wait = wait;
}
