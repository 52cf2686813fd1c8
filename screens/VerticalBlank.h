// The wait for the display's vertical blank that paces the panorama's scrolling and the
// ball throw's frames.
#pragma once

#include "platform/win/WinTypes.h"

// Asks the display object to wait for the vertical blank (1: its beginning, 4: its end)
// and returns its answer; DD_OK at once without a display object.
HRESULT WaitVerticalBlank(DWORD flags);

// Tests pace the waits on their own clock; null puts the display's wait back.
typedef HRESULT (*PFN_VERTICALBLANKWAIT)(DWORD flags);
void SetVerticalBlankWait(PFN_VERTICALBLANKWAIT wait);
