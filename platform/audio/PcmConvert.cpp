#include "platform/audio/PcmConvert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {

bool PcmSpecFromFormat(const WAVEFORMATEX* format, PcmSpec* spec, DWORD minRate, DWORD maxRate, bool strict)
{
    if (!format || format->wFormatTag != WAVE_FORMAT_PCM)
        return false;
    if (format->nChannels < 1 || format->nChannels > 2)
        return false;
    if (format->wBitsPerSample != 8 && format->wBitsPerSample != 16)
        return false;
    if (format->nSamplesPerSec < minRate || format->nSamplesPerSec > maxRate)
        return false;
    PcmSpec s;
    s.rate = format->nSamplesPerSec;
    s.channels = format->nChannels;
    s.bits = format->wBitsPerSample;
    if (strict && (format->nBlockAlign != s.BlockAlign() || format->nAvgBytesPerSec != s.BytesPerSecond()))
        return false;
    if (!strict && format->nBlockAlign != 0 && format->nBlockAlign != s.BlockAlign())
        return false;
    *spec = s;
    return true;
}

WAVEFORMATEX FormatFromPcmSpec(const PcmSpec& spec)
{
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = spec.channels;
    f.nSamplesPerSec = spec.rate;
    f.nBlockAlign = spec.BlockAlign();
    f.nAvgBytesPerSec = spec.BytesPerSecond();
    f.wBitsPerSample = spec.bits;
    f.cbSize = 0;
    return f;
}

void PcmConverter::Init(const PcmSpec& from, const PcmSpec& to)
{
    m_from = from;
    m_to = to;
    Reset();
}

void PcmConverter::Reset()
{
    m_inFrames = 0;
    m_outFrames = 0;
    m_historyBase = 0;
    m_history.clear();
}

static inline float DecodeSample(const BYTE* p, int bits)
{
    if (bits == 8)
        return (float)((int)p[0] - 128) * 256.0f;
    return (float)(int16_t)(p[0] | (p[1] << 8));
}

float PcmConverter::Input(uint64_t frame, int channel) const
{
    // Frames before the first one repeat it.
    if (frame < m_historyBase)
        frame = m_historyBase;
    return m_history[(size_t)(frame - m_historyBase) * m_to.channels + channel];
}

void PcmConverter::Emit(const float* frame, std::vector<BYTE>& out) const
{
    for (int c = 0; c < m_to.channels; ++c) {
        float v = frame[c];
        if (m_to.bits == 8) {
            long b = std::lrint(v / 256.0f) + 128;
            out.push_back((BYTE)std::clamp(b, 0L, 255L));
        } else {
            long s = std::clamp(std::lrint(v), -32768L, 32767L);
            out.push_back((BYTE)(s & 0xFF));
            out.push_back((BYTE)((s >> 8) & 0xFF));
        }
    }
}

size_t PcmConverter::Convert(const BYTE* in, size_t bytes, std::vector<BYTE>& out)
{
    const size_t inAlign = m_from.BlockAlign();
    const size_t frames = bytes / inAlign;
    if (frames == 0)
        return 0;
    const int inBytesPerSample = m_from.bits / 8;

    if (m_from == m_to) {
        out.insert(out.end(), in, in + frames * inAlign);
        m_inFrames += frames;
        m_outFrames += frames;
        return frames * inAlign;
    }

    // Input frames in the output's channel layout.
    auto mapFrame = [&](const BYTE* p, float* dst) {
        float l = DecodeSample(p, m_from.bits);
        float r = m_from.channels == 2 ? DecodeSample(p + inBytesPerSample, m_from.bits) : l;
        if (m_to.channels == 1)
            dst[0] = m_from.channels == 2 ? (l + r) * 0.5f : l;
        else {
            dst[0] = l;
            dst[1] = r;
        }
    };

    if (m_from.rate == m_to.rate) {
        float f[2];
        for (size_t i = 0; i < frames; ++i) {
            mapFrame(in + i * inAlign, f);
            Emit(f, out);
        }
        m_inFrames += frames;
        m_outFrames += frames;
        return frames * inAlign;
    }

    const size_t oldSize = m_history.size();
    m_history.resize(oldSize + frames * m_to.channels);
    for (size_t i = 0; i < frames; ++i)
        mapFrame(in + i * inAlign, &m_history[oldSize + i * m_to.channels]);
    m_inFrames += frames;

    const uint64_t from = m_from.rate;
    const uint64_t to = m_to.rate;
    float value[2];
    // Output k stands for input time k * from / to; it can be made once that time lies
    // inside the input received.
    while (m_outFrames * from < m_inFrames * to) {
        const uint64_t k = m_outFrames;
        if (from < to) {
            const uint64_t t = k * from;
            const uint64_t i = t / to;
            const float frac = (float)(t % to) / (float)to;
            const uint64_t before = i == 0 ? 0 : i - 1;
            for (int c = 0; c < m_to.channels; ++c) {
                float a = Input(before, c);
                float b = Input(i, c);
                value[c] = a + (b - a) * frac;
            }
        } else {
            // Average over [(k - 1) * from / to, k * from / to), in units of 1 / to.
            const int64_t start = ((int64_t)k - 1) * (int64_t)from;
            const int64_t end = (int64_t)k * (int64_t)from;
            const int64_t ito = (int64_t)to;
            int64_t first = start >= 0 ? start / ito : -((-start + ito - 1) / ito);
            int64_t last = (end + ito - 1) / ito - 1;
            double sum[2] = {0.0, 0.0};
            for (int64_t j = first; j <= last; ++j) {
                const int64_t lo = std::max(start, j * ito);
                const int64_t hi = std::min(end, (j + 1) * ito);
                if (hi <= lo)
                    continue;
                const uint64_t frame = j < 0 ? 0 : (uint64_t)j;
                for (int c = 0; c < m_to.channels; ++c)
                    sum[c] += (double)Input(frame, c) * (double)(hi - lo);
            }
            for (int c = 0; c < m_to.channels; ++c)
                value[c] = (float)(sum[c] / (double)from);
        }
        Emit(value, out);
        ++m_outFrames;
    }

    // Keep what the next output still needs.
    uint64_t keepFrom;
    if (from < to) {
        const uint64_t i = m_outFrames * from / to;
        keepFrom = i == 0 ? 0 : i - 1;
    } else {
        keepFrom = m_outFrames == 0 ? 0 : (m_outFrames - 1) * from / to;
    }
    keepFrom = std::min(keepFrom, m_inFrames - 1);
    if (keepFrom > m_historyBase) {
        const size_t drop = (size_t)(keepFrom - m_historyBase) * m_to.channels;
        m_history.erase(m_history.begin(), m_history.begin() + (ptrdiff_t)drop);
        m_historyBase = keepFrom;
    }
    return frames * inAlign;
}

size_t PcmConverter::MaxOutputBytes(size_t bytes) const
{
    const uint64_t frames = bytes / m_from.BlockAlign();
    const uint64_t out = (frames * m_to.rate + m_from.rate - 1) / m_from.rate + 1;
    return (size_t)out * m_to.BlockAlign();
}

size_t PcmConverter::InputBytesFor(size_t bytes) const
{
    const uint64_t frames = bytes / m_to.BlockAlign();
    const uint64_t in = (frames * m_from.rate + m_to.rate - 1) / m_to.rate;
    return (size_t)in * m_from.BlockAlign();
}

}  // namespace audio
