// One open registry key: the root it was opened from, the path below that root, the
// access mask, and the outcome of the last registry call. Moves (OpenSubKey,
// CreateSubKey, OpenParent) always address the full path from the root.
#pragma once

#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "platform/win/Registry.h"

class CRegistry {
public:
    explicit CRegistry(HKEY root = HKEY_CURRENT_USER, REGSAM access = KEY_ALL_ACCESS);
    virtual ~CRegistry();

    bool Open(HKEY root, LPCSTR path, REGSAM access = KEY_ALL_ACCESS);
    void Close();
    bool OpenSubKey(LPCSTR name);
    bool OpenParent(int levels);
    // Creates with full access whatever the object's access.
    bool CreateSubKey(LPCSTR name);

    // An empty value name is the key's default value.
    bool SetString(LPCSTR valueName, LPCSTR text);
    // Up to 4 bytes, whatever the type; the caller reads GetLastType.
    bool QueryDWord(LPCSTR valueName, DWORD& value);
    // Up to 200 bytes with the terminator.
    bool QueryString(LPCSTR valueName, CString& text);
    // Up to 256 bytes; 'size' is the room on the way in and the length on the way out.
    bool QueryBinary(LPCSTR valueName, BYTE* buffer, DWORD& size);

    bool EnumSubKeys(CStringArray& names);
    bool EnumValues(CStringArray& names);

    bool SetRootName();
    void AddTrailingBackslash();
    void RemoveTrailingBackslash();

    LONG GetLastError() const { return m_lastError; }
    DWORD GetLastType() const { return m_lastType; }
    DWORD GetLastSize() const { return m_lastSize; }
    HKEY GetKey() const { return m_key; }
    HKEY GetRoot() const { return m_root; }
    const CString& GetRootName() const { return m_rootName; }
    const CString& GetPath() const { return m_path; }
    REGSAM GetAccess() const { return m_access; }

    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

protected:
    // Opens (or creates) root\path and holds it; on failure path, key and root are
    // as before and false is returned.
    bool MoveTo(const CString& path, bool create);
    void Record(LONG error, DWORD type = 0, DWORD size = 0);
    bool Enumerate(CStringArray& names, bool values);

    LONG m_lastError;
    DWORD m_lastType;
    DWORD m_lastSize;
    HKEY m_key;  // null when none is held
    HKEY m_root;
    CString m_rootName;
    CString m_path;
    REGSAM m_access;
};

// Associates files of the extension with the program (open and open-as commands,
// icon); with overwrite false an existing association stays.
bool RegisterFileType(LPCSTR extension, LPCSTR programPath, LPCSTR typeName, bool overwrite);
// Every key under root\path, the start included, whose string value 'valueName'
// equals 'wanted' without regard to case, by its path below the root, depth first.
void FindKeysWithValue(HKEY root, LPCSTR path, LPCSTR valueName, LPCSTR wanted, CStringArray& found);
// The first such key in the same walk, or an empty text.
CString FindKeyWithValue(HKEY root, LPCSTR path, LPCSTR valueName, LPCSTR wanted);
