// The darkening table, the blend through a mask and both effects on tiny surfaces: values
// worked out by hand from the effects' formulas.
#include "games/PictureEffects.h"

#include <cstring>
#include <vector>

#include "../../display/PictureTestSupport.h"

using namespace picturetest;

namespace {

// A 32-bit picture of one row whose alpha bytes are given.
ImgBitmap AlphaRow(std::vector<BYTE> alphas, int height = 1)
{
    const int width = int(alphas.size()) / height;
    ImgBitmap picture(width, height, 32, FALSE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* pixel = picture.GetBody()->Row(y) + 4 * x;
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = alphas[size_t(y * width + x)];
        }
    return picture;
}

TEST(BrightnessTable, EntriesAreTheTruncatedShare)
{
    const struct {
        BYTE percent;
        int value, expected;
    } cases[] = {{50, 255, 127}, {50, 1, 0}, {50, 2, 1}, {50, 3, 1}, {50, 100, 50}, {0, 255, 0}, {33, 200, 66}};
    for (const auto& c : cases)
        EXPECT_EQ(CBrightnessTable(c.percent)[c.value], c.expected) << int(c.percent) << "% of " << c.value;
    const CBrightnessTable identity(100);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(identity[i], i);
    BYTE sample[4] = {200, 101, 7, 255};
    CBrightnessTable(50).Apply(sample);
    EXPECT_EQ(sample[0], 100);
    EXPECT_EQ(sample[1], 50);
    EXPECT_EQ(sample[2], 3);
    EXPECT_EQ(sample[3], 0);
}

// A whole row (several pixels at once, then the ones left) gives what each pixel alone
// gives, at every percentage.
TEST(BrightnessTable, ARowIsEachPixelThroughTheTable)
{
    const int count = 259;
    std::vector<BYTE> row(4 * count);
    for (int i = 0; i < count; ++i) {
        row[4 * i] = BYTE(i);
        row[4 * i + 1] = BYTE(255 - i);
        row[4 * i + 2] = BYTE(i * 7);
        row[4 * i + 3] = 255;
    }
    for (int percent = 0; percent < 256; ++percent) {
        const CBrightnessTable table{BYTE(percent)};
        std::vector<BYTE> whole = row;
        table.ApplyRow(whole.data(), count);
        for (int i = 0; i < count; ++i) {
            BYTE alone[4] = {row[4 * i], row[4 * i + 1], row[4 * i + 2], row[4 * i + 3]};
            table.Apply(alone);
            ASSERT_EQ(std::memcmp(alone, &whole[4 * i], 4), 0) << percent << "% at pixel " << i;
        }
    }
}

TEST(AlphaMask, BlendsEachChannelTruncatingTowardZero)
{
    const struct {
        BYTE bright, dark, alpha, expected;
    } cases[] = {
        {200, 100, 128, 150},  // 100 + 12800 / 255
        {200, 100, 255, 200},
        {200, 100, 0, 100},
        {0, 10, 100, 7},       // 10 + (-1000 / 255 = -3.9 -> -3)
        {100, 200, 128, 150},  // 200 - 50.2 -> 200 - 50
    };
    for (const auto& c : cases) {
        const BYTE bright[4] = {c.bright, c.bright, c.bright, 9}, dark[4] = {c.dark, c.dark, c.dark, 9};
        BYTE out[4] = {1, 2, 3, 4};
        CAlphaMask::Blend(bright, dark, out, c.alpha);
        EXPECT_EQ(out[0], c.expected) << int(c.bright) << " over " << int(c.dark) << " at " << int(c.alpha);
        EXPECT_EQ(out[2], c.expected);
        EXPECT_EQ(out[3], 0);
    }
    // Every pair of colours at every mask byte, against the share computed by division.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; b += 3)
            for (int d = 0; d < 256; d += 5) {
                const BYTE bright[4] = {BYTE(b), 0, 0, 0}, dark[4] = {BYTE(d), 0, 0, 0};
                BYTE out[4];
                CAlphaMask::Blend(bright, dark, out, BYTE(a));
                ASSERT_EQ(out[0], BYTE(d + (b - d) * a / 255)) << b << " over " << d << " at " << a;
            }
}

TEST(AlphaMask, TakesTheAlphaBytesRowByRowFromTheTop)
{
    const CAlphaMask mask(AlphaRow({1, 2, 3, 4, 5, 6}, 2));
    ASSERT_EQ(mask.GetWidth(), 3);
    ASSERT_EQ(mask.GetHeight(), 2);
    EXPECT_EQ(mask.At(0, 0), 1);
    EXPECT_EQ(mask.At(2, 0), 3);
    EXPECT_EQ(mask.At(0, 1), 4);
    EXPECT_EQ(mask.At(2, 1), 6);
    // Without alpha bytes there is no mask.
    EXPECT_TRUE(CAlphaMask(ImgBitmap(3, 2, 24, FALSE)).IsEmpty());
}

class PictureEffects : public PictureTest {
protected:
    static std::unique_ptr<CDirectDrawSurface> Surface(int width, int height, DWORD colour)
    {
        auto s = std::make_unique<CDirectDrawSurface>(width, height, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY,
                                                      DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH);
        Fill(s.get(), colour);
        return s;
    }
};

TEST_F(PictureEffects, DarkeningHalvesTheRectangleClippedToTheSurface)
{
    auto s = Surface(2, 2, 0xFFC86402);
    ApplyColorTable(s.get(), CRect(0, 0, 2, 2), CBrightnessTable(50));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(At(s.get(), x, y), 0x00643201u) << x << "," << y;

    // Over the edge: only the pixel inside changes. Empty: nothing.
    auto t = Surface(2, 2, 0x00C86402);
    ApplyColorTable(t.get(), CRect(1, 1, 5, 5), CBrightnessTable(50));
    ApplyColorTable(t.get(), CRect(0, 0, 0, 2), CBrightnessTable(50));
    EXPECT_EQ(Colour(t.get(), 1, 1), 0x00643201u);
    EXPECT_EQ(Colour(t.get(), 0, 0), 0x00C86402u);
    EXPECT_EQ(Colour(t.get(), 1, 0), 0x00C86402u);
    EXPECT_EQ(Colour(t.get(), 0, 1), 0x00C86402u);
}

TEST_F(PictureEffects, WideRowsDarkenEveryPixelThroughTheTable)
{
    auto s = Surface(7, 1, 0xFFC86402);
    const RECT last{6, 0, 7, 1};
    Fill(s.get(), 0xFF0B0A09, &last);
    ApplyColorTable(s.get(), CRect(0, 0, 7, 1), CBrightnessTable(50));
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(At(s.get(), x, 0), 0x00643201u) << x;
    EXPECT_EQ(At(s.get(), 6, 0), 0x00050504u);
}

TEST_F(PictureEffects, BlendWritesTheLightThroughTheMask)
{
    auto dark = Surface(3, 1, 0xFF646464), bright = Surface(3, 1, 0xFFC8C8C8), out = Surface(3, 1, 0xFF0A0A0A);
    const CAlphaMask mask(AlphaRow({0, 128, 255}));
    BlendThroughMask(dark.get(), bright.get(), out.get(), CRect(0, 0, 3, 1), mask);
    EXPECT_EQ(At(out.get(), 0, 0), 0x00646464u);
    EXPECT_EQ(At(out.get(), 1, 0), 0x00969696u);
    EXPECT_EQ(At(out.get(), 2, 0), 0x00C8C8C8u);
}

// Rows long enough to be blended several pixels at a time, with the ones left over: each
// channel of each pixel as the formula gives it, on a surface much darker or lighter than
// the other.
TEST_F(PictureEffects, WideRowsBlendEveryPixelByTheFormula)
{
    const int width = 11, height = 2;
    auto dark = Surface(width, height, 0), bright = Surface(width, height, 0), out = Surface(width, height, 0);
    std::vector<BYTE> alphas;
    auto darkAt = [](int x, int y) {
        return DWORD(0xFF000000u | unsigned(x * 23) << 16 | unsigned(250 - x * 20) << 8 | unsigned(y * 90));
    };
    auto brightAt = [](int x, int y) {
        return DWORD(unsigned(240 - x * 7) << 16 | unsigned(x * 19) << 8 | unsigned(255 - y * 200));
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const RECT one{x, y, x + 1, y + 1};
            Fill(dark.get(), darkAt(x, y), &one);
            Fill(bright.get(), brightAt(x, y), &one);
            alphas.push_back(BYTE((x * 61 + y * 17) % 256));
        }
    const CAlphaMask mask(AlphaRow(alphas, height));
    BlendThroughMask(dark.get(), bright.get(), out.get(), CRect(0, 0, width, height), mask);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int a = alphas[size_t(y * width + x)];
            DWORD expected = 0;
            for (int shift : {0, 8, 16}) {
                const int d = int(darkAt(x, y) >> shift & 0xFF), b = int(brightAt(x, y) >> shift & 0xFF);
                expected |= DWORD(d + (b - d) * a / 255) << shift;
            }
            EXPECT_EQ(At(out.get(), x, y), expected) << x << "," << y;
        }
}

TEST_F(PictureEffects, BlendOverTheEdgeReadsTheMaskFromTheMatchingOffset)
{
    const CAlphaMask mask(AlphaRow({0, 128, 255}));
    auto dark = Surface(3, 1, 0x00646464), bright = Surface(3, 1, 0x00C8C8C8), out = Surface(3, 1, 0x000A0A0A);
    // One pixel off the left edge: the surface's first pixel takes the mask's second byte.
    BlendThroughMask(dark.get(), bright.get(), out.get(), CRect(-1, 0, 2, 1), mask);
    EXPECT_EQ(Colour(out.get(), 0, 0), 0x00969696u);
    EXPECT_EQ(Colour(out.get(), 1, 0), 0x00C8C8C8u);
    EXPECT_EQ(Colour(out.get(), 2, 0), 0x000A0A0Au);

    // Off the right edge, on a 2 x 2 surface: the first two bytes of the mask's first row.
    const CAlphaMask square(AlphaRow({255, 128, 0, 0, 0, 0}, 2));
    auto d2 = Surface(2, 2, 0x00646464), b2 = Surface(2, 2, 0x00C8C8C8), o2 = Surface(2, 2, 0x000A0A0A);
    BlendThroughMask(d2.get(), b2.get(), o2.get(), CRect(0, 1, 3, 3), square);
    EXPECT_EQ(Colour(o2.get(), 0, 0), 0x000A0A0Au);
    EXPECT_EQ(Colour(o2.get(), 0, 1), 0x00C8C8C8u);
    EXPECT_EQ(Colour(o2.get(), 1, 1), 0x00969696u);

    // Nothing at all: outside, empty, or without a mask.
    auto o3 = Surface(3, 1, 0x000A0A0A);
    BlendThroughMask(dark.get(), bright.get(), o3.get(), CRect(5, 0, 8, 1), mask);
    BlendThroughMask(dark.get(), bright.get(), o3.get(), CRect(0, 0, 0, 0), mask);
    BlendThroughMask(dark.get(), bright.get(), o3.get(), CRect(0, 0, 3, 1), CAlphaMask());
    EXPECT_TRUE(AreaIs(o3.get(), RECT{0, 0, 3, 1}, 0x000A0A0A));
}

}  // namespace
