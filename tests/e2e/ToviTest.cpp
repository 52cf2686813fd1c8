// The program tovi itself under Xvfb, on a copy of the sample course: the normal run from
// the titles to the closing credits, a second copy, the ways start-up stops, the other disc
// and the other worlds. Input by xdotool; checks on the X server's pixels, the program's
// exit code, its trace file, the files it leaves and the sound it played (SDL's disk
// driver, measured by sox).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "../support/ToviRun.h"

namespace {

using namespace tovirun;

class ToviRun : public tovirun::ToviProgramTest {};

TEST_F(ToviRun, NormalRunFromTheTitlesToTheClosingCredits)
{
    Start(1);
    ToIdentification();
    // A new child's placeholder "- - -": a thin line of dashes in the name field.
    ASSERT_TRUE(Grab());
    const int dashes = InkHeight(32, 23);
    EXPECT_GT(dashes, 0);
    EXPECT_LT(dashes, 8);
    Type("Zoe");
    EXPECT_TRUE(Eventually([this] { return Grab() && InkHeight(32, 23) >= 12; }, Alive())) << "the letters do not show";
    Click(199 + 75, 550 + 75);

    // The home screen: its sky and hills, once the mascot's hello has gone.
    const std::string home = HardDisk(1) + "/Home/_Image/home.png";
    ASSERT_TRUE(ShowsPicture(home, 690)) << "no home screen";

    // Its quit window, and yes.
    const std::string ini = HardDisk(1) + "/Home/Home.ini";
    const int exitX = ButtonKey(ini, "exit", "X"), exitY = ButtonKey(ini, "exit", "Y");
    ASSERT_GE(exitX, 0) << "the home screen has no quit button";
    Click(exitX + 30, exitY + 30);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // The quit window is centred; its yes figure (150 x 200) stands at (17, 197) in it.
    const int windowX = (1024 - 770) / 2, windowY = (768 - 420) / 2;
    Click(windowX + 17 + 75, windowY + 197 + 100);

    // The goodbye, the closing credits on the stage's curtain, then the end.
    EXPECT_TRUE(ShowsAt(5, 700, 180, 30, 50, 40)) << "no closing credits";
    EXPECT_EQ(WaitForEnd(0), 0);
    EXPECT_EQ(FileSize(HardDisk(1) + "/Identification/_File/Zoe000.his"), 5312 + 3);
    EXPECT_FALSE(FileExists(HardDisk(1) + "/Common/mixer.ser"));
    EXPECT_GT(RmsLevel(m_dir + "/audio0.raw"), -50.0) << "the program was silent";
    const std::string trace = Trace();
    EXPECT_NE(trace.find("DirectSound has been Connected"), std::string::npos);
    EXPECT_EQ(trace.find("Unable to connect to speech recognition engine"), std::string::npos);
    EXPECT_NE(trace.find("ExitInstance [Application stopped "), std::string::npos);
}

TEST_F(ToviRun, AButtonReachedStraightFromAnotherComesBackUpWhenLeft)
{
    Start(1);
    ToIdentification();
    // The head button (179, 288), then one move straight onto the accessory button
    // (179, 159), a click there without moving, and away.
    Click(179 + 50, 288 + 50);
    Move(179 + 50, 159 + 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Shell("xdotool click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Move(600, 700);
    // The middle of the accessory button's raised picture, not its dark pressed one.
    EXPECT_TRUE(ShowsAt(179 + 50, 159 + 50, 240, 139, 189)) << "the accessory button stays pressed";
}

TEST_F(ToviRun, TheCheckButtonComesBackToRestAfterARefusedName)
{
    Start(1);
    ToIdentification();
    // No name typed: the check button (199, 550) refuses it with its sound, and the screen stays.
    ASSERT_TRUE(ClickUntilTraced(199 + 75, 550 + 75, "ClickBad")) << "no refusal";
    Move(700, 100);
    // Just above the button at rest the wall shows, not the rim of its raised picture.
    EXPECT_TRUE(ShowsAt(199 + 75, 550 + 28, 254, 219, 188)) << "the check button stays raised";
}

TEST_F(ToviRun, ASecondCopyEndsAtOnceAndTheFirstGoesOn)
{
    Start(1);
    const size_t second = Launch(1);
    EXPECT_EQ(WaitForEnd(second), 0);
    // One window of the program only.
    int programs = 0;
    for (const std::string& id : Windows("^Tovi$")) {
        xserver::Geometry g;
        if (Geometry(id, g) && g.width == 1024)
            ++programs;
    }
    EXPECT_EQ(programs, 1);
    // The first still answers: Space skips its titles.
    ToIdentification();
}

TEST_F(ToviRun, WithoutAnyDiscABoxSaysSoAndReturnEnds)
{
    std::remove((m_course + "/D/ChangeCD_Standard.ini").c_str());
    std::remove((m_course + "/E/ChangeCD_Lesson.ini").c_str());
    Launch(1);
    // The box: a window of its own, captioned with the program's title exactly.
    std::string box;
    ASSERT_TRUE(Eventually([&] { return !(box = WindowNamed("tovi")).empty(); }, Alive())) << "no message box";
    // No screen: the program's window stays black behind the box.
    if (FindMain()) {
        ASSERT_TRUE(Grab());
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, 5}, {1018, 760}, {512, 700}})
            EXPECT_TRUE(Near(At(x, y), 0, 0, 0, 4)) << x << "," << y;
    }
    Shell("xdotool windowfocus " + box + " && xdotool key Return");
    EXPECT_EQ(WaitForEnd(0), 0);
}

TEST_F(ToviRun, WithTheLessonDiscOnlyAnExerciseAsksForTheGamesDisc)
{
    std::remove((m_course + "/D/ChangeCD_Standard.ini").c_str());
    Start(1);
    ToIdentification();
    Identify(1, "Zoe");
    ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/_Image/home.png", 690)) << "no home screen";
    const std::string home = HardDisk(1) + "/Home/Home.ini";
    const int doorX = ButtonKey(home, "play place bedroom", "X"), doorY = ButtonKey(home, "play place bedroom", "Y");
    ASSERT_GE(doorX, 0);
    Click(doorX + 60, doorY + 60);
    ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/bedroom/_Image/bedroom.png", 740)) << "no bedroom";
    const std::string place = HardDisk(1) + "/Home/bedroom/bedroom.ini";
    const int gameX = ButtonKey(place, "play exercise exercise", "X");
    const int gameY = ButtonKey(place, "play exercise exercise", "Y");
    ASSERT_GE(gameX, 0) << "the place has no exercise button";
    Click(gameX + 40, gameY + 40);

    // The prompt, 600 x 380 and centred: its purple rim, and the mascot's spoken request.
    EXPECT_TRUE(ShowsAt(212 + 3, 194 + 190, 130, 90, 220, 30)) << "no disc prompt";
    EXPECT_TRUE(Eventually([this] { return Trace().find("Pe_InsertGame_CD123_fr.mp3") != std::string::npos; }, Alive()));
    // The disc goes in: the prompt closes and the exercise menu comes.
    WriteAll(m_course + "/D/ChangeCD_Standard.ini", "[CD]\r\nNAME=Standard\r\n");
    EXPECT_TRUE(ShowsPicture(m_course + "/D/Exercise/_Image/ExerciseBack.png", 560)) << "no exercise menu";
}

TEST_F(ToviRun, LevelZeroEndsAtOnceWithoutAWindow)
{
    const std::string profile = Profile(1) + "/Tovi.ini";
    std::string text = ReadAll(profile);
    text.replace(text.find("LEVEL=1"), 7, "LEVEL=0");
    WriteAll(profile, text);
    Launch(1);
    EXPECT_EQ(WaitForEnd(0), 0);
    EXPECT_FALSE(FindMain());
    EXPECT_NE(Trace().find("Can't load application profile"), std::string::npos);
}

TEST_F(ToviRun, WithoutItsMessagesFileTheProgramEndsSilently)
{
    std::remove((HardDisk(1) + "/Common/Common_fr.ini").c_str());
    Launch(1);
    EXPECT_EQ(WaitForEnd(0), 0);
    EXPECT_TRUE(WindowNamed("tovi").empty());
    const std::string trace = Trace();
    EXPECT_NE(trace.find("Tovi has been loaded"), std::string::npos);
    EXPECT_EQ(trace.find("DirectDraw has been Connected"), std::string::npos);
}

// The World's summary details: the forest's tile keeps its top under the title band the
// details wipe, and the second lesson row's video frame ends before that row's gauge.
TEST_F(ToviRun, TheWorldsDetailsLeaveTheTilesAndTheGaugesClear)
{
    Start(3);
    ToIdentification();
    Identify(3, "Zoe");
    ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/World/_Image/world.png", 720)) << "no World panorama";
    const std::vector<unsigned char> forest = PictureRow(HardDisk(1) + "/World/forest/_Image/forest.png", 250);
    ASSERT_TRUE(RetryUntil([&] { Click(260 + 75, 330 + 75); }, [&] { return ShowsRowNow(forest, 250); }))
        << "no forest";
    const std::string place = HardDisk(1) + "/World/forest/forest.ini";
    const int x = ButtonKey(place, "play summary summary", "X"), y = ButtonKey(place, "play summary summary", "Y");
    ASSERT_GE(x, 0);
    const std::vector<unsigned char> map = PictureRow(m_course + "/D/Level3/Summary/_Image/map.png", 600);
    ASSERT_TRUE(RetryUntil([&] { Click(x + 40, y + 40); }, [&] { return ShowsRowNow(map, 600); })) << "no summary";
    // The forest's tile (587, 80); the details put the first lesson's thumbnail at (46, 119).
    ASSERT_TRUE(RetryUntil([&] { Click(660, 150); }, [&] { return Grab() && Near(At(60, 150), 180, 218, 249, 16); }))
        << "no details";
    EXPECT_TRUE(ShowsAt(620, 97, 252, 252, 250)) << "the title band wiped the forest's top";
    // Between the frame of the second row (from 90) and its gauge (from 168): the map.
    EXPECT_TRUE(ShowsAt(165, 250, 130, 190, 237, 20)) << "the video frame runs under the gauge";
}

class ToviLevels : public ToviRun, public ::testing::WithParamInterface<int> {};

TEST_P(ToviLevels, IdentificationAtTheLevelsLayoutThenItsPanorama)
{
    const int level = GetParam();
    Start(level);
    ToIdentification();
    // The check button of the level's layout: green at its centre.
    const int check[3][2] = {{199, 550}, {686, 480}, {154, 505}};
    ASSERT_TRUE(Grab());
    // Above the tick, inside the badge.
    const unsigned char* p = At(check[level - 1][0] + 75, check[level - 1][1] + 35);
    EXPECT_GT(int(p[1]), int(p[0]) + 30) << "no check button where the level puts it";
    Identify(level, "Zoe");
    const char* world = level == 2 ? "City" : "World";
    const std::string panorama = HardDisk(1) + "/" + world + "/_Image/" + (level == 2 ? "city" : "world") + ".png";
    EXPECT_TRUE(ShowsPicture(panorama, 720)) << "no " << world << " panorama";
}

INSTANTIATE_TEST_SUITE_P(CityAndWorld, ToviLevels, ::testing::Values(2, 3));

}  // namespace
