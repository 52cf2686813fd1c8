#include "platform/sys/PerfData.h"

#include <cstring>
#include <sstream>
#include <vector>

#include "platform/sys/Machine.h"
#include "platform/sys/Nls.h"
#include "platform/win/Kernel.h"
#include "platform/win/Registry.h"

namespace sys {

namespace {

// Offsets of the records as the performance data lays them out.
const size_t kBlockHeaderSize = 88;     // PERF_DATA_BLOCK
const size_t kObjectHeaderSize = 64;    // PERF_OBJECT_TYPE
const size_t kCounterDefinitionSize = 40;  // PERF_COUNTER_DEFINITION
const size_t kInstanceHeaderSize = 24;  // PERF_INSTANCE_DEFINITION
const size_t kCounterBlockSize = 16;    // PERF_COUNTER_BLOCK, the process id at byte 8
const DWORD kRawCount = 0x00010000;     // PERF_COUNTER_RAWCOUNT
const DWORD kNoInstance = 0xFFFFFFFF;   // PERF_NO_UNIQUE_ID

// Index and name entries, each ended by a zero, and the final zero.
const char kCounterNames[] = "1\0" "784\0" "230\0" "Process\0" "784\0" "ID Process\0";

void Put32(std::string& data, size_t at, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        data[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

void Put64(std::string& data, size_t at, ULONGLONG value)
{
    Put32(data, at, DWORD(value & 0xFFFFFFFFu));
    Put32(data, at + 4, DWORD(value >> 32));
}

size_t Align8(size_t n)
{
    return (n + 7) & ~size_t(7);
}

std::u16string Utf16(const std::string& utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::u16string out(size_t(n > 0 ? n : 0), u'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

void AppendInstance(std::string& data, const std::string& name, DWORD id)
{
    std::u16string wide = Utf16(name);
    size_t nameBytes = (wide.size() + 1) * 2;
    size_t instanceLength = Align8(kInstanceHeaderSize + nameBytes);
    size_t at = data.size();
    data.resize(at + instanceLength + kCounterBlockSize, '\0');
    Put32(data, at + 0, DWORD(instanceLength));
    Put32(data, at + 12, kNoInstance);
    Put32(data, at + 16, DWORD(kInstanceHeaderSize));
    Put32(data, at + 20, DWORD(nameBytes));
    for (size_t i = 0; i < wide.size(); ++i) {
        data[at + kInstanceHeaderSize + 2 * i] = char(wide[i] & 0xFF);
        data[at + kInstanceHeaderSize + 2 * i + 1] = char(wide[i] >> 8);
    }
    size_t block = at + instanceLength;
    Put32(data, block, DWORD(kCounterBlockSize));
    Put32(data, block + 8, id);
}

bool WantsProcesses(const std::string& valueName)
{
    std::istringstream words(valueName);
    std::string word;
    while (words >> word)
        if (word == "Global" || word == "Costly" || word == std::to_string(kProcessObjectIndex))
            return true;
    return false;
}

LONG Query(LPCSTR valueName, LPDWORD type, LPBYTE data, LPDWORD size)
{
    std::string block = BuildPerformanceData(valueName ? valueName : "Global");
    if (type)
        *type = REG_BINARY;
    if (!size)
        return ERROR_INVALID_PARAMETER;
    if (!data || *size < block.size()) {
        *size = DWORD(block.size());
        return data ? LONG(ERROR_MORE_DATA) : LONG(ERROR_SUCCESS);
    }
    std::memcpy(data, block.data(), block.size());
    *size = DWORD(block.size());
    return ERROR_SUCCESS;
}

const REG_PERFORMANCE_SOURCE kSource = {Query, kCounterNames, sizeof kCounterNames};

}  // namespace

std::string BuildPerformanceData(const std::string& valueName)
{
    std::string data(kBlockHeaderSize, '\0');
    const char16_t signature[4] = {u'P', u'E', u'R', u'F'};
    for (size_t i = 0; i < 4; ++i)
        data[2 * i] = char(signature[i]);
    Put32(data, 8, 1);   // little-endian
    Put32(data, 12, 1);  // version
    Put32(data, 16, 1);  // revision
    Put32(data, 24, DWORD(kBlockHeaderSize));
    Put32(data, 32, kProcessObjectIndex);
    SYSTEMTIME now;
    GetSystemTime(&now);
    std::memcpy(&data[36], &now, sizeof now < 16 ? sizeof now : 16);
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    Put64(data, 56, ULONGLONG(counter.QuadPart));
    Put64(data, 64, ULONGLONG(frequency.QuadPart));

    if (WantsProcesses(valueName)) {
        Put32(data, 28, 1);
        std::vector<CProcessEntry> processes = Machine().Processes();
        size_t object = data.size();
        size_t definition = kObjectHeaderSize + kCounterDefinitionSize;
        data.resize(object + definition, '\0');
        Put32(data, object + 4, DWORD(definition));
        Put32(data, object + 8, DWORD(kObjectHeaderSize));
        Put32(data, object + 12, kProcessObjectIndex);
        Put32(data, object + 32, 1);  // counters
        Put32(data, object + 40, DWORD(processes.size() + 2));
        Put32(data, object + 44, 0);  // names in UTF-16
        Put64(data, object + 48, ULONGLONG(counter.QuadPart));
        Put64(data, object + 56, ULONGLONG(frequency.QuadPart));
        size_t counterDefinition = object + kObjectHeaderSize;
        Put32(data, counterDefinition + 0, DWORD(kCounterDefinitionSize));
        Put32(data, counterDefinition + 4, kProcessIdCounterIndex);
        Put32(data, counterDefinition + 28, kRawCount);
        Put32(data, counterDefinition + 32, 4);
        Put32(data, counterDefinition + 36, 8);
        AppendInstance(data, "Idle", 0);
        for (const CProcessEntry& process : processes)
            AppendInstance(data, process.name, process.id);
        AppendInstance(data, "_Total", 0);
        Put32(data, object + 0, DWORD(data.size() - object));
    }
    Put32(data, 20, DWORD(data.size()));
    return data;
}

void InstallPerformanceSource()
{
    RegSetPerformanceSource(&kSource);
}

}  // namespace sys
