// Wave input and output devices.
//
// Input: buffers added with waveInAddBuffer are filled in the order they were added and
// handed back (WHDR_DONE set, WIM_DATA) on the device's own thread, in the same order.
// None is ever dropped: waveInReset hands back every buffer still queued (partly filled
// ones keep what they hold) before it returns, and waveInClose answers
// WAVERR_STILLPLAYING while buffers are queued. Sound that arrives while no buffer is
// queued is lost, as with a real device.
//
// Output: buffers written with waveOutWrite play in order through the layer's mixer, at
// their own format (resampled as needed); each is handed back when it has played.
// waveOutGetPosition counts the samples played since the open or the last reset.
//
// Callbacks (CALLBACK_FUNCTION) run on a thread of the device, never on the caller's;
// the open and close messages arrive before waveInOpen/waveOutOpen and waveInClose/
// waveOutClose return. CALLBACK_EVENT signals the event instead. Calling waveInClose or
// waveOutClose from the device's own callback answers MMSYSERR_HANDLEBUSY.
//
// Every device number below the device count, and WAVE_MAPPER (also in its 16-bit form
// 0xFFFF), names the default device.
#pragma once

#include "platform/audio/MMTypes.h"

WIN_DECLARE_HANDLE(HWAVEIN);
WIN_DECLARE_HANDLE(HWAVEOUT);
typedef HWAVEIN* LPHWAVEIN;
typedef HWAVEOUT* LPHWAVEOUT;

#define WAVE_MAPPER ((UINT)-1)

// waveInOpen/waveOutOpen flags: WAVE_FORMAT_QUERY only answers whether the format opens.
#define WAVE_FORMAT_QUERY 0x0001
#define WAVE_ALLOWSYNC 0x0002
#define WAVE_MAPPED 0x0004

// Messages to the callback.
#define MM_WOM_OPEN 0x3BB
#define MM_WOM_CLOSE 0x3BC
#define MM_WOM_DONE 0x3BD
#define MM_WIM_OPEN 0x3BE
#define MM_WIM_CLOSE 0x3BF
#define MM_WIM_DATA 0x3C0
#define WOM_OPEN MM_WOM_OPEN
#define WOM_CLOSE MM_WOM_CLOSE
#define WOM_DONE MM_WOM_DONE
#define WIM_OPEN MM_WIM_OPEN
#define WIM_CLOSE MM_WIM_CLOSE
#define WIM_DATA MM_WIM_DATA

typedef void(CALLBACK* LPWAVECALLBACK)(HANDLE device, UINT message, DWORD_PTR instance,
                                        DWORD_PTR param1, DWORD_PTR param2);
typedef void(CALLBACK* WAVEINPROC)(HWAVEIN device, UINT message, DWORD_PTR instance,
                                   DWORD_PTR param1, DWORD_PTR param2);
typedef void(CALLBACK* WAVEOUTPROC)(HWAVEOUT device, UINT message, DWORD_PTR instance,
                                    DWORD_PTR param1, DWORD_PTR param2);

struct WAVEHDR {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR* lpNext;
    DWORD_PTR reserved;
};
typedef WAVEHDR* LPWAVEHDR;
typedef WAVEHDR* PWAVEHDR;

#define WHDR_DONE 0x00000001
#define WHDR_PREPARED 0x00000002
#define WHDR_BEGINLOOP 0x00000004
#define WHDR_ENDLOOP 0x00000008
#define WHDR_INQUEUE 0x00000010

// Capability bits: rate (1 = 11025, 2 = 22050, 4 = 44100), mono/stereo, 8/16 bits.
#define WAVE_INVALIDFORMAT 0x00000000
#define WAVE_FORMAT_1M08 0x00000001
#define WAVE_FORMAT_1S08 0x00000002
#define WAVE_FORMAT_1M16 0x00000004
#define WAVE_FORMAT_1S16 0x00000008
#define WAVE_FORMAT_2M08 0x00000010
#define WAVE_FORMAT_2S08 0x00000020
#define WAVE_FORMAT_2M16 0x00000040
#define WAVE_FORMAT_2S16 0x00000080
#define WAVE_FORMAT_4M08 0x00000100
#define WAVE_FORMAT_4S08 0x00000200
#define WAVE_FORMAT_4M16 0x00000400
#define WAVE_FORMAT_4S16 0x00000800

#define WAVECAPS_PITCH 0x0001
#define WAVECAPS_PLAYBACKRATE 0x0002
#define WAVECAPS_VOLUME 0x0004
#define WAVECAPS_LRVOLUME 0x0008
#define WAVECAPS_SYNC 0x0010
#define WAVECAPS_SAMPLEACCURATE 0x0020

struct WAVEINCAPSA {
    WORD wMid;
    WORD wPid;
    MMVERSION vDriverVersion;
    CHAR szPname[MAXPNAMELEN];
    DWORD dwFormats;
    WORD wChannels;
    WORD wReserved1;
};
typedef WAVEINCAPSA WAVEINCAPS;
typedef WAVEINCAPSA* LPWAVEINCAPSA;
typedef WAVEINCAPSA* LPWAVEINCAPS;

struct WAVEOUTCAPSA {
    WORD wMid;
    WORD wPid;
    MMVERSION vDriverVersion;
    CHAR szPname[MAXPNAMELEN];
    DWORD dwFormats;
    WORD wChannels;
    WORD wReserved1;
    DWORD dwSupport;
};
typedef WAVEOUTCAPSA WAVEOUTCAPS;
typedef WAVEOUTCAPSA* LPWAVEOUTCAPSA;
typedef WAVEOUTCAPSA* LPWAVEOUTCAPS;

// The formats that open: PCM, 1 or 2 channels, 8 or 16 bits, 1000 to 200000 samples a
// second, block align = channels x bits / 8, bytes per second = rate x block align.
// Anything else answers WAVERR_BADFORMAT.

UINT waveInGetNumDevs();
MMRESULT waveInGetDevCapsA(UINT_PTR deviceId, LPWAVEINCAPSA caps, UINT capsSize);
#define waveInGetDevCaps waveInGetDevCapsA
MMRESULT waveInOpen(LPHWAVEIN device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                    DWORD_PTR instance, DWORD flags);
MMRESULT waveInClose(HWAVEIN device);
MMRESULT waveInPrepareHeader(HWAVEIN device, LPWAVEHDR header, UINT headerSize);
MMRESULT waveInUnprepareHeader(HWAVEIN device, LPWAVEHDR header, UINT headerSize);
MMRESULT waveInAddBuffer(HWAVEIN device, LPWAVEHDR header, UINT headerSize);
MMRESULT waveInStart(HWAVEIN device);
// Stops; the buffer being filled is handed back with what it holds, the rest stay queued.
MMRESULT waveInStop(HWAVEIN device);
MMRESULT waveInReset(HWAVEIN device);
// Bytes captured since the open.
MMRESULT waveInGetPosition(HWAVEIN device, LPMMTIME time, UINT timeSize);

UINT waveOutGetNumDevs();
MMRESULT waveOutGetDevCapsA(UINT_PTR deviceId, LPWAVEOUTCAPSA caps, UINT capsSize);
#define waveOutGetDevCaps waveOutGetDevCapsA
MMRESULT waveOutOpen(LPHWAVEOUT device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags);
MMRESULT waveOutClose(HWAVEOUT device);
MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize);
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize);
MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT headerSize);
MMRESULT waveOutPause(HWAVEOUT device);
MMRESULT waveOutRestart(HWAVEOUT device);
MMRESULT waveOutReset(HWAVEOUT device);
MMRESULT waveOutGetPosition(HWAVEOUT device, LPMMTIME time, UINT timeSize);
