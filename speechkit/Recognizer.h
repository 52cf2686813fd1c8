// One utterance in, ranked hypotheses with scores on the kit's 0..10000 scale out.
//
// The sound is first heard at several frequency warps (a child's voice sits higher than the
// adult voices of the acoustic model) and scored at the one that fits the model best. A
// word's score is a calibrated confidence (ScoreFromFit): a clear right answer lands above
// 6,220 (the lowest passing note of the classic scale starts there); a wrong word, a mumble,
// a filler or noise falls below, even when it is the only word listed. Fillers ("um", "er",
// "hmm") are heard beside every list: an utterance one of them fits better than every word
// is no answer, and carries the rejection marker alone. The tolerance
// (engine parameter 2, 150 unless set) scales distances: a higher tolerance forgives more.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "speechkit/Decoder.h"
#include "speechkit/Pronunciation.h"

namespace speechkit {

struct Candidate {
    std::string text;           // the word as the context holds it
    std::string transcription;  // may be empty
    Accent accent = Accent::American;
    std::string key;            // grammar key once prepared; empty: cannot be said
};

struct Hypothesis {
    std::string text;     // a candidate's text, "###" or "---"
    int16_t score = 0;    // 0..10000
    bool rejection = false;
    uint32_t startMs = 0, endMs = 0;  // speech within the utterance
    uint32_t frames = 0;
    uint16_t words = 0;
};

// How one candidate fits the utterance, at the warp factor chosen.
struct CandidateFit {
    bool aligned = false;
    double distance = 0;    // per speech frame, behind the free phone loop
    double worstPhone = 0;  // the phone furthest behind the loop on its own frames, per frame
    double meanPhone = 0;   // phones behind the loop on their own frames, on average
    double perFrame = 0;    // the alignment's score per frame of the utterance
    double spanDistance = 0;  // behind the loop from the word's first sound to its last
    int frames = 0;           // of the utterance at this factor
    int speechFrames = 0;     // the word's own
    double loopPerFrame = 0;  // the free phone loop's score per frame of the utterance
};

struct UtteranceResult {
    std::vector<Hypothesis> hypotheses;  // best first
    bool decodeFailed = false;
    double warp = 1;                     // frequency warp factor the scores were taken at
    std::vector<CandidateFit> fits;      // one per candidate, in the candidates' order
    // Every factor tried, with the candidates' fits under it (tools that tune the kit).
    std::vector<std::pair<double, std::vector<CandidateFit>>> trials;
};

// Frequency warp factors: 1 hears the sound as it is, a factor below 1 lowers every
// frequency in proportion (a child's shorter vocal tract puts them 15-30 % higher than the
// adult voices the acoustic model learnt from).
constexpr double kWarpLowest = 0.80, kWarpHighest = 1.10, kWarpStep = 0.05;

class CRecognizer {
public:
    static std::unique_ptr<CRecognizer> Create(std::string* message);

    // Pronounces and builds the grammar of each candidate that lacks one.
    void Prepare(std::vector<Candidate>& candidates);

    // 'samples' at 'rate' hold the utterance with a little silence around it. The warp
    // factor is searched on the alignment of the candidates: around 'speakerWarp' when the
    // speaker is known (not 0), over the whole range otherwise; the factor found is kept
    // there for the speaker's next utterance.
    UtteranceResult Recognize(const int16_t* samples, size_t count, unsigned rate,
                              const std::vector<Candidate>& candidates, int tolerance,
                              double* speakerWarp = nullptr);

    // The factors tried for a speaker heard at 'known' (0: not heard yet).
    static std::vector<double> WarpFactors(double known);

    // Score 0..10000 of a word from its fit (the decoder's units per frame): its distance to
    // the free phone loop and its phones' mean distance, each against the loop's own score
    // per frame of the utterance ('loopPerFrame', below 0), and its margin over the best
    // other word of the list unless it is alone. Never rises when a distance grows, never
    // falls when the margin grows.
    static int16_t ScoreFromFit(double distance, double meanPhone, double margin, bool alone,
                                double loopPerFrame);

    CDecoder& Decoder() { return *m_decoder; }

private:
    // The fillers' grammar keys in the accent, prepared on first use.
    const std::vector<std::string>& FillerKeys(Accent accent);

    std::unique_ptr<CDecoder> m_decoder;
    // Further decoders of the same model: the warp factors are scored side by side.
    std::vector<std::unique_ptr<CDecoder>> m_helpers;
    std::unique_ptr<CPronouncer> m_pronouncer;
    std::vector<std::string> m_fillerKeys[2];
    bool m_fillersPrepared[2] = {false, false};
};

// Decoders a recognizer made from now on scores warp factors with at once (1..8; 4 unless
// set). Tools that run many recognizers side by side set 1.
void SetDecoderThreads(int threads);

// Recognizers are slow to build (the model loads twice) and are kept for the next engine.
std::unique_ptr<CRecognizer> TakeRecognizer(std::string* message);
void GiveBackRecognizer(std::unique_ptr<CRecognizer> recognizer);

}  // namespace speechkit
