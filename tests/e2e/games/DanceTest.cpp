// The dance in the City, on tovi under Xvfb: opened by its letter key in the circus, the
// teacher's series shown move by move with each move's button pressed; the series read from
// those pressed buttons is clicked back, the dancer repeating each move, and the gauge and
// the child's progress file get the full score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/ToviRun.h"
#include "app/services/Globals.h"
#include "content/History.h"

namespace {

using namespace tovirun;

const int kCircus = 8;
const int kDance = 8;

// The buttons' pictures, by set: the first dancer's ten moves and the second's.
const char* const kMoves[2][10] = {
    {"myb_Dance", "myb_Jump", "myb_Run", "myb_Walk", "myb_Hop", "myb_Clap", "myb_Pull", "myb_Push", "myb_Sit_down",
     "myb_Stand_up"},
    {"wai_Jump_over_the_box", "wai_Get_under_the_box", "wai_Get_in_the_box", "wai_Get_out_of_the_box", "wai_Move_left",
     "wai_Move_right", "wai_Lift_the_box_up", "wai_Put_the_box_down", "wai_Get_on_the_box", "wai_Get_off_the_box"}};
// Where the City puts the move buttons (top-left corners); the second dancer's sixth and
// eighth moves change places.
const ScreenPoint kCityButtons[10] = {{12, 634},  {176, 646}, {284, 652}, {372, 639}, {465, 623},
                                      {748, 617}, {652, 665}, {565, 631}, {889, 645}, {800, 663}};
const int kButton = 84;

ScreenPoint ButtonAt(int set, int move)
{
    if (set == 1 && (move == 5 || move == 7))
        move = 12 - move;
    return kCityButtons[move];
}

class DanceRun : public ToviProgramTest {
protected:
    // Row 42 of each frame (normal, pointer over, pressed) of every button of both sets.
    void ReadButtons()
    {
        for (int set = 0; set < 2; ++set)
            for (int move = 0; move < 10; ++move)
                for (int frame : {0, 2})
                    m_rows[set][move][frame / 2] =
                        PictureRow(m_course + "/D/Exercise/Dance/_Image/" + kMoves[set][move] + ".png",
                                   kButton * frame + kButton / 2);
    }

    // Percent of the middle of the button's row 42 on the screen that shows that row of
    // the frame (0 normal, 1 pressed).
    int Match(int set, int move, int frame) const
    {
        const std::vector<unsigned char>& row = m_rows[set][move][frame];
        if (row.size() < size_t(kButton) * 3)
            return 0;
        const ScreenPoint at = ButtonAt(set, move);
        int same = 0, total = 0;
        for (int x = 14; x < kButton - 14; x += 2, ++total)
            if (Near(At(at.x + x, at.y + kButton / 2), row[size_t(x) * 3], row[size_t(x) * 3 + 1],
                     row[size_t(x) * 3 + 2], 16))
                ++same;
        return same * 100 / total;
    }

    // The set whose buttons the screen shows, each in its normal or pressed frame; -1 when
    // neither.
    int ShownSet() const
    {
        for (int set = 0; set < 2; ++set) {
            int shown = 0;
            for (int move = 0; move < 10; ++move)
                shown += std::max(Match(set, move, 0), Match(set, move, 1)) >= 70;
            if (shown == 10)
                return set;
        }
        return -1;
    }

    // The move whose button shows pressed; -1 when none.
    int Pressed(int set) const
    {
        for (int move = 0; move < 10; ++move)
            if (Match(set, move, 1) >= 70 && Match(set, move, 1) > Match(set, move, 0))
                return move;
        return -1;
    }

    // The teacher's series: each move's button pressed while it is said, then released for
    // the next. A move follows a different one, but for a series whose last pair was cut
    // short: one move missing at the end repeats the one before it. True once the series
    // was shown and every button is released.
    bool ReadSeries(int set, std::vector<int>& series)
    {
        series.clear();
        const bool shown = Eventually(
            [&] {
                if (!Grab())
                    return false;
                const int pressed = Pressed(set);
                if (pressed >= 0 && (series.empty() || series.back() != pressed))
                    series.push_back(pressed);
                return !series.empty() && pressed < 0 && ShownSet() == set;
            },
            Alive());
        if (series.size() == 3)
            series.push_back(series.back());
        return shown;
    }

    std::vector<unsigned char> m_rows[2][10][2];
};

TEST_F(DanceRun, TheSeriesReadFromThePressedButtonsClickedBackScoresTen)
{
    ReadButtons();
    ASSERT_NO_FATAL_FAILURE(ToTheCircus());
    // Below the stage, above the buttons: the stage picture's own row.
    ASSERT_TRUE(OpenGame("d", m_course + "/D/Level2/Exercise/Dance/_Image/Dance.png", 610)) << "no dance stage";
    Move(1010, 300);

    int set = -1;
    ASSERT_TRUE(Eventually([&] { return Grab() && (set = ShownSet()) >= 0; }, Alive())) << "no move buttons";
    std::vector<int> series;
    ASSERT_TRUE(ReadSeries(set, series)) << "no series shown";
    // A first play is at sub-level 1: four moves.
    ASSERT_EQ(series.size(), 4u);

    // Each move clicked back: the teacher says it and the dancer does it; a click while the
    // dancer still dances is not taken and is given again.
    for (int move : series) {
        const ScreenPoint at = ButtonAt(set, move);
        ASSERT_TRUE(ClickUntilTraced(at.x + kButton / 2, at.y + kButton / 2,
                                     std::string("_SpeechTeach\\") + kMoves[set][move] + "_UK"))
            << kMoves[set][move] << " was not taken";
    }
    EXPECT_TRUE(Eventually([this] { return TraceCount("JaugeExcellent") > 0; }, Alive())) << "no gauge of 10";
    EXPECT_EQ(TraceCount("_Sound\\bad"), 0u) << "a move was wrong";
    EXPECT_TRUE(ShowsAt(420, 600, 196, 219, 255, 14)) << "no gauge's card";

    // The gauge's ball: a new series, shown over the stage with no trace of the ball left
    // where the pointer leaves it; then the menu back to the circus.
    ASSERT_TRUE(NextGameFromTheGauge(582, 619)) << "the gauge stays";
    ASSERT_TRUE(Eventually([&] { return Grab() && (set = ShownSet()) >= 0; }, Alive())) << "no new move buttons";
    ASSERT_TRUE(ReadSeries(set, series)) << "no new series shown";
    // Once the menu is open the game has handled what came while it showed the series.
    int ballLeft = 0;
    ASSERT_TRUE(BackToThePlace(HardDisk(1) + "/City/circus/_Image/circus.png", 250, [&] {
        for (const ScreenPoint& p : {ScreenPoint{545, 590}, ScreenPoint{620, 580}})
            ballLeft += Near(At(p.x, p.y), 196, 219, 255, 14);
    })) << "not back in the circus";
    EXPECT_EQ(ballLeft, 0) << "the gauge's ball stayed on the stage";
    SetCurrentWorld(2);
    CHistory history;
    ASSERT_TRUE(history.Read((HardDisk(2) + "/Identification/_File/Zoe000").c_str()));
    EXPECT_EQ(history.GetPlayCount(kCircus, kDance, 1), 1);
    EXPECT_EQ(history.GetLastScore(kCircus, kDance, 1), 10);
}

}  // namespace
