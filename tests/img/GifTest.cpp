#include "ImgTestSupport.h"

namespace {

// A GIF of one image from raw LZW codes (code size s), packed least significant bit first.
std::vector<BYTE> Gif(int width, int height, int minimum, const std::vector<std::pair<int, int>>& codes,
                      bool interlaced = false, const std::vector<BYTE>& extension = {})
{
    std::vector<BYTE> g = {'G', 'I', 'F', '8', '9', 'a', BYTE(width), 0, BYTE(height), 0, 0x80, 0, 0};
    for (int i = 0; i < 2; ++i) {
        g.push_back(BYTE(i * 255));
        g.push_back(BYTE(i * 255));
        g.push_back(BYTE(i * 255));
    }
    g = Join(g, extension);
    std::vector<BYTE> d = {0x2C, 0, 0, 0, 0, BYTE(width), 0, BYTE(height), 0, BYTE(interlaced ? 0x40 : 0), BYTE(minimum)};
    g = Join(g, d);
    std::vector<BYTE> data;
    DWORD bits = 0;
    int count = 0;
    for (auto [code, width] : codes) {
        bits |= DWORD(code) << count;
        count += width;
        while (count >= 8) {
            data.push_back(BYTE(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count)
        data.push_back(BYTE(bits));
    for (size_t i = 0; i < data.size(); i += 255) {
        size_t n = std::min<size_t>(255, data.size() - i);
        g.push_back(BYTE(n));
        g = Join(g, std::vector<BYTE>(data.begin() + std::ptrdiff_t(i), data.begin() + std::ptrdiff_t(i + n)));
    }
    g.push_back(0);
    g.push_back(0x3B);
    return g;
}

BYTE Failure(const std::vector<BYTE>& bytes)
{
    ImgBitmap image;
    try {
        DecodeBytes<GifDecoder>(image, bytes);
    } catch (Img::Exception& e) {
        return CodeOf(e);
    }
    return 0;
}

}  // namespace

TEST(Gif, DecodesTheFirstImageAsAnotherDecoderReadsIt)
{
    for (const char* name : {"gif_p16", "gif_interlaced", "gif_2col", "gif_transparent", "gif_two", "gif_full_table",
                             "gif_local"}) {
        ImgBitmap image;
        DecodeBytes<GifDecoder>(image, FixtureBytes(std::string(name) + ".gif"));
        EXPECT_EQ(CompareWithExpected(image, LoadExpected(std::string(name) + ".expect"), name), 0);
    }
}

TEST(Gif, TheRecordHoldsVersionAndTransparentIndex)
{
    ImgFileInfo info;
    ImgBitmap image;
    DecodeBytes<GifDecoder>(image, FixtureBytes("gif_transparent.gif"), &info);
    EXPECT_EQ(info.format, ImgFileInfo::kGif);
    EXPECT_EQ(info.gif.version, 1);
    EXPECT_EQ(info.gif.transparentIndex, 5);
    DecodeBytes<GifDecoder>(image, FixtureBytes("gif_p16.gif"), &info);
    EXPECT_EQ(info.gif.version, 0);
    EXPECT_EQ(info.gif.transparentIndex, -1);
    // A control block whose transparent flag is clear names no index.
    std::vector<BYTE> control = {0x21, 0xF9, 4, 0, 0, 0, 1, 0};
    DecodeBytes<GifDecoder>(image, Gif(1, 1, 2, {{4, 3}, {1, 3}, {5, 3}}, false, control), &info);
    EXPECT_EQ(info.gif.transparentIndex, -1);
    EXPECT_EQ(image.GetColorTable()[1].rgbRed, 255);
    EXPECT_EQ(image.GetColorTable()[2].rgbRed, 2);  // the default table beyond the file's two
}

TEST(Gif, InterlacedRowsComeInTheFourPasses)
{
    // Height 10: rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9 receive pixel values 0, 1, ... in turn.
    // Codes of 3 bits: clear 4, end 5; the first two pixels are roots, then the table grows.
    std::vector<std::pair<int, int>> codes = {{4, 3}};
    int width = 3;
    for (int i = 0; i < 10; ++i) {
        codes.push_back({i % 2, width});
        codes.push_back({4, width});  // a clear after each pixel keeps codes at 3 bits
    }
    codes.push_back({5, 3});
    ImgBitmap image;
    DecodeBytes<GifDecoder>(image, Gif(1, 10, 2, codes, true));
    const int rows[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(RawOf(image, 0, rows[i]), DWORD(i % 2)) << i;
    ImgBitmap two;
    DecodeBytes<GifDecoder>(two, Gif(1, 2, 2, {{4, 3}, {1, 3}, {4, 3}, {0, 3}, {5, 3}}, true));
    EXPECT_EQ(RawOf(two, 0, 0), 1u);
    EXPECT_EQ(RawOf(two, 0, 1), 0u);
}

TEST(Gif, DataThatEndsEarlyKeepsWhatWasDecoded)
{
    ImgBitmap image;
    DecodeBytes<GifDecoder>(image, Gif(4, 1, 2, {{4, 3}, {1, 3}, {1, 3}, {5, 3}}));
    EXPECT_EQ(RawOf(image, 0, 0), 1u);
    EXPECT_EQ(RawOf(image, 1, 0), 1u);
    EXPECT_EQ(RawOf(image, 2, 0), 0u);
    // A code beyond the next free one ends the decoding too.
    DecodeBytes<GifDecoder>(image, Gif(4, 1, 2, {{4, 3}, {1, 3}, {7, 3}, {1, 3}}));
    EXPECT_EQ(RawOf(image, 0, 0), 1u);
    EXPECT_EQ(RawOf(image, 1, 0), 0u);
    std::vector<BYTE> cut = FixtureBytes("gif_full_table.gif");
    cut.resize(cut.size() / 2);
    DecodeBytes<GifDecoder>(image, cut);
    EXPECT_EQ(image.GetWidth(), 300);
    // A stream whose strict-read flag is set fails instead.
    MemoryInputStream strict(cut.data(), LONG(cut.size()));
    strict.m_strictRead = 1;
    try {
        GifDecoder().Read(&image, &strict, nullptr);
        ADD_FAILURE();
    } catch (Img::Exception& e) {
        EXPECT_EQ(CodeOf(e), 6);
    }
}

TEST(Gif, FilesWithoutAPictureOrWithCodesTheTablesCannotHoldAreRefused)
{
    std::vector<BYTE> trailerFirst = {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
    EXPECT_EQ(Failure(trailerFirst), 6);
    std::vector<BYTE> noEnd(trailerFirst.begin(), trailerFirst.end() - 1);
    EXPECT_EQ(Failure(noEnd), 6);
    std::vector<BYTE> wrong = trailerFirst;
    wrong[4] = '8';
    EXPECT_EQ(Failure(wrong), 6);
    for (int size : {12, 13, 255})
        EXPECT_EQ(Failure(Gif(2, 2, size, {{0, 9}})), 6) << size;
    EXPECT_EQ(Failure(Gif(2, 2, 11, {{2048, 12}, {0, 12}, {2049, 12}})), 0);
}

TEST(Gif, WritesEightBitImagesThatPilReadsAlike)
{
    TempDir dir;
    for (int version : {0, 1}) {
        ImgBitmap image(301, 203, 8, FALSE);
        std::vector<RGBQUAD> table;
        for (int i = 0; i < 256; ++i)
            table.push_back(Quad(BYTE(i), BYTE(i * 3), BYTE(255 - i)));
        image.SetColorTable(table.data(), 256, 0);
        unsigned seed = 5;
        FillRaw(image, [&](int x, int y) {
            seed = seed * 1103515245u + 12345u;
            return (x + y) % 7 == 0 ? DWORD(seed >> 16 & 255) : DWORD((x / 9 + y / 4) % 256);
        });
        ImgFileInfo info;
        info.gif.version = version;
        info.gif.transparentIndex = SHORT(version ? 3 : -1);
        std::vector<BYTE> gif = EncodeBytes<GifEncoder>(image, &info);
        EXPECT_EQ(gif[4], version ? '9' : '7');
        ImgBitmap back;
        ImgFileInfo read;
        DecodeBytes<GifDecoder>(back, gif, &read);
        EXPECT_EQ(read.gif.transparentIndex, version ? 3 : -1);
        for (int y = 0; y < 203; ++y)
            for (int x = 0; x < 301; ++x)
                ASSERT_EQ(RawOf(back, x, y), RawOf(image, x, y)) << x << "," << y;
        WriteBytes(dir.Path("out.gif"), gif);
        Expected pil = ReadWithPil(dir.Path("out.gif"), dir);
        pil.bpp = 8;
        EXPECT_EQ(CompareWithExpected(image, pil, "PIL"), 0);
    }
    ImgBitmap rgb(2, 2, 24, FALSE);
    try {
        EncodeBytes<GifEncoder>(rgb);
        ADD_FAILURE();
    } catch (Img::Exception& e) {
        EXPECT_EQ(CodeOf(e), 6);
    }
}
