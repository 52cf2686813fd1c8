// The memory game: its rules (pairs wanted, score, card places, robot cards) and the screen
// on the headless desktop at Home, with a place of two families (four and three pictured
// words), played by clicks on the card buttons.
#include "../GameTestSupport.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "content/Vocabulary.h"
#include "games/MemoryGame/MemoryGame.h"

using namespace gametest;

namespace {

TEST(MemoryRules, PairsWantedByWorldAndSubLevel)
{
    const int cases[][3] = {{1, 1, 6}, {1, 2, 8}, {1, 3, 10}, {2, 1, 8}, {2, 2, 10}, {3, 3, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(MemoryPairsWanted(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

TEST(MemoryRules, ErrorsUpToHalfThePairsAreForgivenAndRevealedPairsCost)
{
    // pairs, errors, revealed, score before clamping, score shown
    const int cases[][5] = {
        {6, 3, 0, 10, 10}, {6, 0, 0, 10, 10}, {6, 5, 0, 8, 8}, {6, 9, 0, 4, 4},  {2, 1, 0, 10, 10},
        {2, 2, 0, 9, 9},   {1, 1, 0, 9, 9},   {6, 0, 4, 6, 6},  {6, 20, 1, -8, 1}, {5, 2, 0, 10, 10},
        {5, 3, 0, 9, 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MemoryScore(c[0], c[1], c[2]), c[3]) << c[0] << " pairs, " << c[1] << " errors";
        EXPECT_EQ(CGameScreen::ClampScore(MemoryScore(c[0], c[1], c[2])), c[4]);
    }
}

TEST(MemoryRules, CardPlacesAreDistinctGridPlaces)
{
    const int cases[][2] = {{12, 20}, {20, 20}, {24, 24}, {16, 24}, {2, 20}};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        srand(seed);
        for (const auto& c : cases) {
            const std::vector<int> places = DrawCardPlaces(c[0], c[1]);
            ASSERT_EQ(int(places.size()), c[0]);
            EXPECT_EQ(std::set<int>(places.begin(), places.end()).size(), places.size());
            for (int p : places) {
                EXPECT_GE(p, 0);
                EXPECT_LT(p, c[1]);
            }
        }
    }
    EXPECT_TRUE(DrawCardPlaces(21, 20).empty());
}

TEST(MemoryRules, OneRobotCardPerPair)
{
    const std::vector<int> cards = {2, 0, 1, 0, 3, 2, 1, 3};
    std::set<std::vector<int>> seen;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        srand(seed);
        const std::vector<int> robots = ChooseRobotCards(cards);
        ASSERT_EQ(robots.size(), 4u);
        std::set<int> words;
        for (int r : robots)
            words.insert(cards[size_t(r)]);
        EXPECT_EQ(words.size(), 4u);
        // In the order of the pairs' first cards: 2, 0, 1, 3.
        const int order[] = {2, 0, 1, 3};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(cards[size_t(robots[i])], order[i]);
        seen.insert(robots);
    }
    EXPECT_GT(seen.size(), 1u);
}

class CTestMemoryGame : public CMemoryGame {
public:
    CTestMemoryGame() : CMemoryGame(nullptr, SCREEN_GAME, "MemoryGame") {}
    using CScreen::m_level;
};

class MemoryGameScreen : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        WriteDescription(10);
        picturetest::WritePng32(File("main", "Exercise/MemoryGame/_Image/MemoryGame.png"), 1024, 768,
                                [](int, int) { return picturetest::Rgba{60, 120, 180, 255}; });
        for (const char* name : {"carte", "blank", "clouds"})
            picturetest::WritePng32(File("main", std::string("Exercise/MemoryGame/_Image/") + name + ".png"),
                                    std::string(name) == "carte" ? 129 : 103, std::string(name) == "carte" ? 154 : 136,
                                    [](int, int) { return picturetest::Rgba{230, 220, 200, 255}; });
        for (const char* word : {"sofa", "lamp", "cat", "tv", "bath", "soap", "sponge", "room", "wash"})
            picturetest::WritePng32(File("main", std::string("Vocabulary/_Image/") + word + ".png"), 176, 144,
                                    [](int, int) { return picturetest::Rgba{200, 40, 40, 255}; });
        WriteVocabulary(
            "[Family1]\nNamePNG=room\nDifficulty=1\nPlace=livingroom\nNameUK=Room\nNameUS=Room\n"
            "Word1PNG=sofa\nWord1UK=sofa\nWord2PNG=lamp\nWord2UK=lamp\nWord3PNG=cat\nWord3UK=cat\n"
            "Word4PNG=tv\nWord4UK=television\n"
            "[Family2]\nNamePNG=wash\nDifficulty=1\nPlace=livingroom\nNameUK=Wash\nNameUS=Wash\n"
            "Word1PNG=bath\nWord1UK=bath\nWord2PNG=soap\nWord2UK=soap\nWord3PNG=sponge\nWord3UK=sponge\n");
        g_currentPlace = 1;
    }

    void WriteDescription(int gameTime)
    {
        WriteText(File("main", "Exercise/MemoryGame/MemoryGame.ini"),
                  "[BACKGROUND]\nFILE=MemoryGame\n[Timer]\nGameTime=" + std::to_string(gameTime) + "\n");
    }

    void WriteVocabulary(const std::string& families)
    {
        WriteText(File("main", "Vocabulary/vocabulary.ini"),
                  "[Main]\nCDLevel=1\n[Place1]\nNamePNG=livingroom\nNameUK=living room\nNameUS=living room\n" +
                      families);
        g_vocabulary.Load((m_dir + "/main/Vocabulary").c_str(), 0);
    }

    static void Played(int count, int level = 1)
    {
        for (int i = 0; i < count; ++i)
            g_history.AddPlay(1, 5, level);
    }

    static std::unique_ptr<CTestMemoryGame> StartGame(int level = 1) { return GameTest::StartGame<CTestMemoryGame>(level); }

    static void Click(CMemoryGame& game, CImageButton* button) { ClickButton(game, button); }

    static void ClickCard(CMemoryGame& game, int card) { Click(game, game.GetCardButton(card)); }

    // The two cards of each word, in the order of the words.
    static std::vector<std::pair<int, int>> Pairs(const CMemoryGame& game)
    {
        std::map<int, std::vector<int>> byWord;
        for (size_t i = 0; i < game.GetCards().size(); ++i)
            byWord[game.GetCards()[i]].push_back(int(i));
        std::vector<std::pair<int, int>> pairs;
        for (const auto& w : byWord) {
            EXPECT_EQ(w.second.size(), 2u) << "word " << w.first;
            if (w.second.size() == 2)
                pairs.push_back({w.second[0], w.second[1]});
        }
        return pairs;
    }

    // A card of another word than the card's.
    static int OtherWordCard(const CMemoryGame& game, int card)
    {
        for (size_t i = 0; i < game.GetCards().size(); ++i)
            if (game.GetCards()[i] != game.GetCards()[size_t(card)])
                return int(i);
        return -1;
    }
};

TEST_F(MemoryGameScreen, EveryWordLiesOnTwoCardsOfDistinctPlaces)
{
    for (int plays : {0, 3, 7}) {
        g_history.Reset();
        Played(plays);
        std::unique_ptr<CTestMemoryGame> game = StartGame();
        // Six, eight or ten pairs wanted at Home: the family has four or three words.
        const int words = game->GetFamily() == "room" ? 4 : 3;
        EXPECT_EQ(game->GetPairCount(), words) << plays;
        EXPECT_EQ(int(game->GetCards().size()), 2 * words);
        EXPECT_EQ(Pairs(*game).size(), size_t(words));
        const std::vector<int>& places = game->GetCardPlaces();
        EXPECT_EQ(std::set<int>(places.begin(), places.end()).size(), places.size());
        for (int p : places)
            EXPECT_LT(p, 20);
        EXPECT_EQ(game->IsTimed(), plays >= 7 ? TRUE : FALSE);
    }
}

TEST_F(MemoryGameScreen, ABoardNeverRepeatsThePreviousFamily)
{
    std::unique_ptr<CTestMemoryGame> game = StartGame();
    CString previous = game->GetFamily();
    for (int round = 0; round < 8; ++round) {
        game->StartRound();
        EXPECT_NE(game->GetFamily(), previous) << round;
        previous = game->GetFamily();
    }
}

TEST_F(MemoryGameScreen, APlaceWithOneFamilyPlaysItAgain)
{
    WriteVocabulary("[Family1]\nNamePNG=room\nDifficulty=1\nPlace=livingroom\nNameUK=Room\nNameUS=Room\n"
                    "Word1PNG=sofa\nWord1UK=sofa\nWord2PNG=lamp\nWord2UK=lamp\n");
    std::unique_ptr<CTestMemoryGame> game = StartGame();
    EXPECT_EQ(game->GetPairCount(), 2);
    game->StartRound();
    EXPECT_EQ(game->GetFamily(), "room");
    EXPECT_EQ(game->GetPairCount(), 2);
}

TEST_F(MemoryGameScreen, WrongTriesBeyondHalfThePairsCostAPointEach)
{
    // With four pairs two wrong tries are forgiven; with three, one.
    for (int wrong : {0, 1, 2, 3, 5}) {
        g_history.Reset();
        std::unique_ptr<CTestMemoryGame> game = StartGame();
        const std::vector<std::pair<int, int>> pairs = Pairs(*game);
        for (int k = 0; k < wrong; ++k) {
            ClickCard(*game, pairs[0].first);
            ClickCard(*game, OtherWordCard(*game, pairs[0].first));
        }
        EXPECT_EQ(game->GetFirstCard(), -1);
        for (const auto& p : pairs) {
            ClickCard(*game, p.first);
            ClickCard(*game, p.second);
        }
        const int half = int(pairs.size()) / 2;
        const int expected = wrong <= half ? 10 : 10 + half - wrong;
        EXPECT_EQ(Shown(game->GetGauge()), expected) << wrong << " wrong tries, " << pairs.size() << " pairs";
        EXPECT_EQ(g_history.GetPlayCount(1, 5, 1), 1);
        EXPECT_EQ(g_history.GetLastScore(1, 5, 1), expected);
    }
}

TEST_F(MemoryGameScreen, ClicksOnTheTurnedOrAFoundCardChangeNothing)
{
    std::unique_ptr<CTestMemoryGame> game = StartGame();
    const std::vector<std::pair<int, int>> pairs = Pairs(*game);
    ClickCard(*game, pairs[0].first);
    ClickCard(*game, pairs[0].first);
    EXPECT_EQ(game->GetFirstCard(), pairs[0].first);
    ClickCard(*game, pairs[0].second);
    EXPECT_TRUE(game->IsFound(game->GetCards()[size_t(pairs[0].first)]));
    ClickCard(*game, pairs[0].second);
    ClickCard(*game, pairs[0].first);
    EXPECT_EQ(game->GetFirstCard(), -1);
    for (size_t i = 1; i < pairs.size(); ++i) {
        ClickCard(*game, pairs[i].first);
        ClickCard(*game, pairs[i].second);
    }
    EXPECT_EQ(Shown(game->GetGauge()), 10);
}

TEST_F(MemoryGameScreen, TheCountdownEndsAtZeroAndRevealsTheRestAtAPointEach)
{
    WriteDescription(3);
    Played(7);
    std::unique_ptr<CTestMemoryGame> game = StartGame();
    ASSERT_TRUE(game->IsTimed());
    const std::vector<std::pair<int, int>> pairs = Pairs(*game);
    ClickCard(*game, pairs[0].first);
    ClickCard(*game, pairs[0].second);
    Tick(2);
    EXPECT_EQ(Shown(game->GetGauge()), -1);
    Tick(1);
    EXPECT_EQ(game->GetRevealed(), int(pairs.size()) - 1);
    EXPECT_TRUE(game->AllFound());
    EXPECT_EQ(Shown(game->GetGauge()), 10 - (int(pairs.size()) - 1));
    EXPECT_EQ(g_history.GetPlayCount(1, 5, 1), 8);
}

TEST_F(MemoryGameScreen, RobotCardsAtTheSecondLevelSpeakAndTurnOnlyWithTheirPair)
{
    std::unique_ptr<CTestMemoryGame> game = StartGame(2);
    const std::vector<std::pair<int, int>> pairs = Pairs(*game);
    ASSERT_EQ(game->GetRobotCards().size(), pairs.size());
    for (const auto& p : pairs)
        EXPECT_NE(game->IsRobotCard(p.first), game->IsRobotCard(p.second)) << p.first << "/" << p.second;
    // The robot button stands for its card; the pair is found through it.
    for (size_t i = 0; i < game->GetRobotCards().size(); ++i) {
        const int robot = game->GetRobotCards()[i];
        int partner = -1;
        for (const auto& p : pairs)
            if (p.first == robot || p.second == robot)
                partner = p.first == robot ? p.second : p.first;
        Click(*game, game->GetRobotButton(int(i)));
        EXPECT_EQ(game->GetFirstCard(), robot);
        ClickCard(*game, partner);
        EXPECT_TRUE(game->IsFound(game->GetCards()[size_t(robot)]));
    }
    EXPECT_EQ(Shown(game->GetGauge()), 10);
    EXPECT_EQ(g_history.GetLastScore(1, 5, 2), 10);
}

TEST_F(MemoryGameScreen, ThirdLevelPairsAreSaidAndFailedAttemptsAreErrors)
{
    UseRecognizer();
    // The first pair never heard (three low notes), the others at once.
    std::vector<std::pair<WORD, short>> answers = {{0, 5}, {0, 3}, {0, 8}};
    for (int i = 0; i < 4; ++i)
        answers.push_back({0, 15});
    AnswerNextTurns(answers);
    std::unique_ptr<CTestMemoryGame> game = StartGame(3);
    const std::vector<std::pair<int, int>> pairs = Pairs(*game);
    for (const auto& p : pairs) {
        ClickCard(*game, p.first);
        ClickCard(*game, p.second);
    }
    const int half = int(pairs.size()) / 2;
    EXPECT_EQ(Shown(game->GetGauge()), 3 <= half ? 10 : 10 + half - 3);
}

TEST_F(MemoryGameScreen, ContentThatCannotMakeAPairIsRefused)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"no description", [this] { std::remove(File("main", "Exercise/MemoryGame/MemoryGame.ini").c_str()); }},
        {"no card picture", [this] { std::remove(File("main", "Exercise/MemoryGame/_Image/carte.png").c_str()); }},
        {"no clouds", [this] { std::remove(File("main", "Exercise/MemoryGame/_Image/clouds.png").c_str()); }},
        {"no family", [this] { WriteVocabulary(""); }},
        {"no pictured word", [this] {
             WriteVocabulary("[Family1]\nNamePNG=room\nDifficulty=1\nPlace=livingroom\nNameUK=Room\n"
                               "Word1PNG=chair\nWord1UK=chair\nWord2PNG=desk\nWord2UK=desk\n");
         }},
        {"pictures that do not load", [this] {
             for (const char* word : {"sofa", "lamp", "cat", "tv", "bath", "soap", "sponge"})
                 WriteText(File("main", std::string("Vocabulary/_Image/") + word + ".png"), "not a picture");
         }},
    };
    for (const Case& c : cases) {
        c.spoil();
        std::unique_ptr<CTestMemoryGame> game(new CTestMemoryGame);
        EXPECT_FALSE(game->LoadScreen()) << c.what;
        game.reset();
        // A fresh tree for the next case.
        TearDown();
        SetUp();
    }
}

}  // namespace
