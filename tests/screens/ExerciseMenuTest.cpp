#include "ChoosingTestSupport.h"
#include "screens/ExerciseMenu.h"
#include "screens/NavigationScreens.h"

using namespace choosingtest;

namespace {

inline const char kColorMe[] = "ColorMe";
inline const char kOddOneOut[] = "OddOneOut";
inline const char kStoryBoard[] = "StoryBoard";
inline const char kMemoryGame[] = "MemoryGame";
inline const char kSpot[] = "SpotTheDifferences";
inline const char kDotToDot[] = "DotToDot";
inline const char kMagicSpell[] = "MagicSpell";
inline const char kWords[] = "Words";
inline const char kMarket[] = "Market";
inline const char kScrabble[] = "ScrabbleGame";
inline const char kJigsaw[] = "Jigsaw";
inline const char kDance[] = "Dance";
inline const char kImageText[] = "ImageText";
inline const char kBrokenWords[] = "BrokenWords";
inline const char kDictation[] = "Dictation";
inline const char kSummary[] = "summary";

// The menu with its list open to the test.
class CTestMenu : public CExerciseMenu {
public:
    CTestMenu(CScreen* parent, int kind, CString name) : CExerciseMenu(parent, kind, name) {}
    using CExerciseMenu::m_exercises;
};

CScreen* MakeTestMenu(CScreen* owner, int kind, CString name, CString text)
{
    (void)text;
    // Loaded here: started unloaded, the waiting cursor would ring for half a second.
    CTestMenu* menu = new CTestMenu(owner, kind, name);
    menu->LoadScreen();
    return menu;
}

class ExerciseMenuTest : public ChoosingTest {
protected:
    void SetUp() override
    {
        ChoosingTest::SetUp();
        RegisterNavigationScreens();
        RegisterScreenClass("exercise", &MakeTestMenu);
    }

    // The menu's description, background and foreground, and the ball throw's pictures.
    void WriteMenu(int world, int iconWidth = 300, int iconHeight = 120)
    {
        WriteExerciseArt(world, iconWidth, iconHeight);
        WriteText(File("main", "Exercise/exercise.ini"), "[BACKGROUND]\nFILE=menuback\n");
        WritePicture(File("main", "Exercise/_Image/menuback.bmp"), 1024, 768, RGB(70, 140, 90));
        picturetest::WritePng32(File("main", "Exercise/_Image/Bgr.png"), 1024, 768, [](int x, int y) {
            return y > 700 && x < 200 ? picturetest::Rgba{200, 180, 20, 255} : picturetest::Rgba{0, 0, 0, 0};
        });
    }

    // The menu as the navigator makes it current and draws it.
    CTestMenu* OpenMenu()
    {
        CScreen::GoTo("exercise exercise");
        CTestMenu* menu = dynamic_cast<CTestMenu*>(g_pCurrentScreen);
        EXPECT_NE(menu, nullptr);
        return menu;
    }

    // The centre of the upper row's second slot at level 1 with 300-pixel icons and the
    // shelves standing at their start: x = 40 - 300 + 321, y = 75.
    static CPoint SecondUpperSlot() { return CPoint(61 + 150, 75 + 60); }
};

TEST_F(ExerciseMenuTest, TheListIsTheWorldsInMenuOrder)
{
    struct Case {
        int world;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {1, {"OddOneOut", "ColorMe", "StoryBoard", "MemoryGame", "SpotTheDifferences", "DotToDot", "MagicSpell"}},
        {2, {"Dance", "ScrabbleGame", "JigSaw", "Words", "ImageText", "OddOneOut", "ColorMe", "StoryBoard",
             "MemoryGame", "SpotTheDifferences", "DotToDot", "MagicSpell", "Market", "BrokenWords"}},
        {3, {"Dictation", "Dance", "BrokenWords", "Market", "MagicSpell", "ScrabbleGame", "Jigsaw", "DotToDot",
             "StoryBoard", "SpotTheDifferences"}},
        {4, {}},
    };
    for (const Case& c : cases) {
        SetCurrentWorld(c.world);
        CStringArray list;
        list.Add("left over");
        FillExerciseList(list);
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            names.push_back(static_cast<LPCSTR>(list[i]));
        EXPECT_EQ(names, c.names) << "world " << c.world;
    }
}

TEST_F(ExerciseMenuTest, LowerCaseLettersStartTheirGameInAnyWorld)
{
    RegisterScreenClass("ColorMe", &MakeRecorded<kColorMe>);
    RegisterScreenClass("OddOneOut", &MakeRecorded<kOddOneOut>);
    RegisterScreenClass("StoryBoard", &MakeRecorded<kStoryBoard>);
    RegisterScreenClass("MemoryGame", &MakeRecorded<kMemoryGame>);
    RegisterScreenClass("SpotTheDifferences", &MakeRecorded<kSpot>);
    RegisterScreenClass("DotToDot", &MakeRecorded<kDotToDot>);
    RegisterScreenClass("MagicSpell", &MakeRecorded<kMagicSpell>);
    RegisterScreenClass("Words", &MakeRecorded<kWords>);
    RegisterScreenClass("Market", &MakeRecorded<kMarket>);
    RegisterScreenClass("ScrabbleGame", &MakeRecorded<kScrabble>);
    RegisterScreenClass("Jigsaw", &MakeRecorded<kJigsaw>);
    RegisterScreenClass("Dance", &MakeRecorded<kDance>);
    RegisterScreenClass("ImageText", &MakeRecorded<kImageText>);
    RegisterScreenClass("BrokenWords", &MakeRecorded<kBrokenWords>);
    RegisterScreenClass("Dictation", &MakeRecorded<kDictation>);
    struct Case {
        int world;
        UINT key;
        const char* game;  // null: nothing starts
    };
    const Case cases[] = {
        {1, 'a', "ColorMe"},    {1, 'd', "Dance"},        {1, 'e', "StoryBoard"},
        {1, 'f', "BrokenWords"}, {1, 'g', "Dictation"},   {1, 'i', "Words"},
        {1, 'o', "Market"},     {1, 'p', "ScrabbleGame"}, {1, 'q', "ImageText"},
        {1, 'r', "MemoryGame"}, {1, 's', "Jigsaw"},       {1, 't', "SpotTheDifferences"},
        {1, 'u', "MagicSpell"}, {1, 'y', "DotToDot"},     {1, 'z', "OddOneOut"},
        // World's menu has no ColorMe; the shortcut does not look at the menu.
        {3, 'a', "ColorMe"},    {2, 'a', "ColorMe"},
        {1, 'A', nullptr},      {1, 'b', nullptr},        {1, '1', nullptr}, {1, ' ', nullptr},
    };
    for (const Case& c : cases) {
        SetCurrentWorld(c.world);
        // The menu stays out of the navigator's hands: every key replaces the game before.
        CExerciseMenu menu(nullptr, SCREEN_EXERCISEMENU, "exercise");
        Built().clear();
        menu.OnChar(c.key, 1, 0);
        if (!c.game) {
            EXPECT_TRUE(Built().empty()) << char(c.key);
            continue;
        }
        ASSERT_EQ(Built().size(), 1u) << char(c.key);
        EXPECT_EQ(Built()[0].name, c.game);
        EXPECT_EQ(Built()[0].kind, SCREEN_GAME);
    }
}

TEST_F(ExerciseMenuTest, AHitOnAGameStartsIt)
{
    WriteMenu(1);
    RegisterScreenClass("ColorMe", &MakeRecorded<kColorMe>);
    CTestMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitFrames(2));
    EXPECT_EQ(menu->m_exercises[1], "ColorMe");
    ClockRuns() = true;
    menu->OnLButtonUp(0, SecondUpperSlot());
    ASSERT_EQ(Built().size(), 1u);
    EXPECT_EQ(Built()[0].name, "ColorMe");
    EXPECT_EQ(g_pCurrentScreen->GetName(), "ColorMe");
}

TEST_F(ExerciseMenuTest, WhenTheGameCannotStartTheMenuGoesOn)
{
    // No class for ColorMe: the navigator builds nothing and the menu stays current.
    WriteMenu(1);
    CTestMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitFrames(2));
    ClockRuns() = true;
    menu->OnLButtonUp(0, SecondUpperSlot());
    EXPECT_EQ(g_pCurrentScreen, menu);
    EXPECT_TRUE(menu->GetBallThrow().IsRunning());
    EXPECT_TRUE(CCursor::IsVisible());
    EXPECT_TRUE(WaitFrames(3));
}

TEST_F(ExerciseMenuTest, AnIndexBeyondTheListNeverNavigates)
{
    WriteMenu(1);
    RegisterScreenClass("ColorMe", &MakeRecorded<kColorMe>);
    RegisterScreenClass("OddOneOut", &MakeRecorded<kOddOneOut>);
    CTestMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitFrames(2));
    // Icon 1 is drawn, but the list holds one game only.
    menu->m_exercises.SetSize(1);
    ClockRuns() = true;
    menu->OnLButtonUp(0, SecondUpperSlot());
    EXPECT_TRUE(Built().empty());
    EXPECT_EQ(g_pCurrentScreen, menu);
    EXPECT_TRUE(menu->GetBallThrow().IsRunning());
    EXPECT_TRUE(CCursor::IsVisible());
}

TEST_F(ExerciseMenuTest, AMissOrAHiddenCursorKeepsTheMenu)
{
    WriteMenu(1);
    RegisterScreenClass("ColorMe", &MakeRecorded<kColorMe>);
    CTestMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitFrames(2));
    ClockRuns() = true;
    menu->OnLButtonUp(0, CPoint(500, 10));
    EXPECT_TRUE(AnyEffect("BallMiss"));
    EXPECT_TRUE(CCursor::IsVisible());
    EXPECT_EQ(g_pCurrentScreen, menu);
    // While the cursor is hidden a click throws nothing.
    CCursor::Hide();
    menu->OnLButtonUp(0, SecondUpperSlot());
    EXPECT_TRUE(Built().empty());
    EXPECT_EQ(g_pCurrentScreen, menu);
}

TEST_F(ExerciseMenuTest, AFullDrawingAgainLeavesTheRunningShelvesAlone)
{
    WriteMenu(1);
    CTestMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitFrames(2));
    CBallThrow& ball = menu->GetBallThrow();
    const int icons = ball.GetIconCount();
    CDirectDrawSurface* first = ball.GetIcon(0);
    EXPECT_EQ(icons, 7);
    menu->DrawScreen();
    EXPECT_EQ(ball.GetIconCount(), icons);
    EXPECT_EQ(ball.GetIcon(0), first);
    EXPECT_TRUE(ball.IsRunning());
    EXPECT_TRUE(WaitFrames(3));
    // The foreground is drawn over the background at both drawings.
    EXPECT_EQ(ShownAt(100, 740), Stored(RGB(200, 180, 20)));
}

TEST_F(ExerciseMenuTest, StoppingPausesTheShelvesAndLeavingEndsTheWorker)
{
    WriteMenu(1);
    RegisterScreenClass("summary", &MakeRecorded<kSummary>);
    CTestMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitFrames(2));
    menu->StopAll(1);
    const int frames = VerticalBlanks();
    Sleep(100);
    EXPECT_LE(VerticalBlanks() - frames, 1);
    menu->StartTimers(0);
    EXPECT_TRUE(WaitFrames(3));
    // The navigator pauses it, hides, unloads and deletes it; the worker is joined.
    menu->StopAll(1);
    CScreen::GoTo("summary summary");
    ASSERT_EQ(Built().size(), 1u);
    EXPECT_EQ(Built()[0].kind, SCREEN_SUMMARY);
}

}  // namespace
