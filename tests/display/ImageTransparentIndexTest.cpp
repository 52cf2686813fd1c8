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

// The figure stretched three times over (9 x 2 from (30, 5)): its yellow middle column
// covers x 33..35 of both rows; the surface keeps its colour elsewhere and its fourth byte
// everywhere; only what lies inside the part changes.
TEST_F(TransparentIndexTest, StretchedTheFigureCoversItsScaledColumnsInsideThePart)
{
    struct Case {
        CRect part;
        int firstYellow, lastYellow;  // columns of row 5, -1 for none
    } cases[] = {
        {CRect(0, 0, 100, 100), 33, 35},
        {CRect(34, 0, 100, 6), 34, 35},
        {CRect(0, 0, 33, 100), -1, -1},
    };
    std::unique_ptr<ImgBitmap> figure(Figure());
    CDirectDrawSurface* back = GetBackBuffer();
    for (const Case& c : cases) {
        Fill(back, 0xAA336699);
        ASSERT_TRUE(DrawStretchedWithTransparentIndex(back, CRect(30, 5, 39, 7), c.part, figure.get(), 0));
        for (int y : {5, 6}) {
            if (y >= c.part.bottom)
                continue;
            for (int x = 28; x < 41; ++x) {
                const bool yellow = c.firstYellow >= 0 && x >= c.firstYellow && x <= c.lastYellow;
                EXPECT_EQ(Colour(back, x, y) & 0xFFFFFF, yellow ? 0xFFFF00u : 0x336699u) << x << "," << y;
            }
        }
        EXPECT_EQ(Colour(back, 34, 7) & 0xFFFFFF, 0x336699u);
        if (c.firstYellow >= 0) {
            EXPECT_EQ(At(back, c.firstYellow, 5) >> 24, 0xAAu);
        }
    }
    // A picture of another depth is not drawn this way.
    ImgBitmap deep(3, 1, 32, TRUE);
    EXPECT_FALSE(DrawStretchedWithTransparentIndex(back, CRect(0, 0, 3, 1), CRect(0, 0, 3, 1), &deep, 0));
}

}  // namespace
