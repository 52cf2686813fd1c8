#include <gtest/gtest.h>

#include "GdiTestSupport.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"

TEST(Dc, OwnsItsDeviceContextUntilDetached)
{
    HDC kept;
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_EQ(GetObjectType(dc.GetSafeHdc()), DWORD(OBJ_MEMDC));
        kept = dc.Detach();
        EXPECT_EQ(dc.m_hDC, nullptr);
    }
    EXPECT_TRUE(DeleteDC(kept));
}

TEST(Dc, WrappersDrawIntoTheSelectedBitmap)
{
    TestDib target(4, 2, 32);
    CDC dc;
    dc.Attach(target.dc);
    EXPECT_EQ(dc.SetPixel(1, 1, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(10, 20, 30));
    CBrush brush(RGB(0, 0, 255));
    HGDIOBJ old = dc.SelectObject(brush);
    EXPECT_TRUE(dc.PatBlt(0, 0, 1, 1, PATCOPY));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 255));
    dc.SelectObject(old);
    dc.Detach();
}

TEST(GdiObjectClasses, BitmapAndPaletteWrappersReportTheirObjects)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 5, 3));
    BITMAP bm;
    ASSERT_TRUE(bitmap.GetBitmap(&bm));
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmBits, nullptr);  // a device-dependent bitmap shows no bits

    BYTE block[sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY)] = {};
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(block);
    lp->palVersion = 0x300;
    lp->palNumEntries = 2;
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(lp));
    EXPECT_EQ(palette.GetEntryCount(), 2);
    HGDIOBJ handle = palette.Detach();
    EXPECT_TRUE(DeleteObject(handle));
}
