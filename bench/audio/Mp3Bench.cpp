// MP3 decoding of a whole file through the compression manager and the codec library,
// against bare libmpg123 calls on the same file.
#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/Acm.h"
#include "platform/win/Module.h"

namespace {

// Ten seconds of stereo 44100 Hz music-like sound, coded by lame, made once.
const std::vector<unsigned char>& Mp3File()
{
    static std::vector<unsigned char> data = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "tovi-mp3bench-XXXXXX").string();
        std::vector<unsigned char> bytes;
        if (!mkdtemp(dir.data()))
            return bytes;
        const std::string wav = dir + "/m.wav";
        const std::string mp3 = dir + "/m.mp3";
        const std::string make = "sox -n -r 44100 -c 2 -b 16 '" + wav +
                                 "' synth 10 sine 220 sine 330 vol 0.4 >/dev/null 2>&1 && lame --quiet -b 128 '" + wav +
                                 "' '" + mp3 + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) == 0) {
            std::ifstream in(mp3, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::filesystem::remove_all(dir);
        return bytes;
    }();
    return data;
}

bool AddCodec()
{
    static bool added = [] {
        HMODULE module = LoadLibraryA("kvd.dll");
        FARPROC proc = module ? GetProcAddress(module, "DriverProc") : nullptr;
        HACMDRIVERID id = nullptr;
        return proc && acmDriverAddA(&id, module, reinterpret_cast<LPARAM>(proc), 0, ACM_DRIVERADDF_FUNCTION) ==
                           MMSYSERR_NOERROR;
    }();
    return added;
}

void DecodeThroughAcm(benchmark::State& state, DWORD rate, WORD channels)
{
    const std::vector<unsigned char>& file = Mp3File();
    if (file.empty() || !AddCodec()) {
        state.SkipWithError("no MP3 file or codec");
        return;
    }
    MPEGLAYER3WAVEFORMAT source = {};
    source.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    source.wfx.nChannels = 1;
    source.wfx.nSamplesPerSec = 22050;
    source.wfx.nAvgBytesPerSec = 8000;
    source.wfx.nBlockAlign = 1;
    source.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    WAVEFORMATEX pcm = {};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = channels;
    pcm.nSamplesPerSec = rate;
    pcm.wBitsPerSample = 16;
    pcm.nBlockAlign = (WORD)(channels * 2);
    pcm.nAvgBytesPerSec = rate * pcm.nBlockAlign;
    std::vector<unsigned char> input(file);
    std::vector<unsigned char> output(rate * channels * 2 * 11);
    size_t produced = 0;
    for (auto _ : state) {
        HACMSTREAM stream = nullptr;
        acmStreamOpen(&stream, nullptr, &source.wfx, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME);
        ACMSTREAMHEADER h = {};
        h.cbStruct = sizeof(h);
        h.pbSrc = input.data();
        h.cbSrcLength = (DWORD)input.size();
        h.pbDst = output.data();
        h.cbDstLength = (DWORD)output.size();
        acmStreamPrepareHeader(stream, &h, 0);
        acmStreamConvert(stream, &h, 0);
        produced = h.cbDstLengthUsed;
        acmStreamUnprepareHeader(stream, &h, 0);
        acmStreamClose(stream, 0);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)file.size());
    state.counters["pcm_bytes"] = (double)produced;
}

void Mp3ThroughAcmNativeFormat(benchmark::State& state) { DecodeThroughAcm(state, 44100, 2); }
void Mp3ThroughAcmTo22050Mono(benchmark::State& state) { DecodeThroughAcm(state, 22050, 1); }

void Mp3BareMpg123(benchmark::State& state)
{
    const std::vector<unsigned char>& file = Mp3File();
    if (file.empty()) {
        state.SkipWithError("no MP3 file");
        return;
    }
    std::vector<unsigned char> output(44100 * 4 * 11);
    size_t produced = 0;
    for (auto _ : state) {
        int error = 0;
        mpg123_handle* h = mpg123_new(nullptr, &error);
        mpg123_param(h, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
        mpg123_open_feed(h);
        size_t done = 0;
        size_t total = 0;
        int rc = mpg123_decode(h, file.data(), file.size(), output.data(), output.size(), &done);
        total += done;
        while (rc == MPG123_OK || rc == MPG123_NEW_FORMAT) {
            rc = mpg123_decode(h, nullptr, 0, output.data() + total, output.size() - total, &done);
            total += done;
        }
        produced = total;
        mpg123_delete(h);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)file.size());
    state.counters["pcm_bytes"] = (double)produced;
}

}  // namespace

BENCHMARK(Mp3BareMpg123)->Unit(benchmark::kMillisecond);
BENCHMARK(Mp3ThroughAcmNativeFormat)->Unit(benchmark::kMillisecond);
BENCHMARK(Mp3ThroughAcmTo22050Mono)->Unit(benchmark::kMillisecond);
