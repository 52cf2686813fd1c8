// The program's entry: every hook the lower parts wait for is installed, since a missing
// one fails silently (no sound, avatar 0, timers never restarted), and the navigator's
// screen classes are in the table.
#include "tovi/ProgramHooks.h"

#include <gtest/gtest.h>

#include "app/ScreenTable.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "content/MascotManager.h"
#include "display/AnimationSound.h"
#include "display/Cursor.h"
#include "display/ImageButton.h"
#include "media/SoundChannels.h"

namespace {

class ProgramHooks : public ::testing::Test {
protected:
    void SetUp() override { InstallProgramHooks(); }
    void TearDown() override
    {
        ClearScreenClasses();
        g_history.SetChild(CChildProfile());
    }
};

TEST_F(ProgramHooks, TheWidgetsPlayAndStopSoundsThroughTheSoundChannels)
{
    EXPECT_EQ(GetDisplaySoundPlayer(), &PlaySoundEffect);
    EXPECT_EQ(GetDisplaySoundStopper(), &StopSoundEffect);
    EXPECT_EQ(GetDisplayFeedbackPlayer(), &PlayFeedbackSound);
    EXPECT_EQ(GetButtonStateHandler(), &ShowImageButtonState);
}

TEST_F(ProgramHooks, TheCursorsShowTheIdentifiedChildsAvatar)
{
    CCursor::PFN_GETAVATAR source = CCursor::GetAvatarSource();
    ASSERT_NE(source, nullptr);
    g_history.SetChild(CChildProfile("Zoe", 2, 3, 4));
    BYTE body = 0, head = 0, accessory = 0;
    source(&body, &head, &accessory);
    EXPECT_EQ(body, 2);
    EXPECT_EQ(head, 3);
    EXPECT_EQ(accessory, 4);
}

TEST_F(ProgramHooks, TheMascotRestartsTheScreensTimersAndPlaysTheTransition)
{
    const MascotScreenHooks hooks = CMascotManager::GetScreenHooks();
    EXPECT_NE(hooks.startTimers, nullptr);
    EXPECT_NE(hooks.playTransition, nullptr);
}

TEST_F(ProgramHooks, TheNavigatorFindsEveryNavigationScreen)
{
    for (const char* key : {"introduction", "identification", "home", "exercise", "summary", "Jauge", "Credits"})
        EXPECT_NE(FindScreenClass(key), nullptr) << key;
    const ScreenClassHooks& hooks = GetScreenClassHooks();
    EXPECT_NE(hooks.makeQuitWindow, nullptr);
    EXPECT_NE(hooks.showQuitWindow, nullptr);
    EXPECT_NE(hooks.setCreditsMode, nullptr);
    EXPECT_NE(hooks.getIntroductionState, nullptr);
    EXPECT_NE(hooks.setHomeViewSize, nullptr);
}

TEST_F(ProgramHooks, TheNavigatorFindsTheSpeakingActivities)
{
    for (const char* key : {"lesson", "karaoke", "dictionnaryindex", "dictionnary", "dictionnarystudio"})
        EXPECT_NE(FindScreenClass(key), nullptr) << key;
}

TEST_F(ProgramHooks, TheNavigatorFindsTheGamesUnderTheirNames)
{
    for (const char* key : {"BrokenWords", "ColorMe", "Dance", "Dictation", "DotToDot", "ImageText", "Jigsaw",
                            "MagicSpell", "Market", "MemoryGame", "OddOneOut", "ScrabbleGame", "SpotTheDifferences",
                            "StoryBoard", "Words"})
        EXPECT_NE(FindScreenClass(key), nullptr) << key;
}

}  // namespace
