#include "display/Image.h"

#include "PictureTestSupport.h"

using namespace picturetest;

namespace {

class CompositingTest : public PictureTest {
protected:
    // A picture over a 32-bit bitmap of its own, every pixel (r, g, b, a).
    static CImage* Sheet(int w, int h, Rgba fill)
    {
        ImgBitmap* bitmap = new ImgBitmap(w, h, 32, TRUE);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                BYTE* q = bitmap->GetBody()->Row(y) + 4 * x;
                q[0] = fill.b, q[1] = fill.g, q[2] = fill.r, q[3] = fill.a;
            }
        return new CImage(bitmap, 0, 0, 2, false, 1, 1, 1);
    }
    static Rgba PixelOf(CImage* picture, int x, int y)
    {
        const BYTE* q = picture->GetImg(0)->GetBody()->Row(y) + 4 * x;
        return Rgba{q[2], q[1], q[0], q[3]};
    }
};

bool operator==(const Rgba& a, const Rgba& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(CompositingTest, AlphaMaskOfTheSameSizeGivesColoursAndInvertedAlpha)
{
    WriteBmp24(Path("colour.bmp"), 2, 1, [](int x, int) { return x ? RGB(40, 50, 60) : RGB(10, 20, 30); });
    WritePng32(Path("mask.png"), 2, 1, [](int x, int) { return Rgba{0, 0, 0, BYTE(x ? 200 : 0)}; });
    std::unique_ptr<CImage> sheet(Sheet(2, 1, Rgba{1, 1, 1, 1}));
    ASSERT_TRUE(sheet->LoadWithAlphaMask(Path("colour").c_str(), Path("mask").c_str()));
    EXPECT_TRUE(PixelOf(sheet.get(), 0, 0) == (Rgba{10, 20, 30, 255}));
    EXPECT_TRUE(PixelOf(sheet.get(), 1, 0) == (Rgba{40, 50, 60, 55}));
}

TEST_F(CompositingTest, AlphaMaskOfAnotherSizeLetterboxesTheColours)
{
    // 4 x 2 colours into a 4 x 4 mask: fitted to 4 x 2, centred one row down.
    WriteBmp24(Path("band.bmp"), 4, 2, [](int, int) { return RGB(255, 0, 0); });
    WritePng32(Path("square.png"), 4, 4, [](int, int) { return Rgba{0, 0, 0, 0}; });
    std::unique_ptr<CImage> sheet(Sheet(4, 4, Rgba{0, 0, 9, 7}));
    ASSERT_TRUE(sheet->LoadWithAlphaMask(Path("band").c_str(), Path("square").c_str()));
    for (int x = 0; x < 4; ++x) {
        EXPECT_TRUE(PixelOf(sheet.get(), x, 0) == (Rgba{0, 0, 9, 255})) << x;
        EXPECT_TRUE(PixelOf(sheet.get(), x, 1) == (Rgba{255, 0, 0, 255})) << x;
        EXPECT_TRUE(PixelOf(sheet.get(), x, 2) == (Rgba{255, 0, 0, 255})) << x;
        EXPECT_TRUE(PixelOf(sheet.get(), x, 3) == (Rgba{0, 0, 9, 255})) << x;
    }
}

TEST_F(CompositingTest, MasksTheSheetCannotHoldAreRefused)
{
    WriteBmp24(Path("c.bmp"), 4, 4, [](int, int) { return RGB(1, 2, 3); });
    WritePng32(Path("big.png"), 8, 8, [](int, int) { return Rgba{0, 0, 0, 0}; });
    std::unique_ptr<CImage> small(Sheet(4, 4, Rgba{0, 0, 0, 0}));
    EXPECT_FALSE(small->LoadWithAlphaMask(Path("c").c_str(), Path("big").c_str()));
    EXPECT_FALSE(small->LoadWithAlphaMask(Path("c").c_str(), Path("absent").c_str()));
    EXPECT_FALSE(small->SetAlphaFromMask(Path("big").c_str()));
    WritePng32(Path("fits.png"), 4, 4, [](int, int) { return Rgba{0, 0, 0, 55}; });
    EXPECT_TRUE(small->SetAlphaFromMask(Path("fits").c_str()));
    EXPECT_EQ(PixelOf(small.get(), 3, 3).a, 200);
}

TEST_F(CompositingTest, CompositeLaysAFrameOverWithItsAlpha)
{
    std::unique_ptr<CImage> base(Sheet(3, 1, Rgba{100, 100, 100, 255}));
    // The base's last pixel has no alpha of its own.
    BYTE* last = base->GetImg(0)->GetBody()->Row(0) + 8;
    last[3] = 0;
    WritePng32(Path("over.png"), 3, 1, [](int, int) { return Rgba{200, 200, 200, 128}; });
    CImage over(Path("over").c_str(), 0, 0, 2, false, 1, 1, 1);
    ASSERT_TRUE(over.IsOpen());
    base->Composite(1, 0, &over, 0);
    // d = a s / 255 + (255 - a) ad / 255 * d / 255, ad = a + (255 - a) ad / 255:
    // over (100, 255): 25600 / 255 = 100, 127 * 255 / 255 = 127, 127 * 100 / 255 = 49 -> 149, 255.
    EXPECT_TRUE(PixelOf(base.get(), 0, 0) == (Rgba{100, 100, 100, 255}));
    EXPECT_TRUE(PixelOf(base.get(), 1, 0) == (Rgba{149, 149, 149, 255}));
    // Over (100, 0): 100 + 0 = 100, alpha 128.
    EXPECT_TRUE(PixelOf(base.get(), 2, 0) == (Rgba{100, 100, 100, 128}));
}

TEST_F(CompositingTest, CompositeOfAFrameWithoutAlphaLeavesOutItsTransparentColour)
{
    std::unique_ptr<CImage> base(Sheet(2, 1, Rgba{10, 20, 30, 255}));
    WriteBmp24(Path("pair.bmp"), 2, 1, [](int x, int) { return x ? RGB(0, 255, 0) : RGB(255, 0, 255); });
    CImage pair(Path("pair").c_str(), 0, 0, 1, false, 1, 1, 1);
    // Drawn once in its transparent mode: the magenta top-left colour is left out.
    pair.Draw(0, 0, 0);
    base->Composite(0, 0, &pair, 0);
    EXPECT_TRUE(PixelOf(base.get(), 0, 0) == (Rgba{10, 20, 30, 255}));
    EXPECT_TRUE(PixelOf(base.get(), 1, 0) == (Rgba{0, 255, 0, 255}));
}

TEST_F(CompositingTest, CompositeKeepsToTheSheet)
{
    std::unique_ptr<CImage> base(Sheet(2, 2, Rgba{0, 0, 0, 0}));
    WritePng32(Path("solid.png"), 2, 2, [](int, int) { return Rgba{50, 60, 70, 255}; });
    CImage solid(Path("solid").c_str(), 0, 0, 2, false, 1, 1, 1);
    base->Composite(1, -1, &solid, 0);
    EXPECT_TRUE(PixelOf(base.get(), 1, 0) == (Rgba{50, 60, 70, 255}));
    EXPECT_TRUE(PixelOf(base.get(), 0, 0) == (Rgba{0, 0, 0, 0}));
    EXPECT_TRUE(PixelOf(base.get(), 1, 1) == (Rgba{0, 0, 0, 0}));
}

}  // namespace
