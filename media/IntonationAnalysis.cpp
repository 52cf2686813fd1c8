#include "media/IntonationAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "media/WaveTreatment.h"
#include "platform/win/Files.h"

CString CIntonationAnalysis::s_traceFolder;

namespace {

// One bin of the 256-point spectrum of the signal at 2000 samples a second.
const double kBinHz = 7.8125;

class CTraceFile {
public:
    CTraceFile(const CString& folder, const char* name)
    {
        if (!folder.IsEmpty())
            m_file = WinFopen(folder + "\\" + name, "w");
    }
    ~CTraceFile()
    {
        if (m_file)
            std::fclose(m_file);
    }
    template <typename... Args>
    void Print(const char* format, Args... args)
    {
        if (m_file)
            std::fprintf(m_file, format, args...);
    }
    void Print(const char* text)
    {
        if (m_file)
            std::fputs(text, m_file);
    }

private:
    FILE* m_file = nullptr;
};

// Radix-2 complex transform in place; the rotation advances by the trigonometric
// recurrence from steps computed once.
void Fft256(float* re, float* im)
{
    const int n = 256;
    for (int i = 1, j = 0; i < n; ++i) {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    static double s_sin[9], s_cos2[9];
    static bool s_ready = false;
    if (!s_ready) {
        int stage = 0;
        for (int length = 2; length <= n; length <<= 1, ++stage) {
            const double theta = 2.0 * M_PI / length;
            s_sin[stage] = std::sin(theta);
            s_cos2[stage] = -2.0 * std::sin(theta / 2.0) * std::sin(theta / 2.0);
        }
        s_ready = true;
    }
    int stage = 0;
    for (int length = 2; length <= n; length <<= 1, ++stage) {
        const int half = length / 2;
        double wr = 1.0, wi = 0.0;
        for (int k = 0; k < half; ++k) {
            for (int i = k; i < n; i += length) {
                const int j = i + half;
                const double tr = wr * re[j] - wi * im[j];
                const double ti = wr * im[j] + wi * re[j];
                re[j] = float(re[i] - tr);
                im[j] = float(im[i] - ti);
                re[i] = float(re[i] + tr);
                im[i] = float(im[i] + ti);
            }
            const double t = wr;
            wr += wr * s_cos2[stage] - wi * s_sin[stage];
            wi += wi * s_cos2[stage] + t * s_sin[stage];
        }
    }
}

int TruncToInt(double value)
{
    if (!(value == value))
        return 0;
    return int(std::clamp(value, -2147483648.0, 2147483647.0));
}

// Pitch values are bins; the trace shows them in Hz.
int BinToHz(int bin)
{
    return int(bin * kBinHz);
}

}  // namespace

CIntonationAnalysis::CIntonationAnalysis(int rate, const short* samples, int count, int* start, int* end)
    : m_rate(rate), m_count(samples && count > 0 ? count : 0), m_SO(0), m_pStart(start), m_pEnd(end)
{
    m_decimation = rate > 0 ? rate / m_decimatedRate : 0;
    m_pitchWindow = m_decimation > 0 ? m_windowLength / m_decimation : 0;
    // Rates below 2000 (or far above) give no frames.
    const int hop = m_decimation > 0 ? m_frameStep / m_decimation : 0;
    m_frameCount = hop > 0 ? (m_count / m_decimation) / hop : 0;
    m_voiced.assign(size_t(m_frameCount) + 1, 0);
    m_pitch.assign(size_t(m_frameCount) + 1, 0);
    m_candidates.assign(4 * (size_t(m_frameCount) + 1), 0);
    if (m_count == 0)
        return;
    m_samples.assign(samples, samples + m_count);
    m_lowPassed.assign(size_t(m_count), 0);
    Prepare();
}

void CIntonationAnalysis::Filter(int passEdge, int stopEdge, short* samples, short* output)
{
    CWaveTreatment().Filter(m_rate, passEdge, stopEdge, m_count, samples, output);
}

void CIntonationAnalysis::Prepare()
{
    int peak = 0;
    for (short x : m_samples)
        peak = std::max(peak, std::abs(int(x)));
    if (peak > 0) {
        long long target = (80LL * 32768) / 100;
        if (float(target) / float(peak) > 10.0f)
            target = 10LL * peak;
        for (short& x : m_samples)
            x = SaturateSample(double((long long)x * target / peak));
        Filter(80, 40, m_samples.data(), nullptr);
    }
    m_work = m_samples;
    m_SO = m_count;
    AnalyseVoicing();
    SetSpeechBounds();
}

void CIntonationAnalysis::AnalyseVoicing()
{
    Filter(800, 960, m_samples.data(), m_lowPassed.data());
    CTraceFile trace(s_traceFolder, "Voise_fond.inf");
    const int n = m_count;
    const int f = m_frameCount;
    int computed = 0;
    for (int i = 0; (i == 0 || 200LL * i < n) && i < f; ++i) {
        const int first = std::max(200 * i - 256, 0);
        const int last = std::min(200 * i + 256, n);  // exclusive
        float energy = 0.0f;
        int crossings = 0;
        for (int j = first; j < last; ++j) {
            energy += float(int(m_work[size_t(j)]) * int(m_work[size_t(j)]));
            if (j + 1 < last && j < 200 * i + 255 && int(m_work[size_t(j)]) * int(m_work[size_t(j + 1)]) < 0)
                ++crossings;
        }
        m_voiced[size_t(i)] = (energy / 512.0f < 300000.0f || crossings > 120) ? 0 : 1;
        trace.Print("I = %3d\tVoise = %2d\tNpz = %3d\tLogSom = %3.2f\n", i, m_voiced[size_t(i)], crossings,
                    10.0 * std::log10(std::fabs(energy / 512.0) + 1.0));
        ++computed;
    }

    int* v = m_voiced.data();
    for (int i = 0; i < 5 && i < f; ++i) {
        v[i] = 0;
        v[f - 1 - i] = 0;
    }
    for (int i = 1; i <= f - 2; ++i)
        if (v[i] && !v[i - 1] && !v[i + 1])
            v[i] = 0;
    for (int i = 1; i <= f - 3; ++i)
        if (v[i] && v[i + 1] && !v[i - 1] && !v[i + 2])
            v[i] = v[i + 1] = 0;
    for (int i = 2; i <= f - 3; ++i)
        if (v[i - 1] && v[i] && v[i + 1] && !v[i - 2] && !v[i + 2])
            v[i - 1] = v[i] = v[i + 1] = 0;
    if (m_rate != 11025)
        for (int i = 2; i <= f - 4; ++i)
            if (v[i - 1] && v[i] && v[i + 1] && v[i + 2] && !v[i - 2] && !v[i + 3])
                v[i - 1] = v[i] = v[i + 1] = v[i + 2] = 0;
    m_framesFound = 0;
    m_analysedFrames = computed - 1;
}

void CIntonationAnalysis::SetSpeechBounds()
{
    const int m = m_analysedFrames;
    int first = 0;
    while (first < m && !m_voiced[size_t(first)])
        ++first;
    int last = m - 1;
    while (last >= 1 && !m_voiced[size_t(last)])
        --last;
    m_firstVoiced = first;
    m_lastVoiced = std::max(last, 0);
    if (m > 0 && last >= first) {
        if (m_pStart && m_pEnd) {
            *m_pEnd = int((long long)last * 10000 / m);
            *m_pStart = int((long long)first * 10000 / m);
        }
        m_framesFound = m;
    }
}

void CIntonationAnalysis::RemoveMean()
{
    if (m_SO <= 0)
        return;
    double sum = 0.0;
    for (int i = 0; i < m_SO; ++i)
        sum += m_work[size_t(i)];
    const double mean = sum / m_SO;
    for (int i = 0; i < m_SO; ++i)
        m_work[size_t(i)] = SaturateSample(m_work[size_t(i)] - (mean + 0.5));
}

double CIntonationAnalysis::Mean(const float* values, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += values[i];
    return n > 0 ? sum / n : 0.0;
}

double CIntonationAnalysis::Median(const float* values, int n)
{
    std::vector<float> sorted(values, values + n);
    std::sort(sorted.begin(), sorted.end());
    return n > 63 ? sorted[63] : (n > 0 ? sorted[size_t(n / 2)] : 0.0);
}

int CIntonationAnalysis::PitchAt(int frame) const
{
    return frame >= 0 && size_t(frame) < m_pitch.size() ? m_pitch[size_t(frame)] : 0;
}

int CIntonationAnalysis::ChooseCandidate(int frame, int neighbour, int k) const
{
    int distance = 10000;
    for (int c = 0; c < 4; ++c) {
        const int candidate = m_candidates[size_t(4 * frame + c)];
        if (candidate == 0)
            continue;
        const int d = std::abs(candidate - m_pitch[size_t(neighbour)]);
        if (d <= distance) {
            distance = d;
            k = c;
        }
    }
    return k;
}

void CIntonationAnalysis::FollowCandidate(int frame, int neighbour, int k)
{
    const int candidate = m_candidates[size_t(4 * frame + k)];
    const int previous = m_pitch[size_t(neighbour)];
    if (std::abs(previous - candidate) >= 9)
        m_pitch[size_t(frame)] = previous >= candidate ? previous - 1 : previous + 1;
    else
        m_pitch[size_t(frame)] = candidate;
}

bool CIntonationAnalysis::AnalysePitch(int scale)
{
    if (m_framesFound == 0 || m_decimation <= 0)
        return false;
    const int d = m_decimation;
    const int f = m_frameCount;
    m_work = m_lowPassed;
    const int kept = m_count / d;
    for (int k = 0; k < kept; ++k)
        m_work[size_t(k)] = m_work[size_t(k) * size_t(d)];
    m_SO = kept - 1;
    if (m_pitchStep / d == 0)
        return false;
    const float hop = float(m_pitchStep) / float(d);
    RemoveMean();

    const int w = m_pitchWindow;
    std::vector<double> hamming(static_cast<size_t>(w));
    for (int a = 0; a < w; ++a)
        hamming[size_t(a)] = 0.54 - 0.46 * std::cos(6.28 * a / (w - 1));

    CTraceFile trace(s_traceFolder, "val_fond.inf");
    std::fill(m_pitch.begin(), m_pitch.end(), 0);
    std::fill(m_candidates.begin(), m_candidates.end(), 0);
    float re[256], im[256], magnitude[128];
    int frame = 1;
    float centre = 0.0f;
    for (int p = 0; p < m_SO && frame < f; centre += hop, p = int(centre), ++frame) {
        m_pitch[size_t(frame)] = 0;
        if (!m_voiced[size_t(frame)] || p - w / 2 < 0 || p + w / 2 >= m_SO)
            continue;
        for (int a = 0; a < 256; ++a) {
            re[a] = a < w ? float(m_work[size_t(p + a - w / 2)] * hamming[size_t(a)]) : 0.0f;
            im[a] = 0.0f;
        }
        Fft256(re, im);
        for (int a = 0; a < 128; ++a)
            magnitude[a] = float(std::sqrt(double(re[a]) * re[a] + double(im[a]) * im[a]));
        const float floor = float(std::min(Mean(magnitude, 128), Median(magnitude, 128)));
        for (float& m : magnitude)
            m = std::max(m, floor);
        int peaks[4] = {0, 0, 0, 0};
        int found = 0;
        for (int a = 6; a <= 123; ++a) {
            const float* m = magnitude;
            if (m[a - 3] < m[a - 2] && m[a - 2] < m[a - 1] && m[a - 1] < m[a] && m[a] > m[a + 1] &&
                m[a + 1] > m[a + 2] && m[a + 2] > m[a + 3] &&
                std::min(std::fabs(m[a] - m[a - 4]), std::fabs(m[a] - m[a + 4])) > 9.0f) {
                if (found < 4)
                    peaks[found] = a;
                ++found;
            }
        }
        if (found == 0) {
            m_voiced[size_t(frame)] = 0;
        } else if (found == 1) {
            m_pitch[size_t(frame)] = peaks[0];
        }
        for (int c = 0; c < 4; ++c)
            m_candidates[size_t(4 * frame + c)] = peaks[c];
    }
    const int visited = frame - 1;

    // Voiced stretches, each followed from the frame with the cleanest harmonic pair.
    std::vector<int> starts, ends;
    for (int i = 0; i + 1 <= f - 1; ++i) {
        if (!m_voiced[size_t(i)] && m_voiced[size_t(i + 1)])
            starts.push_back(i + 1);
        if (m_voiced[size_t(i)] && !m_voiced[size_t(i + 1)])
            ends.push_back(i + 1);
    }
    for (size_t r = 0; r < starts.size() && r < ends.size(); ++r) {
        const int s = starts[r], e = ends[r];
        int anchor = -1;
        double best = 1e9;
        for (int c = s + 2; c <= e - 1; ++c) {
            const int c0 = m_candidates[size_t(4 * c)];
            if (c0 == 0)
                continue;
            const double ratio = double(m_candidates[size_t(4 * c + 1)]) / c0;
            if (ratio >= 1.9 && ratio <= 2.1 && std::fabs(2.0 - ratio) <= best) {
                best = std::fabs(2.0 - ratio);
                anchor = c;
            }
        }
        if (anchor < 0)
            continue;
        m_pitch[size_t(anchor)] = m_candidates[size_t(4 * anchor)];
        int k = 0;
        for (int c = anchor - 1; c >= s; --c) {
            k = ChooseCandidate(c, c + 1, k);
            FollowCandidate(c, c + 1, k);
        }
        for (int c = anchor + 1; c <= e - 1; ++c) {
            k = ChooseCandidate(c, c - 1, k);
            FollowCandidate(c, c - 1, k);
        }
    }

    for (int a = 0; a < f; ++a) {
        if (!m_voiced[size_t(a)] || m_pitch[size_t(a)] == 0)
            continue;
        trace.Print("\nR\xE9sum\xE9_choix pour indice n\xB0%3d\n", a);
        trace.Print(" Pic[%3d] = %5d Hz\n", 0, BinToHz(m_candidates[size_t(4 * a)]));
        for (int c = 1; c < 4; ++c) {
            const int previous = m_candidates[size_t(4 * a + c - 1)];
            const double ratio = previous ? double(m_candidates[size_t(4 * a + c)]) / previous : 0.0;
            trace.Print(" Pic[%3d] = %5d Hz\tRap = %.2f\n", c, BinToHz(m_candidates[size_t(4 * a + c)]), ratio);
        }
        trace.Print(" FreqChoix = %5d Hz\n", BinToHz(m_pitch[size_t(a)]));
    }

    m_SO = visited;
    if (m_SO <= 0)
        return false;
    const int nf = std::min(m_SO, f);
    trace.Print("\n m_SO = %d\tm_NbF = %d\n\n", m_SO, f);
    std::vector<int> freqB(static_cast<size_t>(nf)), voicedB(static_cast<size_t>(nf));
    for (int a = 0; a < nf; ++a) {
        freqB[size_t(a)] = BinToHz(m_pitch[size_t(a)]);
        voicedB[size_t(a)] = m_voiced[size_t(a)];
    }

    int* p = m_pitch.data();
    int* v = m_voiced.data();
    for (int a = 2; a <= nf - 3; ++a) {
        if (v[a] && !v[a - 1] && !v[a - 2])
            p[a - 1] = p[a - 2] = 0;
        if (v[a] && !v[a + 1] && !v[a + 2])
            p[a + 1] = p[a + 2] = 0;
    }
    for (int a = 2; a <= nf - 3; ++a)
        if (p[a] < 1)
            v[a] = 0;
    for (int a = 3; a <= nf - 1 && a + 1 < int(m_pitch.size()); ++a)
        if (!v[a] && v[a - 1] && v[a + 1]) {
            v[a] = 1;
            p[a] = (p[a - 1] + p[a + 1]) / 2;
        }

    double sum = 0.0;
    int voicedCount = 0;
    for (int a = 5; a <= nf - 6; ++a)
        if (v[a]) {
            sum += p[a];
            ++voicedCount;
        }
    const double mean = voicedCount ? sum / voicedCount : 0.0;
    trace.Print("\n MoyFreq = %4.2f Hz\n\n", mean * kBinHz);
    trace.Print("\n I\tFreqB\tVnV\tFreqH\tFreqC\tVnV\n\n");
    for (int a = 0; a < nf; ++a)
        trace.Print(" %3d\t%5d\t%2d\t%5d\t%5d\t%2d\n", a, freqB[size_t(a)], voicedB[size_t(a)], BinToHz(p[a]),
                    BinToHz(p[a]), v[a]);

    // Two scalings, each followed by a smoothing.
    auto range = [&](int above, int* lo, int* hi) {
        *lo = 1000;
        *hi = 0;
        for (int a = 5; a <= nf - 6; ++a) {
            if (p[a] > above)
                *lo = std::min(*lo, p[a]);
            *hi = std::max(*hi, p[a]);
        }
        // A flat or empty contour keeps a range of one.
        if (*hi == *lo)
            *hi = *lo + 1;
    };
    int lo, hi;
    range(5, &lo, &hi);
    for (int a = 0; a < nf; ++a)
        p[a] = TruncToInt(double(p[a] - lo) * scale / (hi - lo) + 5.0);
    for (int a = 5; a <= nf - 6; ++a) {
        if (!v[a]) {
            p[a] = 0;
            continue;
        }
        double acc = -2.0 * p[a];
        int c = 0;
        for (int j = a - 2; j <= a + 2; ++j)
            if (p[j] > 0) {
                c += 2;
                acc += 2.0 * p[j];
            }
        for (int j : {a - 1, a + 1})
            if (p[j] > 0) {
                acc -= p[j];
                c -= 1;
            }
        if (c > 2)
            acc /= (c - 2);
        p[a] = TruncToInt(acc);
    }
    range(4, &lo, &hi);
    for (int a = 0; a < nf; ++a)
        p[a] = TruncToInt(double(p[a] - lo) * (scale - 5) / (hi - lo) + 5.0);
    for (int a : {0, 1, nf - 2, nf - 1})
        if (a >= 0 && a < nf && !v[a])
            p[a] = 0;
    for (int a = 2; a <= nf - 3; ++a) {
        if (!v[a]) {
            p[a] = 0;
            continue;
        }
        int total = 0, count = 0;
        for (int j = a - 2; j <= a + 2; ++j)
            if (p[j] > 0) {
                total += p[j];
                ++count;
            }
        p[a] = count ? total / count : 0;
    }
    for (int a : {0, 1, nf - 2, nf - 1, nf})
        if (a >= 0 && size_t(a) < m_pitch.size()) {
            p[a] = 0;
            v[a] = 0;
        }
    for (int a = 0; a < m_SO && size_t(a) < m_work.size(); ++a)
        m_work[size_t(a)] = SaturateSample(p[a]);
    return true;
}

void CIntonationAnalysis::MovingAverage(short* x, int n, int h)
{
    if (h < 1 || n < 2 * h)
        return;
    const std::vector<short> o(x, x + n);
    const int width = 2 * h;
    int sum = 0;
    for (int k = 0; k < width; ++k)
        sum += o[size_t(k)] / width;
    x[h] = short(sum);
    for (int i = h + 1; i <= n - h - 2; ++i)
        x[i] = short(x[i - 1] + o[size_t(i + h - 1)] / width - o[size_t(i - h - 1)] / width);
}

bool CIntonationAnalysis::GetEnergyCurve(unsigned char* out, int n, int scale)
{
    if (n <= 0 || m_SO <= 0 || !out)
        return false;
    const int length = std::min(m_SO, int(m_work.size()));
    std::vector<short> x(m_work.begin(), m_work.begin() + length);
    for (short& s : x)
        s = short(std::min(std::abs(int(s)), 32767));
    std::vector<double> points(size_t(n), 0.0);
    if (n <= length) {
        const double step = double(length) / n;
        MovingAverage(x.data(), length, int(step / 2));
        for (int i = 0; i < n; ++i)
            points[size_t(i)] = x[size_t(std::min(int(i * step), length - 1))];
    } else {
        const double step = double(n) / length;
        int k = 0;
        for (int i = 0; i < n; ++i) {
            const double next = k + 1 < length ? x[size_t(k + 1)] : 0.0;
            points[size_t(i)] = std::trunc((next - x[size_t(k)]) / step * (i - k * step) + x[size_t(k)]);
            if (i + 1 - k * step > step && k + 1 < length)
                ++k;
        }
    }
    double peak = 0.0;
    for (double v : points)
        peak = std::max(peak, std::fabs(v));
    for (int i = 0; i < n; ++i)
        out[i] = peak > 0.0 ? (unsigned char)TruncToInt(std::fabs(points[size_t(i)]) * scale / peak) : 0;
    return true;
}

bool CIntonationAnalysis::GetPitchCurve(unsigned char* out, int n, int scale)
{
    if (n <= 0 || m_SO <= 0 || !out)
        return false;
    if (!AnalysePitch(scale)) {
        std::fill(out, out + n, 0);
        return false;
    }
    const int length = m_SO;
    std::vector<double> points(size_t(n), 0.0);
    if (n <= length) {
        const double step = double(length) / n;
        for (int i = 0; i < n; ++i) {
            const int q = int(i * step);
            if (PitchAt(q) <= 0)
                continue;
            int total = 0, count = 0;
            for (int j = 0; j < step && q + j < length; ++j)
                if (PitchAt(q + j) > 0) {
                    total += PitchAt(q + j);
                    ++count;
                }
            points[size_t(i)] = count ? total / count : 0;
        }
    } else {
        const double step = double(n) / length;
        int k = 0;
        for (int i = 0; i < n; ++i) {
            if (PitchAt(k + 1) <= 0)
                points[size_t(i)] = 0;
            else if (PitchAt(k) > 0)
                points[size_t(i)] = std::trunc((PitchAt(k + 1) - PitchAt(k)) / step * (i - k * step) + PitchAt(k));
            else
                points[size_t(i)] = 0;
            if (i + 1 - k * step > step)
                ++k;
        }
    }
    double peak = 0.0;
    for (double v : points)
        peak = std::max(peak, v);
    for (int i = 0; i < n; ++i)
        out[i] = peak > 0.0 ? (unsigned char)TruncToInt(points[size_t(i)] * scale / peak) : 0;
    return true;
}
