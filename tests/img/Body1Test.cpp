#include "ImgTestSupport.h"

TEST(Body1, WithoutConversionAPictureBecomesAMaskOfWhatItDraws)
{
    ImgBitmap picture(9, 2, 24, FALSE);
    FillRaw(picture, [](int x, int y) { return (x + y) % 3 ? DWORD(0x00FF00) : DWORD(0x123456); });
    ImgBitmap mask(9, 2, 1, FALSE);
    picture.SetTransparentColor(0x00FF00);
    mask.BlitWhole(&picture);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(RawOf(mask, x, y), DWORD((x + y) % 3 == 0));
    picture.SetTransparentColor(0xFFFFFFFF);
    mask.BlitWhole(&picture);
    EXPECT_EQ(RawOf(mask, 1, 0), 1u);

    ImgBitmap alpha(3, 1, 32, FALSE);
    FillRaw(alpha, [](int x, int) { return DWORD(0x7F + x) << 24; });
    mask.BlitWhole(&alpha);
    EXPECT_EQ(RawOf(mask, 0, 0), 0u);
    EXPECT_EQ(RawOf(mask, 1, 0), 1u);
}

TEST(Body1, NearestColourWritesOneForEveryIndexButZero)
{
    ImgBitmap picture(3, 1, 24, FALSE), bits(3, 1, 1, FALSE);
    FillRaw(picture, [](int x, int) { return x == 0 ? 0u : x == 1 ? DWORD(0x808080) : DWORD(0xFFFFFF); });
    RGBQUAD three[3] = {Quad(0, 0, 0), Quad(128, 128, 128), Quad(255, 255, 255)};
    PaletteConversion nearest(PaletteConversion::kNearest);
    nearest.m_matcher.SetPalette(three, 3);
    bits.BlitWhole(&picture, &nearest);
    EXPECT_EQ(RawOf(bits, 0, 0), 0u);
    EXPECT_EQ(RawOf(bits, 1, 0), 1u);
    EXPECT_EQ(RawOf(bits, 2, 0), 1u);
    PaletteConversion none(2);
    FillRaw(bits, [](int, int) { return 0u; });
    bits.BlitWhole(&picture, &none);
    EXPECT_EQ(RawOf(bits, 2, 0), 0u);
}

TEST(Body1, BitCopiesAndRasterOperationsIgnoreTransparency)
{
    ImgBitmap source(4, 1, 1, FALSE), dest(4, 1, 1, FALSE);
    FillRaw(source, [](int x, int) { return DWORD(x & 1); });
    source.SetTransparentColor(0);
    dest.BlitWhole(&source);
    EXPECT_EQ(dest.GetBody()->Row(0)[0] & 0xF0, 0x50);
    dest.SetTransparentColor(1);
    dest.RopBlitWhole(&source, SRCINVERT);
    EXPECT_EQ(dest.GetBody()->Row(0)[0] & 0xF0, 0x00);
}

TEST(Body1, WritesOnlyTheBitsOfTheRectangle)
{
    ImgBitmap source(3, 1, 1, FALSE), dest(16, 1, 1, FALSE);
    FillRaw(dest, [](int, int) { return 1u; });
    POINT at = {5, 0};
    RECT from = {0, 0, 3, 1};
    dest.Blit(&at, &source, &from);
    EXPECT_EQ(dest.GetBody()->Row(0)[0], 0xF8);
    EXPECT_EQ(dest.GetBody()->Row(0)[1], 0xFF);
    // Scaling into a rectangle whose left edge is not on a byte fills exactly it.
    ImgBitmap two(2, 1, 1, FALSE);
    FillRaw(two, [](int x, int) { return DWORD(x); });
    RECT to = {3, 0, 13, 1}, all = {0, 0, 2, 1};
    dest.Scale(&to, &two, &all, 1);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(RawOf(dest, x, 0), x < 3 || x >= 13 ? 1u : DWORD(x >= 8)) << x;
}
