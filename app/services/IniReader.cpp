#include "app/services/IniReader.h"

#include "app/services/Helpers.h"
#include "platform/win/Crt.h"
#include "platform/win/Profile.h"

namespace {

const int kStringBufferSize = 1023;
const int kBoolBufferSize = 63;
const UINT kAbsentInt = 65535;

}  // namespace

CIniReader::CIniReader(CString name) : m_exists(true)
{
    CString withExtension = name + ".ini";
    if (IsFile(withExtension))
        m_path = withExtension;
    else if (IsFile(name))
        m_path = name;
    else
        m_exists = false;
}

CIniReader::~CIniReader() = default;

bool CIniReader::ReadString(CString section, CString key, CString& out, CString defaultValue, int caseMode)
{
    char buffer[kStringBufferSize];
    DWORD count = 0;
    if (m_exists)
        count = GetPrivateProfileStringA(section, key, "", buffer, kStringBufferSize, m_path);
    bool found = count != 0;
    out = found ? CString(buffer) : defaultValue;
    if (caseMode == 1)
        out.MakeLower();
    else if (caseMode == 2)
        out.MakeUpper();
    return found;
}

bool CIniReader::ReadInt(CString section, CString key, int& out, int defaultValue)
{
    UINT value = kAbsentInt;
    if (m_exists)
        value = GetPrivateProfileIntA(section, key, int(kAbsentInt), m_path);
    if (value != kAbsentInt) {
        out = int(value);
        return true;
    }
    out = defaultValue;
    return false;
}

bool CIniReader::ReadBool(CString section, CString key, bool& out, bool defaultValue)
{
    out = defaultValue;
    if (!m_exists)
        return false;
    char buffer[kBoolBufferSize];
    if (GetPrivateProfileStringA(section, key, "", buffer, kBoolBufferSize, m_path) == 0)
        return false;
    if (_stricmp(buffer, "false") == 0 || _stricmp(buffer, "no") == 0 || _stricmp(buffer, "0") == 0) {
        out = false;
        return true;
    }
    if (_stricmp(buffer, "true") == 0 || _stricmp(buffer, "yes") == 0 || _stricmp(buffer, "1") == 0) {
        out = true;
        return true;
    }
    return false;
}
