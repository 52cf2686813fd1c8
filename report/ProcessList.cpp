#include "report/ProcessList.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/sys/Nls.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Module.h"
#include "platform/win/Registry.h"
#include "report/FileVersion.h"

namespace {

const char kCounterKey[] = "software\\microsoft\\windows nt\\currentversion\\perflib";
const DWORD kFirstBuffer = 51200;
const DWORD kBufferStep = 25600;
// Process data of this size is not believed.
const DWORD kLargestBuffer = 64u * 1024u * 1024u;
const DWORD kMostInstances = 256;
const int kMostNameBytes = 260;

DWORD Read32(const std::vector<BYTE>& data, size_t at)
{
    return DWORD(data[at]) | (DWORD(data[at + 1]) << 8) | (DWORD(data[at + 2]) << 16) | (DWORD(data[at + 3]) << 24);
}

// Whether [at, at + length) lies inside the data.
bool Inside(const std::vector<BYTE>& data, size_t at, size_t length)
{
    return at <= data.size() && length <= data.size() - at;
}

class CKey {
public:
    explicit CKey(HKEY key) : m_key(key) {}
    ~CKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    CKey(const CKey&) = delete;
    CKey& operator=(const CKey&) = delete;

private:
    HKEY m_key;
};

}  // namespace

CProcessList::CProcessList()
    : m_windowsNt(false), m_createSnapshot(nullptr), m_processFirst(nullptr), m_processNext(nullptr)
{
}

CProcessList::~CProcessList() = default;

bool CProcessList::Fail(const char* reason)
{
    m_lastError = reason;
    return false;
}

bool CProcessList::Init()
{
    DWORD version = GetVersion();
    if (version & 0x80000000u) {
        if ((version & 0xFF) < 4)
            return Fail("Unsupported OS version");
        HMODULE kernel = GetModuleHandleA("kernel32.dll");
        if (!kernel)
            return Fail("Could not get kernel32 handle");
        m_createSnapshot = reinterpret_cast<SnapshotFunction>(GetProcAddress(kernel, "CreateToolhelp32Snapshot"));
        if (!m_createSnapshot)
            return Fail("Could not get CreateToolhelp32Snapshot pointer");
        m_processFirst = reinterpret_cast<WalkFunction>(GetProcAddress(kernel, "Process32First"));
        if (!m_processFirst)
            return Fail("Could not get Process32First pointer");
        m_processNext = reinterpret_cast<WalkFunction>(GetProcAddress(kernel, "Process32Next"));
        if (!m_processNext)
            return Fail("Could not get Process32Next pointer");
        m_windowsNt = false;
        return true;
    }
    m_windowsNt = true;
    return true;
}

bool CProcessList::Collect()
{
    return m_windowsNt ? CollectFromPerfData() : CollectFromToolhelp();
}

CString CProcessList::GetBaseName(const CString& path)
{
    CString name = path.Mid(path.ReverseFind('\\') + 1);
    int dot = name.ReverseFind('.');
    // A name without an extension is shown whole.
    if (dot >= 0)
        name = name.Left(dot);
    return name.MakeLower();
}

bool CProcessList::CollectFromPerfData()
{
    CString keyName;
    keyName.Format("%s\\%03x", kCounterKey, 9);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return Fail("Could not open performance registry key");
    CKey keyCloser(key);
    CKey dataCloser(HKEY_PERFORMANCE_DATA);

    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, "Counters", nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return Fail("Could not open counter registry key");
    std::vector<char> names;
    try {
        names.resize(size_t(size) + 2, '\0');
    } catch (const std::bad_alloc&) {
        return Fail("Out of Memory");
    }
    DWORD read = size;
    if (RegQueryValueExA(key, "Counters", nullptr, &type, reinterpret_cast<BYTE*>(names.data()), &read) !=
        ERROR_SUCCESS)
        return Fail("Could Not Read the counter Names");

    // Pairs of entries: an index, then its name; the last "process" counts.
    CString index;
    CString previous;
    for (size_t at = 0; at < read && names[at];) {
        CString entry(names.data() + at);
        if (entry.CompareNoCase("process") == 0)
            index = previous;
        previous = entry;
        at += size_t(entry.GetLength()) + 1;
    }
    if (index.IsEmpty())
        return Fail("Could Not Obtain Performance Data");

    std::vector<BYTE> data(kFirstBuffer);
    for (;;) {
        DWORD length = DWORD(data.size());
        LONG status = RegQueryValueExA(HKEY_PERFORMANCE_DATA, index, nullptr, &type, data.data(), &length);
        if (status == ERROR_MORE_DATA && data.size() + kBufferStep <= kLargestBuffer) {
            data.resize(data.size() + kBufferStep);
            continue;
        }
        if (status != ERROR_SUCCESS || length < 8 || std::memcmp(data.data(), "P\0E\0R\0F\0", 8) != 0)
            return Fail("Could Not Obtain Performance Data");
        data.resize(length);
        break;
    }

    // Every offset comes from the data itself: each one is checked against its size.
    if (!Inside(data, 24, 4))
        return Fail("Could Not Obtain Performance Data");
    size_t object = Read32(data, 24);
    if (!Inside(data, object, 64))
        return Fail("Could Not Obtain Performance Data");
    DWORD instances = Read32(data, object + 40);
    if (instances > kMostInstances)
        instances = kMostInstances;
    size_t instance = object + Read32(data, object + 4);
    for (DWORD i = 0; i < instances; ++i) {
        if (!Inside(data, instance, 24))
            break;
        DWORD instanceLength = Read32(data, instance);
        size_t nameAt = instance + Read32(data, instance + 16);
        std::u16string wide;
        for (size_t at = nameAt; Inside(data, at, 2); at += 2) {
            char16_t c = char16_t(data[at] | (data[at + 1] << 8));
            if (c == 0)
                break;
            wide.push_back(c);
        }
        char ansi[kMostNameBytes + 1];
        int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), ansi, kMostNameBytes, nullptr, nullptr);
        if (n <= 0 && !wide.empty()) {
            std::u16string cut = wide.substr(0, kMostNameBytes);
            n = WideCharToMultiByte(CP_ACP, 0, cut.data(), int(cut.size()), ansi, kMostNameBytes, nullptr, nullptr);
        }
        ansi[n > 0 ? n : 0] = '\0';
        m_lines.AddTail(CString(ansi));
        size_t block = instance + instanceLength;
        if (instanceLength == 0 || !Inside(data, block, 4))
            break;
        DWORD blockLength = Read32(data, block);
        if (blockLength == 0)
            break;
        instance = block + blockLength;
    }
    return true;
}

bool CProcessList::CollectFromToolhelp()
{
    if (!m_createSnapshot || !m_processFirst || !m_processNext)
        return Fail("Failed in creating snapshot");
    HANDLE snapshot = m_createSnapshot(TH32CS_SNAPPROCESS, 0);
    if (!snapshot || snapshot == INVALID_HANDLE_VALUE)
        return Fail("Failed in creating snapshot");
    PROCESSENTRY32 entry;
    std::memset(&entry, 0, sizeof entry);
    entry.dwSize = sizeof entry;
    for (BOOL more = m_processFirst(snapshot, &entry); more; more = m_processNext(snapshot, &entry)) {
        entry.szExeFile[MAX_PATH - 1] = '\0';
        CString path = entry.szExeFile;
        CFileVersion version(path);
        m_lines.AddTail(GetBaseName(path) + "  (" + path + " - Product Version = " + version.GetProductVersion() +
                        " - File Version = " + version.GetFileVersion() + ")");
        entry.dwSize = sizeof entry;
    }
    CloseHandle(snapshot);
    return true;
}
