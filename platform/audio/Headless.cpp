// The headless device: output mixed into memory on a clock, capture fed by the caller.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/audio/Backend.h"
#include "platform/audio/Engine.h"
#include "platform/audio/Mmio.h"

namespace audio {
namespace {

class HeadlessCapture;

// The clock: rendering and capture delivery happen under 'mutex', in time order.
struct HeadlessState {
    std::mutex mutex;
    std::vector<SHORT> kept;
    std::vector<BYTE> feed;
    size_t feedPosition = 0;
    PcmSpec feedSpec{kOutputRate, 1, 16};
    uint64_t feedRemainder = 0;  // output frames x feed rate not yet turned into feed frames
    std::vector<HeadlessCapture*> captures;
    std::vector<BYTE> chunk;
    std::vector<BYTE> converted;

    // Real-time clock
    std::thread clock;
    std::mutex clockMutex;
    std::condition_variable clockWake;
    bool clockStop = false;
};

HeadlessState& State()
{
    static HeadlessState* state = new HeadlessState;
    return *state;
}

class HeadlessCapture : public CaptureStream {
public:
    HeadlessCapture(const PcmSpec& spec, CaptureSink* sink) : m_spec(spec), m_sink(sink)
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        State().captures.push_back(this);
    }
    ~HeadlessCapture() override
    {
        HeadlessState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
    }
    bool Start() override
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        m_started = true;
        return true;
    }
    void Stop() override
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        m_started = false;
    }

    // With the clock's lock held.
    void Deliver(const PcmSpec& feedSpec, const std::vector<BYTE>& chunk, std::vector<BYTE>& converted)
    {
        if (!m_started)
            return;
        if (m_converter.From() != feedSpec || m_converter.To() != m_spec)
            m_converter.Init(feedSpec, m_spec);
        converted.clear();
        m_converter.Convert(chunk.data(), chunk.size(), converted);
        if (!converted.empty())
            m_sink->OnCaptured(converted.data(), (DWORD)converted.size());
    }

private:
    PcmSpec m_spec;
    CaptureSink* m_sink;
    bool m_started = false;
    PcmConverter m_converter;
};

// The microphone moves on with the clock whether or not anything listens.
void DeliverCaptureLocked(HeadlessState& s, DWORD frames)
{
    const uint64_t scaled = (uint64_t)frames * s.feedSpec.rate + s.feedRemainder;
    const uint64_t feedFrames = scaled / kOutputRate;
    s.feedRemainder = scaled % kOutputRate;
    if (feedFrames == 0)
        return;
    const size_t bytes = (size_t)feedFrames * s.feedSpec.BlockAlign();
    s.chunk.assign(bytes, SilenceByte(s.feedSpec));
    const size_t available = std::min(bytes, s.feed.size() - s.feedPosition);
    if (available) {
        std::memcpy(s.chunk.data(), s.feed.data() + s.feedPosition, available);
        s.feedPosition += available;
        if (s.feedPosition == s.feed.size()) {
            s.feed.clear();
            s.feedPosition = 0;
        }
    }
    for (HeadlessCapture* capture : s.captures)
        capture->Deliver(s.feedSpec, s.chunk, s.converted);
}

void RenderLocked(HeadlessState& s, SHORT* out, DWORD frames)
{
    Engine::Get().Render(out, frames);
    DeliverCaptureLocked(s, frames);
}

void ClockThread()
{
    HeadlessState& s = State();
    const auto start = std::chrono::steady_clock::now();
    uint64_t rendered = 0;
    std::vector<SHORT> scratch;
    std::unique_lock<std::mutex> wait(s.clockMutex);
    while (!s.clockStop) {
        s.clockWake.wait_for(wait, std::chrono::milliseconds(10));
        if (s.clockStop)
            break;
        const auto elapsed = std::chrono::steady_clock::now() - start;
        const uint64_t due =
            (uint64_t)std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * kOutputRate / 1000000;
        wait.unlock();
        while (rendered < due) {
            const DWORD frames = (DWORD)std::min<uint64_t>(due - rendered, 4410);
            scratch.resize((size_t)frames * kOutputChannels);
            {
                std::lock_guard<std::mutex> lock(s.mutex);
                RenderLocked(s, scratch.data(), frames);
            }
            rendered += frames;
        }
        wait.lock();
    }
}

}  // namespace

bool HeadlessOpenOutput(bool realTime)
{
    HeadlessState& s = State();
    if (realTime && !s.clock.joinable()) {
        {
            std::lock_guard<std::mutex> lock(s.clockMutex);
            s.clockStop = false;
        }
        s.clock = std::thread(ClockThread);
    }
    return true;
}

void HeadlessCloseOutput()
{
    HeadlessState& s = State();
    if (s.clock.joinable()) {
        {
            std::lock_guard<std::mutex> lock(s.clockMutex);
            s.clockStop = true;
        }
        s.clockWake.notify_all();
        s.clock.join();
    }
}

std::unique_ptr<CaptureStream> HeadlessOpenCapture(const PcmSpec& spec, CaptureSink* sink)
{
    return std::make_unique<HeadlessCapture>(spec, sink);
}

}  // namespace audio

using namespace audio;

void HeadlessAudioRender(SHORT* out, DWORD frames)
{
    // Only the headless device's clock may be driven from outside.
    if (CurrentBackend() != AUDIO_BACKEND_HEADLESS) {
        std::fill(out, out + (size_t)frames * kOutputChannels, (SHORT)0);
        return;
    }
    HeadlessState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    RenderLocked(s, out, frames);
}

void HeadlessAudioAdvance(DWORD frames)
{
    if (CurrentBackend() != AUDIO_BACKEND_HEADLESS)
        return;
    HeadlessState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    while (frames > 0) {
        const DWORD step = std::min<DWORD>(frames, 4096);
        const size_t at = s.kept.size();
        s.kept.resize(at + (size_t)step * kOutputChannels);
        RenderLocked(s, s.kept.data() + at, step);
        frames -= step;
    }
}

std::vector<SHORT> HeadlessAudioTakeOutput()
{
    HeadlessState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<SHORT> out;
    out.swap(s.kept);
    return out;
}

void HeadlessAudioFeedCapture(LPCWAVEFORMATEX format, const void* data, DWORD bytes)
{
    PcmSpec spec;
    if (!data || !PcmSpecFromFormat(format, &spec, 1, 1000000, false))
        return;
    HeadlessState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    const BYTE* in = static_cast<const BYTE*>(data);
    if (s.feedPosition == s.feed.size()) {
        s.feed.clear();
        s.feedPosition = 0;
        s.feedSpec = spec;
        s.feedRemainder = 0;
    }
    if (spec == s.feedSpec) {
        s.feed.insert(s.feed.end(), in, in + bytes - bytes % spec.BlockAlign());
    } else {
        PcmConverter converter;
        converter.Init(spec, s.feedSpec);
        converter.Convert(in, bytes, s.feed);
    }
}

BOOL HeadlessAudioFeedCaptureFile(LPCSTR path)
{
    HMMIO file = mmioOpenA(path, nullptr, MMIO_READ);
    if (!file)
        return FALSE;
    BOOL ok = FALSE;
    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    MMCKINFO chunk = {};
    WAVEFORMATEX format = {};
    if (mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR) {
        chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
        if (mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR && chunk.cksize >= 16) {
            const LONG want = (LONG)std::min<DWORD>(chunk.cksize, sizeof(format));
            if (mmioRead(file, reinterpret_cast<HPSTR>(&format), want) == want &&
                mmioAscend(file, &chunk, 0) == MMSYSERR_NOERROR) {
                chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
                if (mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR) {
                    // The chunk size is not trusted beyond the end of the file.
                    const LONG here = mmioSeek(file, 0, SEEK_CUR);
                    const LONG end = mmioSeek(file, 0, SEEK_END);
                    mmioSeek(file, here, SEEK_SET);
                    std::vector<BYTE> data(std::min<DWORD>(chunk.cksize, (DWORD)std::max<LONG>(end - here, 0)));
                    const LONG got = mmioRead(file, reinterpret_cast<HPSTR>(data.data()), (LONG)data.size());
                    if (got > 0) {
                        HeadlessAudioFeedCapture(&format, data.data(), (DWORD)got);
                        ok = TRUE;
                    }
                }
            }
        }
    }
    mmioClose(file, 0);
    return ok;
}

void HeadlessAudioReset()
{
    HeadlessState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.kept.clear();
    s.feed.clear();
    s.feedPosition = 0;
    s.feedRemainder = 0;
}
