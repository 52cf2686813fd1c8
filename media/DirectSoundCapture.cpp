#include "media/DirectSoundCapture.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Timer.h"

CDirectSoundCapture::CDirectSoundCapture()
    : m_pCapture(nullptr), m_pCaptureBuffer(nullptr), m_readOffset(0), m_timerId(0), m_callback(nullptr),
      m_context(nullptr)
{
}

CDirectSoundCapture::~CDirectSoundCapture()
{
    Close();
}

BOOL CDirectSoundCapture::Open(CAPTUREDATACALLBACK callback, void* context, const WAVEFORMATEX* format, int seconds)
{
    Close();
    m_callback = callback;
    m_context = context;
    try {
        if (!format || seconds <= 0)
            throw Error();
        if (FAILED(DirectSoundCaptureCreate(nullptr, &m_pCapture, nullptr)))
            throw Error();
        DSCBUFFERDESC description = {};
        description.dwSize = sizeof(description);
        description.dwFlags = 0;
        description.dwBufferBytes = format->nAvgBytesPerSec * DWORD(seconds);
        description.lpwfxFormat = const_cast<LPWAVEFORMATEX>(format);
        if (FAILED(m_pCapture->CreateCaptureBuffer(&description, &m_pCaptureBuffer, nullptr)))
            throw Error();
    } catch (const Error&) {
        if (m_pCaptureBuffer)
            m_pCaptureBuffer->Release();
        if (m_pCapture)
            m_pCapture->Release();
        m_pCaptureBuffer = nullptr;
        m_pCapture = nullptr;
        MessageBoxA(nullptr, "PB avec l'initialisation de Direct Sound Capture !!!", nullptr, MB_OK);
        return FALSE;
    }
    return TRUE;
}

void CDirectSoundCapture::Start()
{
    if (!m_pCaptureBuffer)
        return;
    DSCBCAPS caps = {};
    caps.dwSize = sizeof(caps);
    WAVEFORMATEX format = {};
    if (FAILED(m_pCaptureBuffer->GetCaps(&caps)) ||
        FAILED(m_pCaptureBuffer->GetFormat(&format, sizeof(format), nullptr)) || format.nAvgBytesPerSec == 0)
        return;
    if (!m_timerId) {
        // Deliveries begin with what is captured from now on. A source that runs already
        // keeps its offset: the timer thread owns it.
        DWORD captureCursor = 0, readCursor = 0;
        if (SUCCEEDED(m_pCaptureBuffer->GetCurrentPosition(&captureCursor, &readCursor)))
            m_readOffset = readCursor;
    }
    m_pCaptureBuffer->Start(DSCBSTART_LOOPING);
    if (!m_timerId) {
        const UINT period = UINT((ULONGLONG(caps.dwBufferBytes) * 1000 / format.nAvgBytesPerSec) / 2);
        m_timerId = timeSetEvent(period ? period : 1, 80, TimerProc, reinterpret_cast<DWORD_PTR>(this), TIME_PERIODIC);
    }
}

void CDirectSoundCapture::Stop()
{
    if (m_pCaptureBuffer) {
        DWORD status = 0;
        if (SUCCEEDED(m_pCaptureBuffer->GetStatus(&status)) && (status & DSCBSTATUS_CAPTURING))
            m_pCaptureBuffer->Stop();
    }
    if (m_timerId) {
        timeKillEvent(m_timerId);
        m_timerId = 0;
    }
}

void CDirectSoundCapture::Close()
{
    Stop();
    if (m_pCaptureBuffer) {
        m_pCaptureBuffer->Release();
        m_pCaptureBuffer = nullptr;
    }
    if (m_pCapture) {
        m_pCapture->Release();
        m_pCapture = nullptr;
    }
}

void CALLBACK CDirectSoundCapture::TimerProc(UINT, UINT, DWORD_PTR instance, DWORD_PTR, DWORD_PTR)
{
    reinterpret_cast<CDirectSoundCapture*>(instance)->ReadCaptured();
}

void CDirectSoundCapture::ReadCaptured()
{
    if (!m_pCaptureBuffer)
        return;
    DSCBCAPS caps = {};
    caps.dwSize = sizeof(caps);
    DWORD captureCursor = 0, readCursor = 0;
    if (FAILED(m_pCaptureBuffer->GetCaps(&caps)) || caps.dwBufferBytes == 0 ||
        FAILED(m_pCaptureBuffer->GetCurrentPosition(&captureCursor, &readCursor)))
        return;
    // Only what is written: up to the read cursor, which the capture cursor may lead. An
    // unmoved cursor means nothing new, not a whole buffer.
    const DWORD size = caps.dwBufferBytes;
    const DWORD bytes = readCursor >= m_readOffset ? readCursor - m_readOffset : readCursor + size - m_readOffset;
    if (bytes == 0)
        return;
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD length1 = 0, length2 = 0;
    if (SUCCEEDED(m_pCaptureBuffer->Lock(m_readOffset, bytes, &part1, &length1, &part2, &length2, 0))) {
        if (m_callback)
            m_callback(m_context, part1, length1, part2, length2);
        m_pCaptureBuffer->Unlock(part1, length1, part2, length2);
    }
    m_readOffset = readCursor;
}
