#include "display/ImageTransparentIndex.h"

#include "PictureTestSupport.h"

using namespace picturetest;

namespace {

// A 3 x 1 picture: entry 0 (a dark blue background) around a yellow figure, entry 1.
ImgBitmap* Figure()
{
    ImgBitmap* bitmap = new ImgBitmap(3, 1, 8, TRUE);
    RGBQUAD table[2] = {{0x80, 0, 0, 0}, {0, 0xFF, 0xFF, 0}};
    bitmap->SetColorTable(table, 2, 0);
    BYTE* row = bitmap->GetBody()->Row(0);
    row[0] = 0, row[1] = 1, row[2] = 0;
    return bitmap;
}

class TransparentIndexTest : public PictureTest {};

TEST_F(TransparentIndexTest, OnlyTheFigureIsDrawnAndTheEntryTurnsBlack)
{
    std::unique_ptr<ImgBitmap> figure(Figure());
    CDirectDrawSurface* back = GetBackBuffer();
    Fill(back, 0x00336699);
    {
        CSurfaceDC dc(back);
        RECT dest{10, 10, 13, 11};
        DrawWithTransparentIndex(dc, &dest, figure.get(), 0, 0, 0);
    }
    EXPECT_EQ(Colour(back, 10, 10), 0x00336699u);
    EXPECT_EQ(Colour(back, 11, 10), 0x00FFFF00u);
    EXPECT_EQ(Colour(back, 12, 10), 0x00336699u);
    // Drawn plainly afterwards, entry 0 shows black.
    RGBQUAD* table = figure->GetColorTable();
    EXPECT_EQ(table[0].rgbBlue, 0);
    EXPECT_EQ(table[1].rgbGreen, 0xFF);
    {
        CSurfaceDC dc(back);
        RECT dest{20, 10, 23, 11};
        figure->DrawPart(dc, &dest, 0, 0, SRCCOPY);
    }
    EXPECT_EQ(Colour(back, 20, 10), 0u);
    EXPECT_EQ(Colour(back, 21, 10), 0x00FFFF00u);
}

TEST_F(TransparentIndexTest, AnEntryOutsideTheTableLeavesNothingOut)
{
    std::unique_ptr<ImgBitmap> figure(Figure());
    CDirectDrawSurface* back = GetBackBuffer();
    Fill(back, 0x00336699);
    CSurfaceDC dc(back);
    RECT dest{0, 0, 3, 1};
    DrawWithTransparentIndex(dc, &dest, figure.get(), 0, 0, 300);
    EXPECT_EQ(Colour(back, 0, 0), 0x00000080u);
}

}  // namespace
