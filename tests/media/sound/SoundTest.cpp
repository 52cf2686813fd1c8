// CSound: finding files by name, decoding MP3 and WAVE, playing on the headless clock.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SoundTestSupport.h"
#include "media/Sound.h"
#include "platform/ui/Desktop.h"
#include "platform/win/Kernel.h"

using namespace soundtest;

namespace {

class CSoundTest : public SoundTest {
protected:
    // A short mono tone as a WAVE file at a relative place of the tree.
    void Tone(const std::string& relative, size_t samples = 2205, uint32_t rate = 22050, int16_t value = 8000)
    {
        m_tree.Write(relative, Wav16(rate, 1, std::vector<int16_t>(samples, value)));
    }
    // The reference decoding of an MP3 file by mpg123 itself.
    std::vector<int16_t> Reference(const std::string& mp3Relative, uint32_t* rate, uint16_t* channels)
    {
        const std::string out = m_tree.Host("reference.wav");
        EXPECT_TRUE(RunTool("mpg123 -q -w '" + out + "' '" + m_tree.Host(mp3Relative) + "'"));
        return WavSamples(m_tree.Read("reference.wav"), rate, channels);
    }
};

TEST_F(CSoundTest, StemOpensTheWaveFileBeforeTheMp3)
{
    ASSERT_TRUE(MakeToneFiles(m_tree, "main/Common/_Sound/both.wav", "main/Common/_Sound/both.mp3", 440, 0.2, 22050, 1));
    ASSERT_TRUE(MakeToneFiles(m_tree, "tmp/only.wav", "main/Common/_Sound/only.mp3", 440, 0.2, 22050, 1));
    struct Case {
        const char* name;
        bool opens;
        const char* extension;
        const char* pathEnd;
    } cases[] = {
        {"\\Common\\_Sound\\both", true, ".wav", "both.wav"},
        {"\\Common\\_Sound\\only", true, ".mp3", "only.mp3"},
        {"\\Common\\_Sound\\both.MP3", true, ".mp3", "both.MP3"},
        {"\\Common\\_Sound\\none", false, ".mp3", "none.mp3"},
        {"", false, "", ""},
    };
    for (bool device : {false, true}) {
        if (device) {
            ASSERT_TRUE(Connect());
        }
        for (const Case& c : cases) {
            CSound sound;
            EXPECT_EQ(sound.Open(c.name), c.opens) << c.name << " device " << device;
            EXPECT_STREQ(sound.GetExtension(), c.extension) << c.name;
            const CString path = sound.GetPath();
            EXPECT_TRUE(path.GetLength() >= (int)strlen(c.pathEnd) && path.Right((int)strlen(c.pathEnd)) == c.pathEnd)
                << (LPCSTR)path;
            EXPECT_EQ(sound.GetBuffer() != nullptr, device && c.opens) << c.name;
        }
    }
}

TEST_F(CSoundTest, HardDiskCopyShadowsTheDisc)
{
    Tone("main/Common/_Sound/click.wav");
    Tone("hd/Common/_Sound/click.wav");
    CSound sound;
    ASSERT_TRUE(sound.Open("\\Common\\_Sound\\click"));
    EXPECT_EQ(sound.GetPath(), m_tree.Win("hd/Common/_Sound/click.wav"));
}

TEST_F(CSoundTest, WithoutDeviceASoundOpensButNeverCountsAsPlaying)
{
    Tone("main/Common/_Sound/click.wav");
    CSound sound;
    ASSERT_TRUE(sound.Open("\\Common\\_Sound\\click"));
    EXPECT_EQ(sound.GetBuffer(), nullptr);
    sound.Play(FALSE);
    EXPECT_FALSE(sound.IsPlaying());
    sound.Wait();  // at once
    sound.Stop();
}

TEST_F(CSoundTest, SinglePlayEndsAndSignalsItsEvent)
{
    ASSERT_TRUE(Connect());
    Tone("main/a.wav", 2205);  // 100 ms at 22,050 Hz
    CSound sound;
    ASSERT_TRUE(sound.Open("\\a"));
    EXPECT_FALSE(sound.IsPlaying());
    sound.Play(FALSE);
    EXPECT_TRUE(sound.IsPlaying());
    Advance(50);
    EXPECT_TRUE(sound.IsPlaying());
    Advance(60);
    EXPECT_FALSE(sound.IsPlaying());
    // Playing again starts from the beginning.
    sound.Play(FALSE);
    Advance(90);
    EXPECT_TRUE(sound.IsPlaying());
    Advance(20);
    EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(CSoundTest, LoopingPlaysUntilStopped)
{
    ASSERT_TRUE(Connect());
    Tone("main/a.wav", 2205);
    CSound sound;
    ASSERT_TRUE(sound.Open("\\a"));
    sound.Play(TRUE);
    Advance(500);
    EXPECT_TRUE(sound.IsPlaying());
    sound.Stop();
    EXPECT_FALSE(sound.IsPlaying());
    DWORD play = 1, write = 1;
    ASSERT_EQ(sound.GetBuffer()->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, 0u);
}

TEST_F(CSoundTest, WaitReturnsWhenTheSoundEnds)
{
    ASSERT_TRUE(Connect());
    Tone("main/a.wav", 2205);
    CSound sound;
    ASSERT_TRUE(sound.Open("\\a"));
    sound.Play(FALSE);
    std::atomic<bool> done{false};
    std::thread clock([&] {
        while (!done) {
            Advance(10);
            Sleep(1);
        }
    });
    const DWORD start = GetTickCount();
    sound.Wait();
    done = true;
    clock.join();
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_LT(GetTickCount() - start, 5000u);
}

TEST_F(CSoundTest, ReleasingTheDeviceEndsThePlay)
{
    ASSERT_TRUE(Connect());
    Tone("main/a.wav", 2205);
    CSound sound;
    ASSERT_TRUE(sound.Open("\\a"));
    sound.Play(TRUE);
    g_directSound.Release();
    ASSERT_TRUE(Connect());
    EXPECT_FALSE(sound.IsPlaying());
    // The old buffer is gone: playing it again must not count as playing for ever.
    sound.Play(FALSE);
    EXPECT_FALSE(sound.IsPlaying());
}

struct LevelCase {
    int from;
    int to;
    LONG expected;  // starting from full volume at 'from' as reached from level 0
};

TEST_F(CSoundTest, VolumeLevelsAreStepsInHundredthsOfDecibel)
{
    ASSERT_TRUE(Connect());
    Tone("main/a.wav");
    const LONG atLevel[4] = {0, -1000, -1300, -500};
    for (int from = 0; from < 4; ++from)
        for (int to = 0; to < 4; ++to) {
            CSound sound;
            ASSERT_TRUE(sound.Open("\\a"));
            sound.SetVolumeLevel(from);
            sound.SetVolumeLevel(to);
            LONG volume = 1;
            ASSERT_EQ(sound.GetBuffer()->GetVolume(&volume), DS_OK);
            EXPECT_EQ(volume, atLevel[to]) << from << " -> " << to;
            EXPECT_EQ(sound.GetVolumeLevel(), to);
        }
    // The steps add to what the buffer holds and stop at silence.
    CSound sound;
    ASSERT_TRUE(sound.Open("\\a"));
    ASSERT_EQ(sound.GetBuffer()->SetVolume(-9500), DS_OK);
    sound.SetVolumeLevel(2);
    LONG volume = 0;
    sound.GetBuffer()->GetVolume(&volume);
    EXPECT_EQ(volume, -10000);
    sound.SetVolumeLevel(0);
    sound.GetBuffer()->GetVolume(&volume);
    EXPECT_EQ(volume, -8700);
}

TEST_F(CSoundTest, LevelOneIsTenDecibelsDownAtTheOutput)
{
    ASSERT_TRUE(Connect());
    Tone("main/a.wav", 22050, 22050, 10000);
    CSound sound;
    ASSERT_TRUE(sound.Open("\\a"));
    sound.Play(FALSE);
    sound.SetVolumeLevel(1);
    HeadlessAudioAdvance(4410);
    const std::vector<SHORT> out = HeadlessAudioTakeOutput();
    ASSERT_GT(out.size(), 4000u);
    EXPECT_NEAR(out[4000], 10000 * std::pow(10.0, -10.0 / 20.0), 20.0);
}

TEST_F(CSoundTest, WaveWithCompressedTagDoesNotOpen)
{
    ASSERT_TRUE(Connect());
    m_tree.Write("main/adpcm.wav", Wav16(22050, 1, std::vector<int16_t>(1000, 1), 2));
    CSound sound;
    EXPECT_FALSE(sound.Open("\\adpcm.wav"));
    EXPECT_EQ(sound.GetBuffer(), nullptr);
}

TEST_F(CSoundTest, ChunkSizesBeyondTheFileAreNotBelieved)
{
    ASSERT_TRUE(Connect());
    std::vector<uint8_t> b = Wav16(22050, 1, std::vector<int16_t>(1000, 1234));
    b[40] = 0x00, b[41] = 0x00, b[42] = 0xA0, b[43] = 0x00;  // "data" says 10 MB
    m_tree.Write("main/long.wav", b);
    CSound played;
    ASSERT_TRUE(played.Open("\\long.wav"));
    DSBCAPS caps = {};
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(played.GetBuffer()->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwBufferBytes, 2000u);
    CSound decoded;
    decoded.DecodeFile(m_tree.Win("main/long.wav"));
    EXPECT_EQ(decoded.GetPcmSize(), 2000u);
    EXPECT_EQ(decoded.GetDuration(), 45);

    std::vector<uint8_t> f = Wav16(22050, 1, std::vector<int16_t>(100, 1));
    f[16] = 0x00, f[17] = 0x00, f[18] = 0x00, f[19] = 0x10;  // "fmt " says 256 MB
    m_tree.Write("main/format.wav", f);
    CSound refused;
    EXPECT_FALSE(refused.Open("\\format.wav"));
    refused.DecodeFile(m_tree.Win("main/format.wav"));
    EXPECT_EQ(refused.GetPcmSize(), 0u);
}

TEST_F(CSoundTest, Mp3DecodesToTheSamplesMpg123Gives)
{
    struct Case {
        int rate;
        int channels;
        const char* lameOptions;
    } cases[] = {
        {22050, 1, ""},
        {44100, 2, ""},
        {8000, 1, "-b 8"},  // low bit rate: far more PCM than 5.5 x the file
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(MakeToneFiles(m_tree, "t.wav", "", 440, 3.0, c.rate, c.channels));
        ASSERT_TRUE(RunTool(std::string("lame --quiet ") + c.lameOptions + " '" + m_tree.Host("t.wav") + "' '" +
                            m_tree.Host("t.mp3") + "'"));
        uint32_t rate = 0;
        uint16_t channels = 0;
        const std::vector<int16_t> reference = Reference("t.mp3", &rate, &channels);
        ASSERT_EQ(rate, (uint32_t)c.rate);

        CSound sound;
        sound.DecodeFile(m_tree.Win("t.mp3"));
        ASSERT_TRUE(sound.GetPcmFormat()) << c.rate;
        EXPECT_TRUE(sound.IsSourceMp3());
        EXPECT_EQ(sound.GetPcmFormat()->wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(sound.GetPcmFormat()->nSamplesPerSec, (DWORD)c.rate);
        EXPECT_EQ(sound.GetPcmFormat()->nChannels, (WORD)c.channels);
        EXPECT_EQ(sound.GetPcmFormat()->wBitsPerSample, 16);
        EXPECT_EQ(sound.GetPcmFormatSize(), 30u);
        EXPECT_EQ(sound.GetPcmSize(), reference.size() * 2) << c.rate;
        const std::vector<int16_t> got = Samples(sound.GetPcmData(), sound.GetPcmSize());
        EXPECT_EQ(got, reference) << c.rate;
        // The length is the decoder's: three seconds and the coder's padding.
        EXPECT_EQ(sound.GetDuration(), int(got.size() * 1000 / (c.rate * c.channels))) << c.rate;
        EXPECT_NEAR(sound.GetDuration(), 3000, 200) << c.rate;
        sound.FreeBuffers();
        EXPECT_EQ(sound.GetPcmSize(), 0u);
        EXPECT_EQ(sound.GetPcmData(), nullptr);
    }
}

TEST_F(CSoundTest, Mp3ConvertsToTheFormatAskedFor)
{
    ASSERT_TRUE(MakeToneFiles(m_tree, "t.wav", "t.mp3", 1000, 1.0, 44100, 2));
    CSound sound;
    sound.SetDecodeFormat(22050, 1);
    sound.DecodeFile(m_tree.Win("t.mp3"));
    ASSERT_TRUE(sound.GetPcmFormat());
    EXPECT_EQ(sound.GetPcmFormat()->nSamplesPerSec, 22050u);
    EXPECT_EQ(sound.GetPcmFormat()->nChannels, 1);
    EXPECT_EQ(sound.GetPcmFormat()->nBlockAlign, 2);
    EXPECT_EQ(sound.GetPcmFormat()->nAvgBytesPerSec, 44100u);
    const std::vector<int16_t> got = Samples(sound.GetPcmData(), sound.GetPcmSize());
    // A second of 1 kHz at 22,050 Hz: about 22,050 samples and 2,000 crossings.
    EXPECT_NEAR((double)got.size(), 22050.0, 1500.0);
    EXPECT_NEAR((double)Crossings(got), 2000.0, 40.0);
    sound.FreeBuffers();
}

TEST_F(CSoundTest, WaveDecodesAsItStandsOrConverted)
{
    const std::vector<int16_t> samples = Sine(500, 11025, 11025, 9000);
    m_tree.Write("w.wav", Wav16(11025, 1, samples));
    CSound plain;
    plain.DecodeFile(m_tree.Win("w.wav"));
    EXPECT_TRUE(plain.IsSourcePcm());
    EXPECT_EQ(Samples(plain.GetPcmData(), plain.GetPcmSize()), samples);
    EXPECT_EQ(plain.GetDuration(), 1000);
    EXPECT_EQ(plain.GetPcmFormatSize(), 18u);

    CSound converted;
    converted.SetDecodeFormat(22050, 1);
    converted.DecodeFile(m_tree.Win("w.wav"));
    const std::vector<int16_t> got = Samples(converted.GetPcmData(), converted.GetPcmSize());
    EXPECT_NEAR((double)got.size(), 22050.0, 10.0);
    // Over the middle 80%: the resampler's filter ripples faintly around the abrupt start.
    ASSERT_GT(got.size(), 4410u);
    const std::vector<int16_t> middle(got.begin() + 2205, got.end() - 2205);
    EXPECT_NEAR((double)Crossings(middle) / (middle.size() / 22050.0), 1000.0, 10.0);
}

TEST_F(CSoundTest, StereoWaveLastsAsLongAsItPlays)
{
    m_tree.Write("s.wav", Wav16(22050, 2, std::vector<int16_t>(44100, 100)));  // 1 s of stereo
    CSound sound;
    sound.DecodeFile(m_tree.Win("s.wav"));
    EXPECT_EQ(sound.GetDuration(), 1000);
    EXPECT_EQ(sound.GetPcmSize(), 88200u);
}

TEST_F(CSoundTest, MissingNameFallsBackToMp3AndElseLeavesNothing)
{
    ASSERT_TRUE(MakeToneFiles(m_tree, "x.wav", "voice.mp3", 440, 0.3, 22050, 1));
    CSound sound;
    sound.DecodeFile(m_tree.Win("voice.wav"));
    EXPECT_GT(sound.GetPcmSize(), 0u);
    EXPECT_EQ(sound.GetPath(), m_tree.Win("voice.mp3"));
    sound.FreeBuffers();
    CSound missing;
    missing.DecodeFile(m_tree.Win("nothing.wav"));
    EXPECT_EQ(missing.GetPcmSize(), 0u);
}

TEST_F(CSoundTest, Mp3NeedsTheCodec)
{
    ASSERT_TRUE(MakeToneFiles(m_tree, "x.wav", "main/v.mp3", 440, 0.3, 22050, 1));
    ASSERT_TRUE(Connect());
    g_mp3CodecReady = false;
    CSound sound;
    EXPECT_FALSE(sound.Open("\\v"));
    sound.DecodeFile(m_tree.Win("main/v.mp3"));
    EXPECT_EQ(sound.GetPcmSize(), 0u);
    g_mp3CodecReady = true;
    EXPECT_TRUE(sound.Open("\\v"));
    EXPECT_NE(sound.GetBuffer(), nullptr);
}

TEST_F(CSoundTest, Mp3InsideWaveDecodesButDoesNotOpen)
{
    ASSERT_TRUE(MakeToneFiles(m_tree, "x.wav", "x.mp3", 440, 0.5, 22050, 1));
    const std::vector<uint8_t> mp3 = m_tree.Read("x.mp3");
    std::vector<uint8_t> b;
    auto text = [&b](const char* t) {
        for (int i = 0; i < 4; ++i)
            b.push_back((uint8_t)t[i]);
    };
    text("RIFF");
    Put(b, uint32_t(4 + 8 + 30 + 8 + mp3.size()), 4);
    text("WAVE");
    text("fmt ");
    Put(b, 30, 4);
    const uint32_t fmt[] = {0x55, 1, 22050, 4000, 1, 0, 12, 1};
    const int sizes[] = {2, 2, 4, 4, 2, 2, 2, 2};
    for (int i = 0; i < 8; ++i)
        Put(b, fmt[i], sizes[i]);
    Put(b, 2, 4);
    Put(b, 1, 2);
    Put(b, 1, 2);
    Put(b, 1393, 2);
    text("data");
    Put(b, (uint32_t)mp3.size(), 4);
    b.insert(b.end(), mp3.begin(), mp3.end());
    m_tree.Write("main/inwave.wav", b);

    CSound decoded;
    decoded.DecodeFile(m_tree.Win("main/inwave.wav"));
    EXPECT_TRUE(decoded.IsSourceMp3());
    EXPECT_NEAR((double)decoded.GetPcmSize(), 22050.0, 4000.0);
    decoded.FreeBuffers();

    ASSERT_TRUE(Connect());
    CSound played;
    EXPECT_FALSE(played.Open("\\inwave.wav"));
}

TEST_F(CSoundTest, SaveAsWaveOfAnMp3WritesTheThirtyByteFormat)
{
    ASSERT_TRUE(MakeToneFiles(m_tree, "x.wav", "x.mp3", 440, 0.5, 22050, 1));
    CSound sound;
    sound.DecodeFile(m_tree.Win("x.mp3"));
    ASSERT_GT(sound.GetPcmSize(), 0u);
    // Callers cut a sound by lowering its size.
    sound.SetPcmSize(1000);
    ASSERT_TRUE(sound.SaveAsWave(m_tree.Win("out.wav")));
    const std::vector<uint8_t> b = m_tree.Read("out.wav");
    ASSERT_EQ(b.size(), 28u + 30u + 1000u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(Get(b, 4, 4), 1000u + 50u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Get(b, 16, 4), 30u);
    EXPECT_EQ(Get(b, 20, 2), 1u);       // PCM
    EXPECT_EQ(Get(b, 22, 2), 1u);       // mono
    EXPECT_EQ(Get(b, 24, 4), 22050u);
    EXPECT_EQ(Get(b, 28, 4), 44100u);
    EXPECT_EQ(Get(b, 32, 2), 2u);
    EXPECT_EQ(Get(b, 34, 2), 16u);
    EXPECT_EQ(Get(b, 36, 2), 0u);       // no extra bytes
    EXPECT_EQ(Get(b, 38, 2), 1u);       // the MP3 record's tail: id, flags, block, frames, delay
    EXPECT_EQ(Get(b, 40, 4), 2u);
    EXPECT_EQ(Get(b, 44, 2), 1u);
    EXPECT_EQ(Get(b, 46, 2), 1u);
    EXPECT_EQ(Get(b, 48, 2), 1393u);
    EXPECT_EQ(std::string(b.begin() + 50, b.begin() + 54), "data");
    EXPECT_EQ(Get(b, 54, 4), 1000u);
    sound.FreeBuffers();
}

TEST_F(CSoundTest, RangeIsClampedToTheDuration)
{
    m_tree.Write("w.wav", Wav16(11025, 1, std::vector<int16_t>(11025 * 2, 0)));  // 2000 ms
    CSound sound;
    sound.DecodeFile(m_tree.Win("w.wav"));
    ASSERT_EQ(sound.GetDuration(), 2000);
    struct Case {
        int start, end, wantStart, wantEnd;
    } cases[] = {
        {500, 1500, 500, 1500}, {-100, 1000, 0, 1000}, {500, -1, 500, 2000},
        {500, 9000, 500, 2000}, {1500, 500, 0, 2000},  {3000, 4000, 2000, 2000},
    };
    for (const Case& c : cases) {
        sound.SetRange(c.start, c.end);
        EXPECT_EQ(sound.GetRangeStart(), c.wantStart) << c.start << "," << c.end;
        EXPECT_EQ(sound.GetRangeEnd(), c.wantEnd) << c.start << "," << c.end;
    }
    sound.SetRange(1001, 1500);
    // 22,050 bytes a second: 1.001 s is byte 22072.05, even 22072, after the 44-byte header.
    EXPECT_EQ(sound.GetRangeStartByte(), 44u + 22072u);
    EXPECT_EQ(sound.GetRangeBytes(), 11002u);  // 0.499 s: 11002.95 -> 11002
    sound.SetRangeFraction(0.25f, 0.5f);
    EXPECT_EQ(sound.GetRangeStart(), 500);
    EXPECT_EQ(sound.GetRangeEnd(), 1000);
    sound.FreeBuffers();
}

// Streamed playback

class CSoundStreamTest : public CSoundTest {
protected:
    void SetUp() override
    {
        CSoundTest::SetUp();
        HeadlessAdvanceClock(0);  // the poll timers follow the headless clock from here
        ASSERT_TRUE(Connect());
    }
    // Both clocks on in steps of 10 ms: the output first, then the timers due by then.
    static void Step(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            Advance(10);
            HeadlessAdvanceClock(10);
        }
    }
    // Plays until the sound ends by itself (at most 'limitMs'); returns the milliseconds
    // it took, the output in 'out'.
    static int PlayToEnd(CSound& sound, std::vector<SHORT>* out, int limitMs = 10000)
    {
        HeadlessAudioTakeOutput();
        sound.Play(FALSE);
        int ms = 0;
        while (sound.IsPlaying() && ms < limitMs) {
            Step(10);
            ms += 10;
        }
        Step(50);  // what follows the end must be silence
        *out = HeadlessAudioTakeOutput();
        return ms;
    }
    // The frames up to the last one that is not silent.
    static size_t SoundFrames(const std::vector<SHORT>& out)
    {
        size_t last = out.size();
        while (last > 0 && out[last - 1] == 0)
            --last;
        return (last + 1) / 2;
    }
    static std::vector<int16_t> Left(const std::vector<SHORT>& out, size_t frames)
    {
        std::vector<int16_t> left;
        for (size_t i = 0; i < frames && 2 * i < out.size(); ++i)
            left.push_back(out[2 * i]);
        return left;
    }
};

TEST_F(CSoundStreamTest, StreamedSoundComesOutAsTheWholeSoundPlayed)
{
    struct Case {
        const char* name;
        int rate;
        int channels;
        bool mp3;
        DWORD seconds;
    } cases[] = {
        {"\\w22.wav", 22050, 1, false, 1},
        {"\\w44.wav", 44100, 2, false, 1},
        {"\\m22.mp3", 22050, 1, true, 1},
        {"\\m44.mp3", 44100, 2, true, 2},
    };
    for (const Case& c : cases) {
        const std::string file = std::string("main/") + (c.name + 1);
        const std::string wav = c.mp3 ? "tone.wav" : file;
        // 2.3 s: the ring of one or two seconds goes round more than once.
        ASSERT_TRUE(MakeToneFiles(m_tree, wav, "", 440, 2.3, c.rate, c.channels)) << c.name;
        if (c.mp3) {
            ASSERT_TRUE(RunTool("lame --quiet '" + m_tree.Host(wav) + "' '" + m_tree.Host(file) + "'"));
        }
        std::vector<SHORT> whole;
        {
            CSound sound;
            ASSERT_TRUE(sound.Open(c.name)) << c.name;
            PlayToEnd(sound, &whole);
        }
        const size_t frames = SoundFrames(whole);
        ASSERT_GT(frames, 44100u * 2) << c.name;

        CSound streamed;
        ASSERT_TRUE(streamed.Open(c.name, c.seconds)) << c.name;
        EXPECT_TRUE(streamed.IsStreamed());
        EXPECT_EQ(streamed.GetBuffer(), nullptr) << "the ring is made by Play";
        const DWORD bytesPerSecond = DWORD(c.rate * c.channels * 2);
        EXPECT_EQ(streamed.GetBufferSize(), bytesPerSecond * c.seconds) << c.name;
        std::vector<SHORT> out;
        const int ms = PlayToEnd(streamed, &out);
        EXPECT_FALSE(streamed.IsPlaying()) << c.name;
        // It ends at the first tick (every half ring) after the whole sound has played.
        const int soundMs = int(frames * 1000 / 44100);
        EXPECT_GE(ms, soundMs) << c.name;
        EXPECT_LE(ms, soundMs + int(c.seconds) * 500 + 20) << c.name;

        const size_t streamedFrames = SoundFrames(out);
        ASSERT_GE(out.size(), 2 * frames);
        if (!c.mp3) {
            // The same file through the same mixer: the very same output.
            EXPECT_EQ(streamedFrames, frames) << c.name;
            // (The mixer bends the last frame of a single play towards its end.)
            EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + 2 * (frames - 1), out.begin())) << c.name;
        } else {
            // Another decoder of the same file: the same length, at most a unit or two apart.
            EXPECT_NEAR(double(streamedFrames), double(frames), 2.0 * 44100 / c.rate) << c.name;
            int worst = 0;
            for (size_t i = 0; i + 2 < 2 * std::min(frames, streamedFrames); ++i)
                worst = std::max(worst, std::abs(int(out[i]) - int(whole[i])));
            EXPECT_LE(worst, 4) << c.name;
        }
        // And a 440 Hz tone (over its middle: the coder's delay and padding are near-silence).
        const std::vector<int16_t> left = Left(out, streamedFrames);
        const std::vector<int16_t> middle(left.begin() + 4410, left.end() - 4410);
        EXPECT_NEAR(double(Crossings(middle)) / (double(middle.size()) / 44100.0), 880.0, 10.0) << c.name;
    }
}

TEST_F(CSoundStreamTest, WaveOfAFortyFourKilohertzFileIsItsOwnSamples)
{
    const std::vector<int16_t> samples = Sine(1000, 44100, 2 * 44100 * 3 / 2, 12000);  // 1.5 s stereo
    m_tree.Write("main/s.wav", Wav16(44100, 2, samples));
    CSound sound;
    ASSERT_TRUE(sound.Open("\\s", 1));
    // Duration 1.5 s at 176,400 bytes a second.
    EXPECT_EQ(sound.GetDataSize(), 264600u);
    std::vector<SHORT> out;
    PlayToEnd(sound, &out);
    ASSERT_GE(out.size(), samples.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + samples.size(), out.end(), [](SHORT v) { return v == 0; }));
}

TEST_F(CSoundStreamTest, PlayAfterTheEndStartsAgainFromTheBeginning)
{
    m_tree.Write("main/a.wav", Wav16(22050, 1, Sine(300, 22050, 22050 * 3 / 2, 9000)));
    CSound sound;
    ASSERT_TRUE(sound.Open("\\a", 1));
    std::vector<SHORT> first, second;
    PlayToEnd(sound, &first);
    EXPECT_FALSE(sound.IsPlaying());
    // Ended by its timer, the ring stands stopped and silent.
    Step(1000);
    const std::vector<SHORT> after = HeadlessAudioTakeOutput();
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](SHORT v) { return v == 0; }));
    PlayToEnd(sound, &second);
    EXPECT_EQ(first, second);
}

TEST_F(CSoundStreamTest, StopEndsThePlayAndItsTimer)
{
    m_tree.Write("main/a.wav", Wav16(22050, 1, Sine(300, 22050, 22050 * 3, 9000)));
    CSound sound;
    ASSERT_TRUE(sound.Open("\\a", 1));
    sound.Play(FALSE);
    Step(700);
    EXPECT_TRUE(sound.IsPlaying());
    sound.Stop();
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(sound.GetBuffer(), nullptr);
    HeadlessAudioTakeOutput();
    Step(3000);
    const std::vector<SHORT> after = HeadlessAudioTakeOutput();
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](SHORT v) { return v == 0; }));
    EXPECT_FALSE(sound.IsPlaying());
    // Wait on a stopped sound returns at once.
    sound.Wait();
}

TEST_F(CSoundStreamTest, ClosingMidPlayLeavesNoTimerBehind)
{
    m_tree.Write("main/a.wav", Wav16(22050, 1, Sine(300, 22050, 22050 * 3, 9000)));
    m_tree.Write("main/b.wav", Wav16(22050, 1, std::vector<int16_t>(2205, 5000)));
    {
        auto sound = std::make_unique<CSound>();
        ASSERT_TRUE(sound->Open("\\a", 1));
        sound->Play(TRUE);
        Step(1200);
        EXPECT_TRUE(sound->IsPlaying());
        sound.reset();  // a tick after this would touch a freed sound
        HeadlessAudioTakeOutput();
        Step(2000);
        const std::vector<SHORT> after = HeadlessAudioTakeOutput();
        EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](SHORT v) { return v == 0; }));
    }
    // Opening another file ends the stream of the first.
    CSound sound;
    ASSERT_TRUE(sound.Open("\\a", 1));
    sound.Play(FALSE);
    Step(600);
    ASSERT_TRUE(sound.Open("\\b"));
    EXPECT_FALSE(sound.IsStreamed());
    EXPECT_FALSE(sound.IsPlaying());
    HeadlessAudioTakeOutput();
    Step(2000);
    const std::vector<SHORT> after = HeadlessAudioTakeOutput();
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](SHORT v) { return v == 0; }));
}

TEST_F(CSoundStreamTest, RefillsRacingCloseNeverTouchAGoneSound)
{
    m_tree.Write("main/a.wav", Wav16(22050, 1, Sine(300, 22050, 22050 * 2, 9000)));
    std::atomic<bool> done{false};
    // The clocks run on another thread, so that ticks land anywhere in the calls below.
    std::thread clock([&] {
        while (!done) {
            Advance(10);
            HeadlessAdvanceClock(10);
        }
    });
    for (int round = 0; round < 40; ++round) {
        CSound sound;
        ASSERT_TRUE(sound.Open("\\a", 1));
        sound.Play(FALSE);
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 7)));
        if (round % 2)
            sound.Stop();
    }
    done = true;
    clock.join();
}

TEST_F(CSoundStreamTest, VolumeLevelHoldsForTheNextRing)
{
    m_tree.Write("main/a.wav", Wav16(22050, 1, Sine(300, 22050, 22050 * 2, 9000)));
    CSound sound;
    ASSERT_TRUE(sound.Open("\\a", 1));
    sound.SetVolumeLevel(2);  // no ring yet: nothing to change
    EXPECT_EQ(sound.GetVolumeLevel(), 0);
    sound.Play(FALSE);
    sound.SetVolumeLevel(2);
    LONG volume = 1;
    ASSERT_EQ(sound.GetBuffer()->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, -1300);
    sound.Stop();
    sound.Play(FALSE);
    ASSERT_NE(sound.GetBuffer(), nullptr);
    ASSERT_EQ(sound.GetBuffer()->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, -1300);
    sound.SetVolumeLevel(3);
    ASSERT_EQ(sound.GetBuffer()->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, -500);
}

TEST_F(CSoundStreamTest, ReleasingTheDeviceEndsAStreamedPlay)
{
    m_tree.Write("main/a.wav", Wav16(22050, 1, Sine(300, 22050, 22050 * 3, 9000)));
    CSound sound;
    ASSERT_TRUE(sound.Open("\\a", 1));
    sound.Play(FALSE);
    Step(200);
    g_directSound.Release();
    ASSERT_TRUE(Connect());
    Step(600);  // the next tick finds the ring lost
    EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(CSoundStreamTest, MissingOrForeignFilesAreRefused)
{
    m_tree.Write("main/text.wav", std::vector<uint8_t>(4000, 'x'));
    m_tree.Write("main/text.mp3", std::vector<uint8_t>(4000, 'x'));
    std::vector<uint8_t> riff = Wav16(22050, 1, {});
    m_tree.Write("main/empty.wav", riff);  // a header and no sound
    ASSERT_TRUE(MakeToneFiles(m_tree, "main/ok.wav", "", 440, 0.2, 22050, 1));
    struct Case {
        const char* name;
        DWORD seconds;
        bool opens;
    } cases[] = {
        {"\\none.wav", 1, false}, {"\\none", 1, false},      {"\\text.wav", 1, false},
        {"\\text.mp3", 1, false}, {"\\empty.wav", 1, false}, {"", 1, false},
        // More seconds than a DirectSound buffer holds.
        {"\\ok.wav", 100000, false}, {"\\ok.wav", 1, true},
    };
    for (const Case& c : cases) {
        CSound sound;
        EXPECT_EQ(sound.Open(c.name, c.seconds), c.opens) << c.name << " " << c.seconds;
        EXPECT_EQ(sound.IsStreamed(), c.opens) << c.name;
        sound.Play(FALSE);
        EXPECT_EQ(sound.IsPlaying(), c.opens) << c.name;
    }
}

TEST_F(CSoundStreamTest, WithoutDeviceAStreamedSoundOpensForPlaySound)
{
    g_directSound.Release();
    m_tree.Write("main/a.wav", Wav16(22050, 1, std::vector<int16_t>(2205, 100)));
    CSound sound;
    ASSERT_TRUE(sound.Open("\\a", 1));
    EXPECT_FALSE(sound.IsStreamed());
    sound.Play(FALSE);
    EXPECT_FALSE(sound.IsPlaying());
    sound.Stop();
}

}  // namespace
