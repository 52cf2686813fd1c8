// Shared by the DirectDraw tests: a headless desktop of a small size, a display object at
// the normal cooperative level, and pixel access through Lock.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ddraw/DDraw.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Window.h"

namespace ddtest {

inline LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefWindowProcA(h, m, w, l);
}

inline DDSURFACEDESC2 Desc()
{
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    return desc;
}

class DDrawTest : public ::testing::Test {
protected:
    static const int kWidth = 64;
    static const int kHeight = 48;

    void SetUp() override
    {
        DESKTOPSETTINGS settings{kWidth, kHeight, 0, 0, FALSE, TRUE, nullptr};
        ASSERT_TRUE(DesktopInit(&settings));
        HeadlessReset();
        WNDCLASSA cls{};
        cls.lpfnWndProc = PlainProc;
        cls.lpszClassName = "DDrawTestWindow";
        RegisterClassA(&cls);
        IDirectDraw* first = nullptr;
        ASSERT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
        ASSERT_EQ(first->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
        ASSERT_EQ(first->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&m_dd)), DD_OK);
        first->Release();
    }
    void TearDown() override
    {
        if (m_dd)
            m_dd->Release();
        HeadlessReset();
    }

    IDirectDrawSurface4* Make(int width, int height)
    {
        DDSURFACEDESC2 desc = Desc();
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = DWORD(width);
        desc.dwHeight = DWORD(height);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        IDirectDrawSurface4* surface = nullptr;
        EXPECT_EQ(m_dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
        return surface;
    }
    IDirectDrawSurface4* MakePrimary()
    {
        DDSURFACEDESC2 desc = Desc();
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        IDirectDrawSurface4* surface = nullptr;
        EXPECT_EQ(m_dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
        return surface;
    }
    HWND Window(int x, int y, int w, int h, bool visible = true)
    {
        return CreateWindowExA(0, "DDrawTestWindow", "w", WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, w, h,
                               nullptr, nullptr, nullptr, nullptr);
    }

    IDirectDraw4* m_dd = nullptr;
};

// Every pixel of a surface, row by row.
inline std::vector<DWORD> Pixels(IDirectDrawSurface4* s)
{
    DDSURFACEDESC2 desc = Desc();
    std::vector<DWORD> out;
    if (s->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK)
        return out;
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        const DWORD* row = reinterpret_cast<const DWORD*>(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch);
        out.insert(out.end(), row, row + desc.dwWidth);
    }
    s->Unlock(nullptr);
    return out;
}

inline DWORD Pixel(IDirectDrawSurface4* s, int x, int y)
{
    DDSURFACEDESC2 desc = Desc();
    RECT one{x, y, x + 1, y + 1};
    if (s->Lock(&one, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK)
        return 0xDEADBEEF;
    DWORD v = *static_cast<DWORD*>(desc.lpSurface);
    s->Unlock(nullptr);
    return v;
}

// Sets each pixel to f(x, y).
template <class F>
void Paint(IDirectDrawSurface4* s, F f)
{
    DDSURFACEDESC2 desc = Desc();
    ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch);
        for (DWORD x = 0; x < desc.dwWidth; ++x)
            row[x] = f(int(x), int(y));
    }
    s->Unlock(nullptr);
}

inline void Fill(IDirectDrawSurface4* s, DWORD value)
{
    Paint(s, [value](int, int) { return value; });
}

// A distinct value for every pixel of a source.
inline DWORD Tag(int x, int y)
{
    return 0xFF000000u | DWORD(x) << 8 | DWORD(y);
}

}  // namespace ddtest
