#include "platform/audio/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/DirectSound.h"
#include "platform/win/Kernel.h"

namespace audio {

float GainFromHundredthsDb(LONG volume)
{
    if (volume <= DSBVOLUME_MIN)
        return 0.0f;
    if (volume >= 0)
        return 1.0f;
    return (float)std::pow(10.0, (double)volume / 2000.0);
}

Engine& Engine::Get()
{
    // Never destroyed: device threads and static destructors may still reach it at exit.
    static Engine* engine = new Engine;
    return *engine;
}

void Engine::Add(Voice* voice)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (std::find(m_voices.begin(), m_voices.end(), voice) == m_voices.end())
        m_voices.push_back(voice);
}

void Engine::Remove(Voice* voice)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_voices.erase(std::remove(m_voices.begin(), m_voices.end(), voice), m_voices.end());
}

void Engine::Render(SHORT* out, DWORD frames)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_mix.assign((size_t)frames * kOutputChannels, 0.0f);
    // A voice's Mix never adds or removes voices.
    for (Voice* voice : m_voices)
        voice->Mix(m_mix.data(), frames);
    for (size_t i = 0; i < m_mix.size(); ++i) {
        long s = std::lrint(m_mix[i]);
        out[i] = (SHORT)std::clamp(s, -32768L, 32767L);
    }
}

BufferVoice::BufferVoice(const PcmSpec& spec, DWORD bytes)
    : m_data(bytes - bytes % spec.BlockAlign(), SilenceByte(spec)),
      m_spec(spec),
      m_frames(bytes / spec.BlockAlign()),
      m_step(((uint64_t)spec.rate << 32) / kOutputRate)
{
}

void BufferVoice::Play(bool loop)
{
    std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
    m_playing = m_frames > 0;
    m_looping = loop;
}

void BufferVoice::Stop()
{
    std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
    if (m_playing)
        StopLocked(false);
}

void BufferVoice::StopLocked(bool rewind)
{
    m_playing = false;
    if (rewind)
        m_position = 0;
    for (const Notification& n : m_notifications)
        if (n.offset == DSBPN_OFFSETSTOP)
            SetEvent(n.event);
}

bool BufferVoice::IsPlaying() const
{
    std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
    return m_playing;
}

bool BufferVoice::IsLooping() const
{
    std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
    return m_playing && m_looping;
}

void BufferVoice::GetCursors(DWORD* play, DWORD* write) const
{
    std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
    const DWORD align = m_spec.BlockAlign();
    const DWORD frame = (DWORD)std::min<uint64_t>(m_position >> 32, m_frames ? m_frames - 1 : 0);
    if (play)
        *play = frame * align;
    if (write) {
        DWORD ahead = 0;
        if (m_playing) {
            // 10 ms of the buffer's own rate, at least one frame.
            ahead = std::max<DWORD>(1, (m_spec.rate + 99) / 100);
        }
        *write = m_frames ? (DWORD)((frame + (uint64_t)ahead) % m_frames) * align : 0;
    }
}

void BufferVoice::SetPosition(DWORD byte)
{
    std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
    const DWORD frame = byte / m_spec.BlockAlign();
    m_position = (uint64_t)std::min(frame, m_frames) << 32;
}

void BufferVoice::SetVolume(LONG volume)
{
    std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
    m_volume = volume;
    UpdateGains();
}

void BufferVoice::SetPan(LONG pan)
{
    std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
    m_pan = pan;
    UpdateGains();
}

void BufferVoice::UpdateGains()
{
    const float gain = GainFromHundredthsDb(m_volume);
    m_gainLeft = gain * (m_pan > 0 ? GainFromHundredthsDb(-m_pan) : 1.0f);
    m_gainRight = gain * (m_pan < 0 ? GainFromHundredthsDb(m_pan) : 1.0f);
}

void BufferVoice::SetNotifications(std::vector<Notification> notifications)
{
    std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
    m_notifications = std::move(notifications);
}

template <int Bits>
static inline float Sample(const BYTE* p)
{
    if constexpr (Bits == 8) {
        return (float)((int)p[0] - 128) * 256.0f;
    } else {
        int16_t s;
        std::memcpy(&s, p, 2);
        return (float)s;
    }
}

template <int Bits, int Channels>
DWORD BufferVoice::MixFrames(float* mix, DWORD frames)
{
    constexpr int frameBytes = Bits / 8 * Channels;
    constexpr int sampleBytes = Bits / 8;
    const BYTE* data = m_data.data();
    const uint64_t end = (uint64_t)m_frames << 32;
    const uint64_t step = m_step;
    const float gainLeft = m_gainLeft;
    const float gainRight = m_gainRight;
    uint64_t pos = m_position;
    DWORD f = 0;
    for (; f < frames; ++f) {
        if (pos >= end) {
            if (!m_looping)
                break;
            pos %= end;
        }
        const DWORD i = (DWORD)(pos >> 32);
        DWORD j = i + 1;
        if (j >= m_frames)
            j = m_looping ? 0 : i;
        const float frac = (float)(uint32_t)pos * (1.0f / 4294967296.0f);
        const BYTE* a = data + (size_t)i * frameBytes;
        const BYTE* b = data + (size_t)j * frameBytes;
        float left = Sample<Bits>(a);
        left += (Sample<Bits>(b) - left) * frac;
        float right = left;
        if constexpr (Channels == 2) {
            right = Sample<Bits>(a + sampleBytes);
            right += (Sample<Bits>(b + sampleBytes) - right) * frac;
        }
        mix[2 * f] += left * gainLeft;
        mix[2 * f + 1] += right * gainRight;
        pos += step;
    }
    m_position = pos;
    return f;
}

void BufferVoice::NotifyPassed(DWORD fromFrame, DWORD count)
{
    if (count == 0)
        return;
    const DWORD align = m_spec.BlockAlign();
    for (const Notification& n : m_notifications) {
        if (n.offset == DSBPN_OFFSETSTOP)
            continue;
        const DWORD frame = n.offset / align;
        const DWORD distance = frame >= fromFrame ? frame - fromFrame : frame + m_frames - fromFrame;
        if (count >= m_frames || distance < count)
            SetEvent(n.event);
    }
}

void BufferVoice::Mix(float* mix, DWORD frames)
{
    if (!m_playing || m_frames == 0)
        return;
    const uint64_t before = m_position;
    DWORD mixed;
    if (m_spec.bits == 8)
        mixed = m_spec.channels == 2 ? MixFrames<8, 2>(mix, frames) : MixFrames<8, 1>(mix, frames);
    else
        mixed = m_spec.channels == 2 ? MixFrames<16, 2>(mix, frames) : MixFrames<16, 1>(mix, frames);

    if (!m_notifications.empty()) {
        const uint64_t first = before >> 32;
        const uint64_t last = (before + (uint64_t)mixed * m_step) >> 32;
        NotifyPassed((DWORD)(first % m_frames), (DWORD)std::min<uint64_t>(last - first, m_frames));
    }
    const uint64_t end = (uint64_t)m_frames << 32;
    if (m_position >= end) {
        if (m_looping)
            m_position %= end;
        else
            StopLocked(true);
    }
}

}  // namespace audio
