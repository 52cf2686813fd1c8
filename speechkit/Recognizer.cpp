#include "speechkit/Recognizer.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <mutex>
#include <numeric>
#include <thread>

#include "speechkit/AsrApi.h"
#include "speechkit/Endpointer.h"
#include "speechkit/Resampler.h"

namespace speechkit {

namespace {

// Share of the mirrored band put above the program's 5.5 kHz (see Resampler.h).
constexpr float kBandExtension = 0.5f;
// Below this many voiced 10 ms steps an utterance is noise, not a word.
constexpr size_t kMinVoiced = 4;
// A best word further behind the free phone loop than this, relative to the loop's own
// score per frame, is far from every word of the list: the utterance is no answer. Relative,
// so that a voice unlike the model's is judged by its score, not rejected for its voice.
constexpr double kFarFromEveryWord = 3;
// Sounds a child makes before or instead of an answer.
const char* const kFillers[] = {"um", "er", "hmm"};
constexpr size_t kMaxHypotheses = 5;
// What a factor must gain per frame and per step away from 1 to be chosen.
constexpr double kWarpPrior = 2;

// Confidence: a logistic curve over how far the word's alignment falls behind the free
// phone loop (per frame of its speech) and how far its phones fall behind on their own
// frames (on average: each sound counts once), both relative to what the loop itself scores
// per frame of the utterance (a voice unlike the model's puts the loop and every word far
// from it alike), and, when the list holds other words, how far it is ahead of the best of
// them (per frame of the utterance). Fitted on the tuning words and voices of the
// development corpus (tools/speech-corpus/fit_calibration.py), with the two biases putting
// note 11 where the tuning half's acceptance meets its refusal; the held-out words and
// voices only measure it. Distances beyond the clip are as bad as it gets.
constexpr double kBiasInList = 1.740967;
constexpr double kBiasAlone = 2.594008;
constexpr double kPerDistance = -0.477210;
constexpr double kPerMeanPhone = -1.879137;
constexpr double kRelativeClip = 6;
constexpr double kLoopFloor = 5;  // a loop scoring better per frame counts as this
constexpr double kPerMargin = 0.122483;
constexpr double kMarginClip = 30;

std::atomic<int> g_decoderThreads{4};
std::mutex g_poolLock;
std::vector<std::unique_ptr<CRecognizer>>& Pool()
{
    static std::vector<std::unique_ptr<CRecognizer>> s_pool;
    return s_pool;
}

Hypothesis Marker(const char* text)
{
    Hypothesis h;
    h.text = text;
    h.rejection = true;
    return h;
}

}  // namespace

std::unique_ptr<CRecognizer> CRecognizer::Create(std::string* message)
{
    std::unique_ptr<CRecognizer> r(new CRecognizer());
    r->m_decoder = CDecoder::Create(message);
    if (!r->m_decoder)
        return nullptr;
    for (int i = 1; i < g_decoderThreads; ++i) {
        std::unique_ptr<CDecoder> helper = CDecoder::Create(nullptr);
        if (!helper)
            break;
        r->m_helpers.push_back(std::move(helper));
    }
    CDecoder* decoder = r->m_decoder.get();
    r->m_pronouncer = std::make_unique<CPronouncer>(
        [decoder](const std::string& word) { return decoder->Lookup(word); });
    return r;
}

int16_t CRecognizer::ScoreFromFit(double distance, double meanPhone, double margin, bool alone,
                                  double loopPerFrame)
{
    // Each distance only ever lowers (the margin: raises) the score: the curve is monotone.
    const double loop = std::max(-loopPerFrame, kLoopFloor);
    double z = alone ? kBiasAlone : kBiasInList + kPerMargin * std::min(margin, kMarginClip);
    z += kPerDistance * std::min(std::max(distance, 0.0) / loop, kRelativeClip) +
         kPerMeanPhone * std::min(std::max(meanPhone, 0.0) / loop, kRelativeClip);
    const double p = 1.0 / (1.0 + std::exp(-z));
    return static_cast<int16_t>(std::lround(10000 * p));
}

const std::vector<std::string>& CRecognizer::FillerKeys(Accent accent)
{
    const int a = accent == Accent::British ? 0 : 1;
    if (!m_fillersPrepared[a]) {
        m_fillersPrepared[a] = true;
        std::vector<Candidate> fillers;
        for (const char* f : kFillers)
            fillers.push_back(Candidate{f, "", accent, ""});
        Prepare(fillers);
        for (const Candidate& f : fillers)
            if (!f.key.empty())
                m_fillerKeys[a].push_back(f.key);
    }
    return m_fillerKeys[a];
}

void CRecognizer::Prepare(std::vector<Candidate>& candidates)
{
    for (auto& c : candidates) {
        if (!c.key.empty())
            continue;
        const std::vector<PronPath> paths = m_pronouncer->Pronounce(c.text, c.transcription, c.accent);
        if (!paths.empty())
            c.key = m_decoder->Prepare(paths);
    }
}

std::vector<double> CRecognizer::WarpFactors(double known)
{
    std::vector<double> out;
    const int steps = static_cast<int>(std::lround((kWarpHighest - kWarpLowest) / kWarpStep));
    for (int i = 0; i <= steps; ++i) {
        const double f = kWarpLowest + i * kWarpStep;
        if (known <= 0 || std::fabs(f - known) <= kWarpStep * 1.01)
            out.push_back(f);
    }
    return out;
}

UtteranceResult CRecognizer::Recognize(const int16_t* samples, size_t count, unsigned rate,
                                       const std::vector<Candidate>& candidates, int tolerance,
                                       double* speakerWarp)
{
    UtteranceResult result;
    if (count == 0 || CountVoicedFrames(samples, count, rate) < kMinVoiced) {
        result.hypotheses.push_back(Marker(ASR_NOSPEECH_TEXT));
        return result;
    }
    std::vector<std::string> keys;
    std::vector<size_t> which;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].key.empty())
            continue;
        keys.push_back(candidates[i].key);
        which.push_back(i);
    }
    if (keys.empty()) {
        result.hypotheses.push_back(Marker(ASR_REJECT_TEXT));
        return result;
    }
    // The fillers are aligned after the list's words, and set apart once decoded.
    const size_t listed = keys.size();
    for (const std::string& k : FillerKeys(candidates[which.front()].accent))
        keys.push_back(k);
    // Each factor is the sound taken as if it had been recorded at that share of its rate:
    // every frequency scales with it. The factor whose best alignment fits best per frame wins.
    const std::vector<double> factors = WarpFactors(speakerWarp ? *speakerWarp : 0);
    struct Trial {
        bool decoded = false;
        LoopResult loop;
        std::vector<Alignment> alignments;
        std::vector<Alignment> fillers;
    };
    std::vector<Trial> trials(factors.size());
    auto run = [&](CDecoder& decoder, size_t first, size_t stride) {
        for (size_t i = first; i < factors.size(); i += stride) {
            const unsigned heardAt = static_cast<unsigned>(std::lround(rate * factors[i]));
            const std::vector<int16_t> audio = ResampleToModel(samples, count, heardAt, kBandExtension);
            Trial& t = trials[i];
            t.decoded = decoder.Decode(audio, keys, t.loop, t.alignments, m_decoder.get()) && t.loop.frames > 0 &&
                        t.alignments.size() == keys.size();
            if (t.decoded) {
                t.fillers.assign(t.alignments.begin() + static_cast<std::ptrdiff_t>(listed), t.alignments.end());
                t.alignments.resize(listed);
            }
        }
    };
    const size_t workers = std::min(factors.size(), m_helpers.size() + 1);
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers; ++w)
        threads.emplace_back(run, std::ref(*m_helpers[w - 1]), w, workers);
    run(*m_decoder, 0, workers);
    for (auto& t : threads)
        t.join();
    LoopResult loop;
    std::vector<Alignment> alignments, fillers;
    bool decoded = false;
    double bestFit = 0;
    for (size_t i = 0; i < factors.size(); ++i) {
        Trial& t = trials[i];
        if (!t.decoded)
            continue;
        double fit = -1e300;
        for (const Alignment& x : t.alignments)
            if (x.aligned)
                fit = std::max(fit, static_cast<double>(x.score) / t.loop.frames);
        // A voice is taken as heard unless another factor fits clearly better.
        fit -= kWarpPrior * std::fabs(factors[i] - 1.0) / kWarpStep;
        if (!decoded || fit > bestFit) {
            decoded = true;
            bestFit = fit;
            loop = t.loop;
            alignments = t.alignments;
            fillers = t.fillers;
            result.warp = factors[i];
        }
    }
    if (!decoded) {
        result.decodeFailed = true;
        result.hypotheses.push_back(Marker(ASR_NOSPEECH_TEXT));
        return result;
    }
    if (speakerWarp)
        *speakerWarp = result.warp;
    auto fitsOf = [&](const LoopResult& l, const std::vector<Alignment>& a) {
        std::vector<CandidateFit> fits(candidates.size());
        for (size_t k = 0; k < a.size(); ++k) {
            CandidateFit& f = fits[which[k]];
            f.aligned = a[k].aligned;
            f.distance = a[k].distance;
            f.worstPhone = a[k].worstPhone;
            f.meanPhone = a[k].meanPhone;
            f.perFrame = static_cast<double>(a[k].score) / l.frames;
            f.spanDistance = a[k].spanDistance;
            f.frames = l.frames;
            f.speechFrames = a[k].speechFrames;
            f.loopPerFrame = static_cast<double>(l.score) / l.frames;
        }
        return fits;
    };
    result.fits = fitsOf(loop, alignments);
    for (size_t i = 0; i < factors.size(); ++i)
        if (trials[i].decoded)
            result.trials.emplace_back(factors[i], fitsOf(trials[i].loop, trials[i].alignments));
    std::vector<size_t> order;
    for (size_t k = 0; k < alignments.size(); ++k)
        if (alignments[k].aligned)
            order.push_back(k);
    if (order.empty()) {
        result.hypotheses.push_back(Marker(ASR_REJECT_TEXT));
        return result;
    }
    // Distances scale with the tolerance: a higher one forgives more.
    const double scale = 150.0 / std::clamp(tolerance, 50, 600);
    std::vector<int16_t> scores(alignments.size(), 0);
    for (size_t k : order) {
        const Alignment& a = alignments[k];
        bool other = false;
        double best = 0;
        for (size_t j : order)
            if (j != k && (!other || alignments[j].score > best)) {
                other = true;
                best = static_cast<double>(alignments[j].score);
            }
        const double margin = other ? (static_cast<double>(a.score) - best) / loop.frames : 0;
        scores[k] = ScoreFromFit(a.distance * scale, a.meanPhone * scale, margin, !other,
                                 static_cast<double>(loop.score) / loop.frames);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return scores[a] > scores[b]; });
    for (size_t k : order) {
        if (result.hypotheses.size() >= kMaxHypotheses)
            break;
        const Alignment& a = alignments[k];
        const Candidate& c = candidates[which[k]];
        Hypothesis h;
        h.text = c.text;
        h.score = scores[k];
        h.startMs = static_cast<uint32_t>(a.firstFrame) * 10;
        h.endMs = static_cast<uint32_t>(a.lastFrame + 1) * 10;
        h.frames = static_cast<uint32_t>(a.speechFrames);
        h.words = static_cast<uint16_t>(std::max<size_t>(1, CPronouncer::Tokens(c.text).size()));
        result.hypotheses.push_back(h);
    }
    // A rejected utterance carries its marker alone: a word behind it would read as heard.
    const size_t top = order.front();
    // A filler counts when it fits the utterance better and its own sounds as closely: a
    // short filler over a word's voiced start leaves the rest to silence, and fits poorly.
    bool filler = false;
    for (const Alignment& f : fillers)
        filler = filler || (f.aligned && f.score >= alignments[top].score &&
                            f.distance <= alignments[top].distance);
    const double loopPerFrame = std::max(-static_cast<double>(loop.score) / loop.frames, kLoopFloor);
    const bool far = alignments[top].distance * scale / loopPerFrame >= kFarFromEveryWord;
    if (filler || far)
        result.hypotheses.assign(1, Marker(ASR_REJECT_TEXT));
    return result;
}

void SetDecoderThreads(int threads)
{
    g_decoderThreads = std::clamp(threads, 1, 8);
}

std::unique_ptr<CRecognizer> TakeRecognizer(std::string* message)
{
    {
        std::lock_guard<std::mutex> lock(g_poolLock);
        auto& pool = Pool();
        if (!pool.empty()) {
            std::unique_ptr<CRecognizer> r = std::move(pool.back());
            pool.pop_back();
            return r;
        }
    }
    return CRecognizer::Create(message);
}

void GiveBackRecognizer(std::unique_ptr<CRecognizer> recognizer)
{
    if (!recognizer)
        return;
    std::lock_guard<std::mutex> lock(g_poolLock);
    // Two are enough for the program's one engine and a language switch.
    if (Pool().size() < 2)
        Pool().push_back(std::move(recognizer));
}

}  // namespace speechkit
