// What the kit needs of the acoustic model's files beyond what the decoder library shows:
// which senones make up each phone in its context (the binary model definition) and the
// cost of each state transition (the transition matrices). With the senone scores that the
// phone loop logs for every frame, that is enough to align any pronunciation exactly.
//
// Costs are in the senone scores' own units: negated natural logarithms in base 1.0001,
// shifted right by 10 bits (about a tenth of a nat), lower is better.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace speechkit {

// Where a phone stands in its word, as the model definition tells them apart.
enum class WordPosition { Internal = 0, Begin = 1, End = 2, Single = 3 };

struct PhoneModel {
    uint16_t senones[3] = {0, 0, 0};  // one per emitting state
    uint16_t tmat = 0;
};

class CAcousticModel {
public:
    static constexpr int kStates = 3;

    // Reads "mdef" and "transition_matrices" from the model's folder.
    bool Load(const std::string& folder, std::string* message);

    // Context-independent phone number of a name ("AE", "SIL"), -1 when unknown.
    int PhoneId(const std::string& name) const;
    const std::string& PhoneName(int id) const { return m_names[static_cast<size_t>(id)]; }
    int Silence() const { return m_silence; }
    int PhoneCount() const { return static_cast<int>(m_names.size()); }
    bool IsFiller(int id) const { return m_filler[static_cast<size_t>(id)]; }
    size_t SenoneCount() const { return m_senones; }

    // The model of 'base' between 'left' and 'right'; when the model has no such
    // triphone: the same in another word position, then with silence for the word's
    // outer contexts, then the context-independent phone.
    PhoneModel Phone(int base, int left, int right, WordPosition position) const;
    PhoneModel Ci(int base) const;

    // Cost of staying in emitting state 'state' and of leaving it for the next one (or
    // the phone's exit after the last state); a move the matrix forbids costs kForbidden.
    int StayCost(int tmat, int state) const { return m_stay[static_cast<size_t>(tmat * kStates + state)]; }
    int MoveCost(int tmat, int state) const { return m_move[static_cast<size_t>(tmat * kStates + state)]; }
    static constexpr int kForbidden = 1 << 20;

private:
    bool ReadDefinition(const std::string& path, std::string* message);
    bool ReadTransitions(const std::string& path, std::string* message);
    int Find(int base, int left, int right, int position) const;
    PhoneModel FromSequence(int phoneIndex) const;

    std::vector<std::string> m_names;
    std::vector<bool> m_filler;
    int m_silence = -1;
    size_t m_senones = 0;
    size_t m_tmats = 0;
    // Per phone entry (context-independent ones first): senone sequence and matrix.
    std::vector<int32_t> m_sequence;
    std::vector<int32_t> m_tmatOf;
    std::vector<uint16_t> m_sequences;  // kStates senones per sequence
    // (position, base, left, right) packed -> phone entry.
    std::map<uint32_t, int> m_triphones;
    std::vector<int> m_stay, m_move;
};

}  // namespace speechkit
