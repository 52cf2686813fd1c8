// The spot-the-differences screen on the headless desktop: a living room picture with a
// grid of twelve dark-blue objects whose patches are red, played by clicks on the right
// picture; the loading checks, the click table, the dark picture and its spot, the time-up.
#include "SpotGrid.h"
#include "../GameTestSupport.h"

#include <algorithm>

#include "display/DirectDraw.h"
#include "games/SpotTheDifferences/SpotTheDifferences.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"

using namespace gametest;

namespace {

const picturetest::Rgba kScene{200, 180, 120, 255};
const picturetest::Rgba kObject{40, 50, 110, 255};
const picturetest::Rgba kPatch{250, 20, 20, 255};

class CTestSpot : public CSpotTheDifferences {
public:
    CTestSpot() : CSpotTheDifferences(nullptr, SCREEN_GAME, "SpotTheDifferences") {}
    using CScreen::m_level;
};

class SpotScreen : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        WriteDescription("[Timer]\nGameTime=5\n");
        const std::string image = "Exercise/SpotTheDifferences/_Image/";
        picturetest::WritePng32(File("main", image + "SpotTheDifferences.png"), 1024, 768,
                                [](int, int) { return picturetest::Rgba{90, 140, 90, 255}; });
        picturetest::WritePng32(File("main", image + "Bkgr.png"), 1024, 768,
                                [](int, int) { return picturetest::Rgba{100, 150, 100, 255}; });
        // Opaque in the middle, clear at the edge.
        picturetest::WritePng32(File("main", image + "Spot.png"), 60, 60, [](int x, int y) {
            const bool middle = x >= 15 && x < 45 && y >= 15 && y < 45;
            return picturetest::Rgba{255, 255, 255, BYTE(middle ? 255 : 0)};
        });
        for (const char* name : {"Picture1", "Picture2", "Picture3", "Picture4", "Magic", "Light"})
            picturetest::WritePng32(File("main", image + name + ".png"), 40, 40,
                                    [](int, int) { return picturetest::Rgba{250, 220, 60, 255}; });
        WriteSheet(File("main", image + "Pero4TeteDifference.bmp"), 40, 40, 4, false, 1);
        const std::vector<CRect> objects = SpotGrid();
        picturetest::WritePng32(File("hd", "Home/livingroom/_Image/livingroomGame.png"), 960, 1280,
                                [objects](int x, int y) {
                                    for (const CRect& r : objects)
                                        if (r.PtInRect(CPoint(x, y)))
                                            return kObject;
                                    return kScene;
                                });
        std::string description;
        for (size_t i = 0; i < objects.size(); ++i) {
            const CRect& r = objects[i];
            description += "[OBJECT#" + std::to_string(i + 1) + "]\nName=sofa\nRect=" + std::to_string(r.left) + " " +
                           std::to_string(r.top) + " " + std::to_string(r.right) + " " + std::to_string(r.bottom) +
                           "\n";
            char patch[32];
            std::snprintf(patch, sizeof patch, "livingroom_%02d.png", int(i + 1));
            picturetest::WritePng32(File("main", image + patch), 150, 150, [](int, int) { return kPatch; });
        }
        WriteText(File("main", image + "livingroom.std"), description);
        g_currentPlace = 1;
    }

    void WriteDescription(const std::string& extra)
    {
        WriteText(File("main", "Exercise/SpotTheDifferences/SpotTheDifferences.ini"),
                  "[BACKGROUND]\nFILE=SpotTheDifferences\n" + extra);
    }

    static void Played(int count) { GameTest::Played(1, 3, count); }

    static std::unique_ptr<CTestSpot> StartGame(int level = 1) { return GameTest::StartGame<CTestSpot>(level); }

    static void Click(CSpotTheDifferences& game, CPoint point) { game.OnLButtonUp(0, point); }

    // A point of the right picture that lies on no object.
    static CPoint Empty(CSpotTheDifferences& game)
    {
        const CRect right = game.GetRightRect();
        for (int y = right.top; y < right.bottom; y += 3)
            for (int x = right.left; x < right.right; x += 3) {
                bool free = true;
                for (const CRect& r : game.GetObjectRects()) {
                    CRect on = SpotToPanel(r, game.GetView(), game.GetLeftRect().Height());
                    on.InflateRect(2, 2);
                    on.OffsetRect(right.TopLeft());
                    if (on.PtInRect(CPoint(x, y)))
                        free = false;
                }
                if (free)
                    return CPoint(x, y);
            }
        ADD_FAILURE() << "no free point";
        return right.TopLeft();
    }

    static void FindAll(CSpotTheDifferences& game)
    {
        while (!game.GetDifferences().empty()) {
            const size_t left = game.GetDifferences().size();
            Click(game, game.DifferenceCentre(game.GetDifferences().back()));
            ASSERT_EQ(game.GetDifferences().size(), left - 1);
        }
    }
};

TEST_F(SpotScreen, ASeriesIsThreeOrFourWholeObjectsOfTheView)
{
    const struct {
        int played, perSeries;
        BOOL timed;
    } cases[] = {{0, 3, FALSE}, {3, 4, FALSE}, {7, 4, TRUE}};
    for (const auto& c : cases) {
        g_history.Reset();
        Played(c.played);
        std::unique_ptr<CTestSpot> game = StartGame();
        EXPECT_EQ(game->GetDifferencesPerSeries(), c.perSeries);
        EXPECT_EQ(game->IsTimed(), c.timed);
        ASSERT_EQ(int(game->GetDifferences().size()), c.perSeries);
        const CRect view = game->GetView();
        for (int i : game->GetDifferences()) {
            const CRect& r = game->GetObjectRects()[size_t(i)];
            EXPECT_TRUE(view.PtInRect(r.TopLeft()) && view.PtInRect(r.BottomRight())) << i;
        }
        // The markers are announced one by one, a second each, at every whole drawing.
        Sleeps().clear();
        game->DrawScreen();
        EXPECT_EQ(std::count(Sleeps().begin(), Sleeps().end(), 1000u), c.perSeries);
        Sleeps().clear();
        game->StopGameTimer();
    }
}

TEST_F(SpotScreen, ClicksCountAsTheTableSays)
{
    std::unique_ptr<CTestSpot> game = StartGame();
    const std::vector<int> first = game->GetDifferences();
    // The left picture and the margin beside the right one change nothing.
    Click(*game, game->GetLeftRect().CenterPoint());
    Click(*game, CPoint(game->GetRightRect().left - 5, game->GetRightRect().top + 5));
    EXPECT_EQ(game->GetMistakes(), 0);
    // No difference there: one mistake.
    Click(*game, Empty(*game));
    EXPECT_EQ(game->GetMistakes(), 1);
    // A difference found, then clicked again once repaired: one more.
    const CPoint found = game->DifferenceCentre(first[0]);
    Click(*game, found);
    EXPECT_EQ(game->GetDifferences().size(), 2u);
    Click(*game, found);
    EXPECT_EQ(game->GetMistakes(), 2);
    FindAll(*game);
    EXPECT_EQ(Shown(game->GetGauge()), 8);
    EXPECT_EQ(g_history.GetPlayCount(1, 3, 1), 1);
    EXPECT_EQ(g_history.GetLastScore(1, 3, 1), 8);
}

TEST_F(SpotScreen, TheSecondLevelTakesOnlyTheNamedDifference)
{
    std::unique_ptr<CTestSpot> game = StartGame(2);
    ASSERT_EQ(game->GetDifferences().size(), 3u);
    const int named = game->GetDifferences().back();
    Click(*game, game->DifferenceCentre(game->GetDifferences().front()));
    EXPECT_EQ(game->GetMistakes(), 1);
    EXPECT_EQ(game->GetDifferences().size(), 3u);
    Click(*game, game->DifferenceCentre(named));
    EXPECT_EQ(game->GetDifferences().size(), 2u);
    EXPECT_EQ(std::count(game->GetDifferences().begin(), game->GetDifferences().end(), named), 0);
    FindAll(*game);
    EXPECT_EQ(Shown(game->GetGauge()), 9);
}

TEST_F(SpotScreen, SpokenNamesCostTheirFailedTries)
{
    UseRecognizer();
    // First difference heard at the third try, the second never, the third at once.
    AnswerNextTurns({{0, 5}, {0, 5}, {0, 15}, {0, 3}, {0, 3}, {0, 3}, {0, 15}});
    std::unique_ptr<CTestSpot> game = StartGame(3);
    FindAll(*game);
    EXPECT_EQ(Shown(game->GetGauge()), 5);
}

TEST_F(SpotScreen, TheRightPictureIsDarkAndTheSpotLightsIt)
{
    std::unique_ptr<CTestSpot> game = StartGame();
    CDirectDrawSurface* back = GetBackBuffer();
    const CRect left = game->GetLeftRect(), right = game->GetRightRect();
    const CPoint free = Empty(*game);
    const CPoint same(free.x - right.left + left.left, free.y - right.top + left.top);
    // The scene's colour on the left, half of it on the right.
    EXPECT_EQ(picturetest::Colour(back, same.x, same.y), picturetest::Bgr(200, 180, 120));
    EXPECT_EQ(picturetest::Colour(back, free.x, free.y), picturetest::Bgr(100, 90, 60));
    // The spot at the pointer: lit in its middle on the screen, dark past its edge.
    game->OnMouseMove(0, free);
    EXPECT_EQ(game->GetSpotRect(), CRect(CPoint(free.x - 30, free.y - 30), CSize(60, 60)));
    EXPECT_FALSE(CCursor::IsVisible());
    CDirectDrawSurface* screen = GetPrimarySurface();
    EXPECT_EQ(picturetest::Colour(screen, free.x, free.y), picturetest::Bgr(200, 180, 120));
    // Outside the zone the spot goes and the screen shows the back buffer again.
    game->OnMouseMove(0, CPoint(10, 700));
    EXPECT_TRUE(game->GetSpotRect().IsRectNull());
    EXPECT_EQ(picturetest::Colour(screen, free.x, free.y), picturetest::Bgr(100, 90, 60));
}

TEST_F(SpotScreen, BothPicturesAreLitInTheCity)
{
    SetCurrentWorld(2);
    WriteSheet(File("hd", "Common/_Image/Pero4Tete.bmp"), 40, 40, 4, false, 1);
    picturetest::WritePng32(File("hd", "City/livingroom/_Image/livingroomGame.png"), 960, 1280,
                            [](int, int) { return kScene; });
    // The City needs no spot picture.
    std::remove(File("main", "Exercise/SpotTheDifferences/_Image/Spot.png").c_str());
    std::unique_ptr<CTestSpot> game = StartGame();
    const CRect right = game->GetRightRect();
    const CPoint free = Empty(*game);
    EXPECT_EQ(picturetest::Colour(GetBackBuffer(), free.x, free.y), picturetest::Bgr(200, 180, 120));
    game->OnMouseMove(0, free);
    EXPECT_TRUE(game->GetSpotRect().IsRectNull());
    // A patch shows red on the right until it is found.
    const CPoint centre = game->DifferenceCentre(game->GetDifferences()[0]);
    EXPECT_EQ(picturetest::Colour(GetBackBuffer(), centre.x, centre.y), picturetest::Bgr(250, 20, 20));
    Click(*game, centre);
    EXPECT_EQ(picturetest::Colour(GetBackBuffer(), centre.x, centre.y), picturetest::Bgr(200, 180, 120));
    EXPECT_LT(right.left, centre.x);
}

TEST_F(SpotScreen, TimeUpChargesTheShareLeftAndShrinksTheSpot)
{
    const struct {
        const char* timer;
        int found, ticks, score;
    } cases[] = {
        {"[Timer]\nGameTime=5\n", 3, 6, 8},  // one of four left: trunc(2.5)
        {"[Timer]\nGameTime=5\n", 0, 6, 1},  // all four: 10
        {"", 2, 2, 5},                       // no game time: up at the second tick, trunc(5)
    };
    for (const auto& c : cases) {
        g_history.Reset();
        Played(7);
        WriteDescription(c.timer);
        ClockDriver clock;
        std::unique_ptr<CTestSpot> game = StartGame();
        ASSERT_TRUE(game->IsTimed());
        for (int i = 0; i < c.found; ++i)
            Click(*game, game->DifferenceCentre(game->GetDifferences().back()));
        game->OnMouseMove(0, game->GetRightRect().CenterPoint());
        game->OnGameTimer();
        if (c.ticks == 2) {
            EXPECT_EQ(game->GetSpotRect().Size(), CSize(20, 20));
        }
        for (int t = 1; t < c.ticks - 1; ++t)
            game->OnGameTimer();
        EXPECT_EQ(Shown(game->GetGauge()), -1) << c.timer;
        game->OnGameTimer();
        EXPECT_TRUE(game->GetDifferences().empty());
        EXPECT_EQ(Shown(game->GetGauge()), c.score) << c.timer << " " << c.found;
        game->StopGameTimer();
    }
}

TEST_F(SpotScreen, ContentThatCannotMakeASeriesIsRefused)
{
    const std::string image = "Exercise/SpotTheDifferences/_Image/";
    const struct {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"no description", [&] { std::remove(File("main", image + "livingroom.std").c_str()); }},
        {"three objects",
         [&] { WriteText(File("main", image + "livingroom.std"),
                         "[OBJECT#1]\nRect=0 0 10 10\n[OBJECT#2]\nRect=20 0 30 10\n[OBJECT#3]\nRect=40 0 50 10\n"); }},
        {"no patch", [&] { std::remove(File("main", image + "livingroom_05.png").c_str()); }},
        {"no marker", [&] { std::remove(File("main", image + "Picture3.png").c_str()); }},
        {"no game picture", [&] { std::remove(File("hd", "Home/livingroom/_Image/livingroomGame.png").c_str()); }},
        {"no spot", [&] { std::remove(File("main", image + "Spot.png").c_str()); }},
        {"a spot without alpha", [&] {
             picturetest::WriteBmp24(File("main", image + "Spot.png"), 60, 60, [](int, int) { return RGB(255, 255, 255); });
         }},
    };
    // A course level the layout has no pictures for.
    SetCurrentWorld(4);
    {
        std::unique_ptr<CTestSpot> game(new CTestSpot);
        EXPECT_FALSE(game->LoadScreen()) << "level 4";
    }
    SetCurrentWorld(1);
    for (const auto& c : cases) {
        c.spoil();
        std::unique_ptr<CTestSpot> game(new CTestSpot);
        EXPECT_FALSE(game->LoadScreen()) << c.what;
        game.reset();
        // Only a patch that cannot be read says so.
        const auto boxes = HeadlessMessageBoxes();
        if (std::string(c.what) == "no patch") {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "Erreur lors du chargement de sofa !!");
        } else {
            EXPECT_TRUE(boxes.empty()) << c.what;
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
