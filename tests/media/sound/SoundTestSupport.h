// Helpers of the sound tests: content trees in temporary folders, WAVE files written
// byte by byte, tones made by sox and lame, and the headless audio backend.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/Medium.h"
#include "media/DirectSoundDevice.h"
#include "media/SoundChannels.h"
#include "platform/audio/AudioDevice.h"
#include "platform/win/Path.h"
#include "tests/Communs/TempFolder.h"

namespace soundtest {

class TempTree {
public:
    // The tree is drive T: of the program, so that its full paths do not begin with a
    // backslash (those name places under the content roots).
    TempTree() { SetDriveMapping('T', m_folder.Host()); }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // Relative names use '/'.
    std::string Host(const std::string& relative = "") const { return m_folder.Host(relative); }
    // The Windows form the program works with.
    CString Win(const std::string& relative = "") const
    {
        std::string win = "T:\\" + relative;
        for (char& c : win)
            if (c == '/')
                c = '\\';
        if (relative.empty())
            win.pop_back();
        return CString(win.c_str());
    }
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        std::filesystem::path path(Host(relative));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    }
    void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(Host(relative)); }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(Host(relative)); }
    std::vector<uint8_t> Read(const std::string& relative) const
    {
        std::ifstream in(Host(relative), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    TempFolder m_folder;
};

inline void Put(std::vector<uint8_t>& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back((uint8_t)(v >> (8 * i)));
}

inline uint32_t Get(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= (uint32_t)b[at + i] << (8 * i);
    return v;
}

// A 44-byte-header PCM WAVE file of 16-bit samples (or another tag, for the refusals).
inline std::vector<uint8_t> Wav16(uint32_t rate, uint16_t channels, const std::vector<int16_t>& samples,
                                  uint16_t tag = 1)
{
    std::vector<uint8_t> b;
    auto tagText = [&b](const char* t) {
        for (int i = 0; i < 4; ++i)
            b.push_back((uint8_t)t[i]);
    };
    const uint32_t data = (uint32_t)samples.size() * 2;
    tagText("RIFF");
    Put(b, 36 + data, 4);
    tagText("WAVE");
    tagText("fmt ");
    Put(b, 16, 4);
    Put(b, tag, 2);
    Put(b, channels, 2);
    Put(b, rate, 4);
    Put(b, rate * channels * 2, 4);
    Put(b, channels * 2, 2);
    Put(b, 16, 2);
    tagText("data");
    Put(b, data, 4);
    for (int16_t v : samples)
        Put(b, (uint16_t)v, 2);
    return b;
}

inline std::vector<int16_t> Sine(double frequency, uint32_t rate, size_t count, double amplitude)
{
    std::vector<int16_t> s(count);
    for (size_t i = 0; i < count; ++i)
        s[i] = (int16_t)std::lrint(amplitude * std::sin(2.0 * M_PI * frequency * (double)i / rate));
    return s;
}

inline std::vector<int16_t> Samples(const uint8_t* bytes, size_t size)
{
    std::vector<int16_t> s(size / 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = (int16_t)(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return s;
}

// The "data" chunk's samples of a WAVE file, found by walking the chunks.
inline std::vector<int16_t> WavSamples(const std::vector<uint8_t>& b, uint32_t* rate = nullptr,
                                       uint16_t* channels = nullptr)
{
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = Get(b, at + 4, 4);
        const std::string id(reinterpret_cast<const char*>(&b[at]), 4);
        if (id == "fmt ") {
            if (channels)
                *channels = (uint16_t)Get(b, at + 10, 2);
            if (rate)
                *rate = Get(b, at + 12, 4);
        }
        if (id == "data")
            return Samples(b.data() + at + 8, std::min<size_t>(size, b.size() - at - 8));
        at += 8 + size + (size & 1);
    }
    return {};
}

inline bool RunTool(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A tone as a WAVE file made by sox, and the same as MP3 coded by lame.
inline bool MakeToneFiles(const TempTree& tree, const std::string& wavRelative, const std::string& mp3Relative,
                          int frequency, double seconds, int rate, int channels)
{
    const std::string wav = tree.Host(wavRelative);
    std::filesystem::create_directories(std::filesystem::path(wav).parent_path());
    if (!RunTool("sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 '" + wav +
                 "' synth " + std::to_string(seconds) + " sine " + std::to_string(frequency) + " vol 0.5"))
        return false;
    if (mp3Relative.empty())
        return true;
    const std::string mp3 = tree.Host(mp3Relative);
    std::filesystem::create_directories(std::filesystem::path(mp3).parent_path());
    return RunTool("lame --quiet '" + wav + "' '" + mp3 + "'");
}

// Sign changes of the signal around zero.
inline size_t Crossings(const std::vector<int16_t>& s)
{
    size_t n = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0))
            ++n;
    return n;
}

inline double Rms(const std::vector<int16_t>& s, size_t first = 0, size_t last = SIZE_MAX)
{
    last = std::min(last, s.size());
    double sum = 0;
    for (size_t i = first; i < last; ++i)
        sum += double(s[i]) * s[i];
    return last > first ? std::sqrt(sum / double(last - first)) : 0.0;
}

// Every test starts on the headless backend with no sound left from another, and
// leaves none behind.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UnmuteSounds();
        StopAllSounds();
        g_directSound.Release();
        ASSERT_TRUE(AudioSelectBackend(AUDIO_BACKEND_HEADLESS));
        HeadlessAudioReset();
        CMedium::SetMainPath(m_tree.Win("main"));
        CMedium::SetLessonPath(m_tree.Win("lesson"));
        CMedium::SetHardDiskPath(m_tree.Win("hd"));
        LoadMp3Codec();
    }
    void TearDown() override
    {
        UnmuteSounds();
        StopAllSounds();
        g_pMusic = nullptr;
        g_musicName.Empty();
        g_directSound.Release();
        HeadlessAudioReset();
        CMedium::SetMainPath("");
        CMedium::SetLessonPath("");
        CMedium::SetHardDiskPath("");
    }
    bool Connect() { return g_directSound.Connect(nullptr); }
    // Moves the headless clock on by that many milliseconds of output.
    static void Advance(int ms) { HeadlessAudioAdvance(DWORD(44100LL * ms / 1000)); }
    // Runs a call that waits for sounds while another thread moves the clock on, 10 ms
    // of sound for each real millisecond; returns the sound milliseconds that passed.
    static int WhileClockRuns(const std::function<void()>& blocking)
    {
        std::atomic<bool> done{false};
        std::atomic<int> elapsed{0};
        std::thread clock([&] {
            while (!done) {
                Advance(10);
                elapsed += 10;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        blocking();
        done = true;
        clock.join();
        return elapsed;
    }

    TempTree m_tree;
};

}  // namespace soundtest
