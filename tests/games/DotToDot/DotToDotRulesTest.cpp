#include "games/DotToDot/DotToDotRules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <unistd.h>

#include "platform/win/Crt.h"
#include "platform/win/Path.h"

namespace {

TEST(DotToDotDescription, KeysSeriesAndLimits)
{
    char pattern[] = "/tmp/dtd-ini-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string host = std::string(pattern) + "/DotToDot.ini";
    const std::string keys = "[CD_ACTIF]\nCD=1\n[NOMBRES]\nPREMIER=1\nDERNIER=20\n";
    struct Case {
        const char* name;
        std::string text;
        BOOL result;
        int gameTime;
        std::vector<int> series;
        int maxDots;
    };
    const Case cases[] = {
        {"a missing number ends the series",
         "[Timer]\nGameTime=60\n[SERIES]\nSERIE1=1\nSERIE2=2\nSERIE4=3\n" + keys + "[ELEMENTS]\nNBR_MAX=10\n"
         "[INCREMENT]\nPAS_MAX=2\n",
         TRUE, 60, {1, 2}, 10},
        {"no GameTime keeps one second",
         "[SERIES]\nSERIE1=3\n" + keys + "[ELEMENTS]\nNBR_MAX=4\n[INCREMENT]\nPAS_MAX=1\n", TRUE, 1, {3}, 4},
        {"no PAS_MAX", "[SERIES]\nSERIE1=1\n" + keys + "[ELEMENTS]\nNBR_MAX=10\n", FALSE, 1, {1}, 10},
        {"no CD", "[SERIES]\nSERIE1=1\n[NOMBRES]\nPREMIER=1\nDERNIER=20\n[ELEMENTS]\nNBR_MAX=10\n"
                  "[INCREMENT]\nPAS_MAX=1\n",
         FALSE, 1, {1}, 10},
        {"a step of zero", "[SERIES]\nSERIE1=1\n" + keys + "[ELEMENTS]\nNBR_MAX=10\n[INCREMENT]\nPAS_MAX=0\n", FALSE,
         1, {1}, 10},
        {"unknown series dropped",
         "[SERIES]\nSERIE1=4\nSERIE2=2\nSERIE3=0\n" + keys + "[ELEMENTS]\nNBR_MAX=10\n[INCREMENT]\nPAS_MAX=1\n", TRUE,
         1, {2}, 10},
        {"no usable series", "[SERIES]\nSERIE1=7\n" + keys + "[ELEMENTS]\nNBR_MAX=10\n[INCREMENT]\nPAS_MAX=1\n",
         FALSE, 1, {}, 10},
        {"more dots than slots", "[SERIES]\nSERIE1=1\n" + keys + "[ELEMENTS]\nNBR_MAX=14\n[INCREMENT]\nPAS_MAX=1\n",
         TRUE, 1, {1}, 10},
        {"no dots", "[SERIES]\nSERIE1=1\n" + keys + "[ELEMENTS]\nNBR_MAX=0\n[INCREMENT]\nPAS_MAX=1\n", TRUE, 1, {1}, 1},
    };
    for (const Case& c : cases) {
        FILE* f = std::fopen(host.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(c.text.c_str(), f);
        std::fclose(f);
        DotToDotDescription d;
        EXPECT_EQ(ReadDotToDotDescription(WinPathFromHost(host).c_str(), d), c.result) << c.name;
        EXPECT_EQ(d.gameTime, c.gameTime) << c.name;
        EXPECT_EQ(d.series, c.series) << c.name;
        EXPECT_EQ(d.maxDots, c.maxDots) << c.name;
    }
    unlink(host.c_str());
    DotToDotDescription d;
    EXPECT_FALSE(ReadDotToDotDescription(WinPathFromHost(host).c_str(), d));
    rmdir(pattern);
}

TEST(DotToDotRun, LabelsAndDistractors)
{
    struct Case {
        const char* name;
        int first, last, n, step, start, distractors;
        std::vector<int> labels, others;
    };
    const Case cases[] = {
        {"run ending at the range's end", 1, 20, 10, 1, 10, 0, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, {}},
        {"21 wraps to 1", 1, 20, 10, 1, 11, 0, {12, 13, 14, 15, 16, 17, 18, 19, 20, 1}, {}},
        {"letters two apart, five after the run", 1, 26, 10, 2, 3, 5, {4, 6, 8, 10, 12, 14, 16, 18, 20, 22},
         {25, 26, 1, 2, 3}},
        {"distractors skip the run", 1, 26, 10, 2, 14, 3, {15, 17, 19, 21, 23, 25, 1, 3, 5, 7}, {10, 11, 12}},
        // 30 + 30 lies past the range by more than its size: 60 comes back to 38.
        {"start counted twice from a high first", 30, 40, 10, 1, 30, 2, {38, 39, 40, 30, 31, 32, 33, 34, 35, 36},
         {37, 37}},
        {"every value in the run: no distractors", 1, 5, 5, 1, 1, 5, {2, 3, 4, 5, 1}, {}},
        {"empty range", 5, 4, 3, 1, 5, 5, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> labels, others;
        MakeLabelRun(c.first, c.last, c.n, c.step, c.start, c.distractors, labels, others);
        EXPECT_EQ(labels, c.labels) << c.name;
        EXPECT_EQ(others, c.others) << c.name;
    }
}

TEST(DotToDotRun, StartAndStepFitTheRange)
{
    struct StepCase {
        int n, step, first, last, fitted;
    };
    const StepCase steps[] = {{10, 3, 1, 20, 2}, {10, 1, 1, 20, 1}, {10, 2, 1, 26, 2}, {1, 5, 1, 1, 5}, {5, 4, 1, 5, 1}};
    for (const StepCase& c : steps)
        EXPECT_EQ(FitRunStep(c.n, c.step, c.first, c.last), c.fitted) << c.n << " " << c.step;

    struct StartCase {
        int first, last, n, step, low, high;
    };
    const StartCase starts[] = {{1, 20, 10, 1, 1, 11}, {30, 40, 10, 1, 30, 31}, {1, 26, 10, 2, 1, 8}};
    for (const StartCase& c : starts) {
        for (unsigned seed = 1; seed <= 300; ++seed) {
            srand(seed);
            const int s = DrawRunStart(c.first, c.last, c.n, c.step);
            EXPECT_GE(s, c.low) << seed;
            EXPECT_LE(s, c.high) << seed;
        }
    }
}

TEST(DotToDotMarks, ThinningKeepsEvenlySpreadMarks)
{
    DotMarks marks;
    for (int i = 0; i < 30; ++i)
        marks[WORD(10 * i)] = BYTE(i);
    ThinDots(10, 1000, marks);
    const DotMarks kept = {{20, 2}, {50, 5}, {80, 8}, {110, 11}, {140, 14}, {170, 17}, {200, 20}, {230, 23}, {260, 26},
                           {290, 29}};
    EXPECT_EQ(marks, kept);

    DotMarks few = {{0, 1}, {3, 2}, {4, 3}, {7, 4}};
    ThinDots(10, 5, few);  // points 4 and beyond cannot be joined
    EXPECT_EQ(few, (DotMarks{{0, 1}, {3, 2}}));
}

TEST(DotToDotOutline, FitByLessSpareRoom)
{
    struct Case {
        const char* name;
        DotOutline outline;
        CRect area;
        DotOutline fitted;
    };
    const Case cases[] = {
        // k = 520 / 1000: 970 units become 504 pixels, four more than the area.
        {"spare room, not ratios", {CPoint(0, 0), CPoint(1000, 970)}, CRect(320, 20, 840, 520),
         {CPoint(320, 18), CPoint(840, 522)}},
        {"wide outline in a square", {CPoint(10, 10), CPoint(210, 110)}, CRect(0, 0, 300, 300),
         {CPoint(0, 75), CPoint(300, 225)}},
        {"no width", {CPoint(5, 0), CPoint(5, 100)}, CRect(0, 0, 300, 200), {CPoint(150, 0), CPoint(150, 200)}},
        {"no height", {CPoint(0, 9), CPoint(50, 9)}, CRect(0, 0, 300, 200), {CPoint(0, 100), CPoint(300, 100)}},
        {"one point", {CPoint(7, 7), CPoint(7, 7)}, CRect(10, 10, 310, 210), {CPoint(160, 110), CPoint(160, 110)}},
    };
    for (const Case& c : cases) {
        DotOutline outline = c.outline;
        FitOutline(outline, c.area);
        EXPECT_EQ(outline, c.fitted) << c.name;
    }
}

TEST(DotToDotDistractors, KeptAwayFromTheOutlineAndEachOther)
{
    const CRect area(0, 0, 400, 300);
    const CSize dot(30, 40);  // the squared diagonal is 2500
    DotOutline outline;
    for (int x = 0; x <= 400; x += 10)
        outline.push_back(CPoint(x, 150));
    const std::vector<CPoint> placed = PlaceDistractors(10, area, dot, outline);
    EXPECT_EQ(placed.size(), 10u);
    std::vector<CPoint> all = outline;
    for (const CPoint& c : placed) {
        EXPECT_TRUE(area.PtInRect(c) || c.x == area.right || c.y == area.bottom);
        for (const CPoint& p : all)
            EXPECT_GT((c.x - p.x) * (c.x - p.x) + (c.y - p.y) * (c.y - p.y), 2500);
        all.push_back(c);
    }
    // A dot as large as the area leaves no room: the draws give up.
    EXPECT_TRUE(PlaceDistractors(5, area, CSize(500, 500), outline).empty());
}

}  // namespace
