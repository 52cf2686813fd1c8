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

TEST(Dc, DrawingWrappersReachTheDeviceContext)
{
    TestDib target(8, 8, 32);
    CDC dc;
    dc.Attach(target.dc);
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    ASSERT_NE(oldPen, nullptr);
    EXPECT_EQ(oldPen->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.MoveTo(1, 1), CPoint(0, 0));
    EXPECT_TRUE(dc.LineTo(4, 1));
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(4, 1));
    EXPECT_EQ(dc.GetPixel(3, 1), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(4, 1), RGB(0, 0, 0));
    EXPECT_EQ(dc.SelectObject(oldPen), &pen);

    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(0, 0, 2, 2));
    EXPECT_EQ(dc.SelectClipRgn(&region), SIMPLEREGION);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 2, 2));
    dc.FillSolidRect(0, 0, 8, 8, RGB(0, 0, 255));
    EXPECT_EQ(dc.GetBkColor(), RGB(0, 0, 255));  // as the class library leaves it
    EXPECT_EQ(target.Get(1, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(target.Get(2, 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(dc.SelectClipRgn(nullptr), SIMPLEREGION);
    CBrush* stock = dynamic_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->m_hObject, GetStockObject(WHITE_BRUSH));
    dc.Detach();
}
