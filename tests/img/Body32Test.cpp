#include "ImgTestSupport.h"

#include <cmath>

namespace {

struct RopCase {
    DWORD rop;
    BYTE result;  // for source 0xF0 and destination 0x3C in each channel
};
// The nine operations bit by bit on 8-bit channels; NOT x is 255 - x.
const RopCase kRops[] = {{SRCCOPY, 0xF0},    {SRCPAINT, 0xFC},    {SRCAND, 0x30},     {SRCINVERT, 0xCC},
                         {SRCERASE, 0xC0},   {NOTSRCCOPY, 0x0F},  {NOTSRCERASE, 0x03}, {MERGEPAINT, 0x3F},
                         {DSTINVERT, 0xC3}};

}  // namespace

TEST(Body32, RasterOperationsActOnTheColourBytesAndKeepTheFourth)
{
    for (const RopCase& c : kRops) {
        ImgBitmap source(2, 1, 32, FALSE), dest(2, 1, 32, FALSE);
        FillRaw(source, [](int, int) { return DWORD(0x11F0F0F0); });
        FillRaw(dest, [](int, int) { return DWORD(0x773C3C3C); });
        dest.RopBlitWhole(&source, c.rop);
        EXPECT_EQ(RawOf(dest, 1, 0), 0x77000000u | DWORD(c.result) * 0x010101u) << std::hex << c.rop;
    }
    ImgBitmap source(1, 1, 32, FALSE), dest(1, 1, 32, FALSE);
    FillRaw(dest, [](int, int) { return DWORD(0x12345678); });
    dest.RopBlitWhole(&source, PATCOPY);
    EXPECT_EQ(RawOf(dest, 0, 0), 0x12345678u);
}

TEST(Body32, RasterOperationsBlendByTheSourcesFourthByteWhenTheDestinationHasATransparentValue)
{
    ImgBitmap source(3, 1, 32, FALSE), dest(3, 1, 32, FALSE);
    FillRaw(source, [](int x, int) { return DWORD(x == 0 ? 0x00 : x == 1 ? 0x80 : 0xFF) << 24 | 0xF0F0F0; });
    FillRaw(dest, [](int, int) { return DWORD(0x003C3C3C); });
    dest.SetTransparentColor(0);
    // The source's transparent value plays no part in a raster-operation blit.
    source.SetTransparentColor(0xFFFFFFFF);
    dest.RopBlitWhole(&source, SRCERASE);
    EXPECT_EQ(RawOf(dest, 0, 0) & 0xFF, 0x3Cu);
    EXPECT_EQ(RawOf(dest, 1, 0) & 0xFF, 0x7Eu);  // (0xC0 x 128 + 0x3C x 127 + 128) rounded by 255
    EXPECT_EQ(RawOf(dest, 2, 0) & 0xFF, 0xC0u);
}

TEST(Body32, RopBlitUsesTheDestinationsTransparentValueNotTheSources)
{
    ImgBitmap source(1, 1, 32, FALSE), dest(1, 1, 32, FALSE);
    FillRaw(source, [](int, int) { return DWORD(0x00FFFFFF); });  // fourth byte 0
    source.SetTransparentColor(0);
    dest.RopBlitWhole(&source, SRCCOPY);
    EXPECT_EQ(RawOf(dest, 0, 0), 0x00FFFFFFu);
}

TEST(Body32, NearestScalingSamplesWholePixels)
{
    ImgBitmap two(2, 1, 32, FALSE), four(4, 1, 32, FALSE);
    FillRaw(two, [](int x, int) { return DWORD(x + 1) * 0x01010101u; });
    RECT to = {0, 0, 4, 1}, from = {0, 0, 2, 1};
    four.Scale(&to, &two, &from, 0);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(RawOf(four, x, 0), DWORD(x / 2 + 1) * 0x01010101u);
    FillRaw(four, [](int x, int) { return DWORD(x + 1) * 0x01010101u; });
    RECT half = {0, 0, 2, 1}, all = {0, 0, 4, 1};
    two.Scale(&half, &four, &all, 0);
    EXPECT_EQ(RawOf(two, 0, 0), 0x02020202u);
    EXPECT_EQ(RawOf(two, 1, 0), 0x04040404u);
    // Rows that repeat a source row are copies of the row above, inside the rectangle only.
    ImgBitmap tall(3, 4, 32, FALSE);
    FillRaw(tall, [](int, int) { return DWORD(0xEEEEEEEE); });
    RECT inner = {1, 0, 2, 4}, one = {0, 0, 1, 1};
    tall.Scale(&inner, &two, &one, 0);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(RawOf(tall, 1, y), 0x02020202u);
        EXPECT_EQ(RawOf(tall, 0, y), 0xEEEEEEEEu);
        EXPECT_EQ(RawOf(tall, 2, y), 0xEEEEEEEEu);
    }
}

TEST(Body32, AlphaBlitsRoundEachChannelToTheNearestAndKeepTheFourthByte)
{
    // Rows of seven pixels (four at once, then one by one), every alpha of the source, and
    // colour pairs at the ends and between.
    const BYTE pairs[][2] = {{0, 255}, {255, 0}, {200, 13}, {1, 254}, {128, 127}, {77, 77}};
    for (const auto& pair : pairs) {
        ImgBitmap source(7, 256, 32, FALSE), dest(7, 256, 32, FALSE);
        FillRaw(source, [&](int x, int y) {
            return DWORD(y) << 24 | DWORD(BYTE(pair[0] + x)) << 16 | DWORD(pair[0]) << 8 | DWORD(BYTE(pair[0] - x));
        });
        FillRaw(dest, [&](int x, int y) { return DWORD(BYTE(y + x)) << 24 | DWORD(pair[1]) * 0x010101u; });
        source.SetTransparentColor(0);
        dest.BlitWhole(&source);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 7; ++x) {
                auto mixed = [&](int s, int d) {
                    return DWORD(std::lround((s * y + d * (255 - y)) / 255.0));
                };
                const DWORD expected = DWORD(BYTE(y + x)) << 24 | mixed(BYTE(pair[0] + x), pair[1]) << 16 |
                                       mixed(pair[0], pair[1]) << 8 | mixed(BYTE(pair[0] - x), pair[1]);
                ASSERT_EQ(RawOf(dest, x, y), expected) << int(pair[0]) << "/" << int(pair[1]) << " at " << x << "," << y;
            }
    }
}
