// The processor's clock rate: from the registry, or measured by counting time-stamp
// counter cycles against the performance counter (or, without a time-stamp counter, by
// timing a loop of known cycle count).
#pragma once

#include "platform/win/WinTypes.h"

// All zero when the measure fails.
struct CpuSpeed {
    DWORD cycles = 0;
    DWORD microseconds = 0;
    DWORD rawMhz = 0;
    DWORD roundedMhz = 0;
};

DWORD GetCpuClockMHz();
CpuSpeed MeasureCpuSpeed();
CpuSpeed MeasureTscSpeed();
// 'cycles' for one run of 4000 loop iterations.
CpuSpeed MeasureLoopSpeed(DWORD cycles);
WORD GetCpuFamily();
DWORD GetCpuFeatures();
bool HasCpuid();
