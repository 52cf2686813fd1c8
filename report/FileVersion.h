// The version record of one file: its file and product versions from the string table
// the record's translation names, or "Not Found.".
#pragma once

#include <vector>

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CFileVersion {
public:
    explicit CFileVersion(LPCSTR path);
    CString GetFileVersion();
    CString GetProductVersion();
    const CString& GetTranslation() const { return m_translation; }

    static const char kNotFound[];

private:
    CString QueryString(const char* name);

    CString m_path;
    std::vector<BYTE> m_data;
    CString m_translation;
};
