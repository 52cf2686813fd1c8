// The BrokenWords screen on the headless desktop: texts on the wagons at another display
// size, an arrived wagon after Pause and Resume and a repaint, and the time-out's share.
#include "../GameTestSupport.h"

#include <string>

#include "display/DirectDraw.h"
#include "games/BrokenWords/BrokenWords.h"
#include "img/Bitmap.h"

using namespace gametest;

namespace {

const int kCircus = 8;
const int kBrokenWordsId = 14;
const int kCandidates[] = {1, 6, 2, 8, 3, 10, 4, 12, 15};

// Every parking candidate runs back over entrance 29 (50 units) into word track 32 (50
// more): a wagon of word 0's first part arrives 40 steps after it leaves (100 units on its
// own segment at 5 a step). The other segments are dead ends.
std::string Track()
{
    std::string text = "[Segments]\n";
    for (int n = 1; n <= 34; ++n) {
        std::string line = "(0,740) (10,740) 0 0(" + std::to_string(n) + "," + std::to_string(n) + ") 0(" +
                           std::to_string(n) + "," + std::to_string(n) + ")";
        // Candidates in two columns of five rows, 100 units long.
        for (int k = 0; k < 9; ++k) {
            if (kCandidates[k] == n) {
                const int x = 540 + 240 * (k % 2), y = 30 + 80 * (k / 2);
                line = "(" + std::to_string(x) + "," + std::to_string(y) + ") (" + std::to_string(x + 100) + "," +
                       std::to_string(y) + ") 0 0(29,29) 0(" + std::to_string(n) + "," + std::to_string(n) + ")";
            }
        }
        if (n == 29)
            line = "(450,20) (500,20) 0 0(32,32) 0(29,29)";
        if (n == 32)
            line = "(400,20) (450,20) 0 0(32,32) 0(29,29)";
        text += "Segment" + std::to_string(n) + "=" + line + "\n";
    }
    return text;
}

std::string Group(int n, const char* a, const char* b, const char* c)
{
    std::string text = "[Group#" + std::to_string(n) + "]\nArea=circus\nDifficulty=1\n";
    int m = 1;
    for (const char* word : {a, b, c}) {
        const std::string w = "Word#" + std::to_string(m++);
        const std::string name = word;
        text += w + "_Language=UK+US\n" + w + "_WordPNG=" + name + "\n" + w + "_Part#1=" + name.substr(0, 2) + "\n" + w +
                "_Part#2=" + name.substr(2) + "\n";
    }
    return text;
}

bool InCorner(int x, int y, int width, int height, int side)
{
    return (x < side || x >= width - side) && (y < side || y >= height - side);
}

class BrokenWordsScreen : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        UseWorld(2);
        g_currentPlace = kCircus;
        WriteContent(2);
    }

    void WriteContent(int gameTime)
    {
        WriteText(File("main", "Exercise/BrokenWords/BrokenWords.ini"),
                  Group(1, "clown", "lion", "seal") + Group(2, "tiger", "horse", "zebra") + Track() +
                      "[Timer]\nGameTime=" + std::to_string(gameTime) + "\n");
        const std::string images = "Exercise/BrokenWords/_Image/";
        for (const char* name : {"Switch1", "Switch2", "Switch3"})
            WriteSheet(File("main", images + name + ".bmp"), 20, 20, 1, false, 2);
        WriteSheet(File("main", images + "SwitchBtn.bmp"), 20, 20, 4, false, 3);
        WriteSheet(File("main", images + "Barrier.bmp"), 30, 40, 2, false, 4);
        for (const char* name : {"Forward", "Backward", "Stop"})
            picturetest::WritePng32(File("main", images + name + ".png"), 30, 120,
                                    [](int, int) { return picturetest::Rgba{40, 200, 90, 255}; });
        // A wagon with a light panel where its text goes, no black anywhere, and clear
        // corners of (0, 0, 0, 0), as a rounded picture has.
        for (int n = 1; n <= 6; ++n)
            picturetest::WritePng32(File("main", images + "Sprite" + std::to_string(n) + ".png"), 106, 70,
                                    [](int x, int y) {
                                        return InCorner(x, y, 106, 70, 10) ? picturetest::Rgba{0, 0, 0, 0}
                                                                           : picturetest::Rgba{250, 245, 230, 255};
                                    });
    }

    std::unique_ptr<CBrokenWords> StartGame()
    {
        std::unique_ptr<CBrokenWords> game(new CBrokenWords(nullptr, SCREEN_GAME, "BrokenWords"));
        EXPECT_TRUE(game->Start());
        Pump();
        game->DrawScreen();
        return game;
    }

    // Clicks the middle of the wagon's button.
    static void ClickWagon(CBrokenWords& game, int wagon)
    {
        const CRect rect = game.m_wagonButtons[size_t(wagon)]->GetRect(TRUE);
        Click(rect.CenterPoint().x, rect.CenterPoint().y);
        Pump();
    }

    // Move-timer periods until the wagon reaches the state, at most a bound.
    static bool RunUntil(CBrokenWords& game, int wagon, int state)
    {
        for (int i = 0; i < 400 && game.m_track.m_wagonStates[size_t(wagon)] != state; ++i) {
            HeadlessAdvanceClock(50);
            Pump();
        }
        return game.m_track.m_wagonStates[size_t(wagon)] == state;
    }

    static void Click(int x, int y)
    {
        DesktopInjectMouseMove(x, y);
        DesktopInjectMouseButton(VK_LBUTTON, TRUE);
        DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    }

    // Pure black pixels of the surface inside the rectangle: the wagons' letters.
    static int BlackPixels(CDirectDrawSurface* surface, const CRect& rect)
    {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if ((ColourAt(surface, x, y) & 0xFFFFFF) == 0)
                    ++count;
        return count;
    }
};

TEST_F(BrokenWordsScreen, PartsWrittenOnTheWagonsStayAt800By600)
{
    StopDesktop();
    StartDesktop(800, 600);
    std::unique_ptr<CBrokenWords> game = StartGame();
    ASSERT_TRUE(game->IsLoaded());
    ASSERT_EQ(game->m_track.GetWagonCount(), 6);
    for (int wagon = 0; wagon < 6; ++wagon) {
        CImage* picture = game->m_wagonSprites[size_t(6 * wagon)].get();
        EXPECT_GT(BlackPixels(GetBackBuffer(), picture->GetRect(true)), 5) << "no text on wagon " << wagon;
        // The letters turn opaque; the picture's clear corners stay clear (106 x 70 at
        // 800 / 1024: 10 units are 7 pixels).
        ImgBitmap* sheet = picture->GetBitmap();
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetBitsPerPixel(), 32);
        int opaqueCorners = 0;
        for (int y = 0; y < sheet->GetHeight(); ++y)
            for (int x = 0; x < sheet->GetWidth(); ++x)
                if (InCorner(x, y, sheet->GetWidth(), sheet->GetHeight(), 7) && sheet->GetBody()->Row(y)[4 * x + 3] != 0)
                    ++opaqueCorners;
        EXPECT_EQ(opaqueCorners, 0) << "wagon " << wagon;
    }
    // The selected wagon leaves and is drawn again at every step: its text goes with it.
    ClickWagon(*game, 0);
    for (int i = 0; i < 6; ++i) {
        HeadlessAdvanceClock(50);
        Pump();
    }
    CImage* moving = game->m_wagonSprites[size_t(game->m_track.m_wagonFrames[0])].get();
    EXPECT_LT(moving->GetPosition(false).x, game->m_track.GetSegment(game->m_track.m_usedSegments[0])->end.x);
    EXPECT_GT(BlackPixels(GetBackBuffer(), moving->GetRect(true)), 5);
    EXPECT_GT(BlackPixels(GetPrimarySurface(), moving->GetRect(true)), 5);
}

// An arrived wagon's button stays off after Pause and Resume, and a repaint holds only the
// parking segments of parked wagons.
TEST_F(BrokenWordsScreen, AnArrivedWagonIsNotDeliveredTwice)
{
    std::unique_ptr<CBrokenWords> game = StartGame();
    ASSERT_EQ(game->m_track.GetWagonCount(), 6);
    ClickWagon(*game, 0);
    ASSERT_TRUE(RunUntil(*game, 0, WAGON_ARRIVED));
    EXPECT_EQ(game->m_track.m_partInTrack[0], 1);
    const int parking = game->m_track.m_usedSegments[0];

    game->Pause();
    game->Resume();
    EXPECT_FALSE(game->m_wagonButtons[0]->IsWindowEnabled());
    for (size_t i = 1; i < 6; ++i)
        EXPECT_TRUE(game->m_wagonButtons[i]->IsWindowEnabled()) << i;
    game->DrawScreen();
    EXPECT_FALSE(game->m_track.GetSegment(parking)->occupied);
    for (size_t i = 1; i < 6; ++i)
        EXPECT_TRUE(game->m_track.GetSegment(game->m_track.m_usedSegments[i])->occupied) << i;
    // The arrived wagon is drawn where it arrived, at the start of word track 32.
    const CImage* picture = game->m_wagonSprites[size_t(game->m_track.m_wagonFrames[0])].get();
    EXPECT_EQ(picture->GetPosition(false).x, 400);

    // Its parking place is empty: a click there selects nothing and moves nothing.
    const CPoint before = game->m_track.m_wagonPositions[0];
    const CPoint place = game->m_track.GetSegment(parking)->end;
    Click(CMedium::ScaleX(place.x) + 5, CMedium::ScaleY(place.y) + 5);
    Pump();
    for (int i = 0; i < 60; ++i) {
        HeadlessAdvanceClock(50);
        Pump();
    }
    EXPECT_EQ(game->m_track.m_wagonStates[0], WAGON_ARRIVED);
    EXPECT_EQ(game->m_track.m_wagonPositions[0].x, before.x);
    EXPECT_EQ(game->m_track.m_nWordsDone, 0);
}

// At sub-level 3 the countdown ends the game: every part left out is delivered, the share
// left undone is added, and no wagon moves over the final screen.
TEST_F(BrokenWordsScreen, TheTimeOutAddsTheShareOfPartsLeftOut)
{
    struct Case {
        bool deliverOne;
        int score;
    };
    // Six parts: all left out add 10 (score 1); five add trunc(50 / 6) = 8 (score 2).
    const Case cases[] = {{false, 1}, {true, 2}};
    for (const Case& c : cases) {
        g_history.Reset();
        for (int i = 0; i < 7; ++i)
            g_history.AddPlay(kCircus, kBrokenWordsId, 1);
        std::unique_ptr<CBrokenWords> game = StartGame();
        ASSERT_EQ(game->GetSubLevel(), 3);
        ASSERT_TRUE(game->IsTimed());
        if (c.deliverOne) {
            ClickWagon(*game, 0);
            ASSERT_TRUE(RunUntil(*game, 0, WAGON_ARRIVED));
        }
        ClickWagon(*game, 1);
        Tick(4);
        EXPECT_EQ(Shown(game->GetGauge()), c.score) << c.deliverOne;
        for (int wagon = 0; wagon < 6; ++wagon) {
            EXPECT_EQ(game->m_track.m_partInTrack[size_t(wagon)], 1);
            EXPECT_EQ(game->m_track.m_wagonStates[size_t(wagon)], WAGON_ARRIVED);
        }
        const CPoint before = game->m_track.m_wagonPositions[1];
        for (int i = 0; i < 20; ++i) {
            HeadlessAdvanceClock(50);
            Pump();
        }
        EXPECT_EQ(game->m_track.m_wagonPositions[1].x, before.x);
        EXPECT_EQ(g_history.GetLastScore(kCircus, kBrokenWordsId, 1), c.score);
    }
}

}  // namespace
