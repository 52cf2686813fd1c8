// The market screen on the headless desktop: the City's market (four places, prices 10,
// 5, 2, 1) and the World's ice (nine places), played by clicks on the shelf and the
// compartments; exact payment, overpayment and its alarm, refusals, the countdown's
// automatic payment and its penalty, the spoken total at the third level, and content too
// thin for a shelf.
#include "../GameTestSupport.h"

#include <chrono>

#include "content/Vocabulary.h"
#include "games/Market/Market.h"

using namespace gametest;

namespace {

class CTestMarket : public CMarket {
public:
    CTestMarket() : CMarket(nullptr, SCREEN_GAME, "Market") {}
    using CMarket::m_bPurchase;
    using CMarket::m_nTarget;
    using CMarket::m_nTotal;
    using CScreen::m_level;
};

const char* const kFruit[] = {"apple", "pear", "plum", "fig", "lemon", "cherry", "grape", "melon", "peach", "kiwi"};

class MarketScreen : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        std::string vocabulary = "[Main]\nCDLevel=1\n[Place1]\nNamePNG=market\nNameUK=market\nNameUS=market\n"
                                 "[Family1]\nNamePNG=fruit\nDifficulty=1\nPlace=market\nNameUK=Fruit\nNameUS=Fruit\n";
        for (int i = 0; i < 10; ++i) {
            picturetest::WritePng32(File("main", std::string("Vocabulary/_Image/") + kFruit[i] + ".png"), 60, 40,
                                    [i](int, int) { return picturetest::Rgba{BYTE(200 - 15 * i), 90, 40, 255}; });
            const std::string n = std::to_string(i + 1);
            vocabulary += "Word" + n + "PNG=" + kFruit[i] + "\nWord" + n + "UK=" + kFruit[i] + "\nWord" + n +
                          "US=" + kFruit[i] + "\nWord" + n + "Article=a\n";
        }
        WriteText(File("main", "Vocabulary/vocabulary.ini"), vocabulary);
        g_vocabulary.Load((m_dir + "/main/Vocabulary").c_str(), 0);
        picturetest::WritePng32(File("main", "Exercise/Market/_Image/Market.png"), 1024, 768,
                                [](int, int) { return picturetest::Rgba{230, 220, 180, 255}; });
        for (const char* compartment : {"case1", "case2", "case3", "case4", "case5", "till", "blank"})
            picturetest::WritePng32(File("main", std::string("Exercise/Market/_Image/") + compartment + ".png"), 110,
                                    90, [](int, int) { return picturetest::Rgba{120, 80, 40, 255}; });
    }

    // The City's market with these groups (each a list of words).
    void UseCity(const std::vector<std::vector<std::string>>& groups, int gameTime = 30)
    {
        // The progress keeps the records of the world it was reset in.
        ChoosingTest::UseWorld(2);
        g_currentPlace = 12;
        std::string ini = "[BACKGROUND]\nFILE=Market\n[Timer]\nGameTime=" + std::to_string(gameTime) +
                          "\n[PIECE]\nFILE=bag\n[WHITERECT#9]\nFILE=blank\nMX=700\nMY=600\n";
        for (int k = 0; k < 4; ++k)
            ini += "[WHITERECT#" + std::to_string(5 + k) + "]\nFILE=case" + std::to_string(k + 1) + "\nMX=" +
                   std::to_string(40 + 130 * k) + "\nMY=400\n";
        ini += "[RECTPORTEMONNAIE]\nL=800\nT=100\nR=900\nB=150\n[RECTSOUCOUPE]\nL=800\nT=300\nR=900\nB=350\n";
        ini += "[ERRORIMAGE]\nFILE=alarm\nMX=900\nMY=20\n";
        WriteGroups(ini, groups, "market");
    }

    // The World's ice with these groups.
    void UseWorld(const std::vector<std::vector<std::string>>& groups, int gameTime = 30)
    {
        ChoosingTest::UseWorld(3);
        g_currentPlace = 16;
        std::string ini = "[BACKGROUND]\nFILE=Market\n[Timer]\nGameTime=" + std::to_string(gameTime) +
                          "\n[PIECE]\nFILE=coins\n[WHITERECT#15]\nFILE=till\nMX=880\nMY=420\n";
        for (int k = 0; k < 5; ++k)
            ini += "[WHITERECT#" + std::to_string(10 + k) + "]\nFILE=case" + std::to_string(k + 1) + "\nMX=" +
                   std::to_string(20 + 170 * k) + "\nMY=640\n";
        ini += "[RECTPORTEMONNAIE]\nL=100\nT=200\nR=250\nB=250\n[RECTSOUCOUPE]\nL=100\nT=400\nR=250\nB=450\n";
        WriteGroups(ini, groups, "ice");
        picturetest::WritePng32(File("main", "Exercise/Market/_Image/coins.png"), 5 * 30, 30,
                                [](int x, int) { return picturetest::Rgba{BYTE(40 * (x / 30) + 40), 200, 60, 255}; });
    }

    void WriteGroups(std::string ini, const std::vector<std::vector<std::string>>& groups, const std::string& place)
    {
        // A group of another place first: it is skipped and takes no group number.
        ini += "[Group#1]\nPlace=circus\nWordPNG1=apple\n";
        int n = 2;
        for (const auto& group : groups) {
            ini += "[Group#" + std::to_string(n++) + "]\nPlace=" + place + "\n";
            for (size_t w = 0; w < group.size(); ++w)
                ini += "WordPNG" + std::to_string(w + 1) + "=" + group[w] + "\n";
        }
        WriteText(File("main", "Exercise/Market/Market.ini"), ini);
    }

    static std::vector<std::string> Words(int first, int count)
    {
        std::vector<std::string> words;
        for (int i = first; i < first + count; ++i)
            words.push_back(kFruit[i % 10]);
        return words;
    }

    static void Played(int place, int count, int level = 1)
    {
        for (int i = 0; i < count; ++i)
            g_history.AddPlay(place, 11, level);
    }

    std::unique_ptr<CTestMarket> StartGame(int level = 1)
    {
        std::unique_ptr<CTestMarket> game(new CTestMarket);
        EXPECT_TRUE(game->Start());
        Pump();
        if (level != 1) {
            game->m_level = level;
            game->StartRound();
        }
        game->DrawScreen();
        // A paint still queued would come in the middle of the first click.
        Pump();
        return game;
    }

    // A click on a product (0-based place) or a compartment (0-based kind), as the child
    // makes it; the posted command is carried out with the clock moving.
    static void ClickProduct(CMarket& game, int place)
    {
        ClockDriver clock(5);
        game.OnLButtonUp(0, game.GetProductRect(place).CenterPoint());
        Pump();
    }

    static void ClickCompartment(CMarket& game, int kind)
    {
        ClockDriver clock(5);
        game.OnLButtonUp(0, game.GetCompartmentRect(kind).CenterPoint());
        Pump();
    }

    // The place that sells a price, the first one in place order.
    static int PlaceOf(CMarket& game, int price)
    {
        for (int i = 0; i < game.GetPlaceCount(); ++i)
            if (game.GetPrice(i) == price)
                return i;
        return -1;
    }

    // Buys the rest of the target, largest prices first.
    static void PayTheRest(CMarket& game)
    {
        for (int price : {100, 10, 5, 2, 1}) {
            const int place = PlaceOf(game, price);
            while (place >= 0 && game.GetTarget() - game.GetTotal() >= price && Shown(game.GetGauge()) < 0)
                ClickProduct(game, place);
        }
    }
};

TEST_F(MarketScreen, PayingTheTargetExactlyEndsTheGameWithFullMarks)
{
    UseCity({Words(0, 4), Words(4, 4)});
    std::unique_ptr<CTestMarket> game = StartGame();
    ASSERT_EQ(game->GetPlaceCount(), 4);
    EXPECT_GE(game->GetTarget(), 10);
    EXPECT_LT(game->GetTarget(), 50);
    // The group of the circus is skipped: two groups of the market.
    EXPECT_EQ(game->GetGroupCount(), 2);
    PayTheRest(*game);
    EXPECT_EQ(game->GetTotal(), game->GetTarget());
    EXPECT_EQ(Shown(game->GetGauge()), 10);
    EXPECT_EQ(g_history.GetPlayCount(12, 11, 1), 1);
    EXPECT_EQ(g_history.GetLastScore(12, 11, 1), 10);
}

TEST_F(MarketScreen, OverpayingRaisesTheAlarmUntilTakeBacksBringTheTotalDown)
{
    UseCity({Words(0, 4), Words(4, 4)});
    Played(12, 3);  // sub-level 2: three of each product
    std::unique_ptr<CTestMarket> game = StartGame();
    ASSERT_EQ(game->GetSubLevel(), 2);
    game->m_nTarget = 12;
    ClickProduct(*game, 0);  // 10
    ClickProduct(*game, 1);  // 15: overpaid
    EXPECT_EQ(game->GetTotal(), 15);
    EXPECT_TRUE(game->IsAlarmOn());
    // Refused while overpaid, and the unit stays on the shelf.
    ClickProduct(*game, 3);
    EXPECT_EQ(game->GetTotal(), 15);
    EXPECT_EQ(game->GetStock(3), 3);
    EXPECT_EQ(game->GetStock(1), 2);
    // The five goes back: 10, under the target, the alarm stops.
    ClickCompartment(*game, 1);
    EXPECT_EQ(game->GetTotal(), 10);
    EXPECT_FALSE(game->IsAlarmOn());
    EXPECT_EQ(game->GetStock(1), 3);
    EXPECT_TRUE(game->GetStack(1).empty());
    ClickProduct(*game, 2);  // 12: paid
    // The one take-back cost one mistake.
    EXPECT_EQ(Shown(game->GetGauge()), 9);
}

TEST_F(MarketScreen, TakingBackDownToTheTargetEndsTheGame)
{
    UseCity({Words(0, 4), Words(4, 4)});
    std::unique_ptr<CTestMarket> game = StartGame();
    game->m_nTarget = 15;
    ClickProduct(*game, 0);  // 10
    ClickProduct(*game, 2);  // 12
    ClickProduct(*game, 1);  // 17: overpaid
    ASSERT_TRUE(game->IsAlarmOn());
    EXPECT_EQ(Shown(game->GetGauge()), -1);
    ClickCompartment(*game, 2);  // the two goes back: 15
    EXPECT_EQ(game->GetTotal(), 15);
    EXPECT_FALSE(game->IsAlarmOn());
    EXPECT_EQ(Shown(game->GetGauge()), 9);
}

TEST_F(MarketScreen, EmptyCompartmentsCostAMistakeAndAnEmptyShelfPlaceSellsNothing)
{
    UseCity({Words(0, 4), Words(4, 4)});
    Played(12, 3);
    std::unique_ptr<CTestMarket> game = StartGame();
    game->m_nTarget = 40;
    for (int i = 0; i < 3; ++i)
        ClickProduct(*game, 3);  // 1, 2, 3: the ones are sold out
    EXPECT_EQ(game->GetStock(3), 0);
    ClickProduct(*game, 3);
    EXPECT_EQ(game->GetTotal(), 3);
    ClickCompartment(*game, 0);  // no ten was bought
    EXPECT_EQ(game->GetTotal(), 3);
    ClickCompartment(*game, 3);  // a one goes back
    EXPECT_EQ(game->GetTotal(), 2);
    EXPECT_EQ(game->GetStock(3), 1);
    game->m_nTarget = 12;
    ClickProduct(*game, 0);
    EXPECT_EQ(Shown(game->GetGauge()), 8);
}

TEST_F(MarketScreen, NoPurchaseTakesTheTotalAboveAThousand)
{
    UseWorld({Words(0, 9), Words(1, 9)});
    std::unique_ptr<CTestMarket> game = StartGame();
    ASSERT_EQ(game->GetPlaceCount(), 9);
    game->m_nTarget = 998;
    game->m_nTotal = 991;
    ClickProduct(*game, PlaceOf(*game, 10));
    EXPECT_EQ(game->GetTotal(), 991);
    EXPECT_TRUE(game->GetStack(1).empty());
    ClickProduct(*game, PlaceOf(*game, 5));  // 996
    ClickProduct(*game, PlaceOf(*game, 2));  // 998: paid
    EXPECT_EQ(game->GetTotal(), 998);
    EXPECT_EQ(Shown(game->GetGauge()), 10);
}

TEST_F(MarketScreen, TimeUpPaysTheTargetAndChargesTheShareMissed)
{
    struct Case {
        int world;
        int target;
        std::vector<int> bought;  // prices bought before the time runs out
        int score;
    };
    const Case cases[] = {
        {2, 20, {10, 5, 10}, 8},  // overpaid by 5: trunc(10 x 5 / 20) = 2
        {2, 15, {}, 1},           // nothing paid: 10 mistakes
        {3, 347, {100}, 3},       // 247 missing: trunc(2470 / 347) = 7
    };
    for (const Case& c : cases) {
        if (c.world == 2) {
            UseCity({Words(0, 4), Words(4, 4)}, 60);
            Played(12, 7);
        } else {
            UseWorld({Words(0, 9), Words(1, 9)}, 60);
            Played(16, 7);
        }
        std::unique_ptr<CTestMarket> game = StartGame();
        ASSERT_EQ(game->GetSubLevel(), 3);
        ASSERT_TRUE(game->IsTimed());
        game->m_nTarget = c.target;
        for (int price : c.bought)
            ClickProduct(*game, PlaceOf(*game, price));
        // The purchases end long before the minute does; then the seconds run out.
        ASSERT_EQ(Shown(game->GetGauge()), -1);
        {
            ClockDriver clock(5);
            const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (Shown(game->GetGauge()) < 0 && std::chrono::steady_clock::now() < end)
                Tick(1);
        }
        EXPECT_EQ(game->GetTotal(), c.target) << c.target;
        EXPECT_EQ(Shown(game->GetGauge()), c.score) << c.target;
        EXPECT_EQ(g_history.GetPlayCount(g_currentPlace, 11, 1), 8) << c.target;
    }
}

TEST_F(MarketScreen, TicksDuringAPurchaseAreIgnored)
{
    UseCity({Words(0, 4), Words(4, 4)}, 5);
    Played(12, 7);
    std::unique_ptr<CTestMarket> game = StartGame();
    ASSERT_TRUE(game->IsTimed());
    game->m_bPurchase = TRUE;
    game->OnGameTimer();
    EXPECT_EQ(game->GetTimeLeft(), 5);
    game->m_bPurchase = FALSE;
    game->OnGameTimer();
    EXPECT_EQ(game->GetTimeLeft(), 4);
}

TEST_F(MarketScreen, TheThirdLevelAsksForTheTotalAndCountsFailedTurns)
{
    UseCity({Words(0, 4), Words(4, 4)});
    UseRecognizer();
    // The ten heard at the third turn, the one at once.
    AnswerNextTurns({{0, 5}, {0, 3}, {0, 15}, {0, 15}});
    std::unique_ptr<CTestMarket> game = StartGame(3);
    game->m_nTarget = 11;
    ClickProduct(*game, 0);
    EXPECT_EQ(game->GetTotal(), 10);
    ClickProduct(*game, 3);
    EXPECT_EQ(Shown(game->GetGauge()), 8);
    EXPECT_EQ(g_history.GetLastScore(12, 11, 3), 8);
}

TEST_F(MarketScreen, ContentThatCannotFillAShelfFailsTheLoad)
{
    const struct {
        int world;
        std::vector<std::vector<std::string>> groups;
        const char* why;
    } cases[] = {
        {2, {}, "no group of the place"},
        {2, {{"apple", "pear", "plum", "apple"}}, "three distinct words for four places"},
        {2, {{"apple", "pear", "plum", "nopicture"}}, "a word without a picture"},
        {3, {Words(0, 8)}, "eight words for nine places"},
        {1, {Words(0, 9)}, "the Home has no market"},
    };
    for (const auto& c : cases) {
        if (c.world == 3)
            UseWorld(c.groups);
        else
            UseCity(c.groups);
        if (c.world == 1) {
            SetCurrentWorld(1);
            g_currentPlace = 3;
        }
        std::unique_ptr<CMarket> game(new CMarket(nullptr, SCREEN_GAME, "Market"));
        EXPECT_FALSE(game->LoadScreen()) << c.why;
    }
    std::remove(File("main", "Exercise/Market/Market.ini").c_str());
    SetCurrentWorld(2);
    g_currentPlace = 12;
    std::unique_ptr<CMarket> game(new CMarket(nullptr, SCREEN_GAME, "Market"));
    EXPECT_FALSE(game->LoadScreen()) << "no description file";
}

TEST_F(MarketScreen, OneGroupServesEveryRoundAndShelvesHoldDistinctWords)
{
    UseCity({Words(0, 5)});
    std::unique_ptr<CTestMarket> game = StartGame();
    for (int round = 0; round < 5; ++round) {
        const int previous = game->GetTarget();
        game->StartRound();
        EXPECT_NE(game->GetTarget(), previous);
        const std::vector<CString>& words = game->GetShelfWords();
        ASSERT_EQ(words.size(), 4u);
        for (size_t i = 0; i < words.size(); ++i)
            for (size_t j = i + 1; j < words.size(); ++j)
                EXPECT_NE(words[i], words[j]);
    }
}

}  // namespace
