#include "report/CpuSpeed.h"

#include "Communs/Classes/Registry.h"
#include "platform/sys/Cpu.h"
#include "platform/win/Kernel.h"

namespace {

// Cycles of one loop iteration by processor family (386: 115, 486: 47, Pentium: 43).
const DWORD kLoopCycles[12] = {0, 0, 0, 115, 47, 43, 38, 38, 38, 38, 38, 38};
const DWORD kLoopIterations = 4000;
const DWORD kTscBit = 0x10;

DWORD CounterLow()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return DWORD(ULONGLONG(now.QuadPart) & 0xFFFFFFFFu);
}

DWORD TimeStampLow()
{
    return DWORD(ReadTimeStampCounter() & 0xFFFFFFFFu);
}

// The frequency's low 32 bits, or 0 without a performance counter.
DWORD CounterFrequency()
{
    LARGE_INTEGER frequency;
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0)
        return 0;
    return DWORD(ULONGLONG(frequency.QuadPart) & 0xFFFFFFFFu);
}

DWORD Difference(DWORD a, DWORD b)
{
    return a > b ? a - b : b - a;
}

void RunLoop()
{
    for (DWORD i = 0; i < kLoopIterations; ++i) {
#if defined(__x86_64__) || defined(__i386__)
        unsigned int index;
        unsigned int value = 0x80000000u;
        __asm__ volatile("bsf %1, %0" : "=r"(index) : "r"(value));
#else
        volatile unsigned int index = unsigned(__builtin_ctz(0x80000000u));
#endif
        (void)index;
    }
}

}  // namespace

DWORD GetCpuClockMHz()
{
    CRegistry registry;
    if (registry.Open(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", KEY_READ)) {
        DWORD mhz = 0;
        bool read = registry.QueryDWord("~MHz", mhz) || registry.QueryDWord("~Mhz", mhz) ||
                    registry.QueryDWord("~mhz", mhz);
        registry.Close();
        if (read)
            return mhz;
    }
    return MeasureCpuSpeed().roundedMhz;
}

CpuSpeed MeasureCpuSpeed()
{
    WORD family = GetCpuFamily();
    DWORD features = GetCpuFeatures();
    if (features & kTscBit)
        return MeasureTscSpeed();
    if (family < 3)
        return CpuSpeed();
    // A family beyond the table runs the loop at the speed of the latest one.
    DWORD perIteration = family < 12 ? kLoopCycles[family] : kLoopCycles[11];
    return MeasureLoopSpeed(perIteration * kLoopIterations);
}

CpuSpeed MeasureTscSpeed()
{
    CpuSpeed speed;
    DWORD frequency = CounterFrequency();
    // Ticks of more than 10 per microsecond would make a measure of 0 microseconds.
    if (frequency / 10 == 0)
        return speed;
    DWORD totalCycles = 0;
    DWORD totalUs = 0;
    DWORD previous = 0;
    DWORD beforePrevious = 0;
    HANDLE thread = GetCurrentThread();
    for (int tries = 1;; ++tries) {
        DWORD t0 = CounterLow();
        DWORD t1 = t0;
        int oldPriority = GetThreadPriority(thread);
        bool raised = oldPriority != THREAD_PRIORITY_ERROR_RETURN;
        if (raised)
            SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
        DWORD s0 = 0;
        DWORD s1 = 0;
        while (t1 - t0 < 50) {
            t1 = CounterLow();
            s0 = TimeStampLow();
        }
        t0 = t1;
        while (t1 - t0 < 1000) {
            t1 = CounterLow();
            s1 = TimeStampLow();
        }
        if (raised)
            SetThreadPriority(thread, oldPriority);
        DWORD us = (t1 * 100000u - t0 * 100000u) / (frequency / 10);
        DWORD cycles = s1 - s0;
        totalUs += us;
        totalCycles += cycles;
        DWORD mhz = 0;
        if (us > 0) {
            mhz = cycles / us;
            if (cycles % us > us / 2)
                ++mhz;
        }
        DWORD total = mhz + previous + beforePrevious;
        if (tries >= 3) {
            bool steady = Difference(3 * mhz, total) <= 3 && Difference(3 * previous, total) <= 3 &&
                          Difference(3 * beforePrevious, total) <= 3;
            if (tries >= 20 || steady)
                break;
        }
        beforePrevious = previous;
        previous = mhz;
    }
    if (totalUs == 0)
        return speed;
    DWORD raw = totalCycles / totalUs;
    DWORD tenths = totalCycles * 10u / totalUs;
    DWORD hundredths = totalCycles * 100u / totalUs - tenths * 10u;
    if (hundredths >= 6)
        ++tenths;
    speed.cycles = totalCycles;
    speed.microseconds = totalUs;
    speed.rawMhz = raw;
    speed.roundedMhz = tenths - raw * 10u >= 6 ? raw + 1 : raw;
    return speed;
}

CpuSpeed MeasureLoopSpeed(DWORD cycles)
{
    CpuSpeed speed;
    DWORD frequency = CounterFrequency();
    if (frequency / 10 == 0)
        return speed;
    DWORD smallest = 0xFFFFFFFFu;
    for (int run = 0; run < 10; ++run) {
        DWORD before = CounterLow();
        RunLoop();
        DWORD after = CounterLow();
        if (after - before < smallest)
            smallest = after - before;
    }
    DWORD us = DWORD(ULONGLONG(smallest) * 100000u / (frequency / 10));
    speed.cycles = cycles;
    speed.microseconds = us;
    if (us == 0)
        return speed;
    speed.rawMhz = cycles / us;
    speed.roundedMhz = cycles % us > us / 2 ? speed.rawMhz + 1 : speed.rawMhz;
    return speed;
}

WORD GetCpuFamily()
{
    if (!HasCpuid())
        return WORD(CpuFamilyFromFlags());
    int registers[4];
    CpuidLeaf(registers, 1);
    return WORD((DWORD(registers[0]) >> 8) & 0xF);
}

DWORD GetCpuFeatures()
{
    if (!HasCpuid())
        return 0;
    int registers[4];
    CpuidLeaf(registers, 1);
    return DWORD(registers[3]);
}

bool HasCpuid()
{
    return CpuidExecutes();
}
