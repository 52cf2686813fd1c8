// The word search on the headless desktop: the park's family in the City (eight usable
// animals and a teddy bear the game leaves out), played by clicks on the letter tiles;
// mistakes, tiles played once, the countdown's end, spoken words at the third level, the
// World's board, and content that cannot make a board.
#include "../GameTestSupport.h"

#include <algorithm>
#include <set>
#include <string>

#include "app/services/Globals.h"
#include "content/Tables.h"
#include "content/Vocabulary.h"
#include "games/Words/Words.h"

using namespace gametest;

namespace {

const int kWordsId = 13;

class CTestWords : public CWords {
public:
    CTestWords() : CWords(nullptr, SCREEN_GAME, "Words") {}
    using CScreen::m_level;
    using CGameScreen::m_nMistakes;
};

const std::vector<std::string> kAnimals = {"dog",    "bird",     "frog",      "snail",     "rabbit",
                                           "hedgehog", "butterfly", "mouse",    "teddy bear"};

std::string Family(const std::vector<std::string>& words, const std::string& place)
{
    std::string text = "[Family1]\nNamePNG=park_animals\nDifficulty=1\nPlace=" + place +
                       "\nNameUK=Animals\nNameUS=Animals\n";
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        std::string key = words[i];
        key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
        text += "Word" + n + "PNG=" + key + "\nWord" + n + "UK=" + words[i] + "\nWord" + n + "US=" + words[i] +
                "\nWord" + n + "Loc=x\nWord" + n + "Article=a\n";
    }
    return text;
}

class WordsScreen : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        SetCurrentWorld(2);
        g_history.Reset();
        WriteText(File("main", "Exercise/Words/Words.ini"), "[BACKGROUND]\nFILE=Words\n[Timer]\nGameTime=5\n");
        picturetest::WritePng32(File("main", "Exercise/Words/_Image/Words.png"), 1024, 768,
                                [](int, int) { return picturetest::Rgba{200, 230, 200, 255}; });
        const struct {
            const char* name;
            int frames;
        } sheets[] = {{"Button1", 4}, {"Button2", 4}, {"Button3", 4}, {"Picture1", 1}, {"Picture2", 1},
                      {"Picture3", 1}, {"Picture4", 1}, {"Sprite1", 1}, {"Ani1", 11}};
        for (const auto& s : sheets)
            picturetest::WritePng32(File("main", std::string("Exercise/Words/_Image/") + s.name + ".png"), 53,
                                    53 * s.frames, [](int, int) { return picturetest::Rgba{250, 240, 200, 255}; });
        UseVocabulary(kAnimals, "park");
    }

    void TearDown() override
    {
        SetCurrentWorld(1);
        GameTest::TearDown();
    }

    void UseVocabulary(const std::vector<std::string>& words, const std::string& place)
    {
        const std::string name = GetCurrentWorld() == 3 ? "vocabulary_1.ini" : "vocabulary.ini";
        WriteText(File("main", "Vocabulary/" + name), "[Main]\nCDLevel=" + std::to_string(GetCurrentWorld()) +
                                                         "\n[Place1]\nNamePNG=" + place + "\nNameUK=" + place +
                                                         "\nNameUS=" + place + "\n" + Family(words, place));
        g_vocabulary.Load((m_dir + "/main/Vocabulary").c_str(), 0);
        g_currentPlace = GetPlaceIndex(place.c_str());
    }

    static std::unique_ptr<CTestWords> StartWords(int level = 1)
    {
        return StartGame<CTestWords>(level);
    }

    static void ClickTile(CWords& game, int column, int row) { ClickButton(game, game.GetTile(column, row)); }

    // Every cell that belongs to a word, clicked once.
    static void FindEveryWord(CWords& game)
    {
        for (int row = 0; row < kWordsSide; ++row)
            for (int column = 0; column < kWordsSide; ++column)
                if (game.GetGrid().cellWords[column][row][0] != kWordsEmpty && !game.IsPlayed(column, row))
                    ClickTile(game, column, row);
    }

    // A cell of no word, or -1, -1.
    static void FillerCell(const CWords& game, int& column, int& row)
    {
        column = row = -1;
        for (int r = 0; r < kWordsSide && column < 0; ++r)
            for (int c = 0; c < kWordsSide && column < 0; ++c)
                if (game.GetGrid().cellWords[c][r][0] == kWordsEmpty) {
                    column = c;
                    row = r;
                }
    }
};

TEST_F(WordsScreen, TheCityBoardIsTheFamilysEightWordsFoundToTheGauge)
{
    ClockDriver clock(25);
    std::unique_ptr<CTestWords> game = StartWords();
    EXPECT_EQ(game->GetFamily(), "park_animals");
    ASSERT_EQ(game->GetWordTexts().size(), 8u);
    const std::set<std::string> expected(kAnimals.begin(), kAnimals.end() - 1);
    std::set<std::string> texts;
    for (const CString& text : game->GetWordTexts())
        texts.insert(LPCSTR(text));
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(game->GetTileCount(), 100);
    EXPECT_EQ(game->GetWordButtonCount(), 8);
    EXPECT_EQ(game->GetSubLevel(), 1);
    EXPECT_FALSE(game->IsTimed());

    // A letter of no word is a mistake; clicked again it is played already.
    int column = -1, row = -1;
    FillerCell(*game, column, row);
    ASSERT_GE(column, 0);
    ClickTile(*game, column, row);
    EXPECT_EQ(game->m_nMistakes, 1);
    EXPECT_TRUE(game->IsPlayed(column, row));
    EXPECT_FALSE(game->GetTile(column, row)->IsWindowEnabled());
    ClickTile(*game, column, row);
    EXPECT_EQ(game->m_nMistakes, 1);

    FindEveryWord(*game);
    EXPECT_EQ(game->GetWordsFound(), 8);
    for (int w = 0; w < 8; ++w)
        EXPECT_EQ(game->GetLettersFound(w), game->GetWordTexts()[size_t(w)].GetLength());
    EXPECT_EQ(Shown(game->GetGauge()), 9);
    EXPECT_EQ(g_history.GetPlayCount(g_currentPlace, kWordsId, 1), 1);
    EXPECT_EQ(g_history.GetLastScore(g_currentPlace, kWordsId, 1), 9);
}

// The last missing letter of two crossing words, clicked once, completes both.
TEST_F(WordsScreen, ACrossingCellCompletesBothItsWords)
{
    ClockDriver clock(25);
    std::unique_ptr<CTestWords> game = StartWords();
    const WordsGrid& grid = game->GetGrid();
    auto shared = [&](int a, int b) {
        int cells = 0;
        for (int i = 0; i < 100; ++i)
            cells += IsWordInCell(grid, i % 10, i / 10, a) && IsWordInCell(grid, i % 10, i / 10, b) ? 1 : 0;
        return cells;
    };
    int crossing = -1, first = -1, second = -1;
    for (int i = 0; i < 100 && crossing < 0; ++i) {
        const BYTE* slots = grid.cellWords[i % 10][i / 10];
        if (slots[1] != kWordsEmpty && slots[2] == kWordsEmpty && shared(slots[0], slots[1]) == 1) {
            crossing = i;
            first = slots[0];
            second = slots[1];
        }
    }
    ASSERT_GE(crossing, 0) << "no two words cross once";
    for (int i = 0; i < 100; ++i)
        if (i != crossing && (IsWordInCell(grid, i % 10, i / 10, first) || IsWordInCell(grid, i % 10, i / 10, second)))
            ClickTile(*game, i % 10, i / 10);
    ASSERT_FALSE(game->IsWordComplete(first));
    ASSERT_FALSE(game->IsWordComplete(second));
    const int before = game->GetWordsFound();
    ClickTile(*game, crossing % 10, crossing / 10);
    EXPECT_TRUE(game->IsWordComplete(first));
    EXPECT_TRUE(game->IsWordComplete(second));
    EXPECT_EQ(game->GetWordsFound(), before + 2);
    EXPECT_EQ(game->m_nMistakes, 0);
}

TEST_F(WordsScreen, APlayedTileStaysPlayedThroughAPause)
{
    ClockDriver clock(25);
    std::unique_ptr<CTestWords> game = StartWords();
    ClickTile(*game, 0, 0);
    ClickTile(*game, 1, 0);
    game->Pause();
    game->Resume();
    EXPECT_FALSE(game->GetTile(0, 0)->IsWindowEnabled());
    EXPECT_FALSE(game->GetTile(1, 0)->IsWindowEnabled());
    EXPECT_TRUE(game->GetTile(2, 0)->IsWindowEnabled());
}

TEST_F(WordsScreen, ButtonsByGameLevel)
{
    ClockDriver clock(25);
    const struct {
        int level;
        int wordButtons;
        bool robot;
    } cases[] = {{1, 8, false}, {2, 8, true}, {3, 0, false}};
    for (const auto& c : cases) {
        std::unique_ptr<CTestWords> game = StartWords(c.level);
        EXPECT_EQ(game->GetWordButtonCount(), c.wordButtons) << c.level;
        EXPECT_EQ(bool(game->GetRobotButton().IsWindowEnabled()), c.robot) << c.level;
        EXPECT_TRUE(game->GetFamilyArea().IsWindowEnabled()) << c.level;
    }
}

// With every letter still missing the time-up's penalty is 10: the lowest score.
TEST_F(WordsScreen, TheCountdownEndsOnTheTickAfterZeroAndRevealsEveryWord)
{
    ClockDriver clock(25);
    Played(g_currentPlace, kWordsId, 7);
    std::unique_ptr<CTestWords> game = StartWords();
    ASSERT_EQ(game->GetSubLevel(), 3);
    ASSERT_TRUE(game->IsTimed());
    EXPECT_EQ(game->GetTimeLeft(), 5);
    Tick(5);
    EXPECT_EQ(Shown(game->GetGauge()), -1);
    Tick(1);
    EXPECT_EQ(game->GetWordsFound(), 8);
    EXPECT_EQ(game->m_nMistakes, 10);
    EXPECT_EQ(Shown(game->GetGauge()), 1);
    for (int row = 0; row < kWordsSide; ++row)
        for (int column = 0; column < kWordsSide; ++column)
            EXPECT_TRUE(game->IsPlayed(column, row));
}

TEST(WordsTimeUp, ThePenaltyIsTheMissingShareOfTenRoundedDown)
{
    const int cases[][3] = {{44, 44, 10}, {0, 44, 0}, {22, 44, 5}, {4, 44, 0}, {5, 44, 1}, {43, 44, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(WordsTimeUpPenalty(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

// Every word found is said: heard at once it costs nothing, never heard three mistakes.
TEST_F(WordsScreen, SpokenWordsAtTheThirdLevelCostTheirRefusedTries)
{
    ClockDriver clock(25);
    UseRecognizer();
    std::unique_ptr<CTestWords> game = StartWords(3);
    std::vector<std::pair<WORD, short>> answers = {{0, 15}, {0, 2}, {0, 3}, {0, 4}};
    answers.insert(answers.end(), 6, {0, 15});
    AnswerNextTurns(answers);
    FindEveryWord(*game);
    EXPECT_EQ(game->GetWordsFound(), 8);
    EXPECT_EQ(Shown(game->GetGauge()), 7);
}

TEST_F(WordsScreen, TheWorldBoardTakesItsThreeStones)
{
    ClockDriver clock(25);
    SetCurrentWorld(3);
    g_history.Reset();
    UseVocabulary(kAnimals, "jungle");
    std::unique_ptr<CTestWords> game = StartWords();
    std::set<int> looks;
    for (int i = 0; i < 100; ++i)
        looks.insert(game->GetTileLook(i % 10, i / 10));
    EXPECT_LE(*looks.rbegin(), 2);
    EXPECT_GE(*looks.begin(), 0);
    FindEveryWord(*game);
    EXPECT_EQ(Shown(game->GetGauge()), 10);
}

// The place's only family was the board before, yet the next board has nothing else: it
// takes that family again rather than looking for another one for ever.
TEST_F(WordsScreen, AOneFamilyPlaceGivesItsWordsAgain)
{
    ClockDriver clock(25);
    std::unique_ptr<CTestWords> game = StartWords();
    FindEveryWord(*game);
    game->StartRound();
    EXPECT_EQ(game->GetFamily(), "park_animals");
    EXPECT_EQ(game->GetWordsFound(), 0);
    EXPECT_EQ(game->m_nMistakes, 0);
    EXPECT_FALSE(game->IsPlayed(0, 0));
}

TEST_F(WordsScreen, ContentThatMakesNoBoardFailsTheLoad)
{
    const struct {
        const char* what;
        int world;
        std::vector<std::string> words;
        std::string place;
        const char* missing;
    } cases[] = {
        {"the Home", 1, kAnimals, "kitchen", nullptr},
        {"seven usable words", 2, {"dog", "bird", "frog", "snail", "rabbit", "hedgehog", "Mouse", "teddy bear"},
         "park", nullptr},
        {"eight long words", 2,
         {"watermelon", "strawberry", "pineapples", "crocodiles", "butterfly", "helicopter", "blackboard",
          "television"},
         "park", nullptr},
        {"no family here", 2, kAnimals, "circus", "park"},
        {"no tile look", 2, kAnimals, "park", "Exercise/Words/_Image/Button1.png"},
    };
    for (const auto& c : cases) {
        SetCurrentWorld(c.world);
        UseVocabulary(c.words, c.place);
        if (c.missing && std::string(c.missing) == "park")
            g_currentPlace = GetPlaceIndex("park");
        else if (c.missing)
            std::remove(File("main", c.missing).c_str());
        std::unique_ptr<CTestWords> game(new CTestWords);
        EXPECT_FALSE(game->LoadScreen()) << c.what;
    }
}

}  // namespace
