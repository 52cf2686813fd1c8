// The games' draw without repeats and the shuffle under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/services/Helpers.h"
#include "games/RandomDraw.h"
#include "platform/win/Crt.h"

namespace {

std::vector<int> DrawMany(CRandomDraw<int>& draw, int count)
{
    std::vector<int> drawn;
    for (int i = 0; i < count; ++i)
        drawn.push_back(draw.Draw());
    return drawn;
}

TEST(RandomDraw, EveryPassHandsOutTheFirstHalfBeforeTheSecond)
{
    struct Case {
        int items;
        int half;  // floor(items / 2)
    };
    const Case cases[] = {{1, 0}, {2, 1}, {3, 1}, {5, 2}, {8, 4}, {13, 6}};
    for (unsigned seed : {1u, 7u, 12345u}) {
        srand(seed);
        for (const Case& c : cases) {
            CRandomDraw<int> draw;
            for (int i = 0; i < c.items; ++i)
                draw.Add(i);
            EXPECT_EQ(draw.GetCount(), c.items);
            int previous = -1;
            for (int pass = 0; pass < 20; ++pass) {
                const std::vector<int> drawn = DrawMany(draw, c.items);
                std::vector<int> sorted = drawn;
                std::sort(sorted.begin(), sorted.end());
                for (int i = 0; i < c.items; ++i)
                    ASSERT_EQ(sorted[size_t(i)], i) << c.items << " items: a pass is no permutation";
                for (int i = 0; i < c.items; ++i)
                    EXPECT_EQ(drawn[size_t(i)] < c.half, i < c.half) << c.items << " items, pass " << pass;
                // Across a reshuffle the same item never comes twice in a row.
                if (c.items >= 2) {
                    EXPECT_NE(drawn.front(), previous) << c.items << " items, pass " << pass;
                }
                previous = drawn.back();
            }
        }
    }
}

TEST(RandomDraw, SmallDrawsHaveFixedOrders)
{
    CRandomDraw<char> one;
    one.Add('x');
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(one.Draw(), 'x');

    CRandomDraw<char> two;
    two.Add('a');
    two.Add('b');
    std::string drawn;
    for (int i = 0; i < 6; ++i)
        drawn += two.Draw();
    EXPECT_EQ(drawn, "ababab");

    // With three, the first added always comes first.
    CRandomDraw<std::string> three;
    for (const char* s : {"cat", "dog", "fox"})
        three.Add(s);
    for (int pass = 0; pass < 10; ++pass) {
        EXPECT_EQ(three.Draw(), "cat");
        three.Draw();
        three.Draw();
    }
}

TEST(RandomDraw, TheOrderIsBuiltOnceUntilCleared)
{
    CRandomDraw<int> draw;
    EXPECT_EQ(draw.GetCount(), 0);
    // An empty draw gives an empty item.
    EXPECT_EQ(draw.Draw(), 0);
    CRandomDraw<std::string> words;
    EXPECT_EQ(words.Draw(), "");

    for (int i = 1; i <= 4; ++i)
        draw.Add(i);
    draw.Draw();
    // Added after a draw: counted, never handed out.
    draw.Add(99);
    EXPECT_EQ(draw.GetCount(), 5);
    for (int i = 0; i < 40; ++i)
        EXPECT_NE(draw.Draw(), 99);

    // After a Clear the next draw builds a new order of what was added since.
    draw.Clear();
    EXPECT_EQ(draw.GetCount(), 0);
    draw.Add(7);
    draw.Add(8);
    draw.Add(9);
    std::set<int> pass;
    for (int i = 0; i < 3; ++i)
        pass.insert(draw.Draw());
    EXPECT_EQ(pass, (std::set<int>{7, 8, 9}));
}

TEST(RandomDraw, AnAcceptedDrawIsBoundedAndReachesEveryItem)
{
    // Wherever the pass stands, the one acceptable item comes within twice the count.
    for (int before = 0; before < 12; ++before) {
        CRandomDraw<int> draw;
        for (int i = 0; i < 6; ++i)
            draw.Add(i);
        for (int i = 0; i < before; ++i)
            draw.Draw();
        for (int wanted = 0; wanted < 6; ++wanted) {
            int got = -1;
            EXPECT_TRUE(draw.DrawAccepted([wanted](int item) { return item == wanted; }, got)) << before;
            EXPECT_EQ(got, wanted);
        }
        int got = -1;
        EXPECT_FALSE(draw.DrawAccepted([](int item) { return item > 9; }, got));
        EXPECT_GE(got, 0);
    }
    CRandomDraw<int> empty;
    int got = 5;
    EXPECT_FALSE(empty.DrawAccepted([](int) { return true; }, got));
    EXPECT_EQ(got, 0);
}

TEST(RandomDraw, SixteenBitIndicesHoldAtMost65536Items)
{
    CRandomDraw<int> draw;
    for (int i = 0; i < 65536; ++i)
        ASSERT_TRUE(draw.Add(i));
    EXPECT_FALSE(draw.Add(65536));
    EXPECT_EQ(draw.GetCount(), 65536);
    // The last index fits in the order: a full pass gives every item once.
    std::vector<bool> seen(65536, false);
    for (int i = 0; i < 65536; ++i) {
        const int item = draw.Draw();
        ASSERT_FALSE(seen[size_t(item)]) << item;
        seen[size_t(item)] = true;
    }
}

TEST(RandomShuffle, EveryArrangementIsEquallyLikely)
{
    // 6000 shuffles of three: each of the six orders about 1000 times. The bounds are
    // some seven standard deviations (sqrt(6000 x 1/6 x 5/6) = 28.9) wide.
    srand(2024);
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v = {0, 1, 2};
        RandomShuffle(v.begin(), v.end());
        ++orders[v];
    }
    EXPECT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) {
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1200);
    }

    // Wider than one rand: every index of a large range can land first.
    struct Case {
        int count;
    };
    for (const Case c : {Case{1}, Case{2}, Case{40000}, Case{65536}}) {
        int top = 0;
        for (int i = 0; i < 2000; ++i) {
            const int r = RandomBelow(c.count);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, std::max(c.count, 1));
            top = std::max(top, r);
        }
        if (c.count > 32768) {
            EXPECT_GT(top, 32767) << c.count;
        }
    }
}

}  // namespace
