// COM's start and end on a thread. Objects here are made by their own creation functions,
// so there is nothing to load: the calls only keep the per-thread count.
#pragma once

#include "platform/win/WinTypes.h"

// S_OK the first time on a thread, S_FALSE when COM is already started there.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
