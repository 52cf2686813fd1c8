// The recognizer behind the kit: PocketSphinx with the US English acoustic model.
//
// One utterance is scored in two passes over the same frames. The first runs a free loop
// of the model's phones over the audio and keeps every senone score of every frame (all
// senones are computed, so scores are comparable between passes). The second aligns
// each candidate word or sentence on those stored scores through the phone network of
// its pronunciations (Aligner.h); aligning needs no new acoustic computation, so it costs
// a fraction of a millisecond per candidate. A candidate's distance is how much worse its
// alignment scores than the free loop, per frame of its own speech; its phones, each with
// its frames and cost, let the recognizer judge every sound of the word on its own.
//
// The library logs the scores to a file it names itself and cannot take a failed write
// (it reads a null score table on the next frame). The name it writes to is a pipe of the
// decoder's own, drained while the utterance is decoded: the scores never touch the disk,
// so a full disk or a limit on file sizes cannot reach it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "speechkit/AcousticModel.h"
#include "speechkit/Aligner.h"
#include "speechkit/Pronunciation.h"

typedef struct ps_decoder_s ps_decoder_t;

namespace speechkit {

struct LoopResult {
    long score = 0;       // acoustic score of the free phone loop (the model's log units)
    int frames = 0;       // frames of the utterance
    int speechFrames = 0; // frames the loop gave to phones other than silence
    std::vector<AlignedPhone> phones;  // the loop's own phones, silences included
};

struct Alignment {
    bool aligned = false;  // the network reached its end; false: the candidate cannot match
    long score = 0;        // acoustic score of the best path
    int speechFrames = 0;  // frames of the candidate's words (silence left out)
    int firstFrame = 0, lastFrame = 0;
    double distance = 0;   // (loop - alignment) per speech frame, in the model's log units
    // The phone that falls furthest behind the loop over its own frames, per frame:
    // a wrong word often fits well but for one sound squeezed into a few frames.
    double worstPhone = 0;
    // The same on average over the candidate's phones: each phone counts once, however
    // long it lasts, so one missing or replaced sound weighs in proportion to the word.
    double meanPhone = 0;
    // Behind the loop over the frames from the word's first sound to its last only, per
    // frame: what comes before and after (a noise, other voices) left out.
    double spanDistance = 0;
    std::vector<AlignedPhone> phones;  // the path, silences included
};

class CDecoder {
public:
    // Loads the model; null when it cannot (the message says why).
    static std::unique_ptr<CDecoder> Create(std::string* message);
    ~CDecoder();

    // Every pronunciation the model's dictionary has for a lower-case word.
    std::vector<std::string> Lookup(const std::string& word);

    // Makes the phone network of one candidate ready; returns its key, empty when no path
    // of the pronunciations can be built. Networks are kept for reuse.
    std::string Prepare(const std::vector<PronPath>& paths);

    // Scores one utterance (16 kHz) against the given prepared candidates. The networks may
    // be another decoder's (of the same model): several decoders then score one utterance at
    // once, each on its own thread, while nobody prepares new candidates.
    bool Decode(const std::vector<int16_t>& audio, const std::vector<std::string>& keys,
                LoopResult& loop, std::vector<Alignment>& alignments,
                const CDecoder* networks = nullptr);

    const CAcousticModel& Model() const { return m_model; }

private:
    CDecoder() = default;
    bool Init(std::string* message);
    bool ParseSenoneLog(const std::vector<char>& data, SenoneScores& scores) const;
    void Resynchronise();
    // Starts an utterance with its score log on the pipe; what is already in it goes to 'log'.
    bool StartUtterance(std::vector<char>& log);

    ps_decoder_t* m_loop = nullptr;    // phone loop, logs senone scores, holds the dictionary
    CAcousticModel m_model;
    std::string m_workDir;             // private folder of the senone log's pipe
    int m_logReader = -1;              // read end of the pipe, open while the decoder lives
    unsigned m_utterances = 0;         // utterances started: the library names its log after it
    std::map<std::string, std::unique_ptr<CPhoneNetwork>> m_networks;  // key -> network
};

}  // namespace speechkit
