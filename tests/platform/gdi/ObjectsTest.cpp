#include <gtest/gtest.h>

#include "GdiTestSupport.h"

TEST(GdiObjects, MemoryDcStartsWithAOneByOneMonochromeBitmap)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC));
    BITMAP bm;
    ASSERT_EQ(GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiObjects, ABitmapLivesInOneDcAtATimeAndIsNotDeletedWhileSelected)
{
    TestDib dib(4, 4, 32);
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, dib.bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(dib.bitmap));
    // Selecting it back out frees it for the other DC.
    HGDIOBJ mine = SelectObject(dib.dc, dib.previous);
    EXPECT_EQ(mine, dib.bitmap);
    EXPECT_NE(SelectObject(other, dib.bitmap), nullptr);
    EXPECT_EQ(GetCurrentObject(other, OBJ_BITMAP), dib.bitmap);
    DeleteDC(other);
    // Deleting the DC released the bitmap.
    dib.previous = SelectObject(dib.dc, dib.bitmap);
    EXPECT_NE(dib.previous, nullptr);
}

TEST(GdiObjects, StockObjectsSurviveDeletion)
{
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    EXPECT_EQ(GetObjectType(black), DWORD(OBJ_BRUSH));
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_EQ(GetObjectType(black), DWORD(OBJ_BRUSH));
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), DWORD(OBJ_PAL));
    EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(GdiObjects, DefaultPaletteHoldsTheTwentyStaticColours)
{
    HPALETTE palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 20u);
    PALETTEENTRY e[20];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 20, e), 20u);
    EXPECT_EQ(e[0].peRed + e[0].peGreen + e[0].peBlue, 0);
    EXPECT_EQ(e[11].peRed, 160);
    EXPECT_EQ(e[11].peBlue, 164);
    EXPECT_EQ(e[19].peRed & e[19].peGreen & e[19].peBlue, 255);
}

TEST(GdiObjects, PalettesKeepTheirEntriesAndSelectReturnsThePrevious)
{
    BYTE block[sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY)] = {};
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(block);
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    PALETTEENTRY* entries = reinterpret_cast<PALETTEENTRY*>(block + offsetof(LOGPALETTE, palPalEntry));
    entries[0] = {1, 2, 3, 0};
    entries[1] = {4, 5, 6, 0};
    entries[2] = {7, 8, 9, 0};
    HPALETTE palette = CreatePalette(lp);
    ASSERT_NE(palette, nullptr);
    WORD count = 0;
    EXPECT_EQ(GetObject(palette, sizeof count, &count), int(sizeof count));
    EXPECT_EQ(count, 3);
    PALETTEENTRY out[4] = {};
    EXPECT_EQ(GetPaletteEntries(palette, 1, 4, out), 2u);
    EXPECT_EQ(out[0].peRed, 4);
    EXPECT_EQ(out[1].peBlue, 9);

    HDC dc = CreateCompatibleDC(nullptr);
    HPALETTE previous = SelectPalette(dc, palette, FALSE);
    EXPECT_EQ(previous, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(dc), 0u);
    EXPECT_FALSE(DeleteObject(palette));  // still selected
    SelectPalette(dc, previous, FALSE);
    EXPECT_TRUE(DeleteObject(palette));
    DeleteDC(dc);
}

TEST(GdiObjects, WrongKindsOfHandleAreRefused)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(dc, dc), nullptr);
    EXPECT_EQ(GetPaletteEntries(reinterpret_cast<HPALETTE>(brush), 0, 1, nullptr), 0u);
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(brush)));
    EXPECT_FALSE(DeleteObject(dc));
    EXPECT_EQ(SetMapMode(dc, 8), 0);
    EXPECT_TRUE(DeleteObject(brush));
    DeleteDC(dc);
}
