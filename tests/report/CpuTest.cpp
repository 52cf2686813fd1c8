#include "CollectorSupport.h"
#include "platform/win/Kernel.h"
#include "report/CpuSpeed.h"
#include "report/SysInfoCollector.h"

namespace {

const DWORD kIntelEbx = 0x756E6547, kIntelEdx = 0x49656E69, kIntelEcx = 0x6C65746E;  // "GenuineIntel"
const DWORD kAmdEbx = 0x68747541, kAmdEdx = 0x69746E65, kAmdEcx = 0x444D4163;        // "AuthenticAMD"

class Cpu : public CollectorTest {
protected:
    void Processor(bool intel, DWORD family, DWORD model, DWORD features = 0)
    {
        m_machine.cpuid.clear();
        m_machine.cpuid[0] = intel ? std::vector<DWORD>{2, kIntelEbx, kIntelEcx, kIntelEdx}
                                   : std::vector<DWORD>{1, kAmdEbx, kAmdEcx, kAmdEdx};
        m_machine.cpuid[1] = {(family << 8) | (model << 4) | 3, 0, 0, features};
    }
    // The description line of a fresh collector.
    std::string Description()
    {
        CSysInfoCollector collector;
        CStringList lines;
        collector.GetCpuLines(lines);
        for (const std::string& line : Lines(lines))
            if (line.rfind("CPU description = ", 0) == 0)
                return line.substr(18);
        return "<none>";
    }
};

TEST_F(Cpu, IntelNamesByFamilyModelAndCache)
{
    struct Case {
        DWORD family, model;
        std::vector<DWORD> descriptors;  // leaf 2
        const char* name;
    };
    const Case cases[] = {
        {4, 0, {}, " Genuine Intel486(TM) DX processor"},
        {4, 2, {}, " Genuine Intel486(TM) SX processor"},
        {4, 3, {}, " Genuine IntelDX2(TM) processor"},
        {4, 7, {}, " Genuine Write-Back Enhanced IntelDX2(TM) processor"},
        {4, 8, {}, " Genuine IntelDX4(TM) processor"},
        {4, 9, {}, " Genuine Intel486(TM) processor"},
        {5, 1, {}, "Genuine Intel Pentium(R) 60-66 processor - No MMX"},
        {5, 2, {}, "Genuine Intel Pentium(R) 75-200 processor - No MMX"},
        {5, 4, {}, "Intel Pentium"},
        {6, 1, {}, " Genuine Intel Pentium(R) Pro processor"},
        {6, 3, {}, " Genuine Intel Pentium(R) II processor, model 3"},
        {6, 5, {0x40030201, 0, 0, 0}, " Genuine Intel Celeron(TM) processor, model 5"},
        {6, 7, {0x00000001, 0, 0x40, 0}, " Genuine Intel Celeron(TM) processor, model 5"},
        {6, 5, {0x00000001, 0x44, 0, 0}, " Genuine Intel Pentium(R) II Xeon(TM) processor"},
        {6, 7, {0x00000001, 0, 0, 0x45000000}, " Genuine Intel Pentium(R) III Xeon(TM) processor"},
        {6, 5, {0x00000001, 0x4044, 0, 0}, " Genuine Intel Celeron(TM) processor, model 5"},
        {6, 5, {0x00000001, 0x43, 0, 0},
         " Genuine Intel Pentium(R) II processor, model 5 or Intel Pentium(R) II Xeon processor"},
        {6, 7, {0x00000001, 0, 0, 0},
         " Genuine Intel Pentium(R) III processor, or Intel Pentium(R) III Xeon(TM) processor"},
        // The repeat count is no descriptor; leaf 2 is not used unless it says 1.
        {6, 5, {0x00000040, 0, 0, 0},
         " Genuine Intel Pentium(R) II processor, model 5 or Intel Pentium(R) II Xeon processor"},
        {6, 5, {0x00004002, 0, 0, 0},
         " Genuine Intel Pentium(R) II processor, model 5 or Intel Pentium(R) II Xeon processor"},
        {6, 6, {}, " Genuine Intel Celeron(TM) processor, model 6"},
        {6, 14, {}, " unknown Genuine Intel processor"},
        {15, 2, {}, " unknown Genuine Intel processor"},
    };
    for (const Case& c : cases) {
        Processor(true, c.family, c.model);
        m_machine.cpuid[2] = c.descriptors;
        EXPECT_EQ(Description(), std::string(c.name) + ".") << c.family << " " << c.model;
    }
}

TEST_F(Cpu, AmdNamesByModelWhateverTheFamily)
{
    struct Case {
        DWORD family, model;
        const char* name;
    };
    const Case cases[] = {
        {5, 6, "AMD K6(R)"},         {5, 7, "AMD K6(R)"},           {5, 8, "AMD K6-2(R) 3DNow!(R)"},
        {5, 9, "AMD K6-3(R) 3DNow!+(R)"}, {15, 8, "AMD K6-2(R) 3DNow!(R)"}, {6, 1, ""}, {6, 2, ""},
    };
    for (const Case& c : cases) {
        Processor(false, c.family, c.model);
        EXPECT_EQ(Description(), std::string(c.name) + ".") << c.family << " " << c.model;
    }
}

TEST_F(Cpu, MmxAnd3DNowRemarks)
{
    // An Athlon: no name, both remarks.
    Processor(false, 6, 2, 0x00800010);
    m_machine.cpuid[0x80000000u] = {0x80000004u, 0, 0, 0};
    m_machine.cpuid[0x80000001u] = {0, 0, 0, 0x80000000u};
    EXPECT_EQ(Description(), " with MMX Technology and 3DNow! Technology.");
    m_machine.cpuid[0x80000001u] = {0, 0, 0, 0};
    EXPECT_EQ(Description(), " with MMX Technology.");
    // 3DNow! without MMX says nothing.
    Processor(false, 5, 8, 0x10);
    m_machine.cpuid[0x80000000u] = {0x80000001u, 0, 0, 0};
    m_machine.cpuid[0x80000001u] = {0, 0, 0, 0x80000000u};
    EXPECT_EQ(Description(), "AMD K6-2(R) 3DNow!(R).");
}

TEST_F(Cpu, LinesWithVendorBrandClassAndClock)
{
    Processor(true, 6, 5, 0x00800010);
    m_machine.cpuid[0x80000000u] = {0x80000004u, 0, 0, 0};
    // "Intel(R) Pentium(R) II" over the three brand leaves, the rest zero.
    auto words = [](const char* text) {
        std::vector<DWORD> r(4, 0);
        for (int i = 0; i < 16 && text[i]; ++i)
            r[size_t(i / 4)] |= DWORD(static_cast<unsigned char>(text[i])) << (8 * (i % 4));
        return r;
    };
    m_machine.cpuid[0x80000002u] = words("Intel(R) Pentium");
    m_machine.cpuid[0x80000003u] = words("(R) II");
    m_machine.cpuid[0x80000004u] = words("");
    m_machine.cpuid[2] = {0x40000001, 0, 0, 0};
    CSysInfoCollector collector;
    CStringList lines;
    collector.GetCpuLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{
                                "CPU description =  Genuine Intel Celeron(TM) processor, model 5 with MMX Technology.",
                                "Vendor Name = GenuineIntel", "Internal Name = Intel(R) Pentium(R) II",
                                "Class = Family 6 - Model 5 - Stepping 3", "Clockrate = 400 MHz"}));
    EXPECT_EQ(m_machine.timeStampReads, 0);

    // An empty first brand leaf leaves the brand out.
    m_machine.cpuid[0x80000002u] = words("");
    CSysInfoCollector second;
    lines.RemoveAll();
    second.GetCpuLines(lines);
    EXPECT_EQ(Lines(lines)[2], "Class = Family 6 - Model 5 - Stepping 3");
}

TEST_F(Cpu, WithoutCpuidOnlyTheClassAndTheClockRemain)
{
    m_machine.hasCpuid = false;
    m_machine.familyWithoutCpuid = 2;  // an 80286 cannot be measured
    HKEY processor = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", 0,
                            KEY_ALL_ACCESS, &processor),
              ERROR_SUCCESS);
    RegDeleteValueA(processor, "~MHz");
    RegCloseKey(processor);
    CSysInfoCollector collector;
    CStringList lines;
    collector.GetCpuLines(lines);
    EXPECT_EQ(Lines(lines),
              (std::vector<std::string>{"Class = Family 0 - Model 0 - Stepping 0", "Clockrate = 0 MHz"}));

    // The vendor then comes from the registry.
    SetString(HKEY_LOCAL_MACHINE, "Hardware\\Description\\System\\CentralProcessor\\0", "VendorIdentifier",
              "CyrixInstead");
    CSysInfoCollector second;
    EXPECT_EQ(second.GetCpuVendor(), "CyrixInstead");
    SetString(HKEY_LOCAL_MACHINE, "Hardware\\Description\\System\\CentralProcessor\\0", "Identifier",
              "x86 Family 5 Model 4");
    EXPECT_EQ(second.GetCpuVendor(), "x86 Family 5 Model 4");
}

TEST_F(Cpu, RegistryClockOfZeroIsNotMeasured)
{
    SetDword(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "~MHz", 0);
    EXPECT_EQ(GetCpuClockMHz(), 0u);
    EXPECT_EQ(m_machine.timeStampReads, 0);
}

// A time-stamp counter running 300 cycles per tick of the 10 MHz performance counter: 3000 MHz.
class CTickedMachine : public CFakeMachine {
public:
    ULONGLONG TimeStamp() override
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return ULONGLONG(now.QuadPart) * 300u;
    }
};

TEST_F(Cpu, TimeStampMeasureAgainstThePerformanceCounter)
{
    CTickedMachine machine;
    machine.cpuid = m_machine.cpuid;
    sys::SetMachine(&machine);
    // The fake's time stamp is read just after the counter: a busy machine that takes the
    // processor away between the two reads throws the round off. Such a measure is taken
    // again, a few times at most.
    CpuSpeed speed;
    for (int attempt = 0; attempt < 5; ++attempt) {
        speed = MeasureCpuSpeed();
        EXPECT_GE(speed.microseconds, 300u);
        EXPECT_EQ(speed.rawMhz, speed.cycles / speed.microseconds);
        if (speed.roundedMhz >= 2990u && speed.roundedMhz <= 3040u)
            break;
    }
    // Whole microseconds of the measure cut up to 1% off each round.
    EXPECT_GE(speed.roundedMhz, 2990u);
    EXPECT_LE(speed.roundedMhz, 3040u);
    sys::SetMachine(&m_machine);
}

TEST_F(Cpu, FamilyFeaturesAndTheLoopMeasure)
{
    EXPECT_TRUE(HasCpuid());
    EXPECT_EQ(GetCpuFamily(), 6);
    EXPECT_EQ(GetCpuFeatures(), 0x00800010u);
    m_machine.hasCpuid = false;
    m_machine.familyWithoutCpuid = 3;
    EXPECT_FALSE(HasCpuid());
    EXPECT_EQ(GetCpuFamily(), 3);
    EXPECT_EQ(GetCpuFeatures(), 0u);
    CpuSpeed loop = MeasureLoopSpeed(115 * 4000);
    EXPECT_EQ(loop.cycles, 460000u);
    if (loop.microseconds > 0) {
        EXPECT_EQ(loop.rawMhz, 460000u / loop.microseconds);
    }
}

}  // namespace
