#include "ImgTestSupport.h"

TEST(Body24, RopBlitWithoutTransparentValueChangesEveryPixel)
{
    ImgBitmap source(5, 4, 24, FALSE), dest(5, 4, 24, FALSE);
    FillRaw(source, [](int x, int y) { return DWORD(x * 10 + y); });
    dest.RopBlitWhole(&source, SRCCOPY);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(RawOf(dest, x, y), DWORD(x * 10 + y));
}

TEST(Body24, TheDestinationsTransparentValueIsAColourOfTheSourceLeftOut)
{
    ImgBitmap source(2, 1, 24, FALSE), dest(2, 1, 24, FALSE);
    FillRaw(source, [](int x, int) { return x == 0 ? DWORD(0x102030) : DWORD(0x405060); });
    FillRaw(dest, [](int, int) { return DWORD(0x0F0F0F); });
    dest.SetTransparentColor(0x102030);  // bytes 0, 1, 2 of the value against blue, green, red
    dest.RopBlitWhole(&source, SRCINVERT);
    EXPECT_EQ(RawOf(dest, 0, 0), 0x0F0F0Fu);
    EXPECT_EQ(RawOf(dest, 1, 0), 0x405060u ^ 0x0F0F0Fu);
}

TEST(Body24, ScalingModesGiveTheirKindOfResult)
{
    ImgBitmap source(2, 2, 24, FALSE);
    FillRaw(source, [](int x, int) { return x ? DWORD(0xFFFFFF) : 0u; });
    RECT from = {0, 0, 2, 2}, to = {0, 0, 4, 2};
    ImgBitmap nearest(4, 2, 24, FALSE), bilinear(4, 2, 24, FALSE);
    nearest.Scale(&to, &source, &from, 0);
    bilinear.Scale(&to, &source, &from, 1);
    EXPECT_EQ(RawOf(nearest, 1, 0), 0u);
    EXPECT_EQ(RawOf(nearest, 2, 0), 0xFFFFFFu);
    EXPECT_EQ(RawOf(bilinear, 1, 0), 0x404040u);
    // Scaling takes sources of the image's own depth only.
    ImgBitmap other(2, 2, 8, FALSE);
    FillRaw(other, [](int, int) { return DWORD(9); });
    nearest.Scale(&to, &other, &from, 0);
    EXPECT_EQ(RawOf(nearest, 2, 0), 0xFFFFFFu);
}
