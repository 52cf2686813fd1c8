#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "GdiTestSupport.h"

namespace {

const DWORD kWhite = 0x00FFFFFF;

using PixelSet = std::set<std::pair<int, int>>;

// The pixels whose value differs from the fill value.
PixelSet Changed(const TestDib& dib, DWORD fill)
{
    PixelSet changed;
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x)
            if ((dib.Get(x, y) & 0x00FFFFFF) != (fill & 0x00FFFFFF))
                changed.insert({x, y});
    return changed;
}

void FillWith(TestDib& dib, DWORD value)
{
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x)
            std::memcpy(dib.Row(y) + 4 * x, &value, 4);
}

}  // namespace

struct LineCase {
    int x0, y0, x1, y1;
    PixelSet pixels;
};

TEST(Lines, CoverTheFirstPointAndLeaveOutTheLast)
{
    // Slopes of 1/3 and 3: no step falls half-way, so the nearest pixels are plain.
    const LineCase cases[] = {
        {1, 1, 5, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {5, 1, 1, 1, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
        {2, 0, 2, 3, {{2, 0}, {2, 1}, {2, 2}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}}},
        {0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {6, 2, 0, 0, {{6, 2}, {5, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 0}}},
        {0, 0, 2, 6, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}},
        {4, 4, 4, 4, {}},
    };
    for (const LineCase& c : cases) {
        TestDib dib(8, 8, 32);
        FillWith(dib, kWhite);
        MoveToEx(dib.dc, c.x0, c.y0, nullptr);
        EXPECT_TRUE(LineTo(dib.dc, c.x1, c.y1));
        EXPECT_EQ(Changed(dib, kWhite), c.pixels) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
        POINT p;
        GetCurrentPositionEx(dib.dc, &p);
        EXPECT_EQ(p.x, c.x1);
        EXPECT_EQ(p.y, c.y1);
    }
}

TEST(Lines, JoinedLinesDrawEachPixelOnceAndTheDefaultPenIsBlack)
{
    TestDib dib(6, 6, 32);
    FillWith(dib, kWhite);
    POINT square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}, {1, 1}};
    EXPECT_TRUE(Polyline(dib.dc, square, 5));
    PixelSet expected;
    for (int i = 1; i <= 4; ++i) {
        expected.insert({i, 1});
        expected.insert({i, 4});
        expected.insert({1, i});
        expected.insert({4, i});
    }
    EXPECT_EQ(Changed(dib, kWhite), expected);
    EXPECT_EQ(dib.Get(4, 4) & 0xFFFFFF, 0u);
    EXPECT_FALSE(Polyline(dib.dc, square, 1));
}

TEST(Lines, PensGiveColourWidthAndNothingForTheNullPen)
{
    TestDib dib(16, 12, 32);
    FillWith(dib, kWhite);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dib.dc, red);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    MoveToEx(dib.dc, 0, 0, nullptr);
    LineTo(dib.dc, 3, 0);
    EXPECT_EQ(dib.Get(1, 0) & 0xFFFFFF, 0xFF0000u);  // blue, green, red bytes: red in the third

    SelectObject(dib.dc, GetStockObject(NULL_PEN));
    MoveToEx(dib.dc, 0, 5, nullptr);
    LineTo(dib.dc, 10, 5);
    EXPECT_EQ(Changed(dib, kWhite).size(), 3u);

    // A pen three pixels wide: round ends of that diameter at every point, ends included.
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(dib.dc, wide);
    MoveToEx(dib.dc, 5, 6, nullptr);
    LineTo(dib.dc, 10, 6);
    PixelSet expected = {{0, 0}, {1, 0}, {2, 0}};
    for (int x = 4; x <= 11; ++x)
        for (int y = 5; y <= 7; ++y)
            expected.insert({x, y});
    EXPECT_EQ(Changed(dib, kWhite), expected);

    LOGPEN lp;
    ASSERT_EQ(GetObject(wide, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnStyle, UINT(PS_SOLID));
    SelectObject(dib.dc, old);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(wide));
    EXPECT_EQ(CreatePen(7, 1, 0), nullptr);  // a style this layer does not draw
}

TEST(Lines, FarCoordinatesAreClippedQuickly)
{
    TestDib dib(10, 4, 32);
    FillWith(dib, kWhite);
    MoveToEx(dib.dc, -2000000000, 2, nullptr);
    LineTo(dib.dc, 2000000000, 2);
    PixelSet expected;
    for (int x = 0; x < 10; ++x)
        expected.insert({x, 2});
    EXPECT_EQ(Changed(dib, kWhite), expected);
    MoveToEx(dib.dc, INT_MIN, INT_MIN, nullptr);
    LineTo(dib.dc, INT_MAX, INT_MAX);  // crosses nothing drawable at those steps, and ends
}

TEST(Lines, DrawIntoIndexedBitmapsWithTheNearestEntry)
{
    TestDib dib(4, 2, 8, {Quad(0, 0, 0), Quad(255, 255, 255), Quad(200, 0, 0)});
    for (int x = 0; x < 4; ++x)
        dib.Row(0)[x] = 1;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(250, 10, 0));
    HGDIOBJ old = SelectObject(dib.dc, pen);
    MoveToEx(dib.dc, 0, 0, nullptr);
    LineTo(dib.dc, 3, 0);
    EXPECT_EQ(dib.Get(0, 0), 2u);
    EXPECT_EQ(dib.Get(2, 0), 2u);
    EXPECT_EQ(dib.Get(3, 0), 1u);
    SelectObject(dib.dc, old);
    DeleteObject(pen);
}

TEST(Rectangles, OutlineWithThePenInsideWithTheBrush)
{
    struct Case {
        bool nullPen, nullBrush;
        PixelSet border, inside;
    };
    PixelSet border = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {1, 2}, {4, 2}};
    const Case cases[] = {
        {false, false, border, {{2, 2}, {3, 2}}},
        {false, true, border, {}},
        // Without an outline the brush covers one column and one row less.
        {true, false, {}, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
    };
    for (const Case& c : cases) {
        TestDib dib(7, 6, 32);
        FillWith(dib, kWhite);
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
        SelectObject(dib.dc, c.nullBrush ? GetStockObject(NULL_BRUSH) : brush);
        SelectObject(dib.dc, GetStockObject(c.nullPen ? NULL_PEN : BLACK_PEN));
        EXPECT_TRUE(Rectangle(dib.dc, 5, 4, 1, 1));  // corners in either order
        PixelSet all = c.border;
        all.insert(c.inside.begin(), c.inside.end());
        EXPECT_EQ(Changed(dib, kWhite), all) << c.nullPen << c.nullBrush;
        for (const auto& p : c.inside)
            EXPECT_EQ(dib.Get(p.first, p.second) & 0xFFFFFF, 0x0000FFu);
        for (const auto& p : c.border)
            EXPECT_EQ(dib.Get(p.first, p.second) & 0xFFFFFF, 0u);
        SelectObject(dib.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
    }
}

TEST(Rectangles, FillAndFrameUseTheirBrushAndKeepTheFourthByte)
{
    TestDib dib(6, 5, 32);
    FillWith(dib, 0x7FFFFFFF);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT r = {1, 1, 4, 3};
    EXPECT_TRUE(FillRect(dib.dc, &r, green));
    EXPECT_EQ(Changed(dib, kWhite), (PixelSet{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
    EXPECT_EQ(dib.Get(2, 2), 0x7F00FF00u);

    FillWith(dib, 0x7FFFFFFF);
    RECT frame = {0, 0, 5, 4};
    EXPECT_TRUE(FrameRect(dib.dc, &frame, green));
    PixelSet expected;
    for (int x = 0; x < 5; ++x) {
        expected.insert({x, 0});
        expected.insert({x, 3});
    }
    for (int y = 0; y < 4; ++y) {
        expected.insert({0, y});
        expected.insert({4, y});
    }
    EXPECT_EQ(Changed(dib, kWhite), expected);
    EXPECT_EQ(dib.Get(4, 3), 0x7F00FF00u);
    // The DC's own brush plays no part.
    EXPECT_EQ(GetCurrentObject(dib.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    RECT empty = {3, 3, 3, 9};
    EXPECT_TRUE(FrameRect(dib.dc, &empty, green));
    EXPECT_FALSE(FillRect(dib.dc, &r, nullptr));
    DeleteObject(green);
}

namespace {

// A 10 x 8 picture: white, with a black frame from (1, 1) to (6, 6) whose inside has one
// near-white pixel; every fourth byte 0x55.
void DrawFramedPicture(TestDib& dib)
{
    FillWith(dib, 0x55FFFFFF);
    for (int i = 1; i <= 6; ++i)
        for (auto p : {std::make_pair(i, 1), std::make_pair(i, 6), std::make_pair(1, i), std::make_pair(6, i)})
            std::memcpy(dib.Row(p.second) + 4 * p.first, "\0\0\0\x55", 4);
    std::memcpy(dib.Row(3) + 4 * 3, "\xFE\xFE\xFE\x55", 4);
}

}  // namespace

TEST(FloodFill, SurfaceModeTakesExactlyTheSeedColourJoinedBySides)
{
    TestDib dib(10, 8, 32);
    DrawFramedPicture(dib);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dib.dc, red);
    ASSERT_EQ(GetPixel(dib.dc, 2, 2), RGB(255, 255, 255));
    EXPECT_TRUE(ExtFloodFill(dib.dc, 2, 2, GetPixel(dib.dc, 2, 2), FLOODFILLSURFACE));
    int filled = 0;
    for (int y = 2; y <= 5; ++y)
        for (int x = 2; x <= 5; ++x)
            if (dib.Get(x, y) == 0x55FF0000)
                ++filled;
    EXPECT_EQ(filled, 15);                    // all of the inside but the near-white pixel
    EXPECT_EQ(dib.Get(3, 3), 0x55FEFEFEu);   // another colour bounds the fill
    EXPECT_EQ(dib.Get(0, 0), 0x55FFFFFFu);   // the outside is not reached
    EXPECT_EQ(dib.Get(1, 1), 0x55000000u);

    // A seed of another colour does not qualify.
    EXPECT_FALSE(ExtFloodFill(dib.dc, 1, 1, RGB(255, 255, 255), FLOODFILLSURFACE));
    // The outside fills around the frame.
    EXPECT_TRUE(ExtFloodFill(dib.dc, 9, 0, RGB(255, 255, 255), FLOODFILLSURFACE));
    EXPECT_EQ(dib.Get(8, 7), 0x55FF0000u);
    EXPECT_EQ(dib.Get(0, 7), 0x55FF0000u);
    SelectObject(dib.dc, old);
    DeleteObject(red);
}

TEST(FloodFill, BorderModeFillsUpToTheBorderColour)
{
    TestDib dib(10, 8, 32);
    DrawFramedPicture(dib);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dib.dc, blue);
    EXPECT_FALSE(FloodFill(dib.dc, 1, 3, RGB(0, 0, 0)));  // the seed is the border colour
    EXPECT_TRUE(FloodFill(dib.dc, 4, 4, RGB(0, 0, 0)));
    for (int y = 2; y <= 5; ++y)
        for (int x = 2; x <= 5; ++x)
            EXPECT_EQ(dib.Get(x, y), 0x550000FFu) << x << "," << y;  // the near-white one too
    EXPECT_EQ(dib.Get(0, 0), 0x55FFFFFFu);
    EXPECT_FALSE(ExtFloodFill(dib.dc, 4, 4, 0, 7));
    EXPECT_FALSE(ExtFloodFill(dib.dc, -1, 4, 0, FLOODFILLBORDER));
    // Filling with the colour being filled ends.
    SelectObject(dib.dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(ExtFloodFill(dib.dc, 0, 0, RGB(255, 255, 255), FLOODFILLSURFACE));
    SelectObject(dib.dc, old);
    DeleteObject(blue);
}

TEST(FloodFill, IndexedBitmapsCompareIndexes)
{
    TestDib dib(5, 1, 8, {Quad(0, 0, 0), Quad(255, 255, 255), Quad(10, 200, 10)});
    const BYTE row[5] = {1, 1, 0, 1, 1};
    std::memcpy(dib.Row(0), row, 5);
    HBRUSH green = CreateSolidBrush(RGB(0, 210, 0));
    HGDIOBJ old = SelectObject(dib.dc, green);
    EXPECT_TRUE(ExtFloodFill(dib.dc, 4, 0, RGB(255, 255, 255), FLOODFILLSURFACE));
    EXPECT_EQ(dib.Get(0, 0), 1u);
    EXPECT_EQ(dib.Get(3, 0), 2u);
    EXPECT_EQ(dib.Get(4, 0), 2u);
    SelectObject(dib.dc, old);
    DeleteObject(green);
}
