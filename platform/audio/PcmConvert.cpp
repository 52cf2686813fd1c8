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

namespace {

// Zero crossings of the sinc on each side of its centre, pass band's share of the lower
// half rate, and the Kaiser window's shape (about 80 dB of stop band).
constexpr double kZeroCrossings = 32;
constexpr double kPassBand = 0.92;
constexpr double kKaiserBeta = 7.86;
// Beyond this many positions between two input frames the nearest one is used.
constexpr uint64_t kMaxPhases = 2048;
constexpr double kPi = 3.14159265358979323846;

double BesselI0(double x)
{
    double sum = 1, term = 1;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
        if (term < sum * 1e-12)
            break;
    }
    return sum;
}

uint64_t Gcd(uint64_t a, uint64_t b)
{
    while (b) {
        const uint64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

}  // namespace

void PcmConverter::Init(const PcmSpec& from, const PcmSpec& to)
{
    m_from = from;
    m_to = to;
    m_filter.clear();
    m_phases = 0;
    m_taps = 0;
    m_half = 0;
    if (from.rate != to.rate && from.rate && to.rate)
        MakeFilter();
    Reset();
}

void PcmConverter::Reset()
{
    m_inFrames = 0;
    m_outFrames = 0;
    m_historyBase = 0;
    m_history.clear();
}

void PcmConverter::MakeFilter()
{
    const uint64_t from = m_from.rate, to = m_to.rate;
    // Cut-off as a share of the input's half rate, and the filter's half length in input
    // frames: the lower the cut-off, the wider the sinc.
    const double cut = kPassBand * (double)std::min(from, to) / (double)from;
    const double width = kZeroCrossings / cut;
    m_half = (int)std::ceil(width);
    m_taps = 2 * m_half;
    m_phases = std::min(to / Gcd(from, to), kMaxPhases);
    m_filter.assign((size_t)(m_phases * (uint64_t)m_taps), 0.0f);
    const double norm = BesselI0(kKaiserBeta);
    std::vector<double> h((size_t)m_taps);
    for (uint64_t p = 0; p < m_phases; ++p) {
        // Tap i weighs input frame (base - taps + 1 + i) for an output frame 'frac' past base.
        const double frac = (double)p / (double)m_phases;
        double sum = 0;
        for (int i = 0; i < m_taps; ++i) {
            const double u = frac + m_half - 1 - i;
            double v = 0;
            if (std::fabs(u) < width) {
                const double x = cut * u;
                const double sinc = x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
                const double r = u / width;
                v = cut * sinc * BesselI0(kKaiserBeta * std::sqrt(1.0 - r * r)) / norm;
            }
            h[(size_t)i] = v;
            sum += v;
        }
        // Unit gain at every position, so that a steady level stays exactly where it was.
        for (int i = 0; i < m_taps; ++i)
            m_filter[(size_t)(p * (uint64_t)m_taps) + (size_t)i] = (float)(h[(size_t)i] / sum);
    }
}

static inline float DecodeSample(const BYTE* p, int bits)
{
    if (bits == 8)
        return (float)((int)p[0] - 128) * 256.0f;
    return (float)(int16_t)(p[0] | (p[1] << 8));
}

float PcmConverter::Input(int64_t frame, int channel) const
{
    // Frames before the first one repeat it.
    if (frame < (int64_t)m_historyBase)
        frame = (int64_t)m_historyBase;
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
    const uint64_t phaseStep = to / Gcd(from, to);
    float value[2];
    // Output k stands for input time k * from / to (less the filter's delay); it can be
    // made once that time lies inside the input received.
    while (m_outFrames * from < m_inFrames * to) {
        const uint64_t t = m_outFrames * from;
        const uint64_t base = t / to;
        const uint64_t rest = t % to;
        const uint64_t phase = phaseStep <= kMaxPhases ? rest / (to / phaseStep) : rest * m_phases / to;
        const float* h = &m_filter[(size_t)(phase * (uint64_t)m_taps)];
        const int64_t first = (int64_t)base - m_taps + 1;
        for (int c = 0; c < m_to.channels; ++c) {
            double acc = 0;
            for (int i = 0; i < m_taps; ++i)
                acc += (double)h[i] * (double)Input(first + i, c);
            value[c] = (float)acc;
        }
        Emit(value, out);
        ++m_outFrames;
    }

    // Keep what the next output still needs.
    const int64_t next = (int64_t)(m_outFrames * from / to) - m_taps + 1;
    uint64_t keepFrom = next > 0 ? (uint64_t)next : 0;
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
