// What painting code outside the window tree needs of it: taking a window's update region
// when it begins to paint.
#pragma once

#include <vector>

#include "platform/win/WinTypes.h"

// Validates the window and hands over what was invalid: the rectangles of its update region
// (client coordinates), their bounds, and whether an erase was pending. FALSE for a window
// that does not exist.
BOOL TakeUpdateRegion(HWND window, std::vector<RECT>* rects, LPRECT bounds, BOOL* erase);
