// A recognition engine of the kit: its parameters, the contexts and words it listens for,
// its audio acquisition and the callbacks through which it reports.
//
// Life of a recognition: the acquisition is opened with a format, recognition starts
// (state Sleep: waiting for speech), audio is fed. With live input (modes 2 and 3) each
// utterance is found by the end-pointer: its start is reported as Run, its end (after
// the reaction time of silence) as Processing, then a signal-quality notification when
// the sound was poor, then the result; the engine goes on listening for another
// utterance until it is stopped. With whole audio (mode 0) nothing is reported while
// audio is fed; the end of the audio finds the speech in it and reports Run, Processing
// and the result, then Idle. The end of the audio always gives one result per
// recognition: "---" when no speech was heard.
//
// Everything runs on the thread that calls in, inside the call; callbacks may call back
// into the kit.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "speechkit/AsrApi.h"
#include "speechkit/Endpointer.h"
#include "speechkit/KitDatabase.h"
#include "speechkit/Recognizer.h"

namespace speechkit {

// What a notification hands out: the 6-byte header (item 3) and the hypothesis records
// (item 4), laid out as AsrApi.h describes.
struct CResultData {
    ASR_HANDLE engine = 0;
    std::vector<uint8_t> header;
    std::vector<std::vector<uint8_t>> records;
};

struct CEngineCallbacks {
    ASR_ERROR_CALLBACK onError = nullptr;
    ASR_STATE_CALLBACK onState = nullptr;
    ASR_NOTIFY_CALLBACK onNotify = nullptr;
    void* userData = nullptr;
    // Gives result data a handle for the notification; the kit's table owns it.
    std::function<ASR_HANDLE(std::shared_ptr<CResultData>)> publish;
    // True once the engine was released from inside a callback: stop at once.
    std::function<bool()> released;
};

class CKitEngine {
public:
    CKitEngine(ASR_HANDLE handle, std::unique_ptr<CRecognizer> recognizer, CEngineCallbacks callbacks);
    ~CKitEngine();

    int SetParameter(int32_t id, int32_t value);
    int SetMode(int32_t mode);
    int OpenAcquisition(const ASR_WAVE_FORMAT& format, int32_t source);
    int EndAcquisition();
    int Start();
    int Stop();
    int Feed(const int16_t* samples, size_t count);
    int EndOfAudio();

    struct ActiveContext {
        uint64_t id = 0;
        std::string language;
        std::vector<CKitWord> words;
        std::vector<bool> active;
    };
    // Replaces the active contexts (all their words active); empty deactivates all.
    void Activate(std::vector<ActiveContext> contexts);
    // Restricts a context to the words the text names: the whole text as one word, else a
    // list separated by '|', ';', ',' or line breaks. Empty text: every word again.
    int SetActiveWords(uint64_t contextId, const std::string& text);

    // Forgets the speaker heard so far: the next utterance searches every warp factor.
    void ForgetSpeaker();
    double SpeakerWarp() const { return m_speakerWarp; }
    // Sees every utterance's scoring before its result goes out (tools and benchmarks).
    using Observer = std::function<void(const std::vector<Candidate>&, const UtteranceResult&)>;
    void SetObserver(Observer observer) { m_observer = std::move(observer); }
    CRecognizer& Recognizer() { return *m_recognizer; }

    ASR_HANDLE Handle() const { return m_handle; }
    std::unique_ptr<CRecognizer> TakeRecognizer() { return std::move(m_recognizer); }

private:
    void ReportState(int32_t state);
    void ReportError(uint16_t code);
    bool Alive() const;
    void ProcessFrame(const int16_t* frame);
    void FinishUtterance(size_t lastFrame);
    void Deliver(const std::vector<int16_t>& samples, uint32_t offsetMs, double floorDb);
    void DeliverMarker(const char* text);
    void Notify(uint16_t code, std::shared_ptr<CResultData> data);
    std::vector<Candidate>& Candidates();
    void ResetStream();

    ASR_HANDLE m_handle;
    std::unique_ptr<CRecognizer> m_recognizer;
    CEngineCallbacks m_cb;
    int32_t m_params[ASR_PARAM_COUNT] = {};
    int32_t m_mode = ASR_MODE_WAVE_INPUT;

    bool m_acquisitionOpen = false;
    unsigned m_rate = 11025;
    int32_t m_source = 0;
    bool m_started = false;

    std::vector<ActiveContext> m_contexts;
    std::vector<Candidate> m_candidates;
    bool m_candidatesDirty = true;
    // Warp factor of the speaker heard last (0: none yet), kept while the engine lives.
    double m_speakerWarp = 0;
    Observer m_observer;

    // Stream state of a recognition.
    CEndpointer m_endpointer;
    std::vector<int16_t> m_pending;      // less than a frame
    std::deque<int16_t> m_history;       // the last second and a half, for the pre-roll
    size_t m_historyFirstFrame = 0;      // frame number of m_history's first sample
    std::vector<int16_t> m_utterance;    // live: the utterance so far; whole audio: everything
    size_t m_utteranceFirstFrame = 0;
    bool m_inUtterance = false;
    bool m_resultSinceStart = false;
    size_t m_zeroRun = 0;
    bool m_noSignalReported = false;
    bool m_overflowReported = false;
};

}  // namespace speechkit
