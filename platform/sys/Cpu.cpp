#include "platform/sys/Cpu.h"

#include "platform/sys/Machine.h"

void CpuidLeaf(int registers[4], int leaf)
{
    DWORD values[4] = {0, 0, 0, 0};
    sys::Machine().Cpuid(DWORD(leaf), values);
    for (int i = 0; i < 4; ++i)
        registers[i] = int(values[i]);
}

ULONGLONG ReadTimeStampCounter()
{
    return sys::Machine().TimeStamp();
}

bool CpuidExecutes()
{
    DWORD values[4];
    return sys::Machine().Cpuid(0, values);
}

int CpuFamilyFromFlags()
{
    return sys::Machine().FamilyWithoutCpuid();
}
