// The disc prompt: markers, the prompt over the screen, the disc arriving, the stop button,
// and a prompt that cannot show itself.
#include "ScreenTestSupport.h"

#include "app/ChangeCD.h"
#include "display/AnimationButton.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace screentest;

namespace {

class ChangeCD : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        WritePromptFiles();
        WritePicture(File("hd", "Home/garden/_Image/garden.bmp"), 1024, 768, RGB(0, 128, 0));
        WriteText(File("hd", "Home/garden/garden.ini"), "[BACKGROUND]\nFILE=garden\n");
        m_screen = new CTestScreen(nullptr, SCREEN_PLACE, "garden", "");
        ASSERT_TRUE(m_screen->LoadScreen());
        ASSERT_TRUE(m_screen->Start());
    }
    void TearDown() override
    {
        delete m_screen;
        ScreenTest::TearDown();
    }

    static DWORD ShownAt(int x, int y)
    {
        return DesktopGetPicture()[size_t(y) * 1024 + size_t(x)] & 0xFFFFFF;
    }

    CTestScreen* m_screen = nullptr;
};

TEST_F(ChangeCD, APresentDiscNeedsNoPrompt)
{
    for (int disc : {1, 2}) {
        WriteMarker(disc);
        CChangeCD prompt(m_screen);
        EXPECT_EQ(prompt.GetResult(), -2);
        EXPECT_TRUE(prompt.IsDiscPresent(disc)) << disc;
        EXPECT_EQ(prompt.GetResult(), -1);
        EXPECT_FALSE(prompt.IsWindowVisible());
        RemoveMarker(disc);
        CChangeCD other(m_screen);
        EXPECT_FALSE(other.IsDiscPresent(disc)) << disc;
        EXPECT_EQ(other.GetResult(), -2);
    }
    WriteMarker(1);
    EXPECT_TRUE(m_screen->AskForCD(1));
    EXPECT_EQ(m_screen->m_pChangeCD, nullptr);
}

TEST_F(ChangeCD, TheMissingDiscIsAskedForUntilItComes)
{
    RemoveMarker(2);
    CChangeCD prompt(m_screen);
    ASSERT_FALSE(prompt.IsDiscPresent(2));
    prompt.Ask(2);
    EXPECT_EQ(prompt.GetResult(), -2);
    ASSERT_TRUE(prompt.IsWindowVisible());
    CRect rect;
    prompt.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(212, 234, 812, 534));
    EXPECT_EQ(prompt.m_promptRect, rect);
    EXPECT_STREQ(prompt.m_discText, "Lesson disc missing");
    EXPECT_STREQ(prompt.m_actionText, "Put the disc in");
    EXPECT_EQ(::GetCapture(), prompt.GetSafeHwnd());
    EXPECT_TRUE(CCursor::IsVisible());
    EXPECT_NE(prompt.m_pollTimerId, 0u);
    // The picture is up, the screen around it blurred, the screen's timers stopped.
    EXPECT_EQ(ShownAt(230, 250), Bgr(240, 220, 120));
    EXPECT_EQ(m_screen->m_animationTimer, 0u);

    HeadlessAdvanceClock(100);
    Pump();
    EXPECT_EQ(prompt.GetResult(), -2);
    WriteMarker(2);
    HeadlessAdvanceClock(100);
    Pump();
    EXPECT_EQ(prompt.GetResult(), 1);
    EXPECT_FALSE(prompt.IsWindowVisible());
    EXPECT_NE(::GetCapture(), prompt.GetSafeHwnd());
    EXPECT_EQ(prompt.m_pollTimerId, 0u);
    // The screen is given back as it was, and asked to draw itself again.
    EXPECT_EQ(ShownAt(230, 250), Bgr(0, 128, 0));
}

TEST_F(ChangeCD, TheStopButtonRefusesAndAReleaseElsewhereDoesNothing)
{
    RemoveMarker(1);
    const int drawsBefore = m_screen->draws;
    CChangeCD prompt(m_screen);
    prompt.Ask(1);
    ASSERT_TRUE(prompt.IsWindowVisible());
    EXPECT_STREQ(prompt.m_discText, "Games disc missing");
    const CRect button = prompt.m_pStopButton->GetRect(TRUE);
    ASSERT_FALSE(button.IsRectEmpty());
    // (506, 294) inside the picture.
    EXPECT_EQ(button.TopLeft(), CPoint(212 + 506, 234 + 294));

    DesktopInjectMouseMove(300, 300);
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    Pump();
    EXPECT_EQ(prompt.GetResult(), -2);

    // A button command reaching the prompt is swallowed.
    EXPECT_TRUE(prompt.OnCommand(MAKEWPARAM(1965, 0x202), 0));
    EXPECT_EQ(prompt.GetResult(), -2);

    DesktopInjectMouseMove(button.left + 5, button.top + 5);
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    {
        // The click plays the button's animation to its end, on the layer's clock.
        RunningClock mover(50);
        Pump();
    }
    EXPECT_EQ(prompt.GetResult(), 0);
    EXPECT_FALSE(prompt.IsWindowVisible());
    // The prompt leaves the cursor hidden and asks the screen to draw itself in full,
    // which gives the cursor back and the screen its buttons and timers.
    EXPECT_EQ(m_screen->draws, drawsBefore + 1);
    EXPECT_TRUE(CCursor::IsVisible());
}

TEST_F(ChangeCD, APromptThatCannotShowItselfAnswersAtOnce)
{
    const struct {
        const char* name;
        bool picture;
        bool discLine;
        bool present;
        int result;
    } cases[] = {
        {"no disc line", true, false, false, 0},
        {"no disc line, disc there", true, false, true, 1},
        {"no picture", false, true, false, 0},
    };
    for (const auto& c : cases) {
        WritePromptFiles(c.discLine);
        if (!c.picture)
            std::remove(File("hd", "Common/_Image/ChangeCD.png").c_str());
        RemoveMarker(2);
        CChangeCD prompt(m_screen);
        if (c.present)
            WriteMarker(2);
        prompt.Ask(2);
        EXPECT_EQ(prompt.GetResult(), c.result) << c.name;
        EXPECT_FALSE(prompt.IsWindowVisible()) << c.name;
        EXPECT_EQ(prompt.m_pollTimerId, 0u) << c.name;
    }
    // And the disc loop of the screen ends at once.
    RemoveMarker(2);
    EXPECT_FALSE(m_screen->AskForCD(2));
}

TEST_F(ChangeCD, TheScreensLoopWaitsForTheMarker)
{
    RemoveMarker(2);
    const std::string marker = File("lesson", "ChangeCD_Lesson.ini");
    std::atomic<bool> stop{false};
    std::atomic<int> steps{0};
    // The clock moves on another thread; after a second the disc comes.
    std::thread clock([&] {
        while (!stop) {
            HeadlessAdvanceClock(50);
            if (++steps == 20)
                WriteText(marker, "[CD]\nNAME=Lesson\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const BOOL present = m_screen->AskForCD(2);
    stop = true;
    clock.join();
    EXPECT_TRUE(present);
    EXPECT_GE(steps.load(), 20);
    EXPECT_EQ(m_screen->m_pChangeCD, nullptr);
}

}  // namespace
