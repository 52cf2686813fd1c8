// Wave output: a voice of the engine that plays the queued buffers in order.
#include <deque>
#include <memory>

#include "platform/audio/Backend.h"
#include "platform/audio/CallbackThread.h"
#include "platform/audio/Engine.h"
#include "platform/audio/WaveCommon.h"

namespace audio {
namespace {

class WaveOutDevice : public Voice {
public:
    PcmSpec spec;
    uint64_t step = 0;  // source frames per output frame, 32.32
    WaveCallback<WAVEOUTPROC, HWAVEOUT> callback;
    std::unique_ptr<CallbackThread> thread;

    // Under the engine lock:
    std::deque<WAVEHDR*> queue;
    uint64_t position = 0;  // in the first queued buffer, frames 32.32
    uint64_t completedFrames = 0;
    bool paused = false;

    HWAVEOUT Handle() { return reinterpret_cast<HWAVEOUT>(this); }

    DWORD FramesOf(const WAVEHDR* header) const { return header->dwBufferLength / spec.BlockAlign(); }

    void Send(UINT message, DWORD_PTR param)
    {
        if (thread)
            thread->Post([this, message, param] { callback.Send(Handle(), message, param); });
    }

    void CompleteFront()
    {
        WAVEHDR* header = queue.front();
        queue.pop_front();
        header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
        Send(WOM_DONE, reinterpret_cast<DWORD_PTR>(header));
    }

    void DropPlayed()
    {
        while (!queue.empty() && (position >> 32) >= FramesOf(queue.front())) {
            const DWORD frames = FramesOf(queue.front());
            position -= (uint64_t)frames << 32;
            completedFrames += frames;
            CompleteFront();
        }
        if (queue.empty())
            position = 0;
    }

    void Frame(const WAVEHDR* header, DWORD index, float* left, float* right) const
    {
        const BYTE* p = reinterpret_cast<const BYTE*>(header->lpData) + (size_t)index * spec.BlockAlign();
        auto sample = [this](const BYTE* s) -> float {
            if (spec.bits == 8)
                return (float)((int)s[0] - 128) * 256.0f;
            return (float)(int16_t)(s[0] | (s[1] << 8));
        };
        *left = sample(p);
        *right = spec.channels == 2 ? sample(p + spec.bits / 8) : *left;
    }

    uint64_t PlayedFrames() const
    {
        if (queue.empty())
            return completedFrames;
        return completedFrames + std::min<uint64_t>(position >> 32, FramesOf(queue.front()));
    }

    void Mix(float* mix, DWORD frames) override
    {
        if (paused)
            return;
        for (DWORD f = 0; f < frames; ++f) {
            DropPlayed();
            if (queue.empty())
                return;
            const WAVEHDR* header = queue.front();
            const DWORD i = (DWORD)(position >> 32);
            float l0, r0, l1, r1;
            Frame(header, i, &l0, &r0);
            if (i + 1 < FramesOf(header))
                Frame(header, i + 1, &l1, &r1);
            else if (queue.size() > 1 && FramesOf(queue[1]) > 0)
                Frame(queue[1], 0, &l1, &r1);
            else
                l1 = l0, r1 = r0;
            const float frac = (float)(uint32_t)position * (1.0f / 4294967296.0f);
            mix[2 * f] += l0 + (l1 - l0) * frac;
            mix[2 * f + 1] += r0 + (r1 - r0) * frac;
            position += step;
        }
        DropPlayed();
    }
};

HandleList<WaveOutDevice>& Devices()
{
    static HandleList<WaveOutDevice>* list = new HandleList<WaveOutDevice>;
    return *list;
}

}  // namespace
}  // namespace audio

using namespace audio;

UINT waveOutGetNumDevs() { return (UINT)OutputDeviceCount(); }

MMRESULT waveOutGetDevCapsA(UINT_PTR deviceId, LPWAVEOUTCAPSA caps, UINT capsSize)
{
    const int count = OutputDeviceCount();
    if (count <= 0 || (!IsWaveMapper((UINT)deviceId) && deviceId >= (UINT_PTR)count))
        return MMSYSERR_BADDEVICEID;
    if (!caps || capsSize == 0)
        return MMSYSERR_INVALPARAM;
    WAVEOUTCAPSA full = {};
    full.vDriverVersion = DriverVersion();
    CopyName(full.szPname, sizeof(full.szPname), OutputDeviceName());
    full.dwFormats = kAllWaveFormats;
    full.wChannels = 2;
    full.dwSupport = WAVECAPS_SAMPLEACCURATE;
    std::memcpy(caps, &full, std::min<size_t>(capsSize, sizeof(full)));
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutOpen(LPHWAVEOUT device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags)
{
    PcmSpec spec;
    MMRESULT rc = CheckWaveOpen(deviceId, OutputDeviceCount(), format, flags, &spec);
    if (rc != MMSYSERR_NOERROR || (flags & WAVE_FORMAT_QUERY))
        return rc;
    if (!device)
        return MMSYSERR_INVALPARAM;
    if (!OpenOutput())
        return MMSYSERR_NODRIVER;
    auto d = new WaveOutDevice;
    d->spec = spec;
    d->step = ((uint64_t)spec.rate << 32) / kOutputRate;
    d->callback.type = flags & CALLBACK_TYPEMASK;
    d->callback.target = callback;
    d->callback.instance = instance;
    if (d->callback.type != CALLBACK_NULL)
        d->thread = std::make_unique<CallbackThread>();
    BeginUse();
    Devices().Add(d);
    Engine::Get().Add(d);
    *device = d->Handle();
    d->Send(WOM_OPEN, 0);
    if (d->thread)
        d->thread->Drain();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT device)
{
    WaveOutDevice* d = Devices().Find(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    {
        std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
        if (!d->queue.empty())
            return WAVERR_STILLPLAYING;
    }
    if (d->thread && d->thread->IsCurrent())
        return MMSYSERR_HANDLEBUSY;
    Devices().Remove(d);
    Engine::Get().Remove(d);
    d->Send(WOM_CLOSE, 0);
    if (d->thread)
        d->thread->Drain();
    delete d;
    EndUse();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize)
{
    if (!Devices().Find(device))
        return MMSYSERR_INVALHANDLE;
    if (!header || headerSize < kMinWaveHeaderSize || (!header->lpData && header->dwBufferLength))
        return MMSYSERR_INVALPARAM;
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize)
{
    if (!Devices().Find(device))
        return MMSYSERR_INVALHANDLE;
    if (!header || headerSize < kMinWaveHeaderSize)
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
    if (header->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT headerSize)
{
    WaveOutDevice* d = Devices().Find(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    if (!header || headerSize < kMinWaveHeaderSize)
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
    if (!(header->dwFlags & WHDR_PREPARED))
        return WAVERR_UNPREPARED;
    if (header->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    d->queue.push_back(header);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPause(HWAVEOUT device)
{
    WaveOutDevice* d = Devices().Find(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
    d->paused = true;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutRestart(HWAVEOUT device)
{
    WaveOutDevice* d = Devices().Find(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
    d->paused = false;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT device)
{
    WaveOutDevice* d = Devices().Find(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    {
        std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
        while (!d->queue.empty())
            d->CompleteFront();
        d->position = 0;
        d->completedFrames = 0;
    }
    if (d->thread)
        d->thread->Drain();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetPosition(HWAVEOUT device, LPMMTIME time, UINT timeSize)
{
    WaveOutDevice* d = Devices().Find(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
    return FillTime(time, timeSize, d->PlayedFrames(), d->spec);
}
