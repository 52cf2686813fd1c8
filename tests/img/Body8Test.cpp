#include "ImgTestSupport.h"

TEST(Body8, WithoutConversionIndexesAreCopiedWhateverTheTables)
{
    ImgBitmap source(2, 1, 8, FALSE), dest(2, 1, 8, FALSE);
    RGBQUAD red = Quad(255, 0, 0);
    source.SetColorTable(&red, 1, 9);
    FillRaw(source, [](int x, int) { return DWORD(9 + x); });
    dest.BlitWhole(&source);
    EXPECT_EQ(RawOf(dest, 0, 0), 9u);
    EXPECT_EQ(RawOf(dest, 1, 0), 10u);
}

TEST(Body8, NearestColourGoesByGridCellEvenForIdenticalTables)
{
    std::vector<RGBQUAD> table(256, Quad(255, 255, 255));
    table[0] = Quad(0, 0, 0);
    table[1] = Quad(3, 3, 3);
    table[2] = Quad(3, 3, 3);
    table[3] = Quad(200, 10, 10);
    ImgBitmap source(4, 1, 8, FALSE), dest(4, 1, 8, FALSE);
    source.SetColorTable(table.data(), 256, 0);
    dest.SetColorTable(table.data(), 256, 0);
    FillRaw(source, [](int x, int) { return DWORD(x); });
    PaletteConversion nearest(PaletteConversion::kNearest);
    nearest.m_matcher.SetImagePalette(&dest);
    dest.BlitWhole(&source, &nearest);
    // (0, 0, 0) and (3, 3, 3) share a cell; the duplicate maps to the lower index.
    EXPECT_EQ(RawOf(dest, 0, 0), 1u);
    EXPECT_EQ(RawOf(dest, 1, 0), 1u);
    EXPECT_EQ(RawOf(dest, 2, 0), 1u);
    EXPECT_EQ(RawOf(dest, 3, 0), 3u);
    PaletteConversion none(5);
    FillRaw(dest, [](int, int) { return DWORD(77); });
    dest.BlitWhole(&source, &none);
    EXPECT_EQ(RawOf(dest, 3, 0), 77u);
}

TEST(Body8, TrueColourWithoutConversionTakesTheNearestOfTheOwnTable)
{
    ImgBitmap source(2, 1, 24, FALSE), dest(2, 1, 8, FALSE);
    std::vector<RGBQUAD> table(256, Quad(0, 0, 0));
    table[40] = Quad(250, 0, 0);
    table[41] = Quad(0, 0, 250);
    dest.SetColorTable(table.data(), 256, 0);
    FillRaw(source, [](int x, int) { return x ? DWORD(0x0000F0) : DWORD(0xF00000); });
    dest.BlitWhole(&source);
    EXPECT_EQ(RawOf(dest, 0, 0), 40u);
    EXPECT_EQ(RawOf(dest, 1, 0), 41u);
}

TEST(Body8, ThirtyTwoBitSourcesDrawPixelsWithAFourthByteAbove127)
{
    ImgBitmap source(2, 1, 32, FALSE), dest(2, 1, 8, FALSE);
    FillRaw(source, [](int x, int) { return x ? 0x80FFFFFFu : 0x7FFFFFFFu; });
    FillRaw(dest, [](int, int) { return DWORD(5); });
    source.SetTransparentColor(0x12345678);
    dest.BlitWhole(&source);
    EXPECT_EQ(RawOf(dest, 0, 0), 5u);
    // White's cell has its centre at (254, 254, 252): the grey 253 lies nearest.
    EXPECT_EQ(RawOf(dest, 1, 0), 253u);
}

TEST(Body8, OneBitSourcesTakeTheNearestEntriesAndIndexZeroWhenNoneIsNearer)
{
    ImgBitmap source(2, 1, 1, FALSE), dest(2, 1, 8, FALSE);
    FillRaw(source, [](int x, int) { return DWORD(x); });
    std::vector<RGBQUAD> white(256, Quad(255, 255, 255));
    dest.SetColorTable(white.data(), 256, 0);
    FillRaw(dest, [](int, int) { return DWORD(9); });
    dest.BlitWhole(&source);
    EXPECT_EQ(RawOf(dest, 0, 0), 0u);  // black is 765 away from every entry
    EXPECT_EQ(RawOf(dest, 1, 0), 0u);  // white is entry 0 itself
    source.SetTransparentColor(0);
    FillRaw(dest, [](int, int) { return DWORD(9); });
    dest.BlitWhole(&source);
    EXPECT_EQ(RawOf(dest, 0, 0), 0u);
    EXPECT_EQ(RawOf(dest, 1, 0), 9u);
}

TEST(Body8, DiffusionOfBlackAndWhiteIntoThatPaletteIsExact)
{
    ImgBitmap source(6, 3, 24, FALSE), dest(6, 3, 8, FALSE);
    FillRaw(source, [](int x, int y) { return (x + y) % 2 ? DWORD(0xFFFFFF) : 0u; });
    RGBQUAD bw[2] = {Quad(0, 0, 0), Quad(255, 255, 255)};
    PaletteConversion diffusion(PaletteConversion::kDiffusion);
    diffusion.m_matcher.SetPalette(bw, 2);
    dest.BlitWhole(&source, &diffusion);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(RawOf(dest, x, y), DWORD((x + y) % 2));
}

TEST(Body8, ScalingIsNearestForEveryMode)
{
    ImgBitmap source(2, 2, 8, FALSE);
    FillRaw(source, [](int x, int y) { return DWORD(1 + x + 2 * y); });
    for (int mode : {0, 1, 2}) {
        ImgBitmap dest(4, 4, 8, FALSE);
        RECT to = {0, 0, 4, 4}, from = {0, 0, 2, 2};
        dest.Scale(&to, &source, &from, mode);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(RawOf(dest, x, y), DWORD(1 + x / 2 + 2 * (y / 2))) << mode;
    }
}

TEST(Body8, RasterOperationsActOnIndexesAndSkipTheTransparentIndex)
{
    ImgBitmap source(2, 1, 8, FALSE), dest(2, 1, 8, FALSE);
    FillRaw(source, [](int x, int) { return x ? 0x0Fu : 0xF0u; });
    FillRaw(dest, [](int, int) { return DWORD(0x3C); });
    dest.SetTransparentColor(0x0F);
    dest.RopBlitWhole(&source, SRCAND);
    EXPECT_EQ(RawOf(dest, 0, 0), 0x30u);
    EXPECT_EQ(RawOf(dest, 1, 0), 0x3Cu);
}
