// CMixerBase: one control of one line (a destination line, or a source line connected to
// it) of one mixer device. CMixerSet applies three operations to every mixer device:
// select a source line for a destination, set a volume, read a volume. Levels run from
// 0 to 10000 and are mapped onto each control's own range.
#pragma once

#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/mfc/String.h"

// No source line: the destination line itself.
#define NO_SOURCE 0x100B

class CMixerBase {
public:
    CMixerBase();
    virtual ~CMixerBase();
    CMixerBase(const CMixerBase&) = delete;
    CMixerBase& operator=(const CMixerBase&) = delete;

    // Opens the device and finds the control of that type on the line.
    BOOL Init(UINT mixerIndex, DWORD destinationType, DWORD sourceType, DWORD controlType);
    BOOL SetMixerControlValue();
    BOOL GetMixerControlValue();
    void Close();
    CString GetLastError() const { return m_lastError; }

    static CString GetControlTypeName(DWORD controlType);
    static CString GetLineTypeName(DWORD lineType);

protected:
    BOOL InitMXDetails();
    DWORD* Values() { return m_values.data(); }
    DWORD ValueCount() const { return DWORD(m_values.size()); }

    CString m_lineName;
    CString m_destinationName;
    CString m_lineShortName;
    CString m_lastError;
    HMIXER m_hMixer = nullptr;
    MIXERCONTROL m_control;
    BOOL m_lineFound = FALSE;
    MIXERCONTROLDETAILS m_details;
    std::vector<DWORD> m_values;
};

class CMixerSet : public CMixerBase {
public:
    // Recording: the wave-in destination; otherwise the speakers.
    BOOL SelectSource(BOOL recording, DWORD sourceType);
    BOOL SetVolume(BOOL recording, DWORD level, DWORD sourceType);
    // -1 when no device has the control.
    BOOL GetVolume(BOOL recording, DWORD* level, DWORD sourceType);

private:
    BOOL ClearSwitch(UINT mixer, DWORD destination, DWORD source, DWORD controlType, const char* label,
                     bool* written, bool* failed);
};
