// Wave output through the software mixer, on the headless clock.
#include <gtest/gtest.h>

#include <mutex>

#include "AudioTestUtil.h"
#include "platform/audio/Wave.h"
#include "platform/win/Kernel.h"

using namespace audiotest;

namespace {

struct Done {
    std::mutex mutex;
    std::vector<UINT> messages;
    std::vector<WAVEHDR*> headers;
};

void CALLBACK OnWaveOut(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    auto* d = reinterpret_cast<Done*>(instance);
    std::lock_guard<std::mutex> lock(d->mutex);
    d->messages.push_back(message);
    if (message == WOM_DONE)
        d->headers.push_back(reinterpret_cast<WAVEHDR*>(param1));
}

class WaveOutTest : public HeadlessTest {
protected:
    void Prepare(HWAVEOUT device, std::vector<std::vector<int16_t>>& blocks, std::vector<WAVEHDR>& headers)
    {
        headers.assign(blocks.size(), WAVEHDR{});
        for (size_t i = 0; i < blocks.size(); ++i) {
            headers[i].lpData = reinterpret_cast<LPSTR>(blocks[i].data());
            headers[i].dwBufferLength = (DWORD)(blocks[i].size() * 2);
            ASSERT_EQ(waveOutPrepareHeader(device, &headers[i], sizeof(WAVEHDR)), (MMRESULT)MMSYSERR_NOERROR);
        }
    }
    static uint64_t Position(HWAVEOUT device)
    {
        MMTIME t = {};
        t.wType = TIME_SAMPLES;
        EXPECT_EQ(waveOutGetPosition(device, &t, sizeof(t)), (MMRESULT)MMSYSERR_NOERROR);
        return t.u.sample;
    }
};

TEST_F(WaveOutTest, BuffersPlayInOrderAndComeBackDone)
{
    HWAVEOUT device = nullptr;
    Done done;
    WAVEFORMATEX f = Pcm(22050, 1, 16);
    ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &f, reinterpret_cast<DWORD_PTR>(&OnWaveOut),
                          reinterpret_cast<DWORD_PTR>(&done), CALLBACK_FUNCTION),
              (MMRESULT)MMSYSERR_NOERROR);
    std::vector<std::vector<int16_t>> blocks = {std::vector<int16_t>(100, 1000), std::vector<int16_t>(100, 2000),
                                                std::vector<int16_t>(100, 3000)};
    std::vector<WAVEHDR> headers;
    Prepare(device, blocks, headers);
    for (WAVEHDR& h : headers)
        ASSERT_EQ(waveOutWrite(device, &h, sizeof(WAVEHDR)), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutWrite(device, &headers[0], sizeof(WAVEHDR)), (MMRESULT)WAVERR_STILLPLAYING);

    HeadlessAudioAdvance(300);  // 150 frames of 22050 Hz
    EXPECT_TRUE(headers[0].dwFlags & WHDR_DONE);
    EXPECT_FALSE(headers[1].dwFlags & WHDR_DONE);
    EXPECT_EQ(Position(device), 150u);
    HeadlessAudioAdvance(500);
    EXPECT_TRUE(headers[2].dwFlags & WHDR_DONE);
    EXPECT_EQ(Position(device), 300u);
    HeadlessAudioAdvance(100);
    EXPECT_EQ(Position(device), 300u) << "the position stands still once all has played";
    std::vector<SHORT> out = HeadlessAudioTakeOutput();
    EXPECT_EQ(out[2 * 50], 1000);
    EXPECT_EQ(out[2 * 250], 2000);
    EXPECT_EQ(out[2 * 450], 3000);
    EXPECT_EQ(out[2 * 650], 0);

    ASSERT_EQ(waveOutClose(device), (MMRESULT)MMSYSERR_NOERROR);
    std::lock_guard<std::mutex> lock(done.mutex);
    ASSERT_EQ(done.headers.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(done.headers[i], &headers[i]);
    EXPECT_EQ(done.messages.front(), (UINT)WOM_OPEN);
    EXPECT_EQ(done.messages.back(), (UINT)WOM_CLOSE);
}

TEST_F(WaveOutTest, PauseResetAndClose)
{
    HWAVEOUT device = nullptr;
    WAVEFORMATEX f = Pcm(44100, 2, 16);
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ASSERT_EQ(waveOutOpen(&device, 0, &f, reinterpret_cast<DWORD_PTR>(event), 0, CALLBACK_EVENT),
              (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(WaitForSingleObject(event, 5000), (DWORD)WAIT_OBJECT_0) << "the open is signalled";
    std::vector<std::vector<int16_t>> blocks = {std::vector<int16_t>(2000, 500), std::vector<int16_t>(2000, 500)};
    std::vector<WAVEHDR> headers;
    Prepare(device, blocks, headers);
    for (WAVEHDR& h : headers)
        waveOutWrite(device, &h, sizeof(WAVEHDR));
    HeadlessAudioAdvance(100);
    ASSERT_EQ(waveOutPause(device), (MMRESULT)MMSYSERR_NOERROR);
    HeadlessAudioAdvance(100);
    EXPECT_EQ(Position(device), 100u) << "paused, the position does not move";
    ASSERT_EQ(waveOutRestart(device), (MMRESULT)MMSYSERR_NOERROR);
    HeadlessAudioAdvance(100);
    EXPECT_EQ(Position(device), 200u);
    EXPECT_EQ(waveOutClose(device), (MMRESULT)WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutUnprepareHeader(device, &headers[0], sizeof(WAVEHDR)), (MMRESULT)WAVERR_STILLPLAYING);
    ASSERT_EQ(waveOutReset(device), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_TRUE(headers[0].dwFlags & WHDR_DONE);
    EXPECT_TRUE(headers[1].dwFlags & WHDR_DONE);
    EXPECT_EQ(Position(device), 0u);
    EXPECT_EQ(WaitForSingleObject(event, 5000), (DWORD)WAIT_OBJECT_0) << "and so are the buffers handed back";
    for (WAVEHDR& h : headers)
        EXPECT_EQ(waveOutUnprepareHeader(device, &h, sizeof(WAVEHDR)), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutWrite(device, &headers[0], sizeof(WAVEHDR)), (MMRESULT)WAVERR_UNPREPARED);
    EXPECT_EQ(waveOutClose(device), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(device), (MMRESULT)MMSYSERR_INVALHANDLE);
    CloseHandle(event);

    WAVEOUTCAPSA caps = {};
    ASSERT_EQ(waveOutGetDevCapsA(WAVE_MAPPER, &caps, sizeof(caps)), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_TRUE(caps.dwFormats & WAVE_FORMAT_4S16);
    EXPECT_EQ(caps.wChannels, 2);
    EXPECT_GE(waveOutGetNumDevs(), 1u);
}

}  // namespace
