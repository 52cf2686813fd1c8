#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/services/Globals.h"
#include "display/DirectDraw.h"
#include "display/Text.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Window.h"
#include "platform/win/Path.h"

namespace {

const int kWidth = 640;
const int kHeight = 480;

LOGFONTA LogFontOf(CFont* font)
{
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    font->GetLogFont(&lf);
    return lf;
}

// A display object that is not connected, reporting a screen width, and the level set,
// for the font tests; both are put back afterwards.
class FontsAt {
public:
    FontsAt(int level, int width) : m_level(GetCurrentWorld())
    {
        SetCurrentWorld(level);
        m_display.m_width = width;
        g_fontMap.DeleteAll();
    }
    ~FontsAt()
    {
        g_fontMap.DeleteAll();
        SetCurrentWorld(m_level);
    }
    FontsAt(const FontsAt&) = delete;
    FontsAt& operator=(const FontsAt&) = delete;

private:
    int m_level;
    CDirectDraw m_display;
};

}  // namespace

TEST(TextFonts, KeysPackStyleSizeItalicAndBoldAndMinusOneKeepsAByte)
{
    FontsAt fonts(1, 1024);
    DWORD key = 0;
    CFont* font = CText::GetFont(2, 1, 0, 1, &key);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(key, 0x01000201u);
    EXPECT_EQ(CText::GetFont(2, 1, 0, 1, nullptr), font);  // the same shared font
    EXPECT_EQ(CText::GetFont(-1, -1, -1, -1, &key), font);
    EXPECT_EQ(key, 0x01000201u);
    EXPECT_NE(CText::GetFont(-1, -1, 1, -1, &key), font);
    EXPECT_EQ(key, 0x01010201u);
    // Without a key the -1 bytes come from 0.
    DWORD none = 0;
    CText::GetFont(-1, 1, -1, -1, nullptr);
    EXPECT_EQ(g_fontMap.Lookup(0x00000001), CText::GetFont(0, 1, 0, 0, &none));
    EXPECT_EQ(none, 0x00000001u);
    EXPECT_EQ(g_fontMap.GetCount(), 3);
}

TEST(TextFonts, FacesWeightsAndHeightsFollowTheLevel)
{
    struct Case {
        int level, width, sizeIndex, style, bold;
        const char* face;
        int height, weight;
    };
    const Case cases[] = {
        {1, 1024, 2, 1, 0, "Arial Rounded MT", 48, FW_NORMAL},
        {1, 800, 2, 0, 0, "Spumoni", 46, FW_NORMAL},
        {1, 640, 2, 1, 1, "Arial Rounded MT", 44, FW_BOLD},
        {1, 640, 0, 1, 0, "Arial Rounded MT", 14, FW_NORMAL},
        {2, 1024, 1, 1, 0, "Sassoon Infant", 36, FW_NORMAL},
        {2, 1024, 4, 0, 0, "Curlz MT", 198, FW_NORMAL},
        {3, 1024, 1, 1, 0, "Courier New", 24, FW_BOLD},  // every font is bold at level 3...
        {3, 1024, 3, 0, 0, "Sabotage", 96, FW_BOLD},
        {3, 640, 16, 1, -2, "Courier New", 16, FW_NORMAL},  // ...unless bold is neither 0 nor 1
        {3, 1024, 7, 1, 0, "Courier New", 7, FW_BOLD},     // another index is the height, unadjusted
        {2, 640, 7, 1, 0, "Sassoon Infant", 7, FW_NORMAL},
        {4, 640, 2, 1, 0, "", 0, FW_NORMAL},  // no such level: the default face and height
    };
    for (const Case& c : cases) {
        FontsAt fonts(c.level, c.width);
        LOGFONTA lf = LogFontOf(CText::GetFont(c.sizeIndex, c.style, 0, c.bold, nullptr));
        EXPECT_STREQ(lf.lfFaceName, c.face) << c.level << " " << c.sizeIndex;
        EXPECT_EQ(lf.lfHeight, c.height) << c.level << " " << c.sizeIndex << " at " << c.width;
        EXPECT_EQ(lf.lfWeight, c.weight) << c.level << " " << c.sizeIndex;
        EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(lf.lfOutPrecision, OUT_TT_ONLY_PRECIS);
        EXPECT_EQ(lf.lfQuality, ANTIALIASED_QUALITY);
        EXPECT_EQ(lf.lfItalic, 0);
        EXPECT_EQ(lf.lfWidth, 0);
    }
    FontsAt fonts(1, 1024);
    EXPECT_EQ(LogFontOf(CText::GetFont(0, 1, 1, 0, nullptr)).lfItalic, 1);
}

TEST(TextFonts, ScreenWidthAdjustsSizes)
{
    struct Case {
        int width, size, adjusted;
    };
    const Case cases[] = {{1024, 20, 20}, {1280, 20, 20}, {1023, 20, 18}, {800, 20, 18}, {799, 20, 16}, {640, 20, 16}};
    for (const Case& c : cases) {
        FontsAt fonts(1, c.width);
        EXPECT_EQ(AdjustFontSize(c.size), c.adjusted) << c.width;
    }
}

TEST(TextObject, ConstructionScalesThePositionAndTheSettersChangeOneByte)
{
    FontsAt fonts(1, 1024);
    CMedium::SetScreenSize(512, 384);
    CText text("Hello", 100, 200, 1, 1, false, true);
    EXPECT_EQ(text.m_color, COLORREF(0x000E82F0));
    EXPECT_EQ(text.m_backgroundMode, TRANSPARENT);
    EXPECT_EQ(text.m_position, CPoint(50, 100));
    EXPECT_EQ(text.m_fontKey, 0x01000101u);
    EXPECT_STREQ(text.GetRuntimeClass()->m_lpszClassName, "CText");
    text.SetFontSize(3);
    EXPECT_EQ(text.m_fontKey, 0x01000301u);
    text.SetFontStyle(0);
    EXPECT_EQ(text.m_fontKey, 0x01000300u);
    text.SetItalic(true);
    EXPECT_EQ(text.m_fontKey, 0x01010300u);
    text.SetBold(false);
    EXPECT_EQ(text.m_fontKey, 0x00010300u);
    EXPECT_NE(g_fontMap.Lookup(0x00010300u), nullptr);
    CMedium::SetScreenSize(1024, 768);
}

namespace {

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/text-fonts-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string Host(const std::string& name) const { return m_path + "/" + name; }
    CString Win(const std::string& name) const { return CString(WinPathFromHost(Host(name)).c_str()); }

private:
    std::string m_path;
};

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

}  // namespace

TEST(TextObject, InstallFontsMakesTheResourceFileOnceAndAddsTheFont)
{
    TempFolder folder;
    const char family[] = "DejaVu Math TeX Gyre";
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf", folder.Host("Tovi_Math.ttf"));
    CText::InstallFonts(folder.Win("Missing.ttf"));
    EXPECT_FALSE(std::filesystem::exists(folder.Host("Missing.fot")));

    CText::InstallFonts(folder.Win("Tovi_Math.ttf"));
    ASSERT_TRUE(std::filesystem::exists(folder.Host("Tovi_Math.fot")));
    EXPECT_EQ(FaceFor(family), family);
    auto written = std::filesystem::last_write_time(folder.Host("Tovi_Math.fot"));
    std::filesystem::resize_file(folder.Host("Tovi_Math.fot"), 0);
    CText::InstallFonts(folder.Win("Tovi_Math.ttf"));
    EXPECT_EQ(std::filesystem::file_size(folder.Host("Tovi_Math.fot")), 0u);  // not made again
    (void)written;

    // Installed twice: two removals take it away.
    EXPECT_TRUE(RemoveFontResourceA(folder.Win("Tovi_Math.ttf")));
    EXPECT_EQ(FaceFor(family), family);
    EXPECT_TRUE(RemoveFontResourceA(folder.Win("Tovi_Math.ttf")));
    EXPECT_NE(FaceFor(family), family);
}

namespace {

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefWindowProcA(h, m, w, l);
}

DWORD At(CDirectDrawSurface* s, int x, int y)
{
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    RECT one{x, y, x + 1, y + 1};
    if (s->Lock(&one, &desc, DDLOCK_WAIT | DDLOCK_READONLY) != DD_OK)
        return 0xDEADBEEF;
    DWORD v = *static_cast<DWORD*>(desc.lpSurface);
    s->Unlock(nullptr);
    return v;
}

void Fill(CDirectDrawSurface* s, DWORD value)
{
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = value;
    RECT all{0, 0, s->GetWidth(), s->GetHeight()};
    s->GetSurface()->Blt(&all, nullptr, nullptr, DDBLT_COLORFILL, &fx);
}

// The same text drawn by DrawText into a memory DC of the screen's size: what the
// surface should show.
std::vector<DWORD> Expected(DWORD background, CFont* font, COLORREF colour, const char* text, RECT box)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    std::vector<DWORD> pixels(size_t(kWidth) * kHeight, background);
    std::memcpy(bits, pixels.data(), pixels.size() * 4);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    HGDIOBJ oldFont = SelectObject(dc, font->m_hObject);
    DrawTextA(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    std::memcpy(pixels.data(), bits, pixels.size() * 4);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

class TextDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DESKTOPSETTINGS settings{kWidth, kHeight, 0, 0, FALSE, TRUE, nullptr};
        DesktopInit(&settings);
    }
    void SetUp() override
    {
        WNDCLASSA cls{};
        cls.lpszClassName = "TextDrawingTest";
        cls.lpfnWndProc = PlainProc;
        RegisterClassA(&cls);
        m_window = CreateWindowExA(0, "TextDrawingTest", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                   nullptr, nullptr, nullptr);
        m_display = std::make_unique<CDirectDraw>();
        int width = 0, height = 0, depth = 0;
        ASSERT_TRUE(CDirectDraw::Connect(m_window, &width, &height, &depth));
        CDirectDraw::CreateBackBuffer();
        CDirectDraw::SelectBackBuffer();
        CMedium::SetScreenSize(width, height);
        g_fontMap.DeleteAll();
    }
    void TearDown() override
    {
        g_fontMap.DeleteAll();
        CMedium::SetScreenSize(1024, 768);
        m_display.reset();
        DestroyWindow(m_window);
    }

    HWND m_window = nullptr;
    std::unique_ptr<CDirectDraw> m_display;
};

}  // namespace

TEST_F(TextDrawing, DrawsCentredOnOneLineInTheScaledBoxOnTheTargetSurface)
{
    CDirectDrawSurface* back = GetBackBuffer();
    Fill(back, 0x5A203040);
    CText text("Bonjour \xE9t\xE9", 0, 0, 0, 1, false, false);
    ASSERT_TRUE(text.Draw(100, 200, 400, 100));
    // Design (100, 200) and 400 x 100 at 640 x 480: (63, 125), 250 x 63.
    EXPECT_EQ(text.m_position, CPoint(63, 125));
    std::vector<DWORD> expected = Expected(0x5A203040, CText::GetFont(-1, -1, -1, -1, &text.m_fontKey),
                                           text.m_color, text.m_text, RECT{63, 125, 63 + 250, 125 + 63});
    int differing = 0, inked = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            DWORD v = At(back, x, y);
            ASSERT_EQ(v >> 24, 0x5Au);  // the fourth byte is never written
            if (v != expected[size_t(y) * kWidth + size_t(x)])
                ++differing;
            if (v != 0x5A203040)
                ++inked;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 100);
}

TEST_F(TextDrawing, ABoxOfNoSizeIsTheTextExtentAndNegativeCoordinatesKeepThePlace)
{
    CDirectDrawSurface* back = GetBackBuffer();
    Fill(back, 0x00FFFFFF);
    CText text("Hi", 320, 240, 1, 1, false, false);
    EXPECT_EQ(text.m_position, CPoint(200, 150));
    ASSERT_TRUE(text.Draw(-1, -1, 0, 0));
    EXPECT_EQ(text.m_position, CPoint(200, 150));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, CText::GetFont(-1, -1, -1, -1, &text.m_fontKey)->m_hObject);
    SIZE extent;
    GetTextExtentPoint32A(dc, "Hi", 2, &extent);
    SelectObject(dc, old);
    DeleteDC(dc);
    std::vector<DWORD> expected =
        Expected(0x00FFFFFF, CText::GetFont(-1, -1, -1, -1, &text.m_fontKey), text.m_color, "Hi",
                 RECT{200, 150, 200 + extent.cx, 150 + extent.cy});
    for (int y = 140; y < 200; ++y)
        for (int x = 190; x < 260; ++x)
            ASSERT_EQ(At(back, x, y), expected[size_t(y) * kWidth + size_t(x)]) << x << "," << y;
}

TEST_F(TextDrawing, OpaqueTextTakesThePixelAtItsPlaceAsBackground)
{
    CDirectDrawSurface* back = GetBackBuffer();
    Fill(back, 0x00FFFFFF);
    RECT spot{0, 0, 1, 1};
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0x000000FF;  // blue where the text starts
    spot = RECT{150, 100, 151, 101};
    back->GetSurface()->Blt(&spot, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    CText text("MM", 0, 0, 1, 1, false, false);
    text.m_backgroundMode = OPAQUE;
    ASSERT_TRUE(text.Draw(240, 160, 0, 0));  // (150, 100) on the screen
    EXPECT_EQ(At(back, 151, 100) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(At(back, 151, 101) & 0xFFFFFF, 0x0000FFu);
}

TEST(TextObjectWithoutDisplay, DrawIsRefusedWithoutATargetSurface)
{
    ASSERT_EQ(g_pDirectDraw, nullptr);
    CText text("Hi", 0, 0, 0, 1, false, false);
    EXPECT_FALSE(text.Draw(0, 0, 10, 10));
    g_fontMap.DeleteAll();
}

TEST_F(TextDrawing, ALineOfTextStaysOneLineCentredOnItsBoxEvenWiderThanIt)
{
    CDirectDrawSurface* back = GetBackBuffer();
    Fill(back, 0x00FFFFFF);
    // A box far narrower than the text, centred on (320, 240).
    const CRect box(290, 220, 350, 260);
    ASSERT_TRUE(DrawLineOfText(back, "What colour is the magic cat", box, 20, RGB(0, 0, 0)));
    const int cell = std::abs(int(LogFontOf(CText::GetFont(20, 1, 0, 0, nullptr)).lfHeight));
    int top = kHeight, bottom = -1, left = kWidth, right = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if ((At(back, x, y) & 0xFFFFFF) != 0xFFFFFFu) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0) << "nothing drawn";
    // One line: the ink is no taller than a cell, and the cell is centred on the box.
    EXPECT_LT(bottom - top, cell);
    EXPECT_GE(top, 240 - cell / 2 - 1);
    EXPECT_LE(bottom, 240 + cell / 2 + 1);
    // Not clipped, and spread evenly on both sides of the box.
    EXPECT_LT(left, box.left - 40);
    EXPECT_GT(right, box.right + 40);
    EXPECT_NEAR((left + right) / 2, 320, 6);
    EXPECT_FALSE(DrawLineOfText(nullptr, "x", box, 20, RGB(0, 0, 0)));
}
