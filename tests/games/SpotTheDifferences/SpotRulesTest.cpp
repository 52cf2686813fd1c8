// The picture description, the patch names, the window search and the click's hit.
#include "games/SpotTheDifferences/SpotRules.h"

#include "SpotGrid.h"
#include "../TextFileTest.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

class SpotDescription : public TextFileTest {
protected:
    SpotDescription() : TextFileTest("garden.std") {}
};

TEST_F(SpotDescription, ReadsObjectsUpToTheFirstUnusableRect)
{
    const struct {
        const char* text;
        size_t count;
    } cases[] = {
        {"[OBJECT#1]\nName=rose\nRect=10 20 30 40\n[OBJECT#2]\nName=tree\nRect=1 2 3 4\n", 2},
        // An empty Rect ends the list though later sections follow.
        {"[OBJECT#1]\nRect=10 20 30 40\n[OBJECT#2]\nName=tree\nRect=\n[OBJECT#3]\nRect=1 2 3 4\n", 1},
        // So do fewer than four numbers, and a gap in the numbering.
        {"[OBJECT#1]\nRect=10 20 30 40\n[OBJECT#2]\nRect=1 2 3\n[OBJECT#3]\nRect=1 2 3 4\n", 1},
        {"[OBJECT#1]\nRect=10 20 30 40\n[OBJECT#3]\nRect=1 2 3 4\n", 1},
        {"[OBJECT#1]\nName=rose\n", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        const std::vector<SpotObject> objects = ReadSpotObjects(Write(c.text));
        EXPECT_EQ(objects.size(), c.count) << c.text;
    }
    const std::vector<SpotObject> objects = ReadSpotObjects(Write(
        "[OBJECT#1]\nName=rose\nRect=10 20 30 40\n[OBJECT#2]\nName=..\\..\\secret\nRect=-5 6 70 80\n"));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].name, "rose");
    EXPECT_EQ(objects[0].rect, CRect(10, 20, 30, 40));
    // A name that would walk out of the vocabulary's folders counts as none.
    EXPECT_EQ(objects[1].name, "");
    EXPECT_EQ(objects[1].rect, CRect(-5, 6, 70, 80));
}

TEST_F(SpotDescription, ReadsNinetyNineObjectsAtMost)
{
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "[OBJECT#" + std::to_string(i) + "]\nRect=0 0 1 1\n";
    EXPECT_EQ(ReadSpotObjects(Write(text)).size(), 99u);
}

TEST(SpotPatch, NumbersBelowTenHaveALeadingZero)
{
    EXPECT_EQ(SpotPatchName("garden", 7), "garden_07.png");
    EXPECT_EQ(SpotPatchName("garden", 12), "garden_12.png");
    EXPECT_EQ(SpotPatchName("garden", 9), "garden_09.png");
    EXPECT_EQ(SpotPatchName("garden", 10), "garden_10.png");
    EXPECT_EQ(SpotPatchName("", 1), "_01.png");
}

TEST(SpotPanel, ScalesByTheViewHeightOverThePanelHeight)
{
    // One picture pixel a screen pixel.
    EXPECT_EQ(SpotToPanel(CRect(150, 250, 200, 300), CRect(100, 200, 400, 650), 450), CRect(50, 50, 100, 100));
    // Two picture pixels a screen pixel: 50.5 rounds up, 25.5 too.
    EXPECT_EQ(SpotToPanel(CRect(201, 151, 301, 251), CRect(100, 100, 700, 1000), 450), CRect(51, 26, 101, 76));
}

TEST(SpotClick, TheFirstDifferenceOfTheListThatHoldsThePointIsHit)
{
    const std::vector<CRect> objects = {CRect(0, 0, 100, 100), CRect(50, 50, 150, 150), CRect(300, 300, 350, 350)};
    const CRect view(0, 0, 400, 400);
    const struct {
        CPoint point;
        std::vector<int> differences;
        int expected;
    } cases[] = {
        {CPoint(60, 60), {0, 1}, 0},   // overlap: the earlier of the list
        {CPoint(60, 60), {1, 0}, 1},
        {CPoint(60, 60), {2}, -1},     // repaired ones are no longer in the list
        {CPoint(99, 99), {0}, 0},
        {CPoint(100, 99), {0}, -1},    // right and bottom edges are outside
        {CPoint(10, 10), {}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpotHit(c.point, c.differences, objects, view, 400), c.expected)
            << c.point.x << "," << c.point.y;
}

bool Whole(CRect view, CRect r)
{
    return r.left >= view.left && r.left < view.right && r.top >= view.top && r.top < view.bottom &&
           r.right >= view.left && r.right < view.right && r.bottom >= view.top && r.bottom < view.bottom;
}

TEST(SpotView, HoldsTheFirstWholeObjectsWithOneNew)
{
    const std::vector<CRect> objects = SpotGrid();
    const CRect bounds(0, 0, 960, 1280);
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::srand(seed);
        const int count = seed % 2 ? 3 : 4;
        std::vector<int> previous;
        if (seed % 3)
            previous = {0, 1, 3, 4};
        CRect view(0, 0, 315, 455);
        std::vector<int> chosen;
        ASSERT_EQ(ChooseSpotView(bounds, &view, objects, count, int(seed % objects.size()), previous, &chosen), count);
        ASSERT_EQ(int(chosen.size()), count);
        EXPECT_GE(view.left, 0);
        EXPECT_GE(view.top, 0);
        EXPECT_LE(view.right, 960);
        EXPECT_LE(view.bottom, 1280);
        EXPECT_GE(view.Width(), 315);
        // The panels' aspect, truncated.
        EXPECT_LE(view.Height(), int(view.Width() * (455.0 / 315.0))) << seed;
        EXPECT_GE(view.Height(), 455);
        // The first 'count' whole objects in object order...
        std::vector<int> whole;
        for (size_t i = 0; i < objects.size(); ++i)
            if (Whole(view, objects[i]))
                whole.push_back(int(i));
        ASSERT_GE(whole.size(), chosen.size());
        EXPECT_TRUE(std::equal(chosen.begin(), chosen.end(), whole.begin())) << seed;
        // ... one of them not in the last series.
        if (!previous.empty()) {
            EXPECT_TRUE(std::any_of(chosen.begin(), chosen.end(), [&](int i) {
                return std::find(previous.begin(), previous.end(), i) == previous.end();
            })) << seed;
        }
    }
}

TEST(SpotView, GivesUpTheNewObjectOnlyWhenItMust)
{
    // Four objects and a last series that had them all: the view still holds four.
    const std::vector<CRect> objects = {CRect(10, 10, 60, 60), CRect(100, 10, 150, 60), CRect(10, 100, 60, 150),
                                        CRect(100, 100, 150, 150)};
    std::srand(7);
    CRect view(0, 0, 50, 50);
    std::vector<int> chosen;
    EXPECT_EQ(ChooseSpotView(CRect(0, 0, 200, 200), &view, objects, 4, 2, {0, 1, 2, 3}, &chosen), 4);
    EXPECT_EQ(chosen, (std::vector<int>{0, 1, 2, 3}));
}

TEST(SpotView, ContentThatCannotMakeASeriesGivesNone)
{
    const CRect bounds(0, 0, 1000, 1000);
    std::vector<int> chosen = {9};
    // Fewer whole objects than a series takes (one reaches past the picture).
    CRect view(0, 0, 300, 100);
    EXPECT_EQ(ChooseSpotView(bounds, &view, {CRect(0, 0, 10, 10), CRect(20, 20, 30, 30), CRect(990, 0, 1001, 5)}, 3,
                             0, {}, &chosen),
              0);
    // Two objects at the top, two at the bottom: no view of this wide shape holds all four.
    const std::vector<CRect> apart = {CRect(10, 10, 50, 50), CRect(900, 10, 950, 50), CRect(10, 900, 50, 950),
                                      CRect(900, 900, 950, 950)};
    std::srand(3);
    EXPECT_EQ(ChooseSpotView(bounds, &view, apart, 4, 0, {}, &chosen), 0);
    EXPECT_EQ(view, CRect(0, 0, 300, 100));
    EXPECT_EQ(chosen, std::vector<int>{9});
    EXPECT_EQ(ChooseSpotView(bounds, &view, {}, 3, 0, {}, &chosen), 0);
}

}  // namespace
