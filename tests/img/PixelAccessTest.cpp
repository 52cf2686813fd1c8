#include "ImgTestSupport.h"

TEST(PixelCursor, ReportsPositionsOutsideTheImageAndKeepsTheRow)
{
    ImgBitmap image(4, 3, 8, FALSE);
    ImgPixelCursor cursor(&image);
    EXPECT_EQ(cursor.GetRow(), image.GetBody()->Row(0));
    EXPECT_FALSE(cursor.MoveTo(4, 0));
    EXPECT_EQ(cursor.GetRow(), image.GetBody()->Row(0));
    EXPECT_TRUE(cursor.MoveTo(3, 2));
    EXPECT_FALSE(cursor.NextRow());
    EXPECT_EQ(cursor.m_y, 3);
    EXPECT_TRUE(cursor.PrevRow());
    EXPECT_EQ(cursor.GetRow(), image.GetBody()->Row(2));
    EXPECT_TRUE(cursor.SetRow(0));
    EXPECT_FALSE(cursor.PrevRow());
    cursor.MoveToLastRow();
    EXPECT_EQ(cursor.m_y, 2);
    EXPECT_EQ(cursor.m_x, 0);
    cursor.Reset();
    EXPECT_EQ(cursor.GetRow(), image.GetBody()->Row(0));
    ImgBitmap line(5, 1, 24, FALSE);
    ImgPixelCursor single(&line);
    single.MoveToLastRow();
    EXPECT_EQ(single.m_y, 0);
    EXPECT_EQ(single.GetRow(), line.GetBody()->Row(0));
}

TEST(PixelAccessor, CreatesTheAccessorOfTheDepth)
{
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        ImgBitmap image(2, 2, bpp, FALSE);
        std::unique_ptr<ImgPixelAccessor> a(image.CreatePixelAccessor());
        ASSERT_TRUE(a) << bpp;
        a->MoveTo(1, 1);
        a->SetValue(bpp <= 8 ? 1 : RGB(8, 16, 24));
        EXPECT_EQ(a->GetValue(), bpp <= 8 ? 1u : RGB(8, 16, 24)) << bpp;
    }
}

TEST(PixelAccessor, PacksBitsAndNibblesLeftmostHigh)
{
    ImgBitmap one(16, 1, 1, FALSE);
    ImgPixelAccessor1 bits(&one);
    bits.MoveTo(0, 0);
    bits.SetValue(5);
    bits.MoveTo(9, 0);
    bits.SetValue(1);
    EXPECT_EQ(one.GetBody()->Row(0)[0], 0x80);
    EXPECT_EQ(one.GetBody()->Row(0)[1], 0x40);
    bits.SetValue(0);
    EXPECT_EQ(one.GetBody()->Row(0)[1], 0x00);

    ImgBitmap four(4, 1, 4, FALSE);
    ImgPixelAccessor4 nibbles(&four);
    nibbles.MoveTo(2, 0);
    nibbles.SetValue(0x6);
    nibbles.MoveTo(3, 0);
    nibbles.SetValue(0xAB);
    EXPECT_EQ(four.GetBody()->Row(0)[1], 0x6B);
    nibbles.MoveTo(2, 0);
    EXPECT_EQ(nibbles.GetValue(), 6u);
}

TEST(PixelAccessor, ConvertsColoursOfTheTrueColourDepths)
{
    ImgBitmap sixteen(1, 1, 16, FALSE);
    ImgPixelAccessor16 a16(&sixteen);
    a16.SetValue(RGB(255, 255, 255));
    EXPECT_EQ(RawOf(sixteen, 0, 0), 0x7FFFu);
    EXPECT_EQ(a16.GetValue(), RGB(248, 248, 248));
    EXPECT_EQ(a16.GetColor(), RGB(248, 248, 248));

    ImgBitmap t24(1, 1, 24, FALSE);
    ImgPixelAccessor24 a24(&t24);
    a24.SetValue(RGB(0x33, 0x22, 0x11));
    EXPECT_EQ(t24.GetBody()->Row(0)[0], 0x11);
    EXPECT_EQ(a24.GetColor(), RGB(0x33, 0x22, 0x11));

    ImgBitmap t32(1, 1, 32, FALSE);
    ImgPixelAccessor32 a32(&t32);
    a32.SetValue(RGB(0x33, 0x22, 0x11) | 0x80000000);
    const BYTE* p = t32.GetBody()->Row(0);
    EXPECT_EQ(p[0], 0x11);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x33);
    EXPECT_EQ(p[3], 0x80);
    EXPECT_EQ(a32.GetValue(), RGB(0x33, 0x22, 0x11) | 0x80000000);
    EXPECT_EQ(a32.GetColor(), RGB(0x33, 0x22, 0x11));
}

TEST(PixelAccessor, IndexedColoursComeFromTheTable)
{
    ImgBitmap image(8, 1, 8, FALSE);
    RGBQUAD e = {10, 20, 30, 0};
    image.SetColorTable(&e, 1, 7);
    ImgPixelAccessor8 a(&image);
    a.MoveTo(3, 0);
    a.SetValue(0x107);
    EXPECT_EQ(a.GetValue(), 7u);
    EXPECT_EQ(a.GetColor(), RGB(30, 20, 10));
}
