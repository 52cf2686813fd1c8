// Forced alignment of a candidate's pronunciations on logged senone scores.
//
// A candidate's paths (Pronunciation.h) become a network of context-dependent phone
// models: each spoken word between the phones that may stand next to it (silence
// included), optional silence before, between and after the words. A Viterbi pass over
// the utterance's senone scores finds the best way through and tells, phone by phone,
// which frames it took and what they cost, so that each phone can be judged on its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "speechkit/AcousticModel.h"
#include "speechkit/Pronunciation.h"

namespace speechkit {

// Senone scores of an utterance, frame by frame (the model's units, lower is better).
struct SenoneScores {
    int frames = 0;
    size_t senones = 0;
    std::vector<int16_t> values;  // frames x senones
    const int16_t* Frame(int t) const { return values.data() + static_cast<size_t>(t) * senones; }
};

struct AlignedPhone {
    int phone = 0;        // context-independent phone number
    bool silence = false;
    int first = 0, last = 0;  // frames
    int64_t cost = 0;     // acoustic and transition cost of those frames
};

struct AlignResult {
    bool aligned = false;
    int64_t cost = 0;
    std::vector<AlignedPhone> phones;  // in time order, silences included
};

class CPhoneNetwork {
public:
    // Null when no path of the pronunciations has a phone the model knows in every slot.
    static std::unique_ptr<CPhoneNetwork> Build(const CAcousticModel& model, const std::vector<PronPath>& paths);

    AlignResult Align(const SenoneScores& scores) const;
    size_t Nodes() const { return m_nodes.size(); }

private:
    struct Node {
        PhoneModel model;
        int phone = 0;
        bool silence = false;
        std::vector<int> next;
    };
    const CAcousticModel* m_model = nullptr;
    std::vector<Node> m_nodes;
    std::vector<int> m_starts;
    std::vector<bool> m_final;
};

}  // namespace speechkit
