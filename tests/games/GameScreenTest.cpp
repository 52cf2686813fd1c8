// The frame every game shares: the sub-level from the play count, the countdown and its
// time-up, the report to the gauge and the progress record, the spoken answer's three
// tries, and what it drops while busy.
#include "GameTestSupport.h"

#include "app/services/IniReader.h"
#include "games/GameScreen.h"

using namespace gametest;

namespace {

// A game of the tests on the frame: ColorMe's name and id (1), no content of its own.
class CFrameGame : public CGameScreen {
public:
    explicit CFrameGame(int timeUpAt = -1) : CGameScreen(nullptr, SCREEN_GAME, "ColorMe", timeUpAt) {}

    BOOL Load() override
    {
        CIniReader ini(GetDescriptionPath());
        if (!ReadGameTime(ini))
            return FALSE;
        LoadListenImage(100, 100);
        UpdateSubLevel();
        NewRound();
        m_bBusy = FALSE;
        return TRUE;
    }
    // Three of twelve units left undone: trunc(10 x 3 / 12) = 2 mistakes.
    void FinishTimeUp() override
    {
        ++timeUps;
        m_nMistakes += UndoneShare(3, 12);
    }
    void Pressed() { ++presses; }

    using CGameScreen::ListenUpToThreeTimes;
    using CGameScreen::ReportScore;
    using CGameScreen::m_bBusy;
    using CGameScreen::m_nMistakes;

    int timeUps = 0;
    int presses = 0;
};

class GameFrame : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        WriteDescription("[Timer]\nGameTime=60\n");
    }

    void WriteDescription(const std::string& text) { WriteText(File("main", "Exercise/ColorMe/ColorMe.ini"), text); }

    // Plays of ColorMe already finished in the living room at that game level.
    static void Played(int count, int level)
    {
        for (int i = 0; i < count; ++i)
            g_history.AddPlay(1, 1, level);
    }

    // A game loaded and shown, its first drawing done.
    std::unique_ptr<CFrameGame> StartGame(int timeUpAt = -1)
    {
        std::unique_ptr<CFrameGame> game(new CFrameGame(timeUpAt));
        EXPECT_TRUE(game->Start());
        Pump();
        game->DrawScreen();
        return game;
    }
};

TEST_F(GameFrame, TheSubLevelFollowsThePlayCountAtTheGameLevel)
{
    struct Case {
        int plays;
        int subLevel;
    };
    const Case cases[] = {{0, 1}, {2, 1}, {3, 2}, {6, 2}, {7, 3}, {25, 3}};
    g_currentPlace = 1;
    for (const Case& c : cases) {
        g_history.Reset();
        Played(c.plays, 2);
        // Plays at another game level do not count.
        Played(9, 1);
        CFrameGame game;
        EXPECT_EQ(game.GetSubLevel(), 1);
        game.m_level = 2;
        game.UpdateSubLevel();
        EXPECT_EQ(game.GetSubLevel(), c.subLevel) << c.plays << " plays";
    }

    // Without a place the history is not read: the sub-level stays.
    g_currentPlace = 0;
    CFrameGame game;
    game.m_subLevel = 2;
    game.UpdateSubLevel();
    EXPECT_EQ(game.GetSubLevel(), 2);
}

TEST_F(GameFrame, TheReportClampsTheScoreAndRecordsItUnderTheGameLevel)
{
    struct Case {
        int mistakes;
        int score;
    };
    const Case cases[] = {{0, 10}, {3, 7}, {9, 1}, {15, 1}, {-4, 10}};
    g_currentPlace = 1;
    std::unique_ptr<CFrameGame> game = StartGame();
    ASSERT_NE(game->GetGauge(), nullptr);
    game->m_level = 2;
    game->m_subLevel = 3;
    int plays = 0;
    for (const Case& c : cases) {
        game->m_nMistakes = c.mistakes;
        game->ReportScore();
        ++plays;
        EXPECT_EQ(Shown(game->GetGauge()), c.score) << c.mistakes;
        EXPECT_EQ(g_history.GetLastScore(1, 1, 2), c.score) << c.mistakes;
        EXPECT_EQ(g_history.GetPlayCount(1, 1, 2), plays);
        EXPECT_EQ(g_history.GetPlayCount(1, 1, 3), 0) << "recorded under the sub-level";
        EXPECT_EQ(g_history.GetLastLevel(1, 1), 2);
        EXPECT_NE(g_history.GetPlayDate(1, 1, 2), CHistory::GetNeverDate());
    }
}

TEST_F(GameFrame, WithoutAPlaceTheReportOnlyShowsTheGauge)
{
    std::unique_ptr<CFrameGame> game = StartGame();
    game->m_nMistakes = 3;
    game->ReportScore();
    EXPECT_EQ(Shown(game->GetGauge()), 7);
    for (int level = 1; level <= 3; ++level)
        EXPECT_EQ(g_history.GetTotalPlayCount(1, level), 0) << level;
}

TEST_F(GameFrame, TheCountdownEndsTheGameOnTheTickAfterTheOneThatShowedItsEnd)
{
    struct Case {
        const char* timer;  // the description's [Timer] section
        int plays;          // finished plays at the game level (7 or more: sub-level 3)
        int timeUpAt;
        int busyTicks;      // ticks dropped while busy, at the start
        int endTick;        // 0: the countdown never runs
    };
    const Case cases[] = {
        {"GameTime=0", 7, -1, 0, 1},  {"GameTime=1", 7, -1, 0, 2},   {"GameTime=60", 7, -1, 0, 61},
        {"", 7, -1, 0, 2},            {"GameTime=60", 7, -1, 5, 66}, {"GameTime=10", 7, 0, 0, 10},
        {"GameTime=60", 6, -1, 0, 0}, {"GameTime=5", 2, -1, 0, 0},
        // A time already up ends on the first tick, however far below the end it lies.
        {"GameTime=-5", 7, 0, 0, 1},  {"GameTime=-2147483648", 7, -1, 0, 1},
    };
    g_currentPlace = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.timer) + ", plays " + std::to_string(c.plays));
        g_history.Reset();
        Played(c.plays, 1);
        WriteDescription(std::string("[Timer]\n") + c.timer + "\n");
        std::unique_ptr<CFrameGame> game = StartGame(c.timeUpAt);
        EXPECT_EQ(game->IsTimed() != FALSE, c.endTick != 0);
        if (c.endTick == 0) {
            EXPECT_EQ(game->m_gameTimerId, 0u);
            Tick(70);
            EXPECT_EQ(game->timeUps, 0);
            continue;
        }
        EXPECT_EQ(game->m_gameTimerElapse, 1000u);
        game->m_bBusy = TRUE;
        Tick(c.busyTicks);
        game->m_bBusy = FALSE;
        int endedAt = 0;
        for (int tick = c.busyTicks + 1; tick <= 80 && endedAt == 0; ++tick) {
            Tick(1);
            if (game->timeUps > 0)
                endedAt = tick;
        }
        EXPECT_EQ(endedAt, c.endTick);
        // The timer stops there; the report showed 10 less the undone share.
        Tick(3);
        EXPECT_EQ(game->timeUps, 1);
        EXPECT_EQ(game->m_gameTimerId, 0u);
        EXPECT_EQ(Shown(game->GetGauge()), 8);
        EXPECT_EQ(g_history.GetLastScore(1, 1, 1), 8);
        EXPECT_TRUE(CCursor::IsVisible());

        // A new round starts the countdown again from the whole game time.
        game->StartRound();
        EXPECT_EQ(game->GetMistakes(), 0);
        EXPECT_EQ(game->GetTimeLeft(), game->GetGameTime());
        EXPECT_FALSE(game->IsBusy());
    }
}

TEST_F(GameFrame, TheUndoneShareIsTruncatedTenths)
{
    struct Case {
        int left;
        int total;
        int share;
    };
    const Case cases[] = {{3, 12, 2}, {12, 12, 10}, {0, 12, 0}, {1, 3, 3}, {2, 3, 6}, {5, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CGameScreen::UndoneShare(c.left, c.total), c.share) << c.left << "/" << c.total;
}

TEST_F(GameFrame, ASpokenAnswerHasThreeTriesAndTheModelAfterTheSecondAndThirdFailure)
{
    struct Case {
        const char* name;
        std::vector<std::pair<WORD, short>> answers;  // (word index, note) per turn
        int failures;
        int models;
    };
    const Case cases[] = {
        {"heard at once", {{0, 11}}, 0, 0},
        {"a low note, then heard", {{0, 10}, {0, 15}}, 1, 0},
        {"another word, a low note, then heard", {{1, 20}, {0, 5}, {0, 12}}, 2, 1},
        {"three low notes", {{0, 3}, {0, 10}, {0, 1}}, 3, 2},
        {"nothing heard", {}, 3, 2},
    };
    UseRecognizer();
    std::unique_ptr<CFrameGame> game = StartGame();
    for (const Case& c : cases) {
        AnswerNextTurns(c.answers);
        int models = 0;
        bool busyMeanwhile = true;
        const int failures = game->ListenUpToThreeTimes("red", nullptr, [&] {
            ++models;
            busyMeanwhile = busyMeanwhile && game->IsBusy();
        });
        EXPECT_EQ(failures, c.failures) << c.name;
        EXPECT_EQ(models, c.models) << c.name;
        EXPECT_TRUE(busyMeanwhile) << c.name;
        EXPECT_FALSE(game->IsBusy()) << c.name;
        EXPECT_STREQ(m_recognizer.definedWord, "red");
    }
}

TEST_F(GameFrame, CommandsAreDroppedWhileBusyOrWithoutThePointer)
{
    std::unique_ptr<CFrameGame> game = StartGame();
    game->AddButtonHandler(BUTTON_NOTIFY_CLICK, 500, static_cast<PFN_BUTTONHANDLER>(&CFrameGame::Pressed));
    const WPARAM click = MAKEWPARAM(1965, BUTTON_NOTIFY_CLICK);
    struct Case {
        BOOL busy;
        BOOL pointer;
        int presses;
    };
    const Case cases[] = {{TRUE, TRUE, 0}, {FALSE, FALSE, 0}, {FALSE, TRUE, 1}};
    for (const Case& c : cases) {
        game->presses = 0;
        game->m_bBusy = c.busy;
        if (c.pointer)
            CCursor::Show();
        else
            CCursor::Hide();
        game->OnCommand(click, 500);
        EXPECT_EQ(game->presses, c.presses) << c.busy << c.pointer;
    }
    CCursor::Show();
}

}  // namespace
