// CDirectSoundCapture: a capture source for the recognizer, a looping DirectSound capture
// buffer read on a periodic multimedia timer. Each time the timer fires, the bytes that
// were captured since the last delivery go to the data callback, on the timer's thread.
#pragma once

#include "platform/audio/DirectSound.h"
#include "platform/win/WinTypes.h"

// Receives one delivery: the part before the end of the buffer and the part after it
// (length 0 when the range does not wrap).
typedef int (*CAPTUREDATACALLBACK)(void* context, void* part1, DWORD length1, void* part2, DWORD length2);

class CDirectSoundCapture {
public:
    // Thrown and caught inside Open only.
    class Error {};

    CDirectSoundCapture();
    ~CDirectSoundCapture();
    CDirectSoundCapture(const CDirectSoundCapture&) = delete;
    CDirectSoundCapture& operator=(const CDirectSoundCapture&) = delete;

    // A buffer of 'seconds' of the format on the default capture device, not running.
    BOOL Open(CAPTUREDATACALLBACK callback, void* context, const WAVEFORMATEX* format, int seconds);
    // Starts capturing and the timer (half the buffer's duration); a second Start keeps both.
    void Start();
    // Stops capturing and the timer; no delivery runs once it returns.
    void Stop();
    void Close();

    static void CALLBACK TimerProc(UINT id, UINT message, DWORD_PTR instance, DWORD_PTR reserved1,
                                   DWORD_PTR reserved2);
    // Hands the data captured since the last delivery to the callback.
    void ReadCaptured();

    BOOL IsOpen() const { return m_pCaptureBuffer != nullptr; }

private:
    LPDIRECTSOUNDCAPTURE m_pCapture;
    LPDIRECTSOUNDCAPTUREBUFFER m_pCaptureBuffer;
    DWORD m_readOffset;
    UINT m_timerId;
    CAPTUREDATACALLBACK m_callback;
    void* m_context;
};
