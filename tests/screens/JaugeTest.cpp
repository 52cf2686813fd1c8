#include "ChoosingTestSupport.h"
#include "display/AnimationButton.h"
#include "display/Animation.h"
#include "screens/Jauge.h"
#include "screens/NavigationScreens.h"

using namespace choosingtest;

namespace {

// A game of the tests: it says in which order the gauge called it.
class CGame : public CScreen {
public:
    CGame() : CScreen(nullptr, SCREEN_GAME, "ColorMe", "") {}
    void UpdateSubLevel() override { calls.push_back("UpdateSubLevel"); }
    void StartRound() override { calls.push_back("StartRound"); }
    CJauge* Gauge() { return dynamic_cast<CJauge*>(m_pGauge); }

    std::vector<std::string> calls;
};

const COLORREF kGameColour = RGB(30, 90, 160);

// Figure pictures: frames of one colour each, side by side; base tells them apart.
struct Figure {
    const char* name;
    int width;
    int height;
    int frames;
    int base;
};
const Figure kFigures[] = {
    {"JaugeBody", 60, 32, 1, 3}, {"JaugeFace", 80, 80, 6, 2}, {"Neck", 40, 30, 1, 3},
    {"Cloun", 90, 70, 6, 2},     {"Neupap", 50, 30, 5, 5},    {"Branch", 200, 100, 1, 3},
    {"BirdAni", 60, 50, 6, 2},   {"SquirrelAni", 50, 50, 14, 4},
};

class JaugeTest : public ChoosingTest {
protected:
    void SetUp() override
    {
        ChoosingTest::SetUp();
        RegisterNavigationScreens();
        // The window 400 x 600 is centred at (312, 84).
        picturetest::WritePng32(File("main", "Exercise/_Image/JaugeWindow.png"), 400, 600,
                                [](int, int) { return picturetest::Rgba{240, 230, 200, 255}; });
        picturetest::WritePng32(File("main", "Exercise/_Image/BtnBall.png"), 60 * 9, 60,
                                [](int, int) { return picturetest::Rgba{250, 120, 20, 255}; });
        picturetest::WritePng32(File("main", "Exercise/_Image/NextBoard.png"), 60 * 11, 60,
                                [](int, int) { return picturetest::Rgba{20, 120, 250, 255}; });
        for (const Figure& f : kFigures)
            picturetest::WritePng32(File("hd", std::string("Common/_Image/") + f.name + ".png"), f.width * f.frames,
                                    f.height, [f](int x, int) {
                                        const COLORREF c = FrameColour(x / f.width, f.base);
                                        return picturetest::Rgba{GetRValue(c), GetGValue(c), GetBValue(c), 255};
                                    });
        for (const char* sound : {"JaugeGrow", "JaugeBad", "JaugePass", "JaugeOK", "JaugeGood", "JaugeVeryGood",
                                  "JaugeExcellent", "Squirrel"})
            WriteWave(File("hd", std::string("Common/_Sound/") + sound + ".wav"), 4000);
        // One button of the gauge's own: a rectangle that asks for help.
        WriteText(File("main", "Exercise/Jauge.ini"),
                  "[BUTTON#1]\nTYPE=rectangle\nX=20\nY=20\nWIDTH=50\nHEIGHT=50\nLEFTBUTTONUP=help\n");
    }

    // A game on the screen and its gauge, as the framework makes them.
    std::unique_ptr<CGame> MakeGame()
    {
        std::unique_ptr<CGame> game(new CGame);
        game->LoadScreen();
        game->ShowWindow(SW_SHOW);
        // What the game would do in its full drawing: the screen is its window.
        CDirectDraw::SetClipperWindow(game->GetSafeHwnd());
        CDirectDraw::SelectBackBuffer();
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwFillColor = Stored(kGameColour);
        GetBackBuffer()->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        CDirectDraw::SelectPrimary();
        CDirectDraw::UpdateScreenRect(nullptr);
        return game;
    }

    static int StepSleeps()
    {
        int count = 0;
        for (DWORD ms : Sleeps())
            if (ms == 200)
                ++count;
        return count;
    }

    static WPARAM Click() { return MAKEWPARAM(1965, BUTTON_NOTIFY_CLICK); }
};

TEST_F(JaugeTest, TheStepTablesGiveHeightsGradesAndSounds)
{
    const int heights[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 8};
    const int grades[10] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 6};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(GetJaugeHeight(i), heights[i]);
        EXPECT_EQ(GetJaugeGrade(i), grades[i]);
    }
    // Scores 1, 2 end on JaugeBad, 3, 4 on JaugePass, ... 10 on JaugeExcellent.
    const char* const sounds[10] = {"JaugeBad", "JaugeBad",  "JaugePass", "JaugePass",     "JaugeOK",
                                    "JaugeOK",  "JaugeGood", "JaugeGood", "JaugeVeryGood", "JaugeExcellent"};
    for (int score = 1; score <= 10; ++score)
        EXPECT_STREQ(GetJaugeGradeSound(GetJaugeGrade(score - 1)), sounds[score - 1]);
    const int squirrel[10] = {1, 2, 4, 5, 7, 8, 11, 12, 14, 14};
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(GetJaugeSquirrelFrames(n), squirrel[n]);
}

TEST_F(JaugeTest, EveryScoreGrowsItsStepsAndEndsOnItsFrameAndSound)
{
    for (int world = 1; world <= 3; ++world) {
        for (int score = 0; score <= 11; ++score) {
            UseWorld(world);
            std::unique_ptr<CGame> game = MakeGame();
            CJauge* gauge = game->Gauge();
            ASSERT_NE(gauge, nullptr);
            EXPECT_EQ(gauge->GetWindowRect(), CRect(312, 84, 712, 684));
            Sleeps().clear();
            gauge->ShowScore(score);
            const int s = std::min(std::max(score, 1), 10);
            const int n = s - 1;
            const int grade = GetJaugeGrade(n);
            const std::string where = "world " + std::to_string(world) + " score " + std::to_string(score);
            EXPECT_EQ(gauge->GetScore(), score) << where;
            EXPECT_TRUE(gauge->IsShown()) << where;
            EXPECT_TRUE(CCursor::IsVisible()) << where;
            EXPECT_TRUE(AnyEffect(GetJaugeGradeSound(grade))) << where;
            const int k = GetJaugeHeight(n);
            switch (world) {
            case 1: {
                EXPECT_EQ(StepSleeps(), s) << where;
                // Anchor (312 + 125, 84 + 386); the face's top is 80 - 27 above the body's.
                const int faceTop = 470 - 32 * k - 80 + 27;
                EXPECT_EQ(ShownAt(437, faceTop + 40), Stored(FrameColour(grade - 1, 2))) << where;
                break;
            }
            case 2: {
                EXPECT_EQ(StepSleeps(), s) << where;
                // Anchor (466, 435); the piece sits on the neck's top, the clown 74 above it.
                const int neckTop = 435 - 30 * k;
                const int pieceTop = neckTop + 30 - 30;
                const int clownTop = pieceTop - 74;
                EXPECT_EQ(ShownAt(466, clownTop + 35), Stored(FrameColour(grade - 1, 2))) << where;
                ASSERT_NE(gauge->GetEndingAnimation(), nullptr) << where;
                EXPECT_EQ(gauge->GetEndingAnimation()->IsPlaying() ? 1 : 0, grade == 6 ? 1 : 0) << where;
                EXPECT_EQ(ShownAt(466, pieceTop + 15), Stored(FrameColour(0, 5))) << where;
                break;
            }
            case 3: {
                const int frames = GetJaugeSquirrelFrames(n);
                EXPECT_EQ(StepSleeps(), n + frames) << where;
                // The bird at (489, 139), the squirrel at (442, 195).
                const int birdFrame = grade == 6 ? 5 : grade - 1;
                EXPECT_EQ(ShownAt(519, 164), Stored(FrameColour(birdFrame, 2))) << where;
                if (grade == 6) {
                    EXPECT_NE(ShownAt(467, 220), Stored(FrameColour(frames - 1, 4))) << where;
                } else {
                    EXPECT_EQ(ShownAt(467, 220), Stored(FrameColour(frames - 1, 4))) << where;
                }
                break;
            }
            }
        }
    }
}

TEST_F(JaugeTest, TheBranchesGrowEightStepsAtMost)
{
    UseWorld(3);
    std::unique_ptr<CGame> game = MakeGame();
    game->Gauge()->ShowScore(10);
    // R7 (192, 167, 72 x 41) from the window origin holds the eighth branch; R8 and R9
    // are empty, so nothing is drawn above it.
    EXPECT_EQ(ShownAt(312 + 192 + 36, 84 + 167 + 20), Stored(FrameColour(0, 3)));
    EXPECT_EQ(ShownAt(312 + 115 + 100, 84 + 521 + 50), Stored(FrameColour(0, 3)));
}

TEST_F(JaugeTest, TheButtonRestoresTheGameAndStartsItsNextRound)
{
    for (int world = 1; world <= 3; ++world) {
        UseWorld(world);
        std::unique_ptr<CGame> game = MakeGame();
        CJauge* gauge = game->Gauge();
        gauge->ShowScore(7);
        EXPECT_NE(ShownAt(320, 90), Stored(kGameColour));
        MascotEvents().clear();
        ASSERT_NE(gauge->GetNextButton(), nullptr);
        EXPECT_TRUE(gauge->OnCommand(Click(), gauge->GetNextButton()->GetId()));
        EXPECT_EQ(game->calls, (std::vector<std::string>{"UpdateSubLevel", "StartRound"}));
        EXPECT_FALSE(gauge->IsShown());
        EXPECT_EQ(ShownAt(320, 90), Stored(kGameColour));
        EXPECT_EQ(ColourAt(GetBackBuffer(), 500, 400), Stored(kGameColour));
        ASSERT_EQ(MascotEvents().size(), 1u);
        EXPECT_EQ(MascotEvents()[0].screen, game.get());
        EXPECT_EQ(MascotEvents()[0].event, 8);
        EXPECT_EQ(MascotEvents()[0].kind, SCREEN_GAME);
        // The game shows the cursor again.
        EXPECT_FALSE(CCursor::IsVisible());
        EXPECT_EQ(GetActiveWindow(), game->GetSafeHwnd());
        CCursor::Show();
    }
}

TEST_F(JaugeTest, AnotherButtonOfTheGaugeRunsItsText)
{
    std::unique_ptr<CGame> game = MakeGame();
    CJauge* gauge = game->Gauge();
    gauge->ShowScore(5);
    MascotEvents().clear();
    // The rectangle of Jauge.ini, section 1, has the id 2.
    EXPECT_TRUE(gauge->OnCommand(Click(), 2));
    EXPECT_FALSE(gauge->IsShown());
    EXPECT_TRUE(game->calls.empty());
    ASSERT_EQ(MascotEvents().size(), 2u);
    EXPECT_EQ(MascotEvents()[0].event, 8);
    // "help" on the gauge asks on behalf of the game.
    EXPECT_EQ(MascotEvents()[1].event, 0);
    EXPECT_EQ(MascotEvents()[1].screen, game.get());
}

TEST_F(JaugeTest, ClicksAreIgnoredWhileTheCursorIsHiddenOrTheGaugeIsClosed)
{
    std::unique_ptr<CGame> game = MakeGame();
    CJauge* gauge = game->Gauge();
    const WORD button = gauge->GetNextButton()->GetId();
    EXPECT_TRUE(gauge->OnCommand(Click(), button));
    EXPECT_TRUE(game->calls.empty());
    gauge->ShowScore(3);
    CCursor::Hide();
    EXPECT_TRUE(gauge->OnCommand(Click(), button));
    EXPECT_TRUE(gauge->IsShown());
    EXPECT_TRUE(game->calls.empty());
    CCursor::Show();
    EXPECT_TRUE(gauge->OnCommand(Click(), button));
    EXPECT_EQ(game->calls.size(), 2u);
    // Shown again, it grows again for the new score.
    game->calls.clear();
    Sleeps().clear();
    gauge->ShowScore(2);
    EXPECT_EQ(StepSleeps(), 2);
    EXPECT_TRUE(gauge->IsShown());
}

TEST_F(JaugeTest, WithoutItsWindowTheGaugeShowsNothing)
{
    std::remove(File("main", "Exercise/_Image/JaugeWindow.png").c_str());
    std::unique_ptr<CGame> game = MakeGame();
    CJauge* gauge = game->Gauge();
    Sleeps().clear();
    gauge->ShowScore(8);
    EXPECT_FALSE(gauge->IsShown());
    EXPECT_TRUE(Sleeps().empty());
    EXPECT_EQ(ShownAt(500, 400), Stored(kGameColour));
}

TEST_F(JaugeTest, TheGaugesLevelButtonsActOnTheGame)
{
    picturetest::WritePng32(File("hd", "Home/_Image/Menu.png"), 480, 100,
                            [](int, int) { return picturetest::Rgba{200, 200, 255, 255}; });
    for (const char* name : {"Level1", "Level2", "Level3", "Help"})
        picturetest::WritePng32(File("hd", std::string("Common/_Image/") + name + ".png"), 60, 240,
                                [](int, int) { return picturetest::Rgba{0, 200, 200, 255}; });
    WriteText(File("main", "Exercise/Jauge.ini"), "[MENU]\nFILE=\\Home\\_Image\\Menu\nMODE=horizontal\n");
    std::unique_ptr<CGame> game = MakeGame();
    CJauge* gauge = game->Gauge();
    ASSERT_NE(gauge->m_levelButtons[1], nullptr);
    gauge->ShowScore(6);
    EXPECT_TRUE(gauge->OnCommand(Click(), gauge->m_levelButtons[1]->GetId()));
    EXPECT_FALSE(gauge->IsShown());
    EXPECT_EQ(game->GetLevel(), 2);
    EXPECT_EQ(game->calls, (std::vector<std::string>{"UpdateSubLevel", "StartRound"}));
}

}  // namespace
