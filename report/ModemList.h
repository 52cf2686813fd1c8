// The installed modems, read from the registry by index 0 to 9: model, port, speed,
// speaker, and the initialisation and reset strings. Nothing is kept between calls.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win/Registry.h"

class CModemList {
public:
    CModemList() = default;
    virtual ~CModemList() = default;

    CString GetModemName(int index);
    int CountModems();
    CString GetFirstModemName();
    // The first index whose model name equals the name (without regard to case) and that
    // has a port; -1 when none.
    int FindModem(const CString& name);
    int GetComPortByIndex(int index);
    int GetComPort(const CString& name);
    long GetMaxSpeed(const CString& name);
    bool HasSpeaker(const CString& name);
    int GetVolumeLevels(const CString& name);
    CString GetInitString(const CString& name);
    CString GetResetString(const CString& name);

    CString ReadRegString(HKEY root, const CString& keyPath, const CString& valueName, const CString& defaultValue);
    // The key of a modem: the modem class of the NT platform, or of Windows 95/98.
    CString GetModemKeyPath(int index);

    static const int kMaxModems = 10;
};
