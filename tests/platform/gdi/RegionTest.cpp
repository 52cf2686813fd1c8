#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GdiTestSupport.h"

namespace {

int Area(HRGN region)
{
    DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<BYTE> block(size);
    RGNDATA* data = reinterpret_cast<RGNDATA*>(block.data());
    if (GetRegionData(region, size, data) != size)
        return -1;
    const RECT* r = reinterpret_cast<const RECT*>(block.data() + data->rdh.dwSize);
    int area = 0;
    for (DWORD i = 0; i < data->rdh.nCount; ++i)
        area += (r[i].right - r[i].left) * (r[i].bottom - r[i].top);
    return area;
}

}  // namespace

TEST(Regions, CombineGivesTheSetOperations)
{
    struct Case {
        int mode, kind, area;
        RECT box;
        bool at11, at33, at55;
    };
    // A = (0, 0)-(4, 4), B = (2, 2)-(6, 6): 16 pixels each, 4 in common.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, 4, {2, 2, 4, 4}, false, true, false},
        {RGN_OR, COMPLEXREGION, 28, {0, 0, 6, 6}, true, true, true},
        {RGN_XOR, COMPLEXREGION, 24, {0, 0, 6, 6}, true, false, true},
        {RGN_DIFF, COMPLEXREGION, 12, {0, 0, 4, 4}, true, false, false},
        {RGN_COPY, SIMPLEREGION, 16, {0, 0, 4, 4}, true, true, false},
    };
    HRGN a = CreateRectRgn(0, 0, 4, 4);
    HRGN b = CreateRectRgn(2, 2, 6, 6);
    for (const Case& c : cases) {
        HRGN d = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.kind) << c.mode;
        RECT box;
        EXPECT_EQ(GetRgnBox(d, &box), c.kind);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
        EXPECT_EQ(Area(d), c.area) << c.mode;
        EXPECT_EQ(PtInRegion(d, 1, 1), c.at11);
        EXPECT_EQ(PtInRegion(d, 3, 3), c.at33);
        EXPECT_EQ(PtInRegion(d, 5, 5), c.at55);
        DeleteObject(d);
    }
    // A destination that is also a source.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_AND), SIMPLEREGION);
    EXPECT_EQ(Area(a), 4);
    HRGN empty = CreateRectRgn(3, 3, 3, 9);
    EXPECT_EQ(CombineRgn(a, a, empty, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(a, a, b, 9), ERROR);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(empty);
}

TEST(Regions, EqualSetsOfPixelsAreEqualRegions)
{
    // The same L shape from two different splits into rectangles.
    HRGN a = CreateRectRgn(0, 0, 4, 2);
    HRGN part = CreateRectRgn(0, 2, 2, 4);
    CombineRgn(a, a, part, RGN_OR);
    HRGN b = CreateRectRgn(0, 0, 2, 4);
    HRGN other = CreateRectRgn(2, 0, 4, 2);
    CombineRgn(b, b, other, RGN_OR);
    EXPECT_TRUE(EqualRgn(a, b));
    OffsetRgn(b, 1, 0);
    EXPECT_FALSE(EqualRgn(a, b));
    RECT inside = {3, 1, 9, 9}, outside = {3, 3, 9, 9};
    EXPECT_TRUE(RectInRegion(a, &inside));
    EXPECT_FALSE(RectInRegion(a, &outside));
    for (HRGN r : {a, part, b, other})
        DeleteObject(r);
}

TEST(Regions, RegionDataRoundTripsAndOverlapsAreMerged)
{
    std::vector<BYTE> block(sizeof(RGNDATAHEADER) + 3 * sizeof(RECT));
    RGNDATA* data = reinterpret_cast<RGNDATA*>(block.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = 3;
    RECT rects[3] = {{0, 0, 10, 10}, {5, 5, 15, 15}, {20, 20, 20, 30}};  // overlapping, and an empty one
    std::memcpy(block.data() + sizeof(RGNDATAHEADER), rects, sizeof rects);
    HRGN r = ExtCreateRegion(nullptr, DWORD(block.size()), data);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Area(r), 175);
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 15);
    EXPECT_EQ(box.bottom, 15);
    // A count that the size cannot hold is refused.
    data->rdh.nCount = 4;
    EXPECT_EQ(ExtCreateRegion(nullptr, DWORD(block.size()), data), nullptr);
    EXPECT_EQ(GetRegionData(r, 4, data), GetRegionData(r, 0, nullptr));  // too small: the size needed
    DeleteObject(r);
}

namespace {

struct Operation {
    const char* name;
    std::function<void(TestDib&)> draw;  // covers every pixel of a 20 x 20 picture
};

std::vector<Operation> Operations()
{
    return {
        {"PatBlt", [](TestDib& d) { PatBlt(d.dc, 0, 0, 20, 20, BLACKNESS); }},
        {"BitBlt",
         [](TestDib& d) {
             TestDib source(20, 20, 32);
             BitBlt(d.dc, 0, 0, 20, 20, source.dc, 0, 0, SRCCOPY);
         }},
        {"StretchBlt",
         [](TestDib& d) {
             TestDib source(4, 4, 24);
             StretchBlt(d.dc, -2, -2, 24, 24, source.dc, 0, 0, 4, 4, SRCCOPY);
         }},
        {"FillRect",
         [](TestDib& d) {
             RECT all = {-5, -5, 25, 25};
             FillRect(d.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         }},
        {"Rectangle",
         [](TestDib& d) {
             HGDIOBJ old = SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
             Rectangle(d.dc, -1, -1, 22, 22);
             SelectObject(d.dc, old);
         }},
        {"LineTo",
         [](TestDib& d) {
             for (int y = -3; y < 23; ++y) {
                 MoveToEx(d.dc, -5, y, nullptr);
                 LineTo(d.dc, 25, y);
             }
         }},
        {"SetPixel",
         [](TestDib& d) {
             for (int y = 0; y < 20; ++y)
                 for (int x = 0; x < 20; ++x)
                     SetPixel(d.dc, x, y, 0);
         }},
        {"TextOut",
         [](TestDib& d) {
             // An opaque cell larger than the picture, glyphs over all of it.
             HFONT font = CreateFontA(-40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
             HGDIOBJ old = SelectObject(d.dc, font);
             SetBkColor(d.dc, RGB(0, 0, 255));
             TextOutA(d.dc, -10, -10, "MMMMMMMM", 8);
             SelectObject(d.dc, old);
             DeleteObject(font);
         }},
        {"ExtFloodFill",
         [](TestDib& d) {
             HGDIOBJ old = SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
             ExtFloodFill(d.dc, 10, 10, RGB(255, 255, 255), FLOODFILLSURFACE);
             SelectObject(d.dc, old);
         }},
    };
}

void White(TestDib& d)
{
    for (int y = 0; y < d.height; ++y)
        std::memset(d.Row(y), 0xFF, size_t(d.stride));
}

}  // namespace

TEST(ClipRegion, EveryDrawingStopsAtEveryEdge)
{
    for (const Operation& op : Operations()) {
        TestDib dib(20, 20, 32);
        White(dib);
        EXPECT_EQ(IntersectClipRect(dib.dc, 5, 6, 15, 16), SIMPLEREGION);
        op.draw(dib);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                bool inside = x >= 5 && x < 15 && y >= 6 && y < 16;
                bool changed = (dib.Get(x, y) & 0xFFFFFF) != 0xFFFFFF;
                EXPECT_EQ(changed, inside) << op.name << " at " << x << "," << y;
            }
    }
}

TEST(ClipRegion, AHoleStaysUntouchedAndTheClipCanBeRemoved)
{
    TestDib dib(20, 20, 32);
    White(dib);
    EXPECT_EQ(ExcludeClipRect(dib.dc, 4, 4, 8, 8), COMPLEXREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(dib.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 20);
    PatBlt(dib.dc, 0, 0, 20, 20, BLACKNESS);
    EXPECT_EQ(dib.Get(4, 4) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(dib.Get(7, 7) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(dib.Get(8, 7) & 0xFFFFFF, 0u);
    EXPECT_EQ(dib.Get(3, 4) & 0xFFFFFF, 0u);
    EXPECT_EQ(GetPixel(dib.dc, 5, 5), CLR_INVALID);  // outside the clip region

    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dib.dc, copy), 1);
    EXPECT_FALSE(PtInRegion(copy, 5, 5));
    EXPECT_TRUE(PtInRegion(copy, 9, 5));

    EXPECT_EQ(SelectClipRgn(dib.dc, nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(dib.dc, copy), 0);
    PatBlt(dib.dc, 0, 0, 20, 20, BLACKNESS);
    EXPECT_EQ(dib.Get(5, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(GetClipBox(dib.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, 20);
    DeleteObject(copy);
}

TEST(ClipRegion, SelectingCopiesTheRegionAndModesCombineWithTheClip)
{
    TestDib dib(20, 20, 32);
    HRGN region = CreateRectRgn(2, 2, 10, 10);
    EXPECT_EQ(SelectClipRgn(dib.dc, region), SIMPLEREGION);
    SetRectRgn(region, 0, 0, 1, 1);  // the DC kept its own copy
    RECT box;
    GetClipBox(dib.dc, &box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 10);
    HRGN more = CreateRectRgn(8, 8, 30, 12);
    EXPECT_EQ(ExtSelectClipRgn(dib.dc, more, RGN_OR), COMPLEXREGION);
    GetClipBox(dib.dc, &box);
    EXPECT_EQ(box.right, 20);  // within the picture
    EXPECT_EQ(box.bottom, 12);
    EXPECT_EQ(ExtSelectClipRgn(dib.dc, more, RGN_AND), SIMPLEREGION);
    GetClipBox(dib.dc, &box);
    EXPECT_EQ(box.left, 8);
    EXPECT_EQ(box.top, 8);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 12);
    EXPECT_EQ(IntersectClipRect(dib.dc, 0, 0, 3, 3), NULLREGION);
    EXPECT_EQ(ExtSelectClipRgn(dib.dc, nullptr, RGN_AND), ERROR);
    // Selecting a region as an object sets the clip region too.
    EXPECT_EQ(SelectObject(dib.dc, region), reinterpret_cast<HGDIOBJ>(INT_PTR(SIMPLEREGION)));
    DeleteObject(region);
    DeleteObject(more);
}
