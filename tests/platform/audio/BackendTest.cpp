// Choosing the backend, and the headless device on its real-time clock.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestUtil.h"
#include "platform/audio/DirectSound.h"
#include "platform/win/Kernel.h"

using namespace audiotest;

namespace {

TEST(AudioBackend, NotChangedWhileSoundObjectsLive)
{
    ASSERT_TRUE(AudioSelectBackend(AUDIO_BACKEND_HEADLESS));
    EXPECT_EQ(AudioGetBackend(), AUDIO_BACKEND_HEADLESS);
    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    WAVEFORMATEX f = Pcm(22050, 1, 16);
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwBufferBytes = 100;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    EXPECT_FALSE(AudioSelectBackend(AUDIO_BACKEND_HEADLESS));
    ds->Release();
    EXPECT_FALSE(AudioSelectBackend(AUDIO_BACKEND_HEADLESS)) << "its buffer still lives";
    buffer->Release();
    EXPECT_TRUE(AudioSelectBackend(AUDIO_BACKEND_HEADLESS));
}

TEST(AudioBackend, HeadlessFromTheEnvironmentRunsOnItsOwnClock)
{
    setenv("TOVI_AUDIO", "headless", 1);
    ASSERT_TRUE(AudioSelectBackend(AUDIO_BACKEND_DEFAULT));
    EXPECT_EQ(AudioGetBackend(), AUDIO_BACKEND_HEADLESS);
    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    WAVEFORMATEX f = Pcm(22050, 1, 16);
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_CTRLPOSITIONNOTIFY;
    desc.dwBufferBytes = 2205 * 2;  // 0.1 s
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    IDirectSoundNotify* notify = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
    HANDLE stopped = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DSBPOSITIONNOTIFY n = {DSBPN_OFFSETSTOP, stopped};
    notify->SetNotificationPositions(1, &n);
    notify->Release();
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // Nobody drives the clock: the sound still ends.
    EXPECT_EQ(WaitForSingleObject(stopped, 10000), (DWORD)WAIT_OBJECT_0);
    buffer->Release();
    ds->Release();
    CloseHandle(stopped);
    unsetenv("TOVI_AUDIO");
    EXPECT_TRUE(AudioSelectBackend(AUDIO_BACKEND_HEADLESS));
}

}  // namespace
