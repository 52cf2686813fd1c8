// Shared by the games' tests: the headless screen fixture of the navigation screens (common
// sounds, the progress record cleared, the vertical blank held), the score gauge in the
// screen table with the files it needs, a recognizer of the test's own, and the game
// timer's seconds on the headless clock.
//
//   GameTest::SetUp            everything above; world 1, no current place
//   UseRecognizer()            makes m_recognizer the program's recognizer
//   AnswerNextTurns(answers)   each turn then hears (word index, note) from the list, in order
//   Tick(seconds)              moves the clock a second at a time, dispatching the timers
//   Shown(gauge)               the score the gauge showed last, -1 when it never opened
//   Played(place, id, count)   'count' earlier plays of the game at game level 1 there
//   StartGame<T>(level)        a game started as the navigator starts it, at that game level
//                              (a new round when it is not the first), drawn whole
//   ClickButton(game, button)  the click notification of one of the game's buttons
//   ClockDriver(step = 5)      moves the headless clock from a thread while it lives (tests/display)
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "../app/FakeRecognition.h"
#include "../screens/ChoosingTestSupport.h"
#include "app/ScreenTable.h"
#include "content/CurrentPlace.h"
#include "content/History.h"
#include "display/ImageButton.h"
#include "media/Recognition.h"
#include "screens/Jauge.h"

namespace gametest {

using namespace choosingtest;
using picturetest::ClockDriver;

class GameTest : public ChoosingTest {
protected:
    void SetUp() override
    {
        ChoosingTest::SetUp();
        RegisterScreenClass("Jauge", &MakeScreenOf<CJauge>);
        picturetest::WritePng32(File("main", "Exercise/_Image/JaugeWindow.png"), 400, 600,
                                [](int, int) { return picturetest::Rgba{240, 230, 200, 255}; });
        for (const char* button : {"BtnBall", "NextBoard"})
            picturetest::WritePng32(File("main", std::string("Exercise/_Image/") + button + ".png"), 60 * 11, 60,
                                    [](int, int) { return picturetest::Rgba{250, 120, 20, 255}; });
        for (const char* figure : {"JaugeBody", "JaugeFace", "Neck", "Cloun", "Neupap", "Branch", "BirdAni",
                                   "SquirrelAni"})
            picturetest::WritePng32(File("hd", std::string("Common/_Image/") + figure + ".png"), 14 * 20, 20,
                                    [](int, int) { return picturetest::Rgba{90, 160, 60, 255}; });
        // The listening picture, four frames stacked.
        WriteSheet(File("hd", "Common/_Image/Pero4Tete.bmp"), 40, 40, 4, false, 1);
        g_currentPlace = 0;
    }

    void TearDown() override
    {
        if (m_recognizerInUse)
            SetGlobalRecognizer(nullptr);
        g_currentPlace = 0;
        ChoosingTest::TearDown();
    }

    void UseRecognizer()
    {
        SetGlobalRecognizer(&m_recognizer);
        m_recognizerInUse = true;
    }

    // Every turn from now on takes the next answer of the list (a word index of 0 is the
    // expected word); a turn past the list hears nothing and waits out its time.
    void AnswerNextTurns(std::vector<std::pair<WORD, short>> answers)
    {
        m_answers = std::move(answers);
        m_nextAnswer = 0;
        m_recognizer.onStartListening = [this] {
            if (m_nextAnswer < m_answers.size()) {
                const auto answer = m_answers[m_nextAnswer++];
                PostAction([this, answer] { m_recognizer.Answer(answer.first, answer.second); });
            } else {
                KeepClockMoving();
            }
        };
    }

    // The turn's wait ends on its time-out only when the clock moves.
    void KeepClockMoving()
    {
        PostAction([this] {
            HeadlessAdvanceClock(250);
            if (m_nextAnswer >= m_answers.size())
                KeepClockMoving();
        });
    }

    // The seconds of the game timer: the clock moves by one second and the queue is
    // dispatched, 'seconds' times.
    static void Tick(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            HeadlessAdvanceClock(1000);
            Pump();
        }
    }

    static int Shown(CJauge* gauge) { return gauge && gauge->IsShown() ? gauge->GetScore() : -1; }

    static void Played(int place, int exerciseId, int count)
    {
        for (int i = 0; i < count; ++i)
            g_history.AddPlay(place, exerciseId, 1);
    }

    // T lets the test set m_level; another game level starts a new round.
    template <class T>
    static std::unique_ptr<T> StartGame(int level = 1)
    {
        std::unique_ptr<T> game(new T);
        EXPECT_TRUE(game->Start());
        Pump();
        if (level != 1) {
            game->m_level = level;
            game->StartRound();
        }
        game->DrawScreen();
        return game;
    }

    static void ClickButton(CScreen& game, CImageButton* button)
    {
        game.OnCommand(MAKEWPARAM(CImageButton::GetCommandID(), BUTTON_NOTIFY_CLICK), button->GetId());
    }

    CFakeRecognition m_recognizer;
    bool m_recognizerInUse = false;
    std::vector<std::pair<WORD, short>> m_answers;
    size_t m_nextAnswer = 0;
};

}  // namespace gametest
