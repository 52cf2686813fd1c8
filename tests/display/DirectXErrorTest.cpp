#include "display/DirectXError.h"

#include <gtest/gtest.h>

#include "platform/ui/Desktop.h"
#include "platform/ui/MessageBox.h"

namespace {

struct NameCase {
    HRESULT code;
    const char* text;
};

const NameCase kNames[] = {
    {HRESULT(0x887601C2), "DDERR_SURFACELOST\n"},
    {HRESULT(0x887601AE), "DDERR_SURFACEBUSY\n"},
    {HRESULT(0x8876021C), "DDERR_WASSTILLDRAWING\n"},
    {HRESULT(0x88760233), "DDERR_NODIRECTDRAWHW\n"},
    {HRESULT(0x80004005), "ERR_GENERIC\n"},  // not DDERR_GENERIC
    {HRESULT(0x80004001), "ERR_UNSUPPORTED\n"},
    {HRESULT(0x80004002), "DSERR_NOINTERFACE\n"},
    {HRESULT(0x800401F0), "DDERR_NOTINITIALIZED\n"},
    {HRESULT(0x8007000E), "E_OUTOFMEMORY\n"},
    {HRESULT(0x80070057), "E_INVALIDARG\n"},
    {HRESULT(0x80040110), "CLASS_E_NOAGGREGATION\n"},
    {0, "Unknown Error\n"},
    {HRESULT(0x887602B2), "Unknown Error\n"},  // a later DirectX's code
    {HRESULT(0x12345678), "Unknown Error\n"},
};

TEST(DirectXError, TextIsTheCodesNameAndALineFeed)
{
    for (const NameCase& c : kNames) {
        CDirectXError error(c.code, "DirectDrawSurface", 70);
        EXPECT_STREQ(error.m_text, c.text) << std::hex << c.code;
    }
    // Every DirectDraw code of the table has a DDERR_ name.
    for (int n = 0; n < 1024; ++n) {
        CString name = CDirectXError::GetErrorName(HRESULT(0x88760000u + unsigned(n)));
        EXPECT_TRUE(name == "Unknown Error" || name.Left(6) == "DDERR_") << n;
    }
}

TEST(DirectXError, CopiesKeepEveryField)
{
    CDirectXError error(HRESULT(0x887601C2), "DirectDraw", 191);
    CDirectXError copy(error);
    EXPECT_EQ(copy.m_code, HRESULT(0x887601C2));
    EXPECT_STREQ(copy.m_file, "DirectDraw");
    EXPECT_EQ(copy.m_line, 191);
    EXPECT_STREQ(copy.m_text, "DDERR_SURFACELOST\n");
}

TEST(DirectXError, ReportShowsFileLineAndName)
{
    DESKTOPSETTINGS settings{64, 48, 0, 0, FALSE, TRUE, nullptr};
    ASSERT_TRUE(DesktopInit(&settings));
    HeadlessReset();
    CDirectXError(HRESULT(0x88760233), "DirectDrawSurface", 70).ReportError();
    std::vector<HEADLESSMESSAGEBOX> boxes = HeadlessMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File DirectDrawSurface\nLine 70\nDDERR_NODIRECTDRAWHW\n\n");
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, UINT(MB_OK));
    HeadlessReset();
}

}  // namespace
