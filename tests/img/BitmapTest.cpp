#include "ImgTestSupport.h"
#include "platform/gdi/Dc.h"

TEST(Bitmap, CreateRefusesSizesAndDepthsWithCodeThree)
{
    struct Case {
        int width, height, bpp;
    };
    const Case refused[] = {{0, 5, 8}, {5, -1, 8}, {5, 5, 2}, {5, 5, 12}, {-3, 2, 32}};
    for (const Case& c : refused) {
        ImgBitmap image(FALSE);
        try {
            image.Create(c.width, c.height, c.bpp);
            ADD_FAILURE() << c.width << "x" << c.height << "x" << c.bpp;
        } catch (Img::Exception& e) {
            EXPECT_EQ(CodeOf(e), 3);
        }
        // The image keeps the picture it had.
        EXPECT_EQ(image.GetWidth(), 1);
        EXPECT_EQ(image.GetBitsPerPixel(), 8);
    }
    ImgBitmap image(5, 5, 16, FALSE);
    EXPECT_EQ(image.GetBitsPerPixel(), 16);
}

TEST(Bitmap, SizesWhoseRowsOverflowThirtyTwoBitsAreOutOfResources)
{
    // The last one's bytes do not fit 64 bits either.
    const int sizes[][3] = {{70000, 70000, 32}, {0x7FFFFFFF, 2, 1}, {2, 0x7FFFFFFF, 32}, {20000, 20000, 24},
                            {0x7FFFFFFF, 0x7FFFFFFF, 32}};
    for (const auto& s : sizes) {
        ImgBitmap image(FALSE);
        try {
            image.Create(s[0], s[1], s[2]);
            ADD_FAILURE() << s[0] << "x" << s[1];
        } catch (Img::Exception& e) {
            EXPECT_EQ(CodeOf(e), 4);
        }
        EXPECT_EQ(image.GetWidth(), 1);
    }
}

TEST(Bitmap, DefaultImageIsOneByOneAtEightBitsWithADeviceContext)
{
    ImgBitmap image;
    EXPECT_EQ(image.GetWidth(), 1);
    EXPECT_EQ(image.GetHeight(), 1);
    EXPECT_EQ(image.GetBitsPerPixel(), 8);
    EXPECT_EQ(image.GetTransparentColor(), 0xFFFFFFFFu);
    EXPECT_NE(image.GetMemoryDC()->m_hDC, nullptr);
    EXPECT_NE(image.GetBitmapHandle(), nullptr);
    ImgBitmap plain(FALSE);
    EXPECT_EQ(plain.GetMemoryDC()->m_hDC, nullptr);
    EXPECT_EQ(plain.GetBitmapHandle(), nullptr);
}

TEST(Bitmap, HeaderStrideAndColourCountFollowTheDepth)
{
    struct Case {
        int bpp, stride, colors;
    };
    const Case cases[] = {{1, 4, 2}, {4, 4, 16}, {8, 4, 256}, {16, 8, 0}, {24, 12, 0}, {32, 12, 0}};
    for (const Case& c : cases) {
        ImgBitmap image(3, 2, c.bpp, TRUE);
        const BITMAPINFOHEADER* h = image.GetBody()->GetHeader();
        EXPECT_EQ(image.GetBytesPerLine(), c.stride) << c.bpp;
        EXPECT_EQ(image.GetColorCount(), c.colors) << c.bpp;
        EXPECT_EQ(h->biHeight, -2);
        EXPECT_EQ(image.GetHeight(), 2);
        EXPECT_EQ(h->biSizeImage, DWORD(c.stride * 2));
        EXPECT_EQ(h->biPlanes, 1);
        EXPECT_EQ(image.GetPlanes(), 1);
        EXPECT_EQ(image.GetSize().cx, 3);
    }
}

TEST(Bitmap, DefaultColourTablesRunFromBlackToWhite)
{
    ImgBitmap eight(1, 1, 8, TRUE), four(1, 1, 4, FALSE), one(1, 1, 1, TRUE);
    for (int i = 0; i < 255; ++i) {
        const RGBQUAD& e = eight.GetColorTable()[i];
        ASSERT_TRUE(e.rgbRed == i && e.rgbGreen == i && e.rgbBlue == i && e.rgbReserved == 0) << i;
    }
    EXPECT_EQ(eight.GetColorTable()[255].rgbRed, 255);
    EXPECT_EQ(four.GetColorTable()[1].rgbRed, 16);
    EXPECT_EQ(four.GetColorTable()[14].rgbGreen, 224);
    EXPECT_EQ(four.GetColorTable()[15].rgbBlue, 255);
    EXPECT_EQ(one.GetColorTable()[0].rgbRed, 0);
    EXPECT_EQ(one.GetColorTable()[1].rgbRed, 255);
}

TEST(Bitmap, AssignmentCopiesPixelsTableAndTransparencyWithItsOwnDcFlag)
{
    ImgBitmap source(4, 3, 24, FALSE);
    FillRaw(source, [](int x, int y) { return DWORD(x * 40 + y * 3) * 0x010203; });
    source.SetTransparentColor(0x123456);
    ImgBitmap dest(2, 2, 8, TRUE);
    dest = source;
    EXPECT_EQ(dest.GetBitsPerPixel(), 24);
    EXPECT_EQ(dest.GetTransparentColor(), 0x123456u);
    EXPECT_NE(dest.GetMemoryDC()->m_hDC, nullptr);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(RawOf(dest, x, y), RawOf(source, x, y));
    dest = dest;
    EXPECT_EQ(dest.GetWidth(), 4);

    ImgBitmap palette(2, 1, 8, TRUE);
    RGBQUAD red = Quad(255, 0, 0);
    palette.SetColorTable(&red, 1, 7);
    ImgBitmap copy(palette);
    EXPECT_EQ(copy.GetColorTable()[7].rgbRed, 255);
    // The copy's DIB section has the table too: drawing through its DC shows it.
    FillRaw(copy, [](int, int) { return DWORD(7); });
    EXPECT_EQ(GetPixel(copy.GetMemoryDC()->m_hDC, 0, 0), RGB(255, 0, 0));
}

TEST(Bitmap, FlipVerticalSwapsRowsAroundTheMiddle)
{
    ImgBitmap image(2, 3, 8, FALSE);
    FillRaw(image, [](int, int y) { return DWORD(y + 1); });
    image.FlipVertical();
    EXPECT_EQ(RawOf(image, 0, 0), 3u);
    EXPECT_EQ(RawOf(image, 1, 1), 2u);
    EXPECT_EQ(RawOf(image, 0, 2), 1u);
}

TEST(Bitmap, SetFourthByteWritesOnlyTheFourthByte)
{
    ImgBitmap image(2, 2, 32, FALSE);
    FillRaw(image, [](int x, int y) { return DWORD(0x00102030 + x + y); });
    image.SetFourthByte(0x80);
    EXPECT_EQ(RawOf(image, 1, 1), 0x80102032u);
}

TEST(Bitmap, ColourTableEntriesAndPalettes)
{
    ImgBitmap image(1, 1, 4, TRUE);
    image.SetColorTableEntryRef(3, RGB(1, 2, 3));
    EXPECT_EQ(image.GetColorTable()[3].rgbBlue, 3);
    // An index past the table is dropped rather than written after it.
    image.SetColorTableEntryRef(200, RGB(9, 9, 9));
    image.SetColorTableEntry(5, 7, 8, 9);
    EXPECT_EQ(image.GetColorTable()[5].rgbRed, 7);
    RGBQUAD many[20];
    for (int i = 0; i < 20; ++i)
        many[i] = Quad(BYTE(i), 0, 0);
    image.SetColorTable(many, 20, 10);
    EXPECT_EQ(image.GetColorTable()[15].rgbRed, 5);
    std::unique_ptr<CPalette> palette(image.CreatePalette());
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->GetEntryCount(), 16);
    ImgBitmap other(1, 1, 8, TRUE);
    other.SetColorTableFromPalette(palette.get());
    EXPECT_EQ(other.GetColorTable()[3].rgbBlue, 3);
    EXPECT_EQ(other.GetColorTable()[15].rgbRed, 5);
    EXPECT_EQ(other.GetColorTable()[16].rgbRed, 16);  // beyond the palette: unchanged
    ImgBitmap rgb(1, 1, 24, FALSE);
    EXPECT_EQ(rgb.CreatePalette(), nullptr);
}

TEST(Bitmap, GdiBitmapsConvertBothWays)
{
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        ImgBitmap image(5, 3, bpp, TRUE);
        FillRaw(image, [](int x, int y) { return DWORD(x + 2 * y) * 0x01030507u; });
        std::unique_ptr<CBitmap> ddb(image.CreateBitmap(nullptr));
        ASSERT_TRUE(ddb) << bpp;
        // The device-dependent copy has the display's depth; read back at 32 bits it
        // shows the same colours.
        ImgBitmap back(ddb.get());
        EXPECT_EQ(back.GetBitsPerPixel(), 32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(PixelOf(back, x, y) & 0xFFFFFF, GetPixel(image.GetMemoryDC()->m_hDC, x, y)) << bpp;
    }
    // The depth of the GDI bitmap must be the body's.
    HDC dc = CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.Attach(CreateCompatibleBitmap(dc, 2, 2));
    try {
        ImgBody8 body(&bitmap, nullptr, FALSE);
        ADD_FAILURE();
    } catch (Img::Exception& e) {
        EXPECT_EQ(CodeOf(e), 3);
    }
    DeleteDC(dc);
}

namespace {

// A 32-bit DIB section to draw into, read back as COLORREFs.
struct Screen {
    Screen() : image(8, 6, 32, TRUE) { PatBlt(Hdc(), 0, 0, 8, 6, BLACKNESS); }
    HDC Hdc() { return image.GetMemoryDC()->m_hDC; }
    COLORREF At(int x, int y) { return GetPixel(Hdc(), x, y); }
    ImgBitmap image;
};

void Pattern(ImgBitmap& picture)
{
    FillRaw(picture, [](int x, int y) { return DWORD(x + 10 * y + 1) << 16; });  // red = x + 10y + 1
}

}  // namespace

TEST(Bitmap, DrawingWithAndWithoutDcPutsTheSamePixels)
{
    for (BOOL withDC : {TRUE, FALSE}) {
        ImgBitmap picture(3, 2, 24, withDC);
        Pattern(picture);
        Screen all, part, rect, stretched;
        picture.Draw(all.Hdc(), 1, 1, SRCCOPY);
        EXPECT_EQ(all.At(1, 1), RGB(1, 0, 0));
        EXPECT_EQ(all.At(3, 2), RGB(13, 0, 0));
        EXPECT_EQ(all.At(4, 2), RGB(0, 0, 0));
        // The part from (1, 1): one row of two pixels fits in a 5 x 1 destination.
        RECT dest = {2, 3, 7, 4};
        picture.DrawPart(part.Hdc(), &dest, 1, 1, SRCCOPY);
        EXPECT_EQ(part.At(2, 3), RGB(12, 0, 0)) << withDC;
        EXPECT_EQ(part.At(3, 3), RGB(13, 0, 0)) << withDC;
        EXPECT_EQ(part.At(5, 3), RGB(0, 0, 0)) << withDC;
        RECT same = {1, 1, 3, 2};
        picture.DrawRect(rect.Hdc(), &same);
        EXPECT_EQ(rect.At(1, 1), RGB(12, 0, 0)) << withDC;
        EXPECT_EQ(rect.At(2, 1), RGB(13, 0, 0)) << withDC;
        EXPECT_EQ(rect.At(0, 0), RGB(0, 0, 0)) << withDC;
        RECT to = {0, 0, 6, 4}, from = {0, 0, 3, 2};
        picture.DrawStretched(stretched.Hdc(), &to, &from);
        EXPECT_EQ(stretched.At(1, 1), RGB(1, 0, 0)) << withDC;
        EXPECT_EQ(stretched.At(5, 3), RGB(13, 0, 0)) << withDC;
    }
}

TEST(Bitmap, DrawWithDcIgnoresItsRasterOperationButDrawPartUsesIt)
{
    ImgBitmap picture(2, 1, 32, TRUE);
    FillRaw(picture, [](int, int) { return DWORD(0x00F0F0F0); });
    Screen screen;
    PatBlt(screen.Hdc(), 0, 0, 8, 6, WHITENESS);
    picture.Draw(screen.Hdc(), 0, 0, SRCAND);
    EXPECT_EQ(screen.At(0, 0), RGB(0xF0, 0xF0, 0xF0));
    RECT dest = {0, 1, 2, 2};
    picture.DrawPart(screen.Hdc(), &dest, 0, 0, NOTSRCCOPY);
    EXPECT_EQ(screen.At(0, 1), RGB(0x0F, 0x0F, 0x0F));
    // Without a DC the raster operation goes through StretchDIBits.
    ImgBitmap plain(2, 1, 32, FALSE);
    FillRaw(plain, [](int, int) { return DWORD(0x00F0F0F0); });
    plain.Draw(screen.Hdc(), 0, 2, NOTSRCCOPY);
    EXPECT_EQ(screen.At(1, 2), RGB(0x0F, 0x0F, 0x0F));
}

TEST(Bitmap, DrawTiledCoversTheAreaFromTheGridOrigin)
{
    ImgBitmap tile(3, 2, 8, TRUE);
    RGBQUAD table[6];
    for (int i = 0; i < 6; ++i)
        table[i] = Quad(BYTE(10 * (i + 1)), 0, 0);
    tile.SetColorTable(table, 6, 0);
    FillRaw(tile, [](int x, int y) { return DWORD(x + 3 * y); });
    Screen screen;
    RECT area = {1, 1, 8, 6};
    tile.DrawTiled(screen.Hdc(), &area, 1, 0);
    // Pixel (x, y) shows tile pixel ((x + 1) mod 3, y mod 2) inside the area.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            COLORREF expected = (x >= 1 && y >= 1) ? RGB(10 * ((x + 1) % 3 + 3 * (y % 2) + 1), 0, 0) : RGB(0, 0, 0);
            EXPECT_EQ(screen.At(x, y), expected) << x << "," << y;
        }
}
