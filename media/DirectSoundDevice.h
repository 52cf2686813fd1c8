// CDirectSoundDevice: the program's one sound output device, the DirectSound object and
// its primary buffer, connected to the main window. Every sound creates its buffers
// through it; while it is released sounds play through PlaySound instead.
#pragma once

#include "platform/audio/DirectSound.h"
#include "platform/win/WinTypes.h"

class CDirectSoundDevice {
public:
    CDirectSoundDevice() = default;
    CDirectSoundDevice(const CDirectSoundDevice&) = delete;
    CDirectSoundDevice& operator=(const CDirectSoundDevice&) = delete;
    ~CDirectSoundDevice();

    // Output at 44,100 Hz, stereo, 16 bits. FALSE on the first failing step. Connecting
    // a device that is connected keeps the connection (and the sounds made on it).
    BOOL Connect(HWND window);
    // Ends every buffer made on the device: they stop and signal their stop events.
    void Release();
    void ReleasePrimary();

    BOOL IsConnected() const { return m_pDirectSound != nullptr; }
    IDirectSound* GetInterface() const { return m_pDirectSound; }

private:
    // The steps after the object's creation; FALSE at the first that fails.
    BOOL Configure(HWND window);

    IDirectSound* m_pDirectSound = nullptr;
    IDirectSoundBuffer* m_pPrimary = nullptr;
};

extern CDirectSoundDevice g_directSound;

// The device's DirectSound object, or null while it is not connected.
IDirectSound* GetDirectSound();
