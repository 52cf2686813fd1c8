// Spoken numbers: whole recordings, and joins of recorded pieces at the measured times.
#include <gtest/gtest.h>

#include <cmath>

#include "SoundTestSupport.h"
#include "media/CtrlStoringFile.h"
#include "media/Sound.h"
#include "media/SyntheseNumber.h"

using namespace soundtest;

namespace {

const char* const kPieceNames[] = {
    "0",   "1",   "2",   "3",   "4",   "5",   "6",   "7",   "8",   "9",   "10",  "11",  "12",  "13",
    "14",  "15",  "16",  "17",  "18",  "19",  "20",  "22",  "30",  "32",  "40",  "42",  "50",  "52",
    "60",  "62",  "70",  "72",  "80",  "82",  "90",  "92",  "100", "102", "200", "202", "300", "302",
    "400", "402", "500", "502", "600", "602", "700", "702", "800", "802", "900", "902", "1000"};

int g_accent = 0;
int Accent()
{
    return g_accent;
}

// The fade window: sqrt(2) sin((i + 0.5) 3.14159 / 1024), symmetric.
float Window(int i)
{
    if (i >= 512)
        i = 1023 - i;
    return float(std::sqrt(2.0) * std::sin((i + 0.5) * 3.14159 / 1024.0));
}

int16_t Faded(int16_t value, int windowIndex)
{
    return int16_t(std::trunc(double(value) * double(Window(windowIndex))));
}

class NumberTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        g_accent = 0;
        SetNumberAccentSource(Accent);
        m_tree.MakeFolder("hd/_SpeechChild");
        g_storedSpeechSize = 0;
        g_speechQuota = 100000000;
        m_format = {};
        m_format.wFormatTag = WAVE_FORMAT_PCM;
        m_format.nChannels = 1;
        m_format.nSamplesPerSec = 22050;
        m_format.nAvgBytesPerSec = 44100;
        m_format.nBlockAlign = 2;
    }
    void TearDown() override
    {
        SetNumberAccentSource(nullptr);
        g_storedSpeechSize = 0;
        SoundTest::TearDown();
    }
    // Each piece holds one value of its own (its index + 1, times 100), for 2 s.
    void Pieces(const char* suffix, uint32_t rate = 22050, size_t seconds = 2, int16_t scale = 100)
    {
        int index = 0;
        for (const char* name : kPieceNames) {
            m_tree.Write(std::string("main/Vocabulary/_SpeechTeach/") + name + suffix + ".wav",
                         Wav16(rate, 1, std::vector<int16_t>(rate * seconds, int16_t(scale * (index + 1)))));
            ++index;
        }
    }
    static int16_t ValueOf(const char* name, int16_t scale = 100)
    {
        for (int i = 0; i < 55; ++i)
            if (std::string(kPieceNames[i]) == name)
                return int16_t(scale * (i + 1));
        return 0;
    }
    CString Output() const { return m_tree.Win("hd/_SpeechChild/MarketSynthese.wav"); }
    std::vector<int16_t> OutputSamples(uint32_t* rate = nullptr, uint16_t* channels = nullptr) const
    {
        return WavSamples(m_tree.Read("hd/_SpeechChild/MarketSynthese.wav"), rate, channels);
    }
    CString LastSpoken() const { return g_speechChannels[0] ? g_speechChannels[0]->GetPath() : CString(); }

    WAVEFORMATEX m_format;
};

TEST_F(NumberTest, NumbersWithARecordingPlayWhole)
{
    Pieces("_UK");
    CSyntheseNumber speaker(Output(), &m_format);
    EXPECT_EQ(speaker.GetExtension(), ".wav");
    for (short n : {0, 7, 19, 20, 22, 30, 92, 100, 102, 902, 1000}) {
        EXPECT_TRUE(speaker.Say(n, nullptr)) << n;
        EXPECT_EQ(LastSpoken(), m_tree.Win("main/Vocabulary/_SpeechTeach/" + std::to_string(n) + "_UK.wav")) << n;
    }
    EXPECT_FALSE(m_tree.Exists("hd/_SpeechChild/MarketSynthese.wav"));
}

TEST_F(NumberTest, TwentyThreeIsTheHeadOfTwentyTwoAndThree)
{
    Pieces("_UK");
    CSyntheseNumber speaker(Output(), &m_format);
    ASSERT_TRUE(speaker.Say(23, nullptr));
    EXPECT_EQ(LastSpoken(), Output());
    uint32_t rate = 0;
    uint16_t channels = 0;
    const std::vector<int16_t> out = OutputSamples(&rate, &channels);
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(channels, 1);
    const int cut = 22 * 639;   // tens cut of 2 (UK)
    const int start = 22 * 44;  // units start of 3 (UK)
    ASSERT_EQ(out.size(), size_t(cut + 44100 - start));
    const int16_t v22 = ValueOf("22"), v3 = ValueOf("3");
    EXPECT_EQ(out[0], v22);
    EXPECT_EQ(out[cut - 512], v22);          // before the fade
    EXPECT_EQ(out[cut - 511], Faded(v22, 512));  // boosted by sqrt(2)
    EXPECT_EQ(out[cut - 1], Faded(v22, 1022));
    EXPECT_EQ(out[cut], Faded(v3, 0));       // the sample at the cut point is gone
    EXPECT_EQ(out[cut + 511], Faded(v3, 511));
    EXPECT_EQ(out[cut + 512], v3);
    EXPECT_EQ(out.back(), v3);
}

// A child who never recorded has no recordings folder yet: the joined number makes it
// rather than going unsaid.
TEST_F(NumberTest, AJoinedNumberMakesTheMissingRecordingsFolder)
{
    Pieces("_UK");
    std::filesystem::remove_all(m_tree.Host("hd/_SpeechChild"));
    CSyntheseNumber speaker(Output(), &m_format);
    ASSERT_TRUE(speaker.Say(23, nullptr));
    EXPECT_EQ(LastSpoken(), Output());
    EXPECT_EQ(OutputSamples().size(), size_t(22 * 639 + 44100 - 22 * 44));
}

struct JoinCase {
    short number;
    std::vector<const char*> pieces;  // in order
    std::vector<int> lengths;         // samples each piece gives
};

TEST_F(NumberTest, HundredsJoinTheirPiecesAtTheMeasuredTimes)
{
    Pieces("_UK");
    const int whole = 44100;
    const JoinCase cases[] = {
        // hundred and twenty: the final "20" as units, not through the tens join
        {120, {"102", "20"}, {22 * 1295, whole - 22 * 183}},
        {119, {"102", "19"}, {22 * 1295, whole - 22 * 190}},
        {105, {"102", "5"}, {22 * 1295, whole - 22 * 81}},
        // a hundred and thirty: the final "30" from its tens start
        {130, {"102", "30"}, {22 * 1295, whole - 22 * 0}},
        // a hundred and thirty-five: the head of "32" up to 626 ms (13,803 samples), then "5"
        {135, {"102", "32", "5"}, {22 * 1295, 13803, whole - 22 * 81}},
        {777, {"702", "72", "7"}, {22 * 1550, int(955 * 22050 / 1000) - 22 * 168, whole - 22 * 151}},
        {999, {"902", "92", "9"}, {22 * 1431, int(856 * 22050 / 1000) - 22 * 189, whole - 22 * 193}},
        {45, {"42", "5"}, {22 * 673, whole - 22 * 81}},
    };
    CSyntheseNumber speaker(Output(), &m_format);
    for (const JoinCase& c : cases) {
        ASSERT_TRUE(speaker.Say(c.number, nullptr)) << c.number;
        EXPECT_EQ(LastSpoken(), Output());
        const std::vector<int16_t> out = OutputSamples();
        size_t total = 0;
        for (int n : c.lengths)
            total += size_t(n);
        ASSERT_EQ(out.size(), total) << c.number;
        // Away from the fades each part holds its piece's value.
        size_t at = 0;
        for (size_t p = 0; p < c.pieces.size(); ++p) {
            const size_t middle = at + size_t(c.lengths[p]) / 2;
            EXPECT_EQ(out[middle], ValueOf(c.pieces[p])) << c.number << " part " << p;
            at += size_t(c.lengths[p]);
        }
    }
}

TEST_F(NumberTest, FortyOneIsTheHeadOfFortyTwoAndOne)
{
    Pieces("_UK");
    CSyntheseNumber speaker(Output(), &m_format);
    ASSERT_TRUE(speaker.Say(41, nullptr));
    const std::vector<int16_t> out = OutputSamples();
    ASSERT_EQ(out.size(), size_t(22 * 673 + 44100 - 22 * 183));
    EXPECT_EQ(out[1000], ValueOf("42"));
    EXPECT_EQ(out.back(), ValueOf("1"));
}

TEST_F(NumberTest, NumbersOutsideTheLibraryFailAndPlayNothing)
{
    Pieces("_UK");
    CSyntheseNumber speaker(Output(), &m_format);
    ASSERT_TRUE(speaker.Say(23, nullptr));
    StopAllSpeech();
    for (short n : {-1, -200, 1001, 5000}) {
        EXPECT_FALSE(speaker.Say(n, nullptr)) << n;
        EXPECT_EQ(g_speechChannels[0], nullptr) << "the previous number must not be heard again";
    }
}

TEST_F(NumberTest, AmericanPiecesUseTheirOwnTimes)
{
    g_accent = 1;
    Pieces("_US");
    CSyntheseNumber speaker(Output(), &m_format);
    EXPECT_EQ(speaker.GetAccentSuffix(), "_US");
    ASSERT_TRUE(speaker.Say(135, nullptr));
    // hundreds cut 1025, "32" from 64 ms to 525 ms, "5" from 183 ms
    const int tens = int(525 * 22050 / 1000) - 22 * 64;
    EXPECT_EQ(OutputSamples().size(), size_t(22 * 1025 + tens + 44100 - 22 * 183));
}

TEST_F(NumberTest, WithoutAccentOnlyWholeNumbersAreSpoken)
{
    g_accent = 5;
    Pieces("");
    CSyntheseNumber speaker(Output(), &m_format);
    EXPECT_TRUE(speaker.Say(7, nullptr));
    EXPECT_FALSE(speaker.Say(23, nullptr));
    EXPECT_FALSE(m_tree.Exists("hd/_SpeechChild/MarketSynthese.wav"));
}

TEST_F(NumberTest, PiecesOfAnotherRateComeOutAtTheOutputRate)
{
    Pieces("_UK", 11025);
    CSyntheseNumber speaker(Output(), &m_format);
    ASSERT_TRUE(speaker.Say(23, nullptr));
    uint32_t rate = 0;
    const std::vector<int16_t> out = OutputSamples(&rate);
    EXPECT_EQ(rate, 22050u);
    EXPECT_NEAR(double(out.size()), double(22 * 639 + 44100 - 22 * 44), 4.0);
}

TEST_F(NumberTest, ShortPiecesAreJoinedWithinTheirBounds)
{
    // Recordings far shorter than the measured times: nothing is read or written
    // outside them (the sanitizer build checks the memory).
    Pieces("_UK", 22050, 0);
    int index = 0;
    for (const char* name : kPieceNames) {
        m_tree.Write(std::string("main/Vocabulary/_SpeechTeach/") + name + "_UK.wav",
                     Wav16(22050, 1, std::vector<int16_t>(300, int16_t(100 * (index + 1)))));
        ++index;
    }
    CSyntheseNumber speaker(Output(), &m_format);
    for (short n : {23, 41, 105, 120, 130, 135, 999}) {
        EXPECT_TRUE(speaker.Say(n, nullptr)) << n;
        const std::vector<int16_t> out = OutputSamples();
        EXPECT_LE(out.size(), 900u) << n;
        EXPECT_GE(out.size(), 300u) << n;
    }
}

TEST_F(NumberTest, LoudPiecesSaturateInTheFade)
{
    Pieces("_UK");
    m_tree.Write("main/Vocabulary/_SpeechTeach/22_UK.wav", Wav16(22050, 1, std::vector<int16_t>(44100, 30000)));
    m_tree.Write("main/Vocabulary/_SpeechTeach/3_UK.wav", Wav16(22050, 1, std::vector<int16_t>(44100, -30000)));
    CSyntheseNumber speaker(Output(), &m_format);
    ASSERT_TRUE(speaker.Say(23, nullptr));
    const std::vector<int16_t> out = OutputSamples();
    const int cut = 22 * 639;
    EXPECT_EQ(out[cut - 511], 32767);   // 30,000 x 1.414 does not wrap
    EXPECT_EQ(out[cut + 511], -32767);
}

TEST_F(NumberTest, Mp3PiecesAreFortyEightMillisecondsLater)
{
    Pieces("_UK");
    for (const char* name : {"0", "22", "3"}) {
        const std::string base = std::string("main/Vocabulary/_SpeechTeach/") + name + "_UK";
        ASSERT_TRUE(RunTool("lame --quiet '" + m_tree.Host(base + ".wav") + "' '" + m_tree.Host(base + ".mp3") + "'"));
    }
    CSyntheseNumber speaker(Output(), &m_format);
    EXPECT_EQ(speaker.GetExtension(), ".mp3");
    ASSERT_TRUE(speaker.Say(23, nullptr));
    // "3" as mpg123 decodes it.
    ASSERT_TRUE(RunTool("mpg123 -q -w '" + m_tree.Host("three.wav") + "' '" +
                        m_tree.Host("main/Vocabulary/_SpeechTeach/3_UK.mp3") + "'"));
    const size_t three = WavSamples(m_tree.Read("three.wav")).size();
    EXPECT_EQ(OutputSamples().size(), size_t(22 * (639 + 48)) + three - size_t(22 * (44 + 48)));
}

TEST_F(NumberTest, ScratchFileIsCountedOnceAndGivenBack)
{
    Pieces("_UK");
    // A leftover of an earlier game, counted at start-up.
    m_tree.Write("hd/_SpeechChild/MarketSynthese.wav", std::vector<uint8_t>(5000, 1));
    CCtrlStoringFile quota;
    quota.ComputeStoredSize();
    ASSERT_EQ(g_storedSpeechSize, 5000u);
    {
        CSyntheseNumber speaker(Output(), &m_format);
        EXPECT_FALSE(m_tree.Exists("hd/_SpeechChild/MarketSynthese.wav"));
        EXPECT_EQ(g_storedSpeechSize, 0u);
        for (short n : {23, 135, 41, 777}) {
            ASSERT_TRUE(speaker.Say(n, nullptr));
            EXPECT_EQ(g_storedSpeechSize, m_tree.Read("hd/_SpeechChild/MarketSynthese.wav").size()) << n;
        }
    }
    EXPECT_FALSE(m_tree.Exists("hd/_SpeechChild/MarketSynthese.wav"));
    EXPECT_EQ(g_storedSpeechSize, 0u);
    EXPECT_TRUE(quota.CanStore(1000000));
}

TEST_F(NumberTest, MutedSoundsStillWriteTheFile)
{
    Pieces("_UK");
    CSyntheseNumber speaker(Output(), &m_format);
    MuteSounds();
    EXPECT_TRUE(speaker.Say(23, nullptr));
    EXPECT_TRUE(m_tree.Exists("hd/_SpeechChild/MarketSynthese.wav"));
    UnmuteSounds();
}

}  // namespace
