// The wave toolbox: Butterworth filter, normalisation, speech windows, saving.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "SoundTestSupport.h"
#include "media/CtrlStoringFile.h"
#include "media/WaveTreatment.h"

using namespace soundtest;

namespace {

// The design formulas, written out again: order and normalised cut-off.
void Design(double w1, double w2, int* order, double* cutoff)
{
    const double pi = 3.1415927;
    auto omega = [pi](double w) { return 2.0 * std::tan(pi * w); };
    const double a = 1.0 / 0.64 - 1.0, b = 1.0 / 0.04 - 1.0;
    double n, oc;
    if (w1 > w2) {
        n = std::log(a / b) / std::log(std::pow(omega(w2) / omega(w1), 2));
        oc = omega(w1) * std::pow(a, 1.0 / (2 * n));
    } else {
        n = std::log(a / b) / std::log(std::pow(omega(w1) / omega(w2), 2));
        oc = omega(w1) / std::pow(a, 1.0 / (2 * n));
    }
    *order = int(n) + 1;
    *cutoff = std::atan(oc / 2) / pi;
}

TEST(WaveFilter, DesignFollowsTheEdges)
{
    struct Case {
        int rate, pass, stop;
    } cases[] = {{11025, 80, 70}, {11025, 100, 70}, {22050, 80, 40}, {22050, 800, 960}, {8000, 300, 1000}};
    for (const Case& c : cases) {
        int order = 0, expectedOrder = 0;
        double cutoff = 0, expectedCutoff = 0;
        ASSERT_TRUE(CWaveTreatment::DesignFilter(double(c.pass) / c.rate, double(c.stop) / c.rate, &order, &cutoff));
        Design(double(c.pass) / c.rate, double(c.stop) / c.rate, &expectedOrder, &expectedCutoff);
        EXPECT_EQ(order, expectedOrder) << c.pass << "/" << c.stop;
        EXPECT_NEAR(cutoff, expectedCutoff, 1e-12) << c.pass << "/" << c.stop;
    }
    int order = 0;
    double cutoff = 0;
    // Equal edges give no filter; the samples pass unchanged.
    EXPECT_FALSE(CWaveTreatment::DesignFilter(0.01, 0.01, &order, &cutoff));
    std::vector<int16_t> s = {5, -7, 9};
    CWaveTreatment().Filter(11025, 100, 100, 3, s.data(), nullptr);
    EXPECT_EQ(s, (std::vector<int16_t>{5, -7, 9}));
}

double Gain(int rate, int pass, int stop, double frequency)
{
    CWaveTreatment tool;
    std::vector<int16_t> in = Sine(frequency, rate, size_t(rate), 10000);
    std::vector<int16_t> out(in.size());
    tool.Filter(rate, pass, stop, int(in.size()), in.data(), out.data());
    // Past the filter's start-up.
    return Rms(out, in.size() / 2) / Rms(in, in.size() / 2);
}

TEST(WaveFilter, GainIsAtLeastPointEightAtThePassEdgeAndAtMostPointTwoAtTheStopEdge)
{
    struct Case {
        int rate, pass, stop;
    } cases[] = {{11025, 80, 70}, {11025, 100, 70}, {22050, 800, 960}, {11025, 2000, 1500}};
    for (const Case& c : cases) {
        EXPECT_GE(Gain(c.rate, c.pass, c.stop, c.pass), 0.79) << c.pass << "/" << c.stop;
        EXPECT_LE(Gain(c.rate, c.pass, c.stop, c.stop), 0.21) << c.pass << "/" << c.stop;
    }
    // Far in the pass band the level stays.
    EXPECT_NEAR(Gain(11025, 80, 70, 1000), 1.0, 0.02);
    EXPECT_NEAR(Gain(22050, 800, 960, 200), 1.0, 0.02);
}

// The filter as designed: the first-order section, if any, then each second-order section
// after the other over the whole signal, written out here on its own.
std::vector<int16_t> ReferenceFilter(int rate, int pass, int stop, const std::vector<int16_t>& in)
{
    int order = 0;
    double cutoff = 0;
    if (!CWaveTreatment::DesignFilter(double(pass) / rate, double(stop) / rate, &order, &cutoff))
        return in;
    const double pi = 3.1415927;
    const bool high = pass > stop;
    const double m = high ? 1.0 : -1.0;
    const double oc = 2.0 * std::tan(pi * std::fabs(cutoff));
    std::vector<double> v(in.begin(), in.end());
    if (order % 2 == 1) {
        const double g = high ? 2.0 / (oc + 2.0) : oc / (oc + 2.0), f = (oc - 2.0) / (oc + 2.0);
        double x1 = 0, y1 = 0;
        for (double& s : v) {
            const double y = (s - m * x1) * g - f * y1;
            x1 = s;
            y1 = y;
            s = y;
        }
    }
    for (int k = 0; k < order / 2; ++k) {
        const double s = std::sin((2.0 * k + 1.0) * pi / (2.0 * order));
        const double d = 4.0 * oc * s + 4.0 + oc * oc;
        const double g = high ? 4.0 / d : oc * oc / d, a1 = (2.0 * oc * oc - 8.0) / d,
                     a2 = (4.0 - 4.0 * oc * s + oc * oc) / d;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& x : v) {
            const double y = (x - 2.0 * m * x1 + x2) * g - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            x = y;
        }
    }
    std::vector<int16_t> out;
    for (double x : v)
        out.push_back(x != x ? 0 : x >= 32767.0 ? 32767 : x <= -32767.0 ? -32767 : int16_t(std::trunc(x)));
    return out;
}

TEST(WaveFilter, EveryOrderGivesTheDesignsSamplesToTheLastBit)
{
    // Orders 2 to 37 (the voices' 80/70 Hz is 15), each number of sections from 1 to 9 with
    // and without the first-order one, signals shorter than the sections too.
    struct Case {
        int rate, pass, stop;
    } cases[] = {{11025, 80, 70},   {22050, 80, 70},   {11025, 100, 70},  {22050, 800, 960}, {11025, 2000, 1500},
                 {8000, 300, 1000}, {11025, 80, 76},   {22050, 1000, 900}, {11025, 300, 250}, {11025, 200, 158},
                 {11025, 100, 80},  {11025, 200, 170}, {11025, 100, 86},  {11025, 100, 87},  {11025, 100, 89},
                 {11025, 100, 90}};
    for (const Case& c : cases)
        for (size_t length : {size_t(1), size_t(3), size_t(7), size_t(9), size_t(5000)}) {
            std::vector<int16_t> in(length);
            for (size_t i = 0; i < length; ++i)
                in[i] = int16_t((i * 7919 + 13) % 60000 - 30000);
            std::vector<int16_t> out = in;
            CWaveTreatment().Filter(c.rate, c.pass, c.stop, int(out.size()), out.data(), nullptr);
            EXPECT_EQ(out, ReferenceFilter(c.rate, c.pass, c.stop, in)) << c.rate << " " << c.pass << "/" << c.stop
                                                                          << " x " << length;
        }
}

TEST(WaveFilter, InPlaceAndIntoOutputAgree)
{
    CWaveTreatment tool;
    std::vector<int16_t> a = Sine(150, 11025, 3000, 12000);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = int16_t(a[i] / 2 + 3000);  // with a DC offset the high-pass removes
    std::vector<int16_t> b = a, out(a.size());
    tool.Filter(11025, 80, 70, int(a.size()), a.data(), out.data());
    tool.Filter(11025, 80, 70, int(b.size()), b.data(), nullptr);
    EXPECT_EQ(out, b);
    EXPECT_NE(out, a);
    double mean = 0;
    for (size_t i = 1500; i < out.size(); ++i)
        mean += out[i];
    EXPECT_NEAR(mean / 1500.0, 0.0, 60.0);
}

TEST(WaveFilter, OvershootSaturatesInsteadOfWrapping)
{
    // A full-scale square wave: the high-pass overshoots at every edge.
    std::vector<int16_t> s(4000);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = ((i / 200) % 2) ? -32767 : 32767;
    CWaveTreatment tool;
    tool.Filter(11025, 80, 70, int(s.size()), s.data(), nullptr);
    int highest = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        highest = std::max(highest, int(s[i]));
        EXPECT_GE(s[i], -32767);
    }
    EXPECT_EQ(highest, 32767);
    // At a rising edge the signal is at its top, not wrapped round to negative.
    EXPECT_EQ(s[800], 32767);
    EXPECT_EQ(s[600], -32767);
}

struct NormalizeCase {
    std::vector<int16_t> in;
    int percent;
    BOOL result;
    std::vector<int16_t> out;
};

TEST(WaveNormalize, ScalesThePeakAtMostTenTimes)
{
    const NormalizeCase cases[] = {
        {{0, 0, 0}, 80, FALSE, {0, 0, 0}},
        {{100, -200}, 0, TRUE, {100, -200}},
        // peak 1,000 at 80 %: 26,214 / 1,000 is above 10, so ten times
        {{1000, -500, 3}, 80, TRUE, {10000, -5000, 30}},
        // peak 10,000 at 80 %: x 2.6214
        {{10000, -5000, 7}, 80, TRUE, {26214, -13107, 18}},
        {{-10000, 4000}, 50, TRUE, {-16384, 6553}},
        // full scale and above: the target stays a sample value
        {{20000, -20000}, 100, TRUE, {32767, -32767}},
    };
    CWaveTreatment tool;
    for (const NormalizeCase& c : cases) {
        std::vector<int16_t> s = c.in;
        EXPECT_EQ(tool.Normalize(s.data(), int(s.size()), c.percent), c.result) << c.percent;
        EXPECT_EQ(s, c.out) << c.percent << " " << c.in[0];
    }
}

struct CleanCase {
    void (*pass)(short*, int);
    std::vector<short> in;
    std::vector<short> out;
};

TEST(WaveActivity, CleaningPassesWorkInPlaceLeftToRight)
{
    const CleanCase cases[] = {
        {CWaveTreatment::RemoveSingleSpikes, {0, 1, 0, 1, 1, 0}, {0, 0, 0, 1, 1, 0}},
        {CWaveTreatment::RemoveSingleSpikes, {1, 0, 0, 0, 1}, {1, 0, 0, 0, 1}},  // the ends stay
        {CWaveTreatment::RemoveDoubleSpikes, {0, 1, 1, 0, 1, 1, 1, 0}, {0, 0, 0, 0, 1, 1, 1, 0}},
        {CWaveTreatment::RemoveTripleSpikes, {0, 1, 1, 1, 0, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 0, 1, 1, 1, 1, 0}},
        {CWaveTreatment::RemoveQuadrupleSpikes, {0, 1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
        {CWaveTreatment::FillSingleGaps, {1, 0, 1, 0, 1}, {1, 1, 1, 1, 1}},
        {CWaveTreatment::FillSingleGaps, {1, 0, 0, 1}, {1, 0, 0, 1}},
    };
    for (const CleanCase& c : cases) {
        std::vector<short> a = c.in;
        c.pass(a.data(), int(a.size()));
        EXPECT_EQ(a, c.out);
    }
    std::vector<short> edges(8, 1);
    CWaveTreatment::ClearEdges(edges.data(), 8, 2);
    EXPECT_EQ(edges, (std::vector<short>{0, 0, 1, 1, 1, 1, 0, 0}));
}

TEST(WaveActivity, WindowsSpanFiveHundredTwelveSamplesEveryHundred)
{
    // 950 samples of a constant 1,000: 9 windows; window 0 holds only samples 0..255.
    std::vector<int16_t> s(950, 1000);
    CWaveTreatment tool;
    tool.SetWindowCount(int(s.size()) / 100);
    ASSERT_EQ(tool.GetWindowCount(), 9);
    std::vector<short> activity(9, 7), crossings(9, 7);
    std::vector<float> level(9, -1.0f);
    tool.AnalyseWindows(s.data(), int(s.size()), activity.data(), level.data(), crossings.data());
    const int present[9] = {256, 356, 456, 512, 512, 512, 512, 506, 406};
    for (int w = 0; w < 9; ++w) {
        const double e = present[w] * 1e6;
        EXPECT_NEAR(level[size_t(w)], 10.0 * std::log10(e / 512.0 + 1.0), 1e-4) << w;
        EXPECT_EQ(crossings[size_t(w)], 0) << w;
        EXPECT_EQ(activity[size_t(w)], 1) << w;  // 256e6 / 512 = 500,000, above 300,000
    }
}

TEST(WaveActivity, QuietOrNoisyWindowsAreNotSpeech)
{
    // Silence, 3,000 samples of a 300 Hz tone, silence, then loud alternation (noise).
    std::vector<int16_t> s(2000, 0);
    const std::vector<int16_t> tone = Sine(300, 11025, 3000, 12000);
    s.insert(s.end(), tone.begin(), tone.end());
    s.insert(s.end(), 2000, 0);
    for (int i = 0; i < 3000; ++i)
        s.push_back(int16_t(i % 2 ? 12000 : -12000));
    s.insert(s.end(), 2000, 0);
    CWaveTreatment tool;
    const int n = int(s.size()) / 100 + 5;  // more windows than the signal covers
    tool.SetWindowCount(n);
    std::vector<short> activity(size_t(n), 9), crossings(size_t(n), 9);
    std::vector<float> level(size_t(n), -1.0f);
    tool.AnalyseWindows(s.data(), int(s.size()), activity.data(), level.data(), crossings.data());
    EXPECT_EQ(activity[5], 0);     // silence
    EXPECT_EQ(activity[35], 1);    // the tone (about 28 crossings a window)
    EXPECT_LT(crossings[35], 120);
    EXPECT_EQ(activity[85], 0);    // the noise: 511 crossings a window
    EXPECT_EQ(crossings[85], 511);
    EXPECT_EQ(activity[size_t(n - 1)], 0);
    EXPECT_EQ(crossings[size_t(n - 1)], 0);
    EXPECT_EQ(level[size_t(n - 1)], -1.0f);  // not computed, not written
}

class SaveWaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMedium::SetHardDiskPath(m_tree.Win("hd"));
        m_tree.MakeFolder("hd/_SpeechChild");
        g_storedSpeechSize = 0;
        g_speechQuota = 1000000;
        m_format = {};
        m_format.wFormatTag = 1;
        m_format.nChannels = 1;
        m_format.nSamplesPerSec = 11025;
        m_format.nAvgBytesPerSec = 22050;
        m_format.nBlockAlign = 2;
    }
    void TearDown() override
    {
        CMedium::SetHardDiskPath("");
        g_storedSpeechSize = 0;
    }
    TempTree m_tree;
    WAVEFORMATEX m_format;
};

TEST_F(SaveWaveTest, WritesTheFortyFourByteHeaderAndCountsTheFile)
{
    CWaveTreatment tool(m_format);
    const std::vector<int16_t> s = {1, -2, 3, 32767, -32768};
    ASSERT_TRUE(tool.SaveWave(m_tree.Win("hd/_SpeechChild/take.wav"), s.data(), int(s.size())));
    EXPECT_EQ(tool.GetFileName(), m_tree.Win("hd/_SpeechChild/take.wav"));
    const std::vector<uint8_t> b = m_tree.Read("hd/_SpeechChild/take.wav");
    ASSERT_EQ(b.size(), 54u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(Get(b, 4, 4), 46u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    const uint32_t fields[][3] = {{16, 16, 4}, {20, 1, 2}, {22, 1, 2}, {24, 11025, 4}, {28, 22050, 4},
                                  {32, 2, 2},  {34, 16, 2}, {40, 10, 4}};
    for (const auto& f : fields)
        EXPECT_EQ(Get(b, f[0], int(f[2])), f[1]) << f[0];
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(WavSamples(b), s);
    EXPECT_EQ(g_storedSpeechSize, 54u);

    // Replacing it counts the difference only.
    ASSERT_TRUE(tool.SaveWave(m_tree.Win("hd/_SpeechChild/take.wav"), s.data(), 2));
    EXPECT_EQ(g_storedSpeechSize, 48u);
}

TEST_F(SaveWaveTest, OnlyALackOfRoomFreesTheOldestRecordings)
{
    const auto now = std::filesystem::file_time_type::clock::now();
    m_tree.Write("hd/_SpeechChild/old.wav", std::vector<uint8_t>(100, 0));
    std::filesystem::last_write_time(m_tree.Host("hd/_SpeechChild/old.wav"), now - std::chrono::hours(48));
    m_tree.Write("hd/_SpeechChild/new.wav", std::vector<uint8_t>(40, 0));
    m_tree.Write("hd/_SpeechChild/locked.wav", std::vector<uint8_t>(30, 7));
    std::filesystem::permissions(m_tree.Host("hd/_SpeechChild/locked.wav"), std::filesystem::perms::owner_read);
    CCtrlStoringFile().ComputeStoredSize();
    ASSERT_EQ(g_storedSpeechSize, 170u);

    CWaveTreatment tool(m_format);
    const std::vector<int16_t> s(10, 5);
    // A successful write deletes nothing.
    ASSERT_TRUE(tool.SaveWave(m_tree.Win("hd/_SpeechChild/fine.wav"), s.data(), 10));
    EXPECT_TRUE(m_tree.Exists("hd/_SpeechChild/old.wav"));
    EXPECT_EQ(g_storedSpeechSize, 234u);

    // A folder that does not exist, a read-only file: the write fails and every
    // recording stays as it was.
    EXPECT_FALSE(tool.SaveWave(m_tree.Win("hd/nowhere/take.wav"), s.data(), 10));
    EXPECT_FALSE(tool.SaveWave(m_tree.Win("hd/_SpeechChild/locked.wav"), s.data(), 10));
    for (const char* name : {"old.wav", "new.wav", "fine.wav"})
        EXPECT_TRUE(m_tree.Exists(std::string("hd/_SpeechChild/") + name)) << name;
    EXPECT_EQ(m_tree.Read("hd/_SpeechChild/locked.wav"), std::vector<uint8_t>(30, 7));
    EXPECT_EQ(g_storedSpeechSize, 234u);

    // A full disk (a name that leads to /dev/full): the oldest recording goes and the
    // second try writes the file where the link was.
    std::filesystem::create_symlink("/dev/full", m_tree.Host("hd/_SpeechChild/full.wav"));
    EXPECT_TRUE(tool.SaveWave(m_tree.Win("hd/_SpeechChild/full.wav"), s.data(), 10));
    EXPECT_FALSE(m_tree.Exists("hd/_SpeechChild/old.wav"));
    EXPECT_TRUE(m_tree.Exists("hd/_SpeechChild/new.wav"));
    EXPECT_FALSE(std::filesystem::is_symlink(m_tree.Host("hd/_SpeechChild/full.wav")));
    EXPECT_EQ(m_tree.Read("hd/_SpeechChild/full.wav").size(), 64u);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_EQ(g_storedSpeechSize, 198u);
}

}  // namespace
