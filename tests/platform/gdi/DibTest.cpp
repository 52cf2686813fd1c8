#include <gtest/gtest.h>

#include "GdiTestSupport.h"

TEST(Dib, BottomUpSectionsKeepTheirLastRowFirstInMemory)
{
    TestDib up(3, 2, 8, {Quad(0, 0, 0), Quad(255, 255, 255)}, true);
    SetPixel(up.dc, 0, 0, RGB(255, 255, 255));
    EXPECT_EQ(up.bits[up.stride], 1);  // the top row is the second row in memory
    EXPECT_EQ(up.bits[0], 0);

    TestDib down(3, 2, 8, {Quad(0, 0, 0), Quad(255, 255, 255)});
    SetPixel(down.dc, 0, 0, RGB(255, 255, 255));
    EXPECT_EQ(down.bits[0], 1);
}

TEST(Dib, SectionsAreZeroedAndTakeTheHeadersColourTable)
{
    TestDib dib(5, 4, 8, {Quad(10, 20, 30), Quad(40, 50, 60)});
    for (int i = 0; i < dib.stride * dib.height; ++i)
        ASSERT_EQ(dib.bits[i], 0);
    RGBQUAD table[256];
    EXPECT_EQ(GetDIBColorTable(dib.dc, 0, 256, table), 256u);
    EXPECT_EQ(table[0].rgbRed, 10);
    EXPECT_EQ(table[1].rgbBlue, 60);
    EXPECT_EQ(table[2].rgbRed + table[2].rgbGreen + table[2].rgbBlue, 0);  // entries past biClrUsed are black
    EXPECT_EQ(GetPixel(dib.dc, 0, 0), RGB(10, 20, 30));
}

TEST(Dib, SetDibColorTableChangesWhatTheDcShows)
{
    TestDib dib(2, 1, 4);
    dib.bits[0] = 0x12;
    RGBQUAD colors[2] = {Quad(1, 2, 3), Quad(4, 5, 6)};
    EXPECT_EQ(SetDIBColorTable(dib.dc, 1, 2, colors), 2u);
    EXPECT_EQ(GetPixel(dib.dc, 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dib.dc, 1, 0), RGB(4, 5, 6));
    // Past the table's end the count is cut; a true-colour section has no table.
    EXPECT_EQ(SetDIBColorTable(dib.dc, 15, 4, colors), 1u);
    EXPECT_EQ(SetDIBColorTable(dib.dc, 16, 1, colors), 0u);
    TestDib rgb(2, 1, 24);
    EXPECT_EQ(SetDIBColorTable(rgb.dc, 0, 1, colors), 0u);
    EXPECT_EQ(GetDIBColorTable(rgb.dc, 0, 1, colors), 0u);
}

TEST(Dib, GetDibitsCountsScanLinesFromTheBottom)
{
    TestDib dib(2, 3, 8, {Quad(0, 0, 0)});
    for (int y = 0; y < 3; ++y)
        dib.Row(y)[0] = BYTE(10 + y);  // rows 10, 11, 12 from the top
    BYTE block[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)] = {};
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(block);
    info->bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 3, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    BYTE bottomUp[12] = {};
    EXPECT_EQ(GetDIBits(dib.dc, dib.bitmap, 0, 3, bottomUp, info, DIB_RGB_COLORS), 3);
    EXPECT_EQ(bottomUp[0], 12);
    EXPECT_EQ(bottomUp[8], 10);
    // Scan line 1 alone, as a top-down buffer of one row.
    info->bmiHeader.biHeight = -3;
    BYTE one[4] = {};
    EXPECT_EQ(GetDIBits(dib.dc, dib.bitmap, 1, 1, one, info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(one[0], 11);
    // Without bits and depth the header is filled in.
    BITMAPINFOHEADER& h = info->bmiHeader;
    h.biBitCount = 0;
    EXPECT_EQ(GetDIBits(dib.dc, dib.bitmap, 0, 0, nullptr, info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biWidth, 2);
}

TEST(Dib, GetDibitsConvertsToTrueColour)
{
    TestDib dib(2, 1, 4, {Quad(200, 100, 50), Quad(1, 2, 3)});
    dib.bits[0] = 0x01;
    BYTE block[sizeof(BITMAPINFOHEADER)] = {};
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(block);
    info->bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    BYTE out[8] = {};
    EXPECT_EQ(GetDIBits(dib.dc, dib.bitmap, 0, 1, out, info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(out[0], 50);
    EXPECT_EQ(out[2], 200);
    EXPECT_EQ(out[3], 3);
    EXPECT_EQ(out[5], 1);
    // An indexed format of another depth is not offered.
    info->bmiHeader.biBitCount = 8;
    EXPECT_EQ(GetDIBits(dib.dc, dib.bitmap, 0, 1, out, info, DIB_RGB_COLORS), 0);
}

TEST(Dib, CreateDibitmapMakesADisplayFormatCopy)
{
    BYTE block[sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD)] = {};
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(block);
    info->bmiHeader = {sizeof(BITMAPINFOHEADER), 3, 2, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
    RGBQUAD* table = GdiColorTable(info);
    table[0] = Quad(255, 0, 0);
    table[1] = Quad(0, 0, 255);
    BYTE bits[8] = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};  // bottom row 1 0 1, top row 0 1 0
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP ddb = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
    ASSERT_NE(ddb, nullptr);
    BITMAP bm;
    GetObject(ddb, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    HGDIOBJ old = SelectObject(dc, ddb);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
    // A compatible bitmap takes the depth of the real bitmap a DC holds.
    TestDib eight(2, 2, 8);
    HBITMAP like = CreateCompatibleBitmap(eight.dc, 2, 2);
    GetObject(like, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 8);
    DeleteObject(like);
    SelectObject(dc, old);
    DeleteObject(ddb);
    DeleteDC(dc);
}

TEST(Dib, SizesBeyondTwoGigabytesAreRefused)
{
    BYTE block[sizeof(BITMAPINFOHEADER)] = {};
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(block);
    info->bmiHeader = {sizeof(BITMAPINFOHEADER), 40000, -40000, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    info->bmiHeader.biHeight = LONG(0x80000000);
    EXPECT_EQ(CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    info->bmiHeader.biHeight = 1;
    info->bmiHeader.biCompression = BI_RLE8;
    EXPECT_EQ(CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}
