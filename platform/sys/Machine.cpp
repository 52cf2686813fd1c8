#include "platform/sys/Machine.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <dirent.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define SYS_HAS_X86 1
#endif

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace sys {

namespace {

std::atomic<CMachine*> g_machine{nullptr};

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A value of /etc/os-release, without its quotes.
std::string OsReleaseValue(const std::string& text, const std::string& key)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size() + 1, key + "=") != 0)
            continue;
        std::string value = line.substr(key.size() + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::string();
}

// A "Name:  12345 kB" line of /proc/meminfo or /proc/self/status, in bytes.
bool KilobyteField(const std::string& text, const char* name, ULONGLONG& bytes)
{
    std::string key = std::string("\n") + name + ":";
    size_t at = ("\n" + text).find(key);
    if (at == std::string::npos)
        return false;
    const char* value = text.c_str() + at + key.size() - 1;
    char* end = nullptr;
    unsigned long long kilobytes = std::strtoull(value, &end, 10);
    if (end == value)
        return false;
    bytes = kilobytes * 1024ull;
    return true;
}

// The user part of the address space; 47 bits on x86-64 (the last page is the kernel's).
ULONGLONG AddressSpace()
{
    ULONGLONG space = sizeof(void*) == 8 ? (1ull << 47) - 4096ull : (1ull << 31);
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < space)
        space = limit.rlim_cur;
    return space;
}

// "\040" and the like in a field of /proc/self/mountinfo.
std::string Unescape(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && std::isdigit(static_cast<unsigned char>(field[i + 1]))) {
            out.push_back(char(std::strtol(field.substr(i + 1, 3).c_str(), nullptr, 8)));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

bool UnderMount(const std::string& path, const std::string& mount)
{
    if (mount == "/")
        return true;
    return path.compare(0, mount.size(), mount) == 0 && (path.size() == mount.size() || path[mount.size()] == '/');
}

std::string ProcessName(const std::string& folder)
{
    char target[PATH_MAX];
    ssize_t n = readlink((folder + "/exe").c_str(), target, sizeof target - 1);
    if (n > 0) {
        target[n] = '\0';
        std::string path(target);
        const char deleted[] = " (deleted)";
        if (path.size() > sizeof deleted - 1 && path.compare(path.size() - (sizeof deleted - 1), std::string::npos,
                                                             deleted) == 0)
            path.resize(path.size() - (sizeof deleted - 1));
        size_t slash = path.find_last_of('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (!name.empty())
            return name;
    }
    // Other users' processes: the short name the kernel keeps.
    std::string comm = ReadWhole(folder + "/comm");
    while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\r'))
        comm.pop_back();
    return comm;
}

// One connection to the X server for one question.
class CXDisplay {
public:
    CXDisplay() : m_display(XOpenDisplay(nullptr)) {}
    ~CXDisplay()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    CXDisplay(const CXDisplay&) = delete;
    CXDisplay& operator=(const CXDisplay&) = delete;
    Display* Get() const { return m_display; }

    // Bits per pixel of the default depth (24-bit colour is stored in 32 bits).
    DWORD BitsPerPixel() const
    {
        int depth = DefaultDepth(m_display, DefaultScreen(m_display));
        int count = 0;
        DWORD bits = DWORD(depth);
        if (XPixmapFormatValues* formats = XListPixmapFormats(m_display, &count)) {
            for (int i = 0; i < count; ++i)
                if (formats[i].depth == depth)
                    bits = DWORD(formats[i].bits_per_pixel);
            XFree(formats);
        }
        return bits;
    }

private:
    Display* m_display;
};

bool HasRandr(Display* display)
{
    int eventBase = 0;
    int errorBase = 0;
    return XRRQueryExtension(display, &eventBase, &errorBase) != 0;
}

}  // namespace

CMachine& Machine()
{
    static CMachine s_running;
    CMachine* installed = g_machine.load();
    return installed ? *installed : s_running;
}

void SetMachine(CMachine* machine)
{
    g_machine.store(machine);
}

std::string CMachine::SystemDescription()
{
    std::string release = ReadWhole("/etc/os-release");
    if (release.empty())
        release = ReadWhole("/usr/lib/os-release");
    std::string name = OsReleaseValue(release, "PRETTY_NAME");
    if (name.empty())
        name = OsReleaseValue(release, "NAME");
    struct utsname system;
    std::string kernel;
    if (uname(&system) == 0)
        kernel = std::string(system.sysname) + " " + system.release;
    if (name.empty())
        return kernel;
    return kernel.empty() ? name : name + ", " + kernel;
}

bool CMachine::Version(DWORD& major, DWORD& minor, DWORD& build, DWORD& platform)
{
    major = 6;
    minor = 0;
    build = 0;
    platform = 2;
    return true;
}

bool CMachine::Memory(CMemoryFigures& figures)
{
    std::string info = ReadWhole("/proc/meminfo");
    if (!KilobyteField(info, "MemTotal", figures.totalPhys))
        return false;
    if (!KilobyteField(info, "MemAvailable", figures.availPhys))
        KilobyteField(info, "MemFree", figures.availPhys);
    KilobyteField(info, "SwapTotal", figures.totalSwap);
    KilobyteField(info, "SwapFree", figures.availSwap);
    figures.totalVirtual = AddressSpace();
    ULONGLONG used = 0;
    KilobyteField(ReadWhole("/proc/self/status"), "VmSize", used);
    figures.availVirtual = used < figures.totalVirtual ? figures.totalVirtual - used : 0;
    return true;
}

std::string CMachine::UserName()
{
    if (struct passwd* user = getpwuid(geteuid()))
        if (user->pw_name && *user->pw_name)
            return user->pw_name;
    if (const char* name = std::getenv("USER"))
        if (*name)
            return name;
    return std::to_string(geteuid());
}

std::string CMachine::HostName()
{
    char name[HOST_NAME_MAX + 1];
    if (gethostname(name, sizeof name) != 0)
        return std::string();
    name[HOST_NAME_MAX] = '\0';
    return name;
}

bool CMachine::IsAdministrator()
{
    if (geteuid() == 0)
        return true;
    struct group* sudo = getgrnam("sudo");
    if (!sudo)
        return false;
    if (getegid() == sudo->gr_gid)
        return true;
    int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    count = getgroups(count, groups.data());
    return count > 0 && std::find(groups.begin(), groups.begin() + count, sudo->gr_gid) != groups.begin() + count;
}

std::vector<CProcessEntry> CMachine::Processes()
{
    std::vector<CProcessEntry> processes;
    DIR* proc = opendir("/proc");
    if (!proc)
        return processes;
    while (struct dirent* entry = readdir(proc)) {
        char* end = nullptr;
        unsigned long id = std::strtoul(entry->d_name, &end, 10);
        if (!*entry->d_name || *end || id == 0 || id > 0xFFFFFFFFul)
            continue;
        std::string folder = std::string("/proc/") + entry->d_name;
        // Kernel threads have no command line: they are not programs anyone started.
        if (ReadWhole(folder + "/cmdline").empty())
            continue;
        std::string name = ProcessName(folder);
        if (name.empty())
            continue;  // gone while we looked
        processes.push_back({DWORD(id), name});
    }
    closedir(proc);
    std::sort(processes.begin(), processes.end(),
              [](const CProcessEntry& a, const CProcessEntry& b) { return a.id < b.id; });
    return processes;
}

bool CMachine::Volume(const std::string& hostFolder, CVolumeEntry& volume)
{
    char resolved[PATH_MAX];
    if (!realpath(hostFolder.c_str(), resolved))
        return false;
    std::string path(resolved);
    std::istringstream lines(ReadWhole("/proc/self/mountinfo"));
    std::string line;
    bool found = false;
    size_t best = 0;
    while (std::getline(lines, line)) {
        // id parent major:minor root mount-point options [optional...] - type source super
        std::istringstream fields(line);
        std::string id, parent, device, root, mount;
        if (!(fields >> id >> parent >> device >> root >> mount))
            continue;
        std::string field, type;
        while (fields >> field && field != "-") {
        }
        if (!(fields >> type))
            continue;
        mount = Unescape(mount);
        // The last of several mounts on one folder is the one seen.
        if (UnderMount(path, mount) && mount.size() >= best) {
            best = mount.size();
            volume.mountPoint = mount;
            volume.fileSystem = type;
            found = true;
        }
    }
    return found;
}

bool CMachine::CurrentDisplayMode(CDisplayMode& mode)
{
    CXDisplay x;
    if (!x.Get())
        return false;
    Display* display = x.Get();
    int screen = DefaultScreen(display);
    mode.width = DWORD(DisplayWidth(display, screen));
    mode.height = DWORD(DisplayHeight(display, screen));
    mode.bitsPerPixel = x.BitsPerPixel();
    mode.frequency = 0;
    if (HasRandr(display)) {
        if (XRRScreenConfiguration* config = XRRGetScreenInfo(display, RootWindow(display, screen))) {
            mode.frequency = DWORD(std::max<short>(0, XRRConfigCurrentRate(config)));
            XRRFreeScreenConfigInfo(config);
        }
    }
    return true;
}

std::vector<CDisplayMode> CMachine::DisplayModes()
{
    std::vector<CDisplayMode> modes;
    CXDisplay x;
    if (!x.Get())
        return modes;
    Display* display = x.Get();
    int screen = DefaultScreen(display);
    DWORD bits = x.BitsPerPixel();
    XRRScreenConfiguration* config = HasRandr(display) ? XRRGetScreenInfo(display, RootWindow(display, screen))
                                                       : nullptr;
    if (!config) {
        modes.push_back({DWORD(DisplayWidth(display, screen)), DWORD(DisplayHeight(display, screen)), bits, 0});
        return modes;
    }
    int sizeCount = 0;
    XRRScreenSize* sizes = XRRConfigSizes(config, &sizeCount);
    for (int i = 0; i < sizeCount; ++i) {
        int rateCount = 0;
        short* rates = XRRConfigRates(config, i, &rateCount);
        if (rateCount <= 0) {
            modes.push_back({DWORD(sizes[i].width), DWORD(sizes[i].height), bits, 0});
            continue;
        }
        for (int r = 0; r < rateCount; ++r)
            modes.push_back({DWORD(sizes[i].width), DWORD(sizes[i].height), bits, DWORD(std::max<short>(0, rates[r]))});
    }
    XRRFreeScreenConfigInfo(config);
    return modes;
}

bool CMachine::Cpuid(DWORD leaf, DWORD registers[4])
{
#ifdef SYS_HAS_X86
    unsigned int a = 0, b = 0, c = 0, d = 0;
    __cpuid_count(leaf, 0, a, b, c, d);
    registers[0] = a;
    registers[1] = b;
    registers[2] = c;
    registers[3] = d;
    return true;
#else
    (void)leaf;
    registers[0] = registers[1] = registers[2] = registers[3] = 0;
    return false;
#endif
}

ULONGLONG CMachine::TimeStamp()
{
#ifdef SYS_HAS_X86
    return __rdtsc();
#else
    return 0;
#endif
}

int CMachine::FamilyWithoutCpuid()
{
    // Every processor this runs on can toggle all of these flags.
    return 4;
}

}  // namespace sys
