#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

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
