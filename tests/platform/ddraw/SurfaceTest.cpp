#include "DDrawTestSupport.h"

#include "platform/gdi/Gdi.h"

using namespace ddtest;

namespace {

class DDrawSurfaceTest : public DDrawTest {};

TEST_F(DDrawSurfaceTest, LockGivesRowsAPitchApart)
{
    IDirectDrawSurface4* s = Make(5, 3);
    DDSURFACEDESC2 desc = Desc();
    ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(desc.dwWidth, 5u);
    EXPECT_EQ(desc.dwHeight, 3u);
    EXPECT_GE(desc.lPitch, 5 * 4);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 32u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, 0x00FF0000u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwBBitMask, 0x000000FFu);
    BYTE* bits = static_cast<BYTE*>(desc.lpSurface);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            reinterpret_cast<DWORD*>(bits + y * desc.lPitch)[x] = Tag(x, y);
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);

    // A rectangle's lock starts at its top-left pixel, rows still a pitch apart.
    RECT part{2, 1, 4, 3};
    DDSURFACEDESC2 inner = Desc();
    ASSERT_EQ(s->Lock(&part, &inner, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    EXPECT_EQ(inner.lPitch, desc.lPitch);
    EXPECT_EQ(*static_cast<DWORD*>(inner.lpSurface), Tag(2, 1));
    EXPECT_EQ(reinterpret_cast<DWORD*>(static_cast<BYTE*>(inner.lpSurface) + inner.lPitch)[1], Tag(3, 2));
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);
    s->Release();
}

TEST_F(DDrawSurfaceTest, LockRefusesBadArguments)
{
    IDirectDrawSurface4* s = Make(4, 4);
    DDSURFACEDESC2 desc = Desc();
    desc.dwSize = 12;
    EXPECT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DDERR_INVALIDPARAMS);
    desc = Desc();
    RECT outside{2, 2, 5, 3};
    EXPECT_EQ(s->Lock(&outside, &desc, 0, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(s->IsLost(), DD_OK);
    EXPECT_EQ(s->Restore(), DD_OK);
    s->Release();
}

TEST_F(DDrawSurfaceTest, BltFastCopiesAllFourBytes)
{
    IDirectDrawSurface4* src = Make(4, 4);
    IDirectDrawSurface4* dst = Make(8, 8);
    Paint(src, Tag);
    Fill(dst, 0x11223344);
    RECT from{1, 1, 3, 4};
    ASSERT_EQ(dst->BltFast(5, 2, src, &from, DDBLTFAST_WAIT), DD_OK);
    std::vector<DWORD> p = Pixels(dst);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 5 && x < 7 && y >= 2 && y < 5;
            EXPECT_EQ(p[size_t(y * 8 + x)], inside ? Tag(x - 4, y - 1) : 0x11223344u) << x << "," << y;
        }
    src->Release();
    dst->Release();
}

TEST_F(DDrawSurfaceTest, BltFastRefusesRectanglesOutsideEitherSurface)
{
    IDirectDrawSurface4* src = Make(4, 4);
    IDirectDrawSurface4* dst = Make(8, 8);
    RECT tooBig{0, 0, 5, 4};
    EXPECT_EQ(dst->BltFast(0, 0, src, &tooBig, 0), DDERR_INVALIDRECT);
    EXPECT_EQ(dst->BltFast(5, 0, src, nullptr, 0), DDERR_INVALIDRECT);
    EXPECT_EQ(dst->BltFast(0, 6, src, nullptr, 0), DDERR_INVALIDRECT);
    EXPECT_EQ(dst->BltFast(DWORD(-1), 0, src, nullptr, 0), DDERR_INVALIDRECT);
    EXPECT_EQ(dst->BltFast(4, 4, src, nullptr, 0), DD_OK);
    src->Release();
    dst->Release();
}

TEST_F(DDrawSurfaceTest, SourceColourKeyLeavesKeyedColoursOutWhateverTheirFourthByte)
{
    IDirectDrawSurface4* src = Make(3, 1);
    IDirectDrawSurface4* dst = Make(3, 1);
    Paint(src, [](int x, int) { return x == 0 ? 0x00FF00FFu : x == 1 ? 0x7FFF00FFu : 0xFF0000FFu; });
    Fill(dst, 0x12345678);
    EXPECT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_COLORKEYNOTSET);
    DDCOLORKEY key{0x00FF00FF, 0x00FF00FF};
    ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(Pixels(dst), (std::vector<DWORD>{0x12345678, 0x12345678, 0xFF0000FF}));

    // Blt takes the same key, or one of its own.
    Fill(dst, 0x12345678);
    ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Pixels(dst), (std::vector<DWORD>{0x12345678, 0x12345678, 0xFF0000FF}));
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.ddckSrcColorkey = DDCOLORKEY{0x0000FF, 0x0000FF};
    Fill(dst, 0x12345678);
    ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRCOVERRIDE, &fx), DD_OK);
    EXPECT_EQ(Pixels(dst), (std::vector<DWORD>{0x00FF00FF, 0x7FFF00FF, 0x12345678}));

    DDCOLORKEY read{};
    ASSERT_EQ(src->GetColorKey(DDCKEY_SRCBLT, &read), DD_OK);
    EXPECT_EQ(read.dwColorSpaceLowValue, 0x00FF00FFu);
    ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
    EXPECT_EQ(src->GetColorKey(DDCKEY_SRCBLT, &read), DDERR_NOCOLORKEY);
    src->Release();
    dst->Release();
}

TEST_F(DDrawSurfaceTest, StretchTakesTheNearestSourcePixel)
{
    IDirectDrawSurface4* src = Make(4, 2);
    IDirectDrawSurface4* dst = Make(8, 4);
    Paint(src, Tag);
    RECT all{0, 0, 8, 4};
    ASSERT_EQ(dst->Blt(&all, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    std::vector<DWORD> p = Pixels(dst);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(p[size_t(y * 8 + x)], Tag(x / 2, y / 2)) << x << "," << y;

    // Shrinking to half keeps every other column: 0 and 2.
    IDirectDrawSurface4* half = Make(2, 1);
    RECT row{0, 0, 4, 1};
    ASSERT_EQ(half->Blt(nullptr, src, &row, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Pixels(half), (std::vector<DWORD>{Tag(0, 0), Tag(2, 0)}));
    // Three out of four: columns 0, 1 and 2 (floor of i * 4 / 3).
    IDirectDrawSurface4* three = Make(3, 1);
    ASSERT_EQ(three->Blt(nullptr, src, &row, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Pixels(three), (std::vector<DWORD>{Tag(0, 0), Tag(1, 0), Tag(2, 0)}));
    src->Release();
    dst->Release();
    half->Release();
    three->Release();
}

TEST_F(DDrawSurfaceTest, MirrorsTurnTheSourceRound)
{
    IDirectDrawSurface4* src = Make(3, 2);
    IDirectDrawSurface4* dst = Make(3, 2);
    Paint(src, Tag);
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
    ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_DDFX | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(Pixels(dst), (std::vector<DWORD>{Tag(2, 0), Tag(1, 0), Tag(0, 0), Tag(2, 1), Tag(1, 1), Tag(0, 1)}));
    fx.dwDDFX = DDBLTFX_MIRRORUPDOWN;
    ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_DDFX, &fx), DD_OK);
    EXPECT_EQ(Pixels(dst), (std::vector<DWORD>{Tag(0, 1), Tag(1, 1), Tag(2, 1), Tag(0, 0), Tag(1, 0), Tag(2, 0)}));
    // Mirrored and doubled: each mirrored column twice.
    IDirectDrawSurface4* wide = Make(6, 1);
    RECT top{0, 0, 3, 1};
    fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
    ASSERT_EQ(wide->Blt(nullptr, src, &top, DDBLT_DDFX, &fx), DD_OK);
    EXPECT_EQ(Pixels(wide),
              (std::vector<DWORD>{Tag(2, 0), Tag(2, 0), Tag(1, 0), Tag(1, 0), Tag(0, 0), Tag(0, 0)}));
    EXPECT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_DDFX, nullptr), DDERR_INVALIDPARAMS);
    src->Release();
    dst->Release();
    wide->Release();
}

TEST_F(DDrawSurfaceTest, ColourFillWritesTheWholePixelValue)
{
    IDirectDrawSurface4* s = Make(4, 3);
    Fill(s, 0);
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0xA1B2C3D4;
    RECT area{1, 1, 3, 3};
    ASSERT_EQ(s->Blt(&area, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    std::vector<DWORD> p = Pixels(s);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(p[size_t(y * 4 + x)], (x >= 1 && x < 3 && y >= 1) ? 0xA1B2C3D4u : 0u);
    EXPECT_EQ(s->Blt(&area, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
    s->Release();
}

TEST_F(DDrawSurfaceTest, BltWithoutClipperRefusesRectanglesLeavingTheSurface)
{
    IDirectDrawSurface4* src = Make(4, 4);
    IDirectDrawSurface4* dst = Make(4, 4);
    RECT out{-1, 0, 3, 4};
    EXPECT_EQ(dst->Blt(&out, src, nullptr, 0, nullptr), DDERR_INVALIDRECT);
    RECT srcOut{0, 0, 4, 5};
    EXPECT_EQ(dst->Blt(nullptr, src, &srcOut, 0, nullptr), DDERR_INVALIDRECT);
    RECT empty{2, 2, 2, 3};
    EXPECT_EQ(dst->Blt(&empty, src, nullptr, 0, nullptr), DDERR_INVALIDRECT);
    src->Release();
    dst->Release();
}

struct EdgeCase {
    const char* edge;
    RECT dest;  // a 4 x 4 source put here on an 8 x 8 surface clipped to (2, 2, 6, 6)
};

const EdgeCase kEdges[] = {
    {"left", {0, 2, 4, 6}},  {"top", {2, 0, 6, 4}},      {"right", {4, 2, 8, 6}},
    {"bottom", {2, 4, 6, 8}}, {"corner", {-1, -1, 3, 3}}, {"outside", {6, 6, 10, 10}},
};

TEST_F(DDrawSurfaceTest, ClipperKeepsBlitsInsideItsListAtEveryEdge)
{
    IDirectDrawSurface4* src = Make(4, 4);
    Paint(src, Tag);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(m_dd->CreateClipper(0, &clipper, nullptr), DD_OK);
    struct {
        RGNDATAHEADER rdh;
        RECT rect;
    } list{{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 1, sizeof(RECT), {2, 2, 6, 6}}, {2, 2, 6, 6}};
    ASSERT_EQ(clipper->SetClipList(reinterpret_cast<RGNDATA*>(&list), 0), DD_OK);
    for (const EdgeCase& c : kEdges) {
        IDirectDrawSurface4* dst = Make(8, 8);
        Fill(dst, 1);
        ASSERT_EQ(dst->SetClipper(clipper), DD_OK);
        RECT dest = c.dest;
        ASSERT_EQ(dst->Blt(&dest, src, nullptr, DDBLT_WAIT, nullptr), DD_OK) << c.edge;
        std::vector<DWORD> p = Pixels(dst);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool drawn = x >= 2 && x < 6 && y >= 2 && y < 6 && x >= c.dest.left && x < c.dest.right &&
                             y >= c.dest.top && y < c.dest.bottom;
                EXPECT_EQ(p[size_t(y * 8 + x)], drawn ? Tag(x - c.dest.left, y - c.dest.top) : 1u)
                    << c.edge << " " << x << "," << y;
            }
        EXPECT_EQ(dst->BltFast(0, 0, src, nullptr, 0), DDERR_BLTFASTCANTCLIP);
        dst->Release();
    }
    clipper->Release();
    src->Release();
}

TEST_F(DDrawSurfaceTest, ClippedStretchKeepsItsScale)
{
    IDirectDrawSurface4* src = Make(4, 1);
    Paint(src, Tag);
    IDirectDrawSurface4* dst = Make(8, 1);
    Fill(dst, 1);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(DirectDrawCreateClipper(0, &clipper, nullptr), DD_OK);
    struct {
        RGNDATAHEADER rdh;
        RECT rect;
    } list{{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 1, sizeof(RECT), {0, 0, 8, 1}}, {0, 0, 8, 1}};
    ASSERT_EQ(clipper->SetClipList(reinterpret_cast<RGNDATA*>(&list), 0), DD_OK);
    ASSERT_EQ(dst->SetClipper(clipper), DD_OK);
    clipper->Release();  // the surface holds its own reference
    // Doubled from x = -2: the first visible column is the second copy of pixel 1.
    RECT dest{-2, 0, 6, 1};
    ASSERT_EQ(dst->Blt(&dest, src, nullptr, 0, nullptr), DD_OK);
    EXPECT_EQ(Pixels(dst), (std::vector<DWORD>{Tag(1, 0), Tag(1, 0), Tag(2, 0), Tag(2, 0), Tag(3, 0), Tag(3, 0), 1, 1}));
    src->Release();
    dst->Release();
}

TEST_F(DDrawSurfaceTest, BlitWithinOneSurfaceReadsThePixelsAsTheyWere)
{
    IDirectDrawSurface4* s = Make(6, 1);
    Paint(s, Tag);
    RECT from{0, 0, 4, 1};
    ASSERT_EQ(s->BltFast(2, 0, s, &from, 0), DD_OK);
    EXPECT_EQ(Pixels(s), (std::vector<DWORD>{Tag(0, 0), Tag(1, 0), Tag(0, 0), Tag(1, 0), Tag(2, 0), Tag(3, 0)}));
    s->Release();
}

TEST_F(DDrawSurfaceTest, DeviceContextDrawsIntoTheSameMemory)
{
    IDirectDrawSurface4* s = Make(4, 4);
    Fill(s, 0xAB000000);
    HDC hdc = nullptr;
    ASSERT_EQ(s->GetDC(&hdc), DD_OK);
    HDC second = nullptr;
    EXPECT_EQ(s->GetDC(&second), DDERR_DCALREADYCREATED);
    SetPixel(hdc, 1, 2, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(Pixel(s, 1, 2) & 0x00FFFFFF, 0x102030u);
    // What a lock writes, the DC reads.
    Paint(s, [](int x, int y) { return x == 3 && y == 0 ? 0x00445566u : 0u; });
    EXPECT_EQ(GetPixel(hdc, 3, 0), RGB(0x44, 0x55, 0x66));

    IDirectDrawSurface4* found = nullptr;
    ASSERT_EQ(m_dd->GetSurfaceFromDC(hdc, &found), DD_OK);
    EXPECT_EQ(found, s);
    found->Release();
    EXPECT_EQ(s->ReleaseDC(hdc), DD_OK);
    EXPECT_EQ(s->ReleaseDC(hdc), DDERR_INVALIDPARAMS);
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(m_dd->GetSurfaceFromDC(memory, &found), DDERR_NOTFOUND);
    DeleteDC(memory);
    s->Release();
}

TEST_F(DDrawSurfaceTest, GdiBlitOfColoursKeepsTheFourthByte)
{
    IDirectDrawSurface4* s = Make(2, 1);
    Fill(s, 0x5A000000);
    // A 24-bit DIB section carries colours only.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    BYTE* p = static_cast<BYTE*>(bits);
    p[0] = 0x01, p[1] = 0x02, p[2] = 0x03, p[3] = 0x04, p[4] = 0x05, p[5] = 0x06;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, dib);
    HDC hdc = nullptr;
    ASSERT_EQ(s->GetDC(&hdc), DD_OK);
    ASSERT_TRUE(BitBlt(hdc, 0, 0, 2, 1, memory, 0, 0, SRCCOPY));
    s->ReleaseDC(hdc);
    EXPECT_EQ(Pixels(s), (std::vector<DWORD>{0x5A030201, 0x5A060504}));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(dib);
    s->Release();
}

TEST_F(DDrawSurfaceTest, PrimaryChangesReachTheDesktop)
{
    IDirectDrawSurface4* primary = MakePrimary();
    ASSERT_NE(primary, nullptr);
    DDSURFACEDESC2 desc = Desc();
    ASSERT_EQ(primary->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, DWORD(kWidth));
    EXPECT_EQ(desc.dwHeight, DWORD(kHeight));

    IDirectDrawSurface4* src = Make(2, 2);
    Fill(src, 0x00FF8000);
    ASSERT_EQ(primary->BltFast(10, 20, src, nullptr, 0), DD_OK);
    std::vector<DWORD> picture = DesktopGetPicture();
    EXPECT_EQ(picture[size_t(20 * kWidth + 10)] & 0xFFFFFF, 0xFF8000u);
    EXPECT_EQ(picture[size_t(21 * kWidth + 11)] & 0xFFFFFF, 0xFF8000u);
    EXPECT_EQ(picture[size_t(20 * kWidth + 12)] & 0xFFFFFF, 0u);

    // A lock shows its changes when it ends.
    RECT one{0, 0, 1, 1};
    ASSERT_EQ(primary->Lock(&one, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    *static_cast<DWORD*>(desc.lpSurface) = 0x000000FF;
    EXPECT_EQ(DesktopGetPicture()[0] & 0xFFFFFF, 0u);
    primary->Unlock(nullptr);
    EXPECT_EQ(DesktopGetPicture()[0] & 0xFFFFFF, 0xFFu);

    // So does a device context when it is released.
    HDC hdc = nullptr;
    ASSERT_EQ(primary->GetDC(&hdc), DD_OK);
    SetPixel(hdc, kWidth - 1, kHeight - 1, RGB(0, 255, 0));
    primary->ReleaseDC(hdc);
    EXPECT_EQ(DesktopGetPicture().back() & 0xFFFFFF, 0x00FF00u);

    // Off-screen surfaces are not shown.
    IDirectDrawSurface4* other = Make(kWidth, kHeight);
    Fill(other, 0x00FFFFFF);
    EXPECT_EQ(DesktopGetPicture()[1] & 0xFFFFFF, 0u);
    other->Release();
    src->Release();
    primary->Release();
}

}  // namespace
