// The magic spell game's voice chain on a 2 s carrier and a 1 s word (both normalised and
// high-passed, the envelopes, the trim, the join and the echo) against one high-pass pass
// over the joined samples, in the same run. The goal is at most 6 times the reference: the
// chain runs again for every sentence and question.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "games/MagicSpell/MagicSpell.h"
#include "media/WaveTreatment.h"

namespace {

const int kCarrier = 2 * magicspell::kRate;
const int kWord = magicspell::kRate;

// A voice-like signal: a harmonic tone under a slow envelope, after 'silence' samples.
std::vector<short> Speech(int count, int silence)
{
    std::vector<short> s(size_t(count), 0);
    for (int i = silence; i < count; ++i) {
        const double t = double(i) / magicspell::kRate;
        const double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * 3 * t);
        s[size_t(i)] = short(9000 * envelope * (std::sin(2 * M_PI * 180 * t) + 0.4 * std::sin(2 * M_PI * 540 * t)));
    }
    return s;
}

void BM_VoiceChain(benchmark::State& state)
{
    const std::vector<short> carrier = Speech(kCarrier, 0), word = Speech(kWord, kWord / 5);
    for (auto _ : state) {
        std::vector<short> c = carrier, w = word;
        std::vector<short> joined = magicspell::JoinVoice(c, w, false, true);
        benchmark::DoNotOptimize(joined.data());
    }
}
BENCHMARK(BM_VoiceChain)->Unit(benchmark::kMillisecond);

void BM_OneFilterPassReference(benchmark::State& state)
{
    const std::vector<short> joined = Speech(kCarrier + kWord, 0);
    CWaveTreatment treatment;
    for (auto _ : state) {
        std::vector<short> s = joined;
        treatment.Filter(magicspell::kRate, 100, 70, int(s.size()), s.data(), nullptr);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_OneFilterPassReference)->Unit(benchmark::kMillisecond);

}  // namespace
