// BrokenWords in the City, on tovi under Xvfb: reached by its letter key from a place, its
// track drawn, a switch thrown by its lever showing the lever's thrown frame and the
// switch's own picture; and, after seven plays read from the child's progress file, the
// countdown that ends the game with the lowest score, the gauge's new game and its menu
// back to the circus, which keeps the score.
#include <gtest/gtest.h>

#include <string>

#include "../../support/ToviRun.h"
#include "app/services/Globals.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "display/Medium.h"

namespace {

using namespace tovirun;

const int kCircus = 8;
const int kBrokenWords = 14;

class BrokenWordsRun : public ToviProgramTest {
protected:
    // From the titles to the game in the circus, its track shown.
    void OpenInTheCircus()
    {
        ASSERT_NO_FATAL_FAILURE(ToTheCircus());
        ASSERT_TRUE(OpenGame("f", m_course + "/D/Level2/Exercise/BrokenWords/_Image/BrokenWords.png", 740))
            << "no BrokenWords track";
    }

    // The progress record of Zoe (the first avatar) in the City, as the program keeps it.
    void UseZoesRecord()
    {
        SetCurrentWorld(2);
        CMedium::SetHardDiskPath(HardDisk(2).c_str());
        g_history.SetChild(CChildProfile("Zoe", 0, 0, 0));
    }
};

TEST_F(BrokenWordsRun, TheLetterKeyOpensTheTrackAndALeverThrowsItsSwitch)
{
    OpenInTheCircus();

    // Switch 8's lever at (240, 85): its knob on the left, red, while off.
    EXPECT_TRUE(ShowsAt(240 + 10, 85 + 8, 230, 70, 60, 30)) << "no lever of switch 8";
    ASSERT_TRUE(ClickUntilTraced(240 + 24, 85 + 40, "_Sound\\switch")) << "the lever was not taken";
    Move(900, 740);
    // Thrown: the knob on the right, green, and the City's pink switch mark at (240, 150).
    EXPECT_TRUE(ShowsAt(240 + 38, 85 + 8, 90, 200, 90, 30)) << "the lever did not turn";
    EXPECT_TRUE(ShowsAt(240 + 20, 150 + 32, 255, 120, 200, 30)) << "no switch mark";
}

// Seven plays at game level 1 give sub-level 3: the countdown (30 s here) ends the game with
// every part left out delivered by the game itself (each word's train comes), and the
// gauge at the lowest grade. The gauge's new game counts down again: its menu is taken well
// before its own time-out.
TEST_F(BrokenWordsRun, AfterSevenPlaysTheCountdownEndsTheGameWithTheLowestScore)
{
    UseZoesRecord();
    g_history.Reset();
    for (int i = 0; i < 7; ++i)
        g_history.AddPlay(kCircus, kBrokenWords, 1);
    ASSERT_TRUE(g_history.Save());
    ASSERT_TRUE(SetGameTime(m_course + "/D/Level2/Exercise/BrokenWords/BrokenWords.ini", 30));

    OpenInTheCircus();
    // The bomb, then the three words' trains, each at least once.
    EXPECT_TRUE(Eventually([this] { return TraceCount("bomb") > 0; }, Alive())) << "no time-out";
    EXPECT_TRUE(Eventually([this] { return TraceCount("SteamTrain") >= 3; }, 2 * testsupport::kWaitSeconds)) << "no trains";
    // The gauge grows to the lowest grade, with its sound.
    EXPECT_TRUE(Eventually([this] { return TraceCount("JaugeBad") > 0; }, Alive())) << "no gauge";
    EXPECT_EQ(Trace().find("JaugePass"), std::string::npos);

    // The gauge's ball starts a new game; its menu then leads back to the circus, which
    // keeps the eighth play and its score.
    ASSERT_TRUE(NextGameFromTheGauge(582, 619)) << "the gauge stays";
    ASSERT_TRUE(ShowsPicture(m_course + "/D/Level2/Exercise/BrokenWords/_Image/BrokenWords.png", 740))
        << "no new game";
    ASSERT_TRUE(BackToThePlace(HardDisk(1) + "/City/circus/_Image/circus.png", 250))
        << "the new game's menu did not lead back to the circus";
    UseZoesRecord();
    ASSERT_TRUE(g_history.Load());
    EXPECT_EQ(g_history.GetPlayCount(kCircus, kBrokenWords, 1), 8);
    EXPECT_EQ(g_history.GetLastScore(kCircus, kBrokenWords, 1), 1);
}

}  // namespace
