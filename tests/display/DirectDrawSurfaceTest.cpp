#include "display/DirectDrawSurface.h"

#include "PictureTestSupport.h"

using namespace picturetest;

namespace {

const DWORD kCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
const DWORD kFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;

struct ClipCase {
    const char* what;
    RECT dest, source;
    BOOL result;
    RECT clippedDest, clippedSource;
};

// Destination bounds (0, 0, 100, 100), source bounds (0, 0, 50, 50).
const ClipCase kClips[] = {
    {"inside", {10, 10, 30, 30}, {0, 0, 20, 20}, TRUE, {10, 10, 30, 30}, {0, 0, 20, 20}},
    {"left", {-10, 5, 10, 25}, {0, 0, 20, 20}, TRUE, {0, 5, 10, 25}, {10, 0, 20, 20}},
    {"top", {5, -10, 25, 10}, {0, 0, 20, 20}, TRUE, {5, 0, 25, 10}, {0, 10, 20, 20}},
    {"right", {90, 5, 110, 25}, {0, 0, 20, 20}, TRUE, {90, 5, 100, 25}, {0, 0, 10, 20}},
    {"bottom", {5, 95, 25, 115}, {0, 0, 20, 20}, TRUE, {5, 95, 25, 100}, {0, 0, 20, 5}},
    {"source right", {0, 0, 20, 20}, {40, 0, 60, 20}, TRUE, {0, 0, 10, 20}, {40, 0, 50, 20}},
    {"source top", {0, 10, 20, 30}, {0, -5, 20, 15}, TRUE, {0, 15, 20, 30}, {0, 0, 20, 15}},
    {"wholly outside", {120, 0, 140, 20}, {0, 0, 20, 20}, FALSE, {}, {}},
    {"source outside", {0, 0, 20, 20}, {60, 0, 80, 20}, FALSE, {}, {}},
};

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(ClipBlitRects, EachCutMovesTheOtherRectangle)
{
    for (const ClipCase& c : kClips) {
        RECT dest = c.dest, source = c.source;
        BOOL result = ClipBlitRects(CRect(0, 0, 100, 100), &dest, CRect(0, 0, 50, 50), &source);
        EXPECT_EQ(result, c.result) << c.what;
        if (c.result) {
            EXPECT_TRUE(Same(dest, c.clippedDest)) << c.what;
            EXPECT_TRUE(Same(source, c.clippedSource)) << c.what;
        }
    }
}

class DirectDrawSurfaceTest : public PictureTest {};

TEST_F(DirectDrawSurfaceTest, ClippedBlitFromOutsideDrawsTheVisiblePartShifted)
{
    CDirectDrawSurface source(20, 20, kCaps, kFlags);
    Fill(&source, Bgr(0, 0, 255));
    RECT corner{0, 0, 10, 10};
    Fill(&source, Bgr(255, 0, 0), &corner);
    CDirectDrawSurface dest(40, 40, kCaps, kFlags);
    Fill(&dest, 0);
    dest.BltFastClipped(-10, -10, &source, DDBLTFAST_WAIT);
    // The source's first 10 rows and columns (red) fall off; blue fills (0, 0)-(10, 10).
    EXPECT_TRUE(AreaIs(&dest, RECT{0, 0, 10, 10}, Bgr(0, 0, 255)));
    EXPECT_TRUE(AreaIs(&dest, RECT{10, 0, 40, 40}, 0));
    EXPECT_TRUE(AreaIs(&dest, RECT{0, 10, 10, 40}, 0));
    // Wholly outside: skipped without an error.
    EXPECT_NO_THROW(dest.BltFastClipped(50, 0, &source, DDBLTFAST_WAIT));
    RECT far{100, 100, 120, 120};
    EXPECT_NO_THROW(dest.Blt(&far, &source, nullptr, DDBLT_WAIT));
    // A clip of the caller's own.
    Fill(&dest, 0);
    RECT clip{0, 0, 5, 40};
    RECT from{0, 0, 20, 20};
    dest.BltFastRect(0, 0, &source, &from, DDBLTFAST_WAIT, &clip);
    EXPECT_TRUE(AreaIs(&dest, RECT{0, 0, 5, 10}, Bgr(255, 0, 0)));
    EXPECT_TRUE(AreaIs(&dest, RECT{5, 0, 40, 40}, 0));
}

TEST_F(DirectDrawSurfaceTest, StretchedBltIsClippedAsIfUnstretched)
{
    CDirectDrawSurface source(10, 10, kCaps, kFlags);
    Fill(&source, Bgr(0, 255, 0));
    CDirectDrawSurface dest(30, 30, kCaps, kFlags);
    Fill(&dest, 0);
    RECT to{-5, 0, 15, 20};
    RECT from{0, 0, 10, 10};
    dest.Blt(&to, &source, &from, DDBLT_WAIT);
    // Both edges move by 5: (0, 0, 15, 20) from (5, 0, 10, 10), stretched by 3 and 2.
    EXPECT_TRUE(AreaIs(&dest, RECT{0, 0, 15, 20}, Bgr(0, 255, 0)));
    EXPECT_TRUE(AreaIs(&dest, RECT{15, 0, 30, 30}, 0));
}

TEST_F(DirectDrawSurfaceTest, FailuresThrowWithTheUnitAndLine)
{
    CDirectDrawSurface source(10, 10, kCaps, kFlags);
    CDirectDrawSurface dest(10, 10, kCaps, kFlags);
    try {
        dest.BltFast(5, 5, &source, nullptr, DDBLTFAST_WAIT);
        FAIL() << "no error";
    } catch (const CDirectXError& e) {
        EXPECT_EQ(e.m_code, DDERR_INVALIDRECT);
        EXPECT_STREQ(e.m_file, "DirectDrawSurface");
        EXPECT_EQ(e.m_line, 169);
    }
    // The forms that report their result do not throw, and show nothing.
    EXPECT_EQ(dest.BltFastRestore(5, 5, &source, nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    EXPECT_EQ(dest.BltAt(5, 5, &source, nullptr, DDBLT_WAIT), DDERR_INVALIDRECT);
    EXPECT_EQ(dest.BltAt(0, 0, &source, nullptr, DDBLT_WAIT), DD_OK);
    RECT outside{-5, 0, 5, 10};
    EXPECT_NO_THROW(dest.BltRetry(&outside, &source, nullptr, DDBLT_WAIT));
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
    try {
        CDirectDrawSurface huge(100000, 10, kCaps, kFlags);
        FAIL() << "no error";
    } catch (const CDirectXError& e) {
        EXPECT_EQ(e.m_line, 70);
    }
}

TEST_F(DirectDrawSurfaceTest, ColourKeysComeFromTheSurfacesOwnPixels)
{
    CDirectDrawSurface sprite(4, 1, kCaps, kFlags);
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    ASSERT_EQ(sprite.Lock(nullptr, &desc, DDLOCK_WAIT), DD_OK);
    DWORD* p = static_cast<DWORD*>(desc.lpSurface);
    p[0] = 0xAB00FF00, p[1] = 0x00FF0000, p[2] = 0x0000FF00, p[3] = 0x000000FF;
    sprite.Unlock(nullptr);
    // The top-left pixel as it stands, all 32 bits, and the surface is left alone.
    EXPECT_EQ(sprite.MatchColor(CLR_INVALID), 0xAB00FF00u);
    EXPECT_EQ(At(&sprite, 0, 0), 0xAB00FF00u);
    // A colour's pixel value, the pixel put back afterwards.
    EXPECT_EQ(sprite.MatchColor(RGB(255, 0, 0)) & 0x00FFFFFF, 0x00FF0000u);
    EXPECT_EQ(At(&sprite, 0, 0) & 0x00FFFFFF, 0x0000FF00u);

    sprite.SetColorKey(CLR_INVALID);
    DDCOLORKEY key{};
    ASSERT_EQ(sprite.GetSurface()->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 0xAB00FF00u);
    CDirectDrawSurface dest(4, 1, kCaps, kFlags);
    Fill(&dest, 0x00123456);
    dest.BltFast(0, 0, &sprite, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    EXPECT_EQ(Colour(&dest, 0, 0), 0x00123456u);
    EXPECT_EQ(Colour(&dest, 1, 0), 0x00FF0000u);
    EXPECT_EQ(Colour(&dest, 2, 0), 0x00123456u);  // the key's colour, wherever it is
    EXPECT_EQ(Colour(&dest, 3, 0), 0x000000FFu);

    sprite.SetColorKey(RGB(0, 0, 255));  // blue: pixel value 0x0000FF
    Fill(&dest, 0x00123456);
    dest.BltFast(0, 0, &sprite, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    EXPECT_EQ(Colour(&dest, 2, 0), 0x0000FF00u);
    EXPECT_EQ(Colour(&dest, 3, 0), 0x00123456u);
}

TEST_F(DirectDrawSurfaceTest, ASurfaceFromADeviceContextHasNoBounds)
{
    CDirectDrawSurface owner(8, 8, kCaps, kFlags);
    Fill(&owner, 0);
    HDC hdc = owner.GetDC();
    CDirectDrawSurface view;
    view.CreateFromDC(hdc);
    EXPECT_EQ(view.GetSurface(), owner.GetSurface());
    EXPECT_TRUE(view.GetBounds().IsRectNull());
    owner.ReleaseDC(hdc);
    CDirectDrawSurface source(4, 4, kCaps, kFlags);
    Fill(&source, 0x00FFFFFF);
    view.BltFastClipped(0, 0, &source, DDBLTFAST_WAIT);
    EXPECT_TRUE(AreaIs(&owner, RECT{0, 0, 8, 8}, 0));
}

TEST_F(DirectDrawSurfaceTest, CopyConstructorCopiesTheSource)
{
    CDirectDrawSurface source(6, 3, kCaps, kFlags);
    Fill(&source, 0x00ABCDEF);
    CDirectDrawSurface copy(&source, kCaps, kFlags);
    EXPECT_EQ(copy.GetWidth(), 6);
    EXPECT_EQ(copy.GetHeight(), 3);
    EXPECT_TRUE(AreaIs(&copy, RECT{0, 0, 6, 3}, 0x00ABCDEF));
    EXPECT_EQ(CDirectDrawSurface::GetMaskShift(0x0000FF00), 8);
    EXPECT_EQ(CDirectDrawSurface::GetMaskShift(0), 32);
}

TEST_F(DirectDrawSurfaceTest, DeviceContextOfTheScreenKeepsToTheWindow)
{
    // The window covers the left half of the screen only.
    MoveWindow(m_window, 0, 0, 512, 768, FALSE);
    CDirectDrawSurface* primary = GetPrimarySurface();
    HDC hdc = primary->GetDC();
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(hdc, white);
    PatBlt(hdc, 0, 0, 1024, 768, PATCOPY);
    SelectObject(hdc, old);
    DeleteObject(white);
    primary->ReleaseDC(hdc);
    EXPECT_EQ(Colour(primary, 511, 100), 0x00FFFFFFu);
    EXPECT_EQ(Colour(primary, 512, 100), 0u);
}

}  // namespace
