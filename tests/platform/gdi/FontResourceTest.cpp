#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "GdiTestSupport.h"
#include "platform/win/Path.h"

namespace {

const char kMath[] = "/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf";
const char kMathFamily[] = "DejaVu Math TeX Gyre";

// The face a new font asking for the family gets.
std::string FaceFor(const char* family)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(-20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, family);
    HGDIOBJ old = SelectObject(dc, font);
    char name[64] = {};
    GetTextFaceA(dc, sizeof name, name);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return name;
}

std::string TextFaceOf(HDC dc)
{
    char name[64] = {};
    GetTextFaceA(dc, sizeof name, name);
    return name;
}

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/gdi-fonts-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(FontResources, AFileAnswersToItsFamilyNameUntilItsLastRemoval)
{
    EXPECT_EQ(FaceFor(kMathFamily), "Liberation Sans");
    EXPECT_EQ(AddFontResourceA(kMath), 1);
    EXPECT_EQ(FaceFor(kMathFamily), kMathFamily);
    EXPECT_EQ(FaceFor("dejavu math tex gyre"), kMathFamily);
    EXPECT_EQ(AddFontResourceA(kMath), 1);

    // A font realised while the face is there keeps it.
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT kept = CreateFontA(-20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kMathFamily);
    HGDIOBJ old = SelectObject(dc, kept);
    SIZE before;
    GetTextExtentPoint32A(dc, "abc", 3, &before);

    EXPECT_TRUE(RemoveFontResourceA(kMath));
    EXPECT_EQ(FaceFor(kMathFamily), kMathFamily);
    EXPECT_TRUE(RemoveFontResourceA(kMath));
    EXPECT_EQ(FaceFor(kMathFamily), "Liberation Sans");
    EXPECT_FALSE(RemoveFontResourceA(kMath));

    char name[64] = {};
    GetTextFaceA(dc, sizeof name, name);
    EXPECT_STREQ(name, kMathFamily);
    SIZE after;
    GetTextExtentPoint32A(dc, "abc", 3, &after);
    EXPECT_EQ(after.cx, before.cx);
    SelectObject(dc, old);
    DeleteObject(kept);
    DeleteDC(dc);
}

TEST(FontResources, FilesWithoutAFaceAreRefused)
{
    TempFolder folder;
    const char garbage[] = "\0\1\0\0 not a font at all";
    Write(folder / "garbage.ttf", std::string(garbage, sizeof garbage - 1));
    Write(folder / "empty.ttf", "");
    struct Case {
        std::string path;
    };
    const Case cases[] = {{folder / "garbage.ttf"}, {folder / "empty.ttf"}, {folder / "missing.ttf"}, {""}};
    for (const Case& c : cases) {
        EXPECT_EQ(AddFontResourceA(c.path.c_str()), 0) << c.path;
        EXPECT_FALSE(RemoveFontResourceA(c.path.c_str())) << c.path;
    }
    EXPECT_EQ(AddFontResourceA(nullptr), 0);
}

TEST(FontResources, ScalableResourceFilesNameTheirTrueTypeFile)
{
    TempFolder folder;
    std::filesystem::copy_file(kMath, folder / "Tovi_Math.ttf");
    // The program's paths are in Windows form.
    std::string win = WinPathFromHost(folder.Path());
    std::string fot = win + "\\Tovi_Math.fot", ttf = win + "\\Tovi_Math.ttf";

    EXPECT_TRUE(CreateScalableFontResourceA(0, fot.c_str(), ttf.c_str(), nullptr));
    EXPECT_TRUE(std::filesystem::exists(folder / "Tovi_Math.fot"));
    EXPECT_FALSE(CreateScalableFontResourceA(0, fot.c_str(), ttf.c_str(), nullptr));  // it exists
    EXPECT_EQ(AddFontResourceA(fot.c_str()), 1);
    EXPECT_EQ(FaceFor(kMathFamily), kMathFamily);
    EXPECT_FALSE(RemoveFontResourceA(ttf.c_str()));  // added under the resource file's name
    EXPECT_TRUE(RemoveFontResourceA(fot.c_str()));
    EXPECT_EQ(FaceFor(kMathFamily), "Liberation Sans");

    // A file name relative to the current path given, found beside the resource file.
    std::string relative = win + "\\Relative.fot";
    EXPECT_TRUE(CreateScalableFontResourceA(1, relative.c_str(), "Tovi_Math.ttf", win.c_str()));
    std::string beside = win + "\\Beside.fot";
    EXPECT_TRUE(CreateScalableFontResourceA(0, beside.c_str(), "Tovi_Math.ttf", nullptr));
    EXPECT_EQ(AddFontResourceA(relative.c_str()), 1);
    EXPECT_EQ(AddFontResourceA(beside.c_str()), 1);
    EXPECT_TRUE(RemoveFontResourceA(relative.c_str()));
    EXPECT_TRUE(RemoveFontResourceA(beside.c_str()));

    // Not a font: no resource file is written.
    Write(folder / "notes.txt", "hello");
    std::string bad = win + "\\Bad.fot", notes = win + "\\notes.txt";
    EXPECT_FALSE(CreateScalableFontResourceA(0, bad.c_str(), notes.c_str(), nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder / "Bad.fot"));
    // A ".fot" file of another kind holds no face here.
    Write(folder / "Other.fot", "MZ\x90\0 an old resource module");
    EXPECT_EQ(AddFontResourceA((win + "\\Other.fot").c_str()), 0);
}

// Damaged faces the fuzzer kept: whatever their tables claim, they are realised near the
// size asked for and their glyphs stay within a few ems.
TEST(FontResources, DamagedFacesKeepToTheAskedSize)
{
    struct Case {
        const char* file;
        const char* family;
        int height;
        LONG ascent, descent;  // of the cell
        LONG extentOfA;        // its advance at the em the height gives
        bool inked;            // whether "A" shows
    };
    const Case cases[] = {
        // A cell of one unit counts as none: the height is the em, four fifths above the
        // baseline; "A" advances 500 of 1000 units.
        {"timeout-cell-of-a-few-units", "Fuzz Seed", 20, 16, 4, 10, true},
        // A cell of a quarter em makes the em 80 pixels; "A" is a square seven ems wide,
        // too large to be a glyph, and advances 700 units.
        {"timeout-glyphs-of-seven-ems", "Big Glyph", 20, 20, 0, 56, false},
    };
    for (const Case& c : cases) {
        std::string path = std::string(GDI_FONT_CORPUS) + "/" + c.file;
        ASSERT_EQ(AddFontResourceA(path.c_str()), 1) << c.file;
        TestDib dib(64, 48, 32);
        std::memset(dib.bits, 0, size_t(dib.stride) * size_t(dib.height));
        HFONT font = CreateFontA(c.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, ANTIALIASED_QUALITY, 0, c.family);
        HGDIOBJ old = SelectObject(dib.dc, font);
        EXPECT_EQ(TextFaceOf(dib.dc), c.family);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(dib.dc, &tm));
        EXPECT_EQ(tm.tmAscent, c.ascent) << c.file;
        EXPECT_EQ(tm.tmDescent, c.descent) << c.file;
        SIZE size;
        ASSERT_TRUE(GetTextExtentPoint32A(dib.dc, "A", 1, &size));
        EXPECT_EQ(size.cx, c.extentOfA) << c.file;
        SetTextColor(dib.dc, RGB(255, 255, 255));
        SetBkMode(dib.dc, TRANSPARENT);
        TextOutA(dib.dc, 20, 10, "A", 1);
        int ink = 0;
        for (int y = 0; y < dib.height; ++y)
            for (int x = 0; x < dib.width; ++x)
                ink += (dib.Get(x, y) & 0xFFFFFF) != 0;
        EXPECT_EQ(ink > 0, c.inked) << c.file;
        SelectObject(dib.dc, old);
        DeleteObject(font);
        EXPECT_TRUE(RemoveFontResourceA(path.c_str()));
    }
}
