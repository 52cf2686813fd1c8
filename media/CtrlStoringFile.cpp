#include "media/CtrlStoringFile.h"

#include <cstring>
#include <string>
#include <vector>

#include "Communs/Classes/FileHelpers.h"
#include "display/Medium.h"
#include "platform/win/CodePage.h"
#include "platform/win/Files.h"

IMPLEMENT_DYNAMIC(CCtrlStoringFile, CObject)

ULONGLONG g_storedSpeechSize = 0;
ULONGLONG g_speechQuota = 0;

namespace {

struct Recording {
    CString path;
    ULONGLONG length;
    SYSTEMTIME written;
};

ULONGLONG EntryLength(const WIN32_FIND_DATAA& data)
{
    return ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

bool IsDots(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

std::vector<Recording> ListRecordings()
{
    std::vector<Recording> list;
    const CString folder = GetRecordingsFolder();
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(folder + "\\*.*", &data);
    if (find == INVALID_HANDLE_VALUE)
        return list;
    do {
        if (IsDots(data.cFileName))
            continue;
        Recording r;
        r.path = folder + "\\" + data.cFileName;
        r.length = EntryLength(data);
        // The file time as stored, without time-zone conversion.
        if (!FileTimeToSystemTime(&data.ftLastWriteTime, &r.written))
            std::memset(&r.written, 0, sizeof(r.written));
        list.push_back(r);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return list;
}

// Field by field; the day of the week does not count.
bool IsOlder(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    const WORD ka[] = {a.wYear, a.wMonth, a.wDay, a.wHour, a.wMinute, a.wSecond, a.wMilliseconds};
    const WORD kb[] = {b.wYear, b.wMonth, b.wDay, b.wHour, b.wMinute, b.wSecond, b.wMilliseconds};
    for (size_t i = 0; i < sizeof(ka) / sizeof(ka[0]); ++i)
        if (ka[i] != kb[i])
            return ka[i] < kb[i];
    return false;
}

}  // namespace

bool IsLackOfRoom(const CFileException& error)
{
    return error.m_cause == CFileException::diskFull;
}

CString GetRecordingsFolder()
{
    return CMedium::MakeHardDiskPath("\\_SpeechChild");
}

void MakeRecordingsFolderFor(const CString& file)
{
    const int slash = file.ReverseFind('\\');
    const CString recordings = GetRecordingsFolder();
    if (slash > 0 && file.Left(slash).CompareNoCase(recordings) == 0)
        CreateDirectoryTree(recordings);
}

ULONGLONG CCtrlStoringFile::ComputeStoredSize()
{
    ULONGLONG total = 0;
    for (const Recording& r : ListRecordings())
        total += r.length;
    g_storedSpeechSize = total;
    return total;
}

void CCtrlStoringFile::AddStoredSize(ULONGLONG bytes)
{
    g_storedSpeechSize += bytes;
}

void CCtrlStoringFile::SubtractStoredSize(ULONGLONG bytes)
{
    g_storedSpeechSize = bytes >= g_storedSpeechSize ? 0 : g_storedSpeechSize - bytes;
}

BOOL CCtrlStoringFile::DeleteOldestFiles(ULONGLONG bytesToFree, ULONGLONG& freed)
{
    freed = 0;
    std::vector<Recording> list = ListRecordings();
    if (list.empty())
        return FALSE;

    // Oldest first; among equal times the one listed first.
    std::vector<bool> chosen(list.size(), false);
    std::vector<size_t> order;
    const SYSTEMTIME sentinel = {3000, 13, 0, 32, 25, 60, 60, 1000};
    for (size_t pass = 0; pass < list.size(); ++pass) {
        SYSTEMTIME best = sentinel;
        size_t bestIndex = list.size();
        for (size_t i = 0; i < list.size(); ++i)
            if (!chosen[i] && (bestIndex == list.size() || IsOlder(list[i].written, best))) {
                best = list[i].written;
                bestIndex = i;
            }
        chosen[bestIndex] = true;
        order.push_back(bestIndex);
    }

    // Only what is really gone counts, and nothing is deleted once enough is free.
    for (size_t i : order) {
        if (freed >= bytesToFree)
            break;
        if (DeleteFileA(list[i].path))
            freed += list[i].length;
    }
    SubtractStoredSize(freed);
    return freed >= bytesToFree;
}

BOOL ConvertToWideInPlace(char* buffer)
{
    const size_t kMaxUnits = 500;
    if (!buffer)
        return FALSE;
    const std::u32string text = Cp1252ToUnicode(std::string(buffer));
    if (text.size() + 1 > kMaxUnits)
        return FALSE;
    std::vector<char16_t> wide;
    for (char32_t c : text)
        wide.push_back((char16_t)c);  // Windows-1252 lies inside the basic plane
    wide.push_back(0);
    std::memcpy(buffer, wide.data(), wide.size() * sizeof(char16_t));
    return TRUE;
}

BOOL ConvertToAnsiInPlace(char* buffer)
{
    const size_t kMaxBytes = 500;
    if (!buffer)
        return FALSE;
    std::u32string text;
    for (size_t i = 0;; ++i) {
        if (i == kMaxBytes)
            return FALSE;  // no terminator inside the buffer
        char16_t unit;
        std::memcpy(&unit, buffer + i * sizeof(char16_t), sizeof(unit));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    const std::string ansi = UnicodeToCp1252(text);
    if (ansi.size() + 1 > kMaxBytes)
        return FALSE;
    std::memcpy(buffer, ansi.c_str(), ansi.size() + 1);
    return TRUE;
}
