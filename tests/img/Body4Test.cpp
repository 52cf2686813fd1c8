#include "ImgTestSupport.h"

TEST(Body4, OneBitSourcesLandPixelForPixelAtAnyPosition)
{
    ImgBitmap source(20, 1, 1, FALSE), dest(20, 1, 4, FALSE);
    FillRaw(source, [](int x, int) { return DWORD(x % 3 == 0); });
    POINT at = {3, 0};
    RECT from = {5, 0, 17, 1};
    dest.Blit(&at, &source, &from);
    // The default table: entry 0 black, entry 15 white.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(RawOf(dest, 3 + k, 0), (5 + k) % 3 == 0 ? 15u : 0u) << k;
}

TEST(Body4, NeighbouringNibblesOutsideTheRectangleStay)
{
    ImgBitmap source(4, 1, 4, FALSE), dest(6, 1, 4, FALSE);
    FillRaw(source, [](int, int) { return DWORD(7); });
    FillRaw(dest, [](int, int) { return DWORD(2); });
    POINT at = {1, 0};
    RECT from = {0, 0, 4, 1};
    dest.Blit(&at, &source, &from);
    EXPECT_EQ(dest.GetBody()->Row(0)[0], 0x27);
    EXPECT_EQ(dest.GetBody()->Row(0)[1], 0x77);
    EXPECT_EQ(dest.GetBody()->Row(0)[2], 0x72);
}

TEST(Body4, EqualDistancesGoToTheLowerIndex)
{
    ImgBitmap source(1, 1, 1, FALSE), dest(1, 1, 4, FALSE);
    RGBQUAD grey = Quad(100, 100, 100);
    source.SetColorTable(&grey, 1, 0);
    std::vector<RGBQUAD> table(16, Quad(0, 0, 0));
    table[4] = Quad(110, 100, 100);
    table[6] = Quad(100, 90, 100);
    dest.SetColorTable(table.data(), 16, 0);
    dest.BlitWhole(&source);
    EXPECT_EQ(RawOf(dest, 0, 0), 4u);
}

TEST(Body4, TheTransparentIndexIsLeftOutByBlitsAndRasterOperations)
{
    ImgBitmap source(2, 1, 4, FALSE), dest(2, 1, 4, FALSE);
    FillRaw(source, [](int x, int) { return x ? 5u : 3u; });
    FillRaw(dest, [](int, int) { return DWORD(9); });
    source.SetTransparentColor(0x15);  // low four bits 5
    dest.BlitWhole(&source);
    EXPECT_EQ(RawOf(dest, 0, 0), 3u);
    EXPECT_EQ(RawOf(dest, 1, 0), 9u);
    dest.SetTransparentColor(5);
    dest.RopBlitWhole(&source, DSTINVERT);
    EXPECT_EQ(RawOf(dest, 0, 0), 12u);
    EXPECT_EQ(RawOf(dest, 1, 0), 9u);
    dest.RopBlitWhole(&source, PATCOPY);
    EXPECT_EQ(RawOf(dest, 0, 0), 12u);
}

TEST(Body4, ConversionsWriteTheLowBitsOfTheMatchersIndexAndModeTwoDrawsNothing)
{
    ImgBitmap source(2, 1, 24, FALSE), dest(2, 1, 4, FALSE);
    FillRaw(source, [](int x, int) { return x ? DWORD(0xFFFFFF) : 0u; });
    std::vector<RGBQUAD> table(40, Quad(128, 128, 128));
    table[33] = Quad(255, 255, 255);
    table[17] = Quad(0, 0, 0);
    PaletteConversion nearest(PaletteConversion::kNearest);
    nearest.m_matcher.SetPalette(table.data(), 40);
    dest.BlitWhole(&source, &nearest);
    EXPECT_EQ(RawOf(dest, 0, 0), 1u);
    EXPECT_EQ(RawOf(dest, 1, 0), 1u);
    FillRaw(dest, [](int, int) { return DWORD(6); });
    PaletteConversion none(2);
    dest.BlitWhole(&source, &none);
    EXPECT_EQ(RawOf(dest, 1, 0), 6u);
}

TEST(Body4, ThirtyTwoBitSourcesDrawFourthBytesOf128AndMore)
{
    ImgBitmap source(3, 1, 32, FALSE), dest(3, 1, 4, FALSE);
    FillRaw(source, [](int x, int) { return DWORD(0x7F + x) << 24 | 0xFFFFFF; });
    FillRaw(dest, [](int, int) { return DWORD(3); });
    source.SetTransparentColor(1);
    dest.BlitWhole(&source);
    EXPECT_EQ(RawOf(dest, 0, 0), 3u);
    EXPECT_EQ(RawOf(dest, 1, 0), 15u);
    EXPECT_EQ(RawOf(dest, 2, 0), 15u);
}

TEST(Body4, ScalingFillsExactlyTheRectangle)
{
    ImgBitmap source(4, 2, 4, FALSE), dest(7, 5, 4, FALSE);
    FillRaw(source, [](int x, int y) { return DWORD(1 + x + 4 * y); });
    FillRaw(dest, [](int, int) { return DWORD(0); });
    RECT to = {1, 1, 6, 5}, from = {1, 0, 3, 2};
    dest.Scale(&to, &source, &from, 2);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            bool inside = x >= 1 && x < 6 && y >= 1 && y < 5;
            // Columns 1 + (2i + 1) * 2 / 10 of the rectangle; rows (2j + 1) * 2 / 8.
            int column = 1 + ((x - 1) * 2 + 1) / 5, row = ((y - 1) * 2 + 1) / 4;
            EXPECT_EQ(RawOf(dest, x, y), inside ? DWORD(1 + column + 4 * row) : 0u) << x << "," << y;
        }
}
