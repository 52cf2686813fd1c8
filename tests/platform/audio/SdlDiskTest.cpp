// The real backend on SDL's disk driver: the output lands in a file, the microphone is
// read from another.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "AudioTestUtil.h"
#include "platform/audio/DirectSound.h"
#include "platform/audio/Wave.h"
#include "platform/win/Kernel.h"

using namespace audiotest;

namespace {

struct Captured {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<WAVEHDR*> headers;
};

void CALLBACK OnWaveIn(HWAVEIN, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    if (message != WIM_DATA)
        return;
    auto* c = reinterpret_cast<Captured*>(instance);
    std::lock_guard<std::mutex> lock(c->mutex);
    c->headers.push_back(reinterpret_cast<WAVEHDR*>(param1));
    c->changed.notify_all();
}

TEST(SdlDiskBackend, PlaysIntoTheFileAndHearsTheRecordedAnswer)
{
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string out = dir.File("out.raw");
    const std::string in = dir.File("answer.raw");
    // The recorded answer: raw 11025 Hz mono 16-bit, in the format the capture opens.
    std::vector<int16_t> answer(3308);
    for (size_t i = 0; i < answer.size(); ++i)
        answer[i] = (int16_t)(i * 9 + 1);
    WriteFile(in, answer.data(), answer.size() * 2);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIOFILEIN", in.c_str(), 1);
    ASSERT_TRUE(AudioSelectBackend(AUDIO_BACKEND_SDL));

    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    // 0.3 s of 440 Hz at 22050 Hz, kept away from zero so that its length shows.
    const std::vector<int16_t> tone = Sine(440, 22050, 6615, 8000, 12000);
    WAVEFORMATEX f = Pcm(22050, 1, 16);
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY;
    desc.dwBufferBytes = (DWORD)(tone.size() * 2);
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    void* p1 = nullptr;
    DWORD n1 = 0;
    ASSERT_EQ(buffer->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    std::memcpy(p1, tone.data(), n1);
    buffer->Unlock(p1, n1, nullptr, 0);
    IDirectSoundNotify* notify = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
    HANDLE stopped = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DSBPOSITIONNOTIFY n = {DSBPN_OFFSETSTOP, stopped};
    notify->SetNotificationPositions(1, &n);
    notify->Release();

    Captured captured;
    HWAVEIN device = nullptr;
    WAVEFORMATEX capture = Pcm(11025, 1, 16);
    ASSERT_EQ(waveInOpen(&device, WAVE_MAPPER, &capture, reinterpret_cast<DWORD_PTR>(&OnWaveIn),
                         reinterpret_cast<DWORD_PTR>(&captured), CALLBACK_FUNCTION),
              (MMRESULT)MMSYSERR_NOERROR);
    std::vector<int16_t> data(6 * 551);
    std::vector<WAVEHDR> headers(6);
    for (int i = 0; i < 6; ++i) {
        headers[i].lpData = reinterpret_cast<LPSTR>(&data[i * 551]);
        headers[i].dwBufferLength = 551 * 2;
        ASSERT_EQ(waveInPrepareHeader(device, &headers[i], sizeof(WAVEHDR)), (MMRESULT)MMSYSERR_NOERROR);
        ASSERT_EQ(waveInAddBuffer(device, &headers[i], sizeof(WAVEHDR)), (MMRESULT)MMSYSERR_NOERROR);
    }
    ASSERT_EQ(waveInStart(device), (MMRESULT)MMSYSERR_NOERROR);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);

    EXPECT_EQ(WaitForSingleObject(stopped, 10000), (DWORD)WAIT_OBJECT_0) << "the sound played to its end";
    {
        std::unique_lock<std::mutex> lock(captured.mutex);
        EXPECT_TRUE(captured.changed.wait_for(lock, std::chrono::seconds(10),
                                              [&] { return captured.headers.size() >= 6; }));
    }
    waveInReset(device);
    for (WAVEHDR& h : headers)
        waveInUnprepareHeader(device, &h, sizeof(WAVEHDR));
    EXPECT_EQ(waveInClose(device), (MMRESULT)MMSYSERR_NOERROR);
    buffer->Release();
    ds->Release();
    CloseHandle(stopped);
    // Closing the device writes out what SDL still holds.
    ASSERT_TRUE(AudioSelectBackend(AUDIO_BACKEND_HEADLESS));

    EXPECT_EQ(std::vector<int16_t>(data.begin(), data.begin() + 3306),
              std::vector<int16_t>(answer.begin(), answer.begin() + 3306))
        << "the microphone heard the recorded answer, in order";

    const std::vector<int16_t> written = Samples16(ReadFile(out));
    std::vector<double> left;
    bool started = false;
    for (size_t i = 0; i + 1 < written.size(); i += 2) {
        if (written[i] != 0)
            started = true;
        else if (started)
            break;
        if (started) {
            left.push_back(written[i]);
            EXPECT_EQ(written[i], written[i + 1]);
        }
    }
    EXPECT_EQ(left.size(), 13230u) << "0.3 s at 44100 Hz";
    const double frequency = MeanCrossings(left) / 2.0 / (left.size() / 44100.0);
    EXPECT_NEAR(frequency, 440.0, 440.0 * 0.01);
    EXPECT_NEAR(Peak(left), 20000.0, 100.0);
}

}  // namespace
