#include "ImgTestSupport.h"

namespace {

struct FixtureCase {
    const char* file;
    int depth;  // the record's requested depth, 0 for no record
};

const FixtureCase kFixtures[] = {
    {"png_rgb8", 0},       {"png_rgb8_interlaced", 0}, {"png_rgba8", 0},     {"png_rgba_binary", 24},
    {"png_grey1", 0},      {"png_grey4", 0},           {"png_grey8", 0},     {"png_grey16", 0},
    {"png_greyalpha8", 0}, {"png_greyalpha16", 0},     {"png_pal1", 0},      {"png_pal4", 0},
    {"png_pal8", 0},       {"png_pal_trns", 24},       {"png_rgb_trns", 24}, {"png_grey_trns", 24},
    {"png_rgb16", 0},      {"png_rgba16", 0},
};

// Reads the fixture's IHDR: bit depth and colour type.
std::pair<int, int> Header(const std::vector<BYTE>& png)
{
    return {png[24], png[25]};
}

}  // namespace

TEST(Png, DecodesEveryKindOfPictureAsAnotherDecoderReadsIt)
{
    for (const FixtureCase& c : kFixtures) {
        std::string name = c.file;
        ImgBitmap image;
        ImgFileInfo info;
        info.png.depth = BYTE(c.depth);
        DecodeBytes<PngDecoder>(image, FixtureBytes(name + ".png"), c.depth ? &info : nullptr);
        EXPECT_EQ(CompareWithExpected(image, LoadExpected(name + ".expect"), name), 0);
        if (c.depth) {
            EXPECT_EQ(info.format, ImgFileInfo::kPng);
        }
    }
}

TEST(Png, RgbWithARecordAskingForThirtyTwoBitsGetsAnOpaqueFourthByte)
{
    ImgBitmap image;
    ImgFileInfo info;
    info.png.depth = 32;
    DecodeBytes<PngDecoder>(image, FixtureBytes("png_rgb8.png"), &info);
    Expected expected = LoadExpected("png_rgb8.expect");
    expected.bpp = 32;
    EXPECT_EQ(CompareWithExpected(image, expected, "rgb as 32"), 0);
    for (int x = 0; x < image.GetWidth(); ++x)
        EXPECT_EQ(RawOf(image, x, 5) >> 24, 0xFFu);
    // Any other requested depth becomes 24.
    info.png.depth = 16;
    DecodeBytes<PngDecoder>(image, FixtureBytes("png_rgba8.png"), &info);
    EXPECT_EQ(info.png.depth, 24);
    EXPECT_EQ(image.GetBitsPerPixel(), 24);
}

TEST(Png, PaletteAndGreyPicturesKeepTheDefaultTableWhereTheFileHasNone)
{
    // (Grey pictures of fewer than 8 bits get the levels of their depth instead: level 1 of
    // 4 bits is 17, which the default table would show as 16.)
    ImgBitmap image;
    DecodeBytes<PngDecoder>(image, FixtureBytes("png_pal4.png"));
    ASSERT_EQ(image.GetBitsPerPixel(), 4);
    // Entries 11 to 15 keep their grey-ramp values.
    EXPECT_EQ(image.GetColorTable()[11].rgbRed, 176);
    EXPECT_EQ(image.GetColorTable()[15].rgbRed, 255);
    DecodeBytes<PngDecoder>(image, FixtureBytes("png_grey8.png"));
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(image.GetColorTable()[i].rgbGreen, i);
    EXPECT_EQ(RawOf(image, 3, 1), DWORD(((3 + 2) % 256)));
}

TEST(Png, TransparencyChunksReachTheRecord)
{
    ImgFileInfo info;
    ImgBitmap image;
    DecodeBytes<PngDecoder>(image, FixtureBytes("png_pal_trns.png"), &info);
    EXPECT_EQ(info.png.alphas, (std::vector<BYTE>{0, 128, 255}));
    EXPECT_TRUE(info.png.transparentColors.empty());
    DecodeBytes<PngDecoder>(image, FixtureBytes("png_rgb_trns.png"), &info);
    EXPECT_TRUE(info.png.alphas.empty());
    EXPECT_EQ(info.png.transparentColors, (std::vector<COLORREF>{RGB(7, 11, 5)}));
    // A grey sample names the grey the pixels show.
    DecodeBytes<PngDecoder>(image, FixtureBytes("png_grey_trns.png"), &info);
    EXPECT_EQ(info.png.transparentColors, (std::vector<COLORREF>{RGB(40, 40, 40)}));
}

TEST(Png, TwoBitPicturesAreRefusedByTheImage)
{
    ImgBitmap image;
    try {
        DecodeBytes<PngDecoder>(image, FixtureBytes("png_grey2.png"));
        ADD_FAILURE();
    } catch (Img::Exception& e) {
        EXPECT_EQ(CodeOf(e), 3);
    }
}

TEST(Png, DamagedOrShortStreamsAreCodeSix)
{
    std::vector<BYTE> png = FixtureBytes("png_rgb8.png");
    std::vector<std::vector<BYTE>> bad = {{}, {png.begin(), png.begin() + 8}, {png.begin(), png.end() - 30}};
    std::vector<BYTE> corrupt = png;
    corrupt[40] ^= 0xFF;  // inside the image header's checksum or data
    bad.push_back(corrupt);
    bad.push_back(FixtureBytes("gif_p16.gif"));
    for (const std::vector<BYTE>& bytes : bad) {
        ImgBitmap image;
        try {
            DecodeBytes<PngDecoder>(image, bytes);
            ADD_FAILURE() << bytes.size();
        } catch (Img::Exception& e) {
            EXPECT_EQ(CodeOf(e), 6);
        }
        EXPECT_EQ(image.GetWidth() > 0, true);
    }
}

TEST(Png, ReadsFromTheStreamsPositionUpToItsEnd)
{
    std::vector<BYTE> png = FixtureBytes("png_pal8.png");
    std::vector<BYTE> bytes(5 + png.size() + 1, 0xAA);
    std::copy(png.begin(), png.end(), bytes.begin() + 5);
    MemoryInputStream stream(bytes.data(), LONG(bytes.size()));
    stream.Seek(5, 0);
    ImgBitmap image;
    PngDecoder().Read(&image, &stream, nullptr);
    EXPECT_EQ(image.GetWidth(), 37);
    EXPECT_EQ(stream.Tell(), LONG(5 + png.size()));
}

TEST(Png, WritesPicturesThatReadBackAndThatPilReadsAlike)
{
    TempDir dir;
    for (int bpp : {1, 4, 8, 24, 32}) {
        ImgBitmap image(13, 7, bpp, FALSE);
        if (bpp <= 8) {
            std::vector<RGBQUAD> table;
            for (int i = 0; i < (1 << bpp); ++i)
                table.push_back(Quad(BYTE(i * 37), BYTE(255 - i), BYTE(i * 91)));
            image.SetColorTable(table.data(), int(table.size()), 0);
        }
        FillRaw(image, [](int x, int y) { return DWORD(x * 19 + y * 77) * 0x01030507u; });
        ImgFileInfo info;
        std::vector<BYTE> png = EncodeBytes<PngEncoder>(image, &info);
        EXPECT_EQ(info.format, ImgFileInfo::kPng);
        static const std::pair<int, int> kHeaders[] = {{1, 3}, {4, 3}, {8, 3}, {8, 2}, {8, 6}};
        int k = bpp == 1 ? 0 : bpp == 4 ? 1 : bpp == 8 ? 2 : bpp == 24 ? 3 : 4;
        EXPECT_EQ(Header(png), kHeaders[k]) << bpp;
        ImgBitmap back;
        DecodeBytes<PngDecoder>(back, png);
        ASSERT_EQ(back.GetBitsPerPixel(), bpp);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(PixelOf(back, x, y), PixelOf(image, x, y)) << bpp;
        WriteBytes(dir.Path("out.png"), png);
        Expected pil = ReadWithPil(dir.Path("out.png"), dir, bpp == 32);
        pil.bpp = bpp;
        EXPECT_EQ(CompareWithExpected(image, pil, "PIL on " + std::to_string(bpp)), 0);
    }
}

TEST(Png, SixteenBitImagesAreNotWritten)
{
    ImgBitmap image(2, 2, 16, FALSE);
    BYTE buffer[4096];
    MemoryOutputStream stream(buffer, sizeof buffer);
    ImgFileInfo info;
    try {
        PngEncoder().Write(&image, &stream, &info);
        ADD_FAILURE();
    } catch (Img::Exception& e) {
        EXPECT_EQ(CodeOf(e), 6);
    }
    EXPECT_EQ(stream.Tell(), 0);
    // A stream too small for the picture fails the same way.
    ImgBitmap rgb(64, 64, 24, FALSE);
    MemoryOutputStream small(buffer, 20);
    try {
        PngEncoder().Write(&rgb, &small, &info);
        ADD_FAILURE();
    } catch (Img::Exception& e) {
        EXPECT_EQ(CodeOf(e), 6);
    }
}

TEST(Png, PaletteAlphasAreWrittenAsATransparencyChunk)
{
    ImgBitmap image(4, 1, 8, FALSE);
    ImgFileInfo info;
    info.png.alphas = {0, 100};
    std::vector<BYTE> png = EncodeBytes<PngEncoder>(image, &info);
    ImgFileInfo read;
    ImgBitmap back;
    DecodeBytes<PngDecoder>(back, png, &read);
    EXPECT_EQ(read.png.alphas, (std::vector<BYTE>{0, 100}));
}

TEST(Png, TextChunksAreSkippedUnreadWhateverTheyClaim)
{
    // A text chunk before the image data of a good picture changes nothing.
    std::vector<BYTE> png = FixtureBytes("png_rgb8.png");
    size_t idat = 8;
    while (std::string(png.begin() + std::ptrdiff_t(idat + 4), png.begin() + std::ptrdiff_t(idat + 8)) != "IDAT")
        idat += 12 + (size_t(png[idat]) << 24 | size_t(png[idat + 1]) << 16 | size_t(png[idat + 2]) << 8 | png[idat + 3]);
    std::vector<BYTE> text = {0, 0, 0, 100, 't', 'E', 'X', 't'};
    text.resize(8 + 100 + 4, 'x');  // a wrong checksum too: the chunk is not even checked
    std::vector<BYTE> with = Join(Join(std::vector<BYTE>(png.begin(), png.begin() + std::ptrdiff_t(idat)), text),
                                  std::vector<BYTE>(png.begin() + std::ptrdiff_t(idat), png.end()));
    ImgBitmap image;
    DecodeBytes<PngDecoder>(image, with);
    EXPECT_EQ(CompareWithExpected(image, LoadExpected("png_rgb8.expect"), "with text"), 0);
    // One that claims a gigabyte in a file of 199 bytes ends the file.
    try {
        DecodeBytes<PngDecoder>(image, ReadBytes(std::string(IMG_CORPUS) + "/png/oom-text-chunk-claiming-a-gigabyte.png"));
        ADD_FAILURE();
    } catch (Img::Exception& e) {
        EXPECT_EQ(CodeOf(e), 6);
    }
}
