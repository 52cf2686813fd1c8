#include "DDrawTestSupport.h"

#include <vector>

using namespace ddtest;

namespace {

class DDrawClipperTest : public DDrawTest {
protected:
    std::vector<RECT> List(IDirectDrawClipper* clipper, const RECT* cut = nullptr)
    {
        DWORD size = 0;
        std::vector<RECT> out;
        if (clipper->GetClipList(cut, nullptr, &size) != DD_OK)
            return out;
        std::vector<BYTE> buffer(size);
        RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.data());
        EXPECT_EQ(clipper->GetClipList(cut, data, &size), DD_OK);
        const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
        out.assign(rects, rects + data->rdh.nCount);
        return out;
    }
};

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(DDrawClipperTest, WindowClipperFollowsTheWindowOnTheDesktop)
{
    HWND window = Window(40, 30, 50, 50);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(m_dd->CreateClipper(0, &clipper, nullptr), DD_OK);
    DWORD size = 0;
    EXPECT_EQ(clipper->GetClipList(nullptr, nullptr, &size), DDERR_NOCLIPLIST);
    ASSERT_EQ(clipper->SetHWnd(0, window), DD_OK);
    HWND bound = nullptr;
    clipper->GetHWnd(&bound);
    EXPECT_EQ(bound, window);
    // Cut to the desktop of 64 x 48.
    std::vector<RECT> list = List(clipper);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(Same(list[0], RECT{40, 30, 64, 48}));
    RECT cut{0, 0, 50, 40};
    list = List(clipper, &cut);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(Same(list[0], RECT{40, 30, 50, 40}));

    MoveWindow(window, 0, 0, 10, 10, FALSE);
    list = List(clipper);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(Same(list[0], RECT{0, 0, 10, 10}));
    ShowWindow(window, SW_HIDE);
    EXPECT_TRUE(List(clipper).empty());

    struct {
        RGNDATAHEADER rdh;
        RECT rect;
    } own{{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 1, sizeof(RECT), {0, 0, 1, 1}}, {0, 0, 1, 1}};
    EXPECT_EQ(clipper->SetClipList(reinterpret_cast<RGNDATA*>(&own), 0), DDERR_CLIPPERISUSINGHWND);
    EXPECT_EQ(clipper->SetHWnd(0, reinterpret_cast<HWND>(0x1234)), DDERR_INVALIDPARAMS);
    clipper->Release();
    DestroyWindow(window);
}

TEST_F(DDrawClipperTest, ASmallBufferIsRefusedWithTheSizeNeeded)
{
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(DirectDrawCreateClipper(0, &clipper, nullptr), DD_OK);
    struct {
        RGNDATAHEADER rdh;
        RECT rects[2];
    } own{{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 2, 2 * sizeof(RECT), {0, 0, 9, 9}}, {{0, 0, 3, 3}, {5, 5, 9, 9}}};
    ASSERT_EQ(clipper->SetClipList(reinterpret_cast<RGNDATA*>(&own), 0), DD_OK);
    BYTE small[sizeof(RGNDATAHEADER) + sizeof(RECT)];
    DWORD size = sizeof small;
    EXPECT_EQ(clipper->GetClipList(nullptr, reinterpret_cast<RGNDATA*>(small), &size), DDERR_REGIONTOOSMALL);
    EXPECT_EQ(size, DWORD(sizeof(RGNDATAHEADER) + 2 * sizeof(RECT)));
    std::vector<RECT> list = List(clipper);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(Same(list[1], RECT{5, 5, 9, 9}));
    clipper->Release();
}

TEST_F(DDrawClipperTest, PrimaryBlitsKeepToTheWindow)
{
    HWND window = Window(8, 8, 16, 16);
    IDirectDrawSurface4* primary = MakePrimary();
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(m_dd->CreateClipper(0, &clipper, nullptr), DD_OK);
    ASSERT_EQ(clipper->SetHWnd(0, window), DD_OK);
    ASSERT_EQ(primary->SetClipper(clipper), DD_OK);
    IDirectDrawSurface4* all = Make(kWidth, kHeight);
    Fill(all, 0x00FFFFFF);
    ASSERT_EQ(primary->Blt(nullptr, all, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    std::vector<DWORD> picture = DesktopGetPicture();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool inside = x >= 8 && x < 24 && y >= 8 && y < 24;
            ASSERT_EQ(picture[size_t(y * kWidth + x)] & 0xFFFFFF, inside ? 0xFFFFFFu : 0u) << x << "," << y;
        }
    IDirectDrawClipper* attached = nullptr;
    ASSERT_EQ(primary->GetClipper(&attached), DD_OK);
    EXPECT_EQ(attached, clipper);
    attached->Release();
    ASSERT_EQ(primary->SetClipper(nullptr), DD_OK);
    EXPECT_EQ(primary->GetClipper(&attached), DDERR_NOCLIPPERATTACHED);
    clipper->Release();
    all->Release();
    primary->Release();
    DestroyWindow(window);
}

}  // namespace
