#include "games/Dance/DanceMoves.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/win/Crt.h"

namespace {

TEST(DanceMoves, SetsByWorld)
{
    struct Case {
        int set, world;
        size_t moves, pairs;
        const char* last;
        const char* lastWord;
    };
    const Case cases[] = {
        {0, 1, 10, 1, "myb_Stand_up", "Stand up"}, {0, 2, 10, 1, "myb_Stand_up", "Stand up"},
        {0, 3, 11, 1, "myb_Fly", "Fly"},           {1, 2, 10, 5, "wai_Get_off_the_box", "Get off the box"},
        {1, 3, 12, 6, "wai_Move_back", "Move back"},
    };
    for (const Case& c : cases) {
        const DanceMoveSet set = GetDanceMoveSet(c.set, c.world);
        ASSERT_EQ(set.moves.size(), c.moves) << c.set << c.world;
        EXPECT_EQ(set.linkedPairs.size(), c.pairs);
        EXPECT_STREQ(set.moves.back().animation, c.last);
        EXPECT_STREQ(set.moves.back().word, c.lastWord);
    }
    EXPECT_STREQ(GetDanceMoveSet(0, 1).moves[3].sound, "Move");
    EXPECT_STREQ(GetDanceMoveSet(1, 1).exit, "wai_Exit");
    EXPECT_EQ(GetDanceMoveSet(0, 1).linkedPairs[0], std::make_pair(8, 9));
}

TEST(DanceMoves, ButtonPositions)
{
    struct Case {
        int move, courseLevel, set, world;
        CPoint position;
    };
    const Case cases[] = {
        {0, 2, 0, 2, CPoint(12, 634)},  {9, 3, 0, 3, CPoint(862, 117)},  {11, 1, 1, 3, CPoint(805, 123)},
        {5, 2, 1, 2, CPoint(565, 631)}, {7, 2, 1, 2, CPoint(748, 617)},  // exchanged in the City
        {5, 2, 0, 2, CPoint(748, 617)}, {5, 3, 1, 3, CPoint(457, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDanceButtonPosition(c.move, c.courseLevel, c.set, c.world), c.position) << c.move;
}

TEST(DanceSeries, LengthsAndTimeOut)
{
    EXPECT_EQ(GetDanceSeriesLength(1), 4);
    EXPECT_EQ(GetDanceSeriesLength(2), 6);
    EXPECT_EQ(GetDanceSeriesLength(3), 6);
    const int missed[][3] = {{6, 6, 10}, {3, 6, 5}, {1, 6, 1}, {0, 6, 0}, {4, 4, 10}};
    for (const auto& m : missed)
        EXPECT_EQ(DanceTimeOutMistakes(m[0], m[1]), m[2]) << m[0];
}

// Over many seeds: pairs stay whole, a second move never stands alone, no series ends with
// a pair's first move.
TEST(DanceSeries, PairsStayWholeOverManySeeds)
{
    for (int set = 0; set < 2; ++set) {
        for (int world = 1; world <= 3; ++world) {
            const DanceMoveSet moves = GetDanceMoveSet(set, world);
            for (int length : {4, 6}) {
                std::set<int> seen;
                for (unsigned seed = 1; seed <= 400; ++seed) {
                    srand(seed * 7919u);  // near seeds start the classic generator alike
                    const std::vector<int> series =
                        DrawDanceSeries(length, int(moves.moves.size()), moves.linkedPairs);
                    ASSERT_EQ(int(series.size()), length) << seed;
                    seen.insert(series.begin(), series.end());
                    for (size_t i = 0; i < series.size(); ++i) {
                        ASSERT_GE(series[i], 0);
                        ASSERT_LT(series[i], int(moves.moves.size()));
                        for (const auto& pair : moves.linkedPairs) {
                            if (series[i] == pair.first) {
                                ASSERT_LT(i + 1, series.size()) << "pair cut at the end, seed " << seed;
                                EXPECT_EQ(series[i + 1], pair.second) << seed;
                                ++i;
                                break;
                            }
                            EXPECT_NE(series[i], pair.second) << "second move alone, seed " << seed;
                        }
                    }
                }
                EXPECT_EQ(seen.size(), moves.moves.size()) << set << world << length;
            }
        }
    }
}

TEST(DanceSeries, RepairTakesAMoveOfNoPair)
{
    // Moves 0 and 1 are a pair, 2 is free: a series of one must be the free move.
    const std::vector<std::pair<int, int>> pairs = {{0, 1}};
    for (unsigned seed = 1; seed <= 50; ++seed) {
        srand(seed);
        EXPECT_EQ(DrawDanceSeries(1, 3, pairs), std::vector<int>{2}) << seed;
    }
}

}  // namespace
