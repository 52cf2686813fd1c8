#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DialogSupport.h"
#include "platform/dialogs/Draw.h"
#include "platform/dialogs/Icons.h"
#include "platform/dialogs/ImageList.h"
#include "platform/dialogs/Paint.h"
#include "platform/gdi/Draw.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/CursorData.h"
#include "platform/win/Resource.h"

using namespace dialogtest;

namespace {

// Fills its client area with its colour when it paints, and counts its paints and erases.
class CPainter : public CWnd {
public:
    explicit CPainter(COLORREF color) : m_color(color) {}
    int paints = 0;
    int erasesWithDc = 0;
    void OnPaint() override
    {
        ++paints;
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, m_color);
    }
    BOOL OnEraseBkgnd(CDC* dc) override
    {
        if (dc)
            ++erasesWithDc;
        return TRUE;
    }

private:
    COLORREF m_color;
};

class Painting : public ::testing::Test {
protected:
    void SetUp() override { HeadlessReset(); }
    void TearDown() override
    {
        SetProgramResourceFile(std::string());
        HeadlessReset();
    }
};

}  // namespace

TEST_F(Painting, ParentPaintsUnderItsChildrenAndTheyRepaintAfterIt)
{
    CPainter parent(RGB(200, 0, 0)), child(RGB(0, 0, 200));
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "P", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "C", WS_VISIBLE, CRect(10, 10, 30, 30), &parent, 1));
    parent.UpdateWindow();
    EXPECT_EQ(dialogs::PixelAt(parent.m_hWnd, 5, 5), RGB(200, 0, 0));
    EXPECT_EQ(dialogs::PixelAt(parent.m_hWnd, 15, 15), RGB(0, 0, 200));
    EXPECT_EQ(dialogs::PixelAt(child.m_hWnd, 0, 0), RGB(0, 0, 200));
    EXPECT_GE(parent.erasesWithDc, 1);

    // Invalidating the parent alone repaints the child it covers, after the parent.
    const int childPaints = child.paints;
    parent.Invalidate(TRUE);
    parent.UpdateWindow();
    EXPECT_EQ(child.paints, childPaints + 1);
    EXPECT_EQ(dialogs::PixelAt(parent.m_hWnd, 15, 15), RGB(0, 0, 200));

    // A parent that clips its children leaves them alone.
    parent.ModifyStyle(0, WS_CLIPCHILDREN);
    parent.Invalidate(TRUE);
    parent.UpdateWindow();
    EXPECT_EQ(child.paints, childPaints + 1);
    EXPECT_EQ(dialogs::PixelAt(parent.m_hWnd, 15, 15), RGB(0, 0, 200));
    child.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(Painting, ChildDrawingStaysInsideItsParent)
{
    CPainter parent(RGB(1, 2, 3)), child(RGB(250, 250, 0));
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "P", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    // Half outside the parent's client area.
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "C", WS_VISIBLE, CRect(40, 40, 80, 80), &parent, 1));
    parent.UpdateWindow();
    EXPECT_EQ(dialogs::PixelAt(parent.m_hWnd, 45, 45), RGB(250, 250, 0));
    EXPECT_EQ(dialogs::PixelAt(parent.m_hWnd, 35, 35), RGB(1, 2, 3));
    EXPECT_EQ(dialogs::PixelAt(parent.m_hWnd, 60, 60), CLR_INVALID);  // outside the picture
    child.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(Painting, SizeGripDrawsThreeRidgesInTheCorner)
{
    CPainter window(RGB(0, 0, 0));
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "W", WS_POPUP | WS_VISIBLE, 0, 0, 16, 16, nullptr, nullptr));
    window.UpdateWindow();
    CClientDC dc(&window);
    RECT grip{0, 0, 16, 16};
    DrawFrameControl(dc.GetSafeHdc(), &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW),
                   face = GetSysColor(COLOR_BTNFACE);
    // Line k runs from (16 - k, 15) up to (15, 16 - k): k = 1, 5, 9 light, the two after each shadow.
    EXPECT_EQ(dc.GetPixel(15, 15), light);
    EXPECT_EQ(dc.GetPixel(14, 15), shadow);
    EXPECT_EQ(dc.GetPixel(11, 15), light);
    EXPECT_EQ(dc.GetPixel(0, 0), face);
    EXPECT_EQ(dc.GetPixel(12, 15), face);  // between the ridges
}

namespace {

// A 24-bit bottom-up DIB of 2 x 2 pixels: blue, green / red, white (top row first on screen).
std::string TinyDib()
{
    std::string dib(40, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            dib[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(0, 40);
    put32(4, 2);
    put32(8, 2);
    dib[12] = 1;
    dib[14] = 24;
    // Rows are 8 bytes (6 padded to 4); bottom row first: red, white.
    const unsigned char rows[] = {0, 0, 255, 255, 255, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
    dib.append(reinterpret_cast<const char*>(rows), sizeof rows);
    return dib;
}

// An icon picture of the given size, all pixels of one colour, opaque.
std::string IconPicture(int size, unsigned char blue)
{
    std::string dib(40, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            dib[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(0, 40);
    put32(4, uint32_t(size));
    put32(8, uint32_t(size * 2));
    dib[12] = 1;
    dib[14] = 32;
    for (int i = 0; i < size * size; ++i)
        dib += std::string{char(blue), 0, 0, char(255)};
    dib.append(size_t(((size + 31) / 32) * 4 * size), '\0');
    return dib;
}

std::string ResourceFile(const std::vector<std::tuple<int, int, std::string>>& items)
{
    std::string out = "TVRS";
    auto put16 = [&](unsigned v) {
        out += char(v & 0xFF);
        out += char(v >> 8);
    };
    auto put32 = [&](unsigned v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    put16(1);
    put16(unsigned(items.size()));
    unsigned offset = unsigned(8 + 12 * items.size());
    for (const auto& [type, id, data] : items) {
        put16(unsigned(type));
        put16(unsigned(id));
        put32(offset);
        put32(unsigned(data.size()));
        offset += unsigned(data.size());
    }
    for (const auto& item : items)
        out += std::get<2>(item);
    return out;
}

std::string GroupIcon(const std::vector<std::pair<int, int>>& entries)  // size, icon id
{
    std::string dir{0, 0, 1, 0, char(entries.size()), 0};
    for (auto [size, id] : entries) {
        dir += std::string{char(size), char(size), 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, char(id), 0};
    }
    return dir;
}

}  // namespace

TEST_F(Painting, BitmapsAndIconsComeFromTheResourceFile)
{
    TempFolder folder;
    folder.Write("prog.res", ResourceFile({{2, 164, TinyDib()},
                                           {3, 1, IconPicture(16, 10)},
                                           {3, 2, IconPicture(32, 20)},
                                           {14, 128, GroupIcon({{16, 1}, {32, 2}})},
                                           {2, 99, TinyDib().substr(0, 50)}}));
    SetProgramResourceFile(folder.Host("prog.res"));

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(164));
    BITMAP info{};
    bitmap.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(99)), nullptr);  // its pixels are cut short

    struct Case {
        int asked;
        int size;
        BYTE blue;
    } cases[] = {{16, 16, 10}, {32, 32, 20}, {20, 20, 10}, {24, 24, 20}};  // nearest picture, the larger on a tie
    for (const Case& c : cases) {
        HICON icon = HICON(LoadImageA(nullptr, MAKEINTRESOURCEA(128), IMAGE_ICON, c.asked, c.asked, 0));
        ASSERT_NE(icon, nullptr) << c.asked;
        auto data = ui::GetCursorData(icon);
        ASSERT_TRUE(data && !data->frames.empty());
        EXPECT_EQ(data->frames[0].width, c.size);
        EXPECT_EQ(data->frames[0].pixels[0], c.blue) << c.asked;
        EXPECT_EQ(data->frames[0].pixels[3], 255);
        DestroyIcon(icon);
    }
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(129)), nullptr);
}

TEST_F(Painting, ImageListCutsAStripAndLeavesTheMaskColourOut)
{
    // Three pictures of 2 x 1 pixels: magenta is the mask colour.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 6;
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP strip = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(strip, nullptr);
    const DWORD pixels[6] = {0xFF00FF, 0x0000FF, 0x00FF00, 0xFF00FF, 0x123456, 0x654321};
    std::memcpy(bits, pixels, sizeof pixels);
    CImageList list;
    ASSERT_TRUE(list.Create(2, 1, ILC_MASK | ILC_COLOR8, 0, 4));
    CBitmap bitmap;
    bitmap.Attach(strip);
    EXPECT_EQ(list.Add(&bitmap, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 3);
    std::vector<BYTE> bgra;
    int w = 0, h = 0;
    ASSERT_TRUE(dialogs::ImageListPicture(list, 0, bgra, w, h));
    EXPECT_EQ(bgra[3], 0);    // magenta: left out
    EXPECT_EQ(bgra[4], 0xFF);  // blue byte of 0x0000FF
    EXPECT_EQ(bgra[7], 255);
    ASSERT_TRUE(dialogs::ImageListPicture(list, 1, bgra, w, h));
    EXPECT_EQ(bgra[3], 255);
    EXPECT_EQ(bgra[7], 0);
    EXPECT_FALSE(dialogs::ImageListPicture(list, 3, bgra, w, h));
}
