// The image menu: its rectangles and slide paths, the items' layout (gaps, group items,
// alignment), opening on the "Signalization" tab and closing past the widened panel, the
// screen stopped and restarted around it, clicks forwarded as the item's notification.
#include "display/ImageMenu.h"

#include "WidgetTestSupport.h"
#include "display/AnimationButton.h"

using namespace widgettest;

namespace {

const Rgba kPanel{250, 200, 120, 255};
const Rgba kItem{30, 90, 200, 255};
const DWORD kScene = picturetest::Bgr(5, 6, 7);

DWORD Stored(Rgba c)
{
    return picturetest::Bgr(c.r, c.g, c.b);
}

class ImageMenuTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        WriteButtonPicture("Common", "Signalization", 120, 26, 1, [](int, int, int) { return Rgba{255, 0, 255, 255}; });
        WriteButtonPicture("World", "Menu", 500, 100, 1, [](int, int, int) { return kPanel; });
        WriteButtonPicture("World", "Item", 50, 40, 3, [](int frame, int, int) {
            return frame == 1 ? Rgba{200, 230, 40, 255} : kItem;
        });
        m_signal.reset(new CImage((m_dir + "/Common/_Image/Signalization").c_str(), 50, 742, 2, true, 1, 1, 1));
        m_screen->signal = m_signal.get();
        picturetest::Fill(GetBackBuffer(), kScene);
        m_signal->Draw(-1, -1, 0);
        CDirectDraw::UpdateScreenRect(nullptr);
    }
    void TearDown() override
    {
        delete m_menu;
        m_menu = nullptr;
        m_screen->signal = nullptr;
        m_signal.reset();
        WidgetTest::TearDown();
    }
    CImageMenu* MakeMenu(int mode, int alignment, int left = 0, int right = 0, int top = 0, int bottom = 0)
    {
        delete m_menu;
        m_menu = new CImageMenu(m_screen, "\\World\\_Image\\Menu", mode, "in", "out", alignment, left, right, top,
                                bottom);
        return m_menu;
    }
    CImageButton* AddItem(WORD id, int mode = 0)
    {
        auto* item = new CImageButton(m_menu, "\\World", "Item", 0, 0, id, 3, 0, 1);
        item->SetMode(mode);
        return m_menu->AddItem(item);
    }
    // The pointer reaches the tab; the menu opens (fading: no slide to wait for).
    void OpenByPointer()
    {
        m_menu->Show();
        WhileClockRuns([] { MoveMouse(60, 750); });
    }
    static CRect WindowOf(CWnd* w)
    {
        CRect r;
        w->GetWindowRect(&r);
        return r;
    }

    std::unique_ptr<CImage> m_signal;
    CImageMenu* m_menu = nullptr;
};

TEST_F(ImageMenuTest, RectanglesAndHotZoneFollowThePanelAndTheTab)
{
    MakeMenu(0, 0);
    EXPECT_EQ(m_menu->GetShownRect(), CRect(5, 663, 505, 768));
    EXPECT_EQ(m_menu->GetOpenRect(), CRect(0, 663, 505, 768));
    EXPECT_EQ(m_menu->GetHotZone(), CRect(50, 742, 170, 768));
    EXPECT_EQ(WindowOf(m_menu), CRect(50, 742, 170, 768));
    EXPECT_FALSE(m_menu->IsWindowVisible());
    EXPECT_EQ(m_menu->GetOpeningSound(), CString("in"));
    EXPECT_EQ(m_menu->GetClosingSound(), CString("out"));
}

TEST_F(ImageMenuTest, SlidePathsByMode)
{
    struct Case {
        int mode;
        CPoint hidden;
    };
    const Case cases[] = {{0, CPoint(-500, 663)}, {1, CPoint(5, 768)}, {2, CPoint(-500, 868)}};
    for (const Case& c : cases) {
        MakeMenu(c.mode, 0);
        m_menu->BuildSlidePaths();
        const CPathPointArray& open = m_menu->GetOpenPath();
        const CPathPointArray& close = m_menu->GetClosePath();
        ASSERT_EQ(open.GetSize(), 2) << c.mode;
        ASSERT_EQ(close.GetSize(), 2) << c.mode;
        EXPECT_EQ(CPoint(open[0].x, open[0].y), c.hidden) << c.mode;
        EXPECT_EQ(CPoint(open[1].x, open[1].y), CPoint(5, 663)) << c.mode;
        EXPECT_EQ(CPoint(close[1].x, close[1].y), c.hidden) << c.mode;
        EXPECT_EQ(open[1].duration, 100);
        EXPECT_EQ(close[1].duration, 100);
    }
}

TEST_F(ImageMenuTest, ItemLayoutGapsGroupsAndAlignment)
{
    struct Case {
        int alignment;
        std::vector<int> modes;  // of the 50 x 40 items, in order
        int top, bottom;
        std::vector<int> x;      // in the menu, which lies on the shown rectangle
        int y;
    };
    const Case cases[] = {
        // Four plain items, 200 wide in all, in 500: gaps of (500 - 200) / 5.
        {0, {0, 0, 0, 0}, 0, 0, {60, 170, 280, 390}, 30},
        // Two group items sit side by side; the gaps are (500 - 200) / (4 + 1 - 2).
        {0, {0, 1, 1, 0}, 0, 0, {100, 250, 300, 350}, 30},
        {3, {0, 0, 0, 0}, 0, 0, {60, 170, 280, 390}, 30},   // 3 or more: centred
        {1, {0, 0, 0, 0}, 0, 10, {60, 170, 280, 390}, 50},  // on the bottom line
        {2, {0, 0, 0, 0}, 10, 0, {60, 170, 280, 390}, 10},  // on the top line
        {0, {0, 0, 0, 0}, 10, 10, {60, 170, 280, 390}, 20}, // (100 - 20) / 2 - 20
    };
    for (const Case& c : cases) {
        MakeMenu(3, c.alignment, 0, 0, c.top, c.bottom);
        for (size_t i = 0; i < c.modes.size(); ++i)
            AddItem(WORD(10 + i), c.modes[i]);
        OpenByPointer();
        ASSERT_TRUE(m_menu->IsOpen()) << c.alignment;
        for (size_t i = 0; i < c.x.size(); ++i) {
            const CRect r = WindowOf(m_menu->GetItem(int(i)));
            EXPECT_EQ(r.TopLeft(), CPoint(5 + c.x[i], 663 + c.y)) << "alignment " << c.alignment << " item " << i;
            EXPECT_TRUE(m_menu->GetItem(int(i))->IsWindowVisible());
        }
        WhileClockRuns([] { MoveMouse(900, 300); });
        ASSERT_FALSE(m_menu->IsOpen());
    }
}

TEST_F(ImageMenuTest, OpeningStopsTheScreenAndShowsPanelAndItems)
{
    MakeMenu(3, 0);
    AddItem(2);
    OpenByPointer();
    EXPECT_TRUE(m_menu->IsOpen());
    EXPECT_FALSE(m_menu->IsMoving());
    EXPECT_EQ(::GetCapture(), m_menu->m_hWnd);
    EXPECT_EQ(m_screen->calls, (std::vector<std::string>{"StopAll", "StopTimers"}));
    EXPECT_EQ(Sounds().Count("\\Common\\_Sound\\MenuIn"), 1);
    EXPECT_EQ(ScreenPixel(10, 670), Stored(kPanel));
    // One item, 50 wide: gap (500 - 50) / 2 = 225, centred on 100 / 2.
    EXPECT_EQ(ScreenPixel(5 + 225 + 5, 663 + 30 + 5), Stored(kItem));
    // While open, the menu's timer steps the screen's animations.
    HeadlessAdvanceClock(100);
    Pump();
    EXPECT_GE(m_screen->Count("StepAnimations"), 1);
}

TEST_F(ImageMenuTest, PointerFortyDesignPixelsPastThePanelKeepsItOpenSixtyClosesIt)
{
    MakeMenu(3, 0);
    AddItem(2);
    OpenByPointer();
    WhileClockRuns([] { MoveMouse(505 + 40, 700); });
    EXPECT_TRUE(m_menu->IsOpen());
    WhileClockRuns([] { MoveMouse(300, 663 - 40); });  // above the panel, within the margin
    EXPECT_TRUE(m_menu->IsOpen());
    WhileClockRuns([] { MoveMouse(505 + 60, 700); });
    EXPECT_FALSE(m_menu->IsOpen());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(m_screen->Count("StartTimers"), 1);
    EXPECT_EQ(Sounds().Count("\\Common\\_Sound\\MenuOut"), 1);
    EXPECT_EQ(WindowOf(m_menu), m_menu->GetHotZone());
    EXPECT_FALSE(m_menu->GetItem(0)->IsWindowVisible());
    // The scene is back and the tab drawn again.
    EXPECT_EQ(ScreenPixel(300, 700), kScene);
    EXPECT_EQ(ScreenPixel(60, 750), picturetest::Bgr(255, 0, 255));
}

TEST_F(ImageMenuTest, PointerOverAnItemLightsIt)
{
    MakeMenu(3, 0);
    CImageButton* item = AddItem(2);
    OpenByPointer();
    const CRect r = WindowOf(item);
    WhileClockRuns([&] { MoveMouse(r.left + 5, r.top + 5); });
    EXPECT_EQ(item->GetState(), 1);
    EXPECT_EQ(ScreenPixel(r.left + 5, r.top + 5), picturetest::Bgr(200, 230, 40));
    WhileClockRuns([&] { MoveMouse(r.right + 30, r.top + 5); });
    EXPECT_EQ(item->GetState(), 0);
    EXPECT_TRUE(m_screen->notices.empty());
}

TEST_F(ImageMenuTest, ClickOnAnItemClosesTheMenuThenTheScreenGetsItsClick)
{
    MakeMenu(3, 0);
    AddItem(2);
    CImageButton* item = AddItem(7);
    OpenByPointer();
    const CRect r = WindowOf(item);
    WhileClockRuns([&] {
        MoveMouse(r.left + 5, r.top + 5);
        DesktopInjectMouseButton(VK_LBUTTON, TRUE);
        DesktopInjectMouseButton(VK_LBUTTON, FALSE);
        Pump();
        Pump();
    });
    EXPECT_FALSE(m_menu->IsOpen());
    EXPECT_EQ(m_screen->notices, (std::vector<Notice>{{0x202, 7}}));
    EXPECT_EQ(m_screen->Count("StartTimers"), 1);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(Sounds().Count("\\Common\\_Sound\\BtnClick"), 1);
}

TEST_F(ImageMenuTest, DisabledMenuDoesNotOpen)
{
    MakeMenu(3, 0);
    AddItem(2);
    m_menu->Disable();
    OpenByPointer();
    EXPECT_FALSE(m_menu->IsOpen());
    EXPECT_TRUE(m_screen->calls.empty());
    m_menu->Enable();
    WhileClockRuns([] { MoveMouse(62, 752); });
    EXPECT_TRUE(m_menu->IsOpen());
}

TEST_F(ImageMenuTest, MenuWithoutItsPanelLeavesTheScreenRunning)
{
    delete m_menu;
    m_menu = new CImageMenu(m_screen, "\\World\\_Image\\NoSuchPanel", 3, "", "", 0, 0, 0, 0, 0);
    OpenByPointer();
    EXPECT_FALSE(m_menu->IsOpen());
    EXPECT_TRUE(m_screen->calls.empty());
}

TEST_F(ImageMenuTest, HiddenCursorIgnoresThePointerAndSwallowsNotifications)
{
    MakeMenu(3, 0);
    CImageButton* item = AddItem(4);
    OpenByPointer();
    CCursor::Hide();
    WhileClockRuns([] { MoveMouse(900, 100); });
    EXPECT_TRUE(m_menu->IsOpen());
    m_menu->PostMessage(WM_COMMAND, MAKEWPARAM(kCommandId, 0x202), 4);
    Pump();
    EXPECT_TRUE(m_screen->notices.empty());
    EXPECT_TRUE(m_menu->IsOpen());
    (void)item;
}

TEST_F(ImageMenuTest, EnterAndLeaveOfItemsStayInTheMenuOtherCodesGoOn)
{
    MakeMenu(3, 0);
    AddItem(4);
    for (WORD code : {WORD(7), WORD(8), WORD(0x205)})
        m_menu->PostMessage(WM_COMMAND, MAKEWPARAM(kCommandId, code), 4);
    Pump();
    Pump();
    EXPECT_EQ(m_screen->notices, (std::vector<Notice>{{0x205, 4}}));
}

TEST_F(ImageMenuTest, ScreenClosesItsMenuForGoodAndItOpensAgain)
{
    MakeMenu(3, 0);
    AddItem(2);
    OpenByPointer();
    ASSERT_TRUE(m_menu->IsOpen());
    WhileClockRuns([&] { m_menu->CloseForScreen(); });
    EXPECT_FALSE(m_menu->IsOpen());
    EXPECT_FALSE(m_menu->IsMoving());
    EXPECT_EQ(::GetCapture(), nullptr);
    // Not asked of the screen: it decides itself what runs next.
    EXPECT_EQ(m_screen->Count("StartTimers"), 0);
    WhileClockRuns([] {
        MoveMouse(900, 100);
        MoveMouse(60, 750);
    });
    EXPECT_TRUE(m_menu->IsOpen());
}

TEST_F(ImageMenuTest, SlidingMenuOpensAndClosesAlongItsPath)
{
    MakeMenu(0, 0);
    AddItem(2);
    OpenByPointer();
    ASSERT_TRUE(m_menu->IsOpen());
    EXPECT_EQ(ScreenPixel(10, 670), Stored(kPanel));
    WhileClockRuns([] { MoveMouse(900, 300); });
    EXPECT_FALSE(m_menu->IsOpen());
    EXPECT_EQ(ScreenPixel(10, 670), kScene);
    EXPECT_EQ(ScreenPixel(300, 700), kScene);
}

TEST_F(ImageMenuTest, ContainsItemAndMargins)
{
    MakeMenu(3, 0, 10, 20, 30, 40);
    CImageButton* item = AddItem(2);
    CImageButton other;
    EXPECT_TRUE(m_menu->ContainsItem(item));
    EXPECT_FALSE(m_menu->ContainsItem(&other));
    EXPECT_FALSE(m_menu->ContainsItem(nullptr));
    EXPECT_EQ(m_menu->GetMargin(5), 10);
    EXPECT_EQ(m_menu->GetMargin(1), 20);
    EXPECT_EQ(m_menu->GetMargin(2), 30);
    EXPECT_EQ(m_menu->GetMargin(3), 40);
    EXPECT_EQ(m_menu->GetMargin(4), 0);
    m_menu->SetMargin(4, 99);  // no such margin
    m_menu->SetMargin(1, 7);
    EXPECT_EQ(m_menu->GetMargin(1), 7);
}

TEST_F(ImageMenuTest, MarginsAreScaledToTheScreen)
{
    StartDisplay(800, 600);
    WriteButtonPicture("Common", "Signalization", 120, 26, 1, [](int, int, int) { return Rgba{255, 0, 255, 255}; });
    m_signal.reset(new CImage((m_dir + "/Common/_Image/Signalization").c_str(), 50, 742, 2, true, 1, 1, 1));
    m_screen->signal = m_signal.get();
    MakeMenu(3, 0, 100, 100, 100, 100);
    // 100 x 800 / 1024 = 78.1 across, 100 x 600 / 768 = 78.1 down.
    EXPECT_EQ(m_menu->GetMargin(5), 78);
    EXPECT_EQ(m_menu->GetMargin(2), 78);
    // The panel, 500 x 100 in design, is 391 x 78 at this size.
    EXPECT_EQ(m_menu->GetShownRect(), CRect(5, 600 - 78 - 5, 391 + 5, 600));
}

TEST_F(ImageMenuTest, AnimationItemsDrawThroughTheirFace)
{
    std::system(("mkdir -p '" + m_dir + "/World/_Image'").c_str());
    picturetest::WritePng32(m_dir + "/World/_Image/Face.png", 40, 20,
                            [](int x, int) { return x < 20 ? Rgba{0, 250, 0, 255} : Rgba{0, 0, 250, 255}; });
    MakeMenu(3, 0);
    auto* item = new CAnimationButton(m_menu, "\\World", "Face", 0, 0, 2, 2, 10, 3, 2, 1, nullptr);
    m_menu->AddItem(item);
    OpenByPointer();
    ASSERT_TRUE(m_menu->IsOpen());
    const CRect r = WindowOf(item);
    // The face is drawn where the item's window lies.
    EXPECT_EQ(ScreenPixel(r.left + 5, r.top + 5), picturetest::Bgr(0, 250, 0));
    WhileClockRuns([&] { MoveMouse(r.left + 5, r.top + 5); });
    EXPECT_TRUE(item->GetAnimation()->IsPlaying());
    WhileClockRuns([] { MoveMouse(900, 300); });
    EXPECT_FALSE(m_menu->IsOpen());
    EXPECT_FALSE(item->GetAnimation()->IsPlaying());
}

}  // namespace
