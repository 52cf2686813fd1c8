// The sound registry: the effect pool, the music, the speech channels and the mute switch.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "media/Sound.h"
#include "platform/win/Crt.h"

using namespace soundtest;

class CImageButton {};

namespace {

std::vector<std::pair<CImageButton*, int>> g_buttonStates;
void RecordButton(CImageButton* button, int state)
{
    g_buttonStates.push_back({button, state});
}

class ChannelsTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        ASSERT_TRUE(Connect());
        // 100 ms and 1 s sounds.
        m_tree.Write("main/Common/_Sound/short.wav", Wav16(22050, 1, std::vector<int16_t>(2205, 5000)));
        m_tree.Write("main/Common/_Sound/long.wav", Wav16(22050, 1, std::vector<int16_t>(22050, 5000)));
    }
    void TearDown() override
    {
        SetButtonStateHandler(nullptr);
        SoundTest::TearDown();
    }
    static CString Short() { return "\\Common\\_Sound\\short"; }
    static CString Long() { return "\\Common\\_Sound\\long"; }
    static int IndexOf(int id)
    {
        for (size_t i = 0; i < g_effectIds.size(); ++i)
            if (g_effectIds[i] == id)
                return int(i);
        return -1;
    }
};

TEST_F(ChannelsTest, EffectIdsGrowAndFinishedEffectsAreSwept)
{
    const int first = PlaySoundEffect(Short(), FALSE, 0);
    const int second = PlaySoundEffect(Long(), FALSE, 0);
    ASSERT_GE(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(g_effects.size(), 2u);
    Advance(150);  // the short one has ended
    const int third = PlaySoundEffect(Long(), FALSE, 0);
    EXPECT_EQ(third, second + 1);
    EXPECT_EQ(IndexOf(first), -1);
    EXPECT_EQ(g_effects.size(), 2u);
    EXPECT_EQ(g_effects.size(), g_effectIds.size());
}

TEST_F(ChannelsTest, UnopenableEffectGivesMinusOne)
{
    EXPECT_EQ(PlaySoundEffect("\\Common\\_Sound\\missing", FALSE, 0), -1);
    EXPECT_EQ(LoadSoundEffect("\\Common\\_Sound\\missing"), nullptr);
    EXPECT_TRUE(g_effects.empty());
}

TEST_F(ChannelsTest, EffectGetsItsVolumeLevel)
{
    const int id = PlaySoundEffect(Long(), TRUE, 3);
    LONG volume = 0;
    g_effects[size_t(IndexOf(id))]->GetBuffer()->GetVolume(&volume);
    EXPECT_EQ(volume, -500);
    EXPECT_TRUE(g_effects[size_t(IndexOf(id))]->IsPlaying());
}

TEST_F(ChannelsTest, LoadedEffectSurvivesSweepsUntilPlayed)
{
    CSound* loaded = LoadSoundEffect(Short());
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->IsPlaying());
    // Another effect before the loaded one plays: the loaded one must stay alive.
    PlaySoundEffect(Short(), FALSE, 0);
    ASSERT_EQ(g_effects.size(), 2u);
    EXPECT_EQ(g_effects[0], loaded);
    PlayLoadedSoundEffect(loaded, FALSE, 1);
    EXPECT_TRUE(loaded->IsPlaying());
    EXPECT_EQ(loaded->GetVolumeLevel(), 1);
    Advance(150);
    // Played and finished, it goes with the next sweep.
    PlaySoundEffect(Short(), FALSE, 0);
    EXPECT_EQ(g_effects.size(), 1u);
}

TEST_F(ChannelsTest, StopAndWaitByIdAndForAll)
{
    const int a = PlaySoundEffect(Long(), TRUE, 0);
    const int b = PlaySoundEffect(Short(), FALSE, 0);
    StopSoundEffect(12345);  // unknown: nothing
    EXPECT_EQ(g_effects.size(), 2u);
    EXPECT_TRUE(IsSoundEffectPlaying(a));
    StopSoundEffect(a);
    EXPECT_EQ(IndexOf(a), -1);
    EXPECT_FALSE(IsSoundEffectPlaying(a));
    const int waited = WhileClockRuns([&] { WaitSoundEffect(b); });
    EXPECT_GE(waited, 90);
    EXPECT_FALSE(IsSoundEffectPlaying(b));
    EXPECT_EQ(IndexOf(b), 0);  // finished, still pooled until the next sweep

    PlaySoundEffect(Short(), FALSE, 0);
    PlaySoundEffect(Short(), FALSE, 0);
    WhileClockRuns([] { WaitAllSoundEffects(); });
    EXPECT_TRUE(g_effects.empty());
    PlaySoundEffect(Long(), TRUE, 0);
    StopAllSoundEffects();
    EXPECT_TRUE(g_effects.empty() && g_effectIds.empty() && g_effectReserved.empty());
}

TEST_F(ChannelsTest, PlayAndWaitReturnsAtTheEnd)
{
    const int played = WhileClockRuns([] { PlaySoundEffectAndWait(Long(), 0); });
    EXPECT_GE(played, 990);
    ASSERT_EQ(g_effects.size(), 1u);
    EXPECT_FALSE(g_effects[0]->IsPlaying());
}

int WindowsRand(unsigned& state)
{
    state = state * 214013u + 2531011u;
    return int((state >> 16) & 0x7FFF);
}

TEST_F(ChannelsTest, FeedbackDrawsAReproachOrAPraise)
{
    // Only the file the draw should pick holds a sound; the others do not open.
    for (int n = 1; n <= 7; ++n)
        m_tree.Write("main/Common/_Sound/bad" + std::to_string(n) + ".mp3", {});
    for (int n = 1; n <= 3; ++n)
        m_tree.Write("main/Common/_Sound/good" + std::to_string(n) + ".mp3", {});
    ASSERT_TRUE(MakeToneFiles(m_tree, "tone.wav", "tone.mp3", 440, 0.1, 22050, 1));
    const std::vector<uint8_t> mp3 = m_tree.Read("tone.mp3");
    struct Case {
        int kind;
        const char* prefix;
        int count;
    } cases[] = {{0, "bad", 7}, {1, "good", 3}};
    for (unsigned seed : {1u, 7u, 12345u, 999u})
        for (const Case& c : cases) {
            unsigned state = seed;
            int n = int(c.count * WindowsRand(state) / 32767.0) + 1;
            n = std::min(n, c.count);
            const std::string name = std::string(c.prefix) + std::to_string(n) + ".mp3";
            m_tree.Write("main/Common/_Sound/" + name, mp3);
            srand(seed);
            const int id = PlayFeedbackSound(c.kind, FALSE);
            ASSERT_GE(id, 0) << name;
            CSound* sound = g_effects[size_t(IndexOf(id))];
            EXPECT_EQ(sound->GetPath(), m_tree.Win("main/Common/_Sound/" + name));
            EXPECT_EQ(sound->GetVolumeLevel(), 1);
            m_tree.Write("main/Common/_Sound/" + name, {});
            StopAllSoundEffects();
        }
    EXPECT_EQ(PlayFeedbackSound(2, FALSE), -1);
    EXPECT_EQ(PlayFeedbackSound(-1, FALSE), -1);
    EXPECT_TRUE(g_effects.empty());
}

TEST_F(ChannelsTest, SameMusicPlayingIsLeftAloneAndFinishedMusicRestarts)
{
    PlayMusic(Short(), FALSE, 0);
    CSound* music = g_pMusic;
    ASSERT_NE(music, nullptr);
    PlayMusic("\\COMMON\\_sound\\SHORT", FALSE, 0);
    EXPECT_EQ(g_pMusic, music);
    Advance(150);
    EXPECT_FALSE(IsMusicPlaying());
    PlayMusic(Short(), FALSE, 0);
    EXPECT_TRUE(IsMusicPlaying());
    // A music that cannot be opened leaves the current one.
    music = g_pMusic;
    PlayMusic("\\Common\\_Sound\\missing", TRUE, 0);
    EXPECT_EQ(g_pMusic, music);
    StopMusic();
    EXPECT_EQ(g_pMusic, nullptr);
}

TEST_F(ChannelsTest, ResumeMusicComesBackWhereItStopped)
{
    PlayMusic(Long(), TRUE, 0);
    Advance(500);
    StopAllSounds();
    EXPECT_EQ(g_pMusic, nullptr);
    EXPECT_EQ(g_musicName, Long());
    // Half a second of 22,050 Hz 16-bit mono, with the mixer's granularity.
    EXPECT_NEAR((double)g_musicPosition[0], 22050.0, 600.0);
    const DWORD saved = g_musicPosition[0];
    ResumeMusic();
    ASSERT_NE(g_pMusic, nullptr);
    EXPECT_TRUE(IsMusicPlaying());
    EXPECT_EQ(g_pMusic->GetVolumeLevel(), 2);
    LONG volume = 0;
    g_pMusic->GetBuffer()->GetVolume(&volume);
    EXPECT_EQ(volume, -1300);
    DWORD play = 0, write = 0;
    g_pMusic->GetBuffer()->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, saved);
    Advance(2500);  // looping
    EXPECT_TRUE(IsMusicPlaying());
}

TEST_F(ChannelsTest, SpeechTakesTheFirstFreeChannelOfThree)
{
    EXPECT_TRUE(PlaySpeech(Long(), FALSE));
    EXPECT_TRUE(PlaySpeech(Long(), FALSE));
    EXPECT_TRUE(IsSpeechPlaying());
    EXPECT_EQ(g_speechChannels[2], nullptr);
    EXPECT_TRUE(PlaySpeech(Short(), FALSE));
    ASSERT_NE(g_speechChannels[2], nullptr);
    CSound* third = g_speechChannels[2];
    EXPECT_FALSE(PlaySpeech(Short(), FALSE));  // all three play
    EXPECT_EQ(g_speechChannels[2], third);
    Advance(150);  // the short one ends
    EXPECT_TRUE(PlaySpeech(Short(), FALSE));
    EXPECT_NE(g_speechChannels[2], nullptr);
    EXPECT_FALSE(PlaySpeech("\\Common\\_Sound\\missing", FALSE));
    StopAllSpeech();
    for (CSound* s : g_speechChannels)
        EXPECT_EQ(s, nullptr);
    EXPECT_FALSE(IsSpeechPlaying());
}

TEST_F(ChannelsTest, LoadedSpeechKeepsItsChannelUntilPlayed)
{
    CSound* loaded = LoadSpeech(Short());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(g_speechChannels[0], loaded);
    EXPECT_FALSE(IsSpeechPlaying());
    EXPECT_TRUE(PlaySpeech(Short(), FALSE));
    EXPECT_EQ(g_speechChannels[0], loaded);
    EXPECT_NE(g_speechChannels[1], nullptr);
    PlayLoadedSound(loaded, FALSE);
    EXPECT_TRUE(loaded->IsPlaying());
    PlayLoadedSound(nullptr, FALSE);
    Advance(150);
    EXPECT_TRUE(PlaySpeech(Short(), FALSE));
    EXPECT_NE(g_speechChannels[0], loaded);  // finished and reused
}

TEST_F(ChannelsTest, SpeechAndWaitShowsTheButtonPressed)
{
    g_buttonStates.clear();
    SetButtonStateHandler(RecordButton);
    CImageButton button;
    const int played = WhileClockRuns([&] { PlaySpeechAndWait(Long(), &button); });
    EXPECT_GE(played, 990);
    ASSERT_EQ(g_buttonStates.size(), 2u);
    EXPECT_EQ(g_buttonStates[0], std::make_pair(&button, 2));
    EXPECT_EQ(g_buttonStates[1], std::make_pair(&button, 0));
    EXPECT_FALSE(IsSpeechPlaying());
    g_buttonStates.clear();
    WhileClockRuns([] { PlaySpeechAndWait(Short(), nullptr); });  // no button: nothing shown
    EXPECT_TRUE(g_buttonStates.empty());
}

TEST_F(ChannelsTest, MutedRegistryDoesNothing)
{
    PlayMusic(Long(), TRUE, 0);
    const int id = PlaySoundEffect(Long(), TRUE, 0);
    MuteSounds();
    EXPECT_EQ(g_pMusic, nullptr);
    EXPECT_TRUE(g_effects.empty());
    EXPECT_EQ(PlaySoundEffect(Short(), FALSE, 0), -1);
    EXPECT_FALSE(PlaySpeech(Short(), FALSE));
    EXPECT_EQ(LoadSoundEffect(Short()), nullptr);
    EXPECT_EQ(LoadSpeech(Short()), nullptr);
    EXPECT_EQ(PlayFeedbackSound(1, FALSE), -1);
    PlayMusic(Long(), TRUE, 0);
    EXPECT_EQ(g_pMusic, nullptr);
    PlaySpeechAndWait(Long(), nullptr);  // at once
    EXPECT_FALSE(IsSpeechPlaying());
    UnmuteSounds();
    EXPECT_GE(PlaySoundEffect(Short(), FALSE, 0), id + 1);
    // While muted even the stop calls leave sounds alone.
    MuteSounds();
    UnmuteSounds();
    PlaySoundEffect(Long(), TRUE, 0);
    g_soundsMuted = true;
    StopAllSounds();
    StopAllSoundEffects();
    g_soundsMuted = false;
    EXPECT_EQ(g_effects.size(), 1u);
}

TEST_F(ChannelsTest, WithoutDeviceSoundsGoThroughPlaySound)
{
    g_directSound.Release();
    EXPECT_GE(PlaySoundEffect(Short(), FALSE, 0), 0);
    EXPECT_TRUE(PlaySpeech(Short(), FALSE));
    EXPECT_FALSE(IsSpeechPlaying());
    PlaySpeechAndWait(Short(), nullptr);  // returns at once
    StopAllSounds();
}

TEST(Mp3Codec, LoadingTheCodecAlwaysAnswersTrue)
{
    EXPECT_TRUE(LoadMp3Codec());
    EXPECT_TRUE(g_mp3CodecReady);
    EXPECT_NE(g_mp3CodecDriver, nullptr);
    EXPECT_TRUE(LoadMp3Codec());  // again: one driver replaces the other
    EXPECT_TRUE(g_mp3CodecReady);
}

}  // namespace
