#include "report/WaveDevice.h"

#include <cstring>

#include "platform/audio/Wave.h"
#include "platform/ui/Message.h"
#include "platform/ui/Timer.h"
#include "platform/win/Kernel.h"

namespace {

const UINT_PTR kWaitTimer = 5645;
const UINT kMapper16 = 0xFFFF;
const int kQueries = 5;

struct BestFormatRow {
    DWORD bit;
    int bits;
    float kHz;
};

// Only the mono bits are looked at.
const BestFormatRow kBestFormats[] = {
    {WAVE_FORMAT_4M16, 16, 44.1f}, {WAVE_FORMAT_2M16, 16, 22.05f}, {WAVE_FORMAT_1M16, 16, 11.025f},
    {WAVE_FORMAT_4M08, 8, 44.1f},  {WAVE_FORMAT_2M08, 8, 22.05f},  {WAVE_FORMAT_1M08, 8, 11.025f},
};

struct ResultRow {
    MMRESULT code;
    const char* text;
};

const ResultRow kResults[] = {
    {1, "unspecified error"},
    {2, "device ID out of range"},
    {3, "driver failed enable"},
    {4, "device already allocated"},
    {5, "device handle is invalid"},
    {6, "no device driver present"},
    {7, "memory allocation error"},
    {8, "function isn't supported"},
    {9, "error value out of range"},
    {10, "invalid flag passed"},
    {11, "invalid parameter passed"},
    {12, "handle being used simultaneously on another thread (eg callback)"},
    {13, "specified alias not found"},
    {14, "bad registry database"},
    {15, "registry key not found"},
    {16, "registry read error"},
    {17, "registry write error"},
    {18, "registry delete error"},
    {19, "registry value not found"},
    {20, "driver does not call DriverCallback"},
    {32, "unsupported wave format"},
    {33, "still something playing"},
    {34, "header not prepared"},
    {35, "device is synchronous"},
};

CString DescribeCaps(MMRESULT result, const char* name, MMVERSION version, DWORD formats)
{
    CString line;
    if (result != MMSYSERR_NOERROR) {
        // The device does not answer: its line names the failure instead.
        line = " " + CWaveDevice::ResultText(result, 0);
        return line;
    }
    CString productName(name, int(strnlen(name, MAXPNAMELEN)));
    line.Format(" %s v%d.%d   (%s)", LPCSTR(productName), int((version >> 8) & 0xFF), int(version & 0xFF),
                LPCSTR(CWaveDevice::BestFormat(formats)));
    return line;
}

}  // namespace

CWaveDevice::CWaveDevice(HWND window) : m_window(window)
{
    m_formats.RemoveAll();
}

CWaveDevice::~CWaveDevice() = default;

CString CWaveDevice::ResultText(MMRESULT result, int attempts)
{
    CString text;
    if (result == MMSYSERR_NOERROR) {
        text.Format(" -> OK (%d)", attempts);
        return text;
    }
    for (const ResultRow& row : kResults) {
        if (row.code == result) {
            text = row.text;
            return "Error : " + text;
        }
    }
    text.Format("Error %d", int(result));
    return "Error : " + text;
}

CString CWaveDevice::BestFormat(DWORD formats)
{
    CString text = "Unknown format";
    for (const BestFormatRow& row : kBestFormats) {
        if (formats & row.bit) {
            text.Format("%d bits - %4.1f kHz", row.bits, double(row.kHz));
            break;
        }
    }
    return text;
}

void CWaveDevice::ProbeFormats()
{
    const DWORD rates[] = {8000, 11025, 22050, 44100};
    const WORD sizes[] = {8, 16};
    const WORD channelCounts[] = {1, 2};
    for (DWORD rate : rates) {
        for (WORD bits : sizes) {
            for (WORD channels : channelCounts) {
                WAVEFORMATEX format;
                std::memset(&format, 0, sizeof format);
                format.wFormatTag = WAVE_FORMAT_PCM;
                format.nChannels = channels;
                format.nSamplesPerSec = rate;
                format.nBlockAlign = WORD(BYTE(channels * bits / 8));
                format.nAvgBytesPerSec = format.nBlockAlign * rate;
                format.wBitsPerSample = bits;
                CString label;
                label.Format("%u Hz %u bits %s", unsigned(rate), unsigned(bits), channels == 1 ? "Mono" : "Stereo");
                m_formats.AddTail(label + TestFormat(format));
            }
        }
    }
}

CString CWaveDevice::QueryWithRetries(UINT device, const WAVEFORMATEX& format)
{
    MMRESULT result = QueryFormat(device, format);
    int attempts = 1;
    while (result != MMSYSERR_NOERROR && attempts < kQueries) {
        Wait(DWORD(attempts * attempts * 10));
        result = QueryFormat(device, format);
        ++attempts;
    }
    return ResultText(result, attempts);
}

CString CWaveDevice::TestFormat(const WAVEFORMATEX& format)
{
    CString first = QueryWithRetries(0, format);
    CString second = QueryWithRetries(kMapper16, format);
    if (first == second)
        return first;
    return first + " [" + second + "]";
}

void CWaveDevice::Wait(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    UINT_PTR timer = SetTimer(m_window, m_window ? kWaitTimer : 0, milliseconds / 5, nullptr);
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        if (PeekMessageA(&message, m_window, 0, 0, PM_REMOVE)) {
            if (message.message != WM_TIMER) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        } else {
            Sleep(0);
        }
    }
    if (timer)
        KillTimer(m_window, timer);
}

UINT CWaveInDevice::GetNumDevs()
{
    return waveInGetNumDevs();
}

CString CWaveInDevice::Describe(UINT index)
{
    WAVEINCAPSA caps;
    std::memset(&caps, 0, sizeof caps);
    MMRESULT result = waveInGetDevCapsA(index, &caps, sizeof caps);
    return DescribeCaps(result, caps.szPname, caps.vDriverVersion, caps.dwFormats);
}

MMRESULT CWaveInDevice::QueryFormat(UINT device, const WAVEFORMATEX& format)
{
    return waveInOpen(nullptr, device & 0xFFFF, &format, 0, 0, WAVE_FORMAT_QUERY);
}

UINT CWaveOutDevice::GetNumDevs()
{
    return waveOutGetNumDevs();
}

CString CWaveOutDevice::Describe(UINT index)
{
    WAVEOUTCAPSA caps;
    std::memset(&caps, 0, sizeof caps);
    MMRESULT result = waveOutGetDevCapsA(index, &caps, sizeof caps);
    return DescribeCaps(result, caps.szPname, caps.vDriverVersion, caps.dwFormats);
}

MMRESULT CWaveOutDevice::QueryFormat(UINT device, const WAVEFORMATEX& format)
{
    return waveOutOpen(nullptr, device & 0xFFFF, &format, 0, 0, WAVE_FORMAT_QUERY);
}
