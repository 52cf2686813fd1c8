#include "ImgTestSupport.h"

TEST(Jpeg, DecodesColourAndGreyPicturesAsTheSameLibraryDoesForPil)
{
    for (const char* name : {"jpg_baseline", "jpg_progressive", "jpg_444", "jpg_grey"}) {
        ImgBitmap image;
        DecodeBytes<JpegDecoder>(image, FixtureBytes(std::string(name) + ".jpg"));
        EXPECT_EQ(CompareWithExpected(image, LoadExpected(std::string(name) + ".expect"), name), 0);
    }
}

TEST(Jpeg, TheRecordChoosesTwentyFourOrThirtyTwoBits)
{
    ImgBitmap image;
    ImgFileInfo info;
    info.jpeg.depth = 32;
    info.jpeg.loss = 55;
    DecodeBytes<JpegDecoder>(image, FixtureBytes("jpg_baseline.jpg"), &info);
    EXPECT_EQ(info.format, ImgFileInfo::kJpeg);
    EXPECT_EQ(info.jpeg.loss, 0);
    EXPECT_EQ(image.GetBitsPerPixel(), 32);
    EXPECT_EQ(RawOf(image, 4, 4) >> 24, 255u);
    info.jpeg.depth = 16;
    DecodeBytes<JpegDecoder>(image, FixtureBytes("jpg_baseline.jpg"), &info);
    EXPECT_EQ(info.jpeg.depth, 24);
    EXPECT_EQ(image.GetBitsPerPixel(), 24);
}

TEST(Jpeg, CmykEmptyAndForeignStreamsAreCodeSix)
{
    std::vector<std::vector<BYTE>> bad = {FixtureBytes("jpg_cmyk.jpg"), {}, FixtureBytes("png_rgb8.png")};
    for (const auto& bytes : bad) {
        MemoryInputStream stream(bytes.data(), LONG(bytes.size()));
        stream.m_strictRead = 1;
        ImgBitmap image;
        try {
            JpegDecoder().Read(&image, &stream, nullptr);
            ADD_FAILURE();
        } catch (Img::Exception& e) {
            EXPECT_EQ(CodeOf(e), 6);
        }
        // The decoder takes the stream as it may end anywhere.
        EXPECT_EQ(stream.m_strictRead, 0);
    }
}

TEST(Jpeg, APictureCutInItsDataGivesAFullSizeImage)
{
    std::vector<BYTE> jpeg = FixtureBytes("jpg_baseline.jpg");
    // Halfway between the start of scan and the end.
    size_t sos = 0;
    while (sos + 1 < jpeg.size() && !(jpeg[sos] == 0xFF && jpeg[sos + 1] == 0xDA))
        ++sos;
    ASSERT_LT(sos + 1, jpeg.size());
    jpeg.resize((sos + jpeg.size()) / 2);
    ImgBitmap image;
    DecodeBytes<JpegDecoder>(image, jpeg);
    EXPECT_EQ(image.GetWidth(), 37);
    EXPECT_EQ(image.GetHeight(), 23);
}

TEST(Jpeg, WritesWhatPilReadsWithinTheLossOfTheQuality)
{
    TempDir dir;
    for (int bpp : {24, 32}) {
        ImgBitmap image(40, 24, bpp, FALSE);
        FillRaw(image, [](int x, int y) { return DWORD(x * 6) | DWORD(y * 10) << 8 | 0x400000u; });
        ImgFileInfo info;
        info.jpeg.loss = 0;
        std::vector<BYTE> jpeg = EncodeBytes<JpegEncoder>(image, &info);
        WriteBytes(dir.Path("out.jpg"), jpeg);
        Expected pil = ReadWithPil(dir.Path("out.jpg"), dir);
        pil.bpp = bpp;
        EXPECT_EQ(CompareWithExpected(image, pil, "jpeg", 8), 0);
        ImgBitmap back;
        DecodeBytes<JpegDecoder>(back, jpeg);
        pil.bpp = 24;
        EXPECT_EQ(CompareWithExpected(back, pil, "jpeg read back"), 0);
    }
    ImgBitmap eight(4, 4, 8, FALSE);
    ImgFileInfo info;
    try {
        EncodeBytes<JpegEncoder>(eight, &info);
        ADD_FAILURE();
    } catch (Img::Exception& e) {
        EXPECT_EQ(CodeOf(e), 6);
    }
    ImgBitmap big(64, 64, 24, FALSE);
    BYTE buffer[100];
    MemoryOutputStream small(buffer, sizeof buffer);
    try {
        JpegEncoder().Write(&big, &small, &info);
        ADD_FAILURE();
    } catch (Img::Exception& e) {
        EXPECT_EQ(CodeOf(e), 7);
    }
}
