#include "ImgTestSupport.h"

namespace {

unsigned Next(unsigned& seed)
{
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

// Brute force: the entry nearest to the centre of the colour's 6-6-5 cell, the lowest
// index among equals.
int BruteForce(const std::vector<RGBQUAD>& table, int c0, int c1, int c2)
{
    int r = c0 * 4 + 2, g = c1 * 4 + 2, b = c2 * 8 + 4, best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        long dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

}  // namespace

TEST(PaletteMatcher, AgreesWithABruteForceSearchOnEveryLookup)
{
    unsigned seed = 2024;
    for (int round = 0; round < 12; ++round) {
        int count = round == 0 ? 1 : round == 1 ? 256 : 1 + int(Next(seed) % 256);
        std::vector<RGBQUAD> table;
        for (int i = 0; i < count; ++i) {
            // Some palettes cluster, so that boxes hold many near candidates.
            BYTE spread = round % 3 == 0 ? 40 : 255;
            table.push_back(Quad(BYTE(Next(seed) % spread), BYTE(Next(seed) % spread), BYTE(Next(seed))));
        }
        PaletteMatcher matcher;
        ASSERT_TRUE(matcher.SetPalette(table.data(), count));
        for (int n = 0; n < 3000; ++n) {
            int r = int(Next(seed) % 256), g = int(Next(seed) % 256), b = int(Next(seed) % 256);
            int expected = BruteForce(table, r >> 2, g >> 2, b >> 3);
            ASSERT_EQ(matcher.LookupRgb(r, g, b), expected) << r << "," << g << "," << b;
            ASSERT_EQ(matcher.LookupColorRef(RGB(r, g, b)), expected);
            ASSERT_EQ(matcher.LookupPixel32(DWORD(b | g << 8 | r << 16 | 0x7F000000)), expected);
            BYTE pixel[3] = {BYTE(b), BYTE(g), BYTE(r)};
            ASSERT_EQ(matcher.LookupPixel24(pixel), expected);
            WORD v = WORD((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
            ASSERT_EQ(matcher.LookupPixel16(&v), BruteForce(table, (r >> 3) * 2, (g >> 3) * 2, b >> 3));
        }
    }
}

TEST(PaletteMatcher, EdgeCasesOfItsPalette)
{
    PaletteMatcher matcher;
    RGBQUAD one = Quad(9, 9, 9);
    matcher.SetPalette(&one, 1);
    EXPECT_EQ(matcher.LookupRgb(255, 0, 255), 0);
    RGBQUAD twins[3] = {Quad(10, 10, 10), Quad(200, 0, 0), Quad(200, 0, 0)};
    matcher.SetPalette(twins, 3);
    EXPECT_EQ(matcher.LookupRgb(201, 1, 1), 1);
    WORD white = 0x7FFF;
    EXPECT_EQ(matcher.LookupPixel16(&white), matcher.LookupRgb(248, 248, 248));
    // Refused counts leave the old table in use.
    EXPECT_FALSE(matcher.SetPalette(twins, 0));
    std::vector<RGBQUAD> many(257);
    EXPECT_FALSE(matcher.SetPalette(many.data(), 257));
    EXPECT_EQ(matcher.GetCount(), 3);
    EXPECT_EQ(matcher.LookupRgb(201, 1, 1), 1);
    PALETTEENTRY entries[2] = {{255, 0, 0, 0}, {0, 0, 255, 0}};
    EXPECT_TRUE(matcher.SetPaletteEntries(entries, 2));
    EXPECT_EQ(matcher.GetTable()[0].rgbRed, 255);
    EXPECT_EQ(matcher.LookupColorRef(RGB(0, 0, 250)), 1);
    EXPECT_TRUE(matcher.SetHPalette(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE))));
    EXPECT_EQ(matcher.GetCount(), 20);
    ImgBitmap rgb(1, 1, 24, FALSE), eight(1, 1, 8, FALSE);
    EXPECT_FALSE(matcher.SetImagePalette(&rgb));
    EXPECT_TRUE(matcher.SetImagePalette(&eight));
    EXPECT_EQ(matcher.GetCount(), 256);
    // A copy is a matcher of its own.
    PaletteMatcher copy(matcher);
    matcher.SetPalette(&one, 1);
    EXPECT_EQ(copy.GetCount(), 256);
    EXPECT_EQ(copy.LookupRgb(100, 100, 100), BruteForce(std::vector<RGBQUAD>(eight.GetColorTable(),
                                                                              eight.GetColorTable() + 256),
                                                          25, 25, 12));
}

TEST(DefaultPalette, HoldsTheStaticColoursAndAGreyRamp)
{
    EXPECT_EQ(DefaultPalette[0].red + DefaultPalette[0].green + DefaultPalette[0].blue, 0);
    EXPECT_EQ(DefaultPalette[9].blue, 240);
    EXPECT_EQ(DefaultPalette[246].green, 251);
    EXPECT_EQ(DefaultPalette[247].red, 160);
    EXPECT_EQ(DefaultPalette[247].blue, 160);
    EXPECT_EQ(DefaultPalette[249].red, 255);
    EXPECT_EQ(DefaultPalette[249].green, 0);
    EXPECT_EQ(DefaultPalette[255].blue, 255);
    // Entries 10 to 245: value (i - 10) x 255 / 235, black to white.
    EXPECT_EQ(DefaultPalette[10].red, 0);
    EXPECT_EQ(DefaultPalette[11].red, 1);
    EXPECT_EQ(DefaultPalette[128].green, 128);
    EXPECT_EQ(DefaultPalette[245].blue, 255);
    for (int i = 11; i <= 245; ++i) {
        ASSERT_GT(DefaultPalette[i].red, DefaultPalette[i - 1].red) << i;
        ASSERT_EQ(DefaultPalette[i].red, DefaultPalette[i].blue);
    }
}

TEST(Dither, TablesLimitClampAndShareErrors)
{
    struct Limit {
        int error, limited;
    };
    const Limit limits[] = {{0, 0}, {15, 15}, {16, 16}, {17, 16}, {47, 31}, {48, 32}, {255, 32}, {-20, -18}, {-255, -32}};
    for (const Limit& l : limits)
        EXPECT_EQ(DitherErrorLimit[l.error], l.limited) << l.error;
    EXPECT_EQ(DitherClamp[-256], 0);
    EXPECT_EQ(DitherClamp[100], 100);
    EXPECT_EQ(DitherClamp[768], 255);
    EXPECT_EQ(DitherShare7[255], 111);
    EXPECT_EQ(DitherShare3[-16], -3);
    EXPECT_EQ(DitherShare1[255], 18);
    EXPECT_EQ(DitherShare1[16], 1);
    for (int e = -511; e <= 512; ++e)
        ASSERT_EQ(DitherShare7[e] + DitherShare3[e] + DitherShare5[e] + DitherShare1[e], e);
}

TEST(Dither, RowsRunBothWaysStartingByTheParityOfTheFirstRow)
{
    // A flat grey between black and white diffuses to a pattern that mirrors when the
    // first row runs right to left. (Errors are limited to 32: a grey must lie within
    // 32 of the middle to reach white at all.)
    ImgBitmap grey(7, 1, 24, FALSE);
    FillRaw(grey, [](int, int) { return DWORD(0x707070); });
    RGBQUAD bw[2] = {Quad(0, 0, 0), Quad(255, 255, 255)};
    PaletteConversion diffusion(PaletteConversion::kDiffusion);
    diffusion.m_matcher.SetPalette(bw, 2);
    ImgBitmap even(7, 2, 8, FALSE), odd(7, 2, 8, FALSE);
    RECT all = {0, 0, 7, 1};
    POINT top = {0, 0}, second = {0, 1};
    even.Blit(&top, &grey, &all, &diffusion);
    odd.Blit(&second, &grey, &all, &diffusion);
    bool mixed = false;
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(RawOf(even, x, 0), RawOf(odd, 6 - x, 1)) << x;
        mixed |= RawOf(even, x, 0) != RawOf(even, 0, 0);
    }
    EXPECT_TRUE(mixed);
    // Black into a palette holding black spreads nothing.
    FillRaw(grey, [](int, int) { return 0u; });
    even.Blit(&top, &grey, &all, &diffusion);
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(RawOf(even, x, 0), 0u);
}
