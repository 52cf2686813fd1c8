// Every source depth into every destination depth, with and without a transparent
// value, checked pixel by pixel against the conversion rules written out here.
#include "ImgTestSupport.h"

namespace {

const int kDepths[] = {1, 4, 8, 16, 24, 32};

unsigned Next(unsigned& seed)
{
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

std::vector<RGBQUAD> Table(int count, unsigned seed)
{
    std::vector<RGBQUAD> t;
    for (int i = 0; i < count; ++i)
        t.push_back(Quad(BYTE(Next(seed)), BYTE(Next(seed)), BYTE(Next(seed))));
    return t;
}

// Raw source values drawn from a few choices, so that transparent values match some.
DWORD SourceValue(int bpp, int x, int y)
{
    static const DWORD k16[] = {0x7C00, 0x0421, 0x1234, 0xFFFF};
    static const DWORD k24[] = {0x0000FF, 0x102030, 0xFFFFFF, 0x7F8081};
    static const DWORD k32[] = {0x00112233, 0x7F445566, 0x80778899, 0xFFAABBCC};
    int k = (x * 3 + y * 5) % 4;
    switch (bpp) {
    case 1: return DWORD((x + y) & 1);
    case 4: return DWORD((x * 7 + y * 3) % 16);
    case 8: return DWORD((x * 37 + y * 11) % 256);
    case 16: return k16[k];
    case 24: return k24[k];
    default: return k32[k];
    }
}

DWORD Transparent(int bpp)
{
    switch (bpp) {
    case 1: return 0;
    case 4: return 5;
    case 8: return 48;
    case 16: return RGB(255, 0, 0);  // 5-5-5 0x7C00
    case 24: return 0x0000FF;        // read as a pixel: blue 0xFF
    default: return 0;               // any value switches on the fourth byte
    }
}

BYTE Blend(DWORD s, DWORD d, DWORD a)
{
    DWORD v = s * a + d * (255 - a) + 128;
    return BYTE(((v >> 8) + v) >> 8);
}

// The matcher's answer: the entry nearest (squared distance, lowest index) to the centre
// of the colour's grid cell.
int NearestToCell(const std::vector<RGBQUAD>& table, int c0, int c1, int c2)
{
    int r = c0 * 4 + 2, g = c1 * 4 + 2, b = c2 * 8 + 4, best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        long dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

int NearestBySum(const std::vector<RGBQUAD>& table, const RGBQUAD& c)
{
    int best = 765, index = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        int d = std::abs(table[i].rgbRed - c.rgbRed) + std::abs(table[i].rgbGreen - c.rgbGreen) +
                std::abs(table[i].rgbBlue - c.rgbBlue);
        if (d < best) {
            best = d;
            index = int(i);
        }
    }
    return index;
}

struct Source {
    int bpp;
    std::vector<RGBQUAD> table;
    DWORD transparent;
};

bool IsTransparent(const Source& s, DWORD raw, int destBpp)
{
    if (s.transparent == 0xFFFFFFFF)
        return false;
    DWORD t = s.transparent;
    switch (s.bpp) {
    case 1: return raw == 1 && destBpp != 1;
    case 4: return raw == (t & 15);
    case 8: return destBpp >= 16 ? raw == (t & 255) : raw == t;
    case 16: return raw == ((t & 0xFF) >> 3 << 10 | (t >> 8 & 0xFF) >> 3 << 5 | (t >> 16 & 0xFF) >> 3);
    case 24: return (raw & 0xFFFFFF) == (t & 0xFFFFFF);
    default: return destBpp <= 8 && (raw >> 24) <= 127;
    }
}

// Blue, green, red of a source pixel as the true-colour destinations see it.
void Channels(const Source& s, DWORD raw, int* b, int* g, int* r)
{
    if (s.bpp <= 8) {
        *b = s.table[raw].rgbBlue;
        *g = s.table[raw].rgbGreen;
        *r = s.table[raw].rgbRed;
    } else if (s.bpp == 16) {
        *b = int(raw & 31) * 8;
        *g = int(raw >> 5 & 31) * 8;
        *r = int(raw >> 10 & 31) * 8;
    } else {
        *b = int(raw & 255);
        *g = int(raw >> 8 & 255);
        *r = int(raw >> 16 & 255);
    }
}

DWORD ExpectedPixel(const Source& s, DWORD raw, int destBpp, const std::vector<RGBQUAD>& destTable, DWORD old)
{
    if (destBpp == 1 && s.bpp == 1)
        return raw;
    if (destBpp == 1)  // without a conversion: the mask of what the source draws
        return s.bpp == 32 ? DWORD((raw >> 24) > 127) : DWORD(!IsTransparent(s, raw, destBpp));
    if (IsTransparent(s, raw, destBpp))
        return old;
    int b, g, r;
    Channels(s, raw, &b, &g, &r);
    bool blend = s.bpp == 32 && s.transparent != 0xFFFFFFFF;
    if (destBpp == 32 || destBpp == 24) {
        if (s.bpp == 32 && !blend && destBpp == 32)
            return raw;
        if (blend) {
            b = Blend(DWORD(b), old & 255, raw >> 24);
            g = Blend(DWORD(g), old >> 8 & 255, raw >> 24);
            r = Blend(DWORD(r), old >> 16 & 255, raw >> 24);
        }
        return DWORD(b) | DWORD(g) << 8 | DWORD(r) << 16 | (destBpp == 32 ? old & 0xFF000000 : 0);
    }
    if (destBpp == 16) {
        if (s.bpp == 16)
            return raw;
        if (blend) {
            b = Blend(DWORD(b), (old & 31) << 3, raw >> 24);
            g = Blend(DWORD(g), (old >> 5 & 31) << 3, raw >> 24);
            r = Blend(DWORD(r), (old >> 10 & 31) << 3, raw >> 24);
        }
        return DWORD(r >> 3) << 10 | DWORD(g >> 3) << 5 | DWORD(b >> 3);
    }
    // Indexed destinations.
    if (s.bpp == 1)
        return DWORD(NearestBySum(destTable, s.table[raw]));
    if (s.bpp == destBpp)  // no conversion: indexes as they are
        return raw;
    if (s.bpp == 16)
        return DWORD(NearestToCell(destTable, int(raw >> 10 & 31) * 2, int(raw >> 5 & 31) * 2, int(raw & 31)));
    return DWORD(NearestToCell(destTable, r >> 2, g >> 2, b >> 3));
}

}  // namespace

TEST(BlitMatrix, EveryDepthIntoEveryDepthFollowsTheConversionRules)
{
    const POINT points[] = {{1, 1}, {-2, -1}};
    for (int sourceBpp : kDepths) {
        for (int destBpp : kDepths) {
            for (bool transparent : {false, true}) {
                for (const POINT& point : points) {
                    Source s{sourceBpp, Table(sourceBpp <= 8 ? 1 << sourceBpp : 0, 11),
                             transparent ? Transparent(sourceBpp) : 0xFFFFFFFF};
                    ImgBitmap source(9, 4, sourceBpp, FALSE);
                    if (sourceBpp <= 8)
                        source.SetColorTable(s.table.data(), int(s.table.size()), 0);
                    FillRaw(source, [&](int x, int y) { return SourceValue(sourceBpp, x, y); });
                    source.SetTransparentColor(s.transparent);

                    std::vector<RGBQUAD> destTable = Table(destBpp <= 8 ? 1 << destBpp : 0, 23);
                    ImgBitmap dest(11, 5, destBpp, TRUE);
                    if (destBpp <= 8)
                        dest.SetColorTable(destTable.data(), int(destTable.size()), 0);
                    unsigned seed = 77;
                    FillRaw(dest, [&](int, int) { return DWORD(Next(seed)) * 0x01010101u; });
                    std::vector<DWORD> before;
                    for (int y = 0; y < 5; ++y)
                        for (int x = 0; x < 11; ++x)
                            before.push_back(RawOf(dest, x, y));

                    RECT rect = {1, 0, 8, 4};
                    dest.Blit(&point, &source, &rect);

                    for (int y = 0; y < 5; ++y) {
                        for (int x = 0; x < 11; ++x) {
                            DWORD old = before[size_t(y * 11 + x)];
                            // Each source pixel keeps its place relative to the point, also
                            // when the point lies outside the destination.
                            int sx = rect.left + (x - point.x), sy = rect.top + (y - point.y);
                            bool inside = sx >= rect.left && sx < rect.right && sy >= rect.top && sy < rect.bottom;
                            DWORD expected =
                                inside ? ExpectedPixel(s, SourceValue(sourceBpp, sx, sy), destBpp, destTable, old) : old;
                            ASSERT_EQ(RawOf(dest, x, y), expected)
                                << "source " << sourceBpp << " into " << destBpp << (transparent ? " transparent" : "")
                                << " at " << point.x << "," << point.y << ": pixel " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(BlitMatrix, BlendWeightsZeroHalfAndFull)
{
    struct Case {
        BYTE alpha, source, dest, expected;
    };
    // ((v >> 8) + v) >> 8 with v = s a + d (255 - a) + 128.
    const Case cases[] = {{0, 200, 10, 10}, {255, 200, 10, 200}, {128, 200, 10, 105}, {128, 255, 0, 128}};
    for (int destBpp : {24, 32}) {
        for (const Case& c : cases) {
            ImgBitmap source(1, 1, 32, FALSE), dest(1, 1, destBpp, FALSE);
            FillRaw(source, [&](int, int) { return DWORD(c.source) * 0x010101u | DWORD(c.alpha) << 24; });
            FillRaw(dest, [&](int, int) { return DWORD(c.dest) * 0x010101u | 0x5A000000u; });
            source.SetTransparentColor(0);
            dest.BlitWhole(&source);
            EXPECT_EQ(RawOf(dest, 0, 0) & 0xFF, c.expected) << int(c.alpha) << " into " << destBpp;
            if (destBpp == 32) {
                EXPECT_EQ(RawOf(dest, 0, 0) >> 24, 0x5Au);
            }
        }
    }
}

TEST(BlitMatrix, SourceRectanglesOutsideTheSourceDrawNothing)
{
    ImgBitmap source(4, 4, 24, FALSE), dest(4, 4, 24, FALSE);
    FillRaw(source, [](int, int) { return DWORD(0xFFFFFF); });
    POINT origin = {0, 0};
    RECT outside = {4, 0, 8, 4};
    dest.Blit(&origin, &source, &outside);
    POINT far = {10, 10};
    RECT all = {0, 0, 4, 4};
    dest.Blit(&far, &source, &all);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(RawOf(dest, x, y), 0u);
    // Blitting a 10 x 10 picture to (-3, 0) shows its columns 3 to 9 in columns 0 to 6.
    ImgBitmap wide(10, 10, 8, FALSE), target(10, 10, 8, FALSE);
    FillRaw(wide, [](int x, int) { return DWORD(x + 1); });
    POINT left = {-3, 0};
    RECT whole = {0, 0, 10, 10};
    target.Blit(&left, &wide, &whole);
    EXPECT_EQ(RawOf(target, 0, 5), 4u);
    EXPECT_EQ(RawOf(target, 6, 5), 10u);
    EXPECT_EQ(RawOf(target, 7, 5), 0u);
}

TEST(BlitMatrix, BlitToRectTakesTheRectanglesSizeFromTheSourcePoint)
{
    ImgBitmap source(6, 6, 8, FALSE), dest(6, 6, 8, FALSE);
    FillRaw(source, [](int x, int y) { return DWORD(10 * y + x); });
    RECT to = {1, 2, 3, 3};
    POINT from = {4, 1};
    dest.BlitToRect(&to, &source, &from);
    EXPECT_EQ(RawOf(dest, 1, 2), 14u);
    EXPECT_EQ(RawOf(dest, 2, 2), 15u);
    EXPECT_EQ(RawOf(dest, 3, 2), 0u);
    EXPECT_EQ(RawOf(dest, 1, 3), 0u);
}

TEST(BlitMatrix, SameDepthBlitsFromTheLeftEdgeStopAtTheRectanglesRightEdge)
{
    // Equal strides, both left edges 0, the rectangle a few bytes short of the row: the
    // columns right of it and every row below keep the destination's value.
    struct Case {
        int bpp, sourceWidth, destWidth, rectRight, height;
    };
    const Case cases[] = {
        {8, 10, 10, 9, 3},      // one pixel short: 9 of the stride's 12 bytes
        {16, 10, 10, 9, 3},     // 18 of 20 bytes
        {24, 4, 4, 3, 3},       // 9 of 12 bytes
        {8, 638, 640, 638, 3},  // a narrower picture whole into a wider one of one stride
        {32, 10, 10, 9, 3},
        {8, 10, 10, 10, 3},     // the whole row
    };
    for (const Case& c : cases) {
        ImgBitmap source(c.sourceWidth, c.height, c.bpp, FALSE), dest(c.destWidth, c.height + 1, c.bpp, FALSE);
        ASSERT_EQ(source.GetBytesPerLine(), dest.GetBytesPerLine()) << c.bpp << " " << c.sourceWidth;
        const DWORD sourceValue = 0x22222222u & ((1ull << c.bpp) - 1);
        const DWORD destValue = 0x11111111u & ((1ull << c.bpp) - 1);
        FillRaw(source, [&](int, int) { return sourceValue; });
        FillRaw(dest, [&](int, int) { return destValue; });
        POINT origin = {0, 0};
        RECT rect = {0, 0, c.rectRight, c.height};
        dest.Blit(&origin, &source, &rect);
        for (int y = 0; y < c.height + 1; ++y)
            for (int x = 0; x < c.destWidth; ++x) {
                const bool inside = x < c.rectRight && y < c.height;
                ASSERT_EQ(RawOf(dest, x, y), inside ? sourceValue : destValue)
                    << c.bpp << " bpp, " << c.sourceWidth << " into " << c.destWidth << ": pixel " << x << "," << y;
            }
    }
}

TEST(BlitMatrix, IndexedDestinationsFollowAChangeOfTheirColourTable)
{
    // Without a conversion, a true-colour pixel takes the nearest entry of the table the
    // destination has at the time of the blit, however the table was changed.
    const RGBQUAD red = Quad(255, 0, 0), blue = Quad(0, 0, 255);
    for (int bpp : {4, 8}) {
        const int count = 1 << bpp;
        std::vector<RGBQUAD> table(size_t(count), Quad(0, 255, 0));
        table[0] = red;
        table[1] = blue;
        ImgBitmap source(1, 1, 24, FALSE), dest(2, 1, bpp, FALSE);
        FillRaw(source, [](int, int) { return DWORD(0xFF0000); });  // red
        dest.SetColorTable(table.data(), count, 0);
        POINT first = {0, 0}, second = {1, 0};
        RECT pixel = {0, 0, 1, 1};
        dest.Blit(&first, &source, &pixel);
        EXPECT_EQ(RawOf(dest, 0, 0), 0u) << bpp;
        table[0] = blue;
        table[1] = red;
        dest.SetColorTable(table.data(), count, 0);
        dest.Blit(&second, &source, &pixel);
        EXPECT_EQ(RawOf(dest, 1, 0), 1u) << bpp;
        // Written in place: red moves to entry 2.
        dest.GetBody()->GetColorTable()[1] = blue;
        dest.GetBody()->GetColorTable()[2] = red;
        dest.Blit(&first, &source, &pixel);
        EXPECT_EQ(RawOf(dest, 0, 0), 2u) << bpp;
    }
}
