// The market in the City, on tovi under Xvfb: after seven plays read from the child's
// progress file the round runs against the countdown (20 s here). The child buys the
// product of price 1 with the mouse (its price sign on the counter goes, a product of that
// kind lying there now); the countdown runs out, the bomb goes off, the game pays the
// target itself with the bag's sound at every purchase, and the gauge grows to the lowest
// grade: the target was missed by all but one.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../../support/ToviRun.h"
#include "app/services/Globals.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "content/Tables.h"
#include "display/Medium.h"

namespace {

using namespace tovirun;

const int kCircus = 8;
const int kMarket = 11;

class MarketRun : public ToviProgramTest {
};

TEST_F(MarketRun, APurchaseThenTheCountdownPaysTheRestAndEndsOnTheLowestScore)
{
    SetCurrentWorld(2);
    CMedium::SetHardDiskPath(HardDisk(2).c_str());
    g_history.SetChild(CChildProfile("Zoe", 0, 0, 0));
    g_history.Reset();
    for (int i = 0; i < 7; ++i)
        g_history.AddPlay(kCircus, kMarket, 1);
    ASSERT_TRUE(g_history.Save());
    ASSERT_TRUE(SetGameTime(m_course + "/D/Level2/Exercise/Market/Market.ini", 20));

    ASSERT_NO_FATAL_FAILURE(ToTheCircus());
    // A key pressed while the place still greets the child is not taken: again until the
    // market's counter shows.
    const std::string market = m_course + "/D/Level2/Exercise/Market/_Image/Market.png";
    bool shown = false;
    for (int attempt = 0; attempt < 6 && !shown; ++attempt) {
        Key("o");
        shown = Eventually([&] { return Grab() && Near(At(250, 600), 225, 190, 130, 12); }, 10);
    }
    ASSERT_TRUE(shown) << "no market";
    ASSERT_TRUE(ShowsPicture(market, 740)) << "not the market's own picture";

    // The price sign of the ones on the counter, cream; the product of price 1 on the
    // shelf's second row, right. A click lost while the game speaks is made again.
    ASSERT_TRUE(ShowsAt(58, 490, 255, 250, 235, 12)) << "no sign of the ones";
    bool bought = false;
    for (int attempt = 0; attempt < 4 && !bought; ++attempt) {
        Click(600 + 53, 155 + 43);
        Move(1000, 740);
        bought = Eventually([&] { return Grab() && Near(At(58, 490), 240, 215, 165, 12); }, 12);
    }
    ASSERT_TRUE(bought) << "the sign of the ones stayed: no purchase";

    EXPECT_TRUE(Eventually([this] { return TraceCount("bomb") > 0; }, Alive())) << "no time-out";
    const size_t bags = TraceCount("paperbag");
    // The target (10 at least) paid again from nothing: at least one ten.
    EXPECT_TRUE(Eventually([&] { return TraceCount("paperbag") > bags; }, 30)) << "no automatic payment";
    EXPECT_TRUE(Eventually([this] { return Trace().find("JaugeBad") != std::string::npos; }, 90)) << "no gauge";
    EXPECT_EQ(Trace().find("JaugePass"), std::string::npos);
}

// The market in the World's forest after seven plays, the countdown 20 s: the child buys the
// product of price 1 (the shelf's second row, right) with the mouse and the saucer's total
// changes; the countdown runs out, the game pays the rest of the target itself, the gauge
// grows to the lowest grade, and the progress kept when the window closes holds the eighth
// play with score 1.
TEST_F(MarketRun, InTheWorldAPurchaseThenTheCountdownPaysTheRest)
{
    const int forest = GetPlaceIndex("forest");
    SetCurrentWorld(3);
    CMedium::SetHardDiskPath(HardDisk(3).c_str());
    g_history.SetChild(CChildProfile("Zoe", 0, 0, 0));
    g_history.Reset();
    for (int i = 0; i < 7; ++i)
        g_history.AddPlay(forest, kMarket, 1);
    ASSERT_TRUE(g_history.Save());
    ASSERT_TRUE(SetGameTime(m_course + "/D/Level3/Exercise/Market/Market.ini", 20));

    ASSERT_NO_FATAL_FAILURE(ToPlace(3, "forest"));
    ASSERT_TRUE(OpenGame("o", m_course + "/D/Level3/Exercise/Market/_Image/le marche dans la foret.png", 740))
        << "no market in the forest";
    // The red digits of the running total on the saucer.
    auto total = [this] {
        std::string ink;
        for (int y = 465; y < 505; y += 2)
            for (int x = 130; x < 250; x += 2) {
                const unsigned char* p = At(x, y);
                ink += p[0] > 180 && p[1] < 120 && p[2] < 120 ? '1' : '0';
            }
        return ink;
    };
    ASSERT_TRUE(Eventually([&] { return Grab() && total().find('1') != std::string::npos; }, Alive())) << "no total";
    const std::string before = total();
    ASSERT_TRUE(RetryUntil([&] { Click(876 + 53, 159 + 43); Move(1000, 600); },
                           [&] { return Grab() && total() != before; }))
        << "the total stayed: no purchase";

    ASSERT_EQ(TimeUpToTheLowestGrade(), "");
    Grab();

    ASSERT_TRUE(CloseWindow());
    CHistory history;
    ASSERT_TRUE(history.Read(ZoeProgress(3).c_str()));
    EXPECT_EQ(history.GetPlayCount(forest, kMarket, 1), 8);
    EXPECT_EQ(history.GetLastScore(forest, kMarket, 1), 1);
}

}  // namespace
