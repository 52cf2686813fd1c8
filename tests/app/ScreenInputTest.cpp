// Button commands turned into handlers and command words, and the word card of a place.
#include "ScreenTestSupport.h"

#include "content/Vocabulary.h"
#include "display/ImageButton.h"

using namespace screentest;

namespace {

class ScreenInput : public ScreenTest {
protected:
    static BOOL Command(CScreen& screen, WORD event, WORD id, WORD commandId = 1965)
    {
        return screen.OnCommand(MAKEWPARAM(commandId, event), id);
    }
};

struct DispatchCase {
    const char* text;
    bool recorded;
    const char* argument;
};

const DispatchCase kDispatches[] = {
    {"record", true, ""},
    {"record place garden", true, "place garden"},
    // The argument is the rest after one separator.
    {"record  two", true, " two"},
    {"record\tthree", true, "three"},
    {"unknown place garden", false, ""},
    {"Record", false, ""},
    {"", false, ""},
};

TEST_F(ScreenInput, AnActionTextCallsItsCommandWithTheRest)
{
    for (const DispatchCase& c : kDispatches) {
        CTestScreen screen(nullptr, SCREEN_PLACE, "garden", "");
        screen.RegisterCommand("record", static_cast<PFN_COMMANDHANDLER>(&CTestScreen::Record));
        screen.AddButtonCommand(0x202, 5, c.text);
        EXPECT_TRUE(Command(screen, 0x202, 5)) << c.text;
        ASSERT_EQ(screen.arguments.size(), c.recorded ? 1u : 0u) << c.text;
        if (c.recorded) {
            EXPECT_EQ(screen.arguments[0], c.argument) << c.text;
        }
    }
}

TEST_F(ScreenInput, HandlersEventsAndTheHiddenCursor)
{
    CTestScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    screen.AddButtonHandler(0x202, 5, static_cast<PFN_BUTTONHANDLER>(&CTestScreen::Pressed));
    // Another event, another button, no record: handled, nothing runs.
    EXPECT_TRUE(Command(screen, 0x201, 5));
    EXPECT_TRUE(Command(screen, 0x202, 6));
    EXPECT_TRUE(Command(screen, 7, 5));
    EXPECT_EQ(screen.presses, 0);
    EXPECT_TRUE(Command(screen, 0x202, 5));
    EXPECT_EQ(screen.presses, 1);
    // Not a button's command: the window's own handling, which does not take it.
    EXPECT_FALSE(Command(screen, 0x202, 5, 1000));
    EXPECT_EQ(screen.presses, 1);

    CCursor::Hide();
    EXPECT_TRUE(Command(screen, 0x202, 5));
    EXPECT_EQ(screen.presses, 1);
    CTestScreen gauge(nullptr, SCREEN_GAUGE, "Jauge", "");
    gauge.AddButtonHandler(0x202, 5, static_cast<PFN_BUTTONHANDLER>(&CTestScreen::Pressed));
    EXPECT_TRUE(Command(gauge, 0x202, 5));
    EXPECT_EQ(gauge.presses, 1);
}

TEST_F(ScreenInput, ScreensLetNoOneElseSetTheCursor)
{
    CTestScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    EXPECT_TRUE(screen.OnSetCursor(&screen, HTCLIENT, WM_MOUSEMOVE));
}

TEST(WordCard, PlacementKeepsTenPixelsFromTheEdges)
{
    const struct {
        CPoint click;
        CSize card;
        CSize screen;
        CPoint place;
    } cases[] = {
        {{3, 5}, {212, 256}, {1024, 768}, {10, 10}},
        {{400, 300}, {212, 256}, {1024, 768}, {400, 300}},
        {{1020, 760}, {212, 256}, {1024, 768}, {802, 502}},
        {{802, 502}, {212, 256}, {1024, 768}, {802, 502}},
        {{803, 503}, {212, 256}, {1024, 768}, {802, 502}},
        {{600, 400}, {133, 160}, {640, 480}, {497, 310}},
        // Larger than the screen: its corner.
        {{500, 500}, {1100, 800}, {1024, 768}, {0, 0}},
        {{500, 500}, {1010, 200}, {1024, 768}, {4, 500}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CScreen::PlaceWordCard(c.click, c.card, c.screen), c.place) << c.click.x << "," << c.click.y;
}

TEST(WordCard, TextSizeByScreenWidthAndLevel)
{
    const struct {
        int width;
        int level;
        int size;
    } cases[] = {{640, 1, 24}, {640, 2, 24}, {640, 3, 18}, {800, 1, 28}, {800, 2, 28}, {800, 3, 22},
                 {1024, 1, 32}, {1024, 3, 24}, {1280, 2, 32}, {1280, 3, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(CScreen::GetWordCardFontSize(c.width, c.level), c.size) << c.width << " " << c.level;
}

class WordCardClick : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        WritePicture(File("hd", "Home/garden/_Image/garden.bmp"), 1024, 768, RGB(0, 128, 0));
        picturetest::WriteBmp8(File("hd", "Home/garden/_Image/gardenAlpha.bmp"), 1024, 768, {RGB(0, 0, 0)},
                               [](int x, int y) { return BYTE(x >= 400 && x < 600 && y >= 300 && y < 500 ? 4 : 0xFF); });
        picturetest::WritePng32(File("hd", "Common/_Image/Blank.png"), 212, 256,
                                [](int, int) { return Rgba{255, 255, 255, 255}; });
        picturetest::WritePng32(File("main", "Vocabulary/_Image/bird.png"), 176, 144,
                                [](int, int) { return Rgba{0, 0, 255, 255}; });
        WriteWave(File("main", "Vocabulary/_SpeechTeach/bird_US.wav"));
        WriteText(File("main", "Vocabulary/vocabulary.ini"),
                  "[Main]\nCDLevel=1\n[Place1]\nNamePNG=garden\nNameUK=garden\nNameUS=garden\n"
                  "[Family1]\nNamePNG=garden_things\nDifficulty=1\nPlace=garden\nNameUK=Garden\nNameUS=Garden\n"
                  "Word1PNG=bird\nWord1UK=bird\nWord1US=blue bird\nWord1Loc=oiseau\nWord1Article=a\n");
        g_vocabulary.Load((m_dir + "/main/Vocabulary").c_str(), 1);
        WriteText(File("hd", "Home/garden/garden.ini"),
                  "[BACKGROUND]\nFILE=garden\n[ClickableWords]\nWord1=tree\nValue1=4\nWord2=bird\nValue2=4\n");
        g_currentPlace = 4;
        m_screen = new CTestScreen(nullptr, SCREEN_PLACE, "garden", "");
        ASSERT_TRUE(m_screen->LoadScreen());
        ASSERT_TRUE(m_screen->Start());
    }
    void TearDown() override
    {
        delete m_screen;
        ScreenInput::TearDown();
    }

    static DWORD ShownAt(int x, int y)
    {
        return DesktopGetPicture()[size_t(y) * 1024 + size_t(x)] & 0xFFFFFF;
    }

    // Whether some pixel of the rectangle on the screen has the colour.
    static bool ShownSomewhere(const CRect& area, DWORD colour)
    {
        const std::vector<DWORD> picture = DesktopGetPicture();
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if ((picture[size_t(y) * 1024 + size_t(x)] & 0xFFFFFF) == colour)
                    return true;
        return false;
    }

    CTestScreen* m_screen = nullptr;
};

TEST_F(WordCardClick, AClickOnAZoneShowsTheLastMatchingWordForTwoSeconds)
{
    DWORD card = 0;
    DWORD picture = 0;
    bool text = false;
    DuringSleep() = [&] {
        card = ShownAt(460, 360);
        picture = ShownAt(450 + 106, 350 + 96);
        text = ShownSomewhere(CRect(450 + 18, 350 + 172, 450 + 194, 350 + 244), 0);
    };
    HeadlessSetClock(50000);
    m_screen->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(450, 350));
    EXPECT_EQ(m_screen->m_clickedZone, 4u);
    EXPECT_EQ(m_screen->m_wordCardRect, CRect(450, 350, 662, 606));
    EXPECT_EQ(m_screen->m_lastTick, 52000u);
    ASSERT_EQ(Sleeps().size(), 1u);
    EXPECT_EQ(Sleeps()[0], 2000u);
    EXPECT_EQ(card, Bgr(255, 255, 255));
    EXPECT_EQ(picture, Bgr(0, 0, 255));
    EXPECT_TRUE(text);
    // The card is gone; the screen shows what the back buffer holds.
    EXPECT_EQ(ShownAt(460, 360), Bgr(0, 128, 0));
    EXPECT_EQ(ShownAt(600, 500), Bgr(0, 128, 0));
    bool spoken = false;
    for (CSound* speech : g_speechChannels)
        if (speech && speech->GetPath().Find("bird_US") >= 0)
            spoken = true;
    EXPECT_TRUE(spoken);
    EXPECT_FALSE(m_screen->m_clickBusy);
}

TEST_F(WordCardClick, ClicksWhileTheCardIsUpMakeNoSecondCard)
{
    DuringSleep() = [] {
        DesktopInjectMouseMove(500, 400);
        DesktopInjectMouseButton(VK_LBUTTON, TRUE);
        DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    };
    m_screen->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(450, 350));
    DuringSleep() = nullptr;
    Pump();
    EXPECT_EQ(Sleeps().size(), 1u);
    // A click afterwards makes its card.
    DesktopInjectMouseMove(500, 400);
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    Pump();
    EXPECT_EQ(Sleeps().size(), 2u);
}

TEST_F(WordCardClick, NoCardOutsideTheZonesNorWhileTheCursorIsHidden)
{
    m_screen->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    EXPECT_TRUE(Sleeps().empty());
    EXPECT_FALSE(m_screen->m_clickBusy);
    CCursor::Hide();
    m_screen->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(450, 350));
    EXPECT_TRUE(Sleeps().empty());
}

TEST_F(WordCardClick, WithoutTheCardPictureThereIsNoCard)
{
    std::remove(File("hd", "Common/_Image/Blank.png").c_str());
    m_screen->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(450, 350));
    EXPECT_TRUE(Sleeps().empty());
    EXPECT_FALSE(m_screen->m_clickBusy);
    EXPECT_EQ(m_screen->m_clickedZone, 4u);
}

}  // namespace
