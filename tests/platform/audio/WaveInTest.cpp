// Wave input on the headless microphone: order, re-queueing, reset and close.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "AudioTestUtil.h"
#include "platform/audio/Wave.h"

using namespace audiotest;

namespace {

// What the callback saw, in order, and on which thread.
struct Received {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<WAVEHDR*> headers;
    std::vector<UINT> messages;
    std::thread::id thread;

    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return headers.size() >= count; });
    }
};

void CALLBACK OnWaveIn(HWAVEIN, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    auto* r = reinterpret_cast<Received*>(instance);
    std::lock_guard<std::mutex> lock(r->mutex);
    r->messages.push_back(message);
    r->thread = std::this_thread::get_id();
    if (message == WIM_DATA)
        r->headers.push_back(reinterpret_cast<WAVEHDR*>(param1));
    r->changed.notify_all();
}

class WaveInTest : public HeadlessTest {
protected:
    static constexpr DWORD kRate = 11025;
    static constexpr DWORD kBufferBytes = 440;  // 220 samples, 20 ms

    void Open(int buffers)
    {
        WAVEFORMATEX f = Pcm(kRate, 1, 16);
        ASSERT_EQ(waveInOpen(&m_device, WAVE_MAPPER, &f, reinterpret_cast<DWORD_PTR>(&OnWaveIn),
                             reinterpret_cast<DWORD_PTR>(&m_received), CALLBACK_FUNCTION),
                  (MMRESULT)MMSYSERR_NOERROR);
        ASSERT_NE(m_device, nullptr);
        m_data.assign((size_t)buffers * kBufferBytes, 0);
        m_headers.assign(buffers, WAVEHDR{});
        for (int i = 0; i < buffers; ++i) {
            m_headers[i].lpData = reinterpret_cast<LPSTR>(&m_data[(size_t)i * kBufferBytes]);
            m_headers[i].dwBufferLength = kBufferBytes;
            ASSERT_EQ(waveInPrepareHeader(m_device, &m_headers[i], sizeof(WAVEHDR)), (MMRESULT)MMSYSERR_NOERROR);
            ASSERT_EQ(waveInAddBuffer(m_device, &m_headers[i], sizeof(WAVEHDR)), (MMRESULT)MMSYSERR_NOERROR);
        }
    }
    void TearDown() override
    {
        if (m_device) {
            waveInReset(m_device);
            for (WAVEHDR& h : m_headers)
                waveInUnprepareHeader(m_device, &h, sizeof(WAVEHDR));
            EXPECT_EQ(waveInClose(m_device), (MMRESULT)MMSYSERR_NOERROR);
        }
        HeadlessTest::TearDown();
    }

    // A ramp of samples that tells where each one came from.
    static std::vector<int16_t> Ramp(size_t count)
    {
        std::vector<int16_t> s(count);
        for (size_t i = 0; i < count; ++i)
            s[i] = (int16_t)(i % 30000 + 1);
        return s;
    }
    static void Feed(const std::vector<int16_t>& s)
    {
        WAVEFORMATEX f = Pcm(kRate, 1, 16);
        HeadlessAudioFeedCapture(&f, s.data(), (DWORD)(s.size() * 2));
    }
    // Output frames that make 'samples' capture samples at 11025 Hz.
    static DWORD Frames(size_t samples) { return (DWORD)(samples * (44100 / kRate)); }

    HWAVEIN m_device = nullptr;
    Received m_received;
    std::vector<uint8_t> m_data;
    std::vector<WAVEHDR> m_headers;
};

TEST_F(WaveInTest, EveryBufferComesBackInOrderAndCirculates)
{
    Open(50);
    ASSERT_EQ(waveInStart(m_device), (MMRESULT)MMSYSERR_NOERROR);
    // Ten times as much sound as the buffers hold, handed back and queued again as the
    // program's main thread does.
    const size_t total = 50 * 220 * 10;
    const std::vector<int16_t> ramp = Ramp(total);
    Feed(ramp);
    std::vector<int16_t> got;
    size_t handled = 0;
    for (size_t step = 0; step < total / 1100; ++step) {
        HeadlessAudioAdvance(Frames(1100));  // five buffers' worth
        const size_t expected = (step + 1) * 5;
        ASSERT_TRUE(m_received.WaitFor(expected)) << step;
        std::vector<WAVEHDR*> now;
        {
            std::lock_guard<std::mutex> lock(m_received.mutex);
            now.assign(m_received.headers.begin() + (ptrdiff_t)handled, m_received.headers.end());
        }
        for (WAVEHDR* h : now) {
            EXPECT_EQ(h, &m_headers[handled % 50]) << "buffers come back in the order they were added";
            EXPECT_TRUE(h->dwFlags & WHDR_DONE);
            EXPECT_FALSE(h->dwFlags & WHDR_INQUEUE);
            ASSERT_EQ(h->dwBytesRecorded, kBufferBytes);
            const auto* s = reinterpret_cast<const int16_t*>(h->lpData);
            got.insert(got.end(), s, s + 220);
            ASSERT_EQ(waveInAddBuffer(m_device, h, sizeof(WAVEHDR)), (MMRESULT)MMSYSERR_NOERROR);
            ++handled;
        }
    }
    EXPECT_EQ(handled, total / 220);
    EXPECT_EQ(got, ramp) << "nothing dropped, nothing repeated";
    EXPECT_NE(m_received.thread, std::this_thread::get_id()) << "callbacks run on the device's thread";
    MMTIME t = {};
    t.wType = TIME_BYTES;
    ASSERT_EQ(waveInGetPosition(m_device, &t, sizeof(t)), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(t.u.cb, total * 2);
}

TEST_F(WaveInTest, ResetHandsBackEveryQueuedBufferBeforeReturning)
{
    Open(5);
    ASSERT_EQ(waveInStart(m_device), (MMRESULT)MMSYSERR_NOERROR);
    Feed(Ramp(150));
    HeadlessAudioAdvance(Frames(150));
    EXPECT_EQ(waveInClose(m_device), (MMRESULT)WAVERR_STILLPLAYING) << "buffers are still queued";
    EXPECT_EQ(waveInUnprepareHeader(m_device, &m_headers[0], sizeof(WAVEHDR)), (MMRESULT)WAVERR_STILLPLAYING);
    ASSERT_EQ(waveInReset(m_device), (MMRESULT)MMSYSERR_NOERROR);
    {
        std::lock_guard<std::mutex> lock(m_received.mutex);
        ASSERT_EQ(m_received.headers.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(m_received.headers[i], &m_headers[i]);
            EXPECT_EQ(m_headers[i].dwFlags, (DWORD)(WHDR_DONE | WHDR_PREPARED));
        }
    }
    EXPECT_EQ(m_headers[0].dwBytesRecorded, 300u) << "the part filled is kept";
    EXPECT_EQ(m_headers[1].dwBytesRecorded, 0u);
    // Stopped: no more sound arrives.
    HeadlessAudioAdvance(Frames(1000));
    for (WAVEHDR& h : m_headers) {
        EXPECT_EQ(waveInUnprepareHeader(m_device, &h, sizeof(WAVEHDR)), (MMRESULT)MMSYSERR_NOERROR);
        EXPECT_EQ(waveInAddBuffer(m_device, &h, sizeof(WAVEHDR)), (MMRESULT)WAVERR_UNPREPARED);
    }
    ASSERT_EQ(waveInClose(m_device), (MMRESULT)MMSYSERR_NOERROR);
    m_device = nullptr;
    std::lock_guard<std::mutex> lock(m_received.mutex);
    ASSERT_GE(m_received.messages.size(), 2u);
    EXPECT_EQ(m_received.messages.front(), (UINT)WIM_OPEN);
    EXPECT_EQ(m_received.messages.back(), (UINT)WIM_CLOSE);
    EXPECT_EQ(m_received.headers.size(), 5u);
}

TEST_F(WaveInTest, StopHandsBackThePartlyFilledBufferOnly)
{
    Open(3);
    ASSERT_EQ(waveInStart(m_device), (MMRESULT)MMSYSERR_NOERROR);
    Feed(Ramp(300));
    HeadlessAudioAdvance(Frames(300));
    ASSERT_TRUE(m_received.WaitFor(1));
    ASSERT_EQ(waveInStop(m_device), (MMRESULT)MMSYSERR_NOERROR);
    ASSERT_TRUE(m_received.WaitFor(2));
    EXPECT_EQ(m_headers[1].dwBytesRecorded, 160u);
    EXPECT_TRUE(m_headers[2].dwFlags & WHDR_INQUEUE);
    // Started again, it goes on filling the buffers left.
    ASSERT_EQ(waveInStart(m_device), (MMRESULT)MMSYSERR_NOERROR);
    Feed(Ramp(220));
    HeadlessAudioAdvance(Frames(220));
    ASSERT_TRUE(m_received.WaitFor(3));
    EXPECT_EQ(m_headers[2].dwBytesRecorded, 440u);
}

TEST_F(WaveInTest, CaptureComesInTheDevicesFormat)
{
    Open(4);
    ASSERT_EQ(waveInStart(m_device), (MMRESULT)MMSYSERR_NOERROR);
    // 22050 Hz sound heard by an 11025 Hz device: half as many samples.
    WAVEFORMATEX f = Pcm(22050, 1, 16);
    std::vector<int16_t> constant(880, 1234);
    HeadlessAudioFeedCapture(&f, constant.data(), (DWORD)(constant.size() * 2));
    HeadlessAudioAdvance(Frames(440));
    ASSERT_TRUE(m_received.WaitFor(2));
    const auto* s = reinterpret_cast<const int16_t*>(m_headers[1].lpData);
    EXPECT_EQ(s[100], 1234);
}

TEST(WaveInDevices, FormatsAndDevices)
{
    ASSERT_TRUE(AudioSelectBackend(AUDIO_BACKEND_HEADLESS));
    WAVEFORMATEX good = Pcm(11025, 1, 16);
    EXPECT_EQ(waveInOpen(nullptr, 0, &good, 0, 0, WAVE_FORMAT_QUERY), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(waveInOpen(nullptr, 0xFFFF, &good, 0, 0, WAVE_FORMAT_QUERY), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(waveInOpen(nullptr, 7, &good, 0, 0, WAVE_FORMAT_QUERY), (MMRESULT)MMSYSERR_BADDEVICEID);
    struct Bad {
        WORD tag, channels, bits, align;
        DWORD rate;
    };
    const Bad bad[] = {{2, 1, 16, 2, 11025}, {1, 3, 16, 6, 11025}, {1, 1, 12, 2, 11025}, {1, 1, 16, 4, 11025},
                       {1, 1, 16, 2, 500}};
    for (const Bad& b : bad) {
        WAVEFORMATEX f = Pcm(b.rate, b.channels, b.bits);
        f.wFormatTag = b.tag;
        f.nBlockAlign = b.align;
        EXPECT_EQ(waveInOpen(nullptr, 0, &f, 0, 0, WAVE_FORMAT_QUERY), (MMRESULT)WAVERR_BADFORMAT) << b.channels;
    }
    EXPECT_GE(waveInGetNumDevs(), 1u);
    WAVEINCAPSA caps = {};
    ASSERT_EQ(waveInGetDevCapsA(0, &caps, sizeof(caps)), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_NE(caps.szPname[0], 0);
    EXPECT_TRUE(caps.dwFormats & WAVE_FORMAT_1M16);
    EXPECT_EQ(waveInGetDevCapsA(9, &caps, sizeof(caps)), (MMRESULT)MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveInClose(reinterpret_cast<HWAVEIN>(&caps)), (MMRESULT)MMSYSERR_INVALHANDLE);
}

}  // namespace
