#include "ImgTestSupport.h"

namespace {

int ReadWithHint(const std::vector<BYTE>& bytes, int hint, LONG* position = nullptr)
{
    MemoryInputStream stream(bytes.data(), LONG(bytes.size()));
    ImgBitmap image;
    ImgFileInfo info;
    try {
        AnyDecoder().Read(&image, &stream, &info, hint);
    } catch (Img::Exception& e) {
        if (position)
            *position = stream.Tell();
        return -CodeOf(e);
    }
    return info.format;
}

}  // namespace

TEST(AnyDecoder, FormatsComeFromTheExtensionWhateverItsCase)
{
    struct Case {
        const char* name;
        int hint;
    };
    const Case cases[] = {{"a.png", 1}, {"A.DIB", 2}, {"x.jpeg", 3}, {"x.JPG", 3}, {"x.pcx", 4},
                          {"y.Gif", 5}, {"gif", 0},   {"x.tif", 0},  {"", 0},      {"a.bmp.png", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(AnyDecoder::GetFormatFromName(c.name), c.hint) << c.name;
}

TEST(AnyDecoder, TriesTheFormatsInTurnFromTheSameStart)
{
    struct Case {
        const char* file;
        int format;
    };
    const Case cases[] = {{"png_rgb8.png", ImgFileInfo::kPng},   {"bmp_8.bmp", ImgFileInfo::kBmp},
                          {"jpg_grey.jpg", ImgFileInfo::kJpeg},  {"pcx_24.pcx", ImgFileInfo::kPcx},
                          {"gif_p16.gif", ImgFileInfo::kGif}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadWithHint(FixtureBytes(c.file), AnyDecoder::kAny), c.format) << c.file;
    // One format only with a hint; no format for a hint outside the table.
    EXPECT_EQ(ReadWithHint(FixtureBytes("png_rgb8.png"), AnyDecoder::kJpeg), -6);
    LONG position = -1;
    EXPECT_EQ(ReadWithHint(FixtureBytes("png_rgb8.png"), 6, &position), -6);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(ReadWithHint(FixtureBytes("png_rgb8.png"), -1), -6);
    EXPECT_EQ(ReadWithHint(FixtureBytes("jpg_cmyk.jpg"), AnyDecoder::kAny, &position), -6);
    EXPECT_EQ(position, 0);
}

TEST(AnyDecoder, StartsWhereTheOpenFileStands)
{
    TempDir dir;
    std::vector<BYTE> gif = FixtureBytes("gif_p16.gif");
    std::vector<BYTE> bytes = Join(std::vector<BYTE>(100, 0x55), gif);
    WriteBytes(dir.Path("offset.bin"), bytes);
    CFile file(dir.Path("offset.bin").c_str(), CFile::modeRead);
    file.Seek(100, CFile::begin);
    FileInputStream stream(&file);
    ImgBitmap image;
    AnyDecoder().ReadAny(&image, &stream, nullptr);
    EXPECT_EQ(CompareWithExpected(image, LoadExpected("gif_p16.expect"), "gif at 100"), 0);
}

TEST(AnyDecoder, FindsPictureFilesByBaseName)
{
    TempDir dir;
    std::string base = dir.Path("pic");
    EXPECT_TRUE(FindImageFile(base.c_str()).IsEmpty());
    WriteBytes(base + ".gif", FixtureBytes("gif_p16.gif"));
    EXPECT_EQ(std::string(FindImageFile(base.c_str())), base + ".gif");
    std::filesystem::create_directory(base + ".png");
    WriteBytes(base + ".bmp", FixtureBytes("bmp_24.bmp"));
    EXPECT_EQ(std::string(FindImageFile(base.c_str())), base + ".bmp");

    ImgBitmap image;
    ImgFileInfo info;
    CString read = AnyDecoder().ReadFile(&image, base.c_str(), true, &info);
    EXPECT_EQ(std::string(read), base + ".bmp");
    EXPECT_EQ(info.format, ImgFileInfo::kBmp);
    // A file whose name lies about its format is read with every decoder only on request.
    WriteBytes(dir.Path("really_png.gif"), FixtureBytes("png_rgb8.png"));
    try {
        AnyDecoder().ReadFile(&image, dir.Path("really_png.gif").c_str(), false, &info);
        ADD_FAILURE();
    } catch (Img::Exception& e) {
        EXPECT_EQ(CodeOf(e), 6);
    }
    AnyDecoder().ReadFile(&image, dir.Path("really_png.gif").c_str(), false, &info, TRUE);
    EXPECT_EQ(info.format, ImgFileInfo::kPng);
    try {
        AnyDecoder().ReadFile(&image, dir.Path("none").c_str(), true, &info);
        ADD_FAILURE();
    } catch (Img::Exception& e) {
        EXPECT_EQ(CodeOf(e), 8);
    }
}
