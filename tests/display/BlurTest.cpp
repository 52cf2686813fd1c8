#include "display/Blur.h"

#include "PictureTestSupport.h"

using namespace picturetest;

namespace {

// A 5 x 5 black picture (fourth byte 0x11) with white pixels where asked, blurred.
std::vector<DWORD> BlurOf(std::vector<std::pair<int, int>> white, float radius)
{
    std::vector<DWORD> pixels(25, 0x11000000);
    for (auto [x, y] : white)
        pixels[size_t(y * 5 + x)] = 0x11FFFFFF;
    std::vector<DWORD> out(25, 0);
    BlurPixels(reinterpret_cast<const BYTE*>(pixels.data()), 20, reinterpret_cast<BYTE*>(out.data()), 20, 5, 5,
               radius);
    return out;
}

DWORD Grey(BYTE v)
{
    return 0x11000000u | DWORD(v) << 16 | DWORD(v) << 8 | v;
}

TEST(Blur, APointSpreadsOverTheBoxAroundIt)
{
    // Radius 1: a 3 x 3 box; 255 / 9 = 28.3, rounded to 28.
    std::vector<DWORD> out = BlurOf({{2, 2}}, 1.0f);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            bool near = x >= 1 && x <= 3 && y >= 1 && y <= 3;
            EXPECT_EQ(out[size_t(y * 5 + x)], Grey(near ? 28 : 0)) << x << "," << y;
        }
}

TEST(Blur, EdgesRepeatTheEdgePixels)
{
    // At the corner the white pixel fills 4 of the 9 places of its own box (113.3),
    // 2 of its neighbours' (56.7) and 1 of the diagonal one's (28.3).
    std::vector<DWORD> out = BlurOf({{0, 0}}, 1.0f);
    EXPECT_EQ(out[0], Grey(113));
    EXPECT_EQ(out[1], Grey(57));
    EXPECT_EQ(out[5], Grey(57));
    EXPECT_EQ(out[6], Grey(28));
    EXPECT_EQ(out[2], Grey(0));
}

TEST(Blur, RadiusIsRoundedAndZeroCopies)
{
    EXPECT_EQ(BlurOf({{2, 2}}, 0.0f), BlurOf({{2, 2}}, 0.4f));
    std::vector<DWORD> copy = BlurOf({{2, 2}}, 0.0f);
    EXPECT_EQ(copy[12], 0x11FFFFFFu);
    EXPECT_EQ(copy[11], 0x11000000u);
    // 1.6 rounds to 2: a 5 x 5 box, 255 / 25 = 10.2 everywhere on this picture.
    std::vector<DWORD> wide = BlurOf({{2, 2}}, 1.6f);
    EXPECT_EQ(wide[0], Grey(10));
    EXPECT_EQ(wide[24], Grey(10));
}

TEST(Blur, SameMemoryInAndOut)
{
    std::vector<DWORD> pixels(25, 0x11000000);
    pixels[12] = 0x11FFFFFF;
    BlurPixels(reinterpret_cast<const BYTE*>(pixels.data()), 20, reinterpret_cast<BYTE*>(pixels.data()), 20, 5, 5,
               1.0f);
    EXPECT_EQ(pixels, BlurOf({{2, 2}}, 1.0f));
}

class BlurSurfaceTest : public PictureTest {};

TEST_F(BlurSurfaceTest, BlursFromOneSurfaceIntoAnother)
{
    const DWORD caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    CDirectDrawSurface source(9, 9, caps, flags), dest(9, 9, caps, flags), other(8, 9, caps, flags);
    Fill(&source, 0);
    RECT dot{4, 4, 5, 5};
    Fill(&source, 0x00FFFFFF, &dot);
    ASSERT_TRUE(BlurSurface(&source, &dest, 4.0f));
    // Radius 4: a 9 x 9 box, 255 / 81 = 3.1 over the whole surface.
    EXPECT_TRUE(AreaIs(&dest, RECT{0, 0, 9, 9}, 0x00030303));
    EXPECT_EQ(Colour(&source, 4, 4), 0x00FFFFFFu);
    EXPECT_FALSE(BlurSurface(&source, &other, 4.0f));
}

}  // namespace
