// Image buttons: creation and placement, state frames, the hit mask and pointer tracking
// with the capture, notifications, sounds, groups, area buttons.
#include "display/ImageButton.h"

#include "WidgetTestSupport.h"

using namespace widgettest;

namespace {

// Frame i of the test pictures is this colour; pixels are stored blue, green, red.
Rgba FrameColour(int frame)
{
    return Rgba{BYTE(40 + 50 * frame), BYTE(200 - 40 * frame), BYTE(10 * frame), 255};
}
DWORD Stored(Rgba c)
{
    return picturetest::Bgr(c.r, c.g, c.b);
}

class ImageButtonTest : public WidgetTest {
protected:
    // A w x h button picture in "\Btn\_Image": every frame opaque in its colour, or with
    // its left half transparent.
    void WritePicture(const std::string& name, int w, int h, int frames, bool leftHalfClear = false)
    {
        WriteButtonPicture("Btn", name, w, h, frames, [=](int frame, int x, int) {
            if (leftHalfClear && x < w / 2)
                return Rgba{0, 0, 0, 0};
            return FrameColour(frame);
        });
    }
    CImageButton* Make(const std::string& name, int x, int y, short frames, WORD id, BYTE menuItem = 0)
    {
        auto* b = new CImageButton(m_screen, "\\Btn", name.c_str(), x, y, id, frames, 0, menuItem);
        m_buttons.push_back(b);
        return b;
    }
    void TearDown() override
    {
        for (CImageButton* b : m_buttons)
            delete b;
        m_buttons.clear();
        WidgetTest::TearDown();
    }
    std::vector<CImageButton*> m_buttons;
};

TEST_F(ImageButtonTest, StateFramesFollowTheFramesThePictureHas)
{
    struct Case {
        short frames;
        int state;
        int frame;
    };
    // State 3 needs four frames, state 2 three, state 1 two; each falls back in turn.
    const Case cases[] = {
        {3, 3, 0}, {3, 2, 2}, {3, 1, 1}, {3, 0, 0}, {4, 3, 3}, {2, 2, 1},
        {2, 3, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0},
    };
    for (const Case& c : cases) {
        WritePicture("Frames", 20, 10, c.frames);
        CImageButton b(m_screen, "\\Btn", "Frames", 100, 100, 2, c.frames, 0, 0);
        b.Activate();
        b.SetState(c.state, TRUE);
        EXPECT_EQ(ScreenPixel(105, 105), Stored(FrameColour(c.frame))) << c.frames << " frames, state " << c.state;
    }
}

TEST_F(ImageButtonTest, PositionIsScaledAndTheDesignRectangleKept)
{
    StartDisplay(800, 600);
    WritePicture("Place", 64, 32, 3);
    CImageButton* b = Make("Place", 100, 200, 3, 2);
    // 100 x 800 / 1024 = 78.1, 200 x 600 / 768 = 156.25; 64 x 0.78125 = 50, 32 x 0.78125 = 25.
    CRect window;
    b->GetWindowRect(&window);
    EXPECT_EQ(window, CRect(78, 156, 128, 181));
    EXPECT_EQ(b->GetRect(FALSE), CRect(100, 200, 164, 232));
    EXPECT_EQ(b->GetRect(TRUE), CRect(78, 156, 128, 181));
}

TEST_F(ImageButtonTest, TransparentPixelPostsNothingOpaquePixelPostsEnterOnce)
{
    WritePicture("Half", 40, 40, 3, true);
    CImageButton* b = Make("Half", 200, 200, 3, 5);
    b->Activate();
    b->Draw();
    MoveMouse(205, 220);  // transparent
    EXPECT_TRUE(m_screen->notices.empty());
    EXPECT_NE(::GetCapture(), b->m_hWnd);
    MoveMouse(230, 220);  // opaque
    MoveMouse(232, 221);
    MoveMouse(235, 225);
    EXPECT_EQ(m_screen->notices, (std::vector<Notice>{{7, 5}}));
    EXPECT_EQ(::GetCapture(), b->m_hWnd);
    EXPECT_EQ(b->GetState(), 1);
    EXPECT_EQ(ScreenPixel(230, 220), Stored(FrameColour(1)));
}

TEST_F(ImageButtonTest, LeavingTheShapePostsOneLeaveAfterTheButtonWentBack)
{
    WritePicture("Leave", 40, 40, 3);
    CImageButton* b = Make("Leave", 200, 200, 3, 9);
    b->Activate();
    b->Draw();
    MoveMouse(210, 210);
    ASSERT_EQ(b->GetState(), 1);
    MoveMouse(300, 300);
    MoveMouse(310, 300);
    EXPECT_EQ(m_screen->notices, (std::vector<Notice>{{7, 9}, {8, 9}}));
    EXPECT_EQ(b->GetState(), 0);
    EXPECT_EQ(ScreenPixel(210, 210), Stored(FrameColour(0)));
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ImageButtonTest, MovingStraightFromAClickedButtonOntoAnotherHandsThePointerOver)
{
    WritePicture("First", 40, 40, 3);
    WritePicture("Second", 40, 40, 3);
    CImageButton* first = Make("First", 200, 200, 3, 2);
    CImageButton* second = Make("Second", 260, 200, 3, 3);
    first->Activate();
    second->Activate();
    first->Draw();
    second->Draw();
    Click(210, 210);
    ASSERT_EQ(first->GetState(), 2);
    // One move from the first straight onto the second, a click there without a move,
    // then away: both buttons end up raised, the second having hovered and left.
    MoveMouse(270, 210);
    EXPECT_EQ(first->GetState(), 0);
    EXPECT_EQ(second->GetState(), 1);
    EXPECT_EQ(::GetCapture(), second->m_hWnd);
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    Pump();
    DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    Pump();
    EXPECT_EQ(second->GetState(), 2);
    MoveMouse(400, 400);
    EXPECT_EQ(second->GetState(), 0);
    EXPECT_EQ(ScreenPixel(270, 210), Stored(FrameColour(0)));
    EXPECT_EQ(ScreenPixel(210, 210), Stored(FrameColour(0)));
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ImageButtonTest, PointerBeneathATransparentPartReachesTheButtonBelow)
{
    WritePicture("Below", 40, 40, 3);
    WritePicture("Above", 40, 40, 3, true);
    CImageButton* below = Make("Below", 200, 200, 3, 2);
    CImageButton* above = Make("Above", 200, 200, 3, 3);
    below->Activate();
    above->Activate();
    below->Draw();
    above->Draw();
    // The later window lies on top and gets the pointer first; its clear half sends it down.
    ASSERT_EQ(::GetWindow(m_screen->m_hWnd, GW_CHILD), above->m_hWnd);
    MoveMouse(205, 205);
    EXPECT_EQ(::GetWindow(m_screen->m_hWnd, GW_CHILD), below->m_hWnd);
    MoveMouse(206, 205);
    EXPECT_EQ(m_screen->notices, (std::vector<Notice>{{7, 2}}));
}

TEST_F(ImageButtonTest, HiddenCursorIgnoresMovesAndClicks)
{
    WritePicture("Hidden", 40, 40, 3);
    CImageButton* b = Make("Hidden", 200, 200, 3, 2);
    b->Activate();
    CCursor::Hide();
    Click(210, 210);
    EXPECT_TRUE(m_screen->notices.empty());
    EXPECT_EQ(b->GetState(), 0);
    EXPECT_TRUE(Sounds().played.empty());
}

TEST_F(ImageButtonTest, ClickPlaysTheClickSoundAndPostsItsCode)
{
    WritePicture("Click", 40, 40, 3);
    CImageButton* b = Make("Click", 200, 200, 3, 4);
    b->Activate();
    b->Draw();
    Click(210, 210);
    EXPECT_EQ(m_screen->notices, (std::vector<Notice>{{7, 4}, {0x202, 4}}));
    EXPECT_EQ(b->GetState(), 2);
    EXPECT_EQ(Sounds().Count("\\Common\\_Sound\\BtnClick"), 1);
    EXPECT_EQ(Sounds().played.back().level, 1);
    EXPECT_EQ(Sounds().played.back().loop, FALSE);
    // The hover sound without a sound of its own: the common one, once.
    EXPECT_EQ(Sounds().Count("\\Common\\_Sound\\BtnMouseOver"), 1);
}

TEST_F(ImageButtonTest, RightButtonPostsItsCode)
{
    WritePicture("Right", 40, 40, 3);
    CImageButton* b = Make("Right", 200, 200, 3, 6);
    b->Activate();
    MoveMouse(210, 210);
    DesktopInjectMouseButton(VK_RBUTTON, TRUE);
    DesktopInjectMouseButton(VK_RBUTTON, FALSE);
    Pump();
    EXPECT_EQ(m_screen->notices, (std::vector<Notice>{{7, 6}, {0x205, 6}}));
}

TEST_F(ImageButtonTest, OwnSoundIsFoundWithItsExtensionAndLoopsWhileHovered)
{
    struct Case {
        const char* file;
        bool found;
    };
    const Case cases[] = {{"Btn/_Sound/Own.mp3", true}, {"Btn/_Sound/Own.wav", true}, {"Btn/_Sound/Own", true},
                          {"Btn/_Sound/Other.mp3", false}};
    for (const Case& c : cases) {
        std::system(("rm -rf '" + m_dir + "/Btn/_Sound'").c_str());
        WriteFile(c.file);
        WritePicture("Own", 40, 40, 3);
        Sounds() = SoundLog();
        {
            CImageButton b(m_screen, "\\Btn", "Own", 200, 200, 2, 3, 0, 0);
            b.Activate();
            MoveMouse(210, 210);
            ASSERT_EQ(Sounds().played.size(), 1u) << c.file;
            if (c.found) {
                EXPECT_EQ(Sounds().played[0].name, "\\Btn\\_Sound\\Own") << c.file;
                EXPECT_TRUE(Sounds().played[0].loop) << c.file;
            } else {
                EXPECT_EQ(Sounds().played[0].name, "\\Common\\_Sound\\BtnMouseOver") << c.file;
                EXPECT_FALSE(Sounds().played[0].loop) << c.file;
            }
            // Leaving stops the sound that the entry started.
            MoveMouse(400, 400);
            EXPECT_EQ(Sounds().stopped, (std::vector<int>{101})) << c.file;
        }
        MoveMouse(0, 0);
    }
}

TEST_F(ImageButtonTest, SoundSwitchesAndSettersTakeEffect)
{
    WritePicture("Quiet", 40, 40, 3);
    CImageButton* b = Make("Quiet", 200, 200, 3, 2);
    b->Activate();
    b->EnableHoverSound(FALSE);
    b->SetClickSound("\\Game\\_Sound\\LeafClick");
    Click(210, 210);
    ASSERT_EQ(Sounds().played.size(), 1u);
    EXPECT_EQ(Sounds().played[0].name, "\\Game\\_Sound\\LeafClick");
    b->EnableClickSound(FALSE);
    b->EnableHoverSound(TRUE);
    b->SetHoverSound("\\Game\\_Sound\\LeafMouseOver", TRUE);
    MoveMouse(400, 400);
    Click(210, 210);
    ASSERT_EQ(Sounds().played.size(), 2u);
    EXPECT_EQ(Sounds().played[1].name, "\\Game\\_Sound\\LeafMouseOver");
    // Only the own sound loops; a hover sound set here plays once.
    EXPECT_FALSE(Sounds().played[1].loop);
}

TEST_F(ImageButtonTest, GroupMemberClickedSelectsItAndReleasesTheOthers)
{
    WritePicture("Group", 40, 40, 4);
    CImageButton* a = Make("Group", 100, 100, 4, 2);
    CImageButton* b = Make("Group", 200, 100, 4, 3);
    CImageButton* c = Make("Group", 300, 100, 4, 4);
    for (CImageButton* x : {a, b, c}) {
        x->SetMode(1);
        x->JoinGroup(a);
        x->Activate();
        x->Draw();
    }
    a->SetState(3, TRUE);
    Click(210, 110);
    EXPECT_EQ(b->GetState(), 3);
    EXPECT_EQ(a->GetState(), 0);
    EXPECT_EQ(c->GetState(), 0);
    EXPECT_EQ(ScreenPixel(210, 110), Stored(FrameColour(3)));
    // Set back without being repainted.
    EXPECT_EQ(ScreenPixel(110, 110), Stored(FrameColour(3)));
    // A selected member ignores the pointer and further clicks.
    m_screen->notices.clear();
    Click(212, 112);
    EXPECT_TRUE(m_screen->notices.empty());
    EXPECT_EQ(b->GetState(), 3);
}

TEST_F(ImageButtonTest, GroupButtonKeepsItsStateWhenThePointerLeaves)
{
    WritePicture("Keep", 40, 40, 4);
    CImageButton* a = Make("Keep", 100, 100, 4, 2);
    a->SetMode(1);
    a->Activate();
    Click(110, 110);  // no leader: stays pressed, not selected
    ASSERT_EQ(a->GetState(), 2);
    MoveMouse(400, 400);
    EXPECT_EQ(a->GetState(), 2);
}

TEST_F(ImageButtonTest, MenuItemNeverTakesTheCapture)
{
    WritePicture("Item", 40, 40, 3);
    CImageButton* b = Make("Item", 200, 200, 3, 2, 1);
    b->Activate();
    MoveMouse(210, 210);
    EXPECT_EQ(b->GetState(), 1);
    EXPECT_NE(::GetCapture(), b->m_hWnd);
}

TEST_F(ImageButtonTest, AreaButtonDrawsNothingAndHitsItsRectangle)
{
    CImageButton area(m_screen, 100, 50, 300, 400, 7);
    area.Activate();
    picturetest::Fill(GetBackBuffer(), picturetest::Bgr(1, 2, 3));
    CDirectDraw::UpdateScreenRect(nullptr);
    area.Draw();
    area.DrawOffscreen();
    EXPECT_EQ(ScreenPixel(310, 410), picturetest::Bgr(1, 2, 3));
    EXPECT_TRUE(area.HitTest(300, 400));
    EXPECT_TRUE(area.HitTest(399, 449));
    EXPECT_FALSE(area.HitTest(400, 449));
    EXPECT_FALSE(area.HitTest(299, 420));
    Click(350, 420);
    EXPECT_EQ(m_screen->notices, (std::vector<Notice>{{7, 7}, {0x202, 7}}));
}

TEST_F(ImageButtonTest, MaskOfAFittedPictureCoversOnlyThePicture)
{
    // A 20 x 10 picture fitted into a 40 x 40 rectangle is 40 x 20: the lower half of the
    // window has no picture and does not count.
    WriteButtonPicture("Btn", "Wide", 20, 10, 1, [](int, int, int) { return Rgba{200, 0, 0, 255}; });
    CImageButton b;
    b.CreateWithSounds(m_screen, "\\Btn", "Wide", CRect(100, 100, 140, 140), 3, 1, 0);
    b.Activate();
    b.Draw();
    EXPECT_TRUE(b.HitTest(105, 105));
    EXPECT_TRUE(b.HitTest(139, 119));
    EXPECT_FALSE(b.HitTest(105, 125));
    EXPECT_FALSE(b.HitTest(139, 139));
}

TEST_F(ImageButtonTest, MaskIsTheUnionOfTheNormalAndHoverShapes)
{
    // Frame 0 is opaque on its left half, frame 1 on its right half, frame 2 nowhere.
    WriteButtonPicture("Btn", "Union", 40, 20, 3, [](int frame, int x, int) {
        const bool on = (frame == 0 && x < 20) || (frame == 1 && x >= 20);
        return on ? Rgba{0, 0, 200, 255} : Rgba{0, 0, 0, 0};
    });
    CImageButton* b = Make("Union", 100, 100, 3, 2);
    b->Activate();
    b->Draw();
    EXPECT_TRUE(b->HitTest(105, 105));
    EXPECT_TRUE(b->HitTest(135, 105));
    // A missing picture leaves no mask: the rectangle counts.
    CImageButton* missing = Make("Nothing", 300, 300, 3, 3);
    missing->Draw();
    EXPECT_FALSE(missing->HitTest(305, 305));  // a missing picture has no size
}

TEST_F(ImageButtonTest, MaskFollowsEveryPixelOfTheNormalAndHoverShapes)
{
    // Patterns that cross byte boundaries of the mask's rows; the pressed frame is ignored.
    auto normal = [](int x, int y) { return (x + 2 * y) % 3 == 0; };
    auto hover = [](int x, int y) { return x == 9 || (x == 16 && y % 2 == 1); };
    WriteButtonPicture("Btn", "Dots", 21, 7, 3, [&](int frame, int x, int y) {
        const bool on = (frame == 0 && normal(x, y)) || (frame == 1 && hover(x, y)) || frame == 2;
        return on ? Rgba{0, 120, 0, 255} : Rgba{0, 0, 0, 0};
    });
    CImageButton* b = Make("Dots", 100, 100, 3, 2);
    b->Activate();
    b->Draw();
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 21; ++x)
            EXPECT_EQ(b->HitTest(100 + x, 100 + y), BOOL(normal(x, y) || hover(x, y))) << x << "," << y;
}

TEST_F(ImageButtonTest, PanoramaScrollsUnderButtonsNearItsEdgesAtLevels2And3)
{
    struct Case {
        int world;
        int kind;
        int x;
        bool forwarded;
    };
    const Case cases[] = {
        {2, 0, 50, true},    {3, 0, 980, true},  {2, 0, 500, false},
        {1, 0, 50, false},   {2, 1, 50, false},
    };
    for (const Case& c : cases) {
        SetCurrentWorld(c.world);
        m_screen->kind = c.kind;
        m_screen->panoramaMoves.clear();
        m_screen->notices.clear();
        WritePicture("Edge", 40, 40, 3);
        {
            CImageButton b(m_screen, "\\Btn", "Edge", c.x - 20, 300, 2, 3, 0, 0);
            b.Activate();
            MoveMouse(c.x, 310);
            EXPECT_EQ(m_screen->panoramaMoves.size(), c.forwarded ? 1u : 0u) << c.world << " " << c.x;
            EXPECT_EQ(m_screen->notices.empty(), c.forwarded) << c.world << " " << c.x;
            if (c.forwarded) {
                EXPECT_EQ(m_screen->panoramaMoves[0], CPoint(c.x, 310));
            }
        }
        MoveMouse(0, 0);
    }
}

TEST_F(ImageButtonTest, OnlyAScreenForwardsToThePanorama)
{
    SetCurrentWorld(2);
    m_screen->kind = 0;
    // A plain window between the screen and the button: it is no screen.
    CWnd plain;
    ASSERT_TRUE(plain.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 1024, 768), m_screen, 0));
    WritePicture("Inner", 40, 40, 3);
    CImageButton b(&plain, "\\Btn", "Inner", 30, 300, 2, 3, 0, 0);
    b.Activate();
    MoveMouse(50, 310);
    EXPECT_TRUE(m_screen->panoramaMoves.empty());
    EXPECT_EQ(b.GetState(), 1);
}

TEST_F(ImageButtonTest, ActivationShowsAndEnablesDeactivationHides)
{
    WritePicture("Act", 40, 40, 3);
    CImageButton* b = Make("Act", 100, 100, 3, 2);
    EXPECT_FALSE(b->IsWindowVisible());
    EXPECT_FALSE(b->IsWindowEnabled());
    b->Activate();
    EXPECT_TRUE(b->IsWindowVisible());
    EXPECT_TRUE(b->IsWindowEnabled());
    b->Deactivate();
    EXPECT_FALSE(b->IsWindowVisible());
    EXPECT_FALSE(b->IsWindowEnabled());
}

TEST_F(ImageButtonTest, ButtonStateHandlerShowsTheStateAtOnce)
{
    WritePicture("Speech", 40, 40, 3);
    CImageButton* b = Make("Speech", 100, 100, 3, 2);
    b->Activate();
    ShowImageButtonState(b, 2);
    EXPECT_EQ(ScreenPixel(110, 110), Stored(FrameColour(2)));
    ShowImageButtonState(b, 0);
    EXPECT_EQ(ScreenPixel(110, 110), Stored(FrameColour(0)));
    ShowImageButtonState(nullptr, 2);
}

TEST_F(ImageButtonTest, EraseRestoresWhatThePictureCovered)
{
    picturetest::Fill(GetBackBuffer(), picturetest::Bgr(9, 8, 7));
    CDirectDraw::UpdateScreenRect(nullptr);
    WritePicture("Erase", 40, 40, 3);
    CImageButton* b = Make("Erase", 100, 100, 3, 2);
    b->Activate();
    b->Draw();
    ASSERT_EQ(ScreenPixel(110, 110), Stored(FrameColour(0)));
    b->Erase();
    EXPECT_EQ(ScreenPixel(110, 110), picturetest::Bgr(9, 8, 7));
}

TEST_F(ImageButtonTest, DeletingAGroupLeaderOrMemberLeavesNoDanglingLink)
{
    WritePicture("Link", 40, 40, 4);
    auto* leader = new CImageButton(m_screen, "\\Btn", "Link", 100, 100, 2, 4, 0, 0);
    CImageButton* member = Make("Link", 200, 100, 4, 3);
    member->SetMode(1);
    leader->JoinGroup(leader);
    member->JoinGroup(leader);
    delete leader;
    member->Activate();
    Click(210, 110);  // no leader any more: a plain press
    EXPECT_EQ(member->GetState(), 2);
}

}  // namespace
