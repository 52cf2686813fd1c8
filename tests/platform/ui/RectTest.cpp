#include <gtest/gtest.h>

#include "platform/ui/Rect.h"
#include "platform/ui/Region.h"

namespace {

bool Same(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

TEST(Rect, IntersectionUnionAndSubtraction)
{
    struct Case {
        RECT a, b;
        RECT intersection;
        RECT unionRect;
        RECT difference;  // a - b
    };
    const RECT none{0, 0, 0, 0};
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, none, {0, 0, 20, 10}, {0, 0, 10, 10}},  // touching edges share nothing
        {{0, 0, 10, 10}, {0, 5, 10, 20}, {0, 5, 10, 10}, {0, 0, 10, 20}, {0, 0, 10, 5}},
        {{0, 0, 10, 10}, {-5, -5, 3, 20}, {0, 0, 3, 10}, {-5, -5, 10, 20}, {3, 0, 10, 10}},
        {{0, 0, 10, 10}, {-1, -1, 11, 11}, {0, 0, 10, 10}, {-1, -1, 11, 11}, none},
        {{0, 0, 10, 10}, {0, 0, 0, 0}, none, {0, 0, 10, 10}, {0, 0, 10, 10}},  // an empty operand
    };
    for (const Case& c : cases) {
        RECT r;
        IntersectRect(&r, &c.a, &c.b);
        EXPECT_TRUE(Same(r, c.intersection)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        UnionRect(&r, &c.a, &c.b);
        EXPECT_TRUE(Same(r, c.unionRect)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        SubtractRect(&r, &c.a, &c.b);
        EXPECT_TRUE(Same(r, c.difference)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(Rect, PointsOnTheRightAndBottomEdgesAreOutside)
{
    const RECT r{10, 20, 30, 40};
    EXPECT_TRUE(PtInRect(&r, POINT{10, 20}));
    EXPECT_TRUE(PtInRect(&r, POINT{29, 39}));
    EXPECT_FALSE(PtInRect(&r, POINT{30, 25}));
    EXPECT_FALSE(PtInRect(&r, POINT{15, 40}));
    RECT empty{5, 5, 5, 9};
    EXPECT_TRUE(IsRectEmpty(&empty));
    RECT moved = r;
    OffsetRect(&moved, -10, 5);
    InflateRect(&moved, 1, 2);
    EXPECT_TRUE(Same(moved, RECT{-1, 23, 21, 47}));
}

TEST(Region, KeepsDisjointPartsAndTheirBounds)
{
    ui::Region region;
    region.Add(RECT{0, 0, 10, 10});
    region.Add(RECT{5, 5, 15, 15});  // overlaps: only the new part is added
    long area = 0;
    for (const RECT& r : region.Rects())
        area += long(r.right - r.left) * (r.bottom - r.top);
    EXPECT_EQ(area, 100 + 100 - 25);
    EXPECT_TRUE(Same(region.Bounds(), RECT{0, 0, 15, 15}));
    region.Subtract(RECT{0, 0, 15, 15});
    EXPECT_TRUE(region.IsEmpty());
    // Two apart: taking one away leaves exactly the other.
    region.Add(RECT{0, 0, 10, 10});
    region.Add(RECT{50, 50, 60, 60});
    region.Subtract(RECT{0, 0, 10, 10});
    EXPECT_TRUE(Same(region.Bounds(), RECT{50, 50, 60, 60}));
    // Cutting a hole keeps the ring around it, and its bounds.
    region.Subtract(RECT{52, 52, 58, 58});
    EXPECT_TRUE(Same(region.Bounds(), RECT{50, 50, 60, 60}));
    region.Subtract(RECT{50, 50, 60, 58});
    EXPECT_TRUE(Same(region.Bounds(), RECT{50, 58, 60, 60}));
}

}  // namespace
