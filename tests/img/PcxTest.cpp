#include "ImgTestSupport.h"

namespace {

std::vector<BYTE> Pcx(int width, int height, int bits, int planes, int bytesPerLine, const std::vector<BYTE>& data)
{
    std::vector<BYTE> h(128, 0);
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = BYTE(bits);
    h[8] = BYTE(width - 1);
    h[9] = BYTE((width - 1) >> 8);
    h[10] = BYTE(height - 1);
    h[11] = BYTE((height - 1) >> 8);
    h[65] = BYTE(planes);
    h[66] = BYTE(bytesPerLine);
    h[67] = BYTE(bytesPerLine >> 8);
    return Join(h, data);
}

BYTE Failure(const std::vector<BYTE>& bytes)
{
    ImgBitmap image;
    try {
        DecodeBytes<PcxDecoder>(image, bytes);
    } catch (Img::Exception& e) {
        return CodeOf(e);
    }
    return 0;
}

}  // namespace

TEST(Pcx, DecodesEveryLayoutAsAnotherDecoderReadsIt)
{
    for (const char* name : {"pcx_1", "pcx_8", "pcx_24", "pcx_magick8", "pcx_4planes"}) {
        ImgBitmap image;
        ImgFileInfo info;
        DecodeBytes<PcxDecoder>(image, FixtureBytes(std::string(name) + ".pcx"), &info);
        EXPECT_EQ(info.format, ImgFileInfo::kPcx);
        EXPECT_EQ(CompareWithExpected(image, LoadExpected(std::string(name) + ".expect"), name), 0);
    }
}

TEST(Pcx, RunsCrossLineEndsAndAZeroCountMeans256)
{
    // One run of 6 covers both 3-byte lines; 0xC0 then 7 makes 256 sevens.
    ImgBitmap image;
    DecodeBytes<PcxDecoder>(image, Pcx(3, 2, 8, 1, 3, {0xC6, 9}));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(RawOf(image, x, y), 9u);
    DecodeBytes<PcxDecoder>(image, Pcx(256, 1, 8, 1, 256, {0xC0, 7}));
    EXPECT_EQ(RawOf(image, 255, 0), 7u);
    // A file that ends inside the pixels is no error: the missing lines read as zero.
    DecodeBytes<PcxDecoder>(image, Pcx(2, 3, 8, 1, 2, {5, 6}));
    EXPECT_EQ(RawOf(image, 1, 0), 6u);
    EXPECT_EQ(RawOf(image, 1, 2), 0u);
}

TEST(Pcx, ThePaletteAtTheEndFollowsTheLastPixelByte)
{
    std::vector<BYTE> data = {0xC2, 1, 12};
    for (int i = 0; i < 256; ++i) {
        data.push_back(BYTE(i));
        data.push_back(BYTE(255 - i));
        data.push_back(7);
    }
    ImgBitmap image;
    DecodeBytes<PcxDecoder>(image, Pcx(2, 1, 8, 1, 2, data));
    EXPECT_EQ(PixelOf(image, 0, 0), RGB(1, 254, 7));
    // Colours the file does not hold keep the default table.
    DecodeBytes<PcxDecoder>(image, Pcx(2, 1, 8, 1, 2, {0xC2, 1, 12, 9, 9, 9}));
    EXPECT_EQ(image.GetColorTable()[0].rgbRed, 9);
    EXPECT_EQ(image.GetColorTable()[1].rgbRed, 1);
}

TEST(Pcx, HeadersOfOtherKindsAndShortLinesAreRefused)
{
    std::vector<BYTE> good = Pcx(4, 1, 8, 1, 4, {1, 2, 3, 4});
    EXPECT_EQ(Failure(good), 0);
    EXPECT_EQ(Failure(std::vector<BYTE>(good.begin(), good.begin() + 100)), 6);
    struct Patch {
        size_t at;
        BYTE value;
    };
    for (Patch p : {Patch{2, 0}, Patch{0, 11}, Patch{1, 4}, Patch{3, 2}, Patch{65, 2}}) {
        std::vector<BYTE> bad = good;
        bad[p.at] = p.value;
        EXPECT_NE(Failure(bad), 0) << p.at;
    }
    // Bytes per line that the width does not fit, or negative: refused.
    EXPECT_EQ(Failure(Pcx(4, 1, 8, 1, 3, {1, 2, 3})), 6);
    EXPECT_EQ(Failure(Pcx(9, 1, 1, 1, 1, {1, 2})), 6);
    EXPECT_EQ(Failure(Pcx(4, 1, 8, 3, -4, {1, 2, 3})), 6);
    // Longer lines than the row are cut to it.
    ImgBitmap image;
    DecodeBytes<PcxDecoder>(image, Pcx(1, 2, 8, 1, 9, {0xC9, 3, 0xC9, 4}));
    EXPECT_EQ(RawOf(image, 0, 0), 3u);
    EXPECT_EQ(RawOf(image, 0, 1), 4u);
}

TEST(Pcx, TheStrictReadFlagIsSetAfterASuccessfulRead)
{
    std::vector<BYTE> bytes = FixtureBytes("pcx_24.pcx");
    MemoryInputStream stream(bytes.data(), LONG(bytes.size()));
    ImgBitmap image;
    PcxDecoder().Read(&image, &stream, nullptr);
    EXPECT_EQ(stream.m_strictRead, 1);
}

TEST(Pcx, WritesEveryDepthThatPilReadsAlike)
{
    TempDir dir;
    for (int bpp : {1, 4, 8, 24}) {
        ImgBitmap image(13, 6, bpp, FALSE);
        if (bpp <= 8) {
            std::vector<RGBQUAD> table;
            for (int i = 0; i < (1 << bpp); ++i)
                table.push_back(Quad(BYTE(i * 13), BYTE(i * 5), BYTE(255 - i)));
            if (bpp == 1)
                table = {Quad(0, 0, 0), Quad(255, 255, 255)};
            image.SetColorTable(table.data(), int(table.size()), 0);
        }
        FillRaw(image, [](int x, int y) { return DWORD(x / 2 + y * 3) * 0x01050B0Du; });
        std::vector<BYTE> pcx = EncodeBytes<PcxEncoder>(image);
        ImgBitmap back;
        DecodeBytes<PcxDecoder>(back, pcx);
        ASSERT_EQ(back.GetBitsPerPixel(), bpp);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(PixelOf(back, x, y), PixelOf(image, x, y)) << bpp;
        if (bpp == 4)
            continue;  // PIL reads no 4-plane PCX
        WriteBytes(dir.Path("out.pcx"), pcx);
        Expected pil = ReadWithPil(dir.Path("out.pcx"), dir);
        pil.bpp = bpp;
        EXPECT_EQ(CompareWithExpected(image, pil, "PIL on " + std::to_string(bpp)), 0);
    }
    ImgBitmap sixteen(2, 2, 16, FALSE);
    try {
        EncodeBytes<PcxEncoder>(sixteen);
        ADD_FAILURE();
    } catch (Img::Exception& e) {
        EXPECT_EQ(CodeOf(e), 6);
    }
}
