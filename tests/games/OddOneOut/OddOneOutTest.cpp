// The odd-one-out game: its description's groups, the words a round may use, and the
// screen on the headless desktop at Home (three frames a column), with a place of three
// families, played by clicks on the frames and the dustbin.
#include "../GameTestSupport.h"

#include <algorithm>
#include <functional>
#include <set>

#include "app/services/Globals.h"
#include "app/services/IniReader.h"
#include "content/Vocabulary.h"
#include "games/OddOneOut/OddOneOut.h"

using namespace gametest;

namespace {

class CTestOddOneOut : public COddOneOut {
public:
    CTestOddOneOut() : COddOneOut(nullptr, SCREEN_GAME, "OddOneOut") {}
    using CScreen::m_level;
};

class OddOneOutScreen : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        WriteDescription("[Group#1]\nArea=Kitchen\nFamily1=Food\nFamily2=Fruit\nBadWord1PNG=Apple\n"
                         "BadFamily1PNG=tools\n"
                         "[Group#2]\nArea=kitchen\nFamily1=fruit\nFamily2=tools\n",
                         10);
        picturetest::WritePng32(File("main", "Exercise/OddOneOut/_Image/OddOneOut.png"), 1024, 768,
                                [](int, int) { return picturetest::Rgba{60, 120, 180, 255}; });
        // The presenters of the three course levels, their images one per row.
        for (const auto& presenter : {std::make_pair("DuckPhoto", 7), std::make_pair("anichef", 10),
                                      std::make_pair("ArmAni", 4)})
            picturetest::WritePng32(File("main", std::string("Exercise/OddOneOut/_Image/") + presenter.first + ".png"),
                                    200, presenter.second * 200,
                                    [](int, int) { return picturetest::Rgba{230, 220, 200, 255}; });
        picturetest::WritePng32(File("main", "Exercise/OddOneOut/_Image/Frame.png"), 170, 4 * 170,
                                [](int, int) { return picturetest::Rgba{120, 80, 40, 255}; });
        picturetest::WritePng32(File("main", "Exercise/OddOneOut/_Image/Trash.png"), 100, 4 * 100,
                                [](int, int) { return picturetest::Rgba{90, 90, 90, 255}; });
        for (const char* word : {"apple", "milk", "cookie", "cake", "pear", "plum", "grapes", "lemon", "spoon", "cup",
                                 "pan", "pot", "food", "fruit", "tools"})
            picturetest::WritePng32(File("main", std::string("Vocabulary/_Image/") + word + ".png"), 176, 144,
                                    [](int, int) { return picturetest::Rgba{200, 40, 40, 255}; });
        WriteFamilies();
        g_currentPlace = 5;
    }

    std::string Family(int n, const char* name, std::vector<const char*> words) const
    {
        std::string text = "[Family" + std::to_string(n) + "]\nNamePNG=" + name + "\nDifficulty=1\nPlace=" + m_place +
                           "\nNameUK=" + name + "\nNameUS=" + name + "\n";
        for (size_t i = 0; i < words.size(); ++i)
            text += "Word" + std::to_string(i + 1) + "PNG=" + words[i] + "\nWord" + std::to_string(i + 1) + "UK=" +
                    words[i] + "\n";
        return text;
    }

    void WriteFamilies()
    {
        WriteVocabulary(Family(1, "food", {"apple", "milk", "cookie", "cake"}) +
                        Family(2, "fruit", {"pear", "plum", "grapes", "lemon"}) +
                        Family(3, "tools", {"spoon", "cup", "pan", "pot"}));
    }

    void WriteDescription(const std::string& groups, int gameTime)
    {
        WriteText(File("main", "Exercise/OddOneOut/OddOneOut.ini"),
                  "[BACKGROUND]\nFILE=OddOneOut\n" + groups + "[Timer]\nGameTime=" + std::to_string(gameTime) + "\n");
    }

    void WriteVocabulary(const std::string& families)
    {
        // The vocabulary of the world's course level.
        const int level = GetCurrentWorld();
        WriteText(File("main", level == 3 ? "Vocabulary/vocabulary_1.ini" : "Vocabulary/vocabulary.ini"),
                  "[Main]\nCDLevel=" + std::to_string(level) +
                      "\n[Place1]\nNamePNG=kitchen\nNameUK=kitchen\nNameUS=kitchen\n" + families);
        g_vocabulary.Load((m_dir + "/main/Vocabulary").c_str(), 0);
    }

    // The place the families belong to.
    std::string m_place = "kitchen";

    static void Played(int count, int level = 1)
    {
        for (int i = 0; i < count; ++i)
            g_history.AddPlay(5, 4, level);
    }

    static std::unique_ptr<CTestOddOneOut> StartGame(int level = 1) { return GameTest::StartGame<CTestOddOneOut>(level); }

    static void Click(COddOneOut& game, CImageButton* button) { ClickButton(game, button); }

    static CString Current(const COddOneOut& game)
    {
        return game.GetRoundPictures()[size_t(game.GetCurrentPicture())];
    }

    // Puts every picture where it belongs, from frame 'from' of each column on; 'wrong'
    // clicks the other column first for that many pictures.
    static void PlayRight(COddOneOut& game, int wrong = 0)
    {
        int left = 0, right = 0;
        for (int guard = 0; guard < 20 && !game.IsRoundComplete(); ++guard) {
            const CString word = Current(game);
            const BOOL first = g_vocabulary.IsWordInFamily(word, game.GetFirstFamily());
            const BOOL second = g_vocabulary.IsWordInFamily(word, game.GetSecondFamily());
            if (wrong > 0 && (first || second)) {
                Click(game, first ? game.GetFrame(FALSE, 0) : game.GetFrame(TRUE, 0));
                --wrong;
            }
            if (first)
                Click(game, game.GetFrame(TRUE, left++));
            else if (second)
                Click(game, game.GetFrame(FALSE, right++));
            else
                Click(game, &game.GetDustbin());
        }
    }
};

TEST(OddOneOutGroups, ReadInFileOrderUpToTheFirstSectionWithoutArea)
{
    const char* path = "/tmp/oddoneout-groups.ini";
    WriteText(path,
              "[Group#1]\nArea=Kitchen\nFamily1=Food\nFamily2=Fruit\nBadWord1PNG=Apple\nBadWord2PNG=pie\n"
              "BadWord4PNG=ignored\nBadFamily1PNG=Tools\n"
              "[Group#2]\nArea=garden\nFamily1=trees\nFamily2=birds\n"
              "[Group#3]\nArea=kitchen\nFamily1=tools\n"
              "[Group#4]\nArea=KITCHEN\nFamily1=tools\nFamily2=..\\secret\n"
              "[Group#5]\nArea=kitchen\nFamily1=tools\nFamily2=fruit\n"
              "[Group#6]\nFamily1=a\nFamily2=b\n"
              "[Group#7]\nArea=kitchen\nFamily1=late\nFamily2=group\n");
    CIniReader ini(path);
    const std::vector<OddOneOutGroup> groups = ReadOddOneOutGroups(ini, "kitchen");
    std::remove(path);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].first, "food");
    EXPECT_EQ(groups[0].second, "fruit");
    ASSERT_EQ(groups[0].badWords.size(), 2u);
    EXPECT_EQ(groups[0].badWords[0], "apple");
    EXPECT_EQ(groups[0].badWords[1], "pie");
    ASSERT_EQ(groups[0].badFamilies.size(), 1u);
    EXPECT_EQ(groups[0].badFamilies[0], "tools");
    EXPECT_EQ(groups[1].first, "tools");
    EXPECT_EQ(groups[1].second, "fruit");
    EXPECT_TRUE(groups[1].badWords.empty());
}

TEST_F(OddOneOutScreen, TheFirstSubLevelShowsTwoFamiliesAndNoDustbin)
{
    std::unique_ptr<CTestOddOneOut> game = StartGame();
    EXPECT_EQ(game->GetFramesPerColumn(), 3);
    EXPECT_EQ(game->GetRoundPictures().size(), 6u);
    EXPECT_EQ(game->GetGoodCount(), 6);
    EXPECT_FALSE(game->HasOddFamily());
    EXPECT_FALSE(game->IsTimed());
}

TEST_F(OddOneOutScreen, RoundsOverSeedsUseDistinctAllowedPicturedWords)
{
    Played(3);
    for (unsigned seed = 1; seed <= 12; ++seed) {
        srand(seed);
        std::unique_ptr<CTestOddOneOut> game = StartGame();
        const std::vector<CString>& pictures = game->GetRoundPictures();
        std::set<CString> distinct(pictures.begin(), pictures.end());
        EXPECT_EQ(distinct.size(), pictures.size());
        const bool foodAndFruit = game->GetFirstFamily() == "food";
        if (foodAndFruit) {
            // The group forbids apple, and tools as its odd family: the third family of
            // the place is the only other one, so the round has none.
            EXPECT_EQ(distinct.count("apple"), 0u) << seed;
            EXPECT_FALSE(game->HasOddFamily()) << seed;
            EXPECT_EQ(pictures.size(), 6u);
        } else {
            EXPECT_EQ(game->GetOddFamily(), "food") << seed;
            EXPECT_EQ(pictures.size(), 9u);
            EXPECT_EQ(game->GetGoodCount(), 6);
        }
    }
}

TEST_F(OddOneOutScreen, WrongColumnsCostOnePointEach)
{
    for (int wrong : {0, 2, 9}) {
        g_history.Reset();
        std::unique_ptr<CTestOddOneOut> game = StartGame();
        PlayRight(*game, wrong);
        EXPECT_TRUE(game->IsRoundComplete());
        const int expected = std::max(1, 10 - std::min(wrong, 6));
        EXPECT_EQ(Shown(game->GetGauge()), expected) << wrong;
        EXPECT_EQ(g_history.GetPlayCount(5, 4, 1), 1);
        EXPECT_EQ(g_history.GetLastScore(5, 4, 1), expected);
    }
}

TEST_F(OddOneOutScreen, TheDustbinTakesOnlyTheOddFamily)
{
    // A single group whose odd family may be food.
    WriteDescription("[Group#1]\nArea=kitchen\nFamily1=fruit\nFamily2=tools\n", 10);
    Played(3);
    std::unique_ptr<CTestOddOneOut> game = StartGame();
    ASSERT_TRUE(game->HasOddFamily());
    int mistakes = 0;
    // The dustbin for a picture of the two families is a mistake and the picture stays.
    for (int guard = 0; guard < 9; ++guard) {
        if (!g_vocabulary.IsWordInFamily(Current(*game), "food")) {
            const int before = game->GetCurrentPicture();
            Click(*game, &game->GetDustbin());
            ++mistakes;
            EXPECT_EQ(game->GetCurrentPicture(), before);
            break;
        }
        Click(*game, &game->GetDustbin());
    }
    PlayRight(*game);
    EXPECT_EQ(Shown(game->GetGauge()), 10 - mistakes);
}

TEST_F(OddOneOutScreen, TheCountdownEndsAtZeroAndChargesTheShareTheGamePlaced)
{
    WriteDescription("[Group#1]\nArea=kitchen\nFamily1=fruit\nFamily2=tools\n", 3);
    Played(7);
    std::unique_ptr<CTestOddOneOut> game = StartGame();
    ASSERT_TRUE(game->IsTimed());
    // Three of the six placed by the child: the game places three, trunc(10 x 3 / 6) = 5.
    int placed = 0, left = 0, right = 0;
    for (int guard = 0; guard < 9 && placed < 3; ++guard) {
        const CString word = Current(*game);
        if (g_vocabulary.IsWordInFamily(word, "fruit"))
            Click(*game, game->GetFrame(TRUE, left++)), ++placed;
        else if (g_vocabulary.IsWordInFamily(word, "tools"))
            Click(*game, game->GetFrame(FALSE, right++)), ++placed;
        else
            Click(*game, &game->GetDustbin());
    }
    Tick(2);
    EXPECT_EQ(Shown(game->GetGauge()), -1);
    Tick(1);
    EXPECT_TRUE(game->IsRoundComplete());
    EXPECT_EQ(Shown(game->GetGauge()), 5);
}

TEST_F(OddOneOutScreen, SpokenAnswersAtTheThirdLevelCostTheirFailedTries)
{
    UseRecognizer();
    // The first picture placed never heard, the others at once.
    std::vector<std::pair<WORD, short>> answers = {{0, 5}, {0, 3}, {0, 8}};
    for (int i = 0; i < 5; ++i)
        answers.push_back({0, 15});
    AnswerNextTurns(answers);
    std::unique_ptr<CTestOddOneOut> game = StartGame(3);
    PlayRight(*game);
    EXPECT_EQ(Shown(game->GetGauge()), 7);
}

TEST_F(OddOneOutScreen, CityAndWorldRoundsFillFourFramesAColumn)
{
    // The City's market and the World's forest.
    const struct {
        int world, place;
        const char* name;
    } cases[] = {{2, 12, "market"}, {3, 19, "forest"}};
    for (const auto& c : cases) {
        g_history.Reset();
        SetCurrentWorld(c.world);
        m_place = c.name;
        WriteFamilies();
        // Food keeps three words beside the apple: only fruit and tools can fill four frames.
        WriteDescription(std::string("[Group#1]\nArea=") + c.name + "\nFamily1=food\nFamily2=fruit\nBadWord1PNG=apple\n"
                             "[Group#2]\nArea=" + c.name + "\nFamily1=fruit\nFamily2=tools\n",
                         10);
        g_currentPlace = c.place;
        std::unique_ptr<CTestOddOneOut> game = StartGame();
        EXPECT_EQ(game->GetFramesPerColumn(), 4) << c.name;
        EXPECT_EQ(game->GetFirstFamily(), "fruit");
        EXPECT_EQ(game->GetRoundPictures().size(), 8u);
        PlayRight(*game, 1);
        EXPECT_EQ(Shown(game->GetGauge()), 9) << c.name;
        EXPECT_EQ(g_history.GetLastScore(c.place, 4, 1), 9);
        game.reset();
    }
}

TEST_F(OddOneOutScreen, PicturesGoneDuringThePlayNeverStopTheGame)
{
    std::unique_ptr<CTestOddOneOut> game = StartGame();
    const std::vector<CString> first = game->GetRoundPictures();
    // Every word picture gone after the load: the round goes on without them, and the
    // next one, which can draw no word, plays the same pictures again.
    for (const char* word : {"apple", "milk", "cookie", "cake", "pear", "plum", "grapes", "lemon", "spoon", "cup", "pan",
                             "pot"})
        std::remove(File("main", std::string("Vocabulary/_Image/") + word + ".png").c_str());
    PlayRight(*game, 1);
    EXPECT_EQ(Shown(game->GetGauge()), 9);
    game->StartRound();
    game->DrawScreen();
    const std::vector<CString>& again = game->GetRoundPictures();
    EXPECT_EQ(std::multiset<CString>(again.begin(), again.end()), std::multiset<CString>(first.begin(), first.end()));
    EXPECT_EQ(game->GetCurrentPicture(), 0);
    EXPECT_EQ(game->GetPlacedCount(), 0);
    PlayRight(*game);
    EXPECT_TRUE(game->IsRoundComplete());
    EXPECT_EQ(Shown(game->GetGauge()), 10);
}

TEST_F(OddOneOutScreen, ContentThatCannotFillTheColumnsIsRefused)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"no description", [this] { std::remove(File("main", "Exercise/OddOneOut/OddOneOut.ini").c_str()); }},
        {"no presenter", [this] { std::remove(File("main", "Exercise/OddOneOut/_Image/DuckPhoto.png").c_str()); }},
        {"no group of the place",
         [this] { WriteDescription("[Group#1]\nArea=garden\nFamily1=fruit\nFamily2=tools\n", 5); }},
        {"too few allowed words", [this] {
             WriteDescription("[Group#1]\nArea=kitchen\nFamily1=fruit\nFamily2=tools\nBadWord1PNG=pear\n"
                              "BadWord2PNG=plum\n",
                              5);
         }},
        {"a family without picture", [this] { std::remove(File("main", "Vocabulary/_Image/tools.png").c_str()); }},
    };
    for (const Case& c : cases) {
        c.spoil();
        // Group 1 is the only one the cases leave, or the spoiled one.
        if (std::string(c.what) == "a family without picture")
            WriteDescription("[Group#1]\nArea=kitchen\nFamily1=fruit\nFamily2=tools\n", 5);
        std::unique_ptr<CTestOddOneOut> game(new CTestOddOneOut);
        EXPECT_FALSE(game->LoadScreen()) << c.what;
        game.reset();
        TearDown();
        SetUp();
    }
}

}  // namespace
