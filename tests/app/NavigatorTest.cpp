// The navigator: what each command builds, the disc check, the order of a switch, going
// back, the goodbye, commands that build nothing, a screen that does not load, and
// navigation asked while a switch waits.
#include "ScreenTestSupport.h"

#include "app/ChangeCD.h"
#include "app/services/CurrentScreen.h"
#include "display/ImageButton.h"

using namespace screentest;

namespace {

const char kHome[] = "home";
const char kIntroduction[] = "introduction";
const char kIdentification[] = "identification";
const char kLesson[] = "lesson";
const char kExercise[] = "exercise";
const char kKaraoke[] = "karaoke";
const char kSummary[] = "summary";
const char kIndex[] = "dictionnaryindex";
const char kDictionary[] = "dictionnary";
const char kStudio[] = "dictionnarystudio";
const char kColorMe[] = "ColorMe";
const char kOddOneOut[] = "OddOneOut";

class Navigator : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterScreenClass(kHome, &MakeRecorded<kHome>);
        RegisterScreenClass(kIntroduction, &MakeRecorded<kIntroduction>);
        RegisterScreenClass(kIdentification, &MakeRecorded<kIdentification>);
        RegisterScreenClass(kLesson, &MakeRecorded<kLesson>);
        RegisterScreenClass(kExercise, &MakeRecorded<kExercise>);
        RegisterScreenClass(kKaraoke, &MakeRecorded<kKaraoke>);
        RegisterScreenClass(kSummary, &MakeRecorded<kSummary>);
        RegisterScreenClass(kIndex, &MakeRecorded<kIndex>);
        RegisterScreenClass(kDictionary, &MakeRecorded<kDictionary>);
        RegisterScreenClass(kStudio, &MakeRecorded<kStudio>);
        RegisterScreenClass(kColorMe, &MakeRecorded<kColorMe>);
        RegisterScreenClass(kOddOneOut, &MakeRecorded<kOddOneOut>);
        WriteMarker(1);
        WriteMarker(2);
        // The places the tests go to; "nowhere" has no description file.
        for (const char* place : {"garden", "bedroom"})
            DescribeScreen(SCREEN_PLACE, place);
    }

    // A place screen made current by the navigator, as the first command.
    CScreen* StartAtPlace(const char* place = "garden")
    {
        CScreen::GoTo(CString("place ") + place);
        return g_pCurrentScreen;
    }

    static bool WasDeleted(CScreen* screen)
    {
        for (CScreen* s : Deleted())
            if (s == screen)
                return true;
        return false;
    }
};

struct GoToCase {
    const char* command;
    int world;
    const char* key;
    int kind;
    const char* name;
};

const GoToCase kGoTos[] = {
    {"home anything", 2, "home", 0, "City"},
    {"introduction introduction", 1, "introduction", 8, "introduction"},
    {"identification x", 1, "identification", 7, "identification"},
    {"lesson lesson", 1, "lesson", 4, "lesson"},
    {"exercise exercise", 1, "exercise", 2, "exercise"},
    {"EXERCISE colorme", 1, "ColorMe", 3, "ColorMe"},
    {"karaoke karaoke", 1, "karaoke", 5, "karaoke"},
    {"summary summary", 1, "summary", 9, "summary"},
    {"dictionnaryindex x", 1, "dictionnaryindex", 10, "dictionnaryindex"},
    {"dictionnary x", 1, "dictionnary", 11, "dictionnary"},
    {"DictionnaryStudio DictionnaryStudio", 1, "dictionnarystudio", 12, "dictionnarystudio"},
};

TEST_F(Navigator, EachCommandBuildsItsClassAndRetiresTheOldScreen)
{
    for (const GoToCase& c : kGoTos) {
        SetCurrentWorld(1);
        CScreen* old = StartAtPlace();
        ASSERT_NE(old, nullptr);
        Built().clear();
        MascotEvents().clear();
        SetCurrentWorld(c.world);
        CScreen::GoTo(c.command);
        ASSERT_EQ(Built().size(), 1u) << c.command;
        EXPECT_EQ(Built()[0].key, c.key) << c.command;
        EXPECT_EQ(Built()[0].kind, c.kind) << c.command;
        EXPECT_EQ(Built()[0].name, c.name) << c.command;
        EXPECT_EQ(Built()[0].owner, nullptr) << c.command;
        ASSERT_NE(g_pCurrentScreen, nullptr);
        EXPECT_EQ(g_pCurrentScreen->GetKind(), c.kind) << c.command;
        EXPECT_STREQ(GetCurrentScreenName(), c.name) << c.command;
        EXPECT_TRUE(g_pCurrentScreen->IsVisible()) << c.command;
        EXPECT_EQ(g_pCurrentScreen->m_started, 1) << c.command;
        // The old screen was left (event 3) before the new one arrived (event 2; the
        // exercise menu reports none).
        const size_t events = c.kind == SCREEN_EXERCISEMENU ? 1u : 2u;
        ASSERT_EQ(MascotEvents().size(), events) << c.command;
        EXPECT_EQ(MascotEvents()[0].event, 3) << c.command;
        EXPECT_EQ(MascotEvents()[0].screen, old) << c.command;
        EXPECT_EQ(MascotEvents()[0].level, 0) << c.command;
        EXPECT_EQ(MascotEvents()[0].kind, SCREEN_PLACE) << c.command;
        if (events == 2) {
            EXPECT_EQ(MascotEvents()[1].event, 2) << c.command;
            EXPECT_EQ(MascotEvents()[1].screen, g_pCurrentScreen) << c.command;
        }
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(Navigator, APlaceScreenIsPlainAndSetsTheCurrentPlace)
{
    EXPECT_EQ(GetCurrentScreenName(), CString(""));
    CScreen::GoTo("Place Garden");
    ASSERT_NE(g_pCurrentScreen, nullptr);
    EXPECT_TRUE(Built().empty());
    EXPECT_EQ(g_pCurrentScreen->GetKind(), SCREEN_PLACE);
    EXPECT_STREQ(g_pCurrentScreen->GetName(), "Garden");
    EXPECT_EQ(g_currentPlace, 4);
    // The first command has no old screen: nothing was left.
    ASSERT_FALSE(MascotEvents().empty());
    EXPECT_EQ(MascotEvents()[0].event, 2);
    // A place without its description file is not there: the garden stays, drawn again.
    CScreen* garden = g_pCurrentScreen;
    CScreen::GoTo("place nowhere");
    EXPECT_EQ(g_pCurrentScreen, garden);
    EXPECT_STREQ(g_pCurrentScreen->GetName(), "Garden");
    EXPECT_EQ(g_currentPlace, 4);
    EXPECT_TRUE(g_pCurrentScreen->IsVisible());
}

TEST_F(Navigator, ACommandThatBuildsNothingLeavesTheScreenRunning)
{
    CScreen* place = StartAtPlace();
    CImageButton* button = place->AddButton(new CImageButton(place, 50, 50, 0, 0, 0));
    place->Resume();
    ASSERT_TRUE(button->IsWindowEnabled());
    MascotEvents().clear();
    const char* nothing[] = {"home", "exercise color", "stop it", "garden", "", "  "};
    for (const char* command : nothing) {
        CScreen::GoTo(command);
        EXPECT_EQ(g_pCurrentScreen, place) << command;
        EXPECT_TRUE(button->IsWindowEnabled()) << command;
        EXPECT_TRUE(MascotEvents().empty()) << command;
    }
    SetCurrentWorld(4);
    CScreen::GoTo("home home");
    EXPECT_EQ(g_pCurrentScreen, place);
    // A class the table does not hold builds nothing either.
    SetCurrentWorld(1);
    RegisterScreenClass(kColorMe, nullptr);
    CScreen::GoTo("exercise ColorMe");
    EXPECT_EQ(g_pCurrentScreen, place);
    EXPECT_TRUE(button->IsWindowEnabled());
    EXPECT_TRUE(Built().empty());
}

TEST_F(Navigator, TheOtherDiscIsAskedForAndBecomesTheDiscInUse)
{
    CScreen* place = StartAtPlace();
    SetDiscInUse(2);
    // The standard disc is there: no prompt, the game is built.
    CScreen::GoTo("exercise ColorMe");
    EXPECT_EQ(GetDiscInUse(), 1);
    ASSERT_EQ(Built().size(), 1u);
    EXPECT_TRUE(WasDeleted(place) || g_pCurrentScreen != place);

    // No disc check for the dictionary; the lesson needs disc 2.
    CScreen::GoTo("dictionnary x");
    EXPECT_EQ(GetDiscInUse(), 1);
    CScreen::GoTo("lesson lesson");
    EXPECT_EQ(GetDiscInUse(), 2);
    CScreen::GoTo("dictionnaryindex x");
    EXPECT_EQ(GetDiscInUse(), 1);
}

TEST_F(Navigator, ARefusedDiscLeavesEverythingAsItWas)
{
    CScreen* place = StartAtPlace();
    SetDiscInUse(2);
    RemoveMarker(1);
    MascotEvents().clear();
    // No prompt picture in this content: the prompt cannot show itself and the disc is
    // not there, so the wait ends at once as refused.
    CScreen::GoTo("exercise ColorMe");
    EXPECT_EQ(g_pCurrentScreen, place);
    EXPECT_EQ(GetDiscInUse(), 2);
    EXPECT_TRUE(Built().empty());
    EXPECT_TRUE(MascotEvents().empty());
    EXPECT_EQ(place->m_pChangeCD, nullptr);
}

TEST_F(Navigator, AScreenThatDoesNotLoadGivesTheOldOneBack)
{
    CScreen* place = StartAtPlace();
    // The current place is the garden; a failing lesson must not change it.
    NextFailsToLoad() = true;
    CScreen::GoTo("lesson lesson");
    ASSERT_EQ(Built().size(), 1u);
    EXPECT_EQ(g_pCurrentScreen, place);
    EXPECT_STREQ(GetCurrentScreenName(), "garden");
    EXPECT_EQ(g_currentPlace, 4);
    ASSERT_EQ(Deleted().size(), 1u);
    EXPECT_NE(Deleted()[0], place);
    // Drawn again in full: shown, enabled, its timers and buttons back.
    EXPECT_TRUE(place->IsVisible());
    EXPECT_TRUE(place->IsWindowEnabled());
}

TEST_F(Navigator, StopGoesToTheParentAndRebuildsThePlace)
{
    CScreen::GoTo("place bedroom");
    EXPECT_EQ(g_currentPlace, 3);
    CScreen::GoTo("exercise ColorMe");
    ASSERT_EQ(g_pCurrentScreen->GetKind(), SCREEN_GAME);
    MascotEvents().clear();
    CScreen::GoBack("");
    ASSERT_EQ(g_pCurrentScreen->GetKind(), SCREEN_PLACE);
    EXPECT_STREQ(g_pCurrentScreen->GetName(), "bedroom");
    EXPECT_EQ(g_currentPlace, 3);
    ASSERT_FALSE(MascotEvents().empty());
    EXPECT_EQ(MascotEvents()[0].event, 3);

    Built().clear();
    CScreen::GoBack("");
    ASSERT_EQ(Built().size(), 1u);
    EXPECT_EQ(Built()[0].key, "home");
    EXPECT_EQ(g_currentPlace, 0);

    // From the identification there is no parent: nothing happens.
    CScreen::GoTo("identification identification");
    CScreen* identification = g_pCurrentScreen;
    Built().clear();
    MascotEvents().clear();
    CScreen::GoBack("");
    EXPECT_EQ(g_pCurrentScreen, identification);
    EXPECT_TRUE(Built().empty());
    EXPECT_TRUE(MascotEvents().empty());
}

TEST_F(Navigator, StopFromAScreenOpenedAtHomeGoesBackHome)
{
    // The home screen's menu opens the lesson, a letter key a game: no place is current.
    for (const char* command : {"lesson lesson", "exercise ColorMe"}) {
        CScreen::GoTo("home home");
        CScreen::GoTo(command);
        ASSERT_EQ(g_currentPlace, 0) << command;
        Built().clear();
        CScreen::GoBack("");
        ASSERT_EQ(Built().size(), 1u) << command;
        EXPECT_EQ(Built()[0].key, "home") << command;
        EXPECT_EQ(g_pCurrentScreen->GetKind(), SCREEN_WORLD) << command;
        EXPECT_STREQ(g_pCurrentScreen->GetName(), "Home") << command;
    }
}

TEST_F(Navigator, GoodbyeFromAWorldScreenPlaysTheClosingIntroductionAndEnds)
{
    static CScreen* introduction = nullptr;
    static int creditsMode = -1;
    static int polls = 0;
    static bool introductionWasCurrent = true;
    static HWND wake = nullptr;
    wake = m_actionWindow;
    introduction = nullptr;
    creditsMode = -1;
    polls = 0;
    introductionWasCurrent = true;
    ScreenClassHooks hooks{};
    hooks.setCreditsMode = [](CScreen* screen, int mode) {
        introduction = screen;
        creditsMode = mode;
    };
    hooks.getIntroductionState = [](CScreen* screen) {
        if (g_pCurrentScreen != screen)
            introductionWasCurrent = false;
        ++polls;
        // The video runs for a few polls, each answered by a message of its own.
        ::PostMessageA(wake, WM_NULL, 0, 0);
        return polls < 3 ? (polls == 1 ? -1 : 1) : 0;
    };
    SetScreenClassHooks(&hooks);

    CScreen::GoTo("home home");
    CScreen* home = g_pCurrentScreen;
    ASSERT_EQ(home->GetKind(), SCREEN_WORLD);
    Built().clear();
    MascotEvents().clear();
    // Whatever target is given.
    CScreen::GoBack("place");
    ASSERT_EQ(Built().size(), 1u);
    EXPECT_EQ(Built()[0].key, "introduction");
    EXPECT_EQ(Built()[0].kind, SCREEN_INTRODUCTION);
    EXPECT_EQ(Built()[0].name, "Introduction");
    EXPECT_EQ(creditsMode, 1);
    EXPECT_EQ(polls, 3);
    EXPECT_TRUE(introductionWasCurrent);
    ASSERT_FALSE(MascotEvents().empty());
    EXPECT_EQ(MascotEvents()[0].event, 7);
    EXPECT_EQ(MascotEvents()[0].screen, home);
    EXPECT_EQ(g_pCurrentScreen, nullptr);
    EXPECT_STREQ(GetCurrentScreenName(), "");
    ASSERT_EQ(Deleted().size(), 2u);
    EXPECT_EQ(Deleted()[0], home);
    EXPECT_EQ(Deleted()[1], introduction);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);
}

TEST_F(Navigator, AButtonCommandDeletesItsScreenSafely)
{
    CScreen* place = StartAtPlace();
    place->AddButton(new CImageButton(place, 50, 50, 0, 0, 9));
    place->AddButtonCommand(0x202, 9, "play place bedroom");
    ::PostMessageA(place->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1965, 0x202), 9);
    Pump();
    ASSERT_NE(g_pCurrentScreen, place);
    EXPECT_STREQ(g_pCurrentScreen->GetName(), "bedroom");
}

TEST_F(Navigator, NavigationAskedWhileThePromptWaitsIsDropped)
{
    WritePromptFiles();
    CScreen* place = StartAtPlace();
    place->AddButton(new CImageButton(place, 50, 50, 0, 0, 9));
    place->AddButtonCommand(0x202, 9, "play place bedroom");
    SetDiscInUse(2);
    RemoveMarker(1);
    // While the prompt is up: a click on the place's button, a "stop", then the disc.
    PostAction([place] { ::SendMessageA(place->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1965, 0x202), 9); });
    PostAction([] { CScreen::GoBack(""); });
    PostAction([this] {
        ASSERT_NE(g_pCurrentScreen->m_pChangeCD, nullptr);
        EXPECT_TRUE(g_pCurrentScreen->m_pChangeCD->IsWindowVisible());
        WriteMarker(1);
        HeadlessAdvanceClock(100);
    });
    CScreen::GoTo("exercise ColorMe");
    ASSERT_EQ(Built().size(), 1u);
    EXPECT_EQ(Built()[0].key, "ColorMe");
    ASSERT_NE(g_pCurrentScreen, nullptr);
    EXPECT_EQ(g_pCurrentScreen->GetKind(), SCREEN_GAME);
    EXPECT_EQ(GetDiscInUse(), 1);
    EXPECT_TRUE(PostedActions().empty());
}

TEST_F(Navigator, LetterKeysOfAPlaceOpenTheirGames)
{
    CScreen* place = StartAtPlace();
    place->SendMessage(WM_CHAR, 'Z', 0);
    place->SendMessage(WM_CHAR, 'b', 0);
    EXPECT_TRUE(Built().empty());
    place->SendMessage(WM_CHAR, 'z', 0);
    ASSERT_EQ(Built().size(), 1u);
    EXPECT_EQ(Built()[0].key, "OddOneOut");
    // On a game, letters do nothing.
    g_pCurrentScreen->SendMessage(WM_CHAR, 'a', 0);
    EXPECT_EQ(Built().size(), 1u);
}

TEST_F(Navigator, HelpOnTheGaugeIsAskedForItsGame)
{
    CTestScreen game(nullptr, SCREEN_GAME, "ColorMe", "");
    game.m_level = 3;
    CTestScreen gauge(&game, SCREEN_GAUGE, "Jauge", "");
    gauge.OnHelp("");
    ASSERT_EQ(MascotEvents().size(), 1u);
    EXPECT_EQ(MascotEvents()[0].screen, &game);
    EXPECT_EQ(MascotEvents()[0].event, 0);
    EXPECT_EQ(MascotEvents()[0].topic, "ColorMe");
    EXPECT_EQ(MascotEvents()[0].level, 3);
    EXPECT_EQ(MascotEvents()[0].kind, SCREEN_GAME);
    game.OnHelp("");
    ASSERT_EQ(MascotEvents().size(), 2u);
    EXPECT_EQ(MascotEvents()[1].screen, &game);
}

}  // namespace
