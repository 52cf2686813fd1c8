// Recognition time after the end of speech: the feeding call in which the kit decides that
// an utterance has ended returns only after the result was delivered, so that call's
// duration is the wait the child feels on top of the reaction time. Reference: the
// acoustic pass over the same utterance alone (the phone loop, every senone computed),
// which the recognition cannot go below.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "speechkit/Engine.h"
#include "speechkit/Recognizer.h"
#include "speechkit/Resampler.h"

using namespace speechkit;

namespace {

std::vector<int16_t> ReadWave(const std::string& path)
{
    std::vector<int16_t> samples;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return samples;
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    fclose(f);
    size_t pos = 12;
    while (pos + 8 <= data.size()) {
        uint32_t size;
        memcpy(&size, data.data() + pos + 4, 4);
        if (data.compare(pos, 4, "data") == 0) {
            samples.resize(std::min<size_t>(size, data.size() - pos - 8) / 2);
            memcpy(samples.data(), data.data() + pos + 8, samples.size() * 2);
            break;
        }
        pos += 8 + size + (size & 1);
    }
    return samples;
}

// espeak-ng says the text; sox converts it to 11,025 Hz; half a second of quiet line before
// and a second after.
std::vector<int16_t> Spoken(const char* voice, const char* text)
{
    char folder[] = "/tmp/speechkit-bench-XXXXXX";
    if (!mkdtemp(folder))
        return {};
    const std::string raw = std::string(folder) + "/a.wav", wav = std::string(folder) + "/b.wav";
    const std::string cmd = std::string("espeak-ng -v ") + voice + " -w '" + raw + "' '" + text +
                            "' && sox -R '" + raw + "' -r 11025 -b 16 -c 1 '" + wav + "'";
    std::vector<int16_t> speech;
    if (system(cmd.c_str()) == 0)
        speech = ReadWave(wav);
    unlink(raw.c_str());
    unlink(wav.c_str());
    rmdir(folder);
    std::vector<int16_t> audio(5512, 0);
    audio.insert(audio.end(), speech.begin(), speech.end());
    audio.resize(audio.size() + 11025, 0);
    uint32_t seed = 1;
    for (auto& v : audio) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<int16_t>(std::clamp(v + static_cast<int>((seed >> 16) % 41) - 20, -32768, 32767));
    }
    return audio;
}

struct Probe {
    bool result = false;
};

int32_t OnNotify(ASR_HANDLE, void* user, uint16_t code, int32_t, int32_t)
{
    if (code == ASR_NOTIFY_RESULT)
        static_cast<Probe*>(user)->result = true;
    return 0;
}

std::unique_ptr<CKitEngine> MakeEngine(Probe& probe, const std::vector<std::string>& words, const char* language)
{
    std::string message;
    std::unique_ptr<CRecognizer> recognizer = TakeRecognizer(&message);
    if (!recognizer)
        return nullptr;
    CEngineCallbacks cb;
    cb.onNotify = &OnNotify;
    cb.userData = &probe;
    cb.publish = [](std::shared_ptr<CResultData>) -> ASR_HANDLE { return 1; };
    auto engine = std::make_unique<CKitEngine>(1, std::move(recognizer), cb);
    CKitEngine::ActiveContext ctx;
    ctx.id = 1;
    ctx.language = language;
    for (const auto& w : words)
        ctx.words.push_back(CKitWord{"Word", w, ""});
    engine->Activate({ctx});
    ASR_WAVE_FORMAT f{1, 1, 11025, 22050, 2};
    engine->OpenAcquisition(f, 0);
    return engine;
}

void BM_ResultAfterEndOfSpeech(benchmark::State& state, const char* voice, const char* language,
                               std::vector<std::string> words, const char* said)
{
    static std::vector<int16_t> audio;
    audio = Spoken(voice, said);
    Probe probe;
    std::unique_ptr<CKitEngine> engine = MakeEngine(probe, words, language);
    if (!engine || audio.empty()) {
        state.SkipWithError("no recognizer or no speech");
        return;
    }
    for (auto _ : state) {
        probe.result = false;
        engine->Start();
        double latency = 0;
        for (size_t off = 0; off < audio.size() && !probe.result; off += 220) {
            const auto t0 = std::chrono::steady_clock::now();
            engine->Feed(audio.data() + off, std::min<size_t>(220, audio.size() - off));
            latency = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        engine->Stop();
        if (!probe.result) {
            state.SkipWithError("no result");
            break;
        }
        state.SetIterationTime(latency);
    }
    GiveBackRecognizer(engine->TakeRecognizer());
}

void BM_SentenceAtEndOfAudio(benchmark::State& state)
{
    const std::vector<int16_t> audio = Spoken("en-gb", "how I wonder what you are");
    Probe probe;
    std::unique_ptr<CKitEngine> engine =
        MakeEngine(probe, {"twinkle twinkle little star", "how I wonder what you are"}, "British English");
    if (!engine || audio.empty()) {
        state.SkipWithError("no recognizer or no speech");
        return;
    }
    engine->SetMode(ASR_MODE_WHOLE_AUDIO);
    for (auto _ : state) {
        engine->Start();
        engine->Feed(audio.data(), audio.size());
        const auto t0 = std::chrono::steady_clock::now();
        engine->EndOfAudio();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        engine->Stop();
    }
    GiveBackRecognizer(engine->TakeRecognizer());
}

// The reference: only the acoustic pass over a word's utterance (1.5 s at 16 kHz).
void BM_AcousticPassAlone(benchmark::State& state)
{
    const std::vector<int16_t> audio = Spoken("en-us", "yellow");
    std::string message;
    std::unique_ptr<CRecognizer> recognizer = TakeRecognizer(&message);
    if (!recognizer || audio.empty()) {
        state.SkipWithError("no recognizer or no speech");
        return;
    }
    const std::vector<int16_t> audio16 = ResampleToModel(audio.data(), audio.size(), 11025, 0.5f);
    for (auto _ : state) {
        LoopResult loop;
        std::vector<Alignment> none;
        recognizer->Decoder().Decode(audio16, {}, loop, none);
        benchmark::DoNotOptimize(loop.score);
    }
    GiveBackRecognizer(std::move(recognizer));
}

}  // namespace

BENCHMARK_CAPTURE(BM_ResultAfterEndOfSpeech, FiveWordsAmerican, "en-us", "American English",
                  std::vector<std::string>{"red", "yellow", "green", "blue", "orange"}, "yellow")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResultAfterEndOfSpeech, FiveWordsBritish, "en-gb", "British English",
                  std::vector<std::string>{"cat", "dog", "horse", "25", "H"}, "horse")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SentenceAtEndOfAudio)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcousticPassAlone)->Unit(benchmark::kMillisecond);
