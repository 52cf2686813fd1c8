#include "display/Image.h"

#include "PictureTestSupport.h"

using namespace picturetest;

namespace {

// Reaches the picture's sheet, to see when it is dropped.
class ImageProbe : public CImage {
public:
    using CImage::CImage;
    ImgBitmap* Sheet() const { return m_sheet; }
};

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);

DWORD Pixel(COLORREF c)
{
    return Bgr(GetRValue(c), GetGValue(c), GetBValue(c));
}

class ImageTest : public PictureTest {
protected:
    // The back buffer filled with one colour, as the scene under the pictures.
    void Scene(DWORD colour) { Fill(GetBackBuffer(), colour); }
};

TEST_F(ImageTest, NameWithoutExtensionTriesBmpThenPngThenJpg)
{
    WritePng32(Path("only.png"), 2, 2, [](int, int) { return Rgba{0, 255, 0, 255}; });
    WriteBmp24(Path("both.bmp"), 2, 2, [](int, int) { return kRed; });
    WritePng32(Path("both.png"), 2, 2, [](int, int) { return Rgba{0, 255, 0, 255}; });
    WriteJpeg(Path("photo.jpg"), 8, 8, RGB(0, 0, 255));
    Scene(0);

    CImage only(Path("only").c_str(), 0, 0, 0, false, 1, 1, 1);
    ASSERT_TRUE(only.IsOpen());
    only.Draw(0, 0, 0);
    EXPECT_EQ(Colour(GetBackBuffer(), 1, 1), Bgr(0, 255, 0));

    CImage both(Path("both").c_str(), 0, 0, 0, false, 1, 1, 1);
    ASSERT_TRUE(both.IsOpen());
    both.Draw(10, 0, 0);
    EXPECT_EQ(Colour(GetBackBuffer(), 11, 1), Bgr(255, 0, 0));

    CImage photo;
    EXPECT_TRUE(photo.Load(Path("photo").c_str(), 20, 0, 0, false, 1, 1, 1));
    photo.Draw(-1, -1, 0);
    DWORD c = Colour(GetBackBuffer(), 24, 4);
    EXPECT_LE(c & 0xFF, 0xFFu);
    EXPECT_GE(c & 0xFF, 0xF0u);  // blue, give or take the JPEG coding

    // A name given with its extension is taken as it is.
    CImage exact(Path("both.png").c_str(), 0, 0, 0, false, 1, 1, 1);
    ASSERT_TRUE(exact.IsOpen());
    exact.Draw(30, 0, 0);
    EXPECT_EQ(Colour(GetBackBuffer(), 31, 1), Bgr(0, 255, 0));
}

TEST_F(ImageTest, MissingOrDamagedPicturesStayClosedAndDrawNothing)
{
    Scene(Bgr(1, 2, 3));
    CImage missing(Path("nothing").c_str(), 0, 0, 0, false, 1, 1, 1);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.GetImg(0), nullptr);
    EXPECT_EQ(missing.GetBitmap(), nullptr);
    missing.Draw(0, 0, 0);
    missing.RestoreBackground();
    EXPECT_EQ(Colour(GetBackBuffer(), 0, 0), Bgr(1, 2, 3));

    WriteFile(Path("broken.png"), std::vector<BYTE>{0x89, 'P', 'N', 'G', 1, 2, 3});
    CImage broken;
    EXPECT_FALSE(broken.Load(Path("broken").c_str(), 0, 0, 0, false, 1, 1, 1));
    EXPECT_FALSE(broken.IsOpen());
}

TEST_F(ImageTest, OtherExtensionsAreReadByTheirContent)
{
    WritePng32(Path("upper.PNG"), 3, 3, [](int, int) { return Rgba{255, 0, 255, 255}; });
    CImage picture(Path("upper.PNG").c_str(), 0, 0, 0, false, 1, 1, 1);
    ASSERT_TRUE(picture.IsOpen());
    EXPECT_EQ(picture.GetWidth(true), 3);
}

TEST_F(ImageTest, MediaNamesAreFoundUnderTheContentRoots)
{
    std::system(("mkdir -p '" + m_dir + "/main/Common/_Image' '" + m_dir + "/hd'").c_str());
    WriteBmp24(m_dir + "/main/Common/_Image/logo.bmp", 2, 2, [](int, int) { return kBlue; });
    CMedium::SetHardDiskPath((m_dir + "/hd").c_str());
    CMedium::SetMainPath((m_dir + "/main").c_str());
    Scene(0);
    CImage logo("\\Common\\_Image\\logo", 0, 0, 0, false, 1, 1, 1);
    ASSERT_TRUE(logo.IsOpen());
    logo.Draw(0, 0, 0);
    EXPECT_EQ(Colour(GetBackBuffer(), 1, 1), Bgr(0, 0, 255));
}

TEST_F(ImageTest, FramesOfASheetAreCellsOfItsGrid)
{
    // 10 frames, 4 to a row, 400 x 300: rows = ceiling(10 / 4) = 3, frames of 100 x 100.
    WriteBmp24(Path("sheet.bmp"), 400, 300, [](int x, int y) { return RGB(x / 100 * 50, y / 100 * 80, 7); });
    ImageProbe sheet(Path("sheet").c_str(), 0, 0, 0, false, 10, 4, 1);
    ASSERT_TRUE(sheet.IsOpen());
    EXPECT_EQ(sheet.GetSize(true), CSize(100, 100));
    EXPECT_EQ(sheet.GetSize(false), CSize(100, 100));
    RECT cell;
    // At 1024 x 768 there is no scaled copy: the sheet itself and the cell.
    EXPECT_EQ(sheet.GetImg(5, &cell), sheet.Sheet());
    EXPECT_EQ(CRect(cell), CRect(100, 100, 200, 200));
    // Frame numbers outside the sheet are kept on it.
    sheet.GetImg(12, &cell);
    EXPECT_EQ(CRect(cell), CRect(100, 200, 200, 300));
    sheet.GetImg(-3, &cell);
    EXPECT_EQ(CRect(cell), CRect(0, 0, 100, 100));

    Scene(0);
    sheet.Draw(0, 0, 5);
    EXPECT_EQ(Colour(GetBackBuffer(), 0, 0), Bgr(50, 80, 7));
    EXPECT_EQ(Colour(GetBackBuffer(), 99, 99), Bgr(50, 80, 7));
    EXPECT_EQ(Colour(GetBackBuffer(), 100, 0), 0u);
}

TEST_F(ImageTest, GridsWithoutColumnsOrPixelsAreGuarded)
{
    WriteBmp24(Path("strip.bmp"), 10, 30, [](int, int y) { return RGB(0, 0, y); });
    // No columns given: the frames stand in one column.
    CImage column(Path("strip").c_str(), 0, 0, 0, false, 3, 0, 1);
    ASSERT_TRUE(column.IsOpen());
    EXPECT_EQ(column.GetSize(false), CSize(10, 10));
    RECT cell;
    column.GetImg(2, &cell);
    EXPECT_EQ(CRect(cell), CRect(0, 20, 10, 30));
    // More columns than pixels: no frame has any width.
    CImage tooFine(Path("strip").c_str(), 0, 0, 0, false, 20, 20, 1);
    EXPECT_FALSE(tooFine.IsOpen());
}

TEST_F(ImageTest, ScaledSingleFrameKeepsOnlyItsScaledCopy)
{
    StartDisplay(512, 384);
    WriteBmp24(Path("block.bmp"), 40, 20, [](int x, int) { return x < 20 ? kRed : kBlue; });
    ImageProbe block(Path("block").c_str(), 100, 50, 0, false, 1, 1, 1);
    ASSERT_TRUE(block.IsOpen());
    EXPECT_EQ(block.GetPosition(true), CPoint(50, 25));
    EXPECT_EQ(block.GetPosition(false), CPoint(100, 50));
    EXPECT_EQ(block.GetSize(true), CSize(20, 10));
    EXPECT_EQ(block.GetSize(false), CSize(40, 20));
    EXPECT_EQ(block.GetRect(true), CRect(50, 25, 70, 35));
    ASSERT_NE(block.Sheet(), nullptr);
    block.SetScaleMode(0);
    Scene(0);
    block.Draw(-1, -1, 0);
    EXPECT_EQ(block.Sheet(), nullptr);
    // Nearest-pixel scaling keeps the exact colours.
    EXPECT_EQ(Colour(GetBackBuffer(), 50, 25), Pixel(kRed));
    EXPECT_EQ(Colour(GetBackBuffer(), 59, 34), Pixel(kRed));
    EXPECT_EQ(Colour(GetBackBuffer(), 60, 25), Pixel(kBlue));
    EXPECT_EQ(Colour(GetBackBuffer(), 69, 34), Pixel(kBlue));
    EXPECT_EQ(Colour(GetBackBuffer(), 70, 25), 0u);
    // The scaled copy serves every later draw.
    block.Draw(0, 0, 0);
    EXPECT_EQ(Colour(GetBackBuffer(), 15, 5), Pixel(kBlue));
    EXPECT_EQ(block.GetBitmap()->GetWidth(), 20);
}

TEST_F(ImageTest, ALookupBeforeAZoomOrAFitKeepsTheSheetToScaleFrom)
{
    // A thumbnail's bitmap asked for, then the picture fitted or zoomed and drawn: it
    // shows its own colour at every display size, the design size and a scaled one.
    WriteBmp24(Path("thumb.bmp"), 40, 20, [](int, int) { return kRed; });
    struct Case {
        int width, height;
        bool fit;
    };
    const Case cases[] = {{1024, 768, true}, {800, 600, true}, {1024, 768, false}, {800, 600, false}};
    for (const Case& c : cases) {
        StartDisplay(c.width, c.height);
        ImageProbe thumb(Path("thumb").c_str(), 0, 0, 0, false, 1, 1, 1);
        ASSERT_TRUE(thumb.IsOpen());
        ASSERT_NE(thumb.GetBitmap(), nullptr);
        RECT sourceRect;
        ASSERT_NE(thumb.GetImg(0, &sourceRect), nullptr);
        if (c.fit)
            thumb.FitToRect(CRect(100, 100, 180, 140));
        else
            thumb.SetZoom(2.0);
        Scene(0);
        thumb.Draw(-1, -1, 0);
        const CRect drawn = thumb.GetRect(true);
        EXPECT_EQ(drawn.Size(), CSize(80, 40)) << c.width << (c.fit ? " fit" : " zoom");
        EXPECT_TRUE(AreaIs(GetBackBuffer(), drawn, Pixel(kRed))) << c.width << (c.fit ? " fit" : " zoom");
    }
}

TEST_F(ImageTest, ScaledSheetIsScaledFrameByFrame)
{
    StartDisplay(512, 384);
    WriteBmp24(Path("two.bmp"), 8, 4, [](int x, int) { return x < 4 ? kRed : kGreen; });
    ImageProbe two(Path("two").c_str(), 0, 0, 0, false, 2, 2, 1);
    ASSERT_TRUE(two.IsOpen());
    EXPECT_EQ(two.GetSize(true), CSize(2, 2));
    Scene(0);
    two.Draw(0, 0, 0);
    two.Draw(8, 0, 1);
    EXPECT_NE(two.Sheet(), nullptr);
    EXPECT_EQ(Colour(GetBackBuffer(), 0, 0), Pixel(kRed));
    EXPECT_EQ(Colour(GetBackBuffer(), 4, 0), Pixel(kGreen));
    EXPECT_EQ(Colour(GetBackBuffer(), 5, 1), Pixel(kGreen));
}

TEST_F(ImageTest, WritesIntoTheScreenSizedSheetStayAtEveryDisplaySize)
{
    // A two-frame sheet (red, green) painted through its bitmap after the screen-sized
    // copy became the picture: the paint shows in every later draw of either frame.
    WriteBmp24(Path("pair.bmp"), 80, 40, [](int x, int) { return x < 40 ? kRed : kGreen; });
    struct Case {
        int width, height;
        CSize frame;  // 40 x 40 scaled by width / 1024 and height / 768
    };
    const Case cases[] = {{1024, 768, CSize(40, 40)}, {800, 600, CSize(31, 31)}, {512, 384, CSize(20, 20)}};
    for (const Case& c : cases) {
        StartDisplay(c.width, c.height);
        ImageProbe pair(Path("pair").c_str(), 0, 0, 0, false, 2, 2, 1);
        ASSERT_TRUE(pair.IsOpen());
        pair.SetScaleMode(0);
        ASSERT_TRUE(pair.UseScreenSizedSheet());
        EXPECT_EQ(pair.GetSize(true), c.frame) << c.width;
        RECT cell;
        ImgBitmap* bitmap = pair.GetImg(1, &cell);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(cell.right - cell.left, c.frame.cx) << c.width;
        // The frame's top-left pixel turns blue in the sheet itself (24-bit: blue, green, red).
        ASSERT_EQ(bitmap->GetBitsPerPixel(), 24);
        BYTE* p = bitmap->GetBody()->Row(cell.top) + 3 * cell.left;
        p[0] = 255;
        p[1] = p[2] = 0;
        for (int round = 0; round < 2; ++round) {
            Scene(0);
            pair.Draw(0, 0, 0);
            pair.Draw(100, 0, 1);
            const int x = pair.GetPosition(true).x;
            EXPECT_EQ(Colour(GetBackBuffer(), 0, 0), Pixel(kRed)) << c.width;
            EXPECT_EQ(Colour(GetBackBuffer(), x, 0), Pixel(kBlue)) << c.width << " round " << round;
            EXPECT_EQ(Colour(GetBackBuffer(), x + 1, 1), Pixel(kGreen)) << c.width;
            EXPECT_EQ(pair.GetImg(1, nullptr), bitmap) << c.width;
        }
    }
}

TEST_F(ImageTest, ScaleModesOtherThanOneKeepTheDesignSize)
{
    StartDisplay(512, 384);
    WriteBmp24(Path("plain.bmp"), 8, 4, [](int, int) { return kRed; });
    for (int mode : {0, 2, 3}) {
        ImageProbe plain(Path("plain").c_str(), 100, 40, 0, false, 1, 1, mode);
        ASSERT_TRUE(plain.IsOpen());
        EXPECT_EQ(plain.GetSize(true), CSize(8, 4)) << mode;
        EXPECT_EQ(plain.GetPosition(true), CPoint(100, 40)) << mode;
        EXPECT_EQ(plain.GetImg(0), plain.Sheet()) << mode;
        // A draw at a place scales that place, whatever the mode.
        plain.Draw(100, 40, 0);
        EXPECT_EQ(plain.GetPosition(true), CPoint(50, 20)) << mode;
    }
    // Mode 2 drops the sheet after its first scaled lookup; the scaled copy then serves
    // whatever frame is asked.
    WriteBmp24(Path("pair.bmp"), 8, 4, [](int x, int) { return x < 4 ? kRed : kGreen; });
    ImageProbe pair(Path("pair").c_str(), 0, 0, 0, false, 2, 2, 2);
    pair.SetZoom(0.5);
    Scene(0);
    pair.Draw(-1, -1, 0);
    EXPECT_EQ(pair.Sheet(), nullptr);
    pair.Draw(-1, -1, 1);
    EXPECT_EQ(Colour(GetBackBuffer(), 0, 0), Pixel(kRed));
}

TEST_F(ImageTest, OpaqueDrawCopiesEveryPixel)
{
    WriteBmp24(Path("dots.bmp"), 3, 1, [](int x, int) { return x == 1 ? RGB(0, 0, 0) : kRed; });
    CImage dots(Path("dots").c_str(), 0, 0, 0, false, 1, 1, 1);
    Scene(Pixel(kGreen));
    dots.Draw(10, 10, 0);
    EXPECT_EQ(Colour(GetBackBuffer(), 10, 10), Pixel(kRed));
    EXPECT_EQ(Colour(GetBackBuffer(), 11, 10), 0u);
    EXPECT_EQ(Colour(GetBackBuffer(), 13, 10), Pixel(kGreen));
    // Draw(-1, y) keeps the place.
    Scene(Pixel(kGreen));
    dots.Draw(-1, 5, 0);
    EXPECT_EQ(dots.GetPosition(true), CPoint(10, 10));
    EXPECT_EQ(Colour(GetBackBuffer(), 10, 10), Pixel(kRed));
}

TEST_F(ImageTest, TransparentModeLeavesOutTheTopLeftColour)
{
    // Red at the top-left: the red pixels show the scene, the blue ones are drawn.
    WriteBmp24(Path("keyed.bmp"), 4, 1, [](int x, int) { return x % 2 ? kBlue : kRed; });
    CImage keyed(Path("keyed").c_str(), 0, 0, 1, false, 1, 1, 1);
    Scene(Pixel(kGreen));
    keyed.Draw(0, 0, 0);
    EXPECT_EQ(Colour(GetBackBuffer(), 0, 0), Pixel(kGreen));
    EXPECT_EQ(Colour(GetBackBuffer(), 1, 0), Pixel(kBlue));
    EXPECT_EQ(Colour(GetBackBuffer(), 2, 0), Pixel(kGreen));
    EXPECT_EQ(Colour(GetBackBuffer(), 3, 0), Pixel(kBlue));

    // The same with a palette picture: the top-left pixel's entry is left out.
    WriteBmp8(Path("indexed.bmp"), 3, 1, {RGB(10, 200, 30), RGB(255, 255, 255)},
              [](int x, int) { return BYTE(x == 1 ? 1 : 0); });
    CImage indexed(Path("indexed").c_str(), 0, 0, 1, false, 1, 1, 1);
    ASSERT_EQ(indexed.GetBitDepth(), 8);
    Scene(Pixel(kRed));
    indexed.Draw(0, 0, 0);
    EXPECT_EQ(Colour(GetBackBuffer(), 0, 0), Pixel(kRed));
    EXPECT_EQ(Colour(GetBackBuffer(), 1, 0), 0x00FFFFFFu);
    EXPECT_EQ(Colour(GetBackBuffer(), 2, 0), Pixel(kRed));
}

TEST_F(ImageTest, AlphaModeBlendsThirtyTwoBitPicturesAndIsOpaqueBelow)
{
    WritePng32(Path("glass.png"), 3, 1, [](int x, int) {
        return x == 0 ? Rgba{200, 100, 50, 128} : x == 1 ? Rgba{9, 9, 9, 0} : Rgba{1, 2, 3, 255};
    });
    CImage glass(Path("glass").c_str(), 0, 0, 2, false, 1, 1, 1);
    ASSERT_EQ(glass.GetBitDepth(), 32);
    EXPECT_EQ(glass.GetDrawMode(), 2);
    Scene(Bgr(0, 0, 255));
    glass.Draw(0, 0, 0);
    // v = s * a + d * (255 - a) + 128, then ((v >> 8) + v) >> 8, per colour byte:
    // red 200 over 0: 25728 -> 100; green 100 over 0: 12928 -> 50; blue 50 over 255: 38913 -> 152.
    EXPECT_EQ(Colour(GetBackBuffer(), 0, 0), Bgr(100, 50, 152));
    EXPECT_EQ(Colour(GetBackBuffer(), 1, 0), Bgr(0, 0, 255));
    EXPECT_EQ(Colour(GetBackBuffer(), 2, 0), Bgr(1, 2, 3));

    // Fewer bits: drawn opaque, black included.
    WriteBmp24(Path("flat.bmp"), 2, 1, [](int x, int) { return x ? kRed : RGB(0, 0, 0); });
    CImage flat(Path("flat").c_str(), 0, 0, 2, false, 1, 1, 1);
    EXPECT_EQ(flat.GetDrawMode(), 0);
    Scene(Pixel(kGreen));
    flat.Draw(0, 0, 0);
    EXPECT_EQ(Colour(GetBackBuffer(), 0, 0), 0u);
    EXPECT_EQ(Colour(GetBackBuffer(), 1, 0), Pixel(kRed));
}

TEST_F(ImageTest, SavedBackgroundPutsBackExactlyWhatWasThere)
{
    // An indexed picture over colours it does not have.
    WriteBmp8(Path("spot.bmp"), 2, 2, {RGB(0, 0, 0), RGB(255, 255, 0)}, [](int, int) { return BYTE(1); });
    CImage spot(Path("spot").c_str(), 0, 0, 0, true, 1, 1, 1);
    ASSERT_TRUE(spot.IsOpen());
    CDirectDrawSurface* back = GetBackBuffer();
    Scene(0);
    RECT under{20, 20, 22, 22};
    Fill(back, Bgr(0x12, 0x34, 0x56), &under);
    RECT corner{21, 21, 22, 22};
    Fill(back, Bgr(0x65, 0x43, 0x21), &corner);
    spot.Draw(20, 20, 0);
    EXPECT_EQ(Colour(back, 20, 20), Bgr(255, 255, 0));
    spot.RestoreBackground();
    EXPECT_EQ(Colour(back, 20, 20), Bgr(0x12, 0x34, 0x56));
    EXPECT_EQ(Colour(back, 21, 21), Bgr(0x65, 0x43, 0x21));
    // Forgotten: nothing to put back.
    spot.Draw(20, 20, 0);
    spot.ForgetBackground();
    spot.RestoreBackground();
    EXPECT_EQ(Colour(back, 20, 20), Bgr(255, 255, 0));
}

TEST_F(ImageTest, TransparentDrawOverSavedBackgroundComposesOverIt)
{
    WriteBmp24(Path("ring.bmp"), 3, 3, [](int x, int y) { return x == 1 && y == 1 ? kRed : kBlue; });
    CImage ring(Path("ring").c_str(), 0, 0, 1, true, 1, 1, 1);
    Scene(Pixel(kGreen));
    ring.Draw(5, 5, 0);
    EXPECT_EQ(Colour(GetBackBuffer(), 5, 5), Pixel(kGreen));
    EXPECT_EQ(Colour(GetBackBuffer(), 6, 6), Pixel(kRed));
    ring.RestoreBackground();
    EXPECT_EQ(Colour(GetBackBuffer(), 6, 6), Pixel(kGreen));
}

TEST_F(ImageTest, ZoomAndFittingResizeTheFrame)
{
    WriteBmp24(Path("wide.bmp"), 200, 100, [](int, int) { return kRed; });
    CImage wide(Path("wide").c_str(), 10, 20, 0, false, 1, 1, 1);
    wide.FitToRect(CRect(0, 0, 100, 100));
    EXPECT_EQ(wide.GetSize(true), CSize(100, 50));
    EXPECT_EQ(wide.GetPosition(true), CPoint(0, 25));
    Scene(0);
    wide.Draw(-1, -1, 0);
    EXPECT_TRUE(AreaIs(GetBackBuffer(), RECT{0, 25, 100, 75}, Pixel(kRed)));
    EXPECT_EQ(Colour(GetBackBuffer(), 50, 24), 0u);
    EXPECT_EQ(Colour(GetBackBuffer(), 50, 75), 0u);

    CImage zoomed(Path("wide").c_str(), 10, 20, 0, false, 1, 1, 1);
    zoomed.SetZoom(0.0);
    EXPECT_EQ(zoomed.GetSize(true), CSize(1, 1));
    zoomed.SetZoomPercent(150);
    EXPECT_EQ(zoomed.GetSize(true), CSize(300, 150));
    EXPECT_EQ(zoomed.GetPosition(true), CPoint(15, 30));
    zoomed.Resize(7, 3);
    EXPECT_EQ(zoomed.GetSize(true), CSize(7, 3));
    EXPECT_EQ(zoomed.GetSize(false), CSize(200, 100));
}

TEST_F(ImageTest, PositionsInScreenOrDesignUnits)
{
    StartDisplay(512, 384);
    WriteBmp24(Path("p.bmp"), 4, 4, [](int, int) { return kRed; });
    CImage p(Path("p").c_str(), 0, 0, 0, false, 1, 1, 1);
    p.SetPosition(100, 60, false, false);
    EXPECT_EQ(p.GetPosition(false), CPoint(100, 60));
    EXPECT_EQ(p.GetPosition(true), CPoint(50, 30));
    p.SetPosition(10, 20, true, true);
    EXPECT_EQ(p.GetPosition(true), CPoint(10, 20));
    EXPECT_EQ(p.GetPosition(false), CPoint(20, 40));
    p.SetScreenPosition(3, 4);
    EXPECT_EQ(p.GetPosition(true), CPoint(3, 4));
    EXPECT_EQ(p.GetPosition(false), CPoint(20, 40));
}

TEST_F(ImageTest, ABitmapHandedOverIsDrawnAndOwned)
{
    ImgBitmap* bitmap = new ImgBitmap(2, 2, 24, TRUE);
    for (int y = 0; y < 2; ++y) {
        BYTE* row = bitmap->GetBody()->Row(y);
        for (int x = 0; x < 6; x += 3)
            row[x] = 0, row[x + 1] = 0x80, row[x + 2] = 0xFF;
    }
    CImage made(bitmap, 30, 40, 0, false, 1, 1, 1);
    ASSERT_TRUE(made.IsOpen());
    EXPECT_EQ(made.GetBitmap(), bitmap);
    Scene(0);
    made.Draw(-1, -1, 0);
    EXPECT_EQ(Colour(GetBackBuffer(), 31, 41), Bgr(0xFF, 0x80, 0));
    made.Close();
    EXPECT_FALSE(made.IsOpen());
}

}  // namespace
