// The countdown's ending of the jigsaw, the market, the magic spell, the picture-and-text
// game and the story board, on tovi under Xvfb: the child's progress file holds seven plays
// of the game in the place (sub-level 3), the countdown is 3 s; the child opens the game by
// its letter and answers nothing. The bomb goes off, the game finishes the round itself,
// the gauge grows to the lowest grade, and the progress kept when the window closes holds
// the eighth play with score 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/ToviRun.h"
#include "app/services/Globals.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "content/Tables.h"
#include "display/Medium.h"
#include "platform/win/Path.h"

namespace {

using namespace tovirun;

struct TimeUpCase {
    const char* name;
    int level;          // the profile's LEVEL: 1 Home, 2 City, 3 World
    const char* place;  // its door on the world's screen; the Home's bedroom by its place
    const char* key;    // the game's letter
    int exercise;
    const char* ini;    // the description file, under the course's D folder
    const char* board;  // a picture the game's board shows, under D, and a row of it
    int row;
};

const TimeUpCase kCases[] = {
    {"Jigsaw_City", 2, "circus", "s", 9, "Level2/Exercise/Jigsaw/Jigsaw.ini", "Level2/Exercise/Jigsaw/_Image/Jigsaw.png",
     760},
    {"Market_City", 2, "circus", "o", 11, "Level2/Exercise/Market/Market.ini", "Level2/Exercise/Market/_Image/Market.png",
     740},
    {"MagicSpell_Home", 1, "bedroom", "u", 7, "Exercise/MagicSpell/MagicSpell.ini",
     "Exercise/MagicSpell/_Image/MagicSpell.png", 700},
    {"ImageText_World", 3, "forest", "q", 10, "Exercise/ImageText/ImageText.ini",
     "Level3/Exercise/ImageText/_Image/ImageText.png", 310},
    {"Market_World", 3, "forest", "o", 11, "Level3/Exercise/Market/Market.ini",
     "Level3/Exercise/Market/_Image/le marche dans la foret.png", 740},
    {"StoryBoard_World", 3, "forest", "e", 6, "Exercise/StoryBoard/StoryBoard.ini",
     "Level3/Exercise/StoryBoard/_Image/StoryBoard.png", 120},
};

class GamesTimeUp : public ToviProgramTest, public ::testing::WithParamInterface<TimeUpCase> {
protected:
    // Through the titles, as Zoe, to the place of the case.
    void ToThePlace(const TimeUpCase& c)
    {
        if (c.level == 1) {
            Start(1);
            ASSERT_NO_FATAL_FAILURE(ToIdentification());
            Identify(1, "Zoe");
            ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/_Image/home.png", 690)) << "no home screen";
            Click(320, 370);
            ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/bedroom/_Image/bedroom.png", 740)) << "no bedroom";
            return;
        }
        ToPlace(c.level, c.place);
    }
};

TEST_P(GamesTimeUp, TheCountdownEndsTheRoundOnTheLowestScore)
{
    const TimeUpCase& c = GetParam();
    const int place = GetPlaceIndex(c.place);
    ASSERT_GT(place, 0);
    SetCurrentWorld(c.level);
    CMedium::SetHardDiskPath(WinPathFromHost(HardDisk(c.level)).c_str());
    g_history.SetChild(CChildProfile("Zoe", 0, 0, 0));
    g_history.Reset();
    for (int i = 0; i < 7; ++i)
        g_history.AddPlay(place, c.exercise, 1);
    ASSERT_TRUE(g_history.Save());
    ASSERT_TRUE(SetGameTime(m_course + "/D/" + c.ini, 3));

    ASSERT_NO_FATAL_FAILURE(ToThePlace(c));
    ASSERT_TRUE(OpenGame(c.key, m_course + "/D/" + c.board, c.row)) << "no board of " << c.name;
    Grab();
    ASSERT_EQ(TimeUpToTheLowestGrade(), "");
    Grab();

    ASSERT_TRUE(CloseWindow());
    CHistory history;
    ASSERT_TRUE(history.Read(ZoeProgress(c.level).c_str()));
    EXPECT_EQ(history.GetPlayCount(place, c.exercise, 1), 8);
    EXPECT_EQ(history.GetLastScore(place, c.exercise, 1), 1);
}

INSTANTIATE_TEST_SUITE_P(Games, GamesTimeUp, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TimeUpCase>& info) { return std::string(info.param.name); });

}  // namespace
