// The story-board game's screen on the headless desktop, in the World's scene (five
// pictures a story) and the Home's: content refused at load, the boards in file order,
// the pawns by sub-level, the picks and their score, the spoken answer, the countdown and a
// full repaint in the middle of a board.
#include "../GameTestSupport.h"

#include <algorithm>
#include <set>
#include <string>

#include "app/services/Globals.h"
#include "games/StoryBoard/StoryBoard.h"

using namespace gametest;

namespace {

const int kForest = 19;
const int kLivingRoom = 1;
const int kCircus = 8;
const int kStoryBoardId = 6;

class CTestStoryBoard : public CStoryBoard {
public:
    CTestStoryBoard() : CStoryBoard(nullptr, SCREEN_GAME, "StoryBoard") {}
    using CScreen::m_level;
};

class StoryBoardScreen : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        SetCurrentWorld(3);
        // Three boards of the forest around one of the jungle's.
        WriteDescription(90, "forest,jungle,forest,forest");
        Picture("StoryBoard", 1024, 768, {60, 120, 180, 255});
        picturetest::WritePng32(Image("Mask"), 141, 116, [](int x, int y) {
            const bool inside = x > 4 && y > 4 && x < 136 && y < 111;
            return picturetest::Rgba{255, 255, 255, BYTE(inside ? 0 : 255)};
        });
        for (int d = 1; d <= 5; ++d)
            Picture("sac" + std::to_string(d), 150, 150, {200, 150, 90, 255});
        g_currentPlace = kForest;
    }

    void TearDown() override
    {
        SetCurrentWorld(1);
        GameTest::TearDown();
    }

    std::string Image(const std::string& name) { return File("main", "Exercise/StoryBoard/_Image/" + name + ".png"); }
    void Picture(const std::string& name, int w, int h, picturetest::Rgba colour)
    {
        picturetest::WritePng32(Image(name), w, h, [colour](int, int) { return colour; });
    }

    // One section a place of the list, each with five pictures "b<n>p<k>" of its own.
    void WriteDescription(int gameTime, const std::string& places)
    {
        std::string text = "[BACKGROUND]\nFILE=StoryBoard\n[Timer]\nGameTime=" + std::to_string(gameTime) + "\n";
        size_t start = 0;
        for (int n = 1; start <= places.size(); ++n) {
            const size_t comma = std::min(places.find(',', start), places.size());
            const std::string place = places.substr(start, comma - start);
            start = comma + 1;
            text += "[StoryBoard#" + std::to_string(n) + "]\nArea=" + place + "\n";
            for (int k = 1; k <= 5; ++k) {
                const std::string name = "b" + std::to_string(n) + "p" + std::to_string(k);
                text += "Img#" + std::to_string(k) + "=" + name + "\nEnglishUK#" + std::to_string(k) + "=say " +
                        name + "\nEnglishUS#" + std::to_string(k) + "=say " + name + "\n";
                Picture(name, 240, 200, {BYTE(40 * k), BYTE(20 * n), 90, 255});
            }
        }
        WriteText(File("main", "Exercise/StoryBoard/StoryBoard.ini"), text);
    }

    static void Played(int count, int level = 1)
    {
        for (int i = 0; i < count; ++i)
            g_history.AddPlay(g_currentPlace, kStoryBoardId, level);
    }

    static std::unique_ptr<CTestStoryBoard> StartGame(int level = 1)
    {
        return GameTest::StartGame<CTestStoryBoard>(level);
    }

    static void Pick(CStoryBoard& game, int pawn) { ClickButton(game, game.GetPawnButton(pawn)); }

    // The story's pictures picked in the order asked for.
    static void PickTheStory(CStoryBoard& game)
    {
        for (int k = 0; k < game.GetPictureCount() && !game.IsComplete(); ++k)
            Pick(game, game.FindStoryPawn(game.GetExpected()));
    }

    // A pawn that is not the one asked for: another picture of the story, or a lent one
    // (of the number asked for when there is one).
    static int WrongPawn(const CStoryBoard& game, bool lent)
    {
        int found = -1;
        for (size_t i = 0; i < game.GetPawns().size(); ++i) {
            const CStoryBoardPawn& p = game.GetPawns()[i];
            const bool story = p.nBoard == game.GetChoice().good;
            if (game.IsPawnPlaced(int(i)) || story == lent || (story && p.nImage == game.GetExpected()))
                continue;
            if (found < 0 || p.nImage == game.GetExpected())
                found = int(i);
        }
        return found;
    }
};

TEST_F(StoryBoardScreen, ContentThatCannotMakeABoardIsRefused)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"no description", [this] { std::remove(File("main", "Exercise/StoryBoard/StoryBoard.ini").c_str()); }},
        {"two boards of the place", [this] { WriteDescription(90, "forest,jungle,forest,jungle"); }},
        // The list of boards ends at the first section without an Area: section 4 is not read.
        {"sections 1, 2, 4", [this] {
             WriteDescription(90, "forest,forest,,forest");
         }},
        {"no bag to pick", [this] { std::remove(Image("sac1").c_str()); }},
    };
    for (const Case& c : cases) {
        c.spoil();
        std::unique_ptr<CTestStoryBoard> game(new CTestStoryBoard);
        EXPECT_FALSE(game->LoadScreen()) << c.what;
        game.reset();
        TearDown();
        SetUp();
    }
    std::unique_ptr<CTestStoryBoard> game(new CTestStoryBoard);
    EXPECT_TRUE(game->LoadScreen());
}

TEST_F(StoryBoardScreen, BoardsFollowInFileOrderAndReadTheirFivePictures)
{
    std::unique_ptr<CTestStoryBoard> game = StartGame();
    ASSERT_EQ(game->GetBoards().size(), 3u);
    EXPECT_EQ(game->GetPictureCount(), 5);
    // Sections 1, 3 and 4: the pictures keep their section's names.
    const char* firsts[] = {"b1p1", "b3p1", "b4p1"};
    for (int b = 0; b < 3; ++b)
        EXPECT_NE(std::string(game->GetBoards()[size_t(b)].strImg[0]).find(firsts[b]), std::string::npos);
    EXPECT_EQ(game->GetBoards()[1].strTxt[4], "say b3p5");
    int good = game->GetChoice().good;
    for (int round = 0; round < 5; ++round) {
        game->StartRound();
        good = (good + 1) % 3;
        EXPECT_EQ(game->GetChoice().good, good) << round;
        const StoryBoardChoice& c = game->GetChoice();
        EXPECT_EQ(std::set<int>({c.good, c.bad1, c.bad2}), (std::set<int>{0, 1, 2}));
    }
}

TEST_F(StoryBoardScreen, TheSubLevelAddsLentPawnsAndTheCountdown)
{
    // World (course level 3): no pawn lent, three, five; the countdown from seven plays.
    const int cases[][3] = {{0, 5, 0}, {3, 8, 0}, {6, 8, 0}, {7, 10, 1}};
    for (const auto& c : cases) {
        g_history.Reset();
        Played(c[0]);
        std::unique_ptr<CTestStoryBoard> game = StartGame();
        EXPECT_EQ(int(game->GetPawns().size()), c[1]) << c[0] << " plays";
        EXPECT_EQ(game->IsTimed(), c[2] ? TRUE : FALSE) << c[0] << " plays";
        int story = 0;
        for (const CStoryBoardPawn& p : game->GetPawns())
            story += p.nBoard == game->GetChoice().good;
        EXPECT_EQ(story, 5);
    }
}

TEST_F(StoryBoardScreen, WrongPicksCostAPointAndThePawnComesBack)
{
    // wrong picks of another picture of the story, wrong picks of a lent picture with the
    // number asked for, the score shown and kept
    const int cases[][3] = {{0, 0, 10}, {1, 0, 9}, {0, 2, 8}, {2, 3, 5}, {6, 4, 1}};
    for (const auto& c : cases) {
        g_history.Reset();
        Played(3);
        std::unique_ptr<CTestStoryBoard> game = StartGame();
        for (int k = 0; k < c[0]; ++k) {
            const int wrong = WrongPawn(*game, false);
            Pick(*game, wrong);
            EXPECT_TRUE(game->GetPawnButton(wrong)->IsWindowEnabled());
            EXPECT_EQ(game->GetExpected(), 0);
        }
        for (int k = 0; k < c[1]; ++k)
            Pick(*game, WrongPawn(*game, true));
        EXPECT_TRUE(game->GetPlaced().empty());
        PickTheStory(*game);
        EXPECT_EQ(game->GetPlaced(), (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(Shown(game->GetGauge()), c[2]) << c[0] << "+" << c[1];
        EXPECT_EQ(g_history.GetPlayCount(kForest, kStoryBoardId, 1), 4);
        EXPECT_EQ(g_history.GetLastScore(kForest, kStoryBoardId, 1), c[2]);
    }
}

TEST_F(StoryBoardScreen, TheRobotNamesPicturesNotYetPlaced)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        srand(seed);
        std::unique_ptr<CTestStoryBoard> game = StartGame(2);
        EXPECT_TRUE(game->GetRobotButton().IsWindowEnabled());
        std::set<int> asked;
        while (!game->IsComplete()) {
            const int expected = game->GetExpected();
            EXPECT_TRUE(asked.insert(expected).second) << "asked twice: " << expected;
            Pick(*game, game->FindStoryPawn(expected));
        }
        EXPECT_EQ(asked.size(), 5u);
        EXPECT_EQ(Shown(game->GetGauge()), 10);
        EXPECT_EQ(g_history.GetLastScore(kForest, kStoryBoardId, 2), 10);
    }
}

TEST_F(StoryBoardScreen, EveryFailedSpokenAttemptCostsTwoPoints)
{
    UseRecognizer();
    // notes of the turns, in order; the score
    const struct {
        std::vector<short> notes;
        int score;
    } cases[] = {
        {{15, 15, 15, 15, 15}, 10},
        {{5, 15, 15, 15, 15, 15}, 8},
        // Three failures on the first picture: six points, and the picture is placed.
        {{5, 3, 8, 15, 15, 15, 15}, 4},
        {{5, 15, 5, 15, 5, 15, 15, 15}, 4},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<WORD, short>> answers;
        for (short note : c.notes)
            answers.push_back({0, note});
        AnswerNextTurns(answers);
        std::unique_ptr<CTestStoryBoard> game = StartGame(3);
        Pick(*game, game->FindStoryPawn(0));
        EXPECT_EQ(game->GetPlaced(), std::vector<int>{0});
        PickTheStory(*game);
        EXPECT_EQ(Shown(game->GetGauge()), c.score) << c.notes.size() << " turns";
    }
}

TEST_F(StoryBoardScreen, TheCountdownTellsTheStoryAndChargesWhatIsMissing)
{
    WriteDescription(3, "forest,jungle,forest,forest");
    Played(7);
    std::unique_ptr<CTestStoryBoard> game = StartGame();
    ASSERT_TRUE(game->IsTimed());
    Pick(*game, game->FindStoryPawn(0));
    Tick(3);
    EXPECT_EQ(Shown(game->GetGauge()), -1);
    Tick(1);
    // Four pictures of five missing: trunc(4 x 10 / 5) = 8.
    EXPECT_EQ(Shown(game->GetGauge()), 2);
    EXPECT_EQ(g_history.GetPlayCount(kForest, kStoryBoardId, 1), 8);
    for (int i = 0; i < int(game->GetPawns().size()); ++i)
        EXPECT_FALSE(game->GetPawnButton(i)->IsWindowEnabled()) << i;
    // The board ended once.
    Tick(3);
    EXPECT_EQ(g_history.GetPlayCount(kForest, kStoryBoardId, 1), 8);
}

TEST_F(StoryBoardScreen, SecondsThatPassDuringTheSpokenAnswerAreNotCounted)
{
    WriteDescription(3, "forest,jungle,forest,forest");
    Played(7);
    UseRecognizer();
    // The child takes five seconds to answer: the ticks then find the game busy.
    m_recognizer.onStartListening = [this] {
        PostAction([this] {
            HeadlessAdvanceClock(5000);
            Pump();
            m_recognizer.Answer(0, 15);
        });
    };
    std::unique_ptr<CTestStoryBoard> game = StartGame(3);
    ASSERT_TRUE(game->IsTimed());
    Pick(*game, game->FindStoryPawn(0));
    EXPECT_EQ(game->GetPlaced(), std::vector<int>{0});
    EXPECT_EQ(Shown(game->GetGauge()), -1);
    EXPECT_EQ(game->GetTimeLeft(), 3);
    Tick(4);
    EXPECT_EQ(Shown(game->GetGauge()), 2);
    Tick(3);
    EXPECT_EQ(g_history.GetPlayCount(kForest, kStoryBoardId, 3), 1);
}

TEST_F(StoryBoardScreen, ARepaintHalfwayKeepsThePlacedPawnsOutAndTheQuestion)
{
    std::unique_ptr<CTestStoryBoard> game = StartGame(2);
    const int first = game->GetExpected();
    const int pawn = game->FindStoryPawn(first);
    Pick(*game, pawn);
    const int next = game->GetExpected();
    game->DrawScreen();
    EXPECT_EQ(game->GetExpected(), next);
    EXPECT_FALSE(game->GetPawnButton(pawn)->IsWindowEnabled());
    EXPECT_TRUE(game->IsPawnPlaced(pawn));
    // Its stale notifications change nothing.
    Pick(*game, pawn);
    EXPECT_EQ(game->GetPlaced(), std::vector<int>{first});
    game->Pause();
    game->Resume();
    EXPECT_FALSE(game->GetPawnButton(pawn)->IsWindowEnabled());
    EXPECT_TRUE(game->GetPawnButton(game->FindStoryPawn(next))->IsWindowEnabled());
}

TEST_F(StoryBoardScreen, HomeLeavesLieAlongTheTopEdgeThenAlongTheBottom)
{
    SetCurrentWorld(1);
    g_currentPlace = kLivingRoom;
    WriteDescription(90, "livingroom,kitchen,livingroom,livingroom");
    picturetest::WritePng32(Image("LeafTopBig"), 200, 2 * 176, [](int, int) { return picturetest::Rgba{70, 170, 60, 255}; });
    picturetest::WritePng32(Image("LeafBottomBig"), 200, 2 * 200, [](int, int) { return picturetest::Rgba{70, 170, 60, 255}; });
    Played(7);
    std::unique_ptr<CTestStoryBoard> game = StartGame();
    ASSERT_EQ(game->GetPawns().size(), 6u);
    EXPECT_EQ(game->GetPictureCount(), 3);
    // margin 400 x 200 / 200; step ((1024 - 400) / 3 + 200) x 2 / 3 = 272; bottom 768 - 176.
    const int corners[6][2] = {{0, 0}, {272, 0}, {544, 0}, {272, 592}, {544, 592}, {816, 592}};
    for (int i = 0; i < 6; ++i) {
        const CRect rect = game->GetPawnButton(i)->GetRect(FALSE);
        EXPECT_EQ(rect.left, corners[i][0]) << i;
        EXPECT_EQ(rect.top, corners[i][1]) << i;
        EXPECT_EQ(rect.Width(), 200);
        EXPECT_EQ(rect.Height(), 176);
    }
}

TEST_F(StoryBoardScreen, CityBallsFillTheTopRowFirst)
{
    SetCurrentWorld(2);
    g_currentPlace = kCircus;
    WriteDescription(90, "circus,circus,market,circus");
    for (const char* ball : {"BallBottom", "BallTop"})
        picturetest::WritePng32(Image(ball), 180, 2 * 170, [](int, int) { return picturetest::Rgba{255, 170, 90, 255}; });
    const int balls[8][2] = {{211, 8}, {412, 8}, {613, 8}, {814, 8}, {101, 192}, {304, 192}, {508, 192}, {713, 192}};
    // four pictures a story in the City; none lent, then four
    for (int plays : {0, 7}) {
        g_history.Reset();
        Played(plays);
        std::unique_ptr<CTestStoryBoard> game = StartGame();
        const int count = plays ? 8 : 4;
        ASSERT_EQ(int(game->GetPawns().size()), count);
        EXPECT_EQ(game->GetPictureCount(), 4);
        for (int i = 0; i < count; ++i) {
            const CRect rect = game->GetPawnButton(i)->GetRect(FALSE);
            EXPECT_EQ(rect.TopLeft(), CPoint(balls[i][0], balls[i][1])) << i;
            EXPECT_EQ(rect.Size(), CSize(180, 170));
        }
    }
}

}  // namespace
