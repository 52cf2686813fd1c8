// The dance screen on the headless desktop: the series repeated by clicks on the move
// buttons, wrong moves and replays as mistakes, the countdown's finish, and a move whose
// animation file is damaged.
#include "../GameTestSupport.h"

#include "games/Dance/Dance.h"

using namespace gametest;

namespace {

class CTestDance : public CDance {
public:
    CTestDance() : CDance(nullptr, SCREEN_GAME, "Dance") {}
    using CScreen::m_level;
};

class DanceScreen : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        WriteText(File("main", "Exercise/Dance/Dance.ini"), "[BACKGROUND]\nFILE=Dance\n[Timer]\nGameTime=30\n");
        picturetest::WritePng32(File("main", "Exercise/Dance/_Image/Dance.png"), 1024, 768,
                                [](int, int) { return picturetest::Rgba{90, 40, 100, 255}; });
        // A file that is no animation: every move skips its animation.
        for (const char* name : {"myb_Entrance", "wai_Entrance", "myb_Exit", "wai_Exit"})
            WriteText(File("main", std::string("Exercise/Dance/_Animation/") + name + ".ane"), "ANIv10 damaged");
        // The City's circus: the progress record keeps Dance from the City on.
        SetCurrentWorld(2);
        g_currentPlace = 8;
    }

    static void Played(int count) { GameTest::Played(8, 8, count); }

    static std::unique_ptr<CTestDance> StartGame(int level = 1) { return GameTest::StartGame<CTestDance>(level); }

    static void Click(CDance& game, CImageButton* button)
    {
        game.OnCommand(MAKEWPARAM(CImageButton::GetCommandID(), BUTTON_NOTIFY_CLICK), button->GetId());
    }

    // The moves of the series from the current position; with 'wrong' a move that is not
    // the next one first.
    static void Repeat(CDance& game, int wrong)
    {
        const std::vector<int> series = game.GetSeries();
        for (size_t j = size_t(game.GetPosition()); j < series.size(); ++j) {
            for (int k = 0; k < wrong; ++k)
                Click(game, game.GetMoveButton((series[j] + 1) % game.GetMoveCount()));
            wrong = 0;
            Click(game, game.GetMoveButton(series[j]));
        }
    }
};

TEST_F(DanceScreen, TheSeriesRepeatedScoresTenLessTheWrongMoves)
{
    const int cases[][2] = {{0, 10}, {3, 7}, {12, 1}};  // wrong moves before the first, score
    for (const auto& c : cases) {
        g_history.Reset();
        std::unique_ptr<CTestDance> game = StartGame();
        ASSERT_EQ(game->GetSeries().size(), 4u) << "four moves at the first sub-level";
        Repeat(*game, c[0]);
        EXPECT_EQ(game->GetPosition(), 4);
        EXPECT_EQ(Shown(game->GetGauge()), c[1]) << c[0];
        EXPECT_EQ(g_history.GetPlayCount(8, 8, 1), 1);
    }
}

TEST_F(DanceScreen, TheRobotReplaysTheRestForOneMistake)
{
    std::unique_ptr<CTestDance> game = StartGame(2);
    const std::vector<int> series = game->GetSeries();
    Click(*game, game->GetMoveButton(series[0]));
    Click(*game, game->GetRobotButton());
    EXPECT_EQ(game->GetPosition(), 1);
    Repeat(*game, 0);
    EXPECT_EQ(Shown(game->GetGauge()), 9);
}

TEST_F(DanceScreen, TimeUpPerformsTheRestAndChargesItsShare)
{
    Played(7);
    std::unique_ptr<CTestDance> game = StartGame();
    ASSERT_EQ(game->GetSubLevel(), 3);
    ASSERT_EQ(game->GetSeries().size(), 6u);
    const std::vector<int> series = game->GetSeries();
    for (int j = 0; j < 3; ++j)
        Click(*game, game->GetMoveButton(series[size_t(j)]));
    Tick(32);
    // Three of six moves left: trunc(10 x 3 / 6) = 5 mistakes.
    EXPECT_EQ(game->GetPosition(), 6);
    EXPECT_EQ(Shown(game->GetGauge()), 5);
}

TEST_F(DanceScreen, ADamagedOrMissingAnimationLeavesTheMoveWithoutPictures)
{
    std::unique_ptr<CTestDance> game = StartGame();
    EXPECT_NE(game->GetMoveAnimationPath(0), "");
    EXPECT_EQ(game->GetMoveAnimationPath(game->GetMoveCount()), "");
    Repeat(*game, 0);
    EXPECT_EQ(Shown(game->GetGauge()), 10);
}

}  // namespace
