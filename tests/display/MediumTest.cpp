#include "display/Medium.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/win/Path.h"

namespace {

struct ScaleCase {
    int width, height;
    int designX, screenX;
    int designY, screenY;
};

// Factors are width / 1024 and height / 768; halves round away from zero.
const ScaleCase kScales[] = {
    {800, 600, 100, 78, 767, 599},
    {800, 600, 4, 3, 0, 0},
    {800, 600, -4, -3, -100, -78},
    {800, 600, 1023, 799, 1, 1},
    {640, 480, 4, 3, -4, -3},         // 2.5 and -2.5
    {1280, 1024, 100, 125, 100, 133}, // 4/3 stored as a 32-bit float
    {1024, 768, 517, 517, -9, -9},
};

}  // namespace

TEST(Medium, DesignCoordinatesScaleWithHalfAwayFromZero)
{
    for (const ScaleCase& c : kScales) {
        CMedium::SetScreenSize(c.width, c.height);
        EXPECT_EQ(CMedium::ScaleX(c.designX), c.screenX) << c.width << " x " << c.designX;
        EXPECT_EQ(CMedium::ScaleY(c.designY), c.screenY) << c.height << " y " << c.designY;
        CPoint p(c.designX, c.designY);
        EXPECT_EQ(CMedium::ScalePoint(&p), c.width != 1024 || c.height != 768);
        EXPECT_EQ(p.x, c.screenX);
        EXPECT_EQ(p.y, c.screenY);
    }
}

TEST(Medium, UnscalingBringsPointerPositionsBack)
{
    CMedium::SetScreenSize(800, 600);
    CPoint p(78, 599);
    EXPECT_TRUE(CMedium::UnscalePoint(&p));
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 767);
    CRect r(0, 3, 799, 599);
    EXPECT_TRUE(CMedium::UnscaleRect(&r));
    EXPECT_EQ(CRect(0, 4, 1023, 767), r);
}

TEST(Medium, RectAndSizeUseTheirAxes)
{
    CMedium::SetScreenSize(512, 384);
    CRect r(10, 20, 30, 40);
    EXPECT_TRUE(CMedium::ScaleRect(&r));
    EXPECT_EQ(CRect(5, 10, 15, 20), r);
    CSize s(101, 3);
    CMedium::ScaleSize(&s);
    EXPECT_EQ(s.cx, 51);
    EXPECT_EQ(s.cy, 2);
}

TEST(Medium, AnUnchangedDimensionKeepsItsFactor)
{
    // The factors are class-wide: each case states the size it starts from.
    struct Case {
        int fromWidth, fromHeight;
        float keptX;
        int x333;
    };
    const Case cases[] = {
        {512, 384, 0.5f, 167},       // 166.5 rounds away from zero
        {800, 600, 0.78125f, 260},   // 260.15625
        {2048, 1536, 2.0f, 666},
    };
    for (const Case& c : cases) {
        CMedium::SetScreenSize(c.fromWidth, c.fromHeight);
        CMedium::SetScreenSize(1024, 600);
        EXPECT_TRUE(CMedium::IsScaling());
        EXPECT_EQ(CMedium::GetScaleX(), c.keptX) << c.fromWidth;
        EXPECT_EQ(CMedium::ScaleX(333), c.x333) << c.fromWidth;
        int y = 768;
        EXPECT_TRUE(CMedium::ScaleYInPlace(&y));
        EXPECT_EQ(y, 600);
    }
}

TEST(Medium, FullSizeScreenLeavesEverythingAndAnswersFalse)
{
    CMedium::SetScreenSize(1024, 768);
    int x = 7, y = -7;
    EXPECT_FALSE(CMedium::ScaleXY(&x, &y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, -7);
}

TEST(Medium, PathsUnderRoots)
{
    CMedium::SetMainPath("D:\\Course");
    EXPECT_EQ(CMedium::MakeMainPath(""), "");
    EXPECT_EQ(CMedium::MakeMainPath("Common\\x.png"), "Common\\x.png");
    EXPECT_EQ(CMedium::MakeMainPath("\\Common\\x.png"), "D:\\Course\\Common\\x.png");
}

TEST(Medium, HardDiskCopyShadowsTheDisc)
{
    char pattern[] = "/tmp/tovi-medium-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    std::filesystem::path root(pattern);
    for (const char* folder : {"hd", "main"}) {
        std::filesystem::create_directories(root / folder / "Common");
        std::ofstream(root / folder / "Common" / "both.png") << "x";
    }
    std::ofstream(root / "main" / "Common" / "disc.png") << "x";
    CString winRoot = WinPathFromHost(root.string()).c_str();
    CMedium::SetHardDiskPath(winRoot + "\\hd");
    CMedium::SetMainPath(winRoot + "\\main");
    CMedium::SetLessonPath(winRoot + "\\lesson");

    EXPECT_EQ(CMedium::FindMediaFile("\\Common\\both.png"), winRoot + "\\hd\\Common\\both.png");
    EXPECT_EQ(CMedium::FindMediaFile("\\Common\\disc.png"), winRoot + "\\main\\Common\\disc.png");
    EXPECT_EQ(CMedium::FindMediaFile("\\Common\\none.png"), winRoot + "\\lesson\\Common\\none.png");
    EXPECT_EQ(CMedium::FindMediaFile("\\Common"), winRoot + "\\lesson\\Common");  // a folder is not a file
    EXPECT_EQ(CMedium::FindMediaFile("relative.png"), "relative.png");
    std::filesystem::remove_all(root);
}
