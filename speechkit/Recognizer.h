// One utterance in, ranked hypotheses with scores on the kit's 0..10000 scale out.
//
// Scores follow from the decoder's distance to the free phone loop (Decoder.h), with
// a phone that falls far behind the loop on its own frames counted against its word: a
// clear right answer lands above 6,220 (the lowest passing note of the classic scale
// starts there) and usually well above; a wrong word, a mumble or noise falls below, even
// when it is the only word listed. The tolerance (engine parameter 2, 150 unless set)
// scales distances: a higher tolerance forgives more.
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

struct UtteranceResult {
    std::vector<Hypothesis> hypotheses;  // best first
    bool decodeFailed = false;
};

class CRecognizer {
public:
    static std::unique_ptr<CRecognizer> Create(std::string* message);

    // Pronounces and builds the grammar of each candidate that lacks one.
    void Prepare(std::vector<Candidate>& candidates);

    // 'samples' at 'rate' hold the utterance with a little silence around it.
    UtteranceResult Recognize(const int16_t* samples, size_t count, unsigned rate,
                              const std::vector<Candidate>& candidates, int tolerance);

    // Distance (per frame, the decoder's units) to score.
    static int16_t ScoreFromDistance(double distance);

    CDecoder& Decoder() { return *m_decoder; }

private:
    std::unique_ptr<CDecoder> m_decoder;
    std::unique_ptr<CPronouncer> m_pronouncer;
};

// Recognizers are slow to build (the model loads twice) and are kept for the next engine.
std::unique_ptr<CRecognizer> TakeRecognizer(std::string* message);
void GiveBackRecognizer(std::unique_ptr<CRecognizer> recognizer);

}  // namespace speechkit
