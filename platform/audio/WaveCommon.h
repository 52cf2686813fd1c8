// What wave input and output share: format and device checks, callbacks, handle lists.
// Inside platform/audio only.
#pragma once

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "platform/audio/PcmConvert.h"
#include "platform/audio/Wave.h"
#include "platform/win/Kernel.h"

namespace audio {

constexpr DWORD kMinWaveRate = 1000;
constexpr DWORD kMaxWaveRate = 200000;
// Callers pass the header size; 32 is the size of the record on 32-bit Windows.
constexpr UINT kMinWaveHeaderSize = 32;

inline bool IsWaveMapper(UINT id) { return id == WAVE_MAPPER || id == 0xFFFF; }

// Checks an open's arguments; fills 'spec'.
inline MMRESULT CheckWaveOpen(UINT deviceId, int deviceCount, LPCWAVEFORMATEX format, DWORD flags, PcmSpec* spec)
{
    if (deviceCount <= 0 || (!IsWaveMapper(deviceId) && deviceId >= (UINT)deviceCount))
        return MMSYSERR_BADDEVICEID;
    if (!format)
        return MMSYSERR_INVALPARAM;
    if (!PcmSpecFromFormat(format, spec, kMinWaveRate, kMaxWaveRate, true))
        return WAVERR_BADFORMAT;
    const DWORD type = flags & CALLBACK_TYPEMASK;
    if (type != CALLBACK_NULL && type != CALLBACK_FUNCTION && type != CALLBACK_EVENT)
        return MMSYSERR_NOTSUPPORTED;
    return MMSYSERR_NOERROR;
}

template <typename Proc, typename Handle>
struct WaveCallback {
    DWORD type = CALLBACK_NULL;
    DWORD_PTR target = 0;
    DWORD_PTR instance = 0;

    void Send(Handle device, UINT message, DWORD_PTR param) const
    {
        if (type == CALLBACK_FUNCTION && target)
            reinterpret_cast<Proc>(target)(device, message, instance, param, 0);
        else if (type == CALLBACK_EVENT && target)
            SetEvent(reinterpret_cast<HANDLE>(target));
    }
};

// The live handles of one kind, so that a stale or foreign handle is refused.
template <typename Device>
class HandleList {
public:
    void Add(Device* device)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_devices.insert(device);
    }
    void Remove(Device* device)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_devices.erase(device);
    }
    Device* Find(const void* handle)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_devices.find(static_cast<Device*>(const_cast<void*>(handle)));
        return it == m_devices.end() ? nullptr : *it;
    }

private:
    std::mutex m_mutex;
    std::set<Device*> m_devices;
};

inline void CopyName(CHAR* target, size_t size, const std::string& name)
{
    const size_t n = std::min(name.size(), size - 1);
    std::memcpy(target, name.data(), n);
    target[n] = 0;
}

inline MMRESULT FillTime(LPMMTIME time, UINT size, uint64_t frames, const PcmSpec& spec)
{
    if (!time || size < sizeof(MMTIME))
        return MMSYSERR_INVALPARAM;
    switch (time->wType) {
    case TIME_SAMPLES:
        time->u.sample = (DWORD)frames;
        break;
    case TIME_MS:
        time->u.ms = (DWORD)(frames * 1000 / spec.rate);
        break;
    default:
        time->wType = TIME_BYTES;
        time->u.cb = (DWORD)(frames * spec.BlockAlign());
        break;
    }
    return MMSYSERR_NOERROR;
}

// Every PCM format bit: the devices open any rate, depth and channel count.
constexpr DWORD kAllWaveFormats = 0x00000FFF;

}  // namespace audio
