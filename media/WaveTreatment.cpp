#include "media/WaveTreatment.h"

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
const double kSampleLimit = 32767.0;

void PutLE(BYTE* at, DWORD value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = BYTE(value >> (8 * i));
}

}  // namespace

short SaturateSample(double value)
{
    if (!(value == value))
        return 0;
    value = std::trunc(value);
    if (value > kSampleLimit)
        return short(kSampleLimit);
    if (value < -kSampleLimit)
        return short(-kSampleLimit);
    return short(value);
}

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

    std::vector<double> x(samples, samples + count);
    std::vector<double> y(size_t(count), 0.0);
    if (order % 2 == 1) {
        const double g = highPass ? 2.0 / (oc + 2.0) : oc / (oc + 2.0);
        const double feedback = (oc - 2.0) / (oc + 2.0);
        double x1 = 0.0;
        double y1 = 0.0;
        for (int i = 0; i < count; ++i) {
            y[size_t(i)] = (x[size_t(i)] - m * x1) * g - feedback * y1;
            x1 = x[size_t(i)];
            y1 = y[size_t(i)];
        }
        x.swap(y);
    }
    for (int k = 0; k < order / 2; ++k) {
        const double s = std::sin((2.0 * k + 1.0) * kPi / (2.0 * order));
        const double d = 4.0 * oc * s + 4.0 + oc * oc;
        const double g = highPass ? 4.0 / d : oc * oc / d;
        const double a1 = (2.0 * oc * oc - 8.0) / d;
        const double a2 = (4.0 - 4.0 * oc * s + oc * oc) / d;
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        for (int i = 0; i < count; ++i) {
            const double xi = x[size_t(i)];
            const double yi = (xi - 2.0 * m * x1 + x2) * g - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = xi;
            y2 = y1;
            y1 = yi;
            x[size_t(i)] = yi;
        }
    }
    for (int i = 0; i < count; ++i)
        out[i] = SaturateSample(x[size_t(i)]);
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
    for (int i = 0; i < count; ++i)
        samples[i] = SaturateSample(double((long long)samples[i] * target / peak));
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
