// Shared by the display engine's picture tests: a headless desktop with a window, the
// display object connected to it, a temporary folder for picture files, and pixel access.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "img/Bitmap.h"
#include "img/Jpeg.h"
#include "img/Png.h"
#include "img/Stream.h"
#include "platform/mfc/File.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Window.h"

namespace picturetest {

// Moves the headless clock on from another thread while it lives, for the waits that
// watch the clock on this one (movements, animations played to their end).
class ClockDriver {
public:
    explicit ClockDriver(DWORD step = 5)
        : m_thread([this, step] {
              while (!m_stop) {
                  HeadlessAdvanceClock(step);
                  std::this_thread::sleep_for(std::chrono::microseconds(200));
              }
          })
    {
    }
    ~ClockDriver()
    {
        m_stop = true;
        m_thread.join();
    }
    ClockDriver(const ClockDriver&) = delete;
    ClockDriver& operator=(const ClockDriver&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct Rgba {
    BYTE r, g, b, a;
};

inline LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefWindowProcA(h, m, w, l);
}

// A surface pixel as stored: blue in the low byte, the fourth byte on top.
inline DWORD Bgr(BYTE r, BYTE g, BYTE b)
{
    return DWORD(b) | DWORD(g) << 8 | DWORD(r) << 16;
}

inline DWORD At(CDirectDrawSurface* s, int x, int y)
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

// The colour bytes only.
inline DWORD Colour(CDirectDrawSurface* s, int x, int y)
{
    return At(s, x, y) & 0x00FFFFFF;
}

inline void Fill(CDirectDrawSurface* s, DWORD value, const RECT* area = nullptr)
{
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = value;
    RECT all{0, 0, s->GetWidth(), s->GetHeight()};
    s->GetSurface()->Blt(const_cast<RECT*>(area ? area : &all), nullptr, nullptr, DDBLT_COLORFILL, &fx);
}

// Whether every pixel of the area has the colour (colour bytes only).
inline bool AreaIs(CDirectDrawSurface* s, RECT area, DWORD colour)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (Colour(s, x, y) != (colour & 0x00FFFFFF))
                return false;
    return true;
}

inline void WriteFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline void Put16(std::vector<BYTE>& v, unsigned x)
{
    v.push_back(BYTE(x));
    v.push_back(BYTE(x >> 8));
}
inline void Put32(std::vector<BYTE>& v, unsigned x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A Windows bitmap file written here byte by byte: 24 bits, bottom-up rows.
inline void WriteBmp24(const std::string& path, int w, int h, std::function<COLORREF(int, int)> pixel)
{
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<BYTE> v;
    Put16(v, 0x4D42);
    Put32(v, unsigned(54 + stride * h));
    Put32(v, 0);
    Put32(v, 54);
    Put32(v, 40);
    Put32(v, unsigned(w));
    Put32(v, unsigned(h));
    Put16(v, 1);
    Put16(v, 24);
    for (int i = 0; i < 6; ++i)
        Put32(v, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            COLORREF c = pixel(x, y);
            v.push_back(GetBValue(c));
            v.push_back(GetGValue(c));
            v.push_back(GetRValue(c));
        }
        for (int k = w * 3; k < stride; ++k)
            v.push_back(0);
    }
    WriteFile(path, v);
}

// An indexed bitmap file: 8 bits, the given palette (red, green, blue), bottom-up rows.
inline void WriteBmp8(const std::string& path, int w, int h, const std::vector<COLORREF>& palette,
                      std::function<BYTE(int, int)> index)
{
    const int stride = (w + 3) / 4 * 4;
    const unsigned offset = 54 + 4 * 256;
    std::vector<BYTE> v;
    Put16(v, 0x4D42);
    Put32(v, unsigned(offset + stride * h));
    Put32(v, 0);
    Put32(v, offset);
    Put32(v, 40);
    Put32(v, unsigned(w));
    Put32(v, unsigned(h));
    Put16(v, 1);
    Put16(v, 8);
    Put32(v, 0);
    Put32(v, 0);
    Put32(v, 0);
    Put32(v, 0);
    Put32(v, 256);
    Put32(v, 0);
    for (int i = 0; i < 256; ++i) {
        COLORREF c = i < int(palette.size()) ? palette[size_t(i)] : 0;
        v.push_back(GetBValue(c));
        v.push_back(GetGValue(c));
        v.push_back(GetRValue(c));
        v.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x)
            v.push_back(index(x, y));
        for (int k = w; k < stride; ++k)
            v.push_back(0);
    }
    WriteFile(path, v);
}

// A 32-bit picture with alpha, written by the PNG encoder.
inline void WritePng32(const std::string& path, int w, int h, std::function<Rgba(int, int)> pixel)
{
    ImgBitmap image(w, h, 32, FALSE);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba p = pixel(x, y);
            BYTE* q = image.GetBody()->Row(y) + 4 * x;
            q[0] = p.b, q[1] = p.g, q[2] = p.r, q[3] = p.a;
        }
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    FileOutputStream stream(&file);
    ImgFileInfo info;
    info.png.depth = 32;
    PngEncoder().Write(&image, &stream, &info);
    file.Close();
}

inline void WriteJpeg(const std::string& path, int w, int h, COLORREF colour)
{
    ImgBitmap image(w, h, 24, FALSE);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* q = image.GetBody()->Row(y) + 3 * x;
            q[0] = GetBValue(colour), q[1] = GetGValue(colour), q[2] = GetRValue(colour);
        }
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    FileOutputStream stream(&file);
    JpegEncoder().Write(&image, &stream, nullptr);
    file.Close();
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/display-picture-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        StartDisplay(1024, 768);
    }
    void TearDown() override
    {
        StopDisplay();
        CDirectDraw::SetCursorHooks(nullptr);
        CMedium::SetScreenSize(1024, 768);
        CMedium::SetMainPath("");
        CMedium::SetLessonPath("");
        CMedium::SetHardDiskPath("");
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    void StartDisplay(int width, int height)
    {
        StartDisplayWithoutBackBuffer(width, height);
        CDirectDraw::SelectBackBuffer();
    }
    void StartDisplayWithoutBackBuffer(int width = 1024, int height = 768)
    {
        StopDisplay();
        DESKTOPSETTINGS settings{width, height, 0, 0, FALSE, TRUE, nullptr};
        ASSERT_TRUE(DesktopInit(&settings));
        HeadlessReset();
        WNDCLASSA cls{};
        cls.lpfnWndProc = PlainProc;
        cls.lpszClassName = "PictureTestWindow";
        RegisterClassA(&cls);
        m_window = CreateWindowExA(0, "PictureTestWindow", "screen", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        m_display = new CDirectDraw;
        int w = 0, h = 0, depth = 0;
        ASSERT_TRUE(CDirectDraw::Connect(m_window, &w, &h, &depth));
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        ASSERT_EQ(depth, 32);
        CMedium::SetScreenSize(width, height);
    }
    void StopDisplay()
    {
        delete m_display;
        m_display = nullptr;
        if (m_window)
            DestroyWindow(m_window);
        m_window = nullptr;
        HeadlessReset();
    }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    std::string m_dir;
    HWND m_window = nullptr;
    CDirectDraw* m_display = nullptr;
};

}  // namespace picturetest
