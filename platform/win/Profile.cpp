#include "platform/win/Profile.h"

#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/win/CodePage.h"
#include "platform/win/FileInternal.h"
#include "platform/win/Files.h"
#include "platform/win/Kernel.h"
#include "platform/win/Path.h"

namespace {

// One line of an ini file as the profile functions see it. The byte range lets a
// write change one line and keep every other byte of the file.
struct CIniLine {
    enum Kind { Other, Section, Key };
    Kind kind = Other;
    std::string name;
    std::string value;
    bool hasEquals = false;
    size_t start = 0;  // first byte of the line
    size_t end = 0;    // end of its text, before CR LF or LF
    size_t next = 0;   // first byte of the following line
};

struct CIniDocument {
    std::string content;
    std::vector<CIniLine> lines;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& text)
{
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool SameName(const std::string& a, const char* b)
{
    size_t n = strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (Cp1252ToLower(static_cast<unsigned char>(a[i])) != Cp1252ToLower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Names are compared trimmed, as the file's names are.
bool SameTrimmedName(const std::string& a, const char* b)
{
    return SameName(a, Trim(b).c_str());
}

std::shared_ptr<CIniDocument> Parse(std::string content)
{
    auto document = std::make_shared<CIniDocument>();
    document->content = std::move(content);
    const std::string& text = document->content;
    size_t position = 0;
    while (position < text.size()) {
        CIniLine line;
        line.start = position;
        size_t newline = text.find('\n', position);
        line.next = newline == std::string::npos ? text.size() : newline + 1;
        line.end = newline == std::string::npos ? text.size() : newline;
        if (line.end > line.start && text[line.end - 1] == '\r')
            --line.end;
        position = line.next;

        std::string body = Trim(text.substr(line.start, line.end - line.start));
        if (body.empty() || body[0] == ';') {
            line.kind = CIniLine::Other;
        } else if (body[0] == '[') {
            size_t close = body.rfind(']');
            std::string name = close == std::string::npos || close == 0 ? body.substr(1) : body.substr(1, close - 1);
            line.kind = CIniLine::Section;
            line.name = Trim(name);
        } else {
            size_t equals = body.find('=');
            if (equals == std::string::npos) {
                line.name = body;
            } else {
                line.name = Trim(body.substr(0, equals));
                line.value = Trim(body.substr(equals + 1));
                line.hasEquals = true;
            }
            line.kind = line.name.empty() ? CIniLine::Other : CIniLine::Key;
        }
        document->lines.push_back(std::move(line));
    }
    return document;
}

// Parsed files, kept while the file on disk is the same one (inode, size, times):
// every call still asks the disk.
struct CCacheEntry {
    std::string path;
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;
    std::shared_ptr<const CIniDocument> document;
};

struct CProfileCache {
    std::mutex lock;
    std::list<CCacheEntry> entries;
};

CProfileCache& Cache()
{
    static CProfileCache* s_cache = new CProfileCache;
    return *s_cache;
}

// Writes are one at a time in the process, so that two writers do not lose each
// other's change.
std::mutex& WriteLock()
{
    static std::mutex* s_lock = new std::mutex;
    return *s_lock;
}

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void ForgetCached(const std::string& hostPath)
{
    CProfileCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.entries.remove_if([&](const CCacheEntry& entry) { return entry.path == hostPath; });
}

// Null when the file cannot be read; the last error then says why.
std::shared_ptr<const CIniDocument> Load(const std::string& hostPath)
{
    struct stat info;
    if (stat(hostPath.c_str(), &info) != 0) {
        SetLastError(winfile::MissingError(hostPath));
        return nullptr;
    }
    CProfileCache& cache = Cache();
    {
        std::lock_guard<std::mutex> guard(cache.lock);
        for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
            if (it->path == hostPath && it->device == info.st_dev && it->inode == info.st_ino &&
                it->size == info.st_size && SameTime(it->modified, info.st_mtim) &&
                SameTime(it->changed, info.st_ctim)) {
                cache.entries.splice(cache.entries.begin(), cache.entries, it);
                return cache.entries.front().document;
            }
        }
    }
    std::string content;
    DWORD error;
    if (!winfile::ReadWholeFile(hostPath, content, error)) {
        SetLastError(error);
        return nullptr;
    }
    std::shared_ptr<const CIniDocument> document = Parse(std::move(content));
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.entries.remove_if([&](const CCacheEntry& entry) { return entry.path == hostPath; });
    cache.entries.push_front({hostPath, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim, document});
    while (cache.entries.size() > 16)
        cache.entries.pop_back();
    return document;
}

// A bare file name lives in the Windows folder; anything with a folder part is
// resolved as it stands.
std::string ProfileHostPath(const char* fileName)
{
    std::string name(fileName);
    bool bare = name.find_first_of("\\/") == std::string::npos && !(name.size() >= 2 && name[1] == ':');
    if (bare) {
        char folder[MAX_PATH * 4];
        UINT n = GetWindowsDirectoryA(folder, sizeof folder);
        if (n > 0 && n < sizeof folder)
            name = std::string(folder) + "\\" + name;
    }
    return HostPathFromWin(name);
}

// The first section of that name: the index of its header line, or -1.
long FindSection(const CIniDocument& document, const char* section)
{
    for (size_t i = 0; i < document.lines.size(); ++i)
        if (document.lines[i].kind == CIniLine::Section && SameTrimmedName(document.lines[i].name, section))
            return long(i);
    return -1;
}

// The lines of the section whose header is at 'header': [header + 1, result).
size_t SectionEnd(const CIniDocument& document, size_t header)
{
    size_t i = header + 1;
    while (i < document.lines.size() && document.lines[i].kind != CIniLine::Section)
        ++i;
    return i;
}

long FindKey(const CIniDocument& document, long header, const char* key)
{
    if (header < 0)
        return -1;
    size_t end = SectionEnd(document, size_t(header));
    for (size_t i = size_t(header) + 1; i < end; ++i)
        if (document.lines[i].kind == CIniLine::Key && SameTrimmedName(document.lines[i].name, key))
            return long(i);
    return -1;
}

std::string WithoutQuotes(const std::string& value)
{
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

// A value copied as Windows does: at most size - 1 characters and a terminator.
DWORD CopyValue(const std::string& value, LPSTR buffer, DWORD size)
{
    size_t n = value.size() < size - 1 ? value.size() : size - 1;
    memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return DWORD(n);
}

// A list of strings, each ended by a zero and the list by a second zero. When it
// does not fit, the last string is cut and followed by two zeros, and the count is
// size - 2.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size)
{
    std::string list;
    for (const std::string& item : items) {
        list += item;
        list += '\0';
    }
    if (list.size() + 1 <= size) {
        memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return DWORD(list.size());
    }
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

std::vector<std::string> SectionNames(const CIniDocument* document)
{
    std::vector<std::string> names;
    if (!document)
        return names;
    for (const CIniLine& line : document->lines) {
        if (line.kind != CIniLine::Section || line.name.empty())
            continue;
        bool seen = false;
        for (const std::string& name : names)
            if (SameName(name, line.name.c_str()))
                seen = true;
        if (!seen)
            names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> KeyNames(const CIniDocument* document, const char* section)
{
    std::vector<std::string> names;
    if (!document)
        return names;
    long header = FindSection(*document, section);
    if (header < 0)
        return names;
    size_t end = SectionEnd(*document, size_t(header));
    for (size_t i = size_t(header) + 1; i < end; ++i) {
        const CIniLine& line = document->lines[i];
        if (line.kind != CIniLine::Key)
            continue;
        bool seen = false;
        for (const std::string& name : names)
            if (SameName(name, line.name.c_str()))
                seen = true;
        if (!seen)
            names.push_back(line.name);
    }
    return names;
}

// The value Windows would give, or false when the key is absent.
bool LookUp(const CIniDocument* document, const char* section, const char* key, std::string& value)
{
    if (!document)
        return false;
    long line = FindKey(*document, FindSection(*document, section), key);
    if (line < 0 || !document->lines[size_t(line)].hasEquals)
        return false;
    value = WithoutQuotes(document->lines[size_t(line)].value);
    return true;
}

bool HasLineBreak(const char* text)
{
    return strchr(text, '\r') || strchr(text, '\n');
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName)
{
    if (!buffer || size == 0)
        return 0;
    std::shared_ptr<const CIniDocument> document;
    if (fileName)
        document = Load(ProfileHostPath(fileName));
    else
        SetLastError(ERROR_FILE_NOT_FOUND);
    if (!section)
        return CopyList(SectionNames(document.get()), buffer, size);
    if (!key)
        return CopyList(KeyNames(document.get(), section), buffer, size);
    std::string value;
    if (LookUp(document.get(), section, key, value))
        return CopyValue(value, buffer, size);
    // The default loses its trailing blanks.
    std::string fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t'))
        fallback.pop_back();
    return CopyValue(fallback, buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    if (!section || !key || !fileName)
        return UINT(defaultValue);
    std::shared_ptr<const CIniDocument> document = Load(ProfileHostPath(fileName));
    std::string value;
    if (!LookUp(document.get(), section, key, value) || value.empty())
        return UINT(defaultValue);
    size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }
    // 32-bit arithmetic that wraps, as the Windows conversion does.
    UINT number = 0;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') {
        number = number * 10u + UINT(value[i] - '0');
        ++i;
    }
    return negative ? 0u - number : number;
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName)
{
    if (!buffer || size == 0)
        return 0;
    std::vector<std::string> items;
    std::shared_ptr<const CIniDocument> document;
    if (section && fileName)
        document = Load(ProfileHostPath(fileName));
    if (document) {
        long header = FindSection(*document, section);
        if (header >= 0) {
            size_t end = SectionEnd(*document, size_t(header));
            for (size_t i = size_t(header) + 1; i < end; ++i) {
                const CIniLine& line = document->lines[i];
                if (line.kind != CIniLine::Key)
                    continue;
                items.push_back(line.hasEquals ? line.name + "=" + line.value : line.name);
            }
        }
    }
    return CopyList(items, buffer, size);
}

DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR fileName)
{
    return GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, size, fileName);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    if (!section || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A name or value that would spill onto another line, or read back as a section
    // or a comment, would corrupt the file: refused.
    std::string sectionName = Trim(section);
    if (sectionName.empty() || HasLineBreak(section) || strchr(section, ']')) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string keyName = key ? Trim(key) : std::string();
    if (key && (keyName.empty() || HasLineBreak(key) || strchr(key, '=') || keyName[0] == ';' || keyName[0] == '[')) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (value && HasLineBreak(value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }

    std::string host = ProfileHostPath(fileName);
    std::lock_guard<std::mutex> guard(WriteLock());
    std::string content;
    struct stat info;
    if (stat(host.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode) || winfile::IsReadOnlyMode(info.st_mode)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        DWORD error;
        if (!winfile::ReadWholeFile(host, content, error)) {
            SetLastError(error);
            return FALSE;
        }
    } else if (!key || !value) {
        // Nothing to delete in a file that does not exist.
        return TRUE;
    }
    std::shared_ptr<CIniDocument> document = Parse(content);
    const std::string& text = document->content;
    std::string updated;

    if (!key) {
        // Every section of that name goes, header and lines.
        size_t copied = 0;
        bool removed = false;
        for (size_t i = 0; i < document->lines.size(); ++i) {
            const CIniLine& line = document->lines[i];
            if (line.kind != CIniLine::Section || !SameName(line.name, sectionName.c_str()))
                continue;
            size_t end = SectionEnd(*document, i);
            size_t stop = end < document->lines.size() ? document->lines[end].start : text.size();
            updated.append(text, copied, line.start - copied);
            copied = stop;
            removed = true;
            i = end - 1;
        }
        if (!removed)
            return TRUE;
        updated.append(text, copied, std::string::npos);
    } else {
        long header = FindSection(*document, sectionName.c_str());
        if (!value) {
            if (header < 0)
                return TRUE;
            size_t end = SectionEnd(*document, size_t(header));
            size_t copied = 0;
            bool removed = false;
            for (size_t i = size_t(header) + 1; i < end; ++i) {
                const CIniLine& line = document->lines[i];
                if (line.kind != CIniLine::Key || !SameName(line.name, keyName.c_str()))
                    continue;
                updated.append(text, copied, line.start - copied);
                copied = line.next;
                removed = true;
            }
            if (!removed)
                return TRUE;
            updated.append(text, copied, std::string::npos);
        } else if (header >= 0) {
            long line = FindKey(*document, header, keyName.c_str());
            if (line >= 0) {
                // The key keeps its spelling; the line becomes key=value.
                const CIniLine& found = document->lines[size_t(line)];
                updated = text.substr(0, found.start) + found.name + "=" + value + text.substr(found.end);
            } else {
                // After the section's last line that is not blank.
                size_t end = SectionEnd(*document, size_t(header));
                size_t last = size_t(header);
                for (size_t i = size_t(header) + 1; i < end; ++i)
                    if (!Trim(text.substr(document->lines[i].start, document->lines[i].end - document->lines[i].start))
                             .empty())
                        last = i;
                const CIniLine& after = document->lines[last];
                std::string head = text.substr(0, after.next);
                if (after.next == 0 || text[after.next - 1] != '\n')
                    head += "\r\n";
                updated = head + keyName + "=" + value + "\r\n" + text.substr(after.next);
            }
        } else {
            updated = text;
            if (!updated.empty() && updated.back() != '\n')
                updated += "\r\n";
            updated += "[" + sectionName + "]\r\n" + keyName + "=" + value + "\r\n";
        }
    }
    if (updated == content && stat(host.c_str(), &info) == 0)
        return TRUE;
    DWORD error;
    bool written = winfile::ReplaceFileAtomically(host, updated, error);
    ForgetCached(host);
    if (!written) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}
