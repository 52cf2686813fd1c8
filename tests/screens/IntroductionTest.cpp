#include <chrono>
#include <filesystem>
#include <thread>

#include "EnteringTestSupport.h"
#include "screens/Credits.h"
#include "screens/Introduction.h"

using namespace enteringtest;

namespace {

const char kIdentificationKey[] = "identification";

class Introduction : public EnteringTest {
protected:
    void SetUp() override
    {
        EnteringTest::SetUp();
        RegisterScreenClass("identification", &MakeRecorded<kIdentificationKey>);
        WriteText(File("hd", "Introduction/Introduction.ini"), "[ANIMATION]\nVIDEO=Generique\n");
    }

    // A four-second video under the name.
    void PutVideo(const char* name)
    {
        std::filesystem::copy_file(std::string(VIDEO_FIXTURES) + "/bits25.mpg",
                                   File("hd", std::string("Introduction/_Animation/") + name + ".mpg"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    CIntroduction* StartTitles()
    {
        CScreen::GoTo("introduction introduction");
        return dynamic_cast<CIntroduction*>(g_pCurrentScreen);
    }

    static bool WentOn() { return !Built().empty() && Built().back().key == "identification"; }
};

TEST_F(Introduction, SpaceOrEscapeSkipsTheTitlesAtTheNextTick)
{
    for (int key : {VK_SPACE, VK_ESCAPE}) {
        PutVideo("Generique");
        Built().clear();
        CIntroduction* titles = StartTitles();
        ASSERT_NE(titles, nullptr);
        EXPECT_EQ(titles->IsRunning(), 1);
        Advance(500);
        EXPECT_FALSE(WentOn()) << "the video plays on";
        // Pressed and let go between two ticks.
        Press(key);
        Advance(500);
        ASSERT_TRUE(WentOn()) << key;
        EXPECT_EQ(Built().back().kind, SCREEN_IDENTIFICATION);
        EXPECT_EQ(Built().back().name, "identification");
        EXPECT_EQ(g_pCurrentScreen->GetKind(), SCREEN_IDENTIFICATION);
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(Introduction, APressBeforeTheVideoStartsDoesNotCountAKeyHeldDownDoes)
{
    PutVideo("Generique");
    Press(VK_SPACE);
    Pump();
    CIntroduction* titles = StartTitles();
    ASSERT_NE(titles, nullptr);
    Advance(500);
    EXPECT_FALSE(WentOn());
    EXPECT_EQ(titles->IsRunning(), 1);
    delete g_pCurrentScreen;
    g_pCurrentScreen = nullptr;

    DesktopInjectKey(VK_ESCAPE, TRUE);
    Pump();
    StartTitles();
    Advance(500);
    EXPECT_TRUE(WentOn());
    DesktopInjectKey(VK_ESCAPE, FALSE);
}

TEST_F(Introduction, TheEndOfTheVideoLeadsToTheIdentification)
{
    PutVideo("Generique");
    CIntroduction* titles = StartTitles();
    ASSERT_NE(titles, nullptr);
    for (int tick = 0; tick < 7; ++tick)
        Advance(500);
    EXPECT_FALSE(WentOn()) << "3.5 s of a 4 s video";
    // Past the end; the decoding thread reaches it in its own time (at most 10 s).
    Advance(1000);
    for (int tick = 0; tick < 1000 && !WentOn(); ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Advance(500);
    }
    EXPECT_TRUE(WentOn());
}

TEST_F(Introduction, AMissingVideoMovesOnAtTheFirstTick)
{
    CIntroduction* titles = StartTitles();
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(titles->IsRunning(), 1);
    Advance(499);
    EXPECT_FALSE(WentOn());
    Advance(1);
    EXPECT_TRUE(WentOn());
}

TEST_F(Introduction, CreditsModePlaysTheCreditsAndEndsWithoutGoingOn)
{
    PutVideo("Credits");
    CIntroduction* credits = new CIntroduction(nullptr, SCREEN_INTRODUCTION, "Introduction");
    EXPECT_EQ(credits->IsPlaying(), -1);
    credits->SetCreditsMode(TRUE);
    ASSERT_TRUE(credits->Start());
    EXPECT_EQ(credits->IsPlaying(), 1);
    Advance(500);
    EXPECT_EQ(credits->IsPlaying(), 1) << "the Credits video was found";
    Press(VK_SPACE);
    Advance(500);
    EXPECT_EQ(credits->IsRunning(), 0);
    EXPECT_TRUE(Built().empty());
    // The timer keeps running and finds no video.
    Advance(1000);
    EXPECT_TRUE(Built().empty());
    delete credits;
}

TEST_F(Introduction, TheDescriptionNeedsItsVideoKeyThePlayGoesOnWithout)
{
    struct Case {
        const char* ini;  // null: no file
        BOOL loaded;
    };
    const Case cases[] = {
        {"[ANIMATION]\nVIDEO=Generique\n", TRUE},
        {"[ANIMATION]\nVIDEO=\n", FALSE},
        {"[BACKGROUND]\nFILE=intro\n", FALSE},
        {nullptr, FALSE},
    };
    for (const Case& c : cases) {
        const std::string path = File("hd", "Introduction/Introduction.ini");
        std::remove(path.c_str());
        if (c.ini)
            WriteText(path, c.ini);
        Built().clear();
        CIntroduction* titles = StartTitles();
        ASSERT_NE(titles, nullptr);
        EXPECT_EQ(titles->IsLoaded(), c.loaded) << (c.ini ? c.ini : "no file");
        EXPECT_EQ(titles->IsRunning(), 1);
        Advance(500);
        EXPECT_TRUE(WentOn()) << (c.ini ? c.ini : "no file");
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(Introduction, LettersAndClicksDoNotSkip)
{
    PutVideo("Generique");
    CIntroduction* titles = StartTitles();
    ASSERT_NE(titles, nullptr);
    DesktopInjectChar('a');
    Click(500, 300);
    Advance(500);
    EXPECT_FALSE(WentOn());
    EXPECT_EQ(titles->IsRunning(), 1);
}

TEST_F(Introduction, TheNavigatorsHooksSetCreditsModeAndReadTheState)
{
    CIntroduction* screen = new CIntroduction(nullptr, SCREEN_INTRODUCTION, "Introduction");
    const ScreenClassHooks& hooks = GetScreenClassHooks();
    ASSERT_NE(hooks.setCreditsMode, nullptr);
    ASSERT_NE(hooks.getIntroductionState, nullptr);
    EXPECT_FALSE(screen->IsCreditsMode());
    hooks.setCreditsMode(screen, 1);
    EXPECT_TRUE(screen->IsCreditsMode());
    EXPECT_EQ(hooks.getIntroductionState(screen), -1);
    delete screen;
}

TEST_F(Introduction, CreditsScreenEndsOnAKeyAndLeavesItQueued)
{
    std::filesystem::copy_file(std::string(VIDEO_FIXTURES) + "/bits25.mpg", File("hd", "Credits/film.mpg"));
    CCredits* credits = new CCredits(nullptr, SCREEN_CREDITS, "Credits", (m_dir + "/hd/Credits/film").c_str());
    DesktopInjectKey(VK_SPACE, TRUE);
    EXPECT_TRUE(credits->Start());
    MSG message;
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    DesktopInjectKey(VK_SPACE, FALSE);
    delete credits;

    // As the application builds it: through the screen table, the path as the fourth text.
    CScreen* missing = MakeScreen("Credits", nullptr, SCREEN_CREDITS, "Credits", (m_dir + "/hd/Credits/none").c_str());
    ASSERT_NE(dynamic_cast<CCredits*>(missing), nullptr);
    EXPECT_FALSE(missing->Start());
    delete missing;
}

}  // namespace
