#include "media/WaveTreatment.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/services/Helpers.h"
#include "media/CtrlStoringFile.h"
#include "platform/mfc/File.h"
#include "platform/win/Files.h"

IMPLEMENT_DYNAMIC(CWaveTreatment, CObject)

namespace {

const double kPi = 3.1415927;
const double kPassGain = 0.8;
const double kStopGain = 0.2;

double Omega(double w)
{
    return 2.0 * std::tan(kPi * w);
}

// A product or a filtered value beyond the 16-bit range stays at its end.

// One second-order section of the filter: its gain, feedback and the last two inputs and
// outputs.
struct FilterSection {
    double g, a1, a2, x1, x2, y1, y2;
};
struct FirstOrderSection {
    bool on;
    double g, feedback, m;
};

double RunFirstOrder(const FirstOrderSection& first, double v, double& x1, double& y1)
{
    if (!first.on)
        return v;
    const double yi = (v - first.m * x1) * first.g - first.feedback * y1;
    x1 = v;
    y1 = yi;
    return yi;
}

double RunSection(FilterSection& q, double m, double v)
{
    const double yi = (v - 2.0 * m * q.x1 + q.x2) * q.g - q.a1 * q.y1 - q.a2 * q.y2;
    q.x2 = q.x1;
    q.x1 = v;
    q.y2 = q.y1;
    q.y1 = yi;
    return yi;
}

// Every section runs over each sample in turn: the same sums in the same order as section
// after section over the whole signal, without its passes over memory.
void RunSections(const FirstOrderSection& first, FilterSection* q, int n, int count, const short* samples, short* out)
{
    double fx1 = 0.0, fy1 = 0.0;
    for (int i = 0; i < count; ++i) {
        double v = RunFirstOrder(first, double(samples[i]), fx1, fy1);
        for (int k = 0; k < n; ++k)
            v = RunSection(q[k], first.m, v);
        out[i] = SaturateSample(v);
    }
}

// The same for N sections run as a wavefront: at step t section k takes sample t - k, so
// that the sections of one step do not wait for each other (a sample's way through the
// sections one after the other is the slow part). Each section still sees its samples in
// order, with the same sums: the output is the same to the last bit.
template <int N>
struct Wavefront {
    FilterSection q[N];
    // in[k]: what section k takes at this step; in[N]: the sample that left the last one.
    double in[N + 1] = {};
    double fx1 = 0.0, fy1 = 0.0;

    // One step; 'All' when every section has a sample at it.
    template <bool All>
    inline __attribute__((always_inline)) void Step(const FirstOrderSection& first, int t, int count,
                                                    const short* samples, short* out)
    {
        if (All || t < count)
            in[0] = RunFirstOrder(first, double(samples[t]), fx1, fy1);
        // Last section first: each takes what the one before gave at the previous step.
#pragma GCC unroll 16
        for (int k = N - 1; k >= 0; --k)
            if (All || (k >= t - count + 1 && k <= t))
                in[k + 1] = RunSection(q[k], first.m, in[k]);
        // Samples are read ahead of where they are written: in place is safe.
        if (All || t >= N - 1)
            out[t - N + 1] = SaturateSample(in[N]);
    }
};

// The steps at which every section has a sample, two sections a register: sections 2j and
// 2j + 1 side by side in pair j (a last odd one beside a section that is never read).
// SSE2's operations on a pair are the scalar ones on each side.
template <int N>
void RunFullSteps(Wavefront<N>& w, const FirstOrderSection& first, int from, int to, const short* samples, short* out)
{
    constexpr int P = (N + 1) / 2;
    __m128d g[P], a1[P], a2[P], x1[P], x2[P], y1[P], y2[P], in[P];
    auto pair = [](double lo, double hi) { return _mm_set_pd(hi, lo); };
    for (int j = 0; j < P; ++j) {
        const FilterSection& lo = w.q[2 * j];
        const FilterSection& hi = w.q[2 * j + 1 < N ? 2 * j + 1 : 2 * j];
        g[j] = pair(lo.g, hi.g);
        a1[j] = pair(lo.a1, hi.a1);
        a2[j] = pair(lo.a2, hi.a2);
        x1[j] = pair(lo.x1, hi.x1);
        x2[j] = pair(lo.x2, hi.x2);
        y1[j] = pair(lo.y1, hi.y1);
        y2[j] = pair(lo.y2, hi.y2);
        in[j] = pair(w.in[2 * j], 2 * j + 1 <= N ? w.in[2 * j + 1] : 0.0);
    }
    const __m128d twoM = _mm_set1_pd(2.0 * first.m);
    for (int t = from; t < to; ++t) {
        const double entering = RunFirstOrder(first, double(samples[t]), w.fx1, w.fy1);
        in[0] = _mm_move_sd(in[0], _mm_set_sd(entering));
        __m128d y[P];
#pragma GCC unroll 8
        for (int j = 0; j < P; ++j) {
            // (v - 2m x1 + x2) g - a1 y1 - a2 y2, in that order.
            const __m128d sum = _mm_add_pd(_mm_sub_pd(in[j], _mm_mul_pd(twoM, x1[j])), x2[j]);
            y[j] = _mm_sub_pd(_mm_sub_pd(_mm_mul_pd(sum, g[j]), _mm_mul_pd(a1[j], y1[j])), _mm_mul_pd(a2[j], y2[j]));
            x2[j] = x1[j];
            x1[j] = in[j];
            y2[j] = y1[j];
            y1[j] = y[j];
        }
        // What section k gave goes to section k + 1.
        in[0] = _mm_unpacklo_pd(in[0], y[0]);
#pragma GCC unroll 8
        for (int j = 1; j < P; ++j)
            in[j] = _mm_shuffle_pd(y[j - 1], y[j], 0x1);
        const double last = (N % 2 == 0) ? _mm_cvtsd_f64(_mm_unpackhi_pd(y[P - 1], y[P - 1])) : _mm_cvtsd_f64(y[P - 1]);
        out[t - N + 1] = SaturateSample(last);
    }
    // The state back to the sections for the last steps; in[N] the last of them makes anew.
    double lo[2], hi[2];
    for (int j = 0; j < P; ++j) {
        FilterSection* sections[2] = {&w.q[2 * j], 2 * j + 1 < N ? &w.q[2 * j + 1] : nullptr};
        const __m128d* fields[4] = {&x1[j], &x2[j], &y1[j], &y2[j]};
        double FilterSection::*members[4] = {&FilterSection::x1, &FilterSection::x2, &FilterSection::y1,
                                             &FilterSection::y2};
        for (int f = 0; f < 4; ++f) {
            _mm_storel_pd(lo, *fields[f]);
            _mm_storeh_pd(hi, *fields[f]);
            sections[0]->*members[f] = lo[0];
            if (sections[1])
                sections[1]->*members[f] = hi[0];
        }
        _mm_storel_pd(lo, in[j]);
        _mm_storeh_pd(hi, in[j]);
        w.in[2 * j] = lo[0];
        if (2 * j + 1 <= N)
            w.in[2 * j + 1] = hi[0];
    }
}

template <int N>
void RunSectionsWavefront(const FirstOrderSection& first, const FilterSection* shared, int count, const short* samples,
                          short* out)
{
    Wavefront<N> w;
    std::copy(shared, shared + N, w.q);
    int t = 0;
    for (; t < N - 1; ++t)
        w.template Step<false>(first, t, count, samples, out);
    if (t < count) {
        RunFullSteps(w, first, t, count, samples, out);
        t = count;
    }
    for (; t < count + N - 1; ++t)
        w.template Step<false>(first, t, count, samples, out);
}

void PutLE(BYTE* at, DWORD value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = BYTE(value >> (8 * i));
}

}  // namespace

CWaveTreatment::CWaveTreatment(const WAVEFORMATEX& format)
{
    SetFormat(format);
}

void CWaveTreatment::SetFormat(const WAVEFORMATEX& format)
{
    m_formatTag = format.wFormatTag;
    m_channels = format.nChannels;
    m_samplesPerSec = format.nSamplesPerSec;
    m_bytesPerSec = format.nAvgBytesPerSec;
    m_blockAlign = format.nBlockAlign;
}

BOOL CWaveTreatment::DesignFilter(double w1, double w2, int* order, double* cutoff)
{
    const double a = 1.0 / (kPassGain * kPassGain) - 1.0;
    const double b = 1.0 / (kStopGain * kStopGain) - 1.0;
    double n;
    double omegaC;
    if (w1 > w2) {
        const double r = Omega(w2) / Omega(w1);
        n = std::log(a / b) / std::log(r * r);
        omegaC = Omega(w1) * std::pow(a, 1.0 / (2.0 * n));
    } else {
        const double r = Omega(w1) / Omega(w2);
        n = std::log(a / b) / std::log(r * r);
        omegaC = Omega(w1) / std::pow(a, 1.0 / (2.0 * n));
    }
    // Equal edges, edges at or past half the rate: no order follows.
    if (!std::isfinite(n) || n <= 0.0 || n >= 1000.0 || !std::isfinite(omegaC))
        return FALSE;
    *order = int(n) + 1;
    *cutoff = std::atan(omegaC / 2.0) / kPi;
    return TRUE;
}

void CWaveTreatment::Filter(int sampleRate, int passEdge, int stopEdge, int count, short* samples, short* output)
{
    if (!samples || count <= 0)
        return;
    short* out = output ? output : samples;
    int order = 0;
    double cutoff = 0.0;
    if (sampleRate <= 0 ||
        !DesignFilter(double(passEdge) / sampleRate, double(stopEdge) / sampleRate, &order, &cutoff)) {
        if (out != samples)
            std::memcpy(out, samples, size_t(count) * sizeof(short));
        return;
    }
    const bool highPass = passEdge > stopEdge;
    const double m = highPass ? 1.0 : -1.0;
    const double oc = 2.0 * std::tan(kPi * std::fabs(cutoff));

    std::vector<FilterSection> sections;
    for (int k = 0; k < order / 2; ++k) {
        const double s = std::sin((2.0 * k + 1.0) * kPi / (2.0 * order));
        const double d = 4.0 * oc * s + 4.0 + oc * oc;
        sections.push_back({highPass ? 4.0 / d : oc * oc / d, (2.0 * oc * oc - 8.0) / d,
                            (4.0 - 4.0 * oc * s + oc * oc) / d, 0.0, 0.0, 0.0, 0.0});
    }
    const FirstOrderSection first = {order % 2 == 1, highPass ? 2.0 / (oc + 2.0) : oc / (oc + 2.0),
                                     (oc - 2.0) / (oc + 2.0), m};
    // The voices' filters have a handful of sections.
    FilterSection* q = sections.data();
    switch (sections.size()) {
    case 4: RunSectionsWavefront<4>(first, q, count, samples, out); break;
    case 5: RunSectionsWavefront<5>(first, q, count, samples, out); break;
    case 6: RunSectionsWavefront<6>(first, q, count, samples, out); break;
    case 7: RunSectionsWavefront<7>(first, q, count, samples, out); break;
    case 8: RunSectionsWavefront<8>(first, q, count, samples, out); break;
    default: RunSections(first, q, int(sections.size()), count, samples, out); break;
    }
}

BOOL CWaveTreatment::Normalize(short* samples, int count, int percent)
{
    if (percent == 0)
        return TRUE;
    // A target of full scale or more would not fit a sample.
    long long target = (long long)percent * 32768 / 100;
    if (target > 32767)
        target = 32767;
    long long peak = 0;
    for (int i = 0; i < count; ++i)
        peak = std::max(peak, std::llabs((long long)samples[i]));
    if (peak == 0)
        return FALSE;
    if (float(target) / float(peak) > 10.0f)
        target = 10 * peak;
    // The products stay far below 2^53 and the divisor below 2^20, so the double quotient
    // truncates to the integer one exactly, at a fraction of a 64-bit division's cost.
    const double divisor = double(peak);
    for (int i = 0; i < count; ++i)
        samples[i] = SaturateSample(double((long long)samples[i] * target) / divisor);
    return TRUE;
}

void CWaveTreatment::AnalyseWindows(const short* samples, int count, short* activity, float* level,
                                    short* crossings)
{
    const int n = m_windowCount;
    if (n <= 0 || !activity || !level || !crossings)
        return;
    for (int w = 0; w < n; ++w) {
        activity[w] = 0;
        crossings[w] = 0;
    }
    std::vector<double> energy;
    for (int w = 0; w < n && 100LL * w < count && samples; ++w) {
        const int first = std::max(100 * w - 256, 0);
        const int last = std::min(100 * w + 255, count - 1);
        double e = 0.0;
        int z = 0;
        for (int k = first; k <= last; ++k) {
            e += double(samples[k]) * double(samples[k]);
            if (k < last && int(samples[k]) * int(samples[k + 1]) < 0)
                ++z;
        }
        energy.push_back(e);
        crossings[w] = short(z);
        activity[w] = (e / 512.0 < 300000.0 || z > 120) ? 0 : 1;
    }
    RemoveSingleSpikes(activity, n);
    RemoveDoubleSpikes(activity, n);
    RemoveTripleSpikes(activity, n);
    FillSingleGaps(activity, n);
    for (size_t w = 0; w < energy.size(); ++w)
        level[w] = float(10.0 * std::log10(std::fabs(energy[w] / 512.0) + 1.0));
}

void CWaveTreatment::RemoveSingleSpikes(short* a, int n)
{
    for (int i = 1; i <= n - 2; ++i)
        if (a[i] && !a[i - 1] && !a[i + 1])
            a[i] = 0;
}

void CWaveTreatment::RemoveDoubleSpikes(short* a, int n)
{
    for (int i = 1; i <= n - 3; ++i)
        if (a[i] && a[i + 1] && !a[i - 1] && !a[i + 2])
            a[i] = a[i + 1] = 0;
}

void CWaveTreatment::RemoveTripleSpikes(short* a, int n)
{
    for (int i = 2; i <= n - 3; ++i)
        if (a[i - 1] && a[i] && a[i + 1] && !a[i - 2] && !a[i + 2])
            a[i - 1] = a[i] = a[i + 1] = 0;
}

void CWaveTreatment::RemoveQuadrupleSpikes(short* a, int n)
{
    for (int i = 2; i <= n - 4; ++i)
        if (a[i - 1] && a[i] && a[i + 1] && a[i + 2] && !a[i - 2] && !a[i + 3])
            a[i - 1] = a[i] = a[i + 1] = a[i + 2] = 0;
}

void CWaveTreatment::FillSingleGaps(short* a, int n)
{
    for (int i = 1; i <= n - 2; ++i)
        if (!a[i] && a[i - 1] && a[i + 1])
            a[i] = 1;
}

void CWaveTreatment::ClearEdges(short* a, int n, int k)
{
    for (int i = 0; i < k && i < n; ++i) {
        a[i] = 0;
        a[n - 1 - i] = 0;
    }
}

BOOL CWaveTreatment::WriteFile(const CString& fileName, const short* samples, int count, DWORD* length,
                               bool* noRoom)
{
    *noRoom = false;
    const DWORD data = DWORD(count) * 2;
    BYTE header[44];
    std::memcpy(header, "RIFF", 4);
    PutLE(header + 4, data + 36, 4);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutLE(header + 16, 16, 4);
    PutLE(header + 20, m_formatTag, 2);
    PutLE(header + 22, m_channels, 2);
    PutLE(header + 24, m_samplesPerSec, 4);
    PutLE(header + 28, m_bytesPerSec, 4);
    PutLE(header + 32, m_blockAlign, 2);
    PutLE(header + 34, DWORD(m_blockAlign) * 8, 2);
    std::memcpy(header + 36, "data", 4);
    PutLE(header + 40, data, 4);

    CFile file;
    CFileException openError;
    try {
        if (!file.Open(fileName, CFile::modeCreate | CFile::modeWrite, &openError)) {
            *noRoom = IsLackOfRoom(openError);
            return FALSE;
        }
        file.Write(header, sizeof(header));
        if (data)
            file.Write(samples, data);
        file.Close();
    } catch (CFileException* e) {
        *noRoom = IsLackOfRoom(*e);
        e->Delete();
        file.Abort();
        DeleteFileA(fileName);
        return FALSE;
    }
    *length = data + 44;
    return TRUE;
}

BOOL CWaveTreatment::SaveWave(CString fileName, const short* samples, int count)
{
    m_fileName = fileName;
    if (count < 0 || (count > 0 && !samples))
        return FALSE;
    WIN32_FIND_DATAA found;
    ULONGLONG formerSize = 0;
    HANDLE find = FindFirstFileA(fileName, &found);
    const bool existed = find != INVALID_HANDLE_VALUE;
    if (existed) {
        formerSize = ((ULONGLONG)found.nFileSizeHigh << 32) | found.nFileSizeLow;
        FindClose(find);
    }

    CCtrlStoringFile quota;
    DWORD length = 0;
    bool noRoom = false;
    if (!WriteFile(fileName, samples, count, &length, &noRoom)) {
        // Room is made only when the disk had none: a missing folder or a read-only file
        // would cost the child's oldest recordings for nothing.
        const DWORD wanted = DWORD(count) * 2 + 44;
        ULONGLONG freed = 0;
        if (!noRoom || !quota.DeleteOldestFiles(wanted, freed) ||
            !WriteFile(fileName, samples, count, &length, &noRoom)) {
            if (existed && !IsFile(fileName))
                quota.SubtractStoredSize(formerSize);
            return FALSE;
        }
    }
    quota.AddStoredSize(length);
    if (existed)
        quota.SubtractStoredSize(formerSize);
    return TRUE;
}
