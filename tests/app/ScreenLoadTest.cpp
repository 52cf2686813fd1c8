// Loading a screen from its description file: what each section makes, with which ids,
// what a failure skips, and what Unload frees.
#include "ScreenTestSupport.h"

#include "app/services/DataPath.h"
#include "content/History.h"
#include "content/Tables.h"
#include "display/Animation.h"
#include "display/AnimationButton.h"
#include "display/ImageButton.h"
#include "display/ImageMenu.h"

using namespace screentest;

namespace {

const char kJauge[] = "Jauge";

class ScreenLoad : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The tests below write the description files they load.
        DescribeTestScreens() = false;
        g_history.Reset();
        // The pictures the description files below name.
        WritePicture(File("hd", "Home/garden/_Image/garden.bmp"), 1024, 768, RGB(0, 128, 0));
        picturetest::WriteBmp8(File("hd", "Home/garden/_Image/gardenAlpha.bmp"), 1024, 768, {RGB(0, 0, 0)},
                               [](int x, int y) { return BYTE(x < 100 && y < 100 ? 4 : 0xFF); });
        WritePicture(File("hd", "Home/_Image/picture.bmp"), 40, 30, RGB(200, 0, 0));
        WritePicture(File("hd", "Home/_Image/frames.bmp"), 80, 20, RGB(0, 0, 200));
        picturetest::WritePng32(File("hd", "Home/garden/_Image/door.png"), 60, 90,
                                [](int, int) { return Rgba{250, 250, 0, 255}; });
        picturetest::WritePng32(File("hd", "Home/_Image/MenuHome.png"), 72, 216,
                                [](int, int) { return Rgba{250, 100, 0, 255}; });
        picturetest::WritePng32(File("hd", "Home/_Image/Menu.png"), 480, 100,
                                [](int, int) { return Rgba{200, 200, 255, 255}; });
        for (const char* name : {"Level1", "Level2", "Level3", "Help"})
            picturetest::WritePng32(File("hd", std::string("Common/_Image/") + name + ".png"), 60, 240,
                                    [](int, int) { return Rgba{0, 200, 200, 255}; });
    }

    void TearDown() override
    {
        g_history.Reset();
        ScreenTest::TearDown();
    }

    void Describe(const std::string& relative, const std::string& text) { WriteText(File("hd", relative), text); }

    static CString ActionText(CScreen& screen, WORD event, WORD id)
    {
        CButtonActionMap* actions = nullptr;
        CButtonAction* action = nullptr;
        if (!screen.m_buttonActions.Lookup(event, actions) || !actions->Lookup(id, action))
            return "(none)";
        return action->m_handler ? CString("(handler)") : action->m_text;
    }
};

const char kGarden[] =
    "[BACKGROUND]\nFILE=garden\n"
    "[MUSIC]\nFILE=Tune\n"
    "[ClickableWords]\nWord1=Tree\nWord2=bird\nValue2=4\nWord4=lost\nValue4=9\n"
    "[IMAGE#1]\nFILE=\\Home\\_Image\\picture\nX=10\nY=20\n"
    "[IMAGE#3]\nFILE=\\Home\\_Image\\picture\nX=100\nY=200\n"
    "[ANIMATION#1]\nFILE=\\Home\\_Image\\frames\nX=300\nY=300\nFRAMES=4\nFRAMESX=0\nRATE=0\nSCRIPT=1,2\n"
    "[MENU]\nFILE=\\Home\\_Image\\Menu\nMODE=Fading\nSOUNDIN=MenuIn\nSOUNDOUT=MenuOut\n"
    "[BUTTON#1]\nTYPE=Rectangle\nWIDTH=100\nHEIGHT=50\nX=10\nY=10\nLEFTBUTTONUP=Play Place Bedroom\n"
    "LEFTBUTTONDOWN=stop\n"
    "[BUTTON#2]\nTYPE=image\nDIR=Place\nFILE=door\nX=500\nY=400\nSTATES=3\nLEFTBUTTONUP=stop\n"
    "[BUTTON#3]\nTYPE=image\nMENU=true\nDIR=\\Home\nFILE=MenuHome\nSTATES=3\nLEFTBUTTONUP=stop\n"
    "[BUTTON#4]\nTYPE=animation\nDIR=\\Home\nFILE=frames\nX=600\nY=100\nFRAMES=4\nFRAMESX=4\n"
    "ANIMZONE=600 100 200 150\nCONTROLRECT=1 2 3\nLEFTBUTTONUP=help\n"
    "[BACKGROUNDANIMATIONS#1]\nFILE=\\Home\\_Image\\frames\nX=0\nY=0\nFRAMES=4\nFRAMESX=4\nRATE=0\nSCRIPT=1,2,3\n"
    "PERIOD=0\n"
    "[BACKGROUNDANIMATIONS#2]\nFILE=\\Home\\_Image\\frames\nX=0\nY=0\nFRAMES=4\n";

TEST_F(ScreenLoad, APlaceScreenLoadsEverySectionInItsOrder)
{
    g_currentPlace = 4;
    Describe("Home/garden/garden.ini", kGarden);
    CTestScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    ASSERT_TRUE(screen.LoadScreen());
    EXPECT_TRUE(screen.IsLoaded());
    EXPECT_EQ(screen.loads, 1);

    EXPECT_STREQ(screen.m_music, CMedium::MakeHardDiskPath("\\") + "Home\\garden\\_Music\\tune");
    // Word 1 without a value, word 2; word 3 and its value absent end the list.
    ASSERT_EQ(screen.m_clickableWords.GetSize(), 2);
    EXPECT_STREQ(screen.m_clickableWords[0], "tree");
    EXPECT_EQ(screen.m_clickableValues[0], 0);
    EXPECT_STREQ(screen.m_clickableWords[1], "bird");
    EXPECT_EQ(screen.m_clickableValues[1], 4);

    ASSERT_NE(screen.m_pBackground, nullptr);
    EXPECT_TRUE(screen.m_ownsBackground);
    EXPECT_STREQ(screen.m_backgroundFile, "garden");
    EXPECT_EQ(screen.GetZoneAt(CPoint(50, 50)), 4u);
    EXPECT_EQ(screen.GetZoneAt(CPoint(500, 500)), 0xFFu);

    // Number 2 is missing, so number 3 is not read.
    EXPECT_EQ(screen.m_images.GetCount(), 1);
    EXPECT_EQ(screen.m_lastImageId, 1);
    CImage* first = nullptr;
    ASSERT_TRUE(screen.m_images.Lookup(1, first));
    EXPECT_EQ(first->GetPosition(false), CPoint(10, 20));

    // A rate and frames per row of 0 read as 1.
    EXPECT_EQ(screen.m_animationMap.GetCount(), 1);

    ASSERT_NE(screen.m_pMenu, nullptr);
    EXPECT_EQ(screen.m_pMenu->GetMode(), 3);
    EXPECT_STREQ(screen.m_pMenu->GetOpeningSound(), "menuin");
    EXPECT_STREQ(screen.m_pMenu->GetClosingSound(), "menuout");

    // Buttons take n + 1; the menu item goes to the menu with the help button after it.
    EXPECT_EQ(screen.m_buttons.GetCount(), 3);
    CImageButton* button = nullptr;
    ASSERT_TRUE(screen.m_buttons.Lookup(2, button));
    EXPECT_EQ(button->GetRect(TRUE), CRect(10, 10, 110, 60));
    ASSERT_TRUE(screen.m_buttons.Lookup(3, button));
    EXPECT_EQ(button->GetRect(TRUE).Size(), CSize(60, 30));
    ASSERT_TRUE(screen.m_buttons.Lookup(5, button));
    CRect zone;
    button->GetWindowRect(&zone);
    EXPECT_EQ(zone, CRect(600, 100, 800, 250));
    ASSERT_EQ(screen.m_pMenu->GetItemCount(), 2);
    EXPECT_EQ(screen.m_pMenu->GetItem(0)->GetId(), 4);
    EXPECT_EQ(screen.m_pMenu->GetItem(1)->GetId(), 6);
    EXPECT_EQ(screen.m_lastButtonId, 6);

    EXPECT_STREQ(ActionText(screen, 0x202, 2), "play place bedroom");
    EXPECT_STREQ(ActionText(screen, 0x201, 2), "stop");
    EXPECT_STREQ(ActionText(screen, 0x202, 3), "stop");
    EXPECT_STREQ(ActionText(screen, 0x202, 4), "stop");
    EXPECT_STREQ(ActionText(screen, 0x202, 5), "help");
    EXPECT_STREQ(ActionText(screen, 0x202, 6), "help");

    // The second background animation has no script: it ends the list. PERIOD 0 reads as 1.
    ASSERT_EQ(screen.m_backgroundAnimations.GetSize(), 1);
    EXPECT_EQ(screen.m_backgroundAnimations[0].period, 1);
    // Stepped: the animation, the animation button's face and the background animation.
    EXPECT_EQ(screen.m_animations.GetSize(), 3);

    EXPECT_TRUE(screen.Unload());
    EXPECT_FALSE(screen.IsLoaded());
    EXPECT_EQ(screen.m_images.GetCount(), 0);
    EXPECT_EQ(screen.m_buttons.GetCount(), 0);
    EXPECT_EQ(screen.m_buttonActions.GetCount(), 0);
    EXPECT_EQ(screen.m_animations.GetSize(), 0);
    EXPECT_EQ(screen.m_pMenu, nullptr);
    EXPECT_EQ(screen.m_pBackground, nullptr);
    // What lives until the screen goes: the words, the music, the zones.
    EXPECT_EQ(screen.m_clickableWords.GetSize(), 2);
    EXPECT_FALSE(screen.m_music.IsEmpty());
    EXPECT_NE(screen.m_pAlpha, nullptr);
}

TEST_F(ScreenLoad, AMenuItemWithoutMenuIsSkippedWithItsActions)
{
    Describe("Home/garden/garden.ini",
             "[BUTTON#1]\nTYPE=image\nMENU=yes\nDIR=\\Home\nFILE=MenuHome\nLEFTBUTTONUP=stop\n"
             "[BUTTON#2]\nTYPE=animation\nMENU=1\nDIR=\\Home\nFILE=frames\nLEFTBUTTONUP=stop\n"
             "[BUTTON#3]\nTYPE=rectangle\nWIDTH=5\nHEIGHT=5\n");
    CTestScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    EXPECT_TRUE(screen.LoadScreen());
    EXPECT_EQ(screen.m_buttons.GetCount(), 1);
    CImageButton* button = nullptr;
    EXPECT_TRUE(screen.m_buttons.Lookup(4, button));
    EXPECT_STREQ(ActionText(screen, 0x202, 2), "(none)");
    EXPECT_STREQ(ActionText(screen, 0x202, 3), "(none)");
    // No menu, no help button.
    EXPECT_EQ(screen.m_lastButtonId, 4);
}

struct FailureCase {
    const char* name;
    const char* text;
    bool loaded;
    int buttons;
    int backgroundAnimations;
    bool menu;
    int loads;
};

const FailureCase kFailures[] = {
    // No file at all: nothing to show, so not loaded.
    {"missing file", nullptr, false, 0, 0, false, 1},
    {"unknown mode", "[MENU]\nFILE=\\Home\\_Image\\Menu\nMODE=sideways\n[BUTTON#1]\nTYPE=rectangle\n", false, 0, 0, true,
     0},
    {"no mode", "[MENU]\nFILE=\\Home\\_Image\\Menu\n[BUTTON#1]\nTYPE=rectangle\n", false, 0, 0, true, 0},
    {"unknown type",
     "[BUTTON#1]\nTYPE=round\n[BUTTON#2]\nTYPE=rectangle\n"
     "[BACKGROUNDANIMATIONS#1]\nFILE=x\nX=0\nY=0\nFRAMES=1\nSCRIPT=1\n",
     false, 1, 0, false, 0},
    {"no background script", "[BACKGROUNDANIMATIONS#1]\nFILE=x\nX=0\nY=0\nFRAMES=1\n", true, 0, 0, false, 1},
};

TEST_F(ScreenLoad, AFailingStepSkipsTheRestAndUnloadStillFreesWhatWasMade)
{
    for (const FailureCase& c : kFailures) {
        const std::string path = File("hd", "Home/garden/garden.ini");
        std::remove(path.c_str());
        if (c.text)
            Describe("Home/garden/garden.ini", c.text);
        CTestScreen screen(nullptr, SCREEN_PLACE, "garden", "");
        EXPECT_EQ(screen.LoadScreen() != FALSE, c.loaded) << c.name;
        EXPECT_EQ(screen.IsLoaded() != FALSE, c.loaded) << c.name;
        EXPECT_EQ(screen.m_buttons.GetCount(), c.buttons) << c.name;
        EXPECT_EQ(screen.m_backgroundAnimations.GetSize(), c.backgroundAnimations) << c.name;
        EXPECT_EQ(screen.m_pMenu != nullptr, c.menu) << c.name;
        EXPECT_EQ(screen.loads, c.loads) << c.name;
        if (c.menu) {
            EXPECT_EQ(screen.m_pMenu->GetMode(), 1) << c.name;
        }
        // A failed load answers that it was not loaded, and frees what it made all the same.
        EXPECT_EQ(screen.Unload() != FALSE, c.loaded) << c.name;
        EXPECT_EQ(screen.m_buttons.GetCount(), 0) << c.name;
        EXPECT_EQ(screen.m_pMenu, nullptr) << c.name;
    }
}

TEST_F(ScreenLoad, NumbersFarBeyondTheScreenAreHeldWithinItsReach)
{
    // frames.bmp is 80 x 20: a single column of a million frames has no pixel for any.
    Describe("Home/garden/garden.ini",
             "[IMAGE#1]\nFILE=\\Home\\_Image\\picture\nX=2147483647\nY=-2147483648\n"
             "[ANIMATION#1]\nFILE=\\Home\\_Image\\frames\nX=-2147483647\nFRAMES=2147483647\n"
             "[ANIMATION#2]\nFILE=\\Home\\_Image\\frames\nFRAMES=4\nFRAMESX=4\n"
             "[BUTTON#1]\nTYPE=rectangle\nX=2147483647\nY=10\nWIDTH=2147483647\nHEIGHT=2147483647\n");
    CTestScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    ASSERT_TRUE(screen.LoadScreen());
    CImage* image = nullptr;
    ASSERT_TRUE(screen.m_images.Lookup(1, image));
    EXPECT_EQ(image->GetPosition(false), CPoint(4096, -4096));
    ASSERT_EQ(screen.m_animations.GetSize(), 2);
    EXPECT_EQ(screen.m_animations[0]->GetFrameCount(), 0);
    EXPECT_EQ(screen.m_animations[1]->GetFrameCount(), 4);
    // An animation without frames ends at once instead of holding the screen.
    screen.m_animations[0]->PlayAndWait();
    EXPECT_FALSE(screen.m_animations[0]->IsPlaying());
    CImageButton* button = nullptr;
    ASSERT_TRUE(screen.m_buttons.Lookup(2, button));
    EXPECT_EQ(button->GetRect(TRUE), CRect(4096, 10, 8192, 4106));
}

TEST_F(ScreenLoad, OnlyTheCreditsLoadWithoutADescriptionFile)
{
    const struct {
        int kind;
        const char* name;
        bool loaded;
    } cases[] = {
        {SCREEN_WORLD, "Home", false},   {SCREEN_PLACE, "gardn", false},      {SCREEN_EXERCISEMENU, "exercise", false},
        {SCREEN_GAME, "ColorMe", false}, {SCREEN_SUMMARY, "summary", false}, {SCREEN_IDENTIFICATION, "x", false},
        {SCREEN_CREDITS, "Credits", true},
    };
    RegisterScreenClass("Jauge", &MakeRecorded<kJauge>);
    for (const auto& c : cases) {
        CTestScreen screen(nullptr, c.kind, c.name, "");
        EXPECT_EQ(screen.LoadScreen() != FALSE, c.loaded) << c.name;
        EXPECT_EQ(screen.IsLoaded() != FALSE, c.loaded) << c.name;
        screen.Unload();
    }
}

TEST_F(ScreenLoad, TheClassesOwnLoadDecidesTheResult)
{
    Describe("Home/garden/garden.ini", "[BUTTON#1]\nTYPE=rectangle\n");
    CTestScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    screen.loadResult = FALSE;
    EXPECT_FALSE(screen.LoadScreen());
    EXPECT_EQ(screen.loads, 1);
    EXPECT_FALSE(screen.Unload());
}

TEST_F(ScreenLoad, APlaceWithoutZonePictureKeepsItsBackgroundAndHasNoZones)
{
    std::remove(File("hd", "Home/garden/_Image/gardenAlpha.bmp").c_str());
    Describe("Home/garden/garden.ini", "[BACKGROUND]\nFILE=garden\n[BUTTON#1]\nTYPE=rectangle\n");
    CTestScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    // The background loader's failure is not the screen's.
    EXPECT_TRUE(screen.LoadScreen());
    ASSERT_NE(screen.m_pBackground, nullptr);
    EXPECT_EQ(screen.m_pAlpha, nullptr);
    EXPECT_EQ(screen.GetZoneAt(CPoint(50, 50)), 0xFFu);
    EXPECT_EQ(screen.m_buttons.GetCount(), 1);
    EXPECT_TRUE(screen.Unload());
    EXPECT_EQ(screen.m_pBackground, nullptr);
}

TEST_F(ScreenLoad, AGameGetsItsGaugeLevelButtonsAndHelpButton)
{
    RegisterScreenClass("Jauge", &MakeRecorded<kJauge>);
    g_currentPlace = 4;
    g_history.SetScore(4, GetExerciseId("ColorMe"), 2, 5);
    const std::string menu = "[MENU]\nFILE=\\Home\\_Image\\Menu\nMODE=horizontal\n";
    WriteText(File("main", "Exercise/ColorMe/ColorMe.ini"), menu + "[BUTTON#1]\nTYPE=rectangle\n");
    WriteText(File("main", "Exercise/Jauge.ini"), menu);

    CTestScreen game(nullptr, SCREEN_GAME, "ColorMe", "");
    ASSERT_TRUE(game.LoadScreen());
    ASSERT_EQ(Built().size(), 1u);
    EXPECT_EQ(Built()[0].kind, SCREEN_GAUGE);
    EXPECT_EQ(Built()[0].name, "Jauge");
    EXPECT_EQ(Built()[0].owner, &game);
    ASSERT_NE(game.m_pGauge, nullptr);

    // Level buttons 3, 4, 5 after the button of section 1, the help button 6.
    ASSERT_EQ(game.m_pMenu->GetItemCount(), 4);
    for (int n = 0; n < 3; ++n) {
        ASSERT_NE(game.m_levelButtons[n], nullptr);
        EXPECT_EQ(game.m_levelButtons[n]->GetId(), 3 + n);
        EXPECT_EQ(game.m_levelButtons[n]->GetMode(), 1);
        EXPECT_STREQ(ActionText(game, 0x202, WORD(3 + n)), "(handler)");
    }
    EXPECT_EQ(game.m_pMenu->GetItem(3)->GetId(), 6);
    EXPECT_STREQ(ActionText(game, 0x202, 6), "help");
    // The level last played is shown chosen.
    EXPECT_EQ(game.m_level, 2);
    EXPECT_EQ(game.m_levelButtons[1]->GetState(), 3);
    EXPECT_EQ(game.m_levelButtons[0]->GetState(), 0);

    // The gauge: level buttons, no help button.
    CScreen* gauge = game.m_pGauge;
    ASSERT_NE(gauge->m_pMenu, nullptr);
    EXPECT_EQ(gauge->m_pMenu->GetItemCount(), 3);

    // A level button of the gauge chooses the game's level.
    CTestScreen* gaugeScreen = static_cast<CTestScreen*>(gauge);
    gaugeScreen->OnLevel3();
    EXPECT_EQ(game.m_level, 3);
    EXPECT_EQ(game.m_levelChosen, 1);
    EXPECT_EQ(game.subLevels, 1);
    EXPECT_EQ(game.rounds, 1);

    // Loaded again, the game keeps its gauge.
    EXPECT_TRUE(game.Unload());
    EXPECT_TRUE(game.LoadScreen());
    EXPECT_EQ(Built().size(), 1u);
}

TEST_F(ScreenLoad, AWorldScreenGetsOneQuitWindow)
{
    static int made = 0;
    made = 0;
    ScreenClassHooks hooks{};
    hooks.makeQuitWindow = [](CScreen* parent) -> CWnd* {
        ++made;
        CWnd* window = new CWnd();
        window->Create(nullptr, "quit", 0, CRect(0, 0, 10, 10), parent, 0);
        return window;
    };
    SetScreenClassHooks(&hooks);
    Describe("Home/Home.ini", "[MUSIC]\n");
    CTestScreen home(nullptr, SCREEN_WORLD, "Home", "");
    EXPECT_TRUE(home.LoadScreen());
    EXPECT_TRUE(home.Unload());
    EXPECT_TRUE(home.LoadScreen());
    EXPECT_EQ(made, 1);
    EXPECT_NE(home.m_pExit, nullptr);
    // Without a maker there is none, and "exit" does nothing.
    SetScreenClassHooks(nullptr);
    CTestScreen city(nullptr, SCREEN_WORLD, "Home", "");
    EXPECT_TRUE(city.LoadScreen());
    EXPECT_EQ(city.m_pExit, nullptr);
    city.OnExit("");
}

}  // namespace
