// Helpers for the audio tests: temporary folders, tones, measurements, outside tools.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MMTypes.h"

namespace audiotest {

// A folder of its own under the temporary folder, removed with the object.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovi-audio-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        if (made)
            m_path = made;
    }
    ~TempDir()
    {
        if (!m_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline bool RunTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

inline std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), (std::streamsize)size);
}

// A plain 44-byte-header PCM WAVE file of 16-bit samples, laid out byte by byte.
inline void WriteWav16(const std::string& path, uint32_t rate, uint16_t channels, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> b;
    auto put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back((uint8_t)(v >> (8 * i)));
    };
    auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
    const uint32_t data = (uint32_t)samples.size() * 2;
    tag("RIFF");
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    tag("data");
    put(data, 4);
    for (int16_t v : samples)
        put((uint16_t)v, 2);
    WriteFile(path, b.data(), b.size());
}

inline WAVEFORMATEX Pcm(DWORD rate, WORD channels, WORD bits)
{
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = (WORD)(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// Mono 16-bit sine.
inline std::vector<int16_t> Sine(double frequency, DWORD rate, size_t frames, double amplitude, double offset = 0.0)
{
    std::vector<int16_t> s(frames);
    for (size_t i = 0; i < frames; ++i)
        s[i] = (int16_t)std::lrint(offset + amplitude * std::sin(2.0 * M_PI * frequency * (double)i / rate));
    return s;
}

// One channel of interleaved samples.
inline std::vector<double> Channel(const std::vector<SHORT>& interleaved, int channel, int channels = 2)
{
    std::vector<double> out;
    for (size_t i = channel; i < interleaved.size(); i += channels)
        out.push_back(interleaved[i]);
    return out;
}

// Crossings of the mean, counted as sign changes.
inline size_t MeanCrossings(const std::vector<double>& s)
{
    if (s.empty())
        return 0;
    double mean = 0;
    for (double v : s)
        mean += v;
    mean /= (double)s.size();
    size_t crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] - mean < 0) != (s[i] - mean < 0))
            ++crossings;
    return crossings;
}

inline double Peak(const std::vector<double>& s)
{
    double peak = 0;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

inline std::vector<int16_t> Samples16(const std::vector<uint8_t>& bytes, size_t offset = 0)
{
    std::vector<int16_t> s((bytes.size() - offset) / 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = (int16_t)(bytes[offset + 2 * i] | (bytes[offset + 2 * i + 1] << 8));
    return s;
}

// The samples of a plain 44-byte-header PCM WAVE file, or of the "data" chunk found by a
// scan of the chunks.
inline std::vector<int16_t> WavSamples(const std::string& path, DWORD* rate = nullptr, WORD* channels = nullptr)
{
    std::vector<uint8_t> b = ReadFile(path);
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = b[at + 4] | (b[at + 5] << 8) | (b[at + 6] << 16) | ((uint32_t)b[at + 7] << 24);
        const std::string id(reinterpret_cast<const char*>(&b[at]), 4);
        if (id == "fmt ") {
            if (channels)
                *channels = (WORD)(b[at + 10] | (b[at + 11] << 8));
            if (rate)
                *rate = b[at + 12] | (b[at + 13] << 8) | (b[at + 14] << 16) | ((uint32_t)b[at + 15] << 24);
        }
        if (id == "data") {
            std::vector<uint8_t> data(b.begin() + (ptrdiff_t)at + 8,
                                      b.begin() + (ptrdiff_t)std::min<size_t>(b.size(), at + 8 + size));
            return Samples16(data);
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

// Every audio test runs on the headless backend with its clock at zero.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AudioSelectBackend(AUDIO_BACKEND_HEADLESS));
        HeadlessAudioReset();
    }
    void TearDown() override { HeadlessAudioReset(); }
};

}  // namespace audiotest
