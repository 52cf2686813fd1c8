#include "ImgTestSupport.h"

namespace {

const char* const kFixtures[] = {"bmp_1",    "bmp_4",       "bmp_8",      "bmp_24",      "bmp_32",
                                 "bmp_rle8", "bmp_core24",  "bmp_core8",  "bmp_topdown", "bmp_rle4",
                                 "bmp_565"};

// A bottom-up BMP of the given pixel data, with a 40-byte header.
std::vector<BYTE> Bmp(int width, int height, int bpp, DWORD compression, const std::vector<RGBQUAD>& table,
                      const std::vector<BYTE>& pixels, DWORD colorsUsed = 0)
{
    std::vector<BYTE> out(54);
    auto put = [&](size_t at, DWORD v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at + size_t(i)] = BYTE(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    DWORD offset = DWORD(54 + table.size() * 4);
    put(2, DWORD(offset + pixels.size()), 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, DWORD(width), 4);
    put(22, DWORD(height), 4);
    put(26, 1, 2);
    put(28, DWORD(bpp), 2);
    put(30, compression, 4);
    put(46, colorsUsed, 4);
    for (const RGBQUAD& q : table) {
        out.push_back(q.rgbBlue);
        out.push_back(q.rgbGreen);
        out.push_back(q.rgbRed);
        out.push_back(0);
    }
    return Join(out, pixels);
}

std::vector<RGBQUAD> Greys(int n)
{
    std::vector<RGBQUAD> t;
    for (int i = 0; i < n; ++i)
        t.push_back(Quad(BYTE(i * 10), BYTE(i * 10), BYTE(i * 10)));
    return t;
}

BYTE Failure(const std::vector<BYTE>& bytes)
{
    ImgBitmap image;
    try {
        DecodeBytes<BmpDecoder>(image, bytes);
    } catch (Img::Exception& e) {
        return CodeOf(e);
    }
    return 0;
}

}  // namespace

TEST(Bmp, DecodesEveryLayoutAsAnotherDecoderReadsIt)
{
    for (const char* name : kFixtures) {
        ImgBitmap image;
        DecodeBytes<BmpDecoder>(image, FixtureBytes(std::string(name) + ".bmp"));
        EXPECT_EQ(CompareWithExpected(image, LoadExpected(std::string(name) + ".expect"), name), 0);
    }
}

TEST(Bmp, TheRecordTellsTheLayoutItFound)
{
    ImgFileInfo info;
    ImgBitmap image;
    DecodeBytes<BmpDecoder>(image, FixtureBytes("bmp_24.bmp"), &info);
    EXPECT_EQ(info.format, ImgFileInfo::kBmp);
    EXPECT_EQ(info.bmp.kind, BmpInfo::kUncompressed);
    EXPECT_EQ(info.bmp.topDown, 0);
    DecodeBytes<BmpDecoder>(image, FixtureBytes("bmp_topdown.bmp"), &info);
    EXPECT_EQ(info.bmp.topDown, 1);
    DecodeBytes<BmpDecoder>(image, FixtureBytes("bmp_rle8.bmp"), &info);
    EXPECT_EQ(info.bmp.kind, BmpInfo::kRunLength);
    DecodeBytes<BmpDecoder>(image, FixtureBytes("bmp_core8.bmp"), &info);
    EXPECT_EQ(info.bmp.kind, BmpInfo::kUncompressed);  // the pixels replace the core header's 2
    // Without a file header the stream starts at the bitmap header.
    std::vector<BYTE> bytes = FixtureBytes("bmp_8.bmp");
    bytes.erase(bytes.begin(), bytes.begin() + 14);
    ImgFileInfo headless;
    headless.bmp.noFileHeader = 1;
    DecodeBytes<BmpDecoder>(image, bytes, &headless);
    EXPECT_EQ(CompareWithExpected(image, LoadExpected("bmp_8.expect"), "no file header"), 0);
}

TEST(Bmp, ColourTablesTakeTheColoursUsedUpToTheDepth)
{
    ImgBitmap image;
    DecodeBytes<BmpDecoder>(image, Bmp(1, 1, 8, BI_RGB, Greys(20), {19, 0, 0, 0}, 20));
    EXPECT_EQ(image.GetColorTable()[19].rgbRed, 190);
    EXPECT_EQ(image.GetColorTable()[20].rgbRed, 20);  // the default table beyond
    EXPECT_EQ(PixelOf(image, 0, 0), RGB(190, 190, 190));
    // Forty colours in a 4-bit file: 16 are read, and the pixels follow the 16.
    DecodeBytes<BmpDecoder>(image, Bmp(2, 1, 4, BI_RGB, Greys(16), {0xF1, 0, 0, 0}, 40));
    EXPECT_EQ(PixelOf(image, 0, 0), RGB(150, 150, 150));
}

TEST(Bmp, RunLengthDataIsClippedToTheRowAndMayEndTheLastRow)
{
    struct Case {
        std::vector<BYTE> data;
        int width, height;
        std::vector<int> bottomRow, topRow;
    };
    const Case cases[] = {
        // A run, end of line, end of bitmap: three 7s in the first (bottom) row.
        {{3, 7, 0, 0, 0, 1}, 4, 2, {7, 7, 7, 0}, {0, 0, 0, 0}},
        // A run past the right edge stops at it; an absolute run of 3 takes 4 bytes.
        {{9, 5, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0}, 4, 2, {5, 5, 5, 5}, {1, 2, 3, 0}},
        // What the writer makes: an end of line after the last row, then the end.
        {{2, 4, 0, 0, 2, 6, 0, 0, 0, 1}, 2, 2, {4, 4}, {6, 6}},
        // A delta moves right and up; absolute runs past the edge are dropped.
        {{0, 2, 1, 1, 0, 5, 1, 2, 3, 4, 5, 0, 0, 1}, 3, 2, {0, 0, 0}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        ImgBitmap image;
        DecodeBytes<BmpDecoder>(image, Bmp(c.width, c.height, 8, BI_RLE8, Greys(256), c.data));
        for (int x = 0; x < c.width; ++x) {
            EXPECT_EQ(int(RawOf(image, x, c.height - 1)), c.bottomRow[size_t(x)]) << x;
            EXPECT_EQ(int(RawOf(image, x, 0)), c.topRow[size_t(x)]) << x;
        }
    }
    // RLE4: 3 pixels from 0x12, 2 from 0x34 starting in a low nibble.
    ImgBitmap image;
    DecodeBytes<BmpDecoder>(image, Bmp(6, 1, 4, BI_RLE4, Greys(16), {3, 0x12, 2, 0x34, 0, 1}));
    const int expected[] = {1, 2, 1, 3, 4, 0};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(int(RawOf(image, x, 0)), expected[x]);
    // A run far past the edge, then an absolute run of 5 (three bytes and one of padding)
    // that lies wholly past it.
    DecodeBytes<BmpDecoder>(image, Bmp(2, 1, 4, BI_RLE4, Greys(16), {200, 0x56, 0, 5, 0x12, 0x34, 0x50, 0, 0, 1}));
    EXPECT_EQ(int(RawOf(image, 0, 0)), 5);
    EXPECT_EQ(int(RawOf(image, 1, 0)), 6);
}

TEST(Bmp, BrokenFilesAreRefused)
{
    std::vector<BYTE> good = Bmp(2, 2, 8, BI_RGB, Greys(256), std::vector<BYTE>(8, 1));
    EXPECT_EQ(Failure(std::vector<BYTE>(good.begin(), good.begin() + 10)), 6);
    EXPECT_EQ(Failure(std::vector<BYTE>(good.begin(), good.end() - 1)), 6);
    std::vector<BYTE> notBm = good;
    notBm[0] = 'X';
    EXPECT_EQ(Failure(notBm), 6);
    std::vector<BYTE> header = good;
    header[14] = 108;  // a version 4 header
    EXPECT_EQ(Failure(header), 6);
    EXPECT_EQ(Failure(Bmp(2, 2, 8, BI_RLE4, Greys(256), {0, 1})), 6);
    EXPECT_EQ(Failure(Bmp(2, 2, 24, BI_BITFIELDS, {}, std::vector<BYTE>(28, 0))), 6);
    EXPECT_EQ(Failure(Bmp(2, 2, 8, 9, Greys(256), std::vector<BYTE>(8, 0))), 6);
    EXPECT_EQ(Failure(Bmp(2, 2, 12, BI_RGB, {}, std::vector<BYTE>(16, 0))), 3);
    // Run-length data without its end, and a delta below the last row.
    EXPECT_EQ(Failure(Bmp(2, 2, 8, BI_RLE8, Greys(256), {2, 4})), 6);
    EXPECT_EQ(Failure(Bmp(2, 2, 8, BI_RLE8, Greys(256), {0, 2, 0, 5})), 6);
    // Sizes from the header that no image can hold.
    EXPECT_EQ(Failure(Bmp(0x7FFFFFF0, 1000, 24, BI_RGB, {}, {})), 4);
    EXPECT_EQ(Failure(Bmp(1, int(0x80000000), 24, BI_RGB, {}, {})), 3);
    EXPECT_EQ(Failure(Bmp(100000, 100000, 1, BI_RGB, {}, {})), 4);
}

TEST(Bmp, ColourTableOfSeveralPlanesIsAsLongAsTheDepthAllows)
{
    // Four planes of two bits: 8 bits a pixel, whatever the colours-used count claims.
    std::vector<BYTE> pixels = {0, 1, 0, 0, 255, 2, 0, 0};
    std::vector<BYTE> bytes = Bmp(2, 2, 2, BI_RGB, Greys(256), pixels, 0x38695700);
    bytes[26] = 4;
    ImgBitmap image;
    DecodeBytes<BmpDecoder>(image, bytes);
    ASSERT_EQ(image.GetBitsPerPixel(), 8);
    EXPECT_EQ(int(image.GetColorTable()[255].rgbRed), 255 * 10 % 256);
    EXPECT_EQ(int(RawOf(image, 0, 0)), 255);  // bottom-up: the file's second row is the top
    EXPECT_EQ(int(RawOf(image, 1, 0)), 2);
    EXPECT_EQ(int(RawOf(image, 1, 1)), 1);
}

TEST(Bmp, TheStrictReadFlagStaysSet)
{
    std::vector<BYTE> bytes = FixtureBytes("bmp_24.bmp");
    MemoryInputStream stream(bytes.data(), LONG(bytes.size()));
    ImgBitmap image;
    BmpDecoder().Read(&image, &stream, nullptr);
    EXPECT_EQ(stream.m_strictRead, 1);
}

TEST(Bmp, WritesEveryLayoutThatReadsBackAndThatPilReadsAlike)
{
    TempDir dir;
    struct Case {
        int bpp, kind;
        bool topDown;
    };
    const Case cases[] = {{1, 0, false}, {4, 0, false}, {8, 0, true},  {16, 0, false}, {24, 0, false},
                          {32, 0, true}, {8, 1, false}, {4, 1, false}, {8, 2, false},  {24, 2, false}};
    for (const Case& c : cases) {
        ImgBitmap image(9, 5, c.bpp, FALSE);
        if (c.bpp <= 8) {
            std::vector<RGBQUAD> table;
            for (int i = 0; i < (1 << c.bpp); ++i)
                table.push_back(Quad(BYTE(i * 7), BYTE(200 - i), BYTE(i * 3)));
            image.SetColorTable(table.data(), int(table.size()), 0);
        }
        FillRaw(image, [&](int x, int y) {
            DWORD v = DWORD(x / 3 + y * 5) * 0x01020305u;  // runs of three for the run-length writers
            return c.bpp == 16 ? v & 0x7FFF : v;
        });
        ImgFileInfo info;
        info.bmp.kind = c.kind;
        info.bmp.topDown = c.topDown;
        std::vector<BYTE> bmp = EncodeBytes<BmpEncoder>(image, &info);
        ImgFileInfo read;
        ImgBitmap back;
        DecodeBytes<BmpDecoder>(back, bmp, &read);
        ASSERT_EQ(back.GetBitsPerPixel(), c.bpp);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(RawOf(back, x, y), RawOf(image, x, y)) << c.bpp << " kind " << c.kind;
        EXPECT_EQ(read.bmp.kind, c.kind == 1 ? 1 : 0);
        EXPECT_EQ(read.bmp.topDown, c.topDown ? 1 : 0);
        if (c.bpp == 32)
            continue;  // PIL shows a 32-bit BMP without its fourth byte, like ours
        WriteBytes(dir.Path("out.bmp"), bmp);
        Expected pil = ReadWithPil(dir.Path("out.bmp"), dir);
        pil.bpp = c.bpp;
        // PIL widens 5-bit channels by repeating their top bits; the image adds zeros.
        EXPECT_EQ(CompareWithExpected(image, pil, "PIL on " + std::to_string(c.bpp), c.bpp == 16 ? 7 : 0), 0);
    }
}
