// The program's DirectSound device: connecting, releasing, connecting again.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "media/DirectSoundDevice.h"
#include "media/Sound.h"

using namespace soundtest;

// This program links DirectSoundCreate through a wrapper (see CMakeLists.txt): it passes
// every call on to the real one, or, when a test asks, hands out a proxy of the real
// object whose chosen later step fails.
#define TOVI_DIRECTSOUNDCREATE "_Z17DirectSoundCreatePK4GUIDPP12IDirectSoundPv"
HRESULT RealDirectSoundCreate(LPCGUID device, LPDIRECTSOUND* directSound, void* outer)
    asm("__real_" TOVI_DIRECTSOUNDCREATE);
HRESULT WrappedDirectSoundCreate(LPCGUID device, LPDIRECTSOUND* directSound, void* outer)
    asm("__wrap_" TOVI_DIRECTSOUNDCREATE);

namespace {

enum class Failing { Nothing, CooperativeLevel, PrimaryBuffer };
Failing g_failNext = Failing::Nothing;
int g_created = 0;
int g_proxiesAlive = 0;

class FailingDirectSound final : public IDirectSound {
public:
    FailingDirectSound(IDirectSound* real, Failing step) : m_real(real), m_step(step) { ++g_proxiesAlive; }
    HRESULT QueryInterface(REFIID iid, void** object) override { return m_real->QueryInterface(iid, object); }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0) {
            m_real->Release();
            --g_proxiesAlive;
            delete this;
        }
        return left;
    }
    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, void* outer) override
    {
        if (m_step == Failing::PrimaryBuffer && desc && (desc->dwFlags & DSBCAPS_PRIMARYBUFFER))
            return DSERR_OUTOFMEMORY;
        return m_real->CreateSoundBuffer(desc, buffer, outer);
    }
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override
    {
        if (m_step == Failing::CooperativeLevel)
            return DSERR_INVALIDPARAM;
        return m_real->SetCooperativeLevel(window, level);
    }
    HRESULT Initialize(LPCGUID device) override { return m_real->Initialize(device); }

private:
    ~FailingDirectSound() = default;

    IDirectSound* m_real;
    Failing m_step;
    ULONG m_refs = 1;
};

}  // namespace

HRESULT WrappedDirectSoundCreate(LPCGUID device, LPDIRECTSOUND* directSound, void* outer)
{
    ++g_created;
    const HRESULT result = RealDirectSoundCreate(device, directSound, outer);
    if (FAILED(result) || g_failNext == Failing::Nothing)
        return result;
    *directSound = new FailingDirectSound(*directSound, g_failNext);
    g_failNext = Failing::Nothing;
    return result;
}

namespace {

class DeviceTest : public SoundTest {};

TEST_F(DeviceTest, ConnectGivesTheInterfaceAndKeepsIt)
{
    EXPECT_FALSE(g_directSound.IsConnected());
    EXPECT_EQ(GetDirectSound(), nullptr);
    ASSERT_TRUE(g_directSound.Connect(nullptr));
    IDirectSound* first = GetDirectSound();
    ASSERT_NE(first, nullptr);
    // Connected already: the same object, so that the sounds made on it go on.
    ASSERT_TRUE(g_directSound.Connect(nullptr));
    EXPECT_EQ(GetDirectSound(), first);
    g_directSound.Release();
    EXPECT_EQ(GetDirectSound(), nullptr);
    g_directSound.Release();  // harmless
    g_directSound.ReleasePrimary();
}

TEST_F(DeviceTest, ReleasingEndsEverySoundAndReconnectingPlaysNewOnes)
{
    m_tree.Write("main/a.wav", Wav16(22050, 1, std::vector<int16_t>(22050, 3000)));
    ASSERT_TRUE(g_directSound.Connect(nullptr));
    CSound looping, single;
    ASSERT_TRUE(looping.Open("\\a"));
    ASSERT_TRUE(single.Open("\\a"));
    looping.Play(TRUE);
    single.Play(FALSE);
    ASSERT_TRUE(looping.IsPlaying() && single.IsPlaying());
    g_directSound.Release();
    // Without a device nothing counts as playing; once connected again the old
    // buffers are gone and their stop events were signalled.
    EXPECT_FALSE(looping.IsPlaying());
    ASSERT_TRUE(g_directSound.Connect(nullptr));
    EXPECT_FALSE(looping.IsPlaying());
    EXPECT_FALSE(single.IsPlaying());

    CSound fresh;
    ASSERT_TRUE(fresh.Open("\\a"));
    fresh.Play(FALSE);
    EXPECT_TRUE(fresh.IsPlaying());
    Advance(100);
    const std::vector<SHORT> out = HeadlessAudioTakeOutput();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), 3000);
}

TEST_F(DeviceTest, ADeviceThatFailsHalfWayIsReleasedAndTriedAgain)
{
    m_tree.Write("main/a.wav", Wav16(22050, 1, std::vector<int16_t>(22050, 3000)));
    for (Failing step : {Failing::CooperativeLevel, Failing::PrimaryBuffer}) {
        g_created = 0;
        g_failNext = step;
        EXPECT_FALSE(g_directSound.Connect(nullptr)) << int(step);
        EXPECT_FALSE(g_directSound.IsConnected()) << int(step);
        EXPECT_EQ(GetDirectSound(), nullptr) << int(step);
        EXPECT_EQ(g_proxiesAlive, 0) << int(step);  // the half-made object was released
        {
            // No sound builds its buffers on the failed device.
            CSound sound;
            sound.Open("\\a");
            sound.Play(FALSE);
            EXPECT_FALSE(sound.IsPlaying()) << int(step);
        }
        // The next connection makes a new object and works.
        EXPECT_TRUE(g_directSound.Connect(nullptr)) << int(step);
        EXPECT_EQ(g_created, 2) << int(step);
        {
            CSound sound;
            ASSERT_TRUE(sound.Open("\\a"));
            sound.Play(FALSE);
            EXPECT_TRUE(sound.IsPlaying()) << int(step);
        }
        g_directSound.Release();
    }
}

}  // namespace
