// The processor's identification and time-stamp counter: what Windows programs read with
// the compiler intrinsics __cpuid and __rdtsc (names the compilers here keep for themselves).
#pragma once

#include "platform/win/WinTypes.h"

// Registers EAX, EBX, ECX, EDX of CPUID with that leaf in EAX (and 0 in ECX); all zero
// on a processor without the instruction.
void CpuidLeaf(int registers[4], int leaf);
// The time-stamp counter; 0 on a processor without one.
ULONGLONG ReadTimeStampCounter();

// Where Windows programs guard CPUID with an exception handler: true when the
// instruction executes here.
bool CpuidExecutes();
// What the FLAGS-register tests of a processor without CPUID tell: 0 for an 8086 (bits
// 12-15 cannot be cleared), 2 for an 80286 (they cannot be set), 3 for an 80386 (the
// alignment-check flag cannot be toggled), else 4.
int CpuFamilyFromFlags();
