// DirectSound buffers through the software mixer, on the headless clock.
#include <gtest/gtest.h>

#include <cstring>

#include "AudioTestUtil.h"
#include "platform/audio/DirectSound.h"
#include "platform/win/Kernel.h"

using namespace audiotest;

namespace {

constexpr DWORD kFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GLOBALFOCUS |
                         DSBCAPS_GETCURRENTPOSITION2;

class DirectSoundTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        ASSERT_EQ(DirectSoundCreate(nullptr, &m_ds, nullptr), DS_OK);
        ASSERT_EQ(m_ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }
    void TearDown() override
    {
        for (IDirectSoundBuffer* b : m_buffers)
            b->Release();
        if (m_ds)
            m_ds->Release();
        for (HANDLE e : m_events)
            CloseHandle(e);
        HeadlessTest::TearDown();
    }

    IDirectSoundBuffer* Make(const WAVEFORMATEX& format, const void* data, DWORD bytes, DWORD flags = kFlags)
    {
        DSBUFFERDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = flags;
        desc.dwBufferBytes = bytes;
        WAVEFORMATEX f = format;
        desc.lpwfxFormat = &f;
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(m_ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        if (!buffer)
            return nullptr;
        void* p1 = nullptr;
        void* p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        EXPECT_EQ(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
        EXPECT_EQ(n1, bytes);
        std::memcpy(p1, data, n1);
        EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
        m_buffers.push_back(buffer);
        return buffer;
    }
    IDirectSoundBuffer* Make16(DWORD rate, const std::vector<int16_t>& s, DWORD flags = kFlags)
    {
        return Make(Pcm(rate, 1, 16), s.data(), (DWORD)(s.size() * 2), flags);
    }

    HANDLE StopEvent(IDirectSoundBuffer* buffer, DWORD offset = DSBPN_OFFSETSTOP)
    {
        IDirectSoundNotify* notify = nullptr;
        EXPECT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
        HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_events.push_back(event);
        DSBPOSITIONNOTIFY n = {offset, event};
        EXPECT_EQ(notify->SetNotificationPositions(1, &n), DS_OK);
        notify->Release();
        return event;
    }

    static bool Signalled(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

    std::vector<SHORT> Run(DWORD frames)
    {
        HeadlessAudioAdvance(frames);
        return HeadlessAudioTakeOutput();
    }

    IDirectSound* m_ds = nullptr;
    std::vector<IDirectSoundBuffer*> m_buffers;
    std::vector<HANDLE> m_events;
};

struct VolumeCase {
    LONG volume;
    double gain;
    double tolerance;
};

TEST_F(DirectSoundTest, VolumeIsHundredthsOfDecibelOfAmplitude)
{
    // -600 is half amplitude within 1 %, -2000 a tenth, -10000 silence.
    const VolumeCase cases[] = {{0, 1.0, 0.001}, {-600, 0.5, 0.01}, {-2000, 0.1, 0.001}, {-10000, 0.0, 0.0}};
    const std::vector<int16_t> dc(4410, 16000);
    for (const VolumeCase& c : cases) {
        IDirectSoundBuffer* b = Make16(44100, dc);
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        LONG read = 1;
        ASSERT_EQ(b->GetVolume(&read), DS_OK);
        EXPECT_EQ(read, c.volume);
        ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
        std::vector<SHORT> out = Run(1000);
        const double gain = out[1000] / 16000.0;
        EXPECT_NEAR(gain, c.gain, c.gain * c.tolerance + (c.gain == 0 ? 0 : 1.0 / 16000)) << c.volume;
        EXPECT_EQ(out[1000], out[1001]) << "a mono buffer plays on both sides";
        b->Stop();
    }
}

TEST_F(DirectSoundTest, PanTakesHundredthsOfDecibelOffTheOtherSide)
{
    struct PanCase {
        LONG pan;
        double left;
        double right;
    };
    const PanCase cases[] = {{0, 1, 1}, {-10000, 1, 0}, {10000, 0, 1}, {-600, 1, 0.5}, {600, 0.5, 1}};
    const std::vector<int16_t> dc(4410, 20000);
    for (const PanCase& c : cases) {
        IDirectSoundBuffer* b = Make16(44100, dc, kFlags | DSBCAPS_CTRLPAN);
        ASSERT_EQ(b->SetPan(c.pan), DS_OK);
        ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
        std::vector<SHORT> out = Run(100);
        EXPECT_NEAR(out[100] / 20000.0, c.left, 0.01) << c.pan;
        EXPECT_NEAR(out[101] / 20000.0, c.right, 0.01) << c.pan;
        b->Stop();
    }
    IDirectSoundBuffer* noPan = Make16(44100, dc);
    EXPECT_EQ(noPan->SetPan(100), DSERR_CONTROLUNAVAIL);
}

TEST_F(DirectSoundTest, LowRatesAreResampledKeepingFrequencyAndLength)
{
    for (DWORD rate : {11025u, 22050u}) {
        // 441 Hz for half a second, kept away from zero so that its end is visible.
        const size_t frames = rate / 2;
        std::vector<int16_t> tone = Sine(441, rate, frames, 8000, 12000);
        IDirectSoundBuffer* b = Make16(rate, tone);
        HANDLE stopped = StopEvent(b);
        ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
        std::vector<SHORT> out = Run(44100);
        std::vector<double> left = Channel(out, 0);
        size_t length = 0;
        while (length < left.size() && left[length] != 0)
            ++length;
        EXPECT_EQ(length, frames * (44100 / rate)) << rate;
        for (size_t i = length; i < left.size(); ++i)
            ASSERT_EQ(left[i], 0) << "silence after the end, " << rate;
        left.resize(length);
        // 220.5 periods: 441 crossings give 441 Hz.
        const double frequency = MeanCrossings(left) / 2.0 / (length / 44100.0);
        EXPECT_NEAR(frequency, 441.0, 441.0 * 0.01) << rate;
        EXPECT_TRUE(Signalled(stopped));
    }
}

TEST_F(DirectSoundTest, EightBitUnsignedPlaysLikeSixteenBitSigned)
{
    std::vector<int16_t> s16;
    std::vector<uint8_t> s8;
    for (int i = 0; i < 2000; ++i) {
        const int k = (i * 7) % 201 - 100;  // -100 .. 100
        s16.push_back((int16_t)(k * 256));
        s8.push_back((uint8_t)(128 + k));
    }
    IDirectSoundBuffer* a = Make16(22050, s16);
    IDirectSoundBuffer* b = Make(Pcm(22050, 1, 8), s8.data(), (DWORD)s8.size());
    ASSERT_EQ(a->Play(0, 0, 0), DS_OK);
    std::vector<SHORT> first = Run(3000);
    a->Stop();
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    std::vector<SHORT> second = Run(3000);
    EXPECT_EQ(first, second);
    EXPECT_NE(first[1000], 0);
}

TEST_F(DirectSoundTest, StereoBufferKeepsItsSides)
{
    std::vector<int16_t> lr;
    for (int i = 0; i < 441; ++i) {
        lr.push_back(1000);
        lr.push_back(-3000);
    }
    IDirectSoundBuffer* b = Make(Pcm(44100, 2, 16), lr.data(), (DWORD)(lr.size() * 2));
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    std::vector<SHORT> out = Run(10);
    EXPECT_EQ(out[4], 1000);
    EXPECT_EQ(out[5], -3000);
}

TEST_F(DirectSoundTest, VoicesAreSummedAndClipped)
{
    IDirectSoundBuffer* a = Make16(44100, std::vector<int16_t>(441, 20000));
    IDirectSoundBuffer* b = Make16(44100, std::vector<int16_t>(441, 10000));
    IDirectSoundBuffer* c = Make16(44100, std::vector<int16_t>(441, 5000));
    a->Play(0, 0, 0);
    b->Play(0, 0, 0);
    std::vector<SHORT> out = Run(10);
    EXPECT_EQ(out[0], 30000);
    c->Play(0, 0, 0);
    out = Run(10);
    EXPECT_EQ(out[0], 32767);
}

TEST_F(DirectSoundTest, LoopingRepeatsUntilStopped)
{
    std::vector<int16_t> ramp(100);
    for (int i = 0; i < 100; ++i)
        ramp[i] = (int16_t)(i * 100 + 1);
    IDirectSoundBuffer* b = Make16(44100, ramp);
    HANDLE stopped = StopEvent(b);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    std::vector<SHORT> out = Run(350);
    for (int i = 0; i < 350; ++i)
        ASSERT_EQ(out[2 * i], ramp[i % 100]) << i;
    DWORD status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status, (DWORD)(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
    EXPECT_FALSE(Signalled(stopped));
    ASSERT_EQ(b->Stop(), DS_OK);
    EXPECT_TRUE(Signalled(stopped));
    DWORD play = 0, write = 0;
    b->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 50u * 2) << "Stop keeps the position";
    EXPECT_EQ(write, play);
}

TEST_F(DirectSoundTest, StopNotificationAtTheEndOfASinglePlay)
{
    IDirectSoundBuffer* b = Make16(44100, std::vector<int16_t>(1000, 100));
    HANDLE stopped = StopEvent(b);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    Run(990);
    EXPECT_FALSE(Signalled(stopped));
    DWORD status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status, (DWORD)DSBSTATUS_PLAYING);
    Run(10);
    EXPECT_TRUE(Signalled(stopped));
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    DWORD play = 1;
    b->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u) << "back at the start, ready to play again";

    ResetEvent(stopped);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    std::vector<SHORT> out = Run(10);
    EXPECT_EQ(out[0], 100);
    EXPECT_FALSE(Signalled(stopped));
    b->Stop();
    EXPECT_TRUE(Signalled(stopped));
}

TEST_F(DirectSoundTest, OffsetNotificationWhenPlayingPassesItsByte)
{
    IDirectSoundBuffer* b = Make16(44100, std::vector<int16_t>(1000, 100));
    HANDLE passed = StopEvent(b, 200);  // frame 100
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    Run(100);
    EXPECT_FALSE(Signalled(passed));
    Run(1);
    EXPECT_TRUE(Signalled(passed));
    IDirectSoundNotify* notify = nullptr;
    ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
    DSBPOSITIONNOTIFY n = {DSBPN_OFFSETSTOP, passed};
    EXPECT_EQ(notify->SetNotificationPositions(1, &n), DSERR_INVALIDCALL) << "not while playing";
    b->Stop();
    n.dwOffset = 2000;
    EXPECT_EQ(notify->SetNotificationPositions(1, &n), DSERR_INVALIDPARAM) << "past the end";
    notify->Release();
}

TEST_F(DirectSoundTest, PlayAndWriteCursors)
{
    IDirectSoundBuffer* b = Make16(22050, std::vector<int16_t>(22050, 1));
    DWORD play = 1, write = 1;
    b->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    Run(4410);  // 0.1 s: 2205 frames of the buffer
    b->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 2205u * 2);
    EXPECT_EQ(write, play + 221u * 2) << "10 ms of 22050 Hz ahead";
    ASSERT_EQ(b->SetCurrentPosition(1000), DS_OK);
    b->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 1000u);
    EXPECT_EQ(b->SetCurrentPosition(44100), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, LockOfARangePastTheEndComesInTwoParts)
{
    IDirectSoundBuffer* b = Make16(22050, std::vector<int16_t>(500, 0));
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(b->Lock(900, 300, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 100u);
    EXPECT_EQ(n2, 200u);
    void* base = nullptr;
    DWORD all = 0;
    ASSERT_EQ(b->Lock(0, 0, &base, &all, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(static_cast<BYTE*>(p1), static_cast<BYTE*>(base) + 900);
    EXPECT_EQ(p2, base);
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    ASSERT_EQ(b->Lock(100, 50, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 50u);
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(n2, 0u);
    EXPECT_EQ(b->Lock(1000, 10, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(0, 1001, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, ReleasingTheObjectEndsItsBuffersAndANewOneWorks)
{
    IDirectSoundBuffer* b = Make16(44100, std::vector<int16_t>(441, 7000));
    HANDLE stopped = StopEvent(b);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Run(10)[0], 7000);
    EXPECT_EQ(m_ds->Release(), 0u);
    m_ds = nullptr;
    EXPECT_TRUE(Signalled(stopped)) << "a looping sound is not left playing for ever";
    EXPECT_EQ(Run(10)[0], 0);
    EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
    DWORD status = 0;
    EXPECT_EQ(b->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, (DWORD)DSBSTATUS_BUFFERLOST);

    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(DirectSoundCreate(nullptr, &m_ds, nullptr), DS_OK);
        ASSERT_EQ(m_ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
        IDirectSoundBuffer* again = Make16(44100, std::vector<int16_t>(441, 5000));
        ASSERT_EQ(again->Play(0, 0, 0), DS_OK);
        EXPECT_EQ(Run(10)[0], 5000) << round;
        m_ds->Release();
        m_ds = nullptr;
    }
}

TEST_F(DirectSoundTest, ObjectAndPrimaryBuffer)
{
    EXPECT_EQ(m_ds->Initialize(nullptr), DSERR_ALREADYINITIALIZED);
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(m_ds->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    WAVEFORMATEX stereo = Pcm(44100, 2, 16);
    EXPECT_EQ(primary->SetFormat(&stereo), DS_OK);
    WAVEFORMATEX got = {};
    DWORD size = 0;
    EXPECT_EQ(primary->GetFormat(&got, sizeof(got), &size), DS_OK);
    EXPECT_EQ(got.nSamplesPerSec, 44100u);
    EXPECT_EQ(got.nBlockAlign, 4);
    EXPECT_EQ(m_ds->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    EXPECT_EQ(primary->SetFormat(&stereo), DSERR_PRIOLEVELNEEDED);
    primary->Release();

    WAVEFORMATEX three = Pcm(22050, 3, 16);
    desc.dwFlags = kFlags;
    desc.dwBufferBytes = 600;
    desc.lpwfxFormat = &three;
    IDirectSoundBuffer* bad = nullptr;
    EXPECT_EQ(m_ds->CreateSoundBuffer(&desc, &bad, nullptr), DSERR_BADFORMAT);
    WAVEFORMATEX ok = Pcm(22050, 1, 16);
    desc.lpwfxFormat = &ok;
    desc.dwBufferBytes = 0;
    EXPECT_EQ(m_ds->CreateSoundBuffer(&desc, &bad, nullptr), DSERR_INVALIDPARAM);

    IDirectSoundBuffer* quiet = Make16(22050, std::vector<int16_t>(10, 0), DSBCAPS_STATIC);
    EXPECT_EQ(quiet->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    IDirectSoundNotify* notify = nullptr;
    EXPECT_EQ(quiet->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DSERR_NOINTERFACE);
    IDirectSoundBuffer* loud = Make16(22050, std::vector<int16_t>(10, 0));
    EXPECT_EQ(loud->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(loud->SetVolume(-10001), DSERR_INVALIDPARAM);
    DSBCAPS caps = {};
    caps.dwSize = sizeof(caps);
    EXPECT_EQ(loud->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwBufferBytes, 20u);
    EXPECT_EQ(caps.dwFlags & kFlags, kFlags);
}

}  // namespace
