// Where the layer's system information comes from. By default every answer is read
// from the running machine (/proc, /etc/os-release, uname, the password and group
// files, the X display, the processor); a test installs a machine of its own that
// overrides what it fakes and keeps the rest.
#pragma once

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

namespace sys {

struct CMemoryFigures {
    ULONGLONG totalPhys = 0;
    ULONGLONG availPhys = 0;
    ULONGLONG totalSwap = 0;
    ULONGLONG availSwap = 0;
    ULONGLONG totalVirtual = 0;
    ULONGLONG availVirtual = 0;
};

struct CDisplayMode {
    DWORD width = 0;
    DWORD height = 0;
    DWORD bitsPerPixel = 0;
    DWORD frequency = 0;  // Hz; 0 unknown
};

struct CProcessEntry {
    DWORD id = 0;
    std::string name;  // the program's name as the system lists it
};

struct CVolumeEntry {
    std::string mountPoint;
    std::string fileSystem;
};

class CMachine {
public:
    virtual ~CMachine() = default;

    // "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64".
    virtual std::string SystemDescription();
    // The version record: NT (platform 2) 6.0, build 0, whatever the kernel; false when
    // there is none.
    virtual bool Version(DWORD& major, DWORD& minor, DWORD& build, DWORD& platform);
    virtual bool Memory(CMemoryFigures& figures);
    virtual std::string UserName();
    virtual std::string HostName();
    // True for root and for members of the group "sudo".
    virtual bool IsAdministrator();
    // The running programs, kernel threads left out.
    virtual std::vector<CProcessEntry> Processes();
    // The mount a host folder lies on; false when it cannot be told.
    virtual bool Volume(const std::string& hostFolder, CVolumeEntry& volume);

    // The display: the current mode and every mode it offers, largest first as the X
    // server lists them; false and none without a display.
    virtual bool CurrentDisplayMode(CDisplayMode& mode);
    virtual std::vector<CDisplayMode> DisplayModes();

    // The processor: false when it has no CPUID instruction (registers EAX, EBX, ECX,
    // EDX in that order).
    virtual bool Cpuid(DWORD leaf, DWORD registers[4]);
    virtual ULONGLONG TimeStamp();
    // Without CPUID, what the flag tests tell: 0 (8086), 2 (80286), 3 (80386) or 4.
    virtual int FamilyWithoutCpuid();
};

// The machine in use.
CMachine& Machine();
// A test's machine, or null for the running one again. The caller keeps it alive
// while it is installed.
void SetMachine(CMachine* machine);

}  // namespace sys
