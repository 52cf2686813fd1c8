#include <list>
#include <vector>

#include "EnteringTestSupport.h"
#include "app/services/Helpers.h"
#include "content/History.h"
#include "screens/Identification.h"

using namespace enteringtest;

namespace {

const char kHomeKey[] = "home";

Rgba BodyColour(int body)
{
    return Rgba{BYTE(40 * body + 20), 200, 10, 255};
}
Rgba HeadColour(int frame)
{
    return Rgba{200, BYTE(20 * frame + 10), 50, 255};
}
Rgba AccessoryColour(int frame)
{
    return Rgba{10, 50, BYTE(30 * frame + 20), 255};
}

DWORD Surface(Rgba c)
{
    return Bgr(c.r, c.g, c.b);
}

// Points that show only the body, the head or the accessory at each level (design units
// equal screen pixels at 1024 x 768); the pictures are 100 x 100, 40 x 40 and 30 x 30.
struct AvatarPoints {
    POINT body;
    POINT head;
    POINT accessory;
};
const AvatarPoints kPoints[3] = {
    {{440, 20}, {580, 170}, {615, 240}},
    {{260, 470}, {340, 420}, {310, 390}},
    {{340, 262}, {460, 225}, {452, 446}},
};

class Identification : public EnteringTest {
protected:
    void SetUp() override
    {
        EnteringTest::SetUp();
        RegisterScreenClass("home", &MakeRecorded<kHomeKey>);
        g_history.SetChild(CChildProfile());
        g_history.Reset();
        WriteContent();
    }

    void TearDown() override
    {
        g_history.SetChild(CChildProfile());
        g_history.Reset();
        EnteringTest::TearDown();
    }

    std::string Image(const std::string& name) { return File("hd", "Identification/_Image/" + name + ".png"); }

    static void Strip(const std::string& path, int size, int frames, Rgba (*colour)(int))
    {
        picturetest::WritePng32(path, size, size * frames, [size, colour](int, int y) { return colour(y / size); });
    }

    void WriteContent(int bodies = CIdentification::kBodyCount)
    {
        WriteText(File("hd", "Identification/identification.ini"), "[MUSIC]\nFILE=Ident\n");
        picturetest::WritePng32(Image("BtnName"), 200, 40, [](int, int) { return Rgba{255, 255, 255, 255}; });
        for (const char* name : {"BtnScroll", "BtnAccessory", "BtnBody", "BtnHead"})
            picturetest::WritePng32(Image(name), 40, 120, [](int, int y) { return Rgba{BYTE(80 + y), 90, 200, 255}; });
        picturetest::WritePng32(Image("BtnCheck"), 60, 360, [](int, int y) { return Rgba{20, BYTE(100 + y / 3), 20, 255}; });
        Strip(Image("Head"), 40, CIdentification::GetHeadCount(GetCurrentWorld()), &HeadColour);
        Strip(Image("Accessory"), 30, 6, &AccessoryColour);
        for (int b = 0; b < bodies; ++b) {
            const Rgba colour = BodyColour(b);
            picturetest::WritePng32(Image("Body" + std::to_string(b + 1)), 100, 100, [colour](int, int) { return colour; });
        }
        MakeFolder(m_dir + "/hd/Identification/_File");
        // Long enough to be still playing, and so in the effects, when a test looks.
        for (const char* name : {"ClickBad", "TypeIn", "BtnCheck"})
            WriteWave(File("hd", std::string("Identification/_Sound/") + name + ".wav"), 3000);
        WriteWave(File("hd", "Common/_Sound/BtnClick.wav"), 3000);
    }

    // A child's progress file with one score in it, as the progress object writes it.
    void WriteChild(const char* name, BYTE body, BYTE head, BYTE accessory, int score)
    {
        g_history.SetChild(CChildProfile(name, body, head, accessory));
        g_history.Reset();
        g_history.SetScore(g_history.GetFirstPlace(), ExerciseOfLevel(), 1, score);
        ASSERT_TRUE(g_history.Save());
        g_history.SetChild(CChildProfile());
        g_history.Reset();
    }

    static int ExerciseOfLevel() { return GetCurrentWorld() == 3 ? 2 : 1; }
    static int StoredScore() { return g_history.GetLastScore(g_history.GetFirstPlace(), ExerciseOfLevel(), 1); }

    CIdentification* Open(int level = 1)
    {
        SetCurrentWorld(level);
        // The head strip has as many frames as the level's heads.
        Strip(Image("Head"), 40, CIdentification::GetHeadCount(level), &HeadColour);
        CScreen::GoTo("identification identification");
        CIdentification* screen = dynamic_cast<CIdentification*>(g_pCurrentScreen);
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    static void Clicked(CIdentification* screen, CImageButton& button)
    {
        screen->OnCommand(MAKEWPARAM(CImageButton::GetCommandID(), BUTTON_NOTIFY_CLICK), LPARAM(button.GetId()));
    }

    static void Type(CIdentification* screen, const char* text)
    {
        for (const char* p = text; *p; ++p)
            screen->OnChar(BYTE(*p), 1, 0);
    }

    // Whether a sound of that name was started since the last call.
    static bool Played(const char* name)
    {
        std::string tail = std::string(name) + ".wav";
        for (char& c : tail)
            if (c == '/')
                c = '\\';
        return AnyEffectEndsWith(tail);
    }
    static void ForgetSounds() { StopAllSoundEffects(); }

    static DWORD BackAt(POINT p) { return Colour(GetBackBuffer(), p.x, p.y); }
    static DWORD ScreenAt(POINT p) { return Colour(GetPrimarySurface(), p.x, p.y); }

    static bool WentHome() { return !Built().empty() && Built().back().key == "home"; }
};

TEST_F(Identification, WithoutAnyChildThePlaceholderIsShownAndTheAvatarIsRefused)
{
    CIdentification* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsLoaded());
    EXPECT_STREQ(screen->GetNameField().GetText(), "- - -");
    EXPECT_FALSE(screen->IsTyping());
    EXPECT_EQ(screen->GetIndex(), 0);
    for (CImageButton* button : {&screen->GetBodyButton(), &screen->GetHeadButton(), &screen->GetAccessoryButton()}) {
        ForgetSounds();
        Clicked(screen, *button);
        EXPECT_TRUE(Played("Identification/_Sound/ClickBad"));
        EXPECT_FALSE(Played("Common/_Sound/BtnClick"));
    }
    EXPECT_EQ(screen->GetShownChild().m_body, 0);
    EXPECT_EQ(screen->GetShownChild().m_head, 0);
    EXPECT_EQ(screen->GetShownChild().m_accessory, 0);
    EXPECT_EQ(BackAt(kPoints[0].body), Surface(BodyColour(0)));
    EXPECT_EQ(BackAt(kPoints[0].head), Surface(HeadColour(0)));
    EXPECT_EQ(BackAt(kPoints[0].accessory), Surface(AccessoryColour(0)));

    // A letter takes the placeholder away and opens the avatar.
    Type(screen, "A");
    EXPECT_STREQ(screen->GetNameField().GetText(), "A");
    EXPECT_TRUE(screen->IsTyping());
    ForgetSounds();
    Clicked(screen, screen->GetBodyButton());
    EXPECT_TRUE(Played("Common/_Sound/BtnClick"));
    EXPECT_FALSE(Played("ClickBad"));
    EXPECT_EQ(screen->GetShownChild().m_body, 1);
}

TEST_F(Identification, TheAvatarButtonsCycleTheirPartsAtEachLevel)
{
    struct Case {
        int level;
        int heads;
    };
    for (const Case c : {Case{1, 5}, Case{2, 5}, Case{3, 8}}) {
        CIdentification* screen = Open(c.level);
        ASSERT_NE(screen, nullptr);
        Type(screen, "Zoe");
        const AvatarPoints& at = kPoints[c.level - 1];
        struct Part {
            CImageButton* button;
            int period;
            POINT point;
            Rgba (*colour)(int);
            BYTE CChildProfile::*field;
        };
        const Part parts[] = {
            {&screen->GetBodyButton(), 6, at.body, &BodyColour, &CChildProfile::m_body},
            {&screen->GetHeadButton(), c.heads, at.head, &HeadColour, &CChildProfile::m_head},
            {&screen->GetAccessoryButton(), 6, at.accessory, &AccessoryColour, &CChildProfile::m_accessory},
        };
        for (const Part& part : parts) {
            for (int click = 1; click <= part.period; ++click) {
                Clicked(screen, *part.button);
                const int value = click % part.period;
                EXPECT_EQ(screen->GetShownChild().*part.field, value) << "level " << c.level << " click " << click;
                // Drawn and shown at once.
                EXPECT_EQ(ScreenAt(part.point), Surface(part.colour(value))) << "level " << c.level << " click "
                                                                              << click;
            }
        }
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(Identification, ScrollingWalksTheChildrenThenTheEmptySlot)
{
    WriteChild("Anna", 1, 2, 3, 5);
    WriteChild("Ben", 4, 0, 1, 6);
    CIdentification* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetChildCount(), 2);
    const std::string first = static_cast<LPCSTR>(screen->GetShownChild().m_name);
    const std::string second = first == "Anna" ? "Ben" : "Anna";
    EXPECT_STREQ(screen->GetNameField().GetText(), first.c_str());

    struct Step {
        std::string name;
        bool typing;
        int index;
    };
    const Step steps[] = {{second, false, 1}, {"- - -", true, 2}, {first, false, 0}, {second, false, 1}};
    for (const Step& step : steps) {
        Clicked(screen, screen->GetScrollButton());
        EXPECT_STREQ(screen->GetNameField().GetText(), step.name.c_str());
        EXPECT_EQ(screen->IsTyping(), step.typing) << step.name;
        EXPECT_EQ(screen->GetNameField().IsInputEnabled(), step.typing ? TRUE : FALSE) << step.name;
        EXPECT_EQ(screen->GetIndex(), step.index);
    }
    // Anna's avatar is on the screen while she is shown.
    while (screen->GetShownChild().m_name != "Anna")
        Clicked(screen, screen->GetScrollButton());
    EXPECT_EQ(ScreenAt(kPoints[0].body), Surface(BodyColour(1)));
    EXPECT_EQ(ScreenAt(kPoints[0].head), Surface(HeadColour(2)));
    EXPECT_EQ(ScreenAt(kPoints[0].accessory), Surface(AccessoryColour(3)));
}

TEST_F(Identification, SpaceOrEscapeOverAKnownChildChangeNothingOtherKeysStartANewOne)
{
    WriteChild("Anna", 1, 2, 3, 5);
    struct Case {
        BYTE key;
        bool startsNew;
    };
    for (const Case c : {Case{' ', false}, Case{27, false}, Case{'b', true}, Case{'7', true}, Case{8, true}}) {
        CIdentification* screen = Open();
        ASSERT_NE(screen, nullptr);
        ASSERT_STREQ(screen->GetNameField().GetText(), "Anna");
        screen->OnChar(c.key, 1, 0);
        EXPECT_EQ(screen->IsTyping(), c.startsNew) << int(c.key);
        if (c.startsNew) {
            const std::string expected = c.key == 8 ? "" : std::string(1, char(c.key));
            EXPECT_STREQ(screen->GetNameField().GetText(), expected.c_str()) << int(c.key);
        } else {
            EXPECT_STREQ(screen->GetNameField().GetText(), "Anna");
        }
        // The shown avatar stays in either case.
        EXPECT_EQ(screen->GetShownChild().m_body, 1);
        EXPECT_EQ(screen->GetShownChild().m_head, 2);
        EXPECT_EQ(screen->GetShownChild().m_accessory, 3);
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(Identification, TypedKeysReachTheFieldThroughTheWindow)
{
    CIdentification* screen = Open();
    ASSERT_NE(screen, nullptr);
    for (BYTE c : {BYTE('T'), BYTE('o'), BYTE('m')})
        DesktopInjectChar(c);
    Pump();
    EXPECT_STREQ(screen->GetNameField().GetText(), "Tom");
    DesktopInjectKey(VK_HOME, TRUE);
    DesktopInjectKey(VK_HOME, FALSE);
    DesktopInjectKey(VK_DELETE, TRUE);
    DesktopInjectKey(VK_DELETE, FALSE);
    Pump();
    EXPECT_STREQ(screen->GetNameField().GetText(), "om");
}

TEST_F(Identification, OnlyANameWithALetterIsAccepted)
{
    struct Case {
        const char* typed;  // null: the placeholder left as it is
        bool accepted;
    };
    const Case cases[] = {{nullptr, false}, {"", false}, {"123", false}, {"- - -", false},
                          {"Zoe", true},    {"7b", true}};
    for (const Case& c : cases) {
        const std::string label = c.typed ? c.typed : "(placeholder)";
        CIdentification* screen = Open();
        ASSERT_NE(screen, nullptr);
        if (c.typed) {
            // Typing starts from an empty field; "- - -" is typed over it again.
            Type(screen, "x");
            screen->GetNameField().SetText(c.typed);
        }
        Built().clear();
        ForgetSounds();
        Clicked(screen, screen->GetCheckButton());
        EXPECT_EQ(WentHome(), c.accepted) << label;
        std::string effects;
        for (const std::string& e : EffectPaths())
            effects += e + " ";
        EXPECT_EQ(Played("Identification/_Sound/BtnCheck"), c.accepted) << label << effects;
        EXPECT_EQ(Played("ClickBad"), !c.accepted) << label;
        if (c.accepted) {
            EXPECT_STREQ(g_history.GetChild().m_name, c.typed);
            EXPECT_EQ(Built().back().kind, SCREEN_WORLD);
        } else {
            EXPECT_EQ(g_pCurrentScreen, screen);
            EXPECT_TRUE(CCursor::IsVisible());
        }
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(Identification, AcceptanceTable)
{
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {{"", false},     {"123", false}, {"- - -", false}, {" - - - ", false}, {"- - -a", true},
                          {"\xE9\xE8", false}, {"z", true},    {"Z9", true},     {"@[`{", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CIdentification::IsAcceptableName(c.name), c.accepted) << c.name;
}

TEST_F(Identification, ConfirmingAKnownChildReadsItsFileAndTheSameAvatarReachesIt)
{
    WriteChild("Zoe", 2, 3, 4, 7);
    struct Case {
        bool typed;
        BYTE body;
        int score;
    };
    // Chosen by scrolling; typed with the same avatar; typed with another body.
    for (const Case c : {Case{false, 2, 7}, Case{true, 2, 7}, Case{true, 3, 0}}) {
        g_history.SetChild(CChildProfile());
        g_history.Reset();
        CIdentification* screen = Open();
        ASSERT_NE(screen, nullptr);
        if (c.typed) {
            // From the known child's avatar, a new identity with the same name.
            Type(screen, "Zoe");
            for (int i = 2; i != c.body; i = (i + 1) % 6)
                Clicked(screen, screen->GetBodyButton());
        }
        Clicked(screen, screen->GetCheckButton());
        ASSERT_TRUE(WentHome());
        EXPECT_EQ(g_history.GetChild().m_body, c.body);
        EXPECT_EQ(g_history.GetChild().m_head, 3);
        EXPECT_EQ(g_history.GetChild().m_accessory, 4);
        EXPECT_EQ(StoredScore(), c.score) << "typed " << c.typed << " body " << int(c.body);
        // Hidden for the way home; the home screen shows it again.
        EXPECT_TRUE(CCursor::IsVisible());
        ASSERT_FALSE(MascotEvents().empty());
        bool hello = false;
        for (const MascotEvent& e : MascotEvents())
            hello = hello || (e.event == 6 && e.kind == SCREEN_IDENTIFICATION && e.topic == "identification");
        EXPECT_TRUE(hello);
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
        CCursor::SetImageCursor(0);
    }
}

TEST_F(Identification, ClicksAndTypingWhileTheCursorIsHiddenHaveNoEffect)
{
    CIdentification* screen = Open();
    ASSERT_NE(screen, nullptr);
    Type(screen, "Zoe");
    CCursor::Hide();
    Clicked(screen, screen->GetBodyButton());
    Clicked(screen, screen->GetScrollButton());
    Clicked(screen, screen->GetCheckButton());
    EXPECT_EQ(screen->GetShownChild().m_body, 0);
    EXPECT_TRUE(screen->IsTyping());
    EXPECT_FALSE(WentHome());
    CCursor::Show();
    Clicked(screen, screen->GetCheckButton());
    EXPECT_TRUE(WentHome());
}

TEST_F(Identification, AtLevelOneTheHomeMusicPlaysWhateverTheDescriptionSays)
{
    struct Case {
        int level;
        const char* ending;
    };
    for (const Case c : {Case{1, "\\Home\\_Music\\Home"}, Case{2, "\\Identification\\_Music\\ident"}}) {
        CIdentification* screen = Open(c.level);
        ASSERT_NE(screen, nullptr);
        const std::string music = static_cast<LPCSTR>(screen->m_music);
        ASSERT_GE(music.size(), std::string(c.ending).size());
        EXPECT_EQ(music.substr(music.size() - std::string(c.ending).size()), c.ending) << music;
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(Identification, AvatarBytesFromAFileStayInsideThePictures)
{
    // A file may hold any byte: body 9 shows the first body, head 200 the last frame.
    WriteChild("Max", 9, 200, 77, 5);
    CIdentification* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_STREQ(screen->GetNameField().GetText(), "Max");
    EXPECT_EQ(screen->GetShownChild().m_body, 9);
    EXPECT_EQ(BackAt(kPoints[0].body), Surface(BodyColour(0)));
    EXPECT_EQ(BackAt(kPoints[0].head), Surface(HeadColour(4)));
    EXPECT_EQ(BackAt(kPoints[0].accessory), Surface(AccessoryColour(5)));
    // That child's own file is still the one read.
    Clicked(screen, screen->GetCheckButton());
    ASSERT_TRUE(WentHome());
    EXPECT_EQ(g_history.GetChild().m_body, 9);
    EXPECT_EQ(StoredScore(), 5);
}

TEST_F(Identification, AMissingBodyKeepsItsSlotAndDrawsNothing)
{
    std::remove(Image("Body3").c_str());
    CIdentification* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsLoaded());
    EXPECT_EQ(screen->GetBodyImage(2), nullptr);
    ASSERT_NE(screen->GetBodyImage(3), nullptr);
    Type(screen, "Zoe");
    Clicked(screen, screen->GetBodyButton());
    const DWORD before = ScreenAt(kPoints[0].body);
    EXPECT_EQ(before, Surface(BodyColour(1)));
    Clicked(screen, screen->GetBodyButton());
    EXPECT_EQ(screen->GetShownChild().m_body, 2);
    EXPECT_NE(ScreenAt(kPoints[0].body), Surface(BodyColour(1))) << "the old body is taken away";
    Clicked(screen, screen->GetBodyButton());
    EXPECT_EQ(ScreenAt(kPoints[0].body), Surface(BodyColour(3))) << "body 4 is Body4";
}

TEST_F(Identification, WithoutTheHeadOrTheAccessoryTheScreenDoesNotLoad)
{
    for (const char* name : {"Head", "Accessory"}) {
        WriteContent();
        std::remove(Image(name).c_str());
        CIdentification* screen = new CIdentification(nullptr, SCREEN_IDENTIFICATION, "identification");
        EXPECT_FALSE(screen->LoadScreen()) << name;
        delete screen;
    }
}

TEST_F(Identification, DeleteAllDeletesEveryObjectOfAVectorOrAList)
{
    struct Counted {
        explicit Counted(int* deaths) : m_deaths(deaths) {}
        virtual ~Counted() { ++*m_deaths; }
        int* m_deaths;
    };
    int deaths = 0;
    std::vector<Counted*> vector = {new Counted(&deaths), nullptr, new Counted(&deaths)};
    DeleteAll(vector);
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(vector.empty());
    std::list<Counted*> list = {new Counted(&deaths), new Counted(&deaths), new Counted(&deaths)};
    DeleteAll(list);
    EXPECT_EQ(deaths, 5);
    EXPECT_TRUE(list.empty());
}

}  // namespace
