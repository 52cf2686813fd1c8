// Wave input over a capture stream of the backend.
#include <deque>
#include <memory>

#include "platform/audio/Backend.h"
#include "platform/audio/CallbackThread.h"
#include "platform/audio/WaveCommon.h"

namespace audio {
namespace {

class WaveInDevice : public CaptureSink {
public:
    PcmSpec spec;
    WaveCallback<WAVEINPROC, HWAVEIN> callback;
    std::unique_ptr<CaptureStream> stream;
    CallbackThread thread;

    // Buffers queued and the capture state; the capture thread fills under this lock.
    std::mutex mutex;
    std::deque<WAVEHDR*> queue;
    bool started = false;
    uint64_t capturedBytes = 0;

    HWAVEIN Handle() { return reinterpret_cast<HWAVEIN>(this); }

    DWORD Usable(const WAVEHDR* header) const
    {
        return header->dwBufferLength - header->dwBufferLength % spec.BlockAlign();
    }

    // With the lock held: hands the buffer back, in queue order.
    void CompleteFront()
    {
        WAVEHDR* header = queue.front();
        queue.pop_front();
        header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
        thread.Post([this, header] { callback.Send(Handle(), WIM_DATA, reinterpret_cast<DWORD_PTR>(header)); });
    }

    void OnCaptured(const BYTE* data, DWORD bytes) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!started)
            return;
        capturedBytes += bytes;
        while (bytes > 0 && !queue.empty()) {
            WAVEHDR* header = queue.front();
            const DWORD room = Usable(header) - header->dwBytesRecorded;
            const DWORD n = std::min(room, bytes);
            std::memcpy(header->lpData + header->dwBytesRecorded, data, n);
            header->dwBytesRecorded += n;
            data += n;
            bytes -= n;
            if (header->dwBytesRecorded >= Usable(header))
                CompleteFront();
        }
    }
};

HandleList<WaveInDevice>& Devices()
{
    static HandleList<WaveInDevice>* list = new HandleList<WaveInDevice>;
    return *list;
}

}  // namespace
}  // namespace audio

using namespace audio;

UINT waveInGetNumDevs() { return (UINT)CaptureDeviceCount(); }

MMRESULT waveInGetDevCapsA(UINT_PTR deviceId, LPWAVEINCAPSA caps, UINT capsSize)
{
    const int count = CaptureDeviceCount();
    if (count <= 0 || (!IsWaveMapper((UINT)deviceId) && deviceId >= (UINT_PTR)count))
        return MMSYSERR_BADDEVICEID;
    if (!caps || capsSize == 0)
        return MMSYSERR_INVALPARAM;
    WAVEINCAPSA full = {};
    full.vDriverVersion = DriverVersion();
    CopyName(full.szPname, sizeof(full.szPname), CaptureDeviceName());
    full.dwFormats = kAllWaveFormats;
    full.wChannels = 2;
    std::memcpy(caps, &full, std::min<size_t>(capsSize, sizeof(full)));
    return MMSYSERR_NOERROR;
}

MMRESULT waveInOpen(LPHWAVEIN device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                    DWORD_PTR instance, DWORD flags)
{
    PcmSpec spec;
    MMRESULT rc = CheckWaveOpen(deviceId, CaptureDeviceCount(), format, flags, &spec);
    if (rc != MMSYSERR_NOERROR || (flags & WAVE_FORMAT_QUERY))
        return rc;
    if (!device)
        return MMSYSERR_INVALPARAM;
    auto opened = std::make_unique<WaveInDevice>();
    opened->spec = spec;
    opened->callback.type = flags & CALLBACK_TYPEMASK;
    opened->callback.target = callback;
    opened->callback.instance = instance;
    opened->stream = OpenCaptureStream(spec, opened.get());
    if (!opened->stream)
        return MMSYSERR_NODRIVER;
    WaveInDevice* d = opened.release();
    BeginUse();
    Devices().Add(d);
    *device = d->Handle();
    d->thread.Post([d] { d->callback.Send(d->Handle(), WIM_OPEN, 0); });
    d->thread.Drain();
    return MMSYSERR_NOERROR;
}

MMRESULT waveInClose(HWAVEIN device)
{
    WaveInDevice* d = Devices().Find(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->queue.empty())
            return WAVERR_STILLPLAYING;
    }
    if (d->thread.IsCurrent())
        return MMSYSERR_HANDLEBUSY;
    Devices().Remove(d);
    d->stream.reset();
    d->thread.Post([d] { d->callback.Send(d->Handle(), WIM_CLOSE, 0); });
    d->thread.Drain();
    delete d;
    EndUse();
    return MMSYSERR_NOERROR;
}

MMRESULT waveInPrepareHeader(HWAVEIN device, LPWAVEHDR header, UINT headerSize)
{
    if (!Devices().Find(device))
        return MMSYSERR_INVALHANDLE;
    if (!header || headerSize < kMinWaveHeaderSize || !header->lpData)
        return MMSYSERR_INVALPARAM;
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveInUnprepareHeader(HWAVEIN device, LPWAVEHDR header, UINT headerSize)
{
    WaveInDevice* d = Devices().Find(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    if (!header || headerSize < kMinWaveHeaderSize)
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(d->mutex);
    if (header->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveInAddBuffer(HWAVEIN device, LPWAVEHDR header, UINT headerSize)
{
    WaveInDevice* d = Devices().Find(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    if (!header || headerSize < kMinWaveHeaderSize || !header->lpData)
        return MMSYSERR_INVALPARAM;
    if (d->Usable(header) == 0)
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(d->mutex);
    if (!(header->dwFlags & WHDR_PREPARED))
        return WAVERR_UNPREPARED;
    if (header->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    header->dwBytesRecorded = 0;
    d->queue.push_back(header);
    return MMSYSERR_NOERROR;
}

MMRESULT waveInStart(HWAVEIN device)
{
    WaveInDevice* d = Devices().Find(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->started = true;
    }
    return d->stream->Start() ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
}

MMRESULT waveInStop(HWAVEIN device)
{
    WaveInDevice* d = Devices().Find(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    d->stream->Stop();
    std::lock_guard<std::mutex> lock(d->mutex);
    d->started = false;
    if (!d->queue.empty() && d->queue.front()->dwBytesRecorded > 0)
        d->CompleteFront();
    return MMSYSERR_NOERROR;
}

MMRESULT waveInReset(HWAVEIN device)
{
    WaveInDevice* d = Devices().Find(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    d->stream->Stop();
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->started = false;
        while (!d->queue.empty())
            d->CompleteFront();
    }
    // Every buffer is back with its owner before the call returns.
    d->thread.Drain();
    return MMSYSERR_NOERROR;
}

MMRESULT waveInGetPosition(HWAVEIN device, LPMMTIME time, UINT timeSize)
{
    WaveInDevice* d = Devices().Find(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    std::lock_guard<std::mutex> lock(d->mutex);
    return FillTime(time, timeSize, d->capturedBytes / d->spec.BlockAlign(), d->spec);
}
