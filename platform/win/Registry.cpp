// The registry's stores are text files, one per root, read and rewritten whole under
// an flock on a lock file beside them and replaced atomically, so that several
// processes can share them and a crash never leaves half a file.
//
//   tovi-registry 1
//   key "SOFTWARE\\Morvane\\Tovi" 1735300000
//   value "InstallDir" 1 "C:\\Program Files\\Course\\Tovi_CD1\x00"
//   value "Flags" 4 hex:10000000
#include "platform/win/Registry.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/CodePage.h"
#include "platform/win/FileInternal.h"

namespace {

// ---------------------------------------------------------------------------
// The tree

struct CRegValue {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;
};

struct CRegKey {
    std::string name;
    long long written = 0;  // Unix seconds of the last change
    std::vector<CRegValue> values;
    std::vector<std::unique_ptr<CRegKey>> subKeys;  // in name order, without regard to case
};

std::string Fold(const std::string& text)
{
    std::string folded(text);
    for (char& c : folded)
        c = char(Cp1252ToLower(static_cast<unsigned char>(c)));
    return folded;
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && Fold(a) == Fold(b);
}

CRegKey* FindSubKey(CRegKey& key, const std::string& name)
{
    for (auto& sub : key.subKeys)
        if (SameName(sub->name, name))
            return sub.get();
    return nullptr;
}

CRegKey* AddSubKey(CRegKey& key, const std::string& name, long long now)
{
    auto sub = std::make_unique<CRegKey>();
    sub->name = name;
    sub->written = now;
    std::string folded = Fold(name);
    auto at = std::find_if(key.subKeys.begin(), key.subKeys.end(),
                           [&](const std::unique_ptr<CRegKey>& other) { return Fold(other->name) > folded; });
    CRegKey* added = sub.get();
    key.subKeys.insert(at, std::move(sub));
    key.written = now;
    return added;
}

CRegValue* FindValue(CRegKey& key, const std::string& name)
{
    for (auto& value : key.values)
        if (SameName(value.name, name))
            return &value;
    return nullptr;
}

CRegKey* Walk(CRegKey& root, const std::vector<std::string>& path)
{
    CRegKey* key = &root;
    for (const std::string& part : path) {
        key = FindSubKey(*key, part);
        if (!key)
            return nullptr;
    }
    return key;
}

long long Now()
{
    return static_cast<long long>(time(nullptr));
}

// ---------------------------------------------------------------------------
// The text form

void AppendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char code[8];
            snprintf(code, sizeof code, "\\x%02X", c);
            out += code;
        }
    }
    out += '"';
}

bool IsTextType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

void Serialise(const CRegKey& key, const std::string& path, std::string& out)
{
    if (!path.empty()) {
        out += "key ";
        AppendQuoted(out, path);
        out += ' ' + std::to_string(key.written) + '\n';
        for (const CRegValue& value : key.values) {
            out += "value ";
            AppendQuoted(out, value.name);
            out += ' ' + std::to_string(value.type) + ' ';
            if (IsTextType(value.type)) {
                AppendQuoted(out, value.data);
            } else {
                out += "hex:";
                static const char kDigits[] = "0123456789abcdef";
                for (unsigned char c : value.data) {
                    out += kDigits[c >> 4];
                    out += kDigits[c & 15];
                }
            }
            out += '\n';
        }
    }
    for (const auto& sub : key.subKeys)
        Serialise(*sub, path.empty() ? sub->name : path + "\\" + sub->name, out);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class CLineReader {
public:
    explicit CLineReader(const std::string& line) : m_line(line) {}

    bool Word(std::string& word)
    {
        SkipBlanks();
        size_t start = m_pos;
        while (m_pos < m_line.size() && m_line[m_pos] != ' ')
            ++m_pos;
        word = m_line.substr(start, m_pos - start);
        return !word.empty();
    }

    bool Quoted(std::string& text)
    {
        SkipBlanks();
        text.clear();
        if (m_pos >= m_line.size() || m_line[m_pos] != '"')
            return false;
        ++m_pos;
        while (m_pos < m_line.size()) {
            char c = m_line[m_pos++];
            if (c == '"')
                return true;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (m_pos >= m_line.size())
                return false;
            char e = m_line[m_pos++];
            if (e == 'x') {
                if (m_pos + 2 > m_line.size())
                    return false;
                int high = HexDigit(m_line[m_pos]), low = HexDigit(m_line[m_pos + 1]);
                if (high < 0 || low < 0)
                    return false;
                text += char(high * 16 + low);
                m_pos += 2;
            } else {
                text += e;
            }
        }
        return false;
    }

    bool Hex(std::string& bytes)
    {
        std::string word;
        if (!Word(word) || word.compare(0, 4, "hex:") != 0 || word.size() % 2 != 0)
            return false;
        bytes.clear();
        for (size_t i = 4; i + 1 < word.size(); i += 2) {
            int high = HexDigit(word[i]), low = HexDigit(word[i + 1]);
            if (high < 0 || low < 0)
                return false;
            bytes += char(high * 16 + low);
        }
        return true;
    }

    bool AtQuote()
    {
        SkipBlanks();
        return m_pos < m_line.size() && m_line[m_pos] == '"';
    }

private:
    void SkipBlanks()
    {
        while (m_pos < m_line.size() && m_line[m_pos] == ' ')
            ++m_pos;
    }
    const std::string& m_line;
    size_t m_pos = 0;
};

std::vector<std::string> SplitKeyPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Lines that cannot be read are passed over: a damaged line costs that line only.
void Parse(const std::string& text, CRegKey& root)
{
    CRegKey* current = nullptr;
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(position, end - position);
        position = end + 1;
        CLineReader reader(line);
        std::string word;
        if (!reader.Word(word))
            continue;
        if (word == "key") {
            std::string path, stamp;
            current = nullptr;
            if (!reader.Quoted(path))
                continue;
            std::vector<std::string> parts = SplitKeyPath(path);
            if (parts.empty())
                continue;
            long long written = reader.Word(stamp) ? atoll(stamp.c_str()) : 0;
            CRegKey* key = &root;
            for (const std::string& part : parts) {
                CRegKey* sub = FindSubKey(*key, part);
                key = sub ? sub : AddSubKey(*key, part, written);
            }
            key->written = written;
            current = key;
        } else if (word == "value" && current) {
            CRegValue value;
            std::string type;
            if (!reader.Quoted(value.name) || !reader.Word(type))
                continue;
            value.type = DWORD(strtoul(type.c_str(), nullptr, 10));
            bool ok = reader.AtQuote() ? reader.Quoted(value.data) : reader.Hex(value.data);
            if (!ok)
                continue;
            if (CRegValue* existing = FindValue(*current, value.name))
                *existing = value;
            else
                current->values.push_back(value);
        }
    }
}

// ---------------------------------------------------------------------------
// Stores

enum class StoreId { Machine, Users, Config, User, None };

struct CStoreFile {
    std::string folder;
    std::string file;
    bool machine;
};

std::string UserConfigFolder()
{
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return config;
    const char* home = getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config";
    if (struct passwd* user = getpwuid(geteuid()))
        if (user->pw_dir)
            return std::string(user->pw_dir) + "/.config";
    return "/tmp";
}

CStoreFile StoreFile(StoreId id)
{
    const char* moved = getenv("TOVI_REGISTRY_ROOT");
    std::string machine, user;
    if (moved && *moved) {
        machine = std::string(moved) + "/machine";
        user = std::string(moved) + "/user";
    } else {
        machine = "/var/lib/tovi/registry";
        user = UserConfigFolder() + "/tovi/registry";
    }
    switch (id) {
    case StoreId::Machine:
        return {machine, machine + "/HKEY_LOCAL_MACHINE.reg", true};
    case StoreId::Users:
        return {machine, machine + "/HKEY_USERS.reg", true};
    case StoreId::Config:
        return {machine, machine + "/HKEY_CURRENT_CONFIG.reg", true};
    case StoreId::User:
        return {user, user + "/HKEY_CURRENT_USER.reg", false};
    default:
        return {std::string(), std::string(), true};
    }
}

std::atomic<const REG_PERFORMANCE_SOURCE*> g_performanceSource{nullptr};

// Keys every Windows registry has, present before anyone writes.
void Seed(StoreId id, CRegKey& root)
{
    auto ensure = [&](const std::vector<std::string>& path) {
        CRegKey* key = &root;
        for (const std::string& part : path) {
            CRegKey* sub = FindSubKey(*key, part);
            key = sub ? sub : AddSubKey(*key, part, 0);
        }
    };
    switch (id) {
    case StoreId::Machine:
        ensure({"HARDWARE"});
        ensure({"SOFTWARE", "Classes"});
        ensure({"SYSTEM"});
        if (const REG_PERFORMANCE_SOURCE* source = g_performanceSource.load()) {
            ensure({"SOFTWARE", "Microsoft", "Windows NT", "CurrentVersion", "Perflib", "009"});
            CRegKey* names = Walk(root, {"SOFTWARE", "Microsoft", "Windows NT", "CurrentVersion", "Perflib", "009"});
            if (names && !FindValue(*names, "Counters") && source->counterNames)
                names->values.push_back(
                    {"Counters", REG_MULTI_SZ, std::string(source->counterNames, source->counterNamesSize)});
        }
        break;
    case StoreId::User:
        ensure({"Software"});
        break;
    case StoreId::Users:
        ensure({".DEFAULT"});
        break;
    default:
        break;
    }
}

bool HasWriteBit(const std::string& folder)
{
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && !winfile::IsReadOnlyMode(info.st_mode) &&
           access(folder.c_str(), W_OK) == 0;
}

// A store may change when its folder, or the nearest folder above it that exists,
// can be written (for the machine store: by an administrator). A folder without
// write bits counts as read-only even for root, so that tests can take the rights away.
bool StoreWritable(const CStoreFile& store)
{
    if (store.folder.empty())
        return false;
    std::string folder = store.folder;
    for (;;) {
        struct stat info;
        if (stat(folder.c_str(), &info) == 0)
            return HasWriteBit(folder);
        size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
            return HasWriteBit("/");
        folder = folder.substr(0, slash);
    }
}

bool MakeFolders(const std::string& folder, mode_t mode)
{
    std::string partial;
    size_t position = 1;
    while (position <= folder.size()) {
        size_t slash = folder.find('/', position);
        if (slash == std::string::npos)
            slash = folder.size();
        partial = folder.substr(0, slash);
        if (mkdir(partial.c_str(), mode) != 0 && errno != EEXIST)
            return false;
        position = slash + 1;
    }
    return true;
}

// The parsed stores, kept while their file is unchanged on disk.
struct CLoadedStore {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};
    bool present = false;
    std::unique_ptr<CRegKey> root;
};

std::mutex& RegistryLock()
{
    static std::mutex* s_lock = new std::mutex;
    return *s_lock;
}

std::unordered_map<std::string, CLoadedStore>& Loaded()
{
    static auto* s_loaded = new std::unordered_map<std::string, CLoadedStore>;
    return *s_loaded;
}

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Under RegistryLock() and the store's file lock.
CRegKey& LoadStore(StoreId id, const CStoreFile& store)
{
    CLoadedStore& loaded = Loaded()[store.file];
    struct stat info;
    bool present = !store.file.empty() && stat(store.file.c_str(), &info) == 0;
    bool fresh = loaded.root && loaded.present == present &&
                 (!present || (loaded.device == info.st_dev && loaded.inode == info.st_ino &&
                               loaded.size == info.st_size && SameTime(loaded.modified, info.st_mtim) &&
                               SameTime(loaded.changed, info.st_ctim)));
    if (fresh)
        return *loaded.root;
    loaded.root = std::make_unique<CRegKey>();
    loaded.present = present;
    if (present) {
        loaded.device = info.st_dev;
        loaded.inode = info.st_ino;
        loaded.size = info.st_size;
        loaded.modified = info.st_mtim;
        loaded.changed = info.st_ctim;
        std::string text;
        DWORD error;
        if (winfile::ReadWholeFile(store.file, text, error))
            Parse(text, *loaded.root);
    }
    Seed(id, *loaded.root);
    return *loaded.root;
}

void ForgetStore(const CStoreFile& store)
{
    Loaded().erase(store.file);
}

class CFileLock {
public:
    CFileLock(const CStoreFile& store, bool exclusive)
    {
        if (store.file.empty())
            return;
        std::string path = store.file + ".lock";
        if (exclusive)
            m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, store.machine ? 0644 : 0600);
        else
            m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd >= 0) {
            while (flock(m_fd, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
            }
        }
    }
    ~CFileLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// ---------------------------------------------------------------------------
// Handles

struct CKeyRef {
    StoreId store = StoreId::None;
    std::vector<std::string> path;
    REGSAM access = KEY_ALL_ACCESS;
    bool predefined = false;
};

struct CHandles {
    std::unordered_map<uintptr_t, CKeyRef> open;
    uintptr_t next = 0x100000;
};

CHandles& Handles()
{
    static CHandles* s_handles = new CHandles;
    return *s_handles;
}

bool PredefinedRef(HKEY key, CKeyRef& ref)
{
    ref = CKeyRef();
    ref.predefined = true;
    ref.access = KEY_ALL_ACCESS;
    if (key == HKEY_LOCAL_MACHINE) {
        ref.store = StoreId::Machine;
    } else if (key == HKEY_CLASSES_ROOT) {
        ref.store = StoreId::Machine;
        ref.path = {"SOFTWARE", "Classes"};
    } else if (key == HKEY_CURRENT_USER) {
        ref.store = StoreId::User;
    } else if (key == HKEY_USERS) {
        ref.store = StoreId::Users;
    } else if (key == HKEY_CURRENT_CONFIG) {
        ref.store = StoreId::Config;
    } else if (key == HKEY_PERFORMANCE_DATA || key == HKEY_DYN_DATA) {
        // No such data on this system: the roots are there and stay empty.
        ref.store = StoreId::None;
    } else {
        return false;
    }
    return true;
}

// Under RegistryLock().
bool ResolveHandle(HKEY key, CKeyRef& ref)
{
    if (PredefinedRef(key, ref))
        return true;
    auto it = Handles().open.find(reinterpret_cast<uintptr_t>(key));
    if (it == Handles().open.end())
        return false;
    ref = it->second;
    return true;
}

HKEY AddKeyHandle(const CKeyRef& ref)
{
    CHandles& handles = Handles();
    handles.next += 4;
    handles.open[handles.next] = ref;
    return reinterpret_cast<HKEY>(handles.next);
}

bool WantsWrite(REGSAM access)
{
    return (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER)) != 0;
}

std::vector<std::string> Append(const std::vector<std::string>& base, const char* subKey)
{
    std::vector<std::string> path = base;
    if (subKey)
        for (std::string& part : SplitKeyPath(subKey))
            path.push_back(std::move(part));
    return path;
}

// One registry operation on one store, under the process lock and the store's file
// lock; 'change' runs on the loaded tree and says whether it changed it.
template <class Operation>
LONG WithStore(StoreId id, bool writes, Operation operation)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    CStoreFile store = StoreFile(id);
    if (id == StoreId::None) {
        CRegKey empty;
        bool changed = false;
        LONG result = operation(empty, changed);
        return changed ? LONG(ERROR_ACCESS_DENIED) : result;
    }
    if (writes) {
        if (!StoreWritable(store))
            return ERROR_ACCESS_DENIED;
        if (!MakeFolders(store.folder, store.machine ? 0755 : 0700))
            return ERROR_ACCESS_DENIED;
    }
    CFileLock lock(store, writes);
    if (writes && !lock.Held())
        return ERROR_ACCESS_DENIED;
    CRegKey& root = LoadStore(id, store);
    bool changed = false;
    LONG result = operation(root, changed);
    if (!changed)
        return result;
    if (!writes) {
        ForgetStore(store);
        return ERROR_ACCESS_DENIED;
    }
    std::string text = "tovi-registry 1\n";
    Serialise(root, std::string(), text);
    struct stat before;
    bool existed = stat(store.file.c_str(), &before) == 0;
    DWORD error;
    bool saved = winfile::ReplaceFileAtomically(store.file, text, error);
    if (saved && !existed)
        chmod(store.file.c_str(), store.machine ? 0644 : 0600);
    // The next operation reads the file again.
    ForgetStore(store);
    if (!saved)
        return error == ERROR_ACCESS_DENIED ? LONG(ERROR_ACCESS_DENIED) : LONG(ERROR_CANTWRITE);
    return result;
}

void CopyName(const std::string& name, LPSTR out)
{
    memcpy(out, name.c_str(), name.size() + 1);
}

// Hands a value out as RegQueryValueEx does.
LONG GiveData(const CRegValue& value, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (type)
        *type = value.type;
    DWORD length = DWORD(value.data.size());
    if (!data) {
        if (size)
            *size = length;
        return ERROR_SUCCESS;
    }
    if (!size)
        return ERROR_INVALID_PARAMETER;
    if (*size < length) {
        *size = length;
        return ERROR_MORE_DATA;
    }
    memcpy(data, value.data.data(), length);
    // A string stored without its terminator still reads as a string.
    if (IsTextType(value.type) && *size > length && (length == 0 || value.data.back() != '\0'))
        data[length] = '\0';
    *size = length;
    return ERROR_SUCCESS;
}

LONG MissingKeyError(const CKeyRef& ref)
{
    return ref.predefined ? LONG(ERROR_FILE_NOT_FOUND) : LONG(ERROR_KEY_DELETED);
}

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    CKeyRef base;
    {
        std::lock_guard<std::mutex> guard(RegistryLock());
        if (!ResolveHandle(key, base))
            return ERROR_INVALID_HANDLE;
    }
    CKeyRef target = base;
    target.predefined = false;
    target.path = Append(base.path, subKey);
    target.access = access;
    if (WantsWrite(access)) {
        std::lock_guard<std::mutex> guard(RegistryLock());
        if (!StoreWritable(StoreFile(base.store)))
            return ERROR_ACCESS_DENIED;
    }
    LONG status = WithStore(base.store, false, [&](CRegKey& root, bool&) -> LONG {
        CRegKey* found = Walk(root, target.path);
        if (!found)
            return ERROR_FILE_NOT_FOUND;
        // Keep the names as they are on disk.
        CRegKey* walker = &root;
        for (std::string& part : target.path) {
            walker = FindSubKey(*walker, part);
            part = walker->name;
        }
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS)
        return status;
    std::lock_guard<std::mutex> guard(RegistryLock());
    *result = AddKeyHandle(target);
    return ERROR_SUCCESS;
}

LONG RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result)
{
    CKeyRef base;
    bool writable;
    {
        std::lock_guard<std::mutex> guard(RegistryLock());
        if (!ResolveHandle(key, base))
            return ERROR_INVALID_HANDLE;
        writable = base.store != StoreId::None && StoreWritable(StoreFile(base.store));
    }
    return RegOpenKeyExA(key, subKey, 0, writable ? KEY_ALL_ACCESS : KEY_READ, result);
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition)
{
    if (!result || !subKey)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    CKeyRef base;
    bool writable;
    {
        std::lock_guard<std::mutex> guard(RegistryLock());
        if (!ResolveHandle(key, base))
            return ERROR_INVALID_HANDLE;
        if (!base.predefined && !(base.access & KEY_CREATE_SUB_KEY) && !SplitKeyPath(subKey).empty())
            return ERROR_ACCESS_DENIED;
        writable = base.store != StoreId::None && StoreWritable(StoreFile(base.store));
    }
    CKeyRef target = base;
    target.predefined = false;
    target.path = Append(base.path, subKey);
    target.access = access;

    bool created = false;
    // Without the right to change the store, a key that exists still opens for reading.
    LONG status = WithStore(base.store, writable, [&](CRegKey& root, bool& changed) -> LONG {
        if (!base.predefined && !Walk(root, base.path))
            return ERROR_KEY_DELETED;
        long long now = Now();
        CRegKey* walker = &root;
        for (std::string& part : target.path) {
            CRegKey* sub = FindSubKey(*walker, part);
            if (!sub) {
                if (!writable)
                    return ERROR_ACCESS_DENIED;
                sub = AddSubKey(*walker, part, now);
                changed = created = true;
            }
            part = sub->name;
            walker = sub;
        }
        if (!writable && WantsWrite(access))
            return ERROR_ACCESS_DENIED;
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS)
        return status;
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    std::lock_guard<std::mutex> guard(RegistryLock());
    *result = AddKeyHandle(target);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result)
{
    return RegCreateKeyExA(key, subKey ? subKey : "", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           result, nullptr);
}

LONG RegCloseKey(HKEY key)
{
    CKeyRef ref;
    if (PredefinedRef(key, ref))
        return ERROR_SUCCESS;
    std::lock_guard<std::mutex> guard(RegistryLock());
    if (Handles().open.erase(reinterpret_cast<uintptr_t>(key)) == 0)
        return ERROR_INVALID_HANDLE;
    return ERROR_SUCCESS;
}

namespace {

// Looks the handle up and checks that it was opened with 'needed'.
LONG Prepare(HKEY key, REGSAM needed, CKeyRef& ref)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    if (!ResolveHandle(key, ref))
        return ERROR_INVALID_HANDLE;
    if ((ref.access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

}  // namespace

void RegSetPerformanceSource(const REG_PERFORMANCE_SOURCE* source)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    g_performanceSource.store(source);
    // The counter names appear with the next read of the machine store.
    Loaded().clear();
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (key == HKEY_PERFORMANCE_DATA) {
        const REG_PERFORMANCE_SOURCE* source = g_performanceSource.load();
        return source ? source->query(valueName, type, data, size) : LONG(ERROR_FILE_NOT_FOUND);
    }
    CKeyRef ref;
    LONG status = Prepare(key, KEY_QUERY_VALUE, ref);
    if (status != ERROR_SUCCESS)
        return status;
    std::string name = valueName ? valueName : "";
    return WithStore(ref.store, false, [&](CRegKey& root, bool&) -> LONG {
        CRegKey* found = Walk(root, ref.path);
        if (!found)
            return MissingKeyError(ref);
        CRegValue* value = FindValue(*found, name);
        if (!value)
            return ERROR_FILE_NOT_FOUND;
        return GiveData(*value, type, data, size);
    });
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    CKeyRef ref;
    LONG status = Prepare(key, KEY_SET_VALUE, ref);
    if (status != ERROR_SUCCESS)
        return status;
    std::string name = valueName ? valueName : "";
    std::string bytes(reinterpret_cast<const char*>(data ? data : reinterpret_cast<const BYTE*>("")), size);
    return WithStore(ref.store, true, [&](CRegKey& root, bool& changed) -> LONG {
        CRegKey* found = Walk(root, ref.path);
        if (!found)
            return MissingKeyError(ref);
        CRegValue* value = FindValue(*found, name);
        if (!value) {
            found->values.push_back(CRegValue{name, type, bytes});
        } else {
            // The value keeps the spelling it was first written with.
            value->type = type;
            value->data = bytes;
        }
        found->written = Now();
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName)
{
    CKeyRef ref;
    LONG status = Prepare(key, KEY_SET_VALUE, ref);
    if (status != ERROR_SUCCESS)
        return status;
    std::string name = valueName ? valueName : "";
    return WithStore(ref.store, true, [&](CRegKey& root, bool& changed) -> LONG {
        CRegKey* found = Walk(root, ref.path);
        if (!found)
            return MissingKeyError(ref);
        for (auto it = found->values.begin(); it != found->values.end(); ++it)
            if (SameName(it->name, name)) {
                found->values.erase(it);
                found->written = Now();
                changed = true;
                return ERROR_SUCCESS;
            }
        return ERROR_FILE_NOT_FOUND;
    });
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey)
{
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    CKeyRef ref;
    LONG status = Prepare(key, 0, ref);
    if (status != ERROR_SUCCESS)
        return status;
    std::vector<std::string> path = Append(ref.path, subKey);
    if (path.empty() || path.size() <= (ref.predefined ? ref.path.size() : 0))
        return ERROR_ACCESS_DENIED;  // a root is not deleted
    return WithStore(ref.store, true, [&](CRegKey& root, bool& changed) -> LONG {
        if (!ref.predefined && !Walk(root, ref.path))
            return ERROR_KEY_DELETED;
        CRegKey* target = Walk(root, path);
        if (!target)
            return ERROR_FILE_NOT_FOUND;
        if (!target->subKeys.empty())
            return ERROR_ACCESS_DENIED;
        std::vector<std::string> parentPath(path.begin(), path.end() - 1);
        CRegKey* parent = Walk(root, parentPath);
        for (auto it = parent->subKeys.begin(); it != parent->subKeys.end(); ++it)
            if (SameName((*it)->name, path.back())) {
                parent->subKeys.erase(it);
                parent->written = Now();
                changed = true;
                break;
            }
        return ERROR_SUCCESS;
    });
}

namespace {

FILETIME FileTimeOf(long long unixSeconds)
{
    unsigned long long ticks = static_cast<unsigned long long>(unixSeconds + 11644473600ll) * 10000000ull;
    FILETIME ft;
    ft.dwLowDateTime = DWORD(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = DWORD(ticks >> 32);
    return ft;
}

}  // namespace

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR keyClass, LPDWORD classSize,
                   PFILETIME lastWriteTime)
{
    if (!name || !nameSize)
        return ERROR_INVALID_PARAMETER;
    CKeyRef ref;
    LONG status = Prepare(key, KEY_ENUMERATE_SUB_KEYS, ref);
    if (status != ERROR_SUCCESS)
        return status;
    return WithStore(ref.store, false, [&](CRegKey& root, bool&) -> LONG {
        CRegKey* found = Walk(root, ref.path);
        if (!found)
            return MissingKeyError(ref);
        if (index >= found->subKeys.size())
            return ERROR_NO_MORE_ITEMS;
        const CRegKey& sub = *found->subKeys[index];
        if (sub.name.size() + 1 > *nameSize)
            return ERROR_MORE_DATA;
        CopyName(sub.name, name);
        *nameSize = DWORD(sub.name.size());
        if (keyClass && classSize && *classSize > 0)
            keyClass[0] = '\0';
        if (classSize)
            *classSize = 0;
        if (lastWriteTime)
            *lastWriteTime = FileTimeOf(sub.written);
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize)
{
    DWORD size = nameSize;
    return RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD, LPDWORD type, LPBYTE data,
                   LPDWORD dataSize)
{
    if (!valueName || !valueNameSize)
        return ERROR_INVALID_PARAMETER;
    CKeyRef ref;
    LONG status = Prepare(key, KEY_QUERY_VALUE, ref);
    if (status != ERROR_SUCCESS)
        return status;
    return WithStore(ref.store, false, [&](CRegKey& root, bool&) -> LONG {
        CRegKey* found = Walk(root, ref.path);
        if (!found)
            return MissingKeyError(ref);
        if (index >= found->values.size())
            return ERROR_NO_MORE_ITEMS;
        const CRegValue& value = found->values[index];
        if (value.name.size() + 1 > *valueNameSize)
            return ERROR_MORE_DATA;
        if (data && dataSize && *dataSize < value.data.size()) {
            *dataSize = DWORD(value.data.size());
            return ERROR_MORE_DATA;
        }
        CopyName(value.name, valueName);
        *valueNameSize = DWORD(value.name.size());
        return GiveData(value, type, data, dataSize);
    });
}

LONG RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD, LPDWORD subKeys, LPDWORD maxSubKeyLength,
                      LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                      LPDWORD securityDescriptor, PFILETIME lastWriteTime)
{
    CKeyRef ref;
    LONG status = Prepare(key, KEY_QUERY_VALUE, ref);
    if (status != ERROR_SUCCESS)
        return status;
    return WithStore(ref.store, false, [&](CRegKey& root, bool&) -> LONG {
        CRegKey* found = Walk(root, ref.path);
        if (!found)
            return MissingKeyError(ref);
        if (keyClass && classSize && *classSize > 0)
            keyClass[0] = '\0';
        if (classSize)
            *classSize = 0;
        DWORD longestKey = 0, longestName = 0, longestData = 0;
        for (const auto& sub : found->subKeys)
            longestKey = std::max(longestKey, DWORD(sub->name.size()));
        for (const CRegValue& value : found->values) {
            longestName = std::max(longestName, DWORD(value.name.size()));
            longestData = std::max(longestData, DWORD(value.data.size()));
        }
        if (subKeys)
            *subKeys = DWORD(found->subKeys.size());
        if (maxSubKeyLength)
            *maxSubKeyLength = longestKey;
        if (maxClassLength)
            *maxClassLength = 0;
        if (values)
            *values = DWORD(found->values.size());
        if (maxValueNameLength)
            *maxValueNameLength = longestName;
        if (maxValueLength)
            *maxValueLength = longestData;
        if (securityDescriptor)
            *securityDescriptor = 0;
        if (lastWriteTime)
            *lastWriteTime = FileTimeOf(found->written);
        return ERROR_SUCCESS;
    });
}
