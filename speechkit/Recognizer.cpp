#include "speechkit/Recognizer.h"

#include <algorithm>
#include <mutex>
#include <numeric>

#include "speechkit/AsrApi.h"
#include "speechkit/Endpointer.h"
#include "speechkit/Resampler.h"

namespace speechkit {

namespace {

// Share of the mirrored band put above the program's 5.5 kHz (see Resampler.h).
constexpr float kBandExtension = 0.5f;
// Below this many voiced 10 ms steps an utterance is noise, not a word.
constexpr size_t kMinVoiced = 4;
// A best score below this is marked as a rejection.
constexpr int kRejectBelow = 1000;
constexpr size_t kMaxHypotheses = 5;

// A phone may fall this far behind the loop per frame before it counts against its word,
// and then at this weight.
constexpr double kPhoneAllowance = 80;
constexpr double kPhoneWeight = 0.5;

struct Anchor {
    double distance;
    double score;
};
// Distance per frame to score. Nine right words in ten lie below 25, and they pass the
// classic scale (above 6,220) up to 32, where a wrong word said instead rarely comes:
// the passing range ends steeply. Right sentences keep below 15; wrong ones lie beyond
// 36, under the karaoke scale's passing 4,001.
const Anchor kAnchors[] = {{4, 10000}, {10, 9500}, {16, 8680}, {22, 7860}, {27, 7040},
                           {32, 6221}, {36, 4000}, {46, 2000}, {60, 600},  {80, 0}};

double Distance(const Alignment& a)
{
    return a.distance + kPhoneWeight * std::max(0.0, a.worstPhone - kPhoneAllowance);
}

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
    CDecoder* decoder = r->m_decoder.get();
    r->m_pronouncer = std::make_unique<CPronouncer>(
        [decoder](const std::string& word) { return decoder->Lookup(word); });
    return r;
}

int16_t CRecognizer::ScoreFromDistance(double d)
{
    const size_t n = sizeof kAnchors / sizeof kAnchors[0];
    if (d <= kAnchors[0].distance)
        return static_cast<int16_t>(kAnchors[0].score);
    for (size_t i = 1; i < n; ++i) {
        if (d <= kAnchors[i].distance) {
            const Anchor& a = kAnchors[i - 1];
            const Anchor& b = kAnchors[i];
            const double t = (d - a.distance) / (b.distance - a.distance);
            return static_cast<int16_t>(a.score + t * (b.score - a.score));
        }
    }
    return 0;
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

UtteranceResult CRecognizer::Recognize(const int16_t* samples, size_t count, unsigned rate,
                                       const std::vector<Candidate>& candidates, int tolerance)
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
    const std::vector<int16_t> audio = ResampleToModel(samples, count, rate, kBandExtension);
    LoopResult loop;
    std::vector<Alignment> alignments;
    if (!m_decoder->Decode(audio, keys, loop, alignments)) {
        result.decodeFailed = true;
        result.hypotheses.push_back(Marker(ASR_NOSPEECH_TEXT));
        return result;
    }
    std::vector<size_t> order;
    for (size_t k = 0; k < alignments.size(); ++k)
        if (alignments[k].aligned)
            order.push_back(k);
    if (order.empty()) {
        result.hypotheses.push_back(Marker(ASR_REJECT_TEXT));
        return result;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return Distance(alignments[a]) < Distance(alignments[b]);
    });
    const double scale = 150.0 / std::clamp(tolerance, 50, 600);
    for (size_t k : order) {
        if (result.hypotheses.size() >= kMaxHypotheses)
            break;
        const Alignment& a = alignments[k];
        const Candidate& c = candidates[which[k]];
        Hypothesis h;
        h.text = c.text;
        h.score = ScoreFromDistance(Distance(a) * scale);
        h.startMs = static_cast<uint32_t>(a.firstFrame) * 10;
        h.endMs = static_cast<uint32_t>(a.lastFrame + 1) * 10;
        h.frames = static_cast<uint32_t>(a.speechFrames);
        h.words = static_cast<uint16_t>(std::max<size_t>(1, CPronouncer::Tokens(c.text).size()));
        result.hypotheses.push_back(h);
    }
    if (result.hypotheses.front().score < kRejectBelow)
        result.hypotheses.insert(result.hypotheses.begin(), Marker(ASR_REJECT_TEXT));
    return result;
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
