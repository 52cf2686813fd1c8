#include "Communs/Classes/Registry.h"

#include <cstdio>
#include <cstring>

namespace {

const DWORD kStringRoom = 200;
const DWORD kNameRoom = 200;
const DWORD kBinaryRoom = 256;

struct RootName {
    HKEY root;
    const char* name;
};

const RootName kRootNames[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT\\"},     {HKEY_CURRENT_USER, "HKEY_CURRENT_USER\\"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE\\"},   {HKEY_USERS, "HKEY_USERS\\"},
    {HKEY_PERFORMANCE_DATA, "HKEY_PERFORMANCE_DATA\\"}, {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG\\"},
    {HKEY_DYN_DATA, "HKEY_DYN_DATA\\"},
};

// The assertion a debug build makes when an enumeration breaks off; nothing in a
// release build.
void ReportFailure([[maybe_unused]] const char* call, [[maybe_unused]] int line)
{
#ifndef NDEBUG
    std::fprintf(stderr, "Registry(%d): %s failed\n", line, call);
#endif
}

CString JoinPath(const CString& path, const CString& name)
{
    return path.IsEmpty() ? name : path + "\\" + name;
}

}  // namespace

CRegistry::CRegistry(HKEY root, REGSAM access)
    : m_lastError(ERROR_SUCCESS), m_lastType(0), m_lastSize(0), m_key(root), m_root(root), m_access(access)
{
    SetRootName();
}

CRegistry::~CRegistry()
{
    Close();
}

void CRegistry::Record(LONG error, DWORD type, DWORD size)
{
    m_lastError = error;
    m_lastType = type;
    m_lastSize = size;
}

bool CRegistry::Open(HKEY root, LPCSTR path, REGSAM access)
{
    Close();
    CString oldPath = m_path;
    HKEY oldRoot = m_root;
    m_root = root;
    m_access = access;
    m_path = path ? path : "";
    RemoveTrailingBackslash();
    if (!SetRootName())
        return false;
    HKEY key = nullptr;
    LONG error = RegOpenKeyExA(m_root, m_path, 0, m_access, &key);
    Record(error);
    if (error != ERROR_SUCCESS) {
        m_path = oldPath;
        m_root = oldRoot;
        return false;
    }
    m_key = key;
    return true;
}

void CRegistry::Close()
{
    if (m_key) {
        RegCloseKey(m_key);
        m_key = nullptr;
    }
}

bool CRegistry::MoveTo(const CString& path, bool create)
{
    CString oldPath = m_path;
    HKEY oldKey = m_key;
    HKEY oldRoot = m_root;
    m_path = path;
    RemoveTrailingBackslash();
    HKEY key = nullptr;
    LONG error;
    if (create)
        error = RegCreateKeyExA(m_root, m_path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                nullptr);
    else
        error = RegOpenKeyExA(m_root, m_path, 0, m_access, &key);
    Record(error);
    if (error != ERROR_SUCCESS) {
        m_path = oldPath;
        m_key = oldKey;
        m_root = oldRoot;
        return false;
    }
    // The key moved away from is of no use any more; keeping it open would leak one
    // handle per move.
    if (oldKey && oldKey != key)
        RegCloseKey(oldKey);
    m_key = key;
    return true;
}

bool CRegistry::OpenSubKey(LPCSTR name)
{
    CString path = m_path;
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\')
        path += '\\';
    path += name ? name : "";
    return MoveTo(path, false);
}

bool CRegistry::CreateSubKey(LPCSTR name)
{
    CString path = m_path;
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\')
        path += '\\';
    path += name ? name : "";
    return MoveTo(path, true);
}

bool CRegistry::OpenParent(int levels)
{
    int cut = 0;
    int counted = 0;
    for (int i = m_path.GetLength() - 2; i >= 0 && counted < levels; --i) {
        if (m_path[i] == '\\') {
            ++counted;
            cut = i;
        }
    }
    CString parent = counted == levels && counted > 0 ? m_path.Left(cut) : CString();
    return MoveTo(parent, false);
}

bool CRegistry::SetString(LPCSTR valueName, LPCSTR text)
{
    if (!text)
        text = "";
    DWORD size = DWORD(std::strlen(text) + 1);
    LONG error = RegSetValueExA(m_key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size);
    Record(error, REG_SZ, size);
    return error == ERROR_SUCCESS;
}

bool CRegistry::QueryDWord(LPCSTR valueName, DWORD& value)
{
    BYTE buffer[4] = {0, 0, 0, 0};
    DWORD type = 0;
    DWORD size = sizeof buffer;
    LONG error = RegQueryValueExA(m_key, valueName, nullptr, &type, buffer, &size);
    Record(error, type, size);
    if (error != ERROR_SUCCESS)
        return false;
    std::memcpy(&value, buffer, sizeof value);
    return true;
}

bool CRegistry::QueryString(LPCSTR valueName, CString& text)
{
    // One byte beyond the room keeps a value of exactly 200 bytes terminated.
    char buffer[kStringRoom + 1];
    std::memset(buffer, 0, sizeof buffer);
    DWORD type = 0;
    DWORD size = kStringRoom;
    LONG error = RegQueryValueExA(m_key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    Record(error, type, size);
    if (error != ERROR_SUCCESS)
        return false;
    text = buffer;
    return true;
}

bool CRegistry::QueryBinary(LPCSTR valueName, BYTE* buffer, DWORD& size)
{
    if (!buffer || size > kBinaryRoom) {
        Record(ERROR_INVALID_PARAMETER);
        return false;
    }
    BYTE scratch[kBinaryRoom];
    DWORD type = 0;
    DWORD length = size;
    LONG error = RegQueryValueExA(m_key, valueName, nullptr, &type, scratch, &length);
    Record(error, type, length);
    if (error != ERROR_SUCCESS)
        return false;
    std::memcpy(buffer, scratch, length);
    size = length;
    return true;
}

bool CRegistry::Enumerate(CStringArray& names, bool values)
{
    DWORD subKeys = 0;
    DWORD valueCount = 0;
    LONG error = RegQueryInfoKeyA(m_key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &valueCount, nullptr,
                                  nullptr, nullptr, nullptr);
    Record(error);
    if (error != ERROR_SUCCESS)
        return false;
    names.RemoveAll();
    DWORD count = values ? valueCount : subKeys;
    for (DWORD index = 0; index < count; ++index) {
        char name[kNameRoom];
        DWORD length = kNameRoom;
        if (values) {
            DWORD type = 0;
            error = RegEnumValueA(m_key, index, name, &length, nullptr, &type, nullptr, nullptr);
        } else {
            error = RegEnumKeyExA(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        }
        Record(error);
        if (error != ERROR_SUCCESS) {
            ReportFailure(values ? "RegEnumValue" : "RegEnumKeyEx", __LINE__);
            return false;
        }
        names.Add(CString(name));
    }
    return true;
}

bool CRegistry::EnumSubKeys(CStringArray& names)
{
    return Enumerate(names, false);
}

bool CRegistry::EnumValues(CStringArray& names)
{
    return Enumerate(names, true);
}

bool CRegistry::SetRootName()
{
    for (const RootName& entry : kRootNames) {
        if (entry.root == m_root) {
            m_rootName = entry.name;
            return true;
        }
    }
    // A handle that is not a root is never held, so it is never closed either.
    m_key = nullptr;
    return false;
}

void CRegistry::AddTrailingBackslash()
{
    if (!m_path.IsEmpty() && m_path[m_path.GetLength() - 1] != '\\')
        m_path += '\\';
}

void CRegistry::RemoveTrailingBackslash()
{
    if (!m_path.IsEmpty() && m_path[m_path.GetLength() - 1] == '\\')
        m_path = m_path.Left(m_path.GetLength() - 1);
}

bool RegisterFileType(LPCSTR extension, LPCSTR programPath, LPCSTR typeName, bool overwrite)
{
    CString dotted = CString(".") + extension;
    CRegistry registry;
    if (!registry.Open(HKEY_CLASSES_ROOT, "", KEY_ALL_ACCESS))
        return false;
    if (!overwrite && registry.OpenSubKey(dotted))
        return false;
    if (!registry.Open(HKEY_CLASSES_ROOT, "", KEY_ALL_ACCESS))
        return false;
    CString program = programPath ? programPath : "";
    CString command = "\"" + program + "\" \"%1\"";

    registry.CreateSubKey(dotted);
    registry.SetString("", typeName);
    registry.OpenParent(1);
    registry.CreateSubKey(typeName);
    registry.CreateSubKey("DefaultIcon");
    registry.SetString("", program + ", 1");
    registry.OpenParent(1);
    registry.CreateSubKey("shell");
    registry.CreateSubKey("Open");
    registry.CreateSubKey("command");
    registry.SetString("", command);
    registry.OpenParent(2);
    registry.CreateSubKey("OpenAs");
    registry.CreateSubKey("command");
    registry.SetString("", command);
    return true;
}

namespace {

bool Matches(CRegistry& registry, LPCSTR valueName, LPCSTR wanted)
{
    CString value;
    registry.QueryString(valueName, value);
    CString target = wanted ? wanted : "";
    return value.MakeUpper() == target.MakeUpper();
}

}  // namespace

void FindKeysWithValue(HKEY root, LPCSTR path, LPCSTR valueName, LPCSTR wanted, CStringArray& found)
{
    CString start = path ? path : "";
    CRegistry registry;
    // A key that does not open has no value to match and nothing below it.
    if (!registry.Open(root, start, KEY_READ))
        return;
    if (Matches(registry, valueName, wanted))
        found.Add(start);
    CStringArray names;
    if (!registry.EnumSubKeys(names))
        return;
    for (int i = 0; i < names.GetSize(); ++i) {
        CString child = JoinPath(start, names[i]);
        // A sub-key that does not open leaves the object on this key, so there is
        // no parent to go back to.
        if (!registry.OpenSubKey(names[i]))
            continue;
        CStringArray scratch;
        if (registry.EnumSubKeys(scratch))
            FindKeysWithValue(root, child, valueName, wanted, found);
        registry.OpenParent(1);
    }
}

CString FindKeyWithValue(HKEY root, LPCSTR path, LPCSTR valueName, LPCSTR wanted)
{
    CString start = path ? path : "";
    CString result;
    CRegistry registry;
    if (!registry.Open(root, start, KEY_READ))
        return result;
    if (Matches(registry, valueName, wanted))
        return start;
    CStringArray names;
    if (!registry.EnumSubKeys(names))
        return result;
    for (int i = 0; i < names.GetSize() && result.IsEmpty(); ++i) {
        CString child = JoinPath(start, names[i]);
        if (!registry.OpenSubKey(names[i]))
            continue;
        CStringArray scratch;
        if (registry.EnumSubKeys(scratch))
            result = FindKeyWithValue(root, child, valueName, wanted);
        registry.OpenParent(1);
    }
    return result;
}
