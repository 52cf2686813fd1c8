// The jigsaw screen on the headless desktop: a City market whose picture has twelve round
// pieces, played by clicks on the slot, hole and drop buttons; scores from the mistakes,
// decoys, the countdown's finish, spoken answers and the buttons after a pause.
#include "../GameTestSupport.h"

#include <algorithm>
#include <set>

#include "content/Vocabulary.h"
#include "games/Jigsaw/Jigsaw.h"
#include "media/SoundChannels.h"

using namespace gametest;

namespace {

const int kMarket = 12;

// The buttons the teacher spoke with, shown pressed while the speech plays.
std::vector<CImageButton*>& Pressed()
{
    static std::vector<CImageButton*> buttons;
    return buttons;
}

void RecordPressed(CImageButton* button, int state)
{
    if (state == 2)
        Pressed().push_back(button);
}

class CTestJigsaw : public CJigsaw {
public:
    CTestJigsaw() : CJigsaw(nullptr, SCREEN_GAME, "Jigsaw") {}
    using CScreen::m_level;
};

class JigsawScreen : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        UseWorld(2);
        g_currentPlace = kMarket;
        WriteDescription(12, "");
        picturetest::WritePng32(File("main", "Exercise/Jigsaw/_Image/Jigsaw.png"), 1024, 768,
                                [](int, int) { return picturetest::Rgba{30, 90, 40, 255}; });
        for (int i = 1; i <= 12; ++i)
            WriteShape("piece" + std::to_string(i));
        for (int i = 1; i <= 3; ++i)
            picturetest::WritePng32(File("main", "Exercise/Jigsaw/_Image/Shadow" + std::to_string(i) + ".png"), 110,
                                    20, [](int, int) { return picturetest::Rgba{10, 10, 10, 120}; });
        picturetest::WritePng32(File("main", "Exercise/Jigsaw/_Image/Drop.png"), 90, 6 * 80,
                                [](int, int) { return picturetest::Rgba{150, 100, 50, 255}; });
        // The place picture as large as the play area: the window is the whole picture.
        picturetest::WritePng32(File("hd", "City/market/_Image/marketGame.png"), 597, 497,
                                [](int x, int y) { return picturetest::Rgba{BYTE(x % 256), BYTE(y % 256), 200, 255}; });
        WriteText(File("main", "Vocabulary/vocabulary.ini"),
                  "[Main]\nCDLevel=2\n[Place1]\nNamePNG=market\nNameUK=market\nNameUS=market\n"
                  "[Family1]\nNamePNG=market_things\nDifficulty=1\nPlace=market\nNameUK=Things\nNameUS=Things\n"
                  "Word1PNG=piece\nWord1UK=piece\nWord1US=piece\nWord1Loc=piece\nWord1Article=a\n");
        g_vocabulary.Load((m_dir + "/main/Vocabulary").c_str(), 0);
    }

    // Twelve pieces of 60 x 60 on a grid, away from the picture's edges, then the extra lines.
    void WriteDescription(int pieces, const std::string& extra)
    {
        std::string ini = "[BACKGROUND]\nFILE=Jigsaw\n[Timer]\nGameTime=5\n[Place#1]\nName=Market\n";
        for (int i = 0; i < pieces; ++i)
            ini += "Puzzle" + std::to_string(i + 1) + "=piece" + std::to_string(i + 1) + " " +
                   std::to_string(30 + 140 * (i % 4)) + " " + std::to_string(40 + 150 * (i / 4)) + "\n";
        WriteText(File("main", "Exercise/Jigsaw/Jigsaw.ini"), ini + extra);
    }

    // A disc: opaque inside, clear outside.
    void WriteShape(const std::string& name, int size = 60)
    {
        picturetest::WritePng32(File("main", "Exercise/Jigsaw/_Image/" + name + ".png"), size, size, [size](int x, int y) {
            const int dx = x - size / 2, dy = y - size / 2;
            const bool in = dx * dx + dy * dy < size * size / 4;
            return picturetest::Rgba{250, 230, 90, BYTE(in ? 255 : 0)};
        });
    }

    static void Played(int count)
    {
        for (int i = 0; i < count; ++i)
            g_history.AddPlay(kMarket, 9, 1);
    }

    template <class T = CJigsaw>
    std::unique_ptr<T> StartGame()
    {
        std::unique_ptr<T> game;
        if constexpr (std::is_same_v<T, CJigsaw>)
            game.reset(new CJigsaw(nullptr, SCREEN_GAME, "Jigsaw"));
        else
            game.reset(new T);
        EXPECT_TRUE(game->Start());
        Pump();
        game->DrawScreen();
        return game;
    }

    static void Click(CJigsaw& game, CImageButton* button, WORD code = BUTTON_NOTIFY_CLICK)
    {
        game.OnCommand(MAKEWPARAM(CImageButton::GetCommandID(), code), button->GetId());
    }

    // The slot holding a hole piece, -1 for none.
    static int SlotWithHole(const CJigsaw& game)
    {
        for (int s = 0; s < game.GetSlotCount(); ++s) {
            const int r = game.GetSlotContents()[size_t(s)];
            if (r >= 0 && r < game.GetPieceCount())
                return s;
        }
        return -1;
    }

    static int SlotWithDecoy(const CJigsaw& game)
    {
        for (int s = 0; s < game.GetSlotCount(); ++s)
            if (game.GetSlotContents()[size_t(s)] >= game.GetPieceCount())
                return s;
        return -1;
    }

    // Slot first, then its hole.
    static void PlaceFromSlot(CJigsaw& game, int s)
    {
        const int r = game.GetSlotContents()[size_t(s)];
        Click(game, game.GetSlotButton(s));
        Click(game, game.GetHoleButton(r));
    }

    // Every hole filled right, decoys thrown away when they block the slots.
    static void Finish(CJigsaw& game)
    {
        for (int guard = 0; guard < 40 && game.GetPlacedCount() < game.GetPieceCount(); ++guard) {
            const int s = SlotWithHole(game);
            if (s >= 0) {
                PlaceFromSlot(game, s);
                continue;
            }
            const int d = SlotWithDecoy(game);
            ASSERT_GE(d, 0);
            Click(game, game.GetSlotButton(d));
            Click(game, game.GetDropButton());
        }
    }
};

TEST_F(JigsawScreen, TheFirstRoundTakesTwelvePiecesAndDealsHolesOnly)
{
    ClockDriver clock;
    std::unique_ptr<CJigsaw> game = StartGame();
    ASSERT_EQ(game->GetPieceCount(), 6);
    ASSERT_EQ(game->GetSlotCount(), 3);
    const std::vector<int>& pieces = game->GetRoundPieces();
    ASSERT_EQ(pieces.size(), 12u);
    EXPECT_EQ(std::set<int>(pieces.begin(), pieces.end()).size(), 12u);
    // Sub-level 1: three hole pieces in the slots, three left to deal, no drop box.
    for (int r : game->GetSlotContents())
        EXPECT_LT(r, 6);
    EXPECT_EQ(game->GetDealPool().size(), 3u);
    EXPECT_EQ(game->GetDropButton(), nullptr);
    // Hole r lies where its piece lies in the picture, the window being the whole picture.
    const CRect listed = game->GetPieceRect(pieces[0]);
    CRect hole = game->HoleRect(0);
    hole.OffsetRect(-326, -30);
    EXPECT_EQ(hole, listed);
    EXPECT_FALSE(game->IsTimed());
}

TEST_F(JigsawScreen, APieceDrawnIntoItsHoleShowsThePictureInsideItsShapeOnly)
{
    ClockDriver clock;
    std::unique_ptr<CJigsaw> game = StartGame();
    const CRect hole = game->HoleRect(0);
    CDirectDrawSurface* back = GetBackBuffer();
    picturetest::Fill(back, Stored(RGB(1, 2, 3)), &hole);
    game->DrawPieceInHole(0);
    // The window is the whole picture: the hole's pixels are the picture's at the piece's
    // place (red x, green y, blue 200); the disc's clear corners leave the back buffer be.
    const int x = hole.left + 30, y = hole.top + 30;
    const DWORD inside = ColourAt(back, x, y);
    EXPECT_NEAR(int(inside >> 16 & 255), (x - 326) % 256, 2);
    EXPECT_NEAR(int(inside >> 8 & 255), (y - 30) % 256, 2);
    EXPECT_NEAR(int(inside & 255), 200, 2);
    EXPECT_EQ(ColourAt(back, hole.left + 2, hole.top + 2), Stored(RGB(1, 2, 3)));
    EXPECT_EQ(ColourAt(back, hole.right - 3, hole.bottom - 3), Stored(RGB(1, 2, 3)));
}

TEST_F(JigsawScreen, APieceWithoutItsPictureIsLeftOutOfTheLists)
{
    std::remove(File("main", "Exercise/Jigsaw/_Image/piece2.png").c_str());
    // Not 32-bit: no alpha to cut the piece with.
    picturetest::WriteBmp24(File("main", "Exercise/Jigsaw/_Image/piece5.bmp"), 60, 60,
                            [](int, int) { return RGB(1, 2, 3); });
    std::remove(File("main", "Exercise/Jigsaw/_Image/piece5.png").c_str());
    WriteDescription(14, "");
    WriteShape("piece13", 40);
    WriteShape("piece14");
    std::unique_ptr<CJigsaw> game(new CJigsaw(nullptr, SCREEN_GAME, "Jigsaw"));
    // Only ten pieces lie inside the picture: no round, but the lists are read.
    EXPECT_FALSE(game->LoadScreen());
    ASSERT_EQ(game->GetListedPieceCount(), 12);
    EXPECT_STREQ(game->GetPieceName(0).GetString(), "piece1");
    EXPECT_STREQ(game->GetPieceName(1).GetString(), "piece3");
    EXPECT_EQ(game->GetPieceRect(1), CRect(310, 40, 370, 100));
    // The picture's own size makes the rectangle.
    EXPECT_STREQ(game->GetPieceName(10).GetString(), "piece13");
    EXPECT_EQ(game->GetPieceRect(10), CRect(30, 490, 70, 530));
}

TEST_F(JigsawScreen, ContentThatCannotMakeARoundFailsTheLoad)
{
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"eleven pieces", [this] { WriteDescription(11, ""); }},
        {"no description", [this] { std::remove(File("main", "Exercise/Jigsaw/Jigsaw.ini").c_str()); }},
        {"no section for the place", [] { g_currentPlace = 13; }},
        {"no place picture",
         [this] { std::remove(File("hd", "City/market/_Image/marketGame.png").c_str()); }},
        {"a shadow missing",
         [this] { std::remove(File("main", "Exercise/Jigsaw/_Image/Shadow2.png").c_str()); }},
        {"the Home world", [] { SetCurrentWorld(1); }},
        // Twelve pieces but two on the picture's right edge: never wholly inside a window.
        {"pieces on the edge",
         [this] {
             WriteDescription(10, "Puzzle11=piece11 537 40\nPuzzle12=piece12 537 190\n");
         }},
    };
    bool first = true;
    for (const auto& c : cases) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        c.change();
        std::unique_ptr<CJigsaw> game(new CJigsaw(nullptr, SCREEN_GAME, "Jigsaw"));
        EXPECT_FALSE(game->LoadScreen()) << c.what;
    }
}

TEST_F(JigsawScreen, WrongPairsCostOneEachInEitherOrder)
{
    ClockDriver clock;
    std::unique_ptr<CJigsaw> game = StartGame();
    const int s = SlotWithHole(*game);
    const int r = game->GetSlotContents()[size_t(s)];
    const int other = (r + 1) % 6;
    // Slot then a wrong hole: the slot is free again and nothing is placed.
    Click(*game, game->GetSlotButton(s));
    Click(*game, game->GetHoleButton(other));
    EXPECT_EQ(game->GetMistakes(), 1);
    EXPECT_EQ(game->GetSelectedSlot(), -1);
    EXPECT_EQ(game->GetPlacedCount(), 0);
    // Hole then a wrong slot.
    Click(*game, game->GetHoleButton(other));
    EXPECT_EQ(game->GetSelectedHole(), other);
    Click(*game, game->GetSlotButton(s));
    EXPECT_EQ(game->GetMistakes(), 2);
    EXPECT_EQ(game->GetSelectedHole(), -1);
    // Hole then its slot: placed.
    Click(*game, game->GetHoleButton(r));
    Click(*game, game->GetSlotButton(s));
    EXPECT_EQ(game->GetPlacedCount(), 1);
    EXPECT_TRUE(game->IsHoleFilled(r));
    // The emptied slot received the pool's last piece.
    EXPECT_EQ(game->GetDealPool().size(), 2u);
    // The robot with a slot chosen: a reproach, no mistake, the choice stays.
    Click(*game, game->GetSlotButton(s));
    Click(*game, game->GetRobotButton());
    EXPECT_EQ(game->GetSelectedSlot(), s);
    EXPECT_EQ(game->GetMistakes(), 2);
    Click(*game, game->GetHoleButton(game->GetSlotContents()[size_t(s)]));
    Finish(*game);
    EXPECT_EQ(Shown(game->GetGauge()), 8);
    EXPECT_EQ(g_history.GetPlayCount(kMarket, 9, 1), 1);
    EXPECT_EQ(g_history.GetLastScore(kMarket, 9, 1), 8);
}

TEST_F(JigsawScreen, DecoysBelongInTheDropBoxAtTheSecondSubLevel)
{
    Played(3);
    ClockDriver clock;
    std::unique_ptr<CJigsaw> game = StartGame();
    ASSERT_EQ(game->GetSubLevel(), 2);
    ASSERT_NE(game->GetDropButton(), nullptr);
    // Twelve pieces to deal, three in the slots.
    EXPECT_EQ(game->GetDealPool().size(), 9u);
    // The drop box with no slot chosen: a mistake, no slot touched.
    const std::vector<int> before = game->GetSlotContents();
    Click(*game, game->GetDropButton());
    EXPECT_EQ(game->GetMistakes(), 1);
    EXPECT_EQ(game->GetSlotContents(), before);
    int mistakes = 1;
    // Deal until a decoy and a hole piece have each been offered to the wrong place once.
    bool decoyTried = false, holeTried = false;
    for (int guard = 0; guard < 40 && game->GetPlacedCount() < 6; ++guard) {
        const int d = SlotWithDecoy(*game);
        if (d >= 0) {
            if (!decoyTried) {
                int open = 0;
                while (game->IsHoleFilled(open))
                    ++open;
                Click(*game, game->GetSlotButton(d));
                Click(*game, game->GetHoleButton(open));
                EXPECT_EQ(game->GetMistakes(), ++mistakes) << "a decoy offered to a hole";
                decoyTried = true;
            }
            Click(*game, game->GetSlotButton(d));
            Click(*game, game->GetDropButton());
            EXPECT_EQ(game->GetMistakes(), mistakes) << "a decoy thrown away";
            continue;
        }
        const int s = SlotWithHole(*game);
        ASSERT_GE(s, 0);
        if (!holeTried) {
            Click(*game, game->GetSlotButton(s));
            Click(*game, game->GetDropButton());
            EXPECT_EQ(game->GetMistakes(), ++mistakes) << "a hole piece offered to the drop box";
            holeTried = true;
        }
        PlaceFromSlot(*game, s);
    }
    EXPECT_TRUE(holeTried);
    EXPECT_EQ(Shown(game->GetGauge()), 10 - mistakes);
}

TEST_F(JigsawScreen, TheTimeUpPlacesTheRestAndChargesItsShare)
{
    Played(7);
    ClockDriver clock;
    std::unique_ptr<CJigsaw> game = StartGame();
    ASSERT_EQ(game->GetSubLevel(), 3);
    ASSERT_TRUE(game->IsTimed());
    EXPECT_EQ(game->GetTimeLeft(), 5);
    for (int placed = 0; placed < 2;) {
        const int s = SlotWithHole(*game);
        if (s >= 0) {
            PlaceFromSlot(*game, s);
            ++placed;
            continue;
        }
        const int d = SlotWithDecoy(*game);
        ASSERT_GE(d, 0);
        Click(*game, game->GetSlotButton(d));
        Click(*game, game->GetDropButton());
    }
    for (int i = 0; i < 60 && Shown(game->GetGauge()) < 0; ++i)
        Tick(1);
    // The game placed four of six: trunc(10 x 4 / 6) = 6.
    EXPECT_EQ(game->GetPlacedCount(), 6);
    EXPECT_EQ(Shown(game->GetGauge()), 4);
}

TEST_F(JigsawScreen, APauseKeepsFilledHolesAndChosenSlotsOff)
{
    ClockDriver clock;
    std::unique_ptr<CJigsaw> game = StartGame();
    const int s = SlotWithHole(*game);
    const int r = game->GetSlotContents()[size_t(s)];
    PlaceFromSlot(*game, s);
    const int t = SlotWithHole(*game);
    Click(*game, game->GetSlotButton(t));
    game->Pause();
    game->Resume();
    EXPECT_FALSE(game->GetHoleButton(r)->IsWindowVisible());
    EXPECT_FALSE(game->GetSlotButton(t)->IsWindowVisible());
    for (int h = 0; h < 6; ++h)
        EXPECT_EQ(game->GetHoleButton(h)->IsWindowVisible() ? 1 : 0, h == r ? 0 : 1) << h;
    // A filled hole takes no more clicks.
    Click(*game, game->GetHoleButton(r));
    EXPECT_EQ(game->GetPlacedCount(), 1);
    EXPECT_EQ(game->GetMistakes(), 0);
    EXPECT_EQ(game->GetSelectedSlot(), t);
    // A repaint keeps the round as it stands.
    game->DrawScreen();
    EXPECT_EQ(game->GetPlacedCount(), 1);
    EXPECT_TRUE(game->IsHoleFilled(r));
}

TEST_F(JigsawScreen, SpokenAnswersAtTheThirdLevelCostTheirFailedTries)
{
    UseRecognizer();
    // The first piece never heard (three low notes), the others at once.
    std::vector<std::pair<WORD, short>> answers = {{0, 5}, {0, 3}, {0, 8}};
    for (int i = 1; i < 6; ++i)
        answers.push_back({0, 15});
    AnswerNextTurns(answers);
    ClockDriver clock;
    std::unique_ptr<CTestJigsaw> game(new CTestJigsaw);
    ASSERT_TRUE(game->Start());
    Pump();
    game->m_level = 3;
    game->StartRound();
    game->DrawScreen();
    Finish(*game);
    EXPECT_EQ(game->GetPlacedCount(), 6);
    EXPECT_EQ(Shown(game->GetGauge()), 7);
}

// The second game level: the picture hidden behind the holes' robots, each saying its
// piece's word when clicked; the robot says every open hole's word.
class JigsawListening : public JigsawScreen {
protected:
    void SetUp() override
    {
        JigsawScreen::SetUp();
        m_handler = GetButtonStateHandler();
        SetButtonStateHandler(&RecordPressed);
        Pressed().clear();
        // The twelfth piece near the picture's bottom-right corner: its robot would reach
        // past the play area.
        WriteDescription(11, "Puzzle12=edge 550 450\n");
        WriteShape("edge", 40);
        picturetest::WritePng32(File("hd", "Common/_Image/BtnRobotDef.png"), 60, 3 * 60,
                                [](int, int) { return picturetest::Rgba{200, 200, 220, 255}; });
    }
    void TearDown() override
    {
        SetButtonStateHandler(m_handler);
        JigsawScreen::TearDown();
    }

    // The game at the second level; a new round until the edge piece is a hole.
    std::unique_ptr<CTestJigsaw> StartListening()
    {
        std::unique_ptr<CTestJigsaw> game = StartGame<CTestJigsaw>();
        game->m_level = 2;
        for (int i = 0; i < 40; ++i) {
            game->StartRound();
            const std::vector<int>& pieces = game->GetRoundPieces();
            if (std::find(pieces.begin(), pieces.begin() + 6, 11) != pieces.begin() + 6)
                break;
        }
        game->DrawScreen();
        Pressed().clear();
        return game;
    }

    static int HoleOf(const CJigsaw& game, int listed)
    {
        const std::vector<int>& pieces = game.GetRoundPieces();
        return int(std::find(pieces.begin(), pieces.end(), listed) - pieces.begin());
    }

    PFN_SHOWBUTTONSTATE m_handler = nullptr;
};

TEST_F(JigsawListening, RobotsMarkTheHolesOverAHiddenPicture)
{
    ClockDriver clock;
    std::unique_ptr<CTestJigsaw> game = StartListening();
    const int edge = HoleOf(*game, 11);
    ASSERT_LT(edge, 6) << "the edge piece never became a hole";
    // A robot of 50 x 50 at each hole's corner; the edge piece's (876, 480) cut at the play
    // area's corner (923, 527).
    EXPECT_EQ(game->GetHoleButton(edge)->GetRect(FALSE), CRect(876, 480, 923, 527));
    const CRect listed = game->GetPieceRect(game->GetRoundPieces()[edge == 0 ? 1 : 0]);
    EXPECT_EQ(game->GetHoleButton(edge == 0 ? 1 : 0)->GetRect(FALSE),
              CRect(326 + listed.left, 30 + listed.top, 326 + listed.left + 50, 30 + listed.top + 50));
    // The play area shows the background, not the place picture (blue 200 there).
    EXPECT_EQ(ShownAt(336, 40), Stored(RGB(30, 90, 40)));
}

TEST_F(JigsawListening, TheRobotsSayTheWordsAndThePictureShowsAtTheEnd)
{
    ClockDriver clock;
    std::unique_ptr<CTestJigsaw> game = StartListening();
    CImageButton* robot = game->GetRobotButton();
    // The robot with nothing chosen: the six holes' words.
    Click(*game, robot);
    EXPECT_EQ(Pressed(), std::vector<CImageButton*>(6, robot));
    // A hole's robot, twice: its word twice, the hole still chosen.
    const int s = SlotWithHole(*game);
    const int r = game->GetSlotContents()[size_t(s)];
    Pressed().clear();
    Click(*game, game->GetHoleButton(r));
    Click(*game, game->GetHoleButton(r));
    EXPECT_EQ(Pressed(), std::vector<CImageButton*>(2, robot));
    EXPECT_EQ(game->GetSelectedHole(), r);
    // Its piece: the hole is filled, its robot gone, without the word after the move.
    Pressed().clear();
    Click(*game, game->GetSlotButton(s));
    EXPECT_TRUE(game->IsHoleFilled(r));
    EXPECT_FALSE(game->GetHoleButton(r)->IsWindowVisible());
    EXPECT_TRUE(Pressed().empty());
    // The robot now names the five holes still open.
    Click(*game, robot);
    EXPECT_EQ(Pressed().size(), 5u);
    // A wrong pair costs one, as at the other levels.
    const int t = SlotWithHole(*game);
    int other = 0;
    while (game->IsHoleFilled(other) || other == game->GetSlotContents()[size_t(t)])
        ++other;
    Click(*game, game->GetHoleButton(other));
    Click(*game, game->GetSlotButton(t));
    EXPECT_EQ(game->GetMistakes(), 1);
    EXPECT_FALSE(game->IsHoleFilled(other));
    EXPECT_NE(ShownAt(336, 40), Stored(RGB(10, 10, 200)));
    Finish(*game);
    EXPECT_EQ(Shown(game->GetGauge()), 10 - game->GetMistakes());
    // The round over, the place picture shows in the play area.
    EXPECT_EQ(ShownAt(336, 40), Stored(RGB(10, 10, 200)));
}

TEST_F(JigsawListening, APauseBringsBackTheRobotAndTheOpenHolesOnly)
{
    ClockDriver clock;
    std::unique_ptr<CTestJigsaw> game = StartListening();
    const int s = SlotWithHole(*game);
    const int r = game->GetSlotContents()[size_t(s)];
    PlaceFromSlot(*game, s);
    game->Pause();
    EXPECT_FALSE(game->GetRobotButton()->IsWindowVisible());
    game->Resume();
    EXPECT_TRUE(game->GetRobotButton()->IsWindowVisible());
    for (int h = 0; h < 6; ++h)
        EXPECT_EQ(game->GetHoleButton(h)->IsWindowVisible() ? 1 : 0, h == r ? 0 : 1) << h;
}

TEST_F(JigsawListening, TheTimeUpFillsEveryHoleAndTakesTheRobotsAway)
{
    Played(7);
    ClockDriver clock;
    std::unique_ptr<CTestJigsaw> game = StartListening();
    ASSERT_TRUE(game->IsTimed());
    for (int i = 0; i < 60 && Shown(game->GetGauge()) < 0; ++i)
        Tick(1);
    // Six of six placed by the game: trunc(10 x 6 / 6) = 10 mistakes, the lowest score.
    EXPECT_EQ(game->GetPlacedCount(), 6);
    EXPECT_EQ(Shown(game->GetGauge()), 1);
    for (int h = 0; h < 6; ++h)
        EXPECT_TRUE(game->IsHoleFilled(h)) << h;
    EXPECT_EQ(ShownAt(336, 40), Stored(RGB(10, 10, 200)));
}

}  // namespace
