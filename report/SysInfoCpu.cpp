// The processor category: identification by CPUID with the tables of the Intel 486 to
// Pentium III and AMD K6 generations, and the clock rate.
#include <cstring>

#include "platform/sys/Cpu.h"
#include "report/CpuSpeed.h"
#include "report/SysInfoCollector.h"

namespace {

struct Registers {
    DWORD eax = 0;
    DWORD ebx = 0;
    DWORD ecx = 0;
    DWORD edx = 0;
};

Registers Cpuid(DWORD leaf)
{
    int values[4];
    CpuidLeaf(values, int(leaf));
    Registers r;
    r.eax = DWORD(values[0]);
    r.ebx = DWORD(values[1]);
    r.ecx = DWORD(values[2]);
    r.edx = DWORD(values[3]);
    return r;
}

void AppendRegister(CString& text, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        text += char((value >> (8 * i)) & 0xFF);
}

// Sixteen bytes of a brand-string leaf, up to the first zero.
CString BrandPart(const Registers& r)
{
    char bytes[17];
    const DWORD values[4] = {r.eax, r.ebx, r.ecx, r.edx};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            bytes[4 * i + k] = char((values[i] >> (8 * k)) & 0xFF);
    bytes[16] = '\0';
    return CString(bytes);
}

const char* Intel486Name(int model)
{
    switch (model) {
    case 0:
    case 1:
        return " Genuine Intel486(TM) DX processor";
    case 2:
        return " Genuine Intel486(TM) SX processor";
    case 3:
        return " Genuine IntelDX2(TM) processor";
    case 4:
        return " Genuine Intel486(TM) processor";
    case 5:
        return " Genuine IntelSX2(TM) processor";
    case 7:
        return " Genuine Write-Back Enhanced IntelDX2(TM) processor";
    case 8:
        return " Genuine IntelDX4(TM) processor";
    default:
        return " Genuine Intel486(TM) processor";
    }
}

}  // namespace

void CSysInfoCollector::GetCpuLines(CStringList& lines)
{
    Cached(m_cpuCache, lines, &CSysInfoCollector::ComputeCpuLines);
}

void CSysInfoCollector::ComputeCpuLines(CStringList& lines)
{
    TestCpuid();
    TestExtendedCpuid();
    ReadCpuSignature();
    TestMmx();
    IdentifyCpuShortName();
    ReadCpuVendor();
    ReadCpuBrandString();
    Test3DNow();
    struct Labelled {
        const char* label;
        CString text;
    };
    const Labelled parts[] = {
        {"CPU description = ", GetCpuDescription()},
        {"Vendor Name = ", GetCpuVendor()},
        {"Internal Name = ", GetCpuBrandString()},
        {"Class = ", GetCpuClass()},
    };
    for (const Labelled& part : parts)
        if (!part.text.IsEmpty())
            lines.AddTail(part.label + part.text);
    CString clock;
    clock.Format("Clockrate = %ld MHz", long(GetCpuClockMHz()));
    lines.AddTail(clock);
}

void CSysInfoCollector::TestCpuid()
{
    m_cpuid = false;
    if (CpuidExecutes()) {
        Cpuid(1);
        m_cpuid = true;
    }
}

void CSysInfoCollector::TestExtendedCpuid()
{
    m_extendedCpuid = false;
    if (m_cpuid)
        m_extendedCpuid = Cpuid(0x80000000u).eax > 0x80000000u;
}

void CSysInfoCollector::ReadCpuSignature()
{
    DWORD eax = CpuidExecutes() ? Cpuid(1).eax : 0;
    m_stepping = int(eax & 0xF);
    m_model = int((eax >> 4) & 0xF);
    m_family = int((eax >> 8) & 0xF);
    m_signature = int(eax & 0xFF0);
}

void CSysInfoCollector::TestMmx()
{
    m_mmx = false;
    if (m_cpuid)
        m_mmx = (Cpuid(1).edx & 0x800000u) != 0;
}

void CSysInfoCollector::IdentifyCpuShortName()
{
    ReadCpuSignature();
    if (m_family != 5)
        return;
    if (m_model == 1)
        m_shortName = "Genuine Intel Pentium(R) 60-66 processor - No MMX";
    else if (m_model == 2)
        m_shortName = "Genuine Intel Pentium(R) 75-200 processor - No MMX";
    else
        m_shortName = "Intel Pentium";
}

void CSysInfoCollector::ReadCpuVendor()
{
    m_vendor.Empty();
    if (!m_cpuid)
        return;
    Registers r = Cpuid(0);
    AppendRegister(m_vendor, r.ebx);
    AppendRegister(m_vendor, r.edx);
    AppendRegister(m_vendor, r.ecx);
    // A vendor text with a zero in it ends there.
    m_vendor = CString(m_vendor.GetString());
}

void CSysInfoCollector::ReadCpuBrandString()
{
    m_brand.Empty();
    if (!m_cpuid || !m_extendedCpuid)
        return;
    CString brand;
    for (DWORD leaf = 0x80000002u; leaf <= 0x80000004u; ++leaf) {
        brand += BrandPart(Cpuid(leaf));
        if (brand.IsEmpty())
            return;
    }
    m_brand = brand;
}

void CSysInfoCollector::Test3DNow()
{
    m_3dnow = false;
    if (m_extendedCpuid)
        m_3dnow = (Cpuid(0x80000001u).edx & 0x80000000u) != 0;
}

CString CSysInfoCollector::GetCpuDescription()
{
    CString description = IdentifyCpuName();
    if (m_cpuid) {
        if (m_mmx) {
            description += " with MMX Technology";
            if (m_3dnow)
                description += " and 3DNow! Technology";
        }
        description += ".";
    }
    return description;
}

CString CSysInfoCollector::IdentifyCpuName()
{
    IdentifyCpuShortName();
    GetCpuVendor();
    CString name;
    if (m_vendor == "GenuineIntel") {
        Registers descriptors;
        Registers highest = Cpuid(0);
        if (short(highest.eax & 0xFFFF) >= 2) {
            Registers leaf2 = Cpuid(2);
            if ((leaf2.eax & 0xFF) == 1)
                descriptors = leaf2;
        }
        if (m_family == 4) {
            name = Intel486Name(m_model);
        } else if (m_family == 5) {
            name = m_shortName;
        } else if (m_family == 6 && m_model == 1) {
            name = " Genuine Intel Pentium(R) Pro processor";
        } else if (m_family == 6 && m_model == 3) {
            name = " Genuine Intel Pentium(R) II processor, model 3";
        } else if (m_family == 6 && (m_model == 5 || m_model == 7)) {
            // Descriptor bytes: EAX without its low byte (the repeat count), all of EBX, ECX, EDX.
            bool noSecondLevel = false;
            bool largeCache = false;
            auto look = [&](DWORD value, int firstByte) {
                for (int i = firstByte; i < 4; ++i) {
                    BYTE b = BYTE((value >> (8 * i)) & 0xFF);
                    noSecondLevel |= b == 0x40;
                    largeCache |= b == 0x44 || b == 0x45;
                }
            };
            look(descriptors.eax, 1);
            look(descriptors.ebx, 0);
            look(descriptors.ecx, 0);
            look(descriptors.edx, 0);
            if (noSecondLevel)
                name = " Genuine Intel Celeron(TM) processor, model 5";
            else if (largeCache)
                name = m_model == 5 ? " Genuine Intel Pentium(R) II Xeon(TM) processor"
                                    : " Genuine Intel Pentium(R) III Xeon(TM) processor";
            else
                name = m_model == 5 ? " Genuine Intel Pentium(R) II processor, model 5 "
                                      "or Intel Pentium(R) II Xeon processor"
                                    : " Genuine Intel Pentium(R) III processor, "
                                      "or Intel Pentium(R) III Xeon(TM) processor";
        } else if (m_family == 6 && m_model == 6) {
            name = " Genuine Intel Celeron(TM) processor, model 6";
        } else {
            name = " unknown Genuine Intel processor";
        }
    } else if (m_vendor == "AuthenticAMD") {
        if (m_model == 6 || m_model == 7)
            name = "AMD K6(R)";
        else if (m_model == 8)
            name = "AMD K6-2(R) 3DNow!(R)";
        else if (m_model == 9)
            name = "AMD K6-3(R) 3DNow!+(R)";
    }
    return name;
}

CString CSysInfoCollector::GetCpuVendor()
{
    if (!m_vendor.IsEmpty())
        return m_vendor;
    CRegistry registry;
    CString vendor;
    if (registry.Open(HKEY_LOCAL_MACHINE, "Hardware\\Description\\System\\CentralProcessor\\0", KEY_ALL_ACCESS)) {
        if (!registry.QueryString("Identifier", vendor) && !registry.QueryString("VendorIdentifier", vendor))
            vendor.Empty();
    }
    return vendor;
}

CString CSysInfoCollector::GetCpuBrandString()
{
    return m_brand;
}

CString CSysInfoCollector::GetCpuClass()
{
    CString text;
    text.Format("Family %d - Model %d - Stepping %d", m_family, m_model, m_stepping);
    return text;
}
