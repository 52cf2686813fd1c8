// The Scrabble game in the City, on tovi under Xvfb: after seven plays read from the child's
// progress file the round runs against the countdown (20 s here). Opened by its letter key in
// the market, whose five words make the crossword; the child takes a tile from the pile and
// it lands in the child's hand; the countdown's end fills the 24 cells itself, and the gauge
// and the progress file get (10 - trunc(24 / 10)) / 2 = 4, the child having completed no word.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>
#include <string>
#include <thread>

#include "../../support/ToviRun.h"
#include "app/services/Globals.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "display/Medium.h"

namespace {

using namespace tovirun;

const int kMarket = 12;
const int kScrabble = 12;

class ScrabbleRun : public ToviProgramTest {
protected:
    void UseZoesRecord()
    {
        SetCurrentWorld(2);
        CMedium::SetHardDiskPath(HardDisk(2).c_str());
        g_history.SetChild(CChildProfile("Zoe", 0, 0, 0));
    }
};

TEST_F(ScrabbleRun, TheCountdownFillsTheCrosswordAndTheGaugeShowsTheHalvedScore)
{
    UseZoesRecord();
    g_history.Reset();
    for (int i = 0; i < 7; ++i)
        g_history.AddPlay(kMarket, kScrabble, 1);
    ASSERT_TRUE(g_history.Save());
    const std::string ini = m_course + "/D/Level2/Exercise/ScrabbleGame/ScrabbleGame.ini";
    std::string text = ReadAll(ini);
    const size_t at = text.find("GameTime=180");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 12, "GameTime=20");
    WriteAll(ini, text);

    Start(2);
    ToIdentification();
    Identify(2, "Zoe");
    ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/City/_Image/city.png", 720)) << "no City";
    ASSERT_TRUE(ShowsAt(5, 700, 95, 95, 105)) << "no City";
    ASSERT_TRUE(EnterCityPlace("play place market")) << "the market's door never came into view";
    ASSERT_TRUE(Eventually([this] { return TraceCount("market_Let_s_UK") > 0; }, Alive()));
    // A key pressed while the mascot still greets the child is not taken: again until the
    // board shows.
    const std::string board = m_course + "/D/Level2/Exercise/ScrabbleGame/_Image/ScrabbleGame.png";
    ASSERT_TRUE(OpenGame("p", board, 745))
        << "the game's key did not open it\n" << Trace().substr(Trace().size() > 3000 ? Trace().size() - 3000 : 0);
    ASSERT_TRUE(ShowsPicture(board, 745)) << "no Scrabble board";

    // The child's tile (the City's yellow ball) bounces from the pile into the hand, whose
    // corner is at (725, 575); the ball is fitted into a cell's square of 54 pixels.
    Click(646 + 66, 670 + 42);
    EXPECT_TRUE(ShowsAt(725 + 44, 575 + 27, 240, 190, 60, 40)) << "no tile in the child's hand";

    EXPECT_TRUE(Eventually([this] { return TraceCount("bomb") > 0; }, Alive())) << "no time-out";
    // The gauge's pale blue window over the game.
    EXPECT_TRUE(ShowsAt(512, 200, 231, 242, 255, 20)) << "no gauge";

    // Scores 3 and 4 share the gauge's second grade.
    EXPECT_TRUE(Eventually([this] { return TraceCount("JaugePass") > 0; }, Alive()))
        << "not the gauge's second grade";

    // The progress file is written when the child leaves: the gauge's ball gives the next
    // board, whose menu's stop button goes back to the market.
    // The ball is taken once the gauge has finished speaking: again until the gauge goes.
    ASSERT_TRUE(RetryUntil([&] { Click(583, 622); },
                           [&] { return Grab() && !Near(At(512, 200), 231, 242, 255, 20); }))
        << "the gauge's ball gave no next board";
    ASSERT_TRUE(ShowsPicture(board, 745)) << "no next board";
    CHistory history;
    const std::string file = HardDisk(2) + "/Identification/_File/Zoe000";
    // The menu's stop button shows when the pointer comes down to it.
    const bool saved = RetryUntil(
        [&] {
            Move(300, 400);
            Move(110, 755);
            Click(82, 707);
        },
        [&] { return history.Read(file.c_str()) && history.GetPlayCount(kMarket, kScrabble, 1) >= 8; });
    ASSERT_TRUE(saved) << "the play is not in the progress file";
    EXPECT_EQ(history.GetLastScore(kMarket, kScrabble, 1), 4);
}

}  // namespace
