// What the child waits for in a studio: a 5-second teacher's line's voice display (decoded,
// normalised, filtered and its trace made) against the bare decode of the same MP3 line, in
// the thread's processor time, which a busy machine disturbs less than the wall clock. The
// goal is a display within three times its decode; "x_decode" gives the ratio.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "activities/VoiceTrace.h"
#include "media/Sound.h"
#include "media/SoundChannels.h"
#include "platform/win/Path.h"

namespace {

// Five seconds of a voice-like MP3 (22,050 Hz mono) made once by sox and lame: a second of
// quiet, three of a warbling tone, a second of quiet.
const std::string& Line()
{
    static std::string file = [] {
        std::string d = (std::filesystem::temp_directory_path() / "tovi-voicebench-XXXXXX").string();
        if (!mkdtemp(d.data()))
            return std::string();
        const std::string make = "sox -n -r 22050 -c 1 -b 16 '" + d +
                                 "/l.wav' synth 3 sine 180-320 tremolo 6 60 vol 0.5 pad 1 1 >/dev/null 2>&1 && "
                                 "lame --quiet -b 64 '" + d + "/l.wav' '" + d + "/l.mp3' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0)
            return std::string();
        return d + "/l.mp3";
    }();
    return file;
}

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double DecodeSeconds(const CString& path)
{
    const double start = ThreadSeconds();
    const int rounds = 5;
    for (int i = 0; i < rounds; ++i) {
        CSound sound;
        sound.SetDecodeFormat(22050, 1);
        sound.DecodeFile(path);
        benchmark::DoNotOptimize(sound.GetPcmData());
        sound.FreeBuffers();
    }
    return (ThreadSeconds() - start) / rounds;
}

void VoiceDecode(benchmark::State& state)
{
    if (Line().empty() || (LoadMp3Codec(), !g_mp3CodecReady)) {
        state.SkipWithError("no sox/lame or no MP3 codec");
        return;
    }
    const CString path = WinPathFromHost(Line()).c_str();
    for (auto _ : state) {
        CSound sound;
        sound.SetDecodeFormat(22050, 1);
        sound.DecodeFile(path);
        benchmark::DoNotOptimize(sound.GetPcmData());
        sound.FreeBuffers();
    }
}

void VoiceDisplay(benchmark::State& state)
{
    if (Line().empty() || (LoadMp3Codec(), !g_mp3CodecReady)) {
        state.SkipWithError("no sox/lame or no MP3 codec");
        return;
    }
    const CString path = WinPathFromHost(Line()).c_str();
    const double decode = DecodeSeconds(path);
    double total = 0;
    int rounds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        VoiceTrace trace;
        LoadVoiceTrace(path, 22050, FALSE, trace);
        benchmark::DoNotOptimize(trace.points);
        total += ThreadSeconds() - start;
        ++rounds;
    }
    state.counters["x_decode"] = rounds && decode > 0 ? total / rounds / decode : 0;
}

BENCHMARK(VoiceDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(VoiceDisplay)->Unit(benchmark::kMillisecond);

}  // namespace
