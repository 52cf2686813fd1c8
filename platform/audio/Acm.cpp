// The compression manager: the built-in PCM converter and the added codec drivers.
#include "platform/audio/Acm.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/audio/CodecDriver.h"
#include "platform/audio/PcmConvert.h"

namespace audio {
namespace {

// Extra bytes of a source format record that are copied with it, at most.
constexpr WORD kMaxFormatExtra = 1024;
constexpr DWORD kDecodeChunk = 65536;

struct AcmDriver {
    HINSTANCE module;
    DRIVERPROC proc;
    DWORD priority;
    DWORD_PTR id;  // what DRV_OPEN answered
    int openStreams = 0;

    LRESULT Send(UINT message, LPARAM param1 = 0, LPARAM param2 = 0)
    {
        return proc(id, reinterpret_cast<HDRVR>(this), message, param1, param2);
    }
};

struct AcmStream {
    std::vector<BYTE> sourceFormat;
    PcmSpec sourceSpec;  // PCM sources
    PcmSpec destination;
    DWORD sourceBytesPerSecond = 0;
    AcmDriver* driver = nullptr;  // null: PCM to PCM
    CODEC_STREAM codec = {};
    PcmConverter converter;
    bool converterReady = false;
    std::vector<BYTE> carry;    // part frame of decoded PCM waiting for the rest
    std::vector<BYTE> pending;  // converted output not handed out yet
    size_t pendingPosition = 0;
    std::vector<BYTE> decoded;
    std::vector<BYTE> converted;

    // The caller's destination during one conversion; what does not fit waits in pending.
    BYTE* window = nullptr;
    size_t windowSize = 0;
    size_t windowUsed = 0;

    void Emit(const BYTE* data, size_t n)
    {
        const size_t direct = pending.size() == pendingPosition ? std::min(n, windowSize - windowUsed) : 0;
        if (direct) {
            std::memcpy(window + windowUsed, data, direct);
            windowUsed += direct;
        }
        pending.insert(pending.end(), data + direct, data + n);
    }
};

std::mutex g_mutex;
std::vector<AcmDriver*> g_drivers;  // most recently added first
std::set<AcmStream*> g_streams;

AcmDriver* FindDriver(const void* id)
{
    for (AcmDriver* d : g_drivers)
        if (d == id)
            return d;
    return nullptr;
}

AcmStream* FindStream(HACMSTREAM handle)
{
    auto* s = reinterpret_cast<AcmStream*>(handle);
    return g_streams.count(s) ? s : nullptr;
}

// Converts PCM of 'spec' to the destination format and hands it on.
void ConvertPcm(AcmStream* s, const PcmSpec& spec, const BYTE* data, size_t bytes)
{
    if (!s->converterReady || s->converter.From() != spec) {
        s->converter.Init(spec, s->destination);
        s->converterReady = true;
        s->carry.clear();
    }
    const bool same = spec == s->destination;
    if (!s->carry.empty()) {
        s->carry.insert(s->carry.end(), data, data + bytes);
        s->converted.clear();
        const size_t taken = s->converter.Convert(s->carry.data(), s->carry.size(), s->converted);
        s->carry.erase(s->carry.begin(), s->carry.begin() + (ptrdiff_t)taken);
        s->Emit(s->converted.data(), s->converted.size());
        return;
    }
    const size_t whole = bytes - bytes % spec.BlockAlign();
    if (same) {
        s->Emit(data, whole);
    } else {
        s->converted.clear();
        s->converter.Convert(data, whole, s->converted);
        s->Emit(s->converted.data(), s->converted.size());
    }
    s->carry.assign(data + whole, data + bytes);
}

void Decode(AcmStream* s, const BYTE* source, DWORD length, DWORD* used)
{
    s->decoded.resize(kDecodeChunk);
    CODEC_CONVERT c = {};
    c.cbStruct = sizeof(c);
    c.source = source;
    c.sourceLength = length;
    for (;;) {
        c.destination = s->decoded.data();
        c.destinationLength = (DWORD)s->decoded.size();
        c.destinationUsed = 0;
        c.sourceUsed = 0;
        if (s->driver->Send(CODECM_STREAM_CONVERT, reinterpret_cast<LPARAM>(&s->codec), reinterpret_cast<LPARAM>(&c)) !=
            MMSYSERR_NOERROR)
            break;
        if (c.source)
            *used = c.sourceUsed;
        // Only the first call carries source; the next ones drain the decoder.
        c.source = nullptr;
        c.sourceLength = 0;
        if (c.destinationUsed == 0)
            break;
        PcmSpec spec;
        if (c.formatKnown && PcmSpecFromFormat(&c.format, &spec, 1, 1000000, false))
            ConvertPcm(s, spec, s->decoded.data(), c.destinationUsed);
    }
}

}  // namespace
}  // namespace audio

using namespace audio;

MMRESULT acmDriverAddA(LPHACMDRIVERID driverId, HINSTANCE module, LPARAM param, DWORD priority, DWORD flags)
{
    if (!driverId)
        return MMSYSERR_INVALPARAM;
    *driverId = nullptr;
    if ((flags & ACM_DRIVERADDF_TYPEMASK) != ACM_DRIVERADDF_FUNCTION)
        return MMSYSERR_NOTSUPPORTED;
    if (param == 0)
        return MMSYSERR_INVALPARAM;
    auto* driver = new AcmDriver{module, reinterpret_cast<DRIVERPROC>(param), priority, 0};
    if (!driver->Send(DRV_LOAD)) {
        delete driver;
        return MMSYSERR_NODRIVER;
    }
    driver->Send(DRV_ENABLE);
    const LRESULT id = driver->Send(DRV_OPEN);
    if (!id) {
        driver->Send(DRV_DISABLE);
        driver->Send(DRV_FREE);
        delete driver;
        return MMSYSERR_NODRIVER;
    }
    driver->id = (DWORD_PTR)id;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_drivers.insert(g_drivers.begin(), driver);
    *driverId = reinterpret_cast<HACMDRIVERID>(driver);
    return MMSYSERR_NOERROR;
}

MMRESULT acmDriverRemove(HACMDRIVERID driverId, DWORD)
{
    AcmDriver* driver;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        driver = FindDriver(driverId);
        if (!driver)
            return MMSYSERR_INVALHANDLE;
        if (driver->openStreams > 0)
            return ACMERR_BUSY;
        g_drivers.erase(std::remove(g_drivers.begin(), g_drivers.end(), driver), g_drivers.end());
    }
    driver->Send(DRV_CLOSE);
    driver->Send(DRV_DISABLE);
    driver->Send(DRV_FREE);
    delete driver;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamOpen(LPHACMSTREAM stream, HACMDRIVER driverHandle, LPWAVEFORMATEX source,
                       LPWAVEFORMATEX destination, LPVOID filter, DWORD_PTR, DWORD_PTR, DWORD flags)
{
    if (stream)
        *stream = nullptr;
    if (!source || !destination)
        return MMSYSERR_INVALPARAM;
    if (filter || (flags & ACM_STREAMOPENF_ASYNC))
        return MMSYSERR_NOTSUPPORTED;
    const bool query = (flags & ACM_STREAMOPENF_QUERY) != 0;
    if (!query && !stream)
        return MMSYSERR_INVALPARAM;

    PcmSpec target;
    if (!PcmSpecFromFormat(destination, &target, 1, 1000000, false))
        return ACMERR_NOTPOSSIBLE;

    std::lock_guard<std::mutex> lock(g_mutex);
    AcmDriver* only = nullptr;
    if (driverHandle) {
        only = FindDriver(driverHandle);
        if (!only)
            return MMSYSERR_INVALHANDLE;
    }

    auto s = std::make_unique<AcmStream>();
    s->destination = target;
    if (source->wFormatTag == WAVE_FORMAT_PCM) {
        if (only || !PcmSpecFromFormat(source, &s->sourceSpec, 1, 1000000, false))
            return ACMERR_NOTPOSSIBLE;
        if (query)
            return MMSYSERR_NOERROR;
        s->sourceBytesPerSecond = s->sourceSpec.BytesPerSecond();
        s->converter.Init(s->sourceSpec, target);
        s->converterReady = true;
    } else {
        const size_t size = sizeof(WAVEFORMATEX) + std::min(source->cbSize, kMaxFormatExtra);
        const BYTE* raw = reinterpret_cast<const BYTE*>(source);
        s->sourceFormat.assign(raw, raw + size);
        s->sourceBytesPerSecond = source->nAvgBytesPerSec;
        s->codec.cbStruct = sizeof(CODEC_STREAM);
        s->codec.source = reinterpret_cast<const WAVEFORMATEX*>(s->sourceFormat.data());
        s->codec.flags = flags;
        for (AcmDriver* d : g_drivers) {
            if (only && d != only)
                continue;
            if (d->Send(CODECM_STREAM_OPEN, reinterpret_cast<LPARAM>(&s->codec)) == MMSYSERR_NOERROR) {
                s->driver = d;
                break;
            }
        }
        if (!s->driver)
            return ACMERR_NOTPOSSIBLE;
        if (query)
            return MMSYSERR_NOERROR;
        ++s->driver->openStreams;
    }
    AcmStream* opened = s.release();
    g_streams.insert(opened);
    *stream = reinterpret_cast<HACMSTREAM>(opened);
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamClose(HACMSTREAM handle, DWORD)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    AcmStream* s = FindStream(handle);
    if (!s)
        return MMSYSERR_INVALHANDLE;
    if (s->driver) {
        s->driver->Send(CODECM_STREAM_CLOSE, reinterpret_cast<LPARAM>(&s->codec));
        --s->driver->openStreams;
    }
    g_streams.erase(s);
    delete s;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamSize(HACMSTREAM handle, DWORD input, LPDWORD output, DWORD flags)
{
    if (!output)
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(g_mutex);
    AcmStream* s = FindStream(handle);
    if (!s)
        return MMSYSERR_INVALHANDLE;
    const bool fromDestination = (flags & ACM_STREAMSIZEF_QUERYMASK) == ACM_STREAMSIZEF_DESTINATION;
    uint64_t result;
    if (!s->driver) {
        result = fromDestination ? s->converter.InputBytesFor(input) : s->converter.MaxOutputBytes(input);
    } else if (!fromDestination) {
        // What the source's record says of its rate cannot be trusted: the bound holds for
        // the lowest MPEG audio bit rate (8 kbit/s, so at most rate / 1000 frames a byte),
        // plus a frame of slack.
        const uint64_t framesPerByte = (s->destination.rate + 999) / 1000;
        result = ((uint64_t)input * framesPerByte + 1152) * s->destination.BlockAlign();
    } else {
        const uint64_t rate = s->sourceBytesPerSecond ? s->sourceBytesPerSecond : 16000;
        result = ((uint64_t)input * rate + s->destination.BytesPerSecond() - 1) / s->destination.BytesPerSecond();
    }
    if (result > 0xFFFFFFFFull)
        return ACMERR_NOTPOSSIBLE;
    *output = (DWORD)result;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamPrepareHeader(HACMSTREAM handle, LPACMSTREAMHEADER header, DWORD)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!FindStream(handle))
        return MMSYSERR_INVALHANDLE;
    if (!header || header->cbStruct < offsetof(ACMSTREAMHEADER, dwReservedDriver))
        return MMSYSERR_INVALPARAM;
    if ((!header->pbSrc && header->cbSrcLength) || (!header->pbDst && header->cbDstLength))
        return MMSYSERR_INVALPARAM;
    header->fdwStatus |= ACMSTREAMHEADER_STATUSF_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamUnprepareHeader(HACMSTREAM handle, LPACMSTREAMHEADER header, DWORD)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!FindStream(handle))
        return MMSYSERR_INVALHANDLE;
    if (!header || header->cbStruct < offsetof(ACMSTREAMHEADER, dwReservedDriver))
        return MMSYSERR_INVALPARAM;
    if (!(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED))
        return ACMERR_UNPREPARED;
    header->fdwStatus &= ~(ACMSTREAMHEADER_STATUSF_PREPARED | ACMSTREAMHEADER_STATUSF_INQUEUE);
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamConvert(HACMSTREAM handle, LPACMSTREAMHEADER header, DWORD flags)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    AcmStream* s = FindStream(handle);
    if (!s)
        return MMSYSERR_INVALHANDLE;
    if (!header || header->cbStruct < offsetof(ACMSTREAMHEADER, dwReservedDriver))
        return MMSYSERR_INVALPARAM;
    if (!(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED))
        return ACMERR_UNPREPARED;
    header->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_DONE;

    if (flags & ACM_STREAMCONVERTF_START) {
        s->pending.clear();
        s->pendingPosition = 0;
        s->carry.clear();
        if (s->driver) {
            s->driver->Send(CODECM_STREAM_RESET, reinterpret_cast<LPARAM>(&s->codec));
            s->converterReady = false;
        } else {
            s->converter.Reset();
        }
    }

    // What waited from earlier conversions comes out first.
    s->window = header->pbDst;
    s->windowSize = header->pbDst ? header->cbDstLength : 0;
    s->windowUsed = std::min(s->pending.size() - s->pendingPosition, s->windowSize);
    if (s->windowUsed)
        std::memcpy(s->window, s->pending.data() + s->pendingPosition, s->windowUsed);
    s->pendingPosition += s->windowUsed;
    if (s->pendingPosition == s->pending.size()) {
        s->pending.clear();
        s->pendingPosition = 0;
    }

    DWORD used = 0;
    if (header->pbSrc && header->cbSrcLength) {
        if (!s->driver) {
            const size_t align = s->sourceSpec.BlockAlign();
            used = header->cbSrcLength - header->cbSrcLength % (DWORD)align;
            s->converted.clear();
            s->converter.Convert(header->pbSrc, used, s->converted);
            s->Emit(s->converted.data(), s->converted.size());
        } else {
            Decode(s, header->pbSrc, header->cbSrcLength, &used);
        }
    } else if (s->driver) {
        Decode(s, nullptr, 0, &used);
    }
    if (s->pendingPosition > 0 && s->pendingPosition > s->pending.size() / 2) {
        s->pending.erase(s->pending.begin(), s->pending.begin() + (ptrdiff_t)s->pendingPosition);
        s->pendingPosition = 0;
    }
    const size_t n = s->windowUsed;
    s->window = nullptr;
    header->cbSrcLengthUsed = used;
    header->cbDstLengthUsed = (DWORD)n;
    header->fdwStatus |= ACMSTREAMHEADER_STATUSF_DONE;
    return MMSYSERR_NOERROR;
}
