#include "ImgTestSupport.h"

TEST(Body16, PackingTruncatesAndWideningAddsZeroBits)
{
    ImgBitmap source(3, 1, 24, FALSE), dest(3, 1, 16, FALSE);
    FillRaw(source, [](int x, int) { return x == 0 ? 0xFFFFFFu : x == 1 ? 0x070707u : 0x0000F8u; });
    dest.BlitWhole(&source);
    EXPECT_EQ(RawOf(dest, 0, 0), 0x7FFFu);
    EXPECT_EQ(RawOf(dest, 1, 0), 0u);
    EXPECT_EQ(RawOf(dest, 2, 0), 0x001Fu);
    ImgBitmap back(1, 1, 24, FALSE);
    back.BlitWhole(&dest);
    EXPECT_EQ(RawOf(back, 0, 0), 0xF8F8F8u);
}

TEST(Body16, ErrorDiffusionMixesLevelsTowardsTheSource)
{
    ImgBitmap source(16, 8, 24, FALSE), dest(16, 8, 16, FALSE);
    FillRaw(source, [](int, int) { return DWORD(0x070707); });
    PaletteConversion diffusion(PaletteConversion::kDiffusion);
    dest.BlitWhole(&source, &diffusion);
    int ones = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            DWORD v = RawOf(dest, x, y);
            ASSERT_TRUE(v == 0 || v == 0x0421) << std::hex << v;
            ones += v == 0x0421;
        }
    // Level 8 stands for 7 in 7 pixels of 8.
    EXPECT_NEAR(ones / 128.0, 7.0 / 8.0, 0.1);
    PaletteConversion other(2);
    ImgBitmap untouched(16, 8, 16, FALSE);
    untouched.BlitWhole(&source, &other);
    EXPECT_EQ(RawOf(untouched, 3, 3), 0u);
}

TEST(Body16, AlphaBlendsOverTheWidenedDestination)
{
    ImgBitmap source(2, 1, 32, FALSE), dest(2, 1, 16, FALSE);
    FillRaw(source, [](int x, int) { return x ? 0xFFFF0000u : 0x00FF0000u; });
    FillRaw(dest, [](int, int) { return DWORD(0x001F); });
    source.SetTransparentColor(0);
    dest.BlitWhole(&source);
    EXPECT_EQ(RawOf(dest, 0, 0), 0x001Fu);
    EXPECT_EQ(RawOf(dest, 1, 0), 0x7C00u);
}

TEST(Body16, RasterOperationsWorkOnWholeValues)
{
    ImgBitmap source(2, 1, 16, FALSE), dest(2, 1, 16, FALSE);
    FillRaw(source, [](int x, int) { return x ? DWORD(0x7C00) : 0u; });
    dest.RopBlitWhole(&source, NOTSRCCOPY);
    EXPECT_EQ(RawOf(dest, 0, 0), 0xFFFFu);
    EXPECT_EQ(RawOf(dest, 1, 0), 0x83FFu);
    // The destination's transparent COLORREF, packed, leaves those source pixels out.
    dest.SetTransparentColor(RGB(255, 0, 0));
    dest.RopBlitWhole(&source, SRCCOPY);
    EXPECT_EQ(RawOf(dest, 0, 0), 0u);
    EXPECT_EQ(RawOf(dest, 1, 0), 0x83FFu);
}
