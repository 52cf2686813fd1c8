// Speech slow-down: block lengths, the similarity measure, pitch kept, nothing lost.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "media/TimeStretch.h"

using namespace soundtest;

namespace {

std::vector<short> Stretch(double ratio, const std::vector<short>& in, bool flush)
{
    CTimeStretch stretch(ratio);
    std::vector<short> out(size_t(stretch.GetOutputLength(int(in.size()))));
    const int made = stretch.Process(in.data(), out.data(), int(in.size()), flush);
    EXPECT_LE(made, int(out.size()));
    out.resize(size_t(made));
    return out;
}

TEST(TimeStretch, EachBlockGivesRatioTimesItsLength)
{
    const std::vector<short> in(4096, 100);
    EXPECT_EQ(Stretch(1.0, in, false).size(), 4096u);
    EXPECT_EQ(Stretch(2.0, in, false).size(), 8192u);
    EXPECT_EQ(Stretch(1.5, in, false).size(), 6144u);
    // Two more blocks of silence push out what the window still holds.
    EXPECT_EQ(Stretch(1.0, in, true).size(), 3u * 4096u);
}

TEST(TimeStretch, RatioOutsideOneToTwoIsRefused)
{
    CTimeStretch stretch;
    EXPECT_TRUE(stretch.SetRatio(1.25));
    EXPECT_DOUBLE_EQ(stretch.GetRatio(), 1.25);
    EXPECT_FALSE(stretch.SetRatio(2.5));
    EXPECT_DOUBLE_EQ(stretch.GetRatio(), 2.0);
    EXPECT_FALSE(stretch.SetRatio(0.5));
    EXPECT_DOUBLE_EQ(stretch.GetRatio(), 1.0);
    EXPECT_EQ(stretch.GetOutputLength(1000), (1000 + 4 * 4096) * 2);
}

TEST(TimeStretch, DifferenceIsTakenOnWrappedSixteenBitValues)
{
    std::vector<short> a(200, 30000), b(200, -30000);
    // 60,000 wraps to -5,536: 12 points x 5,536 x 16 / 200, shifted right by 3.
    EXPECT_EQ(CTimeStretch::AverageDifference(a.data(), b.data(), 200, 16), 664);
    std::vector<short> c(200, 100), d(200, 60);
    EXPECT_EQ(CTimeStretch::AverageDifference(c.data(), d.data(), 200, 16), (12 * 40 * 16 / 200) >> 3);
}

TEST(TimeStretch, BestLagIsWhereTheCandidatesMatch)
{
    const std::vector<int16_t> tone = Sine(173, 22050, 2000, 10000);
    std::vector<short> reference(tone.begin() + 300, tone.begin() + 500);
    // The candidates start 37 samples before the reference's place.
    EXPECT_EQ(CTimeStretch::FindBestLag(reference.data(), tone.data() + 263, 441, 200, 16), 37);
}

TEST(TimeStretch, SlowerSpeechKeepsItsPitch)
{
    const std::vector<int16_t> tone = Sine(200, 22050, 22050, 12000);
    const std::vector<short> in(tone.begin(), tone.end());
    const std::vector<short> out = Stretch(1.5, in, true);
    // Six blocks of input (the last one padded) and two to flush, 6,144 samples each.
    ASSERT_EQ(out.size(), 8u * 6144u);
    // A steady stretch in the middle: 200 Hz is 400 crossings a second.
    const std::vector<int16_t> middle(out.begin() + 10000, out.begin() + 32050);
    EXPECT_NEAR(double(Crossings(middle)), 400.0, 20.0);
    EXPECT_GT(Rms(middle), 6000.0);
}

TEST(TimeStretch, TheLastSamplesComeOut)
{
    // Silence, then a short loud ending that does not fill a block.
    std::vector<short> in(4096 + 900, 0);
    for (size_t i = 4096; i < in.size(); ++i)
        in[i] = 10000;
    const std::vector<short> out = Stretch(1.0, in, true);
    size_t loud = 0;
    for (short v : out)
        if (v > 9000)
            ++loud;
    EXPECT_GT(loud, 800u);
}

TEST(TimeStretch, TwoStretchesDoNotShareTheirReadHeads)
{
    const std::vector<int16_t> tone = Sine(150, 22050, 9000, 9000);
    const std::vector<short> in(tone.begin(), tone.end());
    const std::vector<short> alone = Stretch(1.3, in, true);
    CTimeStretch first(1.3), second(1.7);
    std::vector<short> a(size_t(first.GetOutputLength(int(in.size())))), b(size_t(second.GetOutputLength(int(in.size()))));
    // Half of one, all of the other, then the rest of the first.
    const int split = 4096;
    int made = first.Process(in.data(), a.data(), split, false);
    second.Process(in.data(), b.data(), int(in.size()), true);
    made += first.Process(in.data() + split, a.data() + made, int(in.size()) - split, true);
    a.resize(size_t(made));
    EXPECT_EQ(a, alone);
}

TEST(TimeStretch, FileToFileWritesAWaveHeaderOverTheStart)
{
    TempTree tree;
    const std::vector<int16_t> tone = Sine(200, 22050, 22050, 8000);
    tree.Write("in.wav", Wav16(22050, 1, tone));
    CTimeStretch stretch(2.0);
    ASSERT_TRUE(stretch.StretchFile(tree.Win("in.wav"), tree.Win("out.wav")));
    const std::vector<uint8_t> b = tree.Read("out.wav");
    ASSERT_GT(b.size(), 44u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(Get(b, 4, 4), b.size() - 8);
    EXPECT_EQ(Get(b, 24, 4), 22050u);
    EXPECT_EQ(Get(b, 40, 4), b.size() - 44);
    // 22,050 samples: blocks of 4,096 are read while fewer than 22,050 - 2 x 4,096 were
    // read (four blocks), then two flush blocks; 8,192 samples out of each. The header
    // takes the place of the first 44 bytes.
    EXPECT_EQ(b.size(), 6u * 8192u * 2u);
}

}  // namespace
