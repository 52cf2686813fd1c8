// Wave devices as the report sees them: how many there are, what each one is, and which
// PCM formats open on device 0 and on the wave mapper. Nothing is ever opened for real:
// every query only asks whether a format would open.
#pragma once

#include "platform/audio/MMTypes.h"
#include "platform/mfc/List.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CWaveDevice {
public:
    explicit CWaveDevice(HWND window);
    // Not virtual: the objects live on the stack as their own class.
    ~CWaveDevice();
    CWaveDevice(const CWaveDevice&) = delete;
    CWaveDevice& operator=(const CWaveDevice&) = delete;

    virtual UINT GetNumDevs() = 0;
    // " <name> v<major>.<minor>   (<best mono format>)".
    virtual CString Describe(UINT index) = 0;
    virtual MMRESULT QueryFormat(UINT device, const WAVEFORMATEX& format) = 0;

    // The sixteen probes: 8000, 11025, 22050, 44100 Hz by 8 and 16 bits by mono and stereo.
    void ProbeFormats();
    const CStringList& GetFormats() const { return m_formats; }
    // Device 0, then the wave mapper, each asked up to five times.
    CString TestFormat(const WAVEFORMATEX& format);
    // Waits while taking the thread's messages, so that windows stay responsive.
    void Wait(DWORD milliseconds);

    // The text of a multimedia result; the number of queries made for a success.
    static CString ResultText(MMRESULT result, int attempts);
    // The best mono format of the capability bits: "16 bits - 44.1 kHz" or "Unknown format".
    static CString BestFormat(DWORD formats);

protected:
    HWND m_window;
    CStringList m_formats;

private:
    CString QueryWithRetries(UINT device, const WAVEFORMATEX& format);
};

class CWaveInDevice : public CWaveDevice {
public:
    explicit CWaveInDevice(HWND window) : CWaveDevice(window) {}
    UINT GetNumDevs() override;
    CString Describe(UINT index) override;
    MMRESULT QueryFormat(UINT device, const WAVEFORMATEX& format) override;
};

class CWaveOutDevice : public CWaveDevice {
public:
    explicit CWaveOutDevice(HWND window) : CWaveDevice(window) {}
    UINT GetNumDevs() override;
    CString Describe(UINT index) override;
    MMRESULT QueryFormat(UINT device, const WAVEFORMATEX& format) override;
};
