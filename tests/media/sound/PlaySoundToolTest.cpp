// The playsound tool end to end, on SDL's disk audio driver: what it plays lands in a file.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"

using namespace soundtest;

namespace {

struct ToolRun {
    int status;
    std::string errors;
};

ToolRun PlaySoundTool(const TempTree& tree, const std::string& arguments)
{
    const std::string command = "cd '" + tree.Host() + "' && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
                                tree.Host("out.raw") + "' TOVI_AUDIO=sdl '" + TOVI_BINARY_DIR +
                                "/bin/playsound' " + arguments + " 2>'" + tree.Host("errors.txt") + "' >/dev/null";
    const int status = std::system(command.c_str());
    const std::vector<uint8_t> errors = tree.Read("errors.txt");
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(errors.begin(), errors.end())};
}

TEST(PlaySoundTool, PlaysWaveAndMp3OneAfterTheOtherIntoTheDiskFile)
{
    TempTree tree;
    ASSERT_TRUE(MakeToneFiles(tree, "tone.wav", "tone.mp3", 440, 0.5, 22050, 1));
    const ToolRun run = PlaySoundTool(tree, "tone.wav tone.mp3");
    ASSERT_EQ(run.status, 0) << run.errors;
    // 44,100 Hz stereo: the left channel holds both tones, a second of 440 Hz in all.
    const std::vector<int16_t> raw = Samples(tree.Read("out.raw").data(), tree.Read("out.raw").size());
    std::vector<int16_t> left;
    for (size_t i = 0; i < raw.size(); i += 2)
        left.push_back(raw[i]);
    // Periods counted with hysteresis, over the samples that are not part of a quiet
    // run (the gap between the two files, the coder's padding).
    size_t periods = 0, toneSamples = 0, quietRun = 0;
    bool low = false;
    std::vector<int16_t> sound;
    for (size_t i = 0; i < left.size(); ++i) {
        const int v = left[i];
        if (v < -8000)
            low = true;
        else if (v > 8000 && low) {
            low = false;
            ++periods;
        }
        quietRun = std::abs(v) < 1000 ? quietRun + 1 : 0;
        if (quietRun < 100) {
            ++toneSamples;
            sound.push_back(int16_t(v));
        }
    }
    const double seconds = double(toneSamples) / 44100.0;
    EXPECT_NEAR(seconds, 1.0, 0.1);
    EXPECT_NEAR(double(periods) / seconds, 440.0, 10.0);
    // sox's "vol 0.5": half of full scale.
    EXPECT_NEAR(Rms(sound) * std::sqrt(2.0), 16384.0, 1500.0);
}

TEST(PlaySoundTool, ReportsWhatItCannotPlay)
{
    TempTree tree;
    tree.Write("noise.wav", std::vector<uint8_t>(100, 7));
    tree.Write("song.ogg", std::vector<uint8_t>(10, 1));
    struct Case {
        const char* arguments;
        int status;
        const char* message;
    } cases[] = {
        {"", 2, "usage: playsound FILE..."},
        {"missing.wav", 1, "playsound: missing.wav: no such file"},
        {"song.ogg", 1, "playsound: song.ogg: only .mp3 and .wav files can be played"},
        {"noise.wav", 1, "noise.wav: not a playable PCM WAVE file"},
    };
    for (const Case& c : cases) {
        const ToolRun run = PlaySoundTool(tree, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.arguments << ": " << run.errors;
    }
}

}  // namespace
