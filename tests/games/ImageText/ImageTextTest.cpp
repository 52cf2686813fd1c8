// The picture-and-text game on the headless desktop: City rounds of a park's families and
// World rounds of the description file's boards, paired by clicks on the item and drop
// areas; scores from wrong pairs and the countdown, rounds that stay whole, and content too
// thin to make a round.
#include "../GameTestSupport.h"

#include <algorithm>
#include <set>

#include "content/Vocabulary.h"
#include "games/ImageText/ImageText.h"

using namespace gametest;

namespace {

const int kPark = 13;
const int kIce = 16;
const int kExercise = 10;

class CTestImageText : public CImageText {
public:
    CTestImageText() : CImageText(nullptr, SCREEN_GAME, "ImageText") {}
    using CScreen::m_level;
};

const char* const kPlayWords[] = {"tree", "dog", "ball", "bird", "tulip", "frisbee"};
const char* const kMoreWords[] = {"duck", "kite", "daisy", "squirrel", "bench", "swing"};

std::string Family(int n, const char* name, const char* const* words, int count)
{
    std::string text = "[Family" + std::to_string(n) + "]\nNamePNG=" + name +
                       "\nDifficulty=1\nPlace=park\nNameUK=" + name + "\nNameUS=" + name + "\n";
    for (int k = 1; k <= count; ++k) {
        const std::string w = "Word" + std::to_string(k);
        const std::string word = words[k - 1];
        text += w + "PNG=" + word + "\n" + w + "UK=the " + word + "\n" + w + "US=the " + word + "\n" + w +
                "Loc=" + word + "\n" + w + "Article=a\n";
    }
    return text;
}

class ImageTextScreen : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        UseWorld(2);
        g_currentPlace = kPark;
        WriteScreen(30);
        // Without the bird's reactions the scenery stops short (they are played to their
        // end in real time): rounds play on without them.
        const std::string images = "Exercise/ImageText/_Image/";
        for (int n = 1; n <= 6; ++n)
            WriteSheet(File("main", images + "Text" + std::to_string(n) + ".bmp"), 113, 47, 4, false, 4);
        for (int n = 1; n <= 2; ++n)
            WriteSheet(File("main", images + "Image" + std::to_string(n) + ".bmp"), 55, 55, 4, false, 5);
        WriteVocabulary(6, 6);
    }

    void WriteBird()
    {
        const std::string images = "Exercise/ImageText/_Image/";
        WriteSheet(File("main", images + "Good1.bmp"), 40, 30, 5, false, 1);
        WriteSheet(File("main", images + "Bad1.bmp"), 40, 30, 5, false, 2);
        WriteSheet(File("main", images + "Ani.bmp"), 29, 18, 7, false, 3);
    }

    void WriteScreen(int gameTime, const std::string& boards = "")
    {
        std::string text = "[BACKGROUND]\nFILE=ImageText\n";
        if (gameTime >= 0)
            text += "[Timer]\nGameTime=" + std::to_string(gameTime) + "\n";
        WriteText(File("main", "Exercise/ImageText/ImageText.ini"), text + boards);
        picturetest::WritePng32(File("main", "Exercise/ImageText/_Image/ImageText.png"), 1024, 768,
                                [](int, int) { return picturetest::Rgba{120, 180, 95, 255}; });
    }

    // The park's two families with that many words each, every word pictured.
    void WriteVocabulary(int play, int more)
    {
        WriteText(File("main", "Vocabulary/vocabulary.ini"),
                  "[Main]\nCDLevel=2\n[Place1]\nNamePNG=park\nNameUK=park\nNameUS=park\n" +
                      Family(1, "park_play", kPlayWords, play) + Family(2, "park_more", kMoreWords, more));
        for (const char* const* list : {kPlayWords, kMoreWords})
            for (int k = 0; k < 6; ++k)
                WritePicture(list[k]);
        WritePicture("park_play");
        WritePicture("park_more");
        g_vocabulary.Load((m_dir + "/main/Vocabulary").c_str(), 0);
    }

    void WritePicture(const std::string& word)
    {
        picturetest::WritePng32(File("main", "Vocabulary/_Image/" + word + ".png"), 88, 72,
                                [](int, int) { return picturetest::Rgba{200, 60, 40, 255}; });
    }

    static void Played(int place, int count) { GameTest::Played(place, kExercise, count); }

    static std::unique_ptr<CTestImageText> StartGame(int level = 1) { return GameTest::StartGame<CTestImageText>(level); }

    // Animations played to their end and the machine's moves wait on the clock.
    static void Click(CImageText& game, CImageButton* button)
    {
        ClockDriver clock;
        ClickButton(game, button);
    }
    static void ClickArea(CImageText& game, int i) { Click(game, game.GetItemButton(i)); }
    static void ClickDrop(CImageText& game, int j) { Click(game, game.GetDropAreaButton(j)); }

    // An open slot that does not belong to area i.
    static int WrongSlot(const CImageText& game, int i)
    {
        const int n = game.GetItemCount();
        for (int k = 1; k < n; ++k) {
            const int j = (game.SlotOfArea(i) + k) % n;
            if (game.GetItemMarks()[size_t(game.AreaOfSlot(j))] != CImageText::kSolved)
                return j;
        }
        return -1;
    }

    static void SolveRest(CImageText& game)
    {
        for (int i = 0; i < game.GetItemCount(); ++i)
            if (game.GetItemMarks()[size_t(i)] != CImageText::kSolved) {
                ClickArea(game, i);
                ClickDrop(game, game.SlotOfArea(i));
            }
    }
};

TEST_F(ImageTextScreen, PairsAreJudgedInEitherOrderAndWrongOnesFreeBothSides)
{
    enum Step { kAreaThenRight, kDropThenRight, kSwitchThenRight, kAreaThenWrong, kDropThenWrong };
    struct Case {
        std::vector<Step> steps;
        int mistakes;
    };
    const Case cases[] = {{{kAreaThenRight}, 0},
                          {{kDropThenRight}, 0},
                          {{kSwitchThenRight}, 0},
                          {{kAreaThenWrong, kDropThenWrong}, 2},
                          {{kDropThenWrong, kAreaThenRight, kAreaThenWrong}, 2}};
    for (const Case& c : cases) {
        g_history.Reset();
        std::unique_ptr<CTestImageText> game = StartGame();
        ASSERT_EQ(game->GetItemCount(), 5);
        int next = 0;
        for (Step step : c.steps) {
            const int solvedBefore = game->GetSolvedCount();
            while (game->GetItemMarks()[size_t(next)] == CImageText::kSolved)
                ++next;
            const int i = next;
            const int right = game->SlotOfArea(i);
            const int wrong = WrongSlot(*game, i);
            switch (step) {
            case kAreaThenRight:
                ClickArea(*game, i);
                EXPECT_EQ(game->GetItemMarks()[size_t(i)], CImageText::kChosen);
                ClickDrop(*game, right);
                break;
            case kDropThenRight:
                ClickDrop(*game, right);
                EXPECT_FALSE(game->GetDropAreaButton(right)->IsWindowVisible());
                ClickArea(*game, i);
                break;
            case kSwitchThenRight: {
                const int other = (i + 1) % game->GetItemCount();
                ClickArea(*game, other);
                ClickArea(*game, i);
                EXPECT_EQ(game->GetItemMarks()[size_t(other)], CImageText::kFree);
                ClickDrop(*game, right);
                break;
            }
            case kAreaThenWrong:
                ClickArea(*game, i);
                ClickDrop(*game, wrong);
                break;
            case kDropThenWrong:
                ClickDrop(*game, wrong);
                ClickArea(*game, i);
                break;
            }
            if (step == kAreaThenWrong || step == kDropThenWrong) {
                EXPECT_EQ(game->GetSolvedCount(), solvedBefore);
                EXPECT_EQ(game->GetItemMarks()[size_t(i)], CImageText::kFree);
                EXPECT_TRUE(game->GetDropAreaButton(wrong)->IsWindowVisible());
            } else {
                EXPECT_EQ(game->GetSolvedCount(), solvedBefore + 1);
                EXPECT_EQ(game->GetItemMarks()[size_t(i)], CImageText::kSolved);
            }
        }
        EXPECT_EQ(game->GetMistakes(), c.mistakes);
        SolveRest(*game);
        EXPECT_EQ(Shown(game->GetGauge()), 10 - c.mistakes);
        EXPECT_EQ(g_history.GetPlayCount(kPark, kExercise, 1), 1);
        EXPECT_EQ(g_history.GetLastScore(kPark, kExercise, 1), 10 - c.mistakes);
    }
}

TEST_F(ImageTextScreen, TheBirdsEyesFollowThePointerZones)
{
    WriteBird();
    std::unique_ptr<CTestImageText> game = StartGame();
    // The first move after a paint only clears the guard.
    game->OnMouseMove(0, CPoint(100, 50));
    EXPECT_EQ(game->GetHoverZone(), 0);
    struct Case {
        CPoint point;
        int zone;
    };
    // Zones from 0: the eyes, above-left, left, below-left, below-right, right, above-right;
    // the eyes' strip overlaps the left zone, so moves there alternate between the two.
    const Case cases[] = {{{100, 50}, 1},  {{100, 150}, 2}, {{100, 500}, 3}, {{900, 500}, 4}, {{950, 150}, 5},
                          {{950, 50}, 6},  {{845, 150}, 0}, {{846, 150}, 2}, {{847, 150}, 0}, {{860, 150}, 0}};
    for (const Case& c : cases) {
        game->OnMouseMove(0, c.point);
        EXPECT_EQ(game->GetHoverZone(), c.zone) << c.point.x << "," << c.point.y;
    }
    // The bird's reactions, right and wrong, in a whole round.
    ClickArea(*game, 0);
    ClickDrop(*game, WrongSlot(*game, 0));
    SolveRest(*game);
    EXPECT_EQ(Shown(game->GetGauge()), 9);
}

TEST_F(ImageTextScreen, RoundsTakeDifferentWordsAndNeverTheSameFamilyTwiceInARow)
{
    for (int plays : {0, 3}) {
        g_history.Reset();
        Played(kPark, plays);
        std::unique_ptr<CTestImageText> game = StartGame();
        const int n = plays == 0 ? 5 : 6;
        const ImageTextBoard* previous = nullptr;
        for (unsigned seed = 1; seed <= 10; ++seed) {
            srand(seed);
            game->StartRound();
            ASSERT_EQ(game->GetItemCount(), n);
            EXPECT_NE(game->GetCurrentBoard(), previous);
            previous = game->GetCurrentBoard();
            std::vector<int> areas = game->GetAreaOrder(), texts = game->GetTextOrder();
            std::sort(areas.begin(), areas.end());
            std::sort(texts.begin(), texts.end());
            for (int k = 0; k < n; ++k) {
                EXPECT_EQ(areas[size_t(k)], k);
                EXPECT_EQ(texts[size_t(k)], k);
            }
            const std::set<std::string> words(game->GetTexts().begin(), game->GetTexts().end());
            EXPECT_EQ(int(words.size()), n);
            EXPECT_EQ(game->GetPictureCount(), n);
        }
    }
}

TEST_F(ImageTextScreen, TheTimeUpChargesTheUnsolvedShare)
{
    Played(kPark, 7);
    std::unique_ptr<CTestImageText> game = StartGame();
    ASSERT_EQ(game->GetSubLevel(), 3);
    ASSERT_TRUE(game->IsTimed());
    ASSERT_EQ(game->GetItemCount(), 6);
    for (int i = 0; i < 4; ++i) {
        ClickArea(*game, i);
        ClickDrop(*game, game->SlotOfArea(i));
    }
    // The pairs took a little of the clock too.
    Tick(25);
    EXPECT_EQ(Shown(game->GetGauge()), -1);
    Tick(10);
    // Two of six left: trunc(10 x 2 / 6) = 3 mistakes.
    EXPECT_EQ(game->GetSolvedCount(), 6);
    EXPECT_EQ(Shown(game->GetGauge()), 7);
    EXPECT_EQ(g_history.GetLastScore(kPark, kExercise, 1), 7);
}

TEST_F(ImageTextScreen, TheCountdownEndsOnTheTickPastZero)
{
    struct Case {
        int gameTime;
        int silentTicks;
    };
    for (const Case& c : {Case{0, 0}, Case{10, 10}}) {
        g_history.Reset();
        Played(kPark, 7);
        WriteScreen(c.gameTime);
        std::unique_ptr<CTestImageText> game = StartGame();
        Tick(c.silentTicks);
        EXPECT_EQ(Shown(game->GetGauge()), -1) << c.gameTime;
        Tick(1);
        // Nothing solved: all six charged, score 0 shown as 1.
        EXPECT_EQ(Shown(game->GetGauge()), 1) << c.gameTime;
    }
}

TEST_F(ImageTextScreen, WithoutGameTimeTheCountdownIsOneSecond)
{
    WriteScreen(-1);
    std::unique_ptr<CTestImageText> game = StartGame();
    EXPECT_EQ(game->GetGameTime(), 1);
}

TEST_F(ImageTextScreen, AnUnreadablePictureLeavesTheRoundWhole)
{
    // Six words, all listed as pictured, one of which does not decode.
    WriteVocabulary(6, 0);
    WriteText(File("main", "Vocabulary/_Image/dog.png"), "not a picture");
    Played(kPark, 3);
    std::unique_ptr<CTestImageText> game = StartGame();
    ASSERT_EQ(game->GetItemCount(), 6);
    int missing = 0;
    for (int j = 0; j < 6; ++j)
        missing += game->GetPicture(j) == nullptr ? 1 : 0;
    EXPECT_EQ(missing, 1);
    SolveRest(*game);
    EXPECT_EQ(Shown(game->GetGauge()), 10);
}

TEST_F(ImageTextScreen, RefusedSpokenChecksCostNothing)
{
    UseRecognizer();
    // The first right pair is never heard; the others at once.
    std::vector<std::pair<WORD, short>> answers = {{0, 5}, {0, 3}, {0, 8}};
    for (int i = 1; i < 5; ++i)
        answers.push_back({0, 15});
    AnswerNextTurns(answers);
    std::unique_ptr<CTestImageText> game = StartGame(3);
    ClickArea(*game, 0);
    ClickDrop(*game, game->SlotOfArea(0));
    EXPECT_EQ(game->GetSolvedCount(), 1);
    EXPECT_EQ(m_nextAnswer, 3u);
    SolveRest(*game);
    EXPECT_EQ(m_nextAnswer, answers.size());
    EXPECT_EQ(Shown(game->GetGauge()), 10);
}

TEST_F(ImageTextScreen, AResumeKeepsSolvedPairsOutOfPlay)
{
    std::unique_ptr<CTestImageText> game = StartGame(2);
    const int slot = game->SlotOfArea(0);
    ClickArea(*game, 0);
    ClickDrop(*game, slot);
    game->Pause();
    game->Resume();
    EXPECT_FALSE(game->GetItemButton(0)->IsWindowVisible());
    EXPECT_FALSE(game->GetDropAreaButton(slot)->IsWindowVisible());
    EXPECT_TRUE(game->GetItemButton(1)->IsWindowVisible());
    // The sixth drop area has no item at the first sub-level.
    EXPECT_FALSE(game->GetDropAreaButton(5)->IsWindowVisible());
    SolveRest(*game);
    EXPECT_EQ(Shown(game->GetGauge()), 10);
}

TEST_F(ImageTextScreen, ContentTooThinForARoundFailsTheLoad)
{
    // Five pictured words in each family: no round of six.
    WriteVocabulary(5, 5);
    std::unique_ptr<CTestImageText> thin(new CTestImageText);
    EXPECT_FALSE(thin->LoadScreen());
    // The Home has no layout of this game.
    WriteVocabulary(6, 6);
    UseWorld(1);
    g_currentPlace = 1;
    std::unique_ptr<CTestImageText> home(new CTestImageText);
    EXPECT_FALSE(home->LoadScreen());
}

// The World: the machine and its boards.
class ImageTextWorld : public ImageTextScreen {
protected:
    void SetUp() override
    {
        ImageTextScreen::SetUp();
        UseWorld(3);
        g_currentPlace = kIce;
        const std::string images = "Exercise/ImageText/_Image/";
        const int good[] = {8, 11, 17, 10, 12, 8};
        const int bad[] = {6, 7, 6, 9, 7, 9};
        for (int n = 1; n <= 6; ++n) {
            const std::string k = std::to_string(n);
            WriteSheet(File("main", images + "Cork" + k + ".bmp"), 30, 20, 2, false, 1);
            WriteSheet(File("main", images + "Good" + k + ".bmp"), 20, 20, good[n - 1], false, 2);
            WriteSheet(File("main", images + "Bad" + k + ".bmp"), 20, 20, bad[n - 1], false, 3);
            WriteSheet(File("main", images + "Drop" + k + ".bmp"), 8, 12, 1, false, 4);
        }
        // No ambient animations: the scenery stops there, the machine runs without them.
        WriteSheet(File("main", images + "Text1.bmp"), 72, 44, 4, false, 5);
        WriteSheet(File("main", images + "Image1.bmp"), 69, 60, 2, false, 6);
        picturetest::WritePng32(File("main", images + "Mask.png"), 88, 72,
                                [](int x, int) { return picturetest::Rgba{0, 0, 0, BYTE(x < 4 ? 255 : 0)}; });
        WriteScreen(30, Board(1, "ice", 1) + Board(2, "town", 1) + Board(3, "Ice", 2));
    }

    static std::string Board(int n, const char* place, int difficulty)
    {
        std::string text = "[Board" + std::to_string(n) + "]\nArea=" + place +
                           "\nDifficulty=" + std::to_string(difficulty) + "\n";
        for (int s = 1; s <= 6; ++s) {
            const std::string k = "Sentence" + std::to_string(s);
            const char* word = difficulty == 1 ? kPlayWords[s - 1] : kMoreWords[s - 1];
            text += k + "UK=I see the " + word + ".\n" + k + "PNG=" + word + "\n";
        }
        return text;
    }
};

TEST_F(ImageTextWorld, TheIceBoardsPlayThroughTheMachine)
{
    std::unique_ptr<CTestImageText> game = StartGame();
    ASSERT_TRUE(game->IsLoaded());
    ASSERT_EQ(game->GetBoards().size(), 2u);
    EXPECT_EQ(game->GetCurrentBoard()->Difficulty, game->GetRequiredDifficulty());
    EXPECT_EQ(game->GetDropAreaCount(), 6);
    ASSERT_EQ(game->GetItemCount(), 5);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(game->GetSoundNames()[size_t(j)].Left(5), CString("IT_B0"));
    ClickArea(*game, 0);
    ClickDrop(*game, WrongSlot(*game, 0));
    SolveRest(*game);
    EXPECT_EQ(Shown(game->GetGauge()), 9);
    EXPECT_EQ(g_history.GetLastScore(kIce, kExercise, 1), 9);
}

TEST_F(ImageTextWorld, RobotButtonsAtTheSecondLevelHaveNoPictures)
{
    std::unique_ptr<CTestImageText> game = StartGame(2);
    EXPECT_EQ(game->GetPictureCount(), 0);
    ASSERT_EQ(game->GetItemCount(), 5);
    // The robot, pressed, says the sentence of its slot; choosing it twice keeps it chosen.
    ClickArea(*game, 0);
    ClickArea(*game, 0);
    EXPECT_EQ(game->GetItemMarks()[0], CImageText::kChosen);
}

TEST_F(ImageTextWorld, BoardsOfOtherPlacesOnlyFailTheLoad)
{
    WriteScreen(30, Board(1, "town", 1) + Board(2, "desert", 2));
    std::unique_ptr<CTestImageText> game(new CTestImageText);
    EXPECT_FALSE(game->LoadScreen());
}

}  // namespace
