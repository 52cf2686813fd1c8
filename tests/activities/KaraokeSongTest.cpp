// The karaoke's song description, its decimation from 22050 to 11025 Hz and the muting
// between its sentences, on files written by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "activities/KaraokeSong.h"

namespace {

class KaraokeSong : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/karaoke-song-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_dir + "/" + name, std::ios::binary) << text;
    }
    // A song section and a sentence file of the given sentences (start, end in ms).
    void WriteSong(const std::string& place, const std::string& keys, const std::vector<std::pair<int, int>>& times)
    {
        Write("Karaoke.ini", "[PLACE#" + place + "]\n" + keys);
        std::string sentences;
        for (size_t i = 0; i < times.size(); ++i)
            sentences += "[Sentence#" + std::to_string(i + 1) + "]\nEnglish=Line " + std::to_string(i + 1) +
                         "\nStart=" + std::to_string(times[i].first) + "\nEnd=" + std::to_string(times[i].second) +
                         "\nCdStart=2\nCdEnd=2\n";
        Write("Karaoke" + place + ".ini", sentences);
    }

    std::string m_dir;
};

TEST_F(KaraokeSong, ASongIsReadWithItsSentinelTimelineAndLowerCasedFiles)
{
    WriteSong("garage",
              "FILE=Clip.MPG\nORIG22=Song.WAV\nORIGFIL22=Fil.wav\nORIGREMIX22=ReMix.wav\nLONGFIL11=60\nNBSTROPHES=3\n"
              "DEBREEL=4\n",
              {{1000, 9000}, {10000, 20000}, {30000, 41000}});
    Write("Karaokegarage_fr.ini", "[Sentence#2]\nLoc=Ligne Deux\n");
    CKaraokeSong song;
    song.ReadSong(m_dir.c_str(), "garage", "fr");
    ASSERT_TRUE(song.IsPlayable());
    EXPECT_EQ(song.m_nSentenceCount, 3);
    EXPECT_EQ(song.m_nSongSamples, 661500);
    EXPECT_EQ(song.m_nBlockCount, 2582);
    EXPECT_EQ(song.m_pBlockClass.size(), 2582u);
    EXPECT_EQ(song.m_pSentenceStart[3], 41046);
    EXPECT_EQ(song.m_pSentenceEnd[3], 41046);
    EXPECT_EQ(song.m_abStartCode[3], 0);
    EXPECT_EQ(song.m_abEndCode[3], 0);
    EXPECT_EQ(song.m_nRealStart, 4);
    EXPECT_STREQ(song.m_strVideoFile, (m_dir + "\\_Animation\\clip.mpg").c_str());
    EXPECT_STREQ(song.m_strSongFile, (m_dir + "\\_SpeechTeach\\song.wav").c_str());
    EXPECT_STREQ(song.m_strFilteredSong, (m_dir + "\\_Sound\\fil.wav").c_str());
    EXPECT_STREQ(song.m_strMixedSong, (m_dir + "\\_Sound\\remix.wav").c_str());
    // Texts keep their case; a missing local line is empty.
    ASSERT_EQ(song.m_astrEnglish.GetSize(), 3);
    EXPECT_STREQ(song.m_astrEnglish[1], "Line 2");
    ASSERT_EQ(song.m_astrLoc.GetSize(), 3);
    EXPECT_STREQ(song.m_astrLoc[0], "");
    EXPECT_STREQ(song.m_astrLoc[1], "Ligne Deux");
}

TEST_F(KaraokeSong, WithoutAPlaceTheSectionIsPlaceSignAndTheSentencesAreInKaraokeIni)
{
    Write("Karaoke.ini", "[PLACE#]\nLONGFIL11=5\nNBSTROPHES=1\n[Sentence#1]\nEnglish=Hello\nStart=100\nEnd=900\n");
    CKaraokeSong song;
    song.ReadSong(m_dir.c_str(), "", "fr");
    ASSERT_TRUE(song.IsPlayable());
    ASSERT_EQ(song.m_astrEnglish.GetSize(), 1);
    EXPECT_STREQ(song.m_astrEnglish[0], "Hello");
    EXPECT_EQ(song.m_pSentenceStart[1], 946);
}

TEST_F(KaraokeSong, SongsTheKaraokeCannotRunAreRefused)
{
    struct Case {
        const char* keys;
        int start, end;
        bool playable;
    };
    const Case cases[] = {
        {"LONGFIL11=10\nNBSTROPHES=1\n", 100, 900, true},
        {"LONGFIL11=0\nNBSTROPHES=1\n", 100, 900, false},
        {"LONGFIL11=601\nNBSTROPHES=1\n", 100, 900, false},
        {"LONGFIL11=600\nNBSTROPHES=99\n", 100, 900, true},
        {"LONGFIL11=10\nNBSTROPHES=0\n", 100, 900, false},
        {"LONGFIL11=10\nNBSTROPHES=100\n", 100, 900, false},
        {"LONGFIL11=10\nNBSTROPHES=356\n", 100, 900, false},  // its low byte would be 100
        {"LONGFIL11=10\nNBSTROPHES=1\n", 100, 10001, false},  // ends after the song
        {"LONGFIL11=10\nNBSTROPHES=1\n", 900, 100, false},    // ends before it starts
        {"LONGFIL11=10\nNBSTROPHES=1\n", -5, 100, false},
    };
    for (const Case& c : cases) {
        WriteSong("park", c.keys, {{c.start, c.end}});
        CKaraokeSong song;
        song.ReadSong(m_dir.c_str(), "park", "fr");
        EXPECT_EQ(bool(song.IsPlayable()), c.playable) << c.keys << c.start << " " << c.end;
    }
    // No song section at all, and no file at all.
    Write("Karaoke.ini", "[PLACE#garden]\nLONGFIL11=10\nNBSTROPHES=1\n");
    CKaraokeSong other;
    other.ReadSong(m_dir.c_str(), "park", "fr");
    EXPECT_FALSE(other.IsPlayable());
    CKaraokeSong none;
    none.ReadSong((m_dir + "/nowhere").c_str(), "park", "fr");
    EXPECT_FALSE(none.IsPlayable());
    EXPECT_EQ(none.m_nSongSamples, 0);
}

TEST_F(KaraokeSong, DecimationIsTheHalfBandFilterAtEveryOtherSample)
{
    const double taps[9] = {0.00938715, -0.07065183, 0.06942827, 0.4899808, 1.0,
                            0.4899808,  0.06942827,  -0.07065183, 0.00938715};
    float gain = 0;
    for (double t : taps)
        gain += float(t);
    std::vector<short> previous(516), current(516);
    unsigned seed = 7;
    for (int i = 0; i < 516; ++i) {
        previous[size_t(i)] = short(rand_r(&seed) % 20001 - 10000);
        current[size_t(i)] = short(rand_r(&seed) % 20001 - 10000);
    }
    // Full scale in one place: the filter's overshoot is clipped, not wrapped.
    for (int i = 100; i < 120; ++i)
        current[size_t(i)] = i % 2 ? 32767 : -32768;
    CKaraokeSong song;
    short out[256];
    song.Decimate(out, previous.data(), current.data());
    for (int k = 0; k < 256; ++k) {
        double acc = 0;
        for (int t = -4; t <= 4; ++t) {
            const int i = 2 * k + t;
            acc += (i < 0 ? previous[size_t(516 + i)] : current[size_t(i)]) * taps[4 + t];
        }
        acc /= gain;
        acc = acc > 32767 ? 32767 : acc < -32768 ? -32768 : acc;
        EXPECT_NEAR(out[k], int(acc), 1) << k;
    }
}

TEST_F(KaraokeSong, AOneBlockGapIsFadedAndSilencedAndFullScaleNeverWraps)
{
    // Sentence 1 covers blocks 10..19, sentence 2 blocks 21..29: block 20 is a gap.
    WriteSong("park", "LONGFIL11=2\nNBSTROPHES=2\n", {{233, 465}, {488, 697}});
    CKaraokeSong song;
    song.ReadSong(m_dir.c_str(), "park", "fr");
    ASSERT_TRUE(song.IsPlayable());
    std::vector<short> s11(size_t(song.m_nSongSamples), 1000), s22(size_t(song.m_nSongSamples) * 2, 30000);
    song.MuteBetweenSentences(s11.data(), s22.data());

    // The fade g[j] = g[127 - j] = sqrt(2) sin((j + 0.5) pi / 128) for j < 64, pi as 3.14159:
    // its upper half falls into the gap, its lower half rises out of it.
    auto g = [](int j) { return std::sqrt(2.0f) * std::sin((j + 0.5f) * 3.14159f / 128.0f); };
    const size_t a11 = 256 * 20, a22 = 512 * 20;
    for (int j = 0; j < 64; ++j) {
        EXPECT_EQ(s11[a11 + size_t(j)], short(int(1000 * g(63 - j)))) << j;
        EXPECT_EQ(s11[a11 + 192 + size_t(j)], short(int(1000 * g(j)))) << j;
    }
    for (int j = 64; j < 192; ++j)
        EXPECT_EQ(s11[a11 + size_t(j)], 0) << j;
    for (int j = 64; j < 448; ++j)
        EXPECT_EQ(s22[a22 + size_t(j)], 0) << j;
    for (int j = 0; j < 64; ++j) {
        const int falling = int(30000 * g(63 - j)), rising = int(30000 * g(j));
        EXPECT_EQ(s22[a22 + size_t(j)], short(falling > 32767 ? 32767 : falling)) << j;
        EXPECT_EQ(s22[a22 + 448 + size_t(j)], short(rising > 32767 ? 32767 : rising)) << j;
    }
    // Inside the sentences nothing changes.
    EXPECT_EQ(s11[256 * 15], 1000);
    EXPECT_EQ(s11[256 * 25 + 100], 1000);
    EXPECT_EQ(s22[512 * 15], 30000);
    // Block classes and found sentence blocks.
    EXPECT_EQ(song.m_pBlockClass[9], 0);
    EXPECT_EQ(song.m_pBlockClass[10], 2);
    EXPECT_EQ(song.m_pBlockClass[19], 2);
    EXPECT_EQ(song.m_pBlockClass[20], 0);
    EXPECT_EQ(song.m_pBlockClass[21], 2);
    EXPECT_EQ(song.m_pFoundStart[0], 10);
    EXPECT_EQ(song.m_pFoundStart[1], 21);
    EXPECT_EQ(song.m_pFoundEnd[1], 29);
}

TEST_F(KaraokeSong, SentencesAtTheEdgesOfTheTimelineStayInsideIt)
{
    // A sentence from the first block to the last: the searches look before block 0 and
    // past the last; the timeline clamps them.
    WriteSong("park", "LONGFIL11=1\nNBSTROPHES=1\n", {{0, 1000}});
    CKaraokeSong song;
    song.ReadSong(m_dir.c_str(), "park", "fr");
    ASSERT_TRUE(song.IsPlayable());
    std::vector<short> s11(size_t(song.m_nSongSamples), 500), s22(size_t(song.m_nSongSamples) * 2, 500);
    song.MuteBetweenSentences(s11.data(), s22.data());
    EXPECT_GE(song.m_pFoundStart[0], 0);
    EXPECT_LT(song.m_pFoundEnd[0], song.m_nBlockCount);
    EXPECT_LE(song.m_pFoundStart[0], song.m_pFoundEnd[0]);
}

}  // namespace
