// What a user waits for in sound: an MP3 decoded whole before it plays (CSound against
// bare libmpg123 on the same file), and sixteen voices mixed through the sound channels
// against the real-time budget of one second.
#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/Medium.h"
#include "media/DirectSoundDevice.h"
#include "media/Sound.h"
#include "media/SoundChannels.h"
#include "platform/audio/AudioDevice.h"
#include "platform/win/Path.h"

namespace {

// A folder of sounds made once by sox and lame: ten seconds of MP3 (stereo 44,100 Hz,
// 128 kbit/s) and short WAVE voices.
const std::string& Folder()
{
    static std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "tovi-soundbench-XXXXXX").string();
        if (!mkdtemp(d.data()))
            return std::string();
        const std::string make = "sox -n -r 44100 -c 2 -b 16 '" + d +
                                 "/m.wav' synth 10 sine 220 sine 330 vol 0.4 >/dev/null 2>&1 && lame --quiet -b 128 '" +
                                 d + "/m.wav' '" + d + "/m.mp3' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0)
            return std::string();
        for (int v = 0; v < 16; ++v) {
            const std::string voice = "sox -n -r " + std::string(v % 2 ? "22050 -c 1" : "44100 -c 2") +
                                      " -b 16 '" + d + "/v" + std::to_string(v) + ".wav' synth 2 sine " +
                                      std::to_string(200 + 37 * v) + " vol 0.05 >/dev/null 2>&1";
            if (std::system(voice.c_str()) != 0)
                return std::string();
        }
        return d;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        });
        return true;
    }();
    (void)cleanup;
    return dir;
}

void Mp3ThroughCSound(benchmark::State& state)
{
    if (Folder().empty() || (LoadMp3Codec(), !g_mp3CodecReady)) {
        state.SkipWithError("no sox/lame or no MP3 codec");
        return;
    }
    const CString path = WinPathFromHost(Folder() + "/m.mp3").c_str();
    DWORD produced = 0;
    for (auto _ : state) {
        CSound sound;
        sound.DecodeFile(path);
        produced = sound.GetPcmSize();
        benchmark::DoNotOptimize(sound.GetPcmData());
        sound.FreeBuffers();
    }
    state.counters["pcm_bytes"] = double(produced);
}

void Mp3BareMpg123(benchmark::State& state)
{
    if (Folder().empty()) {
        state.SkipWithError("no sox/lame");
        return;
    }
    const std::string path = Folder() + "/m.mp3";
    std::vector<unsigned char> output(44100 * 4 * 11);
    size_t produced = 0;
    for (auto _ : state) {
        int error = 0;
        mpg123_handle* h = mpg123_new(nullptr, &error);
        mpg123_param(h, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
        mpg123_open(h, path.c_str());
        size_t total = 0, done = 0;
        int rc;
        do {
            rc = mpg123_read(h, output.data() + total, output.size() - total, &done);
            total += done;
        } while (rc == MPG123_OK || rc == MPG123_NEW_FORMAT);
        produced = total;
        mpg123_close(h);
        mpg123_delete(h);
        benchmark::DoNotOptimize(output.data());
    }
    state.counters["pcm_bytes"] = double(produced);
}

// One second of output with sixteen looping effects of two formats, on the headless clock.
void SixteenVoicesThroughTheChannels(benchmark::State& state)
{
    if (Folder().empty() || !AudioSelectBackend(AUDIO_BACKEND_HEADLESS) || !g_directSound.Connect(nullptr)) {
        state.SkipWithError("no voices or no device");
        return;
    }
    const int voices = int(state.range(0));
    for (int v = 0; v < voices; ++v)
        PlaySoundEffect(WinPathFromHost(Folder() + "/v" + std::to_string(v) + ".wav").c_str(), TRUE, v % 4);
    std::vector<SHORT> out(44100 * 2);
    for (auto _ : state) {
        HeadlessAudioRender(out.data(), 44100);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["x_real_time"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    StopAllSounds();
    g_directSound.Release();
}

}  // namespace

BENCHMARK(Mp3ThroughCSound)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Mp3BareMpg123)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SixteenVoicesThroughTheChannels)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
