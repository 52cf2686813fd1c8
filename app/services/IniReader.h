// Read-only access to one ini file through the profile functions.
#pragma once

#include "platform/mfc/String.h"

class CIniReader {
public:
    // 'name' with ".ini" appended is tried first, then 'name' itself.
    explicit CIniReader(CString name);
    ~CIniReader();

    // Case mode 1 lower-cases the result, 2 upper-cases it (the default too).
    // An empty value reads like an absent key.
    bool ReadString(CString section, CString key, CString& out, CString defaultValue, int caseMode);
    // 65535 is the marker of an absent value, so a stored 65535 gives the default.
    bool ReadInt(CString section, CString key, int& out, int defaultValue);
    // true/yes/1 and false/no/0 in any case; anything else leaves the default.
    bool ReadBool(CString section, CString key, bool& out, bool defaultValue);
    bool Exists() const { return m_exists; }
    const CString& GetPath() const { return m_path; }

private:
    CString m_path;
    bool m_exists;
};
