#include "media/DirectSoundDevice.h"

#include "platform/ddraw/Com.h"

CDirectSoundDevice g_directSound;

IDirectSound* GetDirectSound()
{
    return g_directSound.GetInterface();
}

CDirectSoundDevice::~CDirectSoundDevice()
{
    Release();
}

BOOL CDirectSoundDevice::Connect(HWND window)
{
    if (m_pDirectSound)
        return TRUE;
    CoInitialize(nullptr);
    if (FAILED(DirectSoundCreate(nullptr, &m_pDirectSound, nullptr))) {
        m_pDirectSound = nullptr;
        return FALSE;
    }
    // A device that stops half-way is released: sounds must not build buffers on it, and
    // the next connection must try again.
    if (!Configure(window)) {
        Release();
        return FALSE;
    }
    return TRUE;
}

BOOL CDirectSoundDevice::Configure(HWND window)
{
    const HRESULT init = m_pDirectSound->Initialize(nullptr);
    if (FAILED(init) && init != DSERR_ALREADYINITIALIZED)
        return FALSE;
    if (FAILED(m_pDirectSound->SetCooperativeLevel(window, DSSCL_PRIORITY)))
        return FALSE;

    DSBUFFERDESC desc = {};
    desc.dwSize = 36;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (FAILED(m_pDirectSound->CreateSoundBuffer(&desc, &m_pPrimary, nullptr))) {
        m_pPrimary = nullptr;
        return FALSE;
    }

    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 176400;
    return SUCCEEDED(m_pPrimary->SetFormat(&format));
}

void CDirectSoundDevice::Release()
{
    // The primary buffer dies with its object; holding on to it would leak it at the
    // next connection.
    ReleasePrimary();
    if (m_pDirectSound) {
        m_pDirectSound->Release();
        m_pDirectSound = nullptr;
    }
}

void CDirectSoundDevice::ReleasePrimary()
{
    if (m_pPrimary) {
        m_pPrimary->Release();
        m_pPrimary = nullptr;
    }
}
