// The wave-out sound player: file placement, ranges, speeds, playing and playing again.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "media/WaveSound.h"

using namespace soundtest;

namespace {

class WaveSoundTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        InitSoundModule();
    }
    void TearDown() override
    {
        CWaveSound::StopAll();
        SoundTest::TearDown();
    }
};

TEST_F(WaveSoundTest, RawMp3DataPlacementDependsOnTheFileSize)
{
    struct Case {
        size_t size;
        DWORD offset, length;
    } cases[] = {{1048576, 0, 1048192}, {1048577, 576, 1047617}, {10000, 0, 9616}};
    for (const Case& c : cases) {
        m_tree.Write("s.kvd", std::vector<uint8_t>(c.size, 0));
        CWaveSound sound(m_tree.Win("s.kvd"));
        ASSERT_TRUE(sound.IsPlayable()) << c.size;
        EXPECT_TRUE(sound.IsMp3());
        EXPECT_EQ(sound.GetDataOffset(), c.offset) << c.size;
        EXPECT_EQ(sound.GetDataLength(), c.length) << c.size;
        EXPECT_EQ(sound.GetDuration(), int(double(c.length) * 1000.0 / 8000.0)) << c.size;
        // The whole range of a small file is fed from its first byte: 384 added back,
        // and the start of -192 raised to the data offset.
        if (c.size <= 1048576) {
            EXPECT_EQ(sound.GetRangeStartByte(), 0u);
            EXPECT_EQ(sound.GetRangeBytes() + 384, DWORD(c.size));
        }
    }
}

TEST_F(WaveSoundTest, FindsTheWaveFileThenTheRawOne)
{
    m_tree.Write("a.wav", Wav16(22050, 1, std::vector<int16_t>(100, 0)));
    m_tree.Write("a.kvd", std::vector<uint8_t>(100, 0));
    m_tree.Write("b.kvd", std::vector<uint8_t>(100, 0));
    CString a = m_tree.Win("a.mp3"), b = m_tree.Win("b"), c = m_tree.Win("c.wav");
    EXPECT_TRUE(CWaveSound::FindSoundFile(a));
    EXPECT_EQ(a, m_tree.Win("a.wav"));
    EXPECT_TRUE(CWaveSound::FindSoundFile(b));
    EXPECT_EQ(b, m_tree.Win("b.kvd"));
    EXPECT_FALSE(CWaveSound::FindSoundFile(c));
    // Load tries ".KVD" in place of a missing file's extension.
    CWaveSound fallback(m_tree.Win("b.wav"));
    EXPECT_TRUE(fallback.IsPlayable());
    CWaveSound missing(m_tree.Win("none.wav"));
    EXPECT_FALSE(missing.IsPlayable());
    EXPECT_TRUE(missing.GetFlags() & WAVESOUND_ERROR);
}

TEST_F(WaveSoundTest, SpeedsRangesAndTheInfoText)
{
    m_tree.Write("a.wav", Wav16(11025, 1, std::vector<int16_t>(11025 * 2, 0)));
    CWaveSound sound(m_tree.Win("a.wav"));
    ASSERT_TRUE(sound.IsPlayable());
    EXPECT_EQ(sound.GetDuration(), 2000);
    EXPECT_FALSE(sound.SetSpeed(0.49f));
    EXPECT_FALSE(sound.SetSpeed(1.01f));
    EXPECT_TRUE(sound.SetSpeed(0.5f));
    sound.SetSpeedLevel(9);
    EXPECT_FLOAT_EQ(sound.GetSpeed(), 1.0f);
    sound.SetSpeedLevel(-3);
    EXPECT_FLOAT_EQ(sound.GetSpeed(), 15.0f / 22.0f);
    EXPECT_TRUE(sound.SetRangeMs(500, 100));
    EXPECT_EQ(sound.GetRangeStart(), 0);
    EXPECT_EQ(sound.GetRangeEnd(), 2000);
    EXPECT_TRUE(sound.SetRange(0.25f, 0.75f));
    EXPECT_EQ(sound.GetRangeStart(), 500);
    EXPECT_EQ(sound.GetRangeEnd(), 1500);

    char text[400];
    sound.GetInfoText(text, sizeof(text));
    EXPECT_STREQ(text,
                 "wFormatTag = 1\nnChannels = 1\nnSamplesPerSec = 11025\nnAvgBytesPerSec = 22050\nnBlockAlign = 2\n"
                 "wBitsPerSample = 16\ncbSize = 0\n\nFileLength = 44144 octects\nHeaderLength = 16 octets\n"
                 "DataLength = 44100 octets\nDataOffset = 44 octets\nDataDuration_ms = 2000 ms\n"
                 "Real Rate( bps) = 22050 bps");
    char small[60];
    sound.GetInfoText(small, sizeof(small));
    EXPECT_STREQ(small, "Buffer undersized or Data not available");
    char tiny[20] = "untouched";
    sound.GetInfoText(tiny, sizeof(tiny));
    EXPECT_STREQ(tiny, "untouched");
    // Saving needs the decoded data.
    sound.SetSpeedLevel(7);
    EXPECT_FALSE(sound.SaveAsWave(m_tree.Win("out.wav")));
    ASSERT_TRUE(sound.Decode());
    EXPECT_FALSE(sound.SetRangeMs(0, 100));  // not while decoded
    ASSERT_TRUE(sound.SaveAsWave(m_tree.Win("out.wav")));
    EXPECT_EQ(WavSamples(m_tree.Read("out.wav")).size(), 11025u);
}

TEST_F(WaveSoundTest, HalfSpeedDoublesTheDecodedLength)
{
    const std::vector<int16_t> tone = Sine(200, 22050, 22050, 8000);
    m_tree.Write("a.wav", Wav16(22050, 1, tone));
    CWaveSound sound(m_tree.Win("a.wav"));
    ASSERT_TRUE(sound.SetSpeed(0.5f));
    ASSERT_TRUE(sound.Decode());
    // Six padded blocks of 4,096 and two flush blocks, each twice as long.
    EXPECT_EQ(sound.GetDecodedSize(), 8u * 8192u * 2u);
}

TEST_F(WaveSoundTest, RawMp3DecodesToTheDeclaredFormat)
{
    // A stereo 44.1 kHz MP3 given the raw extension: the compression manager converts
    // it to the 22,050 Hz mono the raw format declares.
    ASSERT_TRUE(MakeToneFiles(m_tree, "t.wav", "t.mp3", 500, 1.0, 44100, 2));
    std::filesystem::rename(m_tree.Host("t.mp3"), m_tree.Host("t.kvd"));
    CWaveSound sound(m_tree.Win("t.kvd"));
    ASSERT_TRUE(sound.IsPlayable());
    ASSERT_TRUE(sound.Decode());
    EXPECT_EQ(sound.GetOutputRate(), 22050u);
    EXPECT_EQ(sound.GetOutputFormat()->nChannels, 1);
    const std::vector<int16_t> pcm = Samples(sound.GetDecodedData(), sound.GetDecodedSize());
    EXPECT_NEAR(double(pcm.size()), 22050.0, 2000.0);
    EXPECT_NEAR(double(Crossings(pcm)), 1000.0, 30.0);
}

TEST_F(WaveSoundTest, PlaysUntilThePositionStandsStillAndPlaysAgain)
{
    m_tree.Write("a.wav", Wav16(22050, 1, Sine(300, 22050, 4410, 8000)));  // 200 ms
    CWaveSound sound(m_tree.Win("a.wav"));
    CWaveOutPlayer& player = GetWaveOutPlayer();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(sound.Play(false)) << round;
        EXPECT_EQ(player.GetCurrent(), &sound);
        EXPECT_TRUE(sound.GetFlags() & WAVESOUND_PLAYING);
        Advance(100);
        player.Poll();
        EXPECT_TRUE(sound.GetFlags() & WAVESOUND_PLAYING) << round;
        EXPECT_GT(sound.GetPositionMs(), 50);
        Advance(150);
        player.Poll();  // moved on to the end
        player.Poll();  // and stood still
        EXPECT_FALSE(sound.GetFlags() & WAVESOUND_PLAYING) << round;
        EXPECT_EQ(player.GetCurrent(), nullptr);
    }
    // Paused, the sound does not count as ended.
    ASSERT_TRUE(sound.Play(false));
    ASSERT_TRUE(CWaveSound::TogglePauseAll());
    player.Poll();
    player.Poll();
    EXPECT_TRUE(sound.GetFlags() & WAVESOUND_PLAYING);
    ASSERT_TRUE(CWaveSound::TogglePauseAll());
    EXPECT_TRUE(CWaveSound::StopAll());
    EXPECT_FALSE(CWaveSound::StopAll());
}

TEST_F(WaveSoundTest, AnalyseFillsBothCurves)
{
    std::vector<int16_t> s(3000, 0);
    const std::vector<int16_t> tone = Sine(150, 11025, 11025, 12000);
    s.insert(s.end(), tone.begin(), tone.end());
    s.insert(s.end(), 3000, 0);
    m_tree.Write("a.wav", Wav16(11025, 1, s));
    CWaveSound sound(m_tree.Win("a.wav"));
    unsigned char energy[30], pitch[30];
    sound.Analyse(energy, pitch, 30, 7, 100);
    EXPECT_GT(energy[15], 50);
    EXPECT_LT(energy[1], 20);
    EXPECT_FALSE(sound.GetFlags() & WAVESOUND_DECODED);
    // Neither output asked for: false.
    EXPECT_FALSE(sound.Analyse(nullptr, nullptr, 30, 0, 100));
    CWaveSound missing(m_tree.Win("none.wav"));
    EXPECT_FALSE(missing.Analyse(energy, pitch, 30, 7, 100));
    EXPECT_EQ(energy[0], 7);
    EXPECT_EQ(pitch[29], 7);
}

}  // namespace
