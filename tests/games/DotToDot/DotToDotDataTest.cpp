#include "games/DotToDot/DotToDotData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/win/Path.h"

namespace {

class DotToDotFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/dtd-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        unlink(Host().c_str());
        rmdir(m_folder.c_str());
    }
    std::string Host() const { return m_folder + "/picture.dtd"; }
    CString Path() const { return WinPathFromHost(Host()).c_str(); }
    void Put(const std::string& bytes) const
    {
        FILE* f = std::fopen(Host().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string Get() const
    {
        std::string bytes;
        FILE* f = std::fopen(Host().c_str(), "rb");
        char buffer[4096];
        size_t n;
        while (f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        if (f)
            std::fclose(f);
        return bytes;
    }
    std::string m_folder;
};

std::string Dword(unsigned v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

const std::string kMagic("DTDv10\0", 7);

TEST_F(DotToDotFile, ReadsTablesAsLaidOut)
{
    struct Case {
        const char* name;
        std::string bytes;
        BOOL result;
        DotOutline outline;
        DotMarks marks;
    };
    const Case cases[] = {
        {"three zero counts", kMagic + Dword(0) + Dword(0) + Dword(0), TRUE, {}, {}},
        {"x low, y high, both unsigned",
         kMagic + Dword(2) + std::string("\x64\0\xc8\0\x01\0\xff\xff", 8) + Dword(0) + Dword(0), TRUE,
         {CPoint(100, 200), CPoint(1, 65535)}, {}},
        {"first mark of an index kept",
         kMagic + Dword(0) + Dword(3) + std::string("\x07\0\x01\x03\0\x02\x07\0\x09", 9) + Dword(0), TRUE, {},
         {{3, 2}, {7, 1}}},
        {"top bit set: no entries", kMagic + Dword(0x80000000u) + Dword(0) + Dword(0), TRUE, {}, {}},
        {"version digits differ", std::string("DTDv11\0", 7) + Dword(0) + Dword(0) + Dword(0), FALSE, {}, {}},
        {"case differs", std::string("dTDv10\0", 7) + Dword(0) + Dword(0) + Dword(0), FALSE, {}, {}},
        {"shorter than the magic", std::string("DTDv"), FALSE, {}, {}},
        {"ends inside the outline", kMagic + Dword(3) + Dword(0x00020001), FALSE, {}, {}},
        {"count the file cannot hold", kMagic + Dword(0x7fffffff) + Dword(0) + Dword(0), FALSE, {}, {}},
        {"ends before the mark count", kMagic + Dword(1) + Dword(0x00050004), FALSE, {CPoint(4, 5)}, {}},
        {"ends inside the marks", kMagic + Dword(0) + Dword(2) + std::string("\x01\0\x05", 3), FALSE,
         {}, {}},
        {"picture count without pictures", kMagic + Dword(0) + Dword(0) + Dword(1), FALSE, {}, {}},
        {"picture that is no PNG",
         kMagic + Dword(0) + Dword(0) + Dword(1) + std::string(64, 'x') + Dword(0) + Dword(0), FALSE, {}, {}},
    };
    for (const Case& c : cases) {
        Put(c.bytes);
        DotOutline outline;
        DotMarks marks;
        DotPictures pictures;
        EXPECT_EQ(ReadDotToDotFile(Path(), outline, marks, pictures), c.result) << c.name;
        EXPECT_EQ(outline, c.outline) << c.name;
        EXPECT_EQ(marks, c.marks) << c.name;
        EXPECT_TRUE(pictures.empty()) << c.name;
    }
}

TEST_F(DotToDotFile, MissingFileIsRefused)
{
    DotOutline outline;
    DotMarks marks;
    DotPictures pictures;
    EXPECT_FALSE(ReadDotToDotFile(Path(), outline, marks, pictures));
}

std::unique_ptr<ImgBitmap> Picture(int width, int height, BYTE shade)
{
    auto picture = std::make_unique<ImgBitmap>(width, height, 24, TRUE);
    std::memset(picture->GetBody()->GetBits(), shade, size_t(picture->GetBytesPerLine()) * height);
    return picture;
}

TEST_F(DotToDotFile, WrittenFileReadsBackWithPicturesBackToBack)
{
    const DotOutline outline = {CPoint(0, 0), CPoint(65535, 3), CPoint(40, 65000), CPoint(0, 0)};
    const DotMarks marks = {{2, 9}, {0, 1}, {1, 200}};
    DotPictures pictures;
    pictures.emplace_back(Picture(3, 2, 0x40), CPoint(-5, 7));
    pictures.emplace_back(Picture(1, 4, 0xC0), CPoint(100000, -1));
    ASSERT_TRUE(WriteDotToDotFile(Path(), outline, marks, pictures));

    const std::string bytes = Get();
    ASSERT_EQ(bytes.substr(0, 7), kMagic);
    EXPECT_EQ(bytes.substr(7, 4), Dword(4));
    EXPECT_EQ(bytes.substr(15, 4), Dword(0x0003FFFF));
    // Marks in ascending index, two bytes of index and the value.
    EXPECT_EQ(bytes.substr(27, 13), Dword(3) + std::string("\0\0\x01\x01\0\xc8\x02\0\x09", 9));
    EXPECT_EQ(bytes.substr(40, 4), Dword(2));
    const std::string signature("\x89PNG\r\n\x1a\n", 8);
    EXPECT_EQ(bytes.substr(44, 8), signature);
    const size_t iend = bytes.find("IEND", 44);
    ASSERT_NE(iend, std::string::npos);
    // IEND's type and CRC, then the position, then the next datastream.
    EXPECT_EQ(bytes.substr(iend + 8, 8), Dword(unsigned(-5)) + Dword(7));
    EXPECT_EQ(bytes.substr(iend + 16, 8), signature);

    DotOutline readOutline;
    DotMarks readMarks;
    DotPictures readPictures;
    ASSERT_TRUE(ReadDotToDotFile(Path(), readOutline, readMarks, readPictures));
    EXPECT_EQ(readOutline, outline);
    EXPECT_EQ(readMarks, marks);
    ASSERT_EQ(readPictures.size(), 2u);
    const BYTE shades[] = {0x40, 0xC0};
    for (size_t i = 0; i < 2; ++i) {
        ImgBitmap& picture = *readPictures[i].first;
        EXPECT_EQ(picture.GetSize(), pictures[i].first->GetSize());
        EXPECT_EQ(picture.GetBitsPerPixel(), 24);
        EXPECT_EQ(picture.GetBody()->GetBits()[0], shades[i]);
        EXPECT_EQ(readPictures[i].second, pictures[i].second);
    }
}

std::string Word(unsigned v)
{
    return std::string{char(v), char(v >> 8)};
}

std::string Polyline(std::initializer_list<CPoint> points)
{
    std::string record = Dword(unsigned(4 + 2 * points.size())) + Word(0x0325) + Word(unsigned(points.size()));
    for (const CPoint& p : points)
        record += Word(unsigned(p.x)) + Word(unsigned(p.y));
    return record;
}

std::string Metafile(const std::string& records)
{
    const std::string placeable = Dword(0x9AC6CDD7) + std::string(18, '\0');
    const std::string body = records + Dword(3) + Word(0);
    const unsigned words = unsigned(18 + body.size()) / 2;
    const std::string header = Word(1) + Word(9) + Word(0x300) + Dword(words) + Word(0) + Dword(8) + Word(0);
    return placeable + header + body;
}

TEST_F(DotToDotFile, MetafileGivesItsFirstPolylineOnly)
{
    const std::string other = Dword(5) + Word(0x0209) + Dword(0);  // a colour record
    struct Case {
        const char* name;
        std::string bytes;
        BOOL result;
        DotOutline outline;
    };
    const Case cases[] = {
        {"first of two polylines",
         Metafile(other + Polyline({{1, 2}, {3, 4}, {5, 6}, {7, 65535}, {1, 2}}) + Polyline({{9, 9}, {8, 8}})), TRUE,
         {CPoint(1, 2), CPoint(3, 4), CPoint(5, 6), CPoint(7, 65535), CPoint(1, 2)}},
        {"no polyline", Metafile(other), TRUE, {}},
        {"not a placeable metafile", std::string(40, '\0'), FALSE, {}},
        {"size past the file's end", Metafile(Polyline({{1, 1}})).substr(0, 44), FALSE, {}},
    };
    for (const Case& c : cases) {
        Put(c.bytes);
        DotOutline outline;
        EXPECT_EQ(ImportOutlineFromMetafile(Path(), outline), c.result) << c.name;
        EXPECT_EQ(outline, c.outline) << c.name;
    }
}

}  // namespace
