// The Scrabble screen on the headless desktop, in the City: the market's five words make
// the crossword. Played by clicks on the pile, the cells and the dustbin; the robot's turns,
// mistakes, the countdown's finish, spoken letters at the third level, thin content.
#include "../GameTestSupport.h"

#include <algorithm>
#include <string>

#include "app/services/Globals.h"
#include "content/Vocabulary.h"
#include "games/ScrabbleGame/ScrabbleGame.h"
#include "img/Bitmap.h"
#include "img/Body.h"

using namespace gametest;

namespace {

const int kScrabbleId = 12;
const int kMarket = 12;

class CTestScrabble : public CScrabbleGame {
public:
    CTestScrabble() : CScrabbleGame(nullptr, SCREEN_GAME, "ScrabbleGame") {}
    using CScreen::m_level;
    using CGameScreen::m_nMistakes;
};

std::string Family(const std::vector<std::string>& words, const std::string& place)
{
    std::string text = "[Family1]\nNamePNG=market_things\nDifficulty=1\nPlace=" + place + "\nNameUK=Market\nNameUS=Market\n";
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        text += "Word" + n + "PNG=" + words[i] + "\nWord" + n + "UK=" + words[i] + "\nWord" + n + "US=" + words[i] +
                "\nWord" + n + "Loc=x\nWord" + n + "Article=a\n";
    }
    return text;
}

class ScrabbleScreen : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The progress record's table follows the world's places.
        SetCurrentWorld(2);
        g_history.Reset();
        std::string alphabet = "[ALPHABET]\n";
        for (int i = 0; i < 26; ++i)
            alphabet += "LETTRE" + std::to_string(i + 1) + "=" + std::string(1, char('A' + i)) + "\n";
        WriteText(File("main", "Exercise/ScrabbleGame/ScrabbleGame.ini"),
                  "[BACKGROUND]\nFILE=ScrabbleGame\n[Timer]\nGameTime=5\n" + alphabet);
        picturetest::WritePng32(File("main", "Exercise/ScrabbleGame/_Image/ScrabbleGame.png"), 1024, 768,
                                [](int, int) { return picturetest::Rgba{230, 200, 160, 255}; });
        const struct {
            const char* name;
            int frames;
        } sheets[] = {{"Drop", 4}, {"Ani1", 10}, {"Ani2", 10}, {"Picture1", 1}, {"Picture2", 1}, {"Sprite1", 1},
                      {"Sprite2", 1}};
        for (const auto& s : sheets)
            picturetest::WritePng32(File("main", std::string("Exercise/ScrabbleGame/_Image/") + s.name + ".png"), 48,
                                    48 * s.frames, [](int, int) { return picturetest::Rgba{250, 220, 60, 255}; });
        UseVocabulary({"banana", "carrot", "cheese", "bread", "lemon"});
        g_currentPlace = kMarket;
    }

    void TearDown() override
    {
        SetCurrentWorld(1);
        GameTest::TearDown();
    }

    void UseVocabulary(const std::vector<std::string>& words, const std::string& place = "market")
    {
        // The World's main vocabulary file has a name of its own.
        const std::string name = GetCurrentWorld() == 3 ? "vocabulary_1.ini" : "vocabulary.ini";
        WriteText(File("main", "Vocabulary/" + name), "[Main]\nCDLevel=" + std::to_string(GetCurrentWorld()) +
                                                         "\n[Place1]\nNamePNG=" + place + "\nNameUK=" + place +
                                                         "\nNameUS=" + place + "\n" + Family(words, place));
        g_vocabulary.Load((m_dir + "/main/Vocabulary").c_str(), 0);
    }

    static void Played(int count)
    {
        for (int i = 0; i < count; ++i)
            g_history.AddPlay(kMarket, kScrabbleId, 1);
    }

    static std::unique_ptr<CTestScrabble> StartGame(int level = 0)
    {
        std::unique_ptr<CTestScrabble> game(new CTestScrabble);
        EXPECT_TRUE(game->Start());
        Pump();
        if (level) {
            game->m_level = level;
            game->StartRound();
        }
        game->DrawScreen();
        return game;
    }

    static void Click(CScrabbleGame& game, CImageButton* button)
    {
        game.OnCommand(MAKEWPARAM(CImageButton::GetCommandID(), BUTTON_NOTIFY_CLICK), button->GetId());
    }

    static BYTE Current(const CScrabbleGame& game) { return game.GetLetters()[size_t(game.GetLetterIndex())]; }

    static BOOL IsDistractor(const CScrabbleGame& game, BYTE letter)
    {
        const auto& d = game.GetDistractors();
        return std::find(d.begin(), d.end(), letter) != d.end();
    }

    // The child's right answer for the letter in play: its free cell, or the dustbin.
    static void PlayRight(CScrabbleGame& game)
    {
        Click(game, &game.GetPileButton());
        const BYTE letter = Current(game);
        int column = -1, row = -1;
        if (FindFreeScrabbleCell(game.GetBoard(), Placed(game), letter, column, row))
            Click(game, game.FindCellButton(column, row));
        else
            Click(game, &game.GetDustbinButton());
    }

    static std::vector<BYTE> Placed(const CScrabbleGame& game)
    {
        std::vector<BYTE> placed(kScrabbleCells, 0);
        for (int r = 0; r < kScrabbleSide; ++r)
            for (int c = 0; c < kScrabbleSide; ++c)
                placed[size_t(r * kScrabbleSide + c)] = BYTE(game.IsPlaced(c, r));
        return placed;
    }

    static int PlacedCount(const CScrabbleGame& game)
    {
        const std::vector<BYTE> placed = Placed(game);
        return int(std::count(placed.begin(), placed.end(), 1));
    }
};

TEST_F(ScrabbleScreen, TheRoundIsTheMarketCrosswordWithItsDistractors)
{
    ClockDriver clock(25);
    std::unique_ptr<CTestScrabble> game = StartGame();
    ASSERT_EQ(game->GetWords().size(), 5u);
    // 30 letters less the four crossings; 24 / 3 distractors from the 13 letters outside.
    EXPECT_EQ(game->GetCellCount(), 24);
    EXPECT_EQ(game->GetDistractors().size(), 8u);
    EXPECT_EQ(game->GetLetters().size(), 32u);
    EXPECT_EQ(game->GetAlphabet().size(), 26u);
    EXPECT_EQ(game->GetAlphabet()[0], 'a');
    for (BYTE d : game->GetDistractors())
        EXPECT_EQ(std::string("bcdehlmnorst").find(char(d)), std::string::npos) << char(d);
    EXPECT_EQ(game->GetFamily(), "market_things");
    EXPECT_EQ(game->GetTurn(), 0);
    EXPECT_FALSE(game->IsTileInPlay());
}

TEST_F(ScrabbleScreen, AfterTheChildsRightActionTheRobotPlaysTheNextLetter)
{
    ClockDriver clock(25);
    std::unique_ptr<CTestScrabble> game = StartGame();
    const BYTE first = Current(*game);
    const BYTE second = game->GetLetters()[1];
    const int expected = int(!IsDistractor(*game, first)) + int(!IsDistractor(*game, second));
    PlayRight(*game);
    EXPECT_EQ(game->GetLetterIndex(), 2);
    EXPECT_EQ(game->GetTurn(), 0);
    EXPECT_EQ(PlacedCount(*game), expected);
    EXPECT_EQ(game->m_nMistakes, 0);
    EXPECT_FALSE(game->IsTileInPlay());
}

TEST_F(ScrabbleScreen, WrongClicksAreMistakesAndTheRoundEndsOnTheGauge)
{
    ClockDriver clock(25);
    std::unique_ptr<CTestScrabble> game = StartGame();
    // A cell before any tile is taken.
    Click(*game, game->GetCellButton(0));
    EXPECT_EQ(game->m_nMistakes, 1);
    // The dustbin with a crossword letter, and a cell of another letter.
    while (IsDistractor(*game, Current(*game)))
        PlayRight(*game);
    Click(*game, &game->GetPileButton());
    ASSERT_TRUE(game->IsTileInPlay());
    // A second pile click while the tile is in play only reproaches.
    Click(*game, &game->GetPileButton());
    Click(*game, &game->GetDustbinButton());
    EXPECT_EQ(game->m_nMistakes, 2);
    const BYTE letter = Current(*game);
    CImageButton* other = nullptr;
    for (int c = 0; c < kScrabbleSide && !other; ++c)
        for (int r = 0; r < kScrabbleSide && !other; ++r) {
            const BYTE cell = game->GetBoard().grid[c * kScrabbleSide + r];
            if (cell != kScrabbleNoCell && cell != letter)
                other = game->FindCellButton(c, r);
        }
    ASSERT_NE(other, nullptr);
    Click(*game, other);
    EXPECT_EQ(game->m_nMistakes, 3);
    EXPECT_TRUE(game->IsTileInPlay());
    while (Shown(game->GetGauge()) < 0 && game->GetLetterIndex() < int(game->GetLetters().size()))
        PlayRight(*game);
    EXPECT_EQ(game->GetCompletedWords(), 5);
    EXPECT_EQ(PlacedCount(*game), 24);
    const int expected = game->GetChildWords() < 3 ? (10 - 3) / 2 : 10 - 3;
    EXPECT_EQ(Shown(game->GetGauge()), expected);
    EXPECT_EQ(g_history.GetPlayCount(kMarket, kScrabbleId, 1), 1);
    EXPECT_EQ(g_history.GetLastScore(kMarket, kScrabbleId, 1), expected);
}

TEST_F(ScrabbleScreen, AFilledCellClickedAgainAfterAPauseIsAMistake)
{
    ClockDriver clock(25);
    std::unique_ptr<CTestScrabble> game = StartGame();
    while (PlacedCount(*game) == 0)
        PlayRight(*game);
    int column = -1, row = -1;
    for (int c = 0; c < kScrabbleSide && column < 0; ++c)
        for (int r = 0; r < kScrabbleSide && column < 0; ++r)
            if (game->IsPlaced(c, r)) {
                column = c;
                row = r;
            }
    game->Pause();
    game->Resume();
    EXPECT_TRUE(game->FindCellButton(column, row)->IsWindowEnabled());
    const int mistakes = game->m_nMistakes;
    Click(*game, &game->GetPileButton());
    Click(*game, game->FindCellButton(column, row));
    EXPECT_EQ(game->m_nMistakes, mistakes + 1);
    EXPECT_TRUE(game->IsTileInPlay());
}

TEST_F(ScrabbleScreen, TheTimeUpFillsTheCrosswordAndChargesOnePerTenLetters)
{
    Played(7);
    std::unique_ptr<CTestScrabble> game = StartGame();
    ASSERT_EQ(game->GetSubLevel(), 3);
    ASSERT_TRUE(game->IsTimed());
    EXPECT_EQ(game->GetTimeLeft(), 5);
    Tick(5);
    EXPECT_EQ(Shown(game->GetGauge()), -1);
    Tick(1);
    // The game placed all 24 letters: 2 mistakes; no word was the child's: (10 - 2) / 2.
    EXPECT_EQ(PlacedCount(*game), 24);
    EXPECT_EQ(game->GetCompletedWords(), 5);
    EXPECT_EQ(game->GetChildWords(), 0);
    EXPECT_EQ(Shown(game->GetGauge()), 4);
}

TEST_F(ScrabbleScreen, SpokenLettersAtTheThirdLevelCostTheirRefusedTries)
{
    ClockDriver clock(25);
    UseRecognizer();
    std::unique_ptr<CTestScrabble> game = StartGame(3);
    while (IsDistractor(*game, Current(*game)))
        PlayRight(*game);
    ASSERT_EQ(game->m_nMistakes, 0);
    // Refused twice, then heard: two mistakes, the letter placed.
    AnswerNextTurns({{0, 5}, {0, 8}, {0, 15}});
    const int placed = PlacedCount(*game);
    PlayRight(*game);
    EXPECT_EQ(game->m_nMistakes, 2);
    EXPECT_GE(PlacedCount(*game), placed + 1);
    // Never heard: three mistakes, placed anyway.
    while (IsDistractor(*game, Current(*game)))
        PlayRight(*game);
    AnswerNextTurns({{0, 2}, {0, 3}, {0, 4}});
    const int before = PlacedCount(*game);
    PlayRight(*game);
    EXPECT_EQ(game->m_nMistakes, 5);
    EXPECT_GE(PlacedCount(*game), before + 1);
}

TEST_F(ScrabbleScreen, TheRobotButtonServesTheSecondLevelOnly)
{
    ClockDriver clock(25);
    for (int level : {1, 2, 3}) {
        std::unique_ptr<CTestScrabble> game = StartGame(level);
        EXPECT_EQ(bool(game->GetRobotButton().IsWindowEnabled()), level == 2) << level;
        game->Pause();
        EXPECT_FALSE(game->GetRobotButton().IsWindowEnabled()) << level;
    }
}

// The place's only family is not the one before, yet the next board has nothing else: it
// takes that family again rather than looking for another one for ever.
TEST_F(ScrabbleScreen, AOneFamilyPlaceGivesItsCrosswordAgain)
{
    ClockDriver clock(25);
    std::unique_ptr<CTestScrabble> game = StartGame();
    const CString family = game->GetFamily();
    game->StartRound();
    EXPECT_EQ(game->GetFamily(), family);
    EXPECT_EQ(game->GetWords().size(), 5u);
    EXPECT_EQ(game->GetCellCount(), 24);
    EXPECT_EQ(game->GetLetterIndex(), 0);
    EXPECT_EQ(game->m_nMistakes, 0);
}

// The World: the stars call the child, the dustbin shows only while open (one frame).
TEST_F(ScrabbleScreen, TheWorldPlaysARoundToTheGauge)
{
    ClockDriver clock(25);
    SetCurrentWorld(3);
    g_history.Reset();
    picturetest::WritePng32(File("main", "Exercise/ScrabbleGame/_Image/Drop.png"), 120, 100,
                            [](int, int) { return picturetest::Rgba{90, 160, 90, 255}; });
    picturetest::WritePng32(File("main", "Exercise/ScrabbleGame/_Image/Ani1.png"), 60, 60 * 6,
                            [](int, int) { return picturetest::Rgba{250, 220, 60, 255}; });
    UseVocabulary({"banana", "carrot", "cheese", "bread", "lemon"}, "forest");
    g_currentPlace = 19;
    std::unique_ptr<CTestScrabble> game = StartGame();
    EXPECT_EQ(game->GetCellCount(), 24);
    while (Shown(game->GetGauge()) < 0 && game->GetLetterIndex() < int(game->GetLetters().size()))
        PlayRight(*game);
    EXPECT_EQ(game->GetCompletedWords(), 5);
    EXPECT_EQ(game->m_nMistakes, 0);
    EXPECT_EQ(Shown(game->GetGauge()), game->GetChildWords() < 3 ? 5 : 10);
    EXPECT_FALSE(game->IsDustbinOpen());
}

TEST_F(ScrabbleScreen, ContentThatMakesNoCrosswordFailsTheLoad)
{
    const struct {
        const char* what;
        int world;
        std::vector<std::string> words;
        bool dropMissing;
    } cases[] = {
        {"the Home", 1, {"banana", "carrot", "cheese", "bread", "lemon"}, false},
        {"four words", 2, {"banana", "carrot", "cheese", "bread"}, false},
        {"no shared letter", 2, {"abc", "def", "ghi", "jkl", "mno"}, false},
        {"words of other letters", 2, {"banana", "carrot", "cheese", "Bread", "ice cream"}, false},
        {"no dustbin", 2, {"banana", "carrot", "cheese", "bread", "lemon"}, true},
    };
    for (const auto& c : cases) {
        SetCurrentWorld(c.world);
        UseVocabulary(c.words);
        if (c.dropMissing)
            std::remove(File("main", "Exercise/ScrabbleGame/_Image/Drop.png").c_str());
        std::unique_ptr<CTestScrabble> game(new CTestScrabble);
        EXPECT_FALSE(game->LoadScreen()) << c.what;
    }
}

TEST(ScrabbleTile, TheLetterTurnsOpaqueOnlyWhereItIsWritten)
{
    // Clear corners of (0, 0, 0, 0), as a rounded tile has, around a grey middle.
    ImgBitmap tile(64, 64, 32, TRUE);
    for (int y = 0; y < 64; ++y) {
        BYTE* row = tile.GetBody()->Row(y);
        for (int x = 0; x < 64; ++x) {
            const bool corner = (x < 10 || x >= 54) && (y < 10 || y >= 54);
            const BYTE value = corner ? 0 : 200;
            row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = value;
            row[4 * x + 3] = corner ? 0 : 255;
        }
    }
    WriteLetterOnTile(tile, 'm', 40);
    int dark = 0;
    for (int y = 0; y < 64; ++y) {
        const BYTE* row = tile.GetBody()->Row(y);
        for (int x = 0; x < 64; ++x) {
            const bool corner = (x < 10 || x >= 54) && (y < 10 || y >= 54);
            if (corner) {
                ASSERT_EQ(row[4 * x + 3], 0) << x << "," << y;
            }
            if (row[4 * x + 3] == 255 && row[4 * x] < 60)
                ++dark;
        }
    }
    EXPECT_GT(dark, 20);
}

}  // namespace
