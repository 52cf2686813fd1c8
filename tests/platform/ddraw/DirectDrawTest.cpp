#include "DDrawTestSupport.h"

using namespace ddtest;

namespace {

class DDrawObjectTest : public DDrawTest {};

TEST_F(DDrawObjectTest, DisplayModeIsTheDesktopAt32Bits)
{
    DDSURFACEDESC2 desc = Desc();
    ASSERT_EQ(m_dd->GetDisplayMode(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, DWORD(kWidth));
    EXPECT_EQ(desc.dwHeight, DWORD(kHeight));
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 32u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, 0x0000FF00u);
    EXPECT_GE(desc.lPitch, kWidth * 4);
    desc.dwSize = 124;
    EXPECT_EQ(m_dd->GetDisplayMode(&desc), DDERR_INVALIDPARAMS);
    EXPECT_EQ(m_dd->RestoreDisplayMode(), DD_OK);
}

TEST_F(DDrawObjectTest, CreationChecksItsArguments)
{
    IDirectDraw* other = nullptr;
    GUID device{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(DirectDrawCreate(&device, &other, nullptr), DDERR_INVALIDDIRECTDRAWGUID);
    ASSERT_EQ(DirectDrawCreate(nullptr, &other, nullptr), DD_OK);
    IDirectDraw4* fresh = nullptr;
    ASSERT_EQ(other->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&fresh)), DD_OK);
    other->Release();
    DDSURFACEDESC2 desc = Desc();
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = desc.dwHeight = 4;
    IDirectDrawSurface4* s = nullptr;
    EXPECT_EQ(fresh->CreateSurface(&desc, &s, nullptr), DDERR_NOCOOPERATIVELEVELSET);
    EXPECT_EQ(fresh->SetCooperativeLevel(nullptr, 0x11), DDERR_INVALIDPARAMS);
    ASSERT_EQ(fresh->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    EXPECT_EQ(fresh->CreateSurface(&desc, &s, nullptr), DD_OK);
    s->Release();
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH;
    EXPECT_EQ(fresh->CreateSurface(&desc, &s, nullptr), DDERR_INVALIDPARAMS);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 0;
    EXPECT_EQ(fresh->CreateSurface(&desc, &s, nullptr), DDERR_INVALIDPARAMS);
    desc.dwWidth = 100000;
    EXPECT_EQ(fresh->CreateSurface(&desc, &s, nullptr), DDERR_TOOBIGWIDTH);
    fresh->Release();
}

TEST_F(DDrawObjectTest, OnlyOnePrimaryAtATime)
{
    IDirectDrawSurface4* primary = MakePrimary();
    ASSERT_NE(primary, nullptr);
    DDSURFACEDESC2 desc = Desc();
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface4* second = nullptr;
    EXPECT_EQ(m_dd->CreateSurface(&desc, &second, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);
    primary->Release();
    EXPECT_EQ(m_dd->CreateSurface(&desc, &second, nullptr), DD_OK);
    second->Release();
}

TEST_F(DDrawObjectTest, SurfacesOutliveTheirDisplayObject)
{
    IDirectDrawSurface4* s = Make(2, 2);
    m_dd->Release();
    m_dd = nullptr;
    Fill(s, 7);
    EXPECT_EQ(Pixel(s, 1, 1), 7u);
    s->Release();
}

TEST_F(DDrawObjectTest, VerticalBlankWaitsOnlyInTheBlockingForms)
{
    EXPECT_EQ(m_dd->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr), DD_OK);
    EXPECT_EQ(m_dd->WaitForVerticalBlank(DDWAITVB_BLOCKBEGINEVENT, nullptr), DDERR_UNSUPPORTED);
    EXPECT_EQ(m_dd->WaitForVerticalBlank(0x80, nullptr), DDERR_INVALIDPARAMS);
}

}  // namespace
