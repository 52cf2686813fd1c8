// Intonation analysis: frame sizes per rate, speech bounds, curves.
#include <gtest/gtest.h>

#include <cmath>

#include "SoundTestSupport.h"
#include "media/IntonationAnalysis.h"

using namespace soundtest;

namespace {

// A voiced vowel-like tone: 150 Hz with its first harmonics.
std::vector<short> Voice(int rate, int seconds10, double f0 = 150.0)
{
    std::vector<short> s(size_t(rate) * size_t(seconds10) / 10);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        double v = 0;
        for (int h = 1; h <= 4; ++h)
            v += std::sin(2 * M_PI * f0 * h * t) / h;
        s[i] = short(8000 * v);
    }
    return s;
}

TEST(Intonation, FramesFollowTheRate)
{
    const std::vector<short> silence(22050, 0);
    struct Case {
        int rate, decimation, window, frames;
    } cases[] = {{11025, 5, 102, (22050 / 5) / 40}, {22050, 11, 46, (22050 / 11) / 18}, {16000, 8, 64, (22050 / 8) / 25}};
    for (const Case& c : cases) {
        CIntonationAnalysis analysis(c.rate, silence.data(), int(silence.size()), nullptr, nullptr);
        EXPECT_EQ(analysis.GetDecimation(), c.decimation) << c.rate;
        EXPECT_EQ(analysis.GetPitchWindow(), c.window) << c.rate;
        EXPECT_EQ(analysis.GetFrameCount(), c.frames) << c.rate;
    }
    // Below the decimated rate nothing can be framed.
    CIntonationAnalysis slow(1000, silence.data(), int(silence.size()), nullptr, nullptr);
    EXPECT_EQ(slow.GetFrameCount(), 0);
}

TEST(Intonation, SilenceHasNoSpeechAndAFlatPitch)
{
    const std::vector<short> silence(11025, 0);
    int start = -1, end = -1;
    CIntonationAnalysis analysis(11025, silence.data(), int(silence.size()), &start, &end);
    EXPECT_EQ(analysis.GetFramesFound(), 0);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
    unsigned char energy[20], pitch[20];
    std::fill(pitch, pitch + 20, 9);
    EXPECT_TRUE(analysis.GetEnergyCurve(energy, 20, 100));
    for (unsigned char e : energy)
        EXPECT_EQ(e, 0);
    EXPECT_FALSE(analysis.GetPitchCurve(pitch, 20, 100));
    for (unsigned char p : pitch)
        EXPECT_EQ(p, 0);
}

TEST(Intonation, SpeechBoundsAndCurvesOfAVoicedStretch)
{
    std::vector<short> s(3307, 0);  // 0.3 s of silence at 11,025 Hz
    const std::vector<short> voice = Voice(11025, 10);
    s.insert(s.end(), voice.begin(), voice.end());
    s.insert(s.end(), 3307, 0);
    int start = -1, end = -1;
    CIntonationAnalysis analysis(11025, s.data(), int(s.size()), &start, &end);
    ASSERT_GT(analysis.GetFramesFound(), 0);
    // The voice fills 0.3 .. 1.3 s of 1.6 s: 1875 .. 8125 ten-thousandths.
    EXPECT_NEAR(start, 1875, 400);
    EXPECT_NEAR(end, 8125, 400);

    unsigned char energy[40], pitch[40];
    ASSERT_TRUE(analysis.GetEnergyCurve(energy, 40, 200));
    EXPECT_LT(energy[1], 20);
    EXPECT_GT(energy[20], 100);
    EXPECT_LT(energy[38], 20);
    int highest = 0;
    for (unsigned char e : energy)
        highest = std::max(highest, int(e));
    EXPECT_EQ(highest, 200);

    ASSERT_TRUE(analysis.GetPitchCurve(pitch, 40, 200));
    EXPECT_EQ(pitch[1], 0);
    EXPECT_GT(pitch[20], 0);
    EXPECT_EQ(pitch[39], 0);
}

TEST(Intonation, RequestsWithoutRoomFail)
{
    const std::vector<short> voice = Voice(11025, 10);
    CIntonationAnalysis analysis(11025, voice.data(), int(voice.size()), nullptr, nullptr);
    unsigned char out[4];
    EXPECT_FALSE(analysis.GetEnergyCurve(out, 0, 100));
    EXPECT_FALSE(analysis.GetEnergyCurve(nullptr, 4, 100));
    CIntonationAnalysis empty(11025, nullptr, 100, nullptr, nullptr);
    EXPECT_FALSE(empty.GetEnergyCurve(out, 4, 100));
    EXPECT_FALSE(empty.GetPitchCurve(out, 4, 100));
}

TEST(Intonation, MovingAverageDividesEachTermFirst)
{
    struct Case {
        std::vector<short> in;
        int h;
        std::vector<short> out;
    } cases[] = {
        {{0, 2, 4, 6, 8, 10}, 1, {0, 1, 3, 5, 8, 10}},
        {{3, 3, 3, 3}, 1, {3, 2, 3, 3}},  // 3 / 2 is 1, twice; nothing else is inside
        {{5, 6, 7}, 0, {5, 6, 7}},
    };
    for (const Case& c : cases) {
        std::vector<short> x = c.in;
        CIntonationAnalysis::MovingAverage(x.data(), int(x.size()), c.h);
        EXPECT_EQ(x, c.out) << c.h;
    }
}

TEST(Intonation, TraceFilesGoToTheFolderAskedFor)
{
    TempTree tree;
    CIntonationAnalysis::SetTraceFolder(tree.Win(""));
    const std::vector<short> voice = Voice(22050, 8);
    {
        CIntonationAnalysis analysis(22050, voice.data(), int(voice.size()), nullptr, nullptr);
        unsigned char pitch[10];
        analysis.GetPitchCurve(pitch, 10, 100);
    }
    CIntonationAnalysis::SetTraceFolder("");
    const std::vector<uint8_t> voicing = tree.Read("Voise_fond.inf");
    ASSERT_FALSE(voicing.empty());
    EXPECT_EQ(std::string(voicing.begin(), voicing.begin() + 7), "I =   0");
    const std::vector<uint8_t> values = tree.Read("val_fond.inf");
    EXPECT_NE(std::string(values.begin(), values.end()).find("m_SO = "), std::string::npos);
}

}  // namespace
