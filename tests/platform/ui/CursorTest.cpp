#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "UiTestSupport.h"

#include "platform/ui/Cursor.h"
#include "platform/ui/CursorData.h"
#include "platform/win/Path.h"

using namespace uitest;

namespace {

class CursorTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        char pattern[] = "/tmp/ui-cursor-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::system(("rm -rf '" + m_dir + "'").c_str());
        UiTest::TearDown();
    }

    // An icon written by ImageMagick from a drawing command.
    std::vector<BYTE> IconFromImageMagick(const std::string& arguments)
    {
        const std::string path = m_dir + "/made.ico";
        const std::string command = "convert " + arguments + " '" + path + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0)
            return {};
        return ReadBytes(path);
    }

    static std::vector<BYTE> ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string Write(const std::string& name, const std::vector<BYTE>& bytes)
    {
        const std::string path = m_dir + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    std::string m_dir;
};

// A cursor file is an icon file of type 2 whose entries hold the hot spot where an icon's
// hold the planes and the depth.
std::vector<BYTE> AsCursor(std::vector<BYTE> icon, WORD hotX, WORD hotY)
{
    if (icon.size() < 22)
        return icon;
    icon[2] = 2;
    icon[6 + 4] = BYTE(hotX);
    icon[6 + 5] = BYTE(hotX >> 8);
    icon[6 + 6] = BYTE(hotY);
    icon[6 + 7] = BYTE(hotY >> 8);
    return icon;
}

void PutDword(std::vector<BYTE>& out, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(BYTE(v >> (8 * i)));
}

void PutChunk(std::vector<BYTE>& out, const char* id, const std::vector<BYTE>& body)
{
    out.insert(out.end(), id, id + 4);
    PutDword(out, DWORD(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1)
        out.push_back(0);
}

// An animated cursor: frames, the order of the steps and the time of each step.
std::vector<BYTE> MakeAni(const std::vector<std::vector<BYTE>>& frames, const std::vector<DWORD>& sequence,
                          const std::vector<DWORD>& rates, DWORD defaultRate)
{
    std::vector<BYTE> header;
    const DWORD steps = DWORD(sequence.empty() ? frames.size() : sequence.size());
    for (DWORD v : {36u, DWORD(frames.size()), steps, 0u, 0u, 0u, 0u, defaultRate, sequence.empty() ? 1u : 3u})
        PutDword(header, v);
    std::vector<BYTE> body{'A', 'C', 'O', 'N'};
    PutChunk(body, "anih", header);
    if (!rates.empty()) {
        std::vector<BYTE> r;
        for (DWORD v : rates)
            PutDword(r, v);
        PutChunk(body, "rate", r);
    }
    if (!sequence.empty()) {
        std::vector<BYTE> s;
        for (DWORD v : sequence)
            PutDword(s, v);
        PutChunk(body, "seq ", s);
    }
    std::vector<BYTE> list{'f', 'r', 'a', 'm'};
    for (const auto& frame : frames)
        PutChunk(list, "icon", frame);
    PutChunk(body, "LIST", list);
    std::vector<BYTE> file;
    PutChunk(file, "RIFF", body);
    return file;
}

const BYTE* Pixel(const ui::CursorPicture& p, int x, int y)
{
    return &p.pixels[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
}

TEST_F(CursorTest, ShowCursorCountsAndTheShapeShowsFromZeroUp)
{
    const struct {
        BOOL show;
        int count;
    } steps[] = {{FALSE, -1}, {FALSE, -2}, {TRUE, -1}, {TRUE, 0}, {TRUE, 1}, {FALSE, 0}};
    for (const auto& step : steps)
        EXPECT_EQ(ShowCursor(step.show), step.count);
}

TEST_F(CursorTest, SetCursorReturnsThePreviousShape)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(arrow, wait);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);  // shared
    EXPECT_EQ(SetCursor(arrow), nullptr);
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(SetCursor(nullptr), wait);
    EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(0x777)), nullptr);  // no such cursor: none
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_FALSE(DestroyCursor(arrow));  // system cursors stay
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_EQ(LoadCursorA(reinterpret_cast<HINSTANCE>(0x400000), IDC_ARROW), nullptr);
}

TEST_F(CursorTest, CursorsFromPicturesKeepTheirPixelsAndHotSpot)
{
    DWORD pixels[4 * 3];
    for (int i = 0; i < 12; ++i)
        pixels[i] = 0x80000000u | DWORD(i);
    HCURSOR cursor = CreateCursorFromPixels(4, 3, pixels, 16, 2, 1);
    ASSERT_NE(cursor, nullptr);
    auto data = ui::GetCursorData(cursor);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->frames.size(), 1u);
    EXPECT_EQ(data->frames[0].hotX, 2);
    EXPECT_EQ(data->frames[0].hotY, 1);
    EXPECT_EQ(Pixel(data->frames[0], 3, 2)[0], 11);
    EXPECT_EQ(Pixel(data->frames[0], 3, 2)[3], 0x80);
    SetCursor(cursor);
    EXPECT_TRUE(DestroyCursor(cursor));
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_FALSE(DestroyCursor(cursor));
    EXPECT_EQ(CreateCursorFromPixels(0, 3, pixels, 16, 0, 0), nullptr);
    EXPECT_EQ(CreateCursorFromPixels(4, 3, pixels, 8, 0, 0), nullptr);  // pitch shorter than a row
    EXPECT_EQ(CreateCursorFromPixels(4, 3, nullptr, 16, 0, 0), nullptr);
}

TEST_F(CursorTest, AnimatedCursorKeepsItsFramesAndTimes)
{
    DWORD a[4] = {1, 2, 3, 4};
    DWORD b[4] = {5, 6, 7, 8};
    CURSORFRAME frames[2] = {{2, 2, a, 8, 0, 0, 10}, {2, 2, b, 8, 1, 1, 20}};
    HCURSOR cursor = CreateAnimatedCursor(frames, 2);
    auto data = ui::GetCursorData(cursor);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->frames.size(), 2u);
    EXPECT_EQ(data->frames[1].jiffies, 20u);
    EXPECT_EQ(data->frames[1].hotX, 1);
    EXPECT_EQ(CreateAnimatedCursor(frames, 0), nullptr);
}

TEST_F(CursorTest, LoadsATrueColourCursorWithItsAlphaAndHotSpot)
{
    auto icon = IconFromImageMagick("-size 16x16 xc:none -fill '#00ff00' -draw 'rectangle 0,0 7,15'");
    if (icon.empty())
        GTEST_SKIP() << "ImageMagick's convert is not available";
    const std::string path = Write("Magic.cur", AsCursor(icon, 3, 9));
    HCURSOR cursor = LoadCursorFromFileA(WinPathFromHost(path).c_str());
    ASSERT_NE(cursor, nullptr);
    auto data = ui::GetCursorData(cursor);
    ASSERT_EQ(data->frames.size(), 1u);
    const auto& p = data->frames[0];
    EXPECT_EQ(p.width, 16);
    EXPECT_EQ(p.height, 16);
    EXPECT_EQ(p.hotX, 3);
    EXPECT_EQ(p.hotY, 9);
    for (int y : {0, 7, 15}) {
        const BYTE* in = Pixel(p, 2, y);  // inside the green half, top row first
        EXPECT_EQ(in[0], 0);
        EXPECT_EQ(in[1], 255);
        EXPECT_EQ(in[2], 0);
        EXPECT_EQ(in[3], 255);
        EXPECT_EQ(Pixel(p, 13, y)[3], 0);
    }
}

TEST_F(CursorTest, LoadsAPaletteCursorWithItsMask)
{
    auto icon = IconFromImageMagick("-size 16x8 xc:red -size 16x8 xc:blue -append -colors 2 -type Palette");
    if (icon.empty())
        GTEST_SKIP() << "ImageMagick's convert is not available";
    ASSERT_EQ(icon[6 + 6], 1);  // the icon's depth: one bit per pixel
    const std::string path = Write("Target.cur", AsCursor(icon, 8, 8));
    HCURSOR cursor = LoadCursorFromFileA(WinPathFromHost(path).c_str());
    ASSERT_NE(cursor, nullptr);
    const auto& p = ui::GetCursorData(cursor)->frames[0];
    EXPECT_EQ(Pixel(p, 5, 2)[2], 255);  // red on top
    EXPECT_EQ(Pixel(p, 5, 2)[0], 0);
    EXPECT_EQ(Pixel(p, 5, 12)[0], 255);  // blue below
    EXPECT_EQ(Pixel(p, 5, 12)[2], 0);
    EXPECT_EQ(Pixel(p, 5, 12)[3], 255);
}

TEST_F(CursorTest, LoadsAnAnimatedCursorInItsStepOrderAndRates)
{
    auto green = IconFromImageMagick("-size 8x8 xc:'#00ff00'");
    auto red = IconFromImageMagick("-size 8x8 xc:'#ff0000'");
    if (green.empty() || red.empty())
        GTEST_SKIP() << "ImageMagick's convert is not available";
    const auto ani = MakeAni({AsCursor(green, 1, 1), AsCursor(red, 2, 2)}, {1, 0, 1}, {5, 6, 7}, 30);
    HCURSOR cursor = LoadCursorFromFileA(WinPathFromHost(Write("AlarmFast.ani", ani)).c_str());
    ASSERT_NE(cursor, nullptr);
    const auto data = ui::GetCursorData(cursor);
    ASSERT_EQ(data->frames.size(), 3u);
    const int expectedRed[3] = {255, 0, 255};
    const DWORD expectedJiffies[3] = {5, 6, 7};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Pixel(data->frames[i], 4, 4)[2], expectedRed[i]) << i;
        EXPECT_EQ(data->frames[i].jiffies, expectedJiffies[i]) << i;
    }
    EXPECT_EQ(data->frames[0].hotX, 2);
    // Without rate and sequence chunks: the frames in order at the header's rate.
    const auto plain = MakeAni({AsCursor(green, 0, 0), AsCursor(red, 0, 0)}, {}, {}, 12);
    std::vector<ui::CursorPicture> frames;
    ASSERT_TRUE(ui::ParseCursorFile(plain.data(), plain.size(), frames));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].jiffies, 12u);
    EXPECT_EQ(Pixel(frames[1], 0, 0)[2], 255);
}

TEST_F(CursorTest, DamagedFilesGiveNoCursor)
{
    auto icon = IconFromImageMagick("-size 16x16 xc:'#123456'");
    if (icon.empty())
        GTEST_SKIP() << "ImageMagick's convert is not available";
    const auto cursor = AsCursor(icon, 0, 0);
    const auto ani = MakeAni({cursor, cursor}, {0, 1}, {}, 10);
    std::vector<ui::CursorPicture> frames;
    // Every cut of a good file is handled (ASan watches the reads); the whole file parses.
    for (const auto* file : {&cursor, &ani}) {
        for (size_t n = 0; n < file->size(); ++n)
            ui::ParseCursorFile(file->data(), n, frames);
        EXPECT_TRUE(ui::ParseCursorFile(file->data(), file->size(), frames));
    }
    struct Damage {
        size_t offset;
        BYTE value;
        const char* what;
    };
    const Damage damages[] = {
        {2, 3, "type neither icon nor cursor"},
        {4, 0, "no entries"},
        {6 + 12 + 2, 0x7F, "picture offset far past the end"},
        {22 + 5, 0x10, "width beyond any cursor"},
        {22 + 14, 3, "a depth that does not exist"},
        {22 + 16, 1, "compressed rows"},
    };
    for (const Damage& d : damages) {
        auto bad = cursor;
        bad[d.offset] = d.value;
        EXPECT_FALSE(ui::ParseCursorFile(bad.data(), bad.size(), frames)) << d.what;
    }
    auto badSequence = MakeAni({cursor}, {0, 5}, {}, 10);
    EXPECT_FALSE(ui::ParseCursorFile(badSequence.data(), badSequence.size(), frames)) << "step names no frame";
    // 1024 steps over one 128 x 128 frame would expand a small file to 64 MB.
    const auto big = AsCursor(IconFromImageMagick("-size 128x128 xc:blue"), 0, 0);
    ASSERT_FALSE(big.empty());
    auto expanding = MakeAni({big}, std::vector<DWORD>(1024, 0), {}, 10);
    EXPECT_FALSE(ui::ParseCursorFile(expanding.data(), expanding.size(), frames)) << "expands without bound";
    auto modest = MakeAni({big}, std::vector<DWORD>(64, 0), {}, 10);
    EXPECT_TRUE(ui::ParseCursorFile(modest.data(), modest.size(), frames));
    EXPECT_EQ(frames.size(), 64u);
    EXPECT_EQ(LoadCursorFromFileA(WinPathFromHost(m_dir + "/none.cur").c_str()), nullptr);
    EXPECT_EQ(LoadCursorFromFileA(WinPathFromHost(Write("empty.cur", {})).c_str()), nullptr);
}

}  // namespace
