// Mixing voices of different formats for one second of output, against the real-time
// budget: the counter "x_real_time" tells how many seconds of sound are mixed in one
// second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/DirectSound.h"

namespace {

struct Voices {
    IDirectSound* ds = nullptr;
    std::vector<IDirectSoundBuffer*> buffers;

    explicit Voices(int count)
    {
        AudioSelectBackend(AUDIO_BACKEND_HEADLESS);
        DirectSoundCreate(nullptr, &ds, nullptr);
        ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
        // The course's mix: speech and effects at 11025 and 22050 Hz, music at 44100 Hz
        // stereo, some 8-bit; each two seconds long, looping.
        const DWORD rates[] = {11025, 22050, 44100, 22050};
        for (int i = 0; i < count; ++i) {
            WAVEFORMATEX f = {};
            f.wFormatTag = WAVE_FORMAT_PCM;
            f.nSamplesPerSec = rates[i % 4];
            f.nChannels = (WORD)(i % 4 == 2 ? 2 : 1);
            f.wBitsPerSample = (WORD)(i % 5 == 4 ? 8 : 16);
            f.nBlockAlign = (WORD)(f.nChannels * f.wBitsPerSample / 8);
            f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
            DSBUFFERDESC desc = {};
            desc.dwSize = sizeof(desc);
            desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLPOSITIONNOTIFY;
            desc.dwBufferBytes = f.nAvgBytesPerSec * 2;
            desc.lpwfxFormat = &f;
            IDirectSoundBuffer* b = nullptr;
            ds->CreateSoundBuffer(&desc, &b, nullptr);
            void* p = nullptr;
            DWORD n = 0;
            b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
            auto* bytes = static_cast<BYTE*>(p);
            for (DWORD k = 0; k < n; ++k)
                bytes[k] = (BYTE)(std::sin(k * 0.01 * (i + 1)) * 100 + 128);
            b->Unlock(p, n, nullptr, 0);
            b->SetVolume(-300 * (i % 4));
            b->SetPan(((i % 3) - 1) * 2000);
            b->Play(0, 0, DSBPLAY_LOOPING);
            buffers.push_back(b);
        }
    }
    ~Voices()
    {
        for (IDirectSoundBuffer* b : buffers)
            b->Release();
        ds->Release();
    }
};

void MixOneSecond(benchmark::State& state)
{
    Voices voices((int)state.range(0));
    std::vector<SHORT> out(512 * AUDIO_OUTPUT_CHANNELS);
    for (auto _ : state) {
        // As the output device asks for it: 512 frames at a time.
        for (DWORD done = 0; done < AUDIO_OUTPUT_RATE; done += 512) {
            HeadlessAudioRender(out.data(), std::min<DWORD>(512, AUDIO_OUTPUT_RATE - done));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["x_real_time"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(MixOneSecond)->Arg(0)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
