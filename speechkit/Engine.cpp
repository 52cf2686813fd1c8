#include "speechkit/Engine.h"

#include <strings.h>

#include <algorithm>
#include <cmath>

namespace speechkit {

namespace {

constexpr size_t kHistoryFrames = 150;        // 1.5 s kept before an utterance starts
constexpr size_t kPreRollFrames = 25;         // decoded before the detected start
constexpr size_t kPostRollFrames = 20;        // and after the detected end
constexpr unsigned kMaxUtteranceSeconds = 15; // live input
constexpr unsigned kMaxAudioSeconds = 60;     // whole audio
constexpr unsigned kNoSignalSeconds = 2;      // of digital silence
constexpr int16_t kLiveRejectBelow = 5401;    // the classic scale's note 8 ends at 5,400

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

std::vector<uint8_t> Header(uint16_t first, uint16_t second, uint16_t third)
{
    std::vector<uint8_t> h(ASR_HEADER_SIZE, 0);
    Put16(h, 0, first);
    Put16(h, 2, second);
    Put16(h, 4, third);
    return h;
}

std::vector<uint8_t> Record(uint16_t index, const Hypothesis& h, uint32_t offsetMs)
{
    std::vector<uint8_t> r(ASR_HYP_TEXT_OFFSET + h.text.size() + 1, 0);
    Put16(r, 0, index);
    Put16(r, 2, h.rejection ? 1 : 0);
    Put32(r, 4, h.rejection ? offsetMs : offsetMs + h.startMs);
    Put32(r, 8, h.rejection ? offsetMs : offsetMs + h.endMs);
    Put32(r, 12, h.frames);
    Put16(r, 16, h.words);
    Put16(r, ASR_HYP_SCORE_OFFSET, static_cast<uint16_t>(h.score));
    std::copy(h.text.begin(), h.text.end(), r.begin() + ASR_HYP_TEXT_OFFSET);
    return r;
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// Index of the word the text names, exact first, then without regard to case.
int FindWord(const std::vector<CKitWord>& words, const std::string& text)
{
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i].text == text)
            return static_cast<int>(i);
    for (size_t i = 0; i < words.size(); ++i)
        if (strcasecmp(words[i].text.c_str(), text.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

CKitEngine::CKitEngine(ASR_HANDLE handle, std::unique_ptr<CRecognizer> recognizer,
                       CEngineCallbacks callbacks)
    : m_handle(handle), m_recognizer(std::move(recognizer)), m_cb(std::move(callbacks))
{
    m_params[ASR_PARAM_ACCURACY] = 600;
    m_params[ASR_PARAM_TOLERANCE] = 150;
    m_params[ASR_PARAM_REACTION_TIME] = 500;
    m_endpointer.SetReactionMs(500);
}

CKitEngine::~CKitEngine() = default;

bool CKitEngine::Alive() const
{
    return !m_cb.released || !m_cb.released();
}

void CKitEngine::ReportState(int32_t state)
{
    if (m_cb.onState)
        m_cb.onState(m_handle, state, m_cb.userData);
}

void CKitEngine::ReportError(uint16_t code)
{
    if (m_cb.onError)
        m_cb.onError(m_handle, code, 0);
}

void CKitEngine::Notify(uint16_t code, std::shared_ptr<CResultData> data)
{
    if (!m_cb.onNotify || !m_cb.publish)
        return;
    data->engine = m_handle;
    const ASR_HANDLE h = m_cb.publish(std::move(data));
    if (h)
        m_cb.onNotify(h, m_cb.userData, code, static_cast<int32_t>(m_handle), 0);
}

void CKitEngine::ForgetSpeaker()
{
    m_speakerWarp = 0;
}

int CKitEngine::SetParameter(int32_t id, int32_t value)
{
    if (id < 0 || id >= ASR_PARAM_COUNT)
        return ASR_ERR_ARGUMENT;
    m_params[id] = value;
    if (id == ASR_PARAM_REACTION_TIME)
        m_endpointer.SetReactionMs(static_cast<unsigned>(std::clamp(value, 150, 3000)));
    return ASR_OK;
}

int CKitEngine::SetMode(int32_t mode)
{
    if (mode != ASR_MODE_WHOLE_AUDIO && mode != ASR_MODE_WAVE_INPUT && mode != ASR_MODE_CAPTURE_SOURCE)
        return ASR_ERR_ARGUMENT;
    if (mode != m_mode && m_started)
        Stop();
    m_mode = mode;
    return ASR_OK;
}

int CKitEngine::OpenAcquisition(const ASR_WAVE_FORMAT& f, int32_t source)
{
    if (f.formatTag != 1 || f.channels != 1 || f.blockAlign != 2 || f.samplesPerSec < 8000 ||
        f.samplesPerSec > 48000)
        return ASR_ERR_FORMAT;
    const bool wasOpen = m_acquisitionOpen;
    if (m_started && f.samplesPerSec != m_rate)
        Stop();
    m_rate = f.samplesPerSec;
    m_source = source;
    m_acquisitionOpen = true;
    const unsigned reaction = static_cast<unsigned>(std::clamp(m_params[ASR_PARAM_REACTION_TIME], 150, 3000));
    if (!m_started) {
        m_endpointer = CEndpointer(m_rate);
        m_endpointer.SetReactionMs(reaction);
    }
    return wasOpen ? ASR_ACQ_ALREADY_OPEN : ASR_OK;
}

int CKitEngine::EndAcquisition()
{
    if (!m_acquisitionOpen)
        return ASR_ERR_STATE;
    Stop();
    m_acquisitionOpen = false;
    return ASR_OK;
}

void CKitEngine::ResetStream()
{
    m_endpointer = CEndpointer(m_rate);
    m_endpointer.SetReactionMs(static_cast<unsigned>(std::clamp(m_params[ASR_PARAM_REACTION_TIME], 150, 3000)));
    m_pending.clear();
    m_history.clear();
    m_historyFirstFrame = 0;
    m_utterance.clear();
    m_utteranceFirstFrame = 0;
    m_inUtterance = false;
    m_resultSinceStart = false;
    m_zeroRun = 0;
    m_noSignalReported = false;
    m_overflowReported = false;
}

std::vector<Candidate>& CKitEngine::Candidates()
{
    if (!m_candidatesDirty)
        return m_candidates;
    std::vector<Candidate> next;
    for (const auto& ctx : m_contexts) {
        const Accent accent = ctx.language == "British English" ? Accent::British : Accent::American;
        for (size_t i = 0; i < ctx.words.size(); ++i) {
            if (!ctx.active[i])
                continue;
            const CKitWord& w = ctx.words[i];
            const bool dup = std::any_of(next.begin(), next.end(),
                                         [&](const Candidate& c) { return c.text == w.text; });
            if (dup)
                continue;
            Candidate c;
            c.text = w.text;
            c.transcription = w.transcription;
            c.accent = accent;
            // Keep what was prepared for the same word before.
            for (const auto& old : m_candidates)
                if (old.text == c.text && old.transcription == c.transcription && old.accent == c.accent)
                    c.key = old.key;
            next.push_back(c);
        }
    }
    m_candidates = std::move(next);
    m_recognizer->Prepare(m_candidates);
    m_candidatesDirty = false;
    return m_candidates;
}

void CKitEngine::Activate(std::vector<ActiveContext> contexts)
{
    for (auto& c : contexts)
        c.active.assign(c.words.size(), true);
    m_contexts = std::move(contexts);
    m_candidatesDirty = true;
}

int CKitEngine::SetActiveWords(uint64_t contextId, const std::string& text)
{
    auto ctx = std::find_if(m_contexts.begin(), m_contexts.end(),
                            [&](const ActiveContext& c) { return c.id == contextId; });
    if (ctx == m_contexts.end())
        return ASR_ERR_STATE;
    std::vector<bool> active(ctx->words.size(), false);
    if (Trim(text).empty()) {
        active.assign(ctx->words.size(), true);
    } else if (int whole = FindWord(ctx->words, Trim(text)); whole >= 0) {
        active[whole] = true;
    } else {
        std::string item;
        for (size_t i = 0; i <= text.size(); ++i) {
            const char c = i < text.size() ? text[i] : '|';
            if (c == '|' || c == ';' || c == ',' || c == '\n' || c == '\r') {
                const std::string name = Trim(item);
                item.clear();
                if (name.empty())
                    continue;
                const int k = FindWord(ctx->words, name);
                if (k < 0)
                    return ASR_ERR_UNKNOWN_WORD;
                active[k] = true;
            } else {
                item += c;
            }
        }
    }
    ctx->active = active;
    m_candidatesDirty = true;
    return ASR_OK;
}

int CKitEngine::Start()
{
    if (!m_acquisitionOpen)
        return ASR_ERR_STATE;
    if (m_started)
        return ASR_OK;
    if (Candidates().empty())
        return ASR_ERR_STATE;
    ResetStream();
    m_started = true;
    ReportState(ASR_STATE_SLEEP);
    return ASR_OK;
}

int CKitEngine::Stop()
{
    if (!m_started)
        return ASR_OK;
    m_started = false;
    ResetStream();
    ReportState(ASR_STATE_IDLE);
    return ASR_OK;
}

int CKitEngine::Feed(const int16_t* samples, size_t count)
{
    if (!m_acquisitionOpen)
        return ASR_ERR_STATE;
    if (!m_started || count == 0)
        return ASR_OK;
    if (m_mode == ASR_MODE_WHOLE_AUDIO) {
        const size_t room = static_cast<size_t>(m_rate) * kMaxAudioSeconds - std::min(m_utterance.size(), static_cast<size_t>(m_rate) * kMaxAudioSeconds);
        m_utterance.insert(m_utterance.end(), samples, samples + std::min(count, room));
        if (count > room) {
            if (!m_overflowReported) {
                m_overflowReported = true;
                ReportError(ASR_ERR_OVERFLOW);
            }
            return ASR_ERR_OVERFLOW;
        }
        return ASR_OK;
    }
    m_pending.insert(m_pending.end(), samples, samples + count);
    const size_t len = m_endpointer.FrameLength();
    size_t used = 0;
    while (m_pending.size() - used >= len) {
        ProcessFrame(m_pending.data() + used);
        used += len;
        if (!Alive() || !m_started)
            return ASR_OK;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(used));
    return ASR_OK;
}

void CKitEngine::ProcessFrame(const int16_t* frame)
{
    const size_t len = m_endpointer.FrameLength();
    const size_t index = m_endpointer.FramesSeen();

    // A dead line gives exact zeros; say so once per recognition.
    for (size_t i = 0; i < len; ++i)
        m_zeroRun = frame[i] == 0 ? m_zeroRun + 1 : 0;
    if (!m_noSignalReported && m_zeroRun >= static_cast<size_t>(m_rate) * kNoSignalSeconds) {
        m_noSignalReported = true;
        auto q = std::make_shared<CResultData>();
        q->header = Header(ASR_QUALITY_NOSIGNAL, 90, 0);
        Notify(ASR_NOTIFY_SIGNAL_QUALITY, q);
        if (!Alive() || !m_started)
            return;
    }

    m_history.insert(m_history.end(), frame, frame + len);
    while (m_history.size() > kHistoryFrames * len) {
        m_history.erase(m_history.begin(), m_history.begin() + static_cast<long>(len));
        ++m_historyFirstFrame;
    }
    if (m_inUtterance)
        m_utterance.insert(m_utterance.end(), frame, frame + len);

    const CEndpointer::Event e = m_endpointer.Feed(frame);
    if (e == CEndpointer::Event::Start) {
        const size_t start = m_endpointer.StartFrame();
        const size_t first = std::max(start >= kPreRollFrames ? start - kPreRollFrames : 0, m_historyFirstFrame);
        m_utterance.assign(m_history.begin() + static_cast<long>((first - m_historyFirstFrame) * len),
                           m_history.end());
        m_utteranceFirstFrame = first;
        m_inUtterance = true;
        ReportState(ASR_STATE_RUN);
        return;
    }
    if (e == CEndpointer::Event::End && m_inUtterance) {
        FinishUtterance(m_endpointer.EndFrame());
        return;
    }
    if (m_inUtterance && m_utterance.size() >= static_cast<size_t>(m_rate) * kMaxUtteranceSeconds)
        FinishUtterance(index);
}

void CKitEngine::FinishUtterance(size_t endFrame)
{
    const size_t len = m_endpointer.FrameLength();
    size_t keep = (endFrame + kPostRollFrames - m_utteranceFirstFrame) * len;
    keep = std::min(keep, m_utterance.size());
    std::vector<int16_t> samples(m_utterance.begin(), m_utterance.begin() + static_cast<long>(keep));
    m_utterance.clear();
    m_inUtterance = false;
    Deliver(samples, static_cast<uint32_t>(m_utteranceFirstFrame * 10), m_endpointer.NoiseFloorDb());
}

void CKitEngine::DeliverMarker(const char* text)
{
    Hypothesis h;
    h.text = text;
    h.rejection = true;
    auto data = std::make_shared<CResultData>();
    data->header = Header(ASR_NOTIFY_RESULT, 1, 1);
    data->records.push_back(Record(0, h, 0));
    m_resultSinceStart = true;
    Notify(ASR_NOTIFY_RESULT, data);
}

void CKitEngine::Deliver(const std::vector<int16_t>& samples, uint32_t offsetMs, double floorDb)
{
    ReportState(ASR_STATE_PROCESSING);
    if (!Alive())
        return;

    // Signal quality of the utterance: clipping first, then level, then noise.
    size_t clipped = 0;
    double peakDb = 0, speechSum = 0;
    size_t speechFrames = 0;
    const size_t len = std::max<size_t>(1, m_rate / 100);
    std::vector<double> levels;
    for (size_t off = 0; off + len <= samples.size(); off += len) {
        levels.push_back(CEndpointer::LevelDb(samples.data() + off, len));
        peakDb = std::max(peakDb, levels.back());
    }
    for (int16_t s : samples)
        if (s >= 32000 || s <= -32000)
            ++clipped;
    if (floorDb < 0 && !levels.empty()) {
        std::vector<double> sorted = levels;
        std::sort(sorted.begin(), sorted.end());
        floorDb = sorted[sorted.size() / 10];
    }
    for (double l : levels)
        if (l >= peakDb - 20) {
            speechSum += l;
            ++speechFrames;
        }
    const double speechDb = speechFrames ? speechSum / speechFrames : 0;
    int quality = -1;
    if (clipped >= std::max<size_t>(3, samples.size() / 500))
        quality = ASR_QUALITY_OVERLOAD;
    else if (peakDb < 50)
        quality = ASR_QUALITY_TOOQUIET;
    else if (speechDb - std::max(floorDb, 0.0) < 12)
        quality = ASR_QUALITY_BADSNR;
    if (quality >= 0) {
        auto q = std::make_shared<CResultData>();
        q->header = Header(static_cast<uint16_t>(quality),
                           static_cast<uint16_t>(std::clamp(90.3 - speechDb, 0.0, 120.0)), 0);
        Notify(ASR_NOTIFY_SIGNAL_QUALITY, q);
        if (!Alive())
            return;
    }

    UtteranceResult r = m_recognizer->Recognize(samples.data(), samples.size(), m_rate,
                                                      Candidates(), m_params[ASR_PARAM_TOLERANCE],
                                                      &m_speakerWarp);
    if (m_observer)
        m_observer(Candidates(), r);
    if (r.decodeFailed) {
        ReportError(ASR_ERR_ENGINE);
        if (!Alive())
            return;
    }
    // Listening live, a sound that scores no better than note 8 is no answer (a filler, a
    // cough, a hum before the word): it is rejected and listening goes on for the answer.
    if (m_mode != ASR_MODE_WHOLE_AUDIO && !r.hypotheses.front().rejection &&
        r.hypotheses.front().score < kLiveRejectBelow) {
        Hypothesis marker;
        marker.text = ASR_REJECT_TEXT;
        marker.rejection = true;
        r.hypotheses.assign(1, marker);
    }
    auto data = std::make_shared<CResultData>();
    data->header = Header(ASR_NOTIFY_RESULT, r.hypotheses.front().rejection ? 1 : 0,
                          static_cast<uint16_t>(r.hypotheses.size()));
    for (size_t i = 0; i < r.hypotheses.size(); ++i)
        data->records.push_back(Record(static_cast<uint16_t>(i), r.hypotheses[i], offsetMs));
    m_resultSinceStart = true;
    Notify(ASR_NOTIFY_RESULT, data);
}

int CKitEngine::EndOfAudio()
{
    if (!m_started)
        return ASR_ERR_STATE;
    if (m_mode == ASR_MODE_WHOLE_AUDIO) {
        size_t begin = 0, end = 0;
        const unsigned reaction = static_cast<unsigned>(std::clamp(m_params[ASR_PARAM_REACTION_TIME], 150, 3000));
        const size_t len = std::max<size_t>(1, m_rate / 100);
        if (CEndpointer::FindSpeech(m_utterance.data(), m_utterance.size(), m_rate, reaction, &begin, &end)) {
            begin = begin > kPreRollFrames * len ? begin - kPreRollFrames * len : 0;
            end = std::min(m_utterance.size(), end + kPostRollFrames * len);
            std::vector<int16_t> samples(m_utterance.begin() + static_cast<long>(begin),
                                         m_utterance.begin() + static_cast<long>(end));
            ReportState(ASR_STATE_RUN);
            if (!Alive())
                return ASR_OK;
            Deliver(samples, static_cast<uint32_t>(begin * 1000 / m_rate), -1);
        } else {
            DeliverMarker(ASR_NOSPEECH_TEXT);
        }
    } else if (m_inUtterance) {
        FinishUtterance(m_endpointer.FramesSeen());
    } else if (!m_resultSinceStart) {
        DeliverMarker(ASR_NOSPEECH_TEXT);
    }
    if (!Alive() || !m_started)
        return ASR_OK;
    m_started = false;
    ResetStream();
    ReportState(ASR_STATE_IDLE);
    return ASR_OK;
}

}  // namespace speechkit
