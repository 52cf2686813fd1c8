#include "report/ModemList.h"

#include <cstdlib>
#include <vector>

#include "Communs/Classes/Registry.h"
#include "platform/sys/SystemInfo.h"
#include "report/MailSettings.h"

namespace {

const char kModemClassNt[] = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}\\";
const char kModemClass9x[] = "SYSTEM\\CurrentControlSet\\Services\\Class\\Modem\\";
const char kVirtualModem[] = "IP Virtual Modem";

const long kSpeeds[] = {110, 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};

// "0000" cut to leave room for the number, then the number ("0003", "0012"; -1 names a
// key that does not exist).
CString FourDigits(int index)
{
    CString number;
    number.Format("%d", index);
    int keep = 4 - number.GetLength();
    return CString("0000").Left(keep > 0 ? keep : 0) + number;
}

// The number from the fourth character of a port name ("COM3" gives 3).
int PortNumber(const CString& port)
{
    return port.GetLength() > 3 ? std::atoi(port.Mid(3)) : 0;
}

bool Present(const CString& value)
{
    return !value.IsEmpty();
}

}  // namespace

CString CModemList::GetModemKeyPath(int index)
{
    OSVERSIONINFOA version;
    version.dwOSVersionInfoSize = sizeof version;
    bool windows9x = GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    return CString(windows9x ? kModemClass9x : kModemClassNt) + FourDigits(index);
}

CString CModemList::ReadRegString(HKEY root, const CString& keyPath, const CString& valueName,
                                  const CString& defaultValue)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return defaultValue;
    CString result = defaultValue;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        std::vector<char> buffer(size_t(size) + 1, '\0');
        DWORD read = size;
        if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &read) ==
            ERROR_SUCCESS)
            result = CString(buffer.data());
    }
    RegCloseKey(key);
    return result;
}

CString CModemList::GetModemName(int index)
{
    return ReadRegString(HKEY_LOCAL_MACHINE, GetModemKeyPath(index), "Model", "");
}

int CModemList::CountModems()
{
    int count = 0;
    for (int i = 0; i < kMaxModems; ++i) {
        CString name = GetModemName(i);
        if (!name.IsEmpty() && name.Find(kVirtualModem) < 0)
            ++count;
    }
    return count;
}

CString CModemList::GetFirstModemName()
{
    for (int i = 0; i < kMaxModems; ++i) {
        CString name = GetModemName(i);
        if (!name.IsEmpty() && name.Find(kVirtualModem) < 0)
            return name;
    }
    return CString();
}

int CModemList::FindModem(const CString& name)
{
    if (name.IsEmpty())
        return -1;
    CString wanted = name;
    wanted.MakeUpper();
    for (int i = 0; i < kMaxModems; ++i) {
        CString model = GetModemName(i);
        if (model.MakeUpper() == wanted && GetComPortByIndex(i) > 0)
            return i;
    }
    return -1;
}

int CModemList::GetComPortByIndex(int index)
{
    CString attached = ReadRegString(HKEY_LOCAL_MACHINE, GetModemKeyPath(index), "AttachedTo", "");
    if (!attached.IsEmpty())
        return PortNumber(attached);
    CString device = FindKeyWithValue(HKEY_LOCAL_MACHINE, "Enum", "Driver", "Modem\\" + FourDigits(index));
    if (device.IsEmpty())
        return 0;
    return PortNumber(ReadRegString(HKEY_LOCAL_MACHINE, device, "PORTNAME", ""));
}

int CModemList::GetComPort(const CString& name)
{
    int index = FindModem(name);
    return index < 0 ? 0 : GetComPortByIndex(index);
}

long CModemList::GetMaxSpeed(const CString& name)
{
    CRegistry registry;
    if (!registry.Open(HKEY_LOCAL_MACHINE, GetModemKeyPath(FindModem(name)), KEY_ALL_ACCESS))
        return 0;
    BYTE dcb[255];
    DWORD size = sizeof dcb;
    if (!registry.QueryBinary("DCB", dcb, size) || size < 8)
        return 0;
    long rate = long(DWORD(dcb[4]) | (DWORD(dcb[5]) << 8) | (DWORD(dcb[6]) << 16) | (DWORD(dcb[7]) << 24));
    for (long speed : kSpeeds)
        if (rate == speed)
            return rate;
    return 0;
}

bool CModemList::HasSpeaker(const CString& name)
{
    CString settings = GetModemKeyPath(FindModem(name)) + "\\Settings";
    return Present(ReadRegString(HKEY_LOCAL_MACHINE, settings, "SpeakerMode_Dial", "")) &&
           Present(ReadRegString(HKEY_LOCAL_MACHINE, settings, "SpeakerMode_OFF", ""));
}

int CModemList::GetVolumeLevels(const CString& name)
{
    CString settings = GetModemKeyPath(FindModem(name)) + "\\Settings";
    int levels = 0;
    for (const char* value : {"SpeakerVolume_Low", "SpeakerVolume_Med", "SpeakerVolume_High"})
        if (Present(ReadRegString(HKEY_LOCAL_MACHINE, settings, value, "")))
            ++levels;
    return levels;
}

CString CModemList::GetInitString(const CString& name)
{
    CString settings = GetModemKeyPath(FindModem(name)) + "\\Settings";
    CString init = "AT";
    CString timer = ReadRegString(HKEY_LOCAL_MACHINE, settings, "CallSetupFailTimer", "");
    ReplaceAll(timer, "<#>", "60");
    init += timer;
    CString inactivity = ReadRegString(HKEY_LOCAL_MACHINE, settings, "InactivityTimeout", "");
    ReplaceAll(inactivity, "<#>", "0");
    init += inactivity;
    for (const char* value : {"ErrorControl_On", "Compression_On", "FlowControl_Hard", "Modulation_CCITT", "Blind_Off"})
        init += ReadRegString(HKEY_LOCAL_MACHINE, settings, value, "");
    return init + "<cr>";
}

CString CModemList::GetResetString(const CString& name)
{
    CString reset = ReadRegString(HKEY_LOCAL_MACHINE, GetModemKeyPath(FindModem(name)), "Reset", "");
    return reset.CompareNoCase("NONE") == 0 ? CString() : reset;
}
