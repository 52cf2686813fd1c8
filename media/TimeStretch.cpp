#include "media/TimeStretch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui/MessageBox.h"
#include "platform/win/Files.h"

namespace {

const int kReferenceLength = 200;

void PutLE(unsigned char* at, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = (unsigned char)(value >> (8 * i));
}

unsigned GetLE(const unsigned char* at, int bytes)
{
    unsigned value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= unsigned(at[i]) << (8 * i);
    return value;
}

}  // namespace

CTimeStretch::CTimeStretch()
{
    SetDefaults();
    Allocate();
}

CTimeStretch::CTimeStretch(double ratio)
{
    SetDefaults();
    SetRatio(ratio);
    Allocate();
}

CTimeStretch::CTimeStretch(const TIMESTRETCH_SETTINGS& settings)
{
    m_settings = settings;
    if (m_settings.lowestPitch == 0)
        m_settings.lowestPitch = 50;
    m_settings.searchRange = WORD(m_settings.rate / m_settings.lowestPitch);
    if (m_settings.blockSize < 4 * m_settings.fadeLength || m_settings.fadeLength < 2)
        SetDefaults();
    SetRatio(m_settings.ratio);
    Allocate();
}

void CTimeStretch::SetDefaults()
{
    m_settings = TIMESTRETCH_SETTINGS();
    m_settings.searchRange = WORD(m_settings.rate / m_settings.lowestPitch);
}

void CTimeStretch::Allocate()
{
    try {
        m_window.assign(size_t(2 * m_settings.blockSize) + 512, 0);
        m_output.assign(size_t(m_settings.blockSize * m_settings.largestRatio) + 512, 0);
    } catch (const std::bad_alloc&) {
        m_window.clear();
        m_output.clear();
    }
}

bool CTimeStretch::SetRatio(double ratio)
{
    if (ratio > m_settings.largestRatio) {
        m_settings.ratio = m_settings.largestRatio;
        return false;
    }
    // Below 1 the read heads would run out of the window.
    if (!(ratio >= 1.0)) {
        m_settings.ratio = 1.0;
        return false;
    }
    m_settings.ratio = ratio;
    return true;
}

int CTimeStretch::GetOutputLength(int inputSamples) const
{
    return (int(inputSamples * m_settings.ratio) + 4 * m_settings.blockSize) * 2;
}

bool CTimeStretch::SetFadeLength(int samples)
{
    if (samples > m_settings.blockSize) {
        m_settings.fadeLength = m_settings.blockSize;
        return false;
    }
    m_settings.fadeLength = WORD(std::max(samples, 2));
    return true;
}

bool CTimeStretch::SetDifferenceStep(int step)
{
    if (step == 0) {
        m_settings.differenceStep = 1;
        return false;
    }
    if (step < 32) {
        m_settings.differenceStep = 32;
        return false;
    }
    m_settings.differenceStep = WORD(step);
    return true;
}

int CTimeStretch::AverageDifference(const short* a, const short* b, int length, int step)
{
    long long sum = 0;
    for (int k = 0; k < length / step; ++k) {
        const short difference = short(a[k * step] - b[k * step]);  // wrapped to 16 bits
        sum += std::abs(int(difference));
    }
    return int(((sum * step) / length) >> 3);
}

int CTimeStretch::FindBestLag(const short* reference, const short* candidates, int range, int length, int step)
{
    int best = 0;
    int minimum = AverageDifference(candidates, reference, length, step);
    for (int lag = 1; lag < range && minimum != 0; ++lag) {
        const int d = AverageDifference(candidates + lag, reference, length, step);
        if (d < minimum) {
            minimum = d;
            best = lag;
        }
    }
    return best;
}

int CTimeStretch::Clamp(int index) const
{
    return std::clamp(index, 0, 2 * int(m_settings.blockSize) - 1);
}

int CTimeStretch::ProcessBlock(const short* source, int n, short* out)
{
    const int fade = m_settings.fadeLength;
    const int range = m_settings.searchRange;
    const double ratio = m_settings.ratio;
    const int m = int(n * ratio);
    short* w = m_window.data();
    if (source)
        std::memcpy(w + n, source, size_t(n) * sizeof(short));
    for (int i = 0; i < m; ++i) {
        const int a = Clamp(m_newHead), b = Clamp(m_oldHead);
        if (m_newHead == m_oldHead)
            out[i] = w[a];
        else
            out[i] = short(w[a] * m_fade / fade + w[b] * (fade - m_fade - 1) / fade);
        ++m_fade;
        ++m_newHead;
        ++m_oldHead;
        if (m_fade == fade) {
            m_oldHead = m_newHead;
            m_fade = 0;
            int target = int(n / 2 + i / ratio - 2.0 * fade);
            target = std::min(target, 2 * n - 2 * fade);
            const int reference = Clamp(m_oldHead - fade / 2);
            const int candidates = std::max(target - fade / 2 - range, 0);
            m_newHead = target - range +
                        FindBestLag(w + reference, w + candidates, range, kReferenceLength, m_settings.differenceStep);
        }
    }
    m_newHead -= n;
    m_oldHead -= n;
    std::memcpy(w, w + n, size_t(n) * sizeof(short));
    ++m_blocks;
    return m;
}

int CTimeStretch::Process(const short* in, short* out, int count, bool flush)
{
    if (!HasBuffers() || !in || !out || count < 0)
        return 0;
    const int n = m_settings.blockSize;
    int written = 0;
    int at = 0;
    while (count - at > n) {
        written += ProcessBlock(in + at, n, out + written);
        at += n;
    }
    // The last samples, up to a whole block, are padded with silence rather than lost.
    if (count - at > 0) {
        std::vector<short> last(size_t(n), 0);
        std::memcpy(last.data(), in + at, size_t(count - at) * sizeof(short));
        written += ProcessBlock(last.data(), n, out + written);
    }
    if (flush) {
        const std::vector<short> silence(size_t(n), 0);
        written += ProcessBlock(silence.data(), n, out + written);
        written += ProcessBlock(silence.data(), n, out + written);
    }
    return written;
}

int CTimeStretch::ProcessWithRatio(const short* in, short* out, int count, bool flush, double ratio)
{
    SetRatio(ratio);
    return Process(in, out, count, flush);
}

bool CTimeStretch::StretchFile(CString inputFile, CString outputFile)
{
    if (!HasBuffers())
        return false;
    const int n = m_settings.blockSize;
    std::fill(m_window.begin(), m_window.begin() + n, short(0));
    std::fill(m_output.begin(), m_output.end(), short(0));
    FILE* in = WinFopen(inputFile, "rb");
    CString text;
    if (!in) {
        text.Format("Can't open %s for reading!", (LPCSTR)inputFile);
        MessageBoxA(nullptr, text, "File Error", MB_OK);
        return false;
    }
    FILE* out = WinFopen(outputFile, "wb");
    if (!out) {
        std::fclose(in);
        text.Format("Can't open %s for writing!", (LPCSTR)outputFile);
        MessageBoxA(nullptr, text, "File Error", MB_OK);
        return false;
    }
    unsigned char header[44] = {};
    const size_t headerRead = std::fread(header, 1, sizeof(header), in);
    const unsigned channels = GetLE(header + 22, 2);
    const unsigned rate = GetLE(header + 24, 4);
    const unsigned bits = GetLE(header + 34, 2);
    const unsigned dataSize = headerRead == sizeof(header) ? GetLE(header + 40, 4) : 0;
    m_settings.rate = WORD(rate);

    const long long total = (long long)(dataSize / 2);
    long long read = 0;
    std::vector<short> block(size_t(n), 0);
    do {
        std::fill(block.begin(), block.end(), short(0));
        const size_t got = std::fread(block.data(), sizeof(short), size_t(n), in);
        read += n;
        const int m = ProcessBlock(block.data(), n, m_output.data());
        std::fwrite(m_output.data(), sizeof(short), size_t(m), out);
        if (got < size_t(n))
            break;
    } while (read < total - 2LL * n);
    const std::vector<short> silence(size_t(n), 0);
    for (int k = 0; k < 2; ++k) {
        const int m = ProcessBlock(silence.data(), n, m_output.data());
        std::fwrite(m_output.data(), sizeof(short), size_t(m), out);
    }
    const long length = std::ftell(out);
    unsigned char newHeader[44];
    std::memcpy(newHeader, "RIFF", 4);
    PutLE(newHeader + 4, unsigned(length - 8), 4);
    std::memcpy(newHeader + 8, "WAVEfmt ", 8);
    PutLE(newHeader + 16, 16, 4);
    PutLE(newHeader + 20, 1, 2);
    PutLE(newHeader + 22, channels, 2);
    PutLE(newHeader + 24, rate, 4);
    PutLE(newHeader + 28, (rate * bits / 8) * channels, 4);
    PutLE(newHeader + 32, (bits / 8) * channels, 2);
    PutLE(newHeader + 34, bits, 2);
    std::memcpy(newHeader + 36, "data", 4);
    PutLE(newHeader + 40, unsigned(length - 44), 4);
    std::fseek(out, 0, SEEK_SET);
    std::fwrite(newHeader, 1, sizeof(newHeader), out);
    std::fclose(out);
    std::fclose(in);
    return true;
}
