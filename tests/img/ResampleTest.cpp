// Resampling results worked out by hand from the resampling formulas.
#include "ImgTestSupport.h"

namespace {

// A one-channel row (blue byte) of a 24-bit image.
ImgBitmap Row24(const std::vector<int>& values, int height = 1)
{
    ImgBitmap image(int(values.size()), height, 24, FALSE);
    FillRaw(image, [&](int x, int) { return DWORD(values[size_t(x)]); });
    return image;
}

std::vector<int> Blues(ImgBitmap& image, int y = 0)
{
    std::vector<int> out;
    for (int x = 0; x < image.GetWidth(); ++x)
        out.push_back(int(RawOf(image, x, y) & 0xFF));
    return out;
}

std::vector<int> ScaleRow(const std::vector<int>& values, int width, int mode, int height = 1, int toHeight = 1)
{
    ImgBitmap source = Row24(values, height);
    ImgBitmap dest(width, toHeight, 24, FALSE);
    RECT to = {0, 0, width, toHeight}, from = {0, 0, int(values.size()), height};
    dest.Scale(&to, &source, &from, mode);
    return Blues(dest);
}

}  // namespace

TEST(Resample, BilinearSamplesPixelCentresWithClampedEnds)
{
    // x = -0.25, 0.25, 0.75, 1.25 clamp to eps, 0.25, 0.75, 1 - eps.
    EXPECT_EQ(ScaleRow({0, 255}, 4, 1, 2, 2), (std::vector<int>{0, 64, 191, 255}));
    EXPECT_EQ(ScaleRow({3, 99, 250, 17}, 4, 1), (std::vector<int>{3, 99, 250, 17}));
}

TEST(Resample, BilinearOfAOnePixelWideSourceRepeatsThatPixel)
{
    ImgBitmap source(1, 3, 32, FALSE);
    FillRaw(source, [](int, int y) { return DWORD(0x80402010) + DWORD(y); });
    ImgBitmap dest(5, 2, 32, FALSE);
    RECT to = {0, 0, 5, 2}, from = {0, 0, 1, 3};
    dest.Scale(&to, &source, &from, 1);
    // Rows 0 and 1 come from source rows 0.25 and 1.75 between their neighbours.
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(RawOf(dest, x, 0), 0x80402010u);
        EXPECT_EQ(RawOf(dest, x, 1), 0x80402012u);
    }
    ImgBitmap dot(1, 1, 24, FALSE);
    FillRaw(dot, [](int, int) { return DWORD(0xC8C8C8); });
    ImgBitmap big(3, 3, 24, FALSE);
    RECT all = {0, 0, 3, 3}, one = {0, 0, 1, 1};
    big.Scale(&all, &dot, &one, 1);
    EXPECT_EQ(RawOf(big, 2, 2), 0xC8C8C8u);
}

TEST(Resample, AreaAveragingRoundsHalvesUp)
{
    ImgBitmap source(4, 4, 24, FALSE);
    FillRaw(source, [](int x, int y) {
        static const int blocks[2][2] = {{1, 3}, {2, 4}};
        return DWORD(blocks[y / 2][x / 2]);
    });
    ImgBitmap dest(2, 2, 24, FALSE);
    RECT to = {0, 0, 2, 2}, from = {0, 0, 4, 4};
    dest.Scale(&to, &source, &from, 3);
    EXPECT_EQ(Blues(dest, 0), (std::vector<int>{1, 3}));
    EXPECT_EQ(Blues(dest, 1), (std::vector<int>{2, 4}));
    // Blocks of 1, 3, 2, 4 average to 2.5, which rounds to 3.
    FillRaw(source, [](int x, int y) {
        static const int cells[2][2] = {{1, 3}, {2, 4}};
        return DWORD(cells[y % 2][x % 2]);
    });
    dest.Scale(&to, &source, &from, 3);
    EXPECT_EQ(Blues(dest, 0), (std::vector<int>{3, 3}));
}

TEST(Resample, AreaInterpolatesAtTheEndOfEachSegment)
{
    // 2 -> 4 along x: segments end at 0.5, 1, 1.5, 2 source pixels; linear values
    // 100, 200, 200, 200 and cubic 100, 200, 225, 200.
    EXPECT_EQ(ScaleRow({0, 200}, 4, 3), (std::vector<int>{100, 200, 200, 200}));
    EXPECT_EQ(ScaleRow({0, 200}, 4, 2), (std::vector<int>{100, 200, 225, 200}));
    EXPECT_EQ(ScaleRow({100}, 2, 7, 1, 2), (std::vector<int>{100, 100}));
}

TEST(Resample, CubicStaysWithinTheChannelRange)
{
    ImgBitmap flat(3, 3, 24, FALSE);
    FillRaw(flat, [](int, int) { return DWORD(0x646464); });
    ImgBitmap big(8, 7, 24, FALSE);
    RECT to = {0, 0, 8, 7}, from = {0, 0, 3, 3};
    big.Scale(&to, &flat, &from, 2);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 8; ++x) {
            int v = int(RawOf(big, x, y) & 0xFF);
            EXPECT_TRUE(v == 100 || v == 99) << x << "," << y << ": " << v;
        }
    ImgBitmap step(4, 4, 24, FALSE);
    FillRaw(step, [](int x, int) { return x < 2 ? 0u : DWORD(0xFFFFFF); });
    ImgBitmap wide(13, 9, 24, FALSE);
    RECT all = {0, 0, 13, 9}, four = {0, 0, 4, 4};
    wide.Scale(&all, &step, &four, 2);
    EXPECT_EQ(RawOf(wide, 0, 4) & 0xFF, 0u);
    EXPECT_EQ(RawOf(wide, 12, 4) & 0xFF, 255u);
}

TEST(Resample, SixteenBitScalingIsNearestOrArea)
{
    ImgBitmap source(3, 2, 16, FALSE);
    FillRaw(source, [](int x, int y) { return DWORD(x * 0x0C63 + y * 0x1000); });
    RECT from = {0, 0, 3, 2}, to = {0, 0, 7, 5};
    ImgBitmap linear1(7, 5, 16, FALSE), linear3(7, 5, 16, FALSE), cubic(7, 5, 16, FALSE);
    linear1.Scale(&to, &source, &from, 1);
    linear3.Scale(&to, &source, &from, 3);
    cubic.Scale(&to, &source, &from, 2);
    bool cubicDiffers = false;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(RawOf(linear1, x, y), RawOf(linear3, x, y));
            cubicDiffers |= RawOf(cubic, x, y) != RawOf(linear3, x, y);
            EXPECT_EQ(RawOf(cubic, x, y) & 0x8000, 0u);
        }
    EXPECT_TRUE(cubicDiffers);
    // Shrinking by 2 averages 5-5-5 channels widened to 8 bits, packed again.
    ImgBitmap pair(2, 1, 16, FALSE), half(1, 1, 16, FALSE);
    FillRaw(pair, [](int x, int) { return x ? DWORD(0x7FFF) : 0u; });
    RECT one = {0, 0, 1, 1}, two = {0, 0, 2, 1};
    half.Scale(&one, &pair, &two, 3);
    EXPECT_EQ(RawOf(half, 0, 0), 0x3DEFu);  // 124 in each channel: 15 of 31
}

TEST(Resample, ThirtyTwoBitsCarryTheFourthChannel)
{
    ImgBitmap source(2, 1, 32, FALSE), dest(1, 1, 32, FALSE);
    FillRaw(source, [](int x, int) { return x ? 0xFF000000u : 0u; });
    RECT one = {0, 0, 1, 1}, two = {0, 0, 2, 1};
    dest.Scale(&one, &source, &two, 3);
    EXPECT_EQ(RawOf(dest, 0, 0), 0x80000000u);
}

TEST(Resample, MatchesTheFormulasWrittenOutSeparately)
{
    int cases = 0;
    for (int n = 0;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "resample_%02d.case", n);
        std::vector<BYTE> data = ReadBytes(FixturePath(name));
        if (data.empty())
            break;
        ++cases;
        size_t line = 0;
        while (data[line] != '\n')
            ++line;
        int sw, sh, dw, dh, mode;
        std::sscanf(reinterpret_cast<const char*>(data.data()), "%d %d %d %d %d", &sw, &sh, &dw, &dh, &mode);
        const BYTE* pixels = data.data() + line + 1;
        for (int bpp : {24, 32}) {
            ImgBitmap source(sw, sh, bpp, FALSE), dest(dw, dh, bpp, FALSE);
            // The fourth byte of 32-bit pixels is a channel of its own: give it blue's values.
            FillRaw(source, [&](int x, int y) {
                const BYTE* p = pixels + size_t(y * sw + x) * 3;
                return DWORD(p[2]) << 16 | DWORD(p[1]) << 8 | DWORD(p[0]) | DWORD(p[0]) << 24;
            });
            RECT to = {0, 0, dw, dh}, from = {0, 0, sw, sh};
            dest.Scale(&to, &source, &from, mode);
            const BYTE* expected = pixels + size_t(sw * sh) * 3;
            for (int y = 0; y < dh; ++y)
                for (int x = 0; x < dw; ++x) {
                    const BYTE* e = expected + size_t(y * dw + x) * 3;
                    DWORD want = DWORD(e[2]) << 16 | DWORD(e[1]) << 8 | DWORD(e[0]);
                    if (bpp == 32)
                        want |= DWORD(e[0]) << 24;
                    ASSERT_EQ(RawOf(dest, x, y), want) << name << " at " << bpp << ": " << x << "," << y;
                }
        }
    }
    EXPECT_GE(cases, 27);
}
