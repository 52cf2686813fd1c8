#include <gtest/gtest.h>

#include <memory>

#include "GdiTestSupport.h"

namespace {

// Colours as pixel values: blue in the low byte, red in the third.
DWORD Rgb(const RGBQUAD& q)
{
    return DWORD(q.rgbBlue) | DWORD(q.rgbGreen) << 8 | DWORD(q.rgbRed) << 16;
}

DWORD Expand555(DWORD v)
{
    DWORD r = v >> 10 & 31, g = v >> 5 & 31, b = v & 31;
    return (b << 3 | b >> 2) | (g << 3 | g >> 2) << 8 | (r << 3 | r >> 2) << 16;
}

int Nearest(const std::vector<RGBQUAD>& table, DWORD rgb)
{
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        long dr = long(table[i].rgbRed) - long(rgb >> 16 & 255), dg = long(table[i].rgbGreen) - long(rgb >> 8 & 255),
             db = long(table[i].rgbBlue) - long(rgb & 255);
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

// Bit k of the code is the result for pattern bit k >> 2, source bit (k >> 1) & 1 and
// destination bit k & 1.
DWORD Ternary(BYTE code, DWORD p, DWORD s, DWORD d)
{
    DWORD r = 0;
    for (int bit = 0; bit < 32; ++bit) {
        int k = int(p >> bit & 1) << 2 | int(s >> bit & 1) << 1 | int(d >> bit & 1);
        r |= DWORD(code >> k & 1) << bit;
    }
    return r;
}

std::vector<RGBQUAD> Table(int bitCount, unsigned seed)
{
    std::vector<RGBQUAD> table;
    if (bitCount > 8)
        return table;
    for (int i = 0; i < (1 << bitCount); ++i) {
        seed = seed * 1103515245u + 12345u;
        table.push_back(Quad(BYTE(seed >> 8), BYTE(seed >> 16), BYTE(seed >> 24)));
    }
    return table;
}

struct Format {
    int bitCount;
    std::vector<RGBQUAD> table;
};

DWORD ColorOf(const Format& f, DWORD raw)
{
    if (f.bitCount <= 8)
        return Rgb(f.table[raw]);
    if (f.bitCount == 16)
        return Expand555(raw);
    return raw & 0xFFFFFF;
}

// The destination value of a colour, the way the blit documents it.
DWORD ValueOf(const Format& dest, DWORD rgb)
{
    if (dest.bitCount <= 8)
        return DWORD(Nearest(dest.table, rgb));
    if (dest.bitCount == 16)
        return (rgb >> 19 & 31) << 10 | (rgb >> 11 & 31) << 5 | (rgb >> 3 & 31);
    return rgb;
}

const DWORD kRops[] = {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, SRCERASE, NOTSRCCOPY, NOTSRCERASE, MERGEPAINT,
                       DSTINVERT, PATCOPY, PATINVERT, MERGECOPY, 0x00B8074A, BLACKNESS, WHITENESS};
const int kDepths[] = {1, 4, 8, 16, 24, 32};

}  // namespace

TEST(Blit, EveryDepthPairAndRasterOperationFollowsTheDocumentedConversion)
{
    const COLORREF brushColor = RGB(0x5A, 0xC3, 0x0F);
    for (int sourceDepth : kDepths) {
        for (int destDepth : kDepths) {
            for (bool sameTable : {false, true}) {
                if (sameTable && (sourceDepth != destDepth || sourceDepth > 8))
                    continue;
                Format s{sourceDepth, Table(sourceDepth, 7)};
                Format d{destDepth, sameTable ? s.table : Table(destDepth, 99)};
                for (DWORD rop : kRops) {
                    TestDib source(7, 3, sourceDepth, s.table);
                    TestDib dest(7, 3, destDepth, d.table);
                    source.Fill(1234);
                    dest.Fill(5678);
                    HBRUSH brush = CreateSolidBrush(brushColor);
                    HGDIOBJ oldBrush = SelectObject(dest.dc, brush);
                    std::vector<DWORD> before;
                    for (int y = 0; y < 3; ++y)
                        for (int x = 0; x < 7; ++x)
                            before.push_back(dest.Get(x, y));
                    ASSERT_TRUE(BitBlt(dest.dc, 1, 0, 5, 3, source.dc, 2, 0, rop));
                    DWORD pattern = ValueOf(d, 0x5AC30F);  // the brush colour, blue in the low byte
                    DWORD mask = destDepth == 32 ? 0xFFFFFFFF : (1u << destDepth) - 1;
                    for (int y = 0; y < 3; ++y) {
                        for (int x = 0; x < 7; ++x) {
                            DWORD old = before[size_t(y * 7 + x)];
                            DWORD expected = old;
                            if (x >= 1 && x < 6) {
                                DWORD raw = source.Get(x + 1, y);
                                DWORD sv;
                                if (sourceDepth == destDepth && sourceDepth > 8)
                                    sv = raw;  // the same format passes unchanged
                                else if (sourceDepth <= 8 && destDepth <= 8 && raw < d.table.size() &&
                                         Rgb(d.table[raw]) == Rgb(s.table[raw]))
                                    sv = raw;
                                else
                                    sv = ValueOf(d, ColorOf(s, raw));
                                expected = Ternary(BYTE(rop >> 16), pattern, sv, old) & mask;
                                // Only a 32-bit source reaches the fourth byte.
                                BYTE op = BYTE(rop >> 16);
                                bool usesSource = (((op >> 2) ^ op) & 0x33) != 0;
                                if (destDepth == 32 && !(usesSource && sourceDepth == 32))
                                    expected = (expected & 0xFFFFFF) | (old & 0xFF000000);
                            }
                            ASSERT_EQ(dest.Get(x, y), expected)
                                << "source " << sourceDepth << " dest " << destDepth << " rop " << std::hex << rop
                                << std::dec << " at " << x << "," << y << (sameTable ? " same table" : "");
                        }
                    }
                    SelectObject(dest.dc, oldBrush);
                    DeleteObject(brush);
                }
            }
        }
    }
}

TEST(Blit, AnIndexedSourceShowsItsCurrentColourTable)
{
    TestDib source(2, 1, 8, {Quad(255, 0, 0), Quad(0, 255, 0)});
    source.bits[0] = 0;
    source.bits[1] = 1;
    TestDib dest(2, 1, 32);
    BitBlt(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), RGB(255, 0, 0));
    RGBQUAD blue = Quad(0, 0, 255);
    SetDIBColorTable(source.dc, 0, 1, &blue);
    BitBlt(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dest.dc, 1, 0), RGB(0, 255, 0));
    // SRCAND then SRCPAINT: the classic mask-and-paint of a transparent picture.
    SetPixel(dest.dc, 0, 0, RGB(9, 9, 9));
    RGBQUAD mask[2] = {Quad(255, 255, 255), Quad(0, 0, 0)};
    SetDIBColorTable(source.dc, 0, 2, mask);
    BitBlt(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, SRCAND);
    RGBQUAD paint[2] = {Quad(0, 0, 0), Quad(0, 255, 0)};
    SetDIBColorTable(source.dc, 0, 2, paint);
    BitBlt(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), RGB(9, 9, 9));
    EXPECT_EQ(GetPixel(dest.dc, 1, 0), RGB(0, 255, 0));
}

TEST(Blit, ClipsToTheDestinationAndSkipsSourcePixelsOutsideTheSource)
{
    TestDib source(3, 3, 32);
    TestDib dest(4, 4, 32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            SetPixel(source.dc, x, y, RGB(10 * x + 1, 10 * y + 1, 0));
    PatBlt(dest.dc, 0, 0, 4, 4, WHITENESS);
    // From (-1, -1) of the destination: source (1, 1) lands at (0, 0).
    BitBlt(dest.dc, -1, -1, 3, 3, source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), RGB(11, 11, 0));
    EXPECT_EQ(GetPixel(dest.dc, 1, 1), RGB(21, 21, 0));
    EXPECT_EQ(GetPixel(dest.dc, 2, 2), RGB(255, 255, 255));
    // A source rectangle reaching past the source leaves those destination pixels.
    BitBlt(dest.dc, 2, 2, 2, 2, source.dc, 2, 2, SRCCOPY);
    EXPECT_EQ(GetPixel(dest.dc, 2, 2), RGB(21, 21, 0));
    EXPECT_EQ(GetPixel(dest.dc, 3, 3), RGB(255, 255, 255));
    EXPECT_FALSE(BitBlt(dest.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 1, 1, nullptr, 0, 0, DSTINVERT));
}

TEST(Blit, ATrueColourPictureCopiedOntoThirtyTwoBitsKeepsTheFourthByteAtEveryEdge)
{
    // Widths 1 and 2 put the last source pixel at the end of its row.
    for (int width : {1, 2, 5}) {
        for (int left : {-1, 1}) {
            for (bool bottomUp : {false, true}) {
                TestDib source(width, 3, 24, {}, bottomUp);
                TestDib dest(6, 4, 32);
                source.Fill(77);
                dest.Fill(31);
                std::vector<DWORD> before;
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 6; ++x)
                        before.push_back(dest.Get(x, y));
                // Two rows down: the last source row falls outside. A rectangle wider than
                // the source leaves the columns past it.
                ASSERT_TRUE(BitBlt(dest.dc, left, 2, width + 2, 3, source.dc, 0, 0, SRCCOPY));
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 6; ++x) {
                        DWORD old = before[size_t(y * 6 + x)];
                        const int sx = x - left, sy = y - 2;
                        DWORD expected = old;
                        if (sy >= 0 && sx >= 0 && sx < width) {
                            // Row sy from the top of the picture, wherever the section keeps it.
                            const BYTE* p =
                                source.bits + size_t(bottomUp ? 2 - sy : sy) * size_t(source.stride) + 3 * sx;
                            expected = DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | (old & 0xFF000000);
                        }
                        ASSERT_EQ(dest.Get(x, y), expected) << "width " << width << " left " << left
                                                            << (bottomUp ? " bottom-up" : "") << " at " << x << ","
                                                            << y;
                    }
            }
        }
    }
}

TEST(Blit, OverlappingBlitsWithinOneBitmapMoveThePicture)
{
    TestDib dib(1, 4, 8, Table(8, 3));
    for (int y = 0; y < 4; ++y)
        dib.Row(y)[0] = BYTE(y + 1);
    BitBlt(dib.dc, 0, 1, 1, 3, dib.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dib.Row(1)[0], 1);
    EXPECT_EQ(dib.Row(2)[0], 2);
    EXPECT_EQ(dib.Row(3)[0], 3);
    TestDib wide(6, 1, 4, Table(4, 3));
    wide.bits[0] = 0x12;
    wide.bits[1] = 0x34;
    wide.bits[2] = 0x56;
    BitBlt(wide.dc, 1, 0, 5, 1, wide.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(wide.bits[0], 0x11);
    EXPECT_EQ(wide.bits[1], 0x23);
    EXPECT_EQ(wide.bits[2], 0x45);
}

TEST(Blit, StretchSamplesPixelCentresAndMirrorsOnNegativeSizes)
{
    TestDib source(4, 1, 8, Table(8, 5));
    for (int x = 0; x < 4; ++x)
        source.bits[x] = BYTE(x);
    TestDib dest(4, 1, 8, Table(8, 5));
    StretchBlt(dest.dc, 0, 0, 4, 1, source.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(std::vector<int>(dest.bits, dest.bits + 4), (std::vector<int>{0, 0, 1, 1}));
    std::memset(dest.bits, 9, 4);
    StretchBlt(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(std::vector<int>(dest.bits, dest.bits + 4), (std::vector<int>{1, 3, 9, 9}));
    // A negative width at x covers x - 3 .. x, mirrored.
    StretchBlt(dest.dc, 3, 0, -4, 1, source.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(std::vector<int>(dest.bits, dest.bits + 4), (std::vector<int>{3, 2, 1, 0}));
}

TEST(Blit, PatBltPaintsTheBrushAndKeepsTheFourthByte)
{
    TestDib dib(2, 1, 32);
    dib.bits[3] = 0x80;
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dib.dc, brush);
    EXPECT_TRUE(PatBlt(dib.dc, 0, 0, 2, 1, PATCOPY));
    EXPECT_EQ(dib.Get(0, 0), 0x80010203u);
    EXPECT_EQ(dib.Get(1, 0), 0x00010203u);
    PatBlt(dib.dc, 0, 0, 1, 1, DSTINVERT);
    EXPECT_EQ(dib.Get(0, 0), 0x80FEFDFCu);
    PatBlt(dib.dc, 0, 0, 1, 1, BLACKNESS);
    EXPECT_EQ(dib.Get(0, 0), 0x80000000u);
    EXPECT_FALSE(PatBlt(dib.dc, 0, 0, 1, 1, SRCCOPY));
    SelectObject(dib.dc, GetStockObject(NULL_BRUSH));
    PatBlt(dib.dc, 0, 0, 2, 1, PATCOPY);
    EXPECT_EQ(dib.Get(1, 0), 0x00010203u);
    SelectObject(dib.dc, old);
    DeleteObject(brush);
    // An indexed bitmap takes the nearest entry of its table.
    TestDib eight(1, 1, 8, {Quad(0, 0, 0), Quad(200, 0, 0), Quad(0, 200, 0)});
    HBRUSH red = CreateSolidBrush(RGB(180, 10, 10));
    old = SelectObject(eight.dc, red);
    PatBlt(eight.dc, 0, 0, 1, 1, PATCOPY);
    EXPECT_EQ(eight.bits[0], 1);
    SelectObject(eight.dc, old);
    DeleteObject(red);
}

namespace {

// A packed 8-bit DIB of width 2 and height 3 whose rows hold 10, 20, 30 from the top.
struct PackedDib {
    explicit PackedDib(bool bottomUp)
    {
        std::memset(block, 0, sizeof block);
        info = reinterpret_cast<BITMAPINFO*>(block);
        info->bmiHeader = {sizeof(BITMAPINFOHEADER), 2, bottomUp ? 3 : -3, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
        for (int i = 0; i < 256; ++i)
            GdiColorTable(info)[i] = Quad(BYTE(i), 0, 0);
        for (int y = 0; y < 3; ++y) {
            int memoryRow = bottomUp ? 2 - y : y;
            bits[memoryRow * 4] = bits[memoryRow * 4 + 1] = BYTE(10 * (y + 1));
        }
    }
    BYTE block[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)];
    BITMAPINFO* info;
    BYTE bits[12] = {};
};

}  // namespace

TEST(Blit, StretchDibitsCountsTheSourceRowFromTheTopOfTopDownDibs)
{
    for (bool bottomUp : {false, true}) {
        PackedDib dib(bottomUp);
        TestDib dest(1, 1, 32);
        // Row 1 from the top is row 1 from the bottom too in a 3-row DIB; row 0 is not.
        StretchDIBits(dest.dc, 0, 0, 1, 1, 0, 0, 1, 1, dib.bits, dib.info, DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(GetRValue(GetPixel(dest.dc, 0, 0)), bottomUp ? 30 : 10) << bottomUp;
    }
}

TEST(Blit, SetDibitsToDeviceCountsFromTheBottomAndDrawsOnlyTheGivenScans)
{
    for (bool bottomUp : {false, true}) {
        PackedDib dib(bottomUp);
        TestDib dest(2, 3, 32);
        PatBlt(dest.dc, 0, 0, 2, 3, BLACKNESS);
        // The picture's top row lies two rows above the bottom: ySrc 2.
        EXPECT_EQ(SetDIBitsToDevice(dest.dc, 0, 0, 2, 1, 0, 2, 0, 3, dib.bits, dib.info, DIB_RGB_COLORS), 3);
        EXPECT_EQ(GetRValue(GetPixel(dest.dc, 0, 0)), 10);
        // The whole picture from a band holding only the bottom scan line.
        const BYTE* bottomRow = bottomUp ? dib.bits : dib.bits + 8;
        EXPECT_EQ(SetDIBitsToDevice(dest.dc, 0, 0, 2, 3, 0, 0, 0, 1, bottomRow, dib.info, DIB_RGB_COLORS), 1);
        EXPECT_EQ(GetRValue(GetPixel(dest.dc, 1, 2)), 30);
        EXPECT_EQ(GetRValue(GetPixel(dest.dc, 1, 1)), 0);
    }
}

TEST(Blit, PixelsReadAndWriteAtEveryDepth)
{
    for (int depth : kDepths) {
        TestDib dib(3, 2, depth, {Quad(0, 0, 0), Quad(255, 255, 255)});
        EXPECT_EQ(GetPixel(dib.dc, 3, 0), CLR_INVALID);
        EXPECT_EQ(SetPixel(dib.dc, -1, 0, 0), CLR_INVALID);
        COLORREF set = SetPixel(dib.dc, 2, 1, RGB(250, 250, 250));
        EXPECT_EQ(GetPixel(dib.dc, 2, 1), set);
        // Indexed bitmaps take the nearest entry; 5 bits widen by repeating their top bits.
        EXPECT_EQ(set, depth <= 16 ? RGB(255, 255, 255) : RGB(250, 250, 250)) << depth;
    }
}
