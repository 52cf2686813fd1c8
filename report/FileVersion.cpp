#include "report/FileVersion.h"

#include "platform/sys/Nls.h"
#include "platform/sys/VersionInfo.h"

const char CFileVersion::kNotFound[] = "Not Found.";

CFileVersion::CFileVersion(LPCSTR path) : m_path(path)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(m_path, &handle);
    if (size == 0)
        return;
    m_data.resize(size);
    if (!GetFileVersionInfoA(m_path, handle, size, m_data.data())) {
        m_data.clear();
        return;
    }
    LPVOID translation = nullptr;
    UINT length = 0;
    if (VerQueryValueA(m_data.data(), "\\VarFileInfo\\Translation", &translation, &length) && length == 4) {
        const BYTE* bytes = static_cast<const BYTE*>(translation);
        WORD language = WORD(bytes[0] | (bytes[1] << 8));
        WORD codePage = WORD(bytes[2] | (bytes[3] << 8));
        m_translation.Format("%02X%02X%02X%02X", language >> 8, language & 0xFF, codePage >> 8, codePage & 0xFF);
    } else {
        m_translation.Format("%04X04B0", unsigned(GetUserDefaultLangID()));
    }
}

CString CFileVersion::QueryString(const char* name)
{
    if (m_translation.IsEmpty())
        return kNotFound;
    LPVOID text = nullptr;
    UINT length = 0;
    CString path = "\\StringFileInfo\\" + m_translation + "\\" + name;
    if (!VerQueryValueA(m_data.data(), path, &text, &length) || !text)
        return kNotFound;
    return CString(static_cast<const char*>(text));
}

CString CFileVersion::GetFileVersion()
{
    return QueryString("FileVersion");
}

CString CFileVersion::GetProductVersion()
{
    return QueryString("ProductVersion");
}
