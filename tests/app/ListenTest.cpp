// The recognition turn against a recognizer of the test's own, and the screens' waits.
#include "ScreenTestSupport.h"

#include "FakeRecognition.h"

#include "media/DirectSoundDevice.h"

using namespace screentest;

namespace {

// Frames of the listening picture, one colour each.
const COLORREF kFrames[4] = {RGB(10, 10, 10), RGB(0, 0, 250), RGB(0, 250, 0), RGB(250, 0, 0)};

class Listen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        WriteCommonSounds();
        picturetest::WriteBmp24(File("hd", "Common/_Image/Listen.bmp"), 160, 40,
                                [](int x, int) { return kFrames[x / 40]; });
        SetGlobalRecognizer(&m_recognizer);
        m_screen = new CTestScreen(nullptr, SCREEN_GAME, "ColorMe", "");
        ASSERT_TRUE(m_screen->m_listenImage.Load("\\Common\\_Image\\Listen", 100, 100, 0, true, 4, 4, 1));
        // A turn is taken on a screen that is shown.
        ASSERT_TRUE(m_screen->LoadScreen());
        ASSERT_TRUE(m_screen->Start());
        // The frame on the screen while the turn sleeps after its answer.
        DuringSleep() = [this] { m_frameDuringSleep = ShownAt(110, 110); };
    }
    void TearDown() override
    {
        delete m_screen;
        SetGlobalRecognizer(nullptr);
        ScreenTest::TearDown();
    }

    static DWORD ShownAt(int x, int y)
    {
        return DesktopGetPicture()[size_t(y) * 1024 + size_t(x)] & 0xFFFFFF;
    }

    // Moves the clock by 'step' each time the turn's loop dispatches, until the test ends.
    void KeepClockMoving(DWORD step)
    {
        PostAction([this, step] {
            HeadlessAdvanceClock(step);
            KeepClockMoving(step);
        });
    }

    static std::string LastFeedback()
    {
        const std::vector<std::string> paths = EffectPaths();
        for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
            for (const char* kind : {"pass", "good", "bad"}) {
                const size_t at = it->rfind(kind);
                if (at != std::string::npos && it->find(".wav", at) != std::string::npos)
                    return it->substr(at, it->find(".wav", at) - at);
            }
        }
        return "";
    }

    CFakeRecognition m_recognizer;
    CTestScreen* m_screen = nullptr;
    DWORD m_frameDuringSleep = 0;
};

struct TurnCase {
    const char* name;
    WORD index;
    short note;
    bool pass;
    bool accepted;
    const char* feedback;
    COLORREF frame;
};

// The first rand() after srand(1) is 41: 41 % 4 + 1 = 2 and 41 % 8 + 1 = 2.
const TurnCase kTurns[] = {
    {"note at the minimum", 0, 11, false, true, "good2", kFrames[2]},
    {"note below it", 0, 10, false, false, "bad2", kFrames[3]},
    {"another word", 1, 20, false, false, "bad2", kFrames[3]},
    {"no word", RECOGNITION_NO_WORD, 0, false, false, "bad2", kFrames[3]},
    {"passed over a right word", 0, 20, true, true, "pass2", kFrames[2]},
};

TEST_F(Listen, TheTurnJudgesTheWordItsNoteAndThePassFlag)
{
    for (const TurnCase& c : kTurns) {
        m_recognizer.calls.clear();
        BYTE pass = 7;
        PostAction([this, &c, &pass] {
            // The flag was cleared when the listening started.
            EXPECT_EQ(pass, 0) << c.name;
            m_recognizer.Answer(c.index, c.note);
            if (c.pass)
                pass = 1;
        });
        std::srand(1);
        const BOOL accepted = m_screen->ListenForWord("cat", &pass, 5000, nullptr, 11);
        EXPECT_EQ(accepted != FALSE, c.accepted) << c.name;
        EXPECT_EQ(LastFeedback(), c.feedback) << c.name;
        EXPECT_EQ(m_frameDuringSleep, Bgr(GetRValue(c.frame), GetGValue(c.frame), GetBValue(c.frame))) << c.name;
        EXPECT_EQ(ShownAt(110, 110), Bgr(10, 10, 10)) << c.name;
        const std::vector<std::string> order = {"Define", "Enable", "StartListening", "StopListening", "Disable",
                                                "Undefine"};
        EXPECT_EQ(m_recognizer.calls, order) << c.name;
        EXPECT_STREQ(m_recognizer.definedWord, "cat");
        // The sound device is given to the capture while listening, and taken back.
        EXPECT_FALSE(m_recognizer.soundWhileListening) << c.name;
        EXPECT_TRUE(g_directSound.IsConnected()) << c.name;
        EXPECT_FALSE(m_recognizer.cursorWhileListening) << c.name;
        EXPECT_TRUE(CCursor::IsVisible()) << c.name;
        ASSERT_FALSE(Sleeps().empty());
        EXPECT_EQ(Sleeps().back(), 1000u);
    }
}

TEST_F(Listen, ATranscriptionGoesWithTheWord)
{
    PostAction([this] { m_recognizer.Answer(0, 15); });
    BYTE pass = 0;
    CString transcription = "k a t";
    EXPECT_TRUE(m_screen->ListenForWord("cat", &pass, 5000, &transcription, 11));
    ASSERT_FALSE(m_recognizer.calls.empty());
    EXPECT_EQ(m_recognizer.calls[0], "Define with transcriptions");
    EXPECT_STREQ(m_recognizer.definedTranscription, "k a t");
    EXPECT_EQ(m_screen->m_listenWords.GetCount(), 1);
}

TEST_F(Listen, NothingHeardWaitsTheTimeOutAndRefuses)
{
    KeepClockMoving(250);
    BYTE pass = 0;
    const DWORD start = GetTickCount();
    EXPECT_FALSE(m_screen->ListenForWord("cat", &pass, 5000, nullptr, 11));
    const DWORD waited = GetTickCount() - start - 1000;
    EXPECT_GE(waited, 5000u);
    EXPECT_LT(waited, 5500u);
}

TEST_F(Listen, WithoutRecognizerTheTurnWaitsAndOnlyThePassFlagCounts)
{
    SetGlobalRecognizer(nullptr);
    KeepClockMoving(250);
    BYTE pass = 0;
    EXPECT_FALSE(m_screen->ListenForWord("cat", &pass, 5000, nullptr, 11));
    EXPECT_TRUE(m_recognizer.calls.empty());
    PostAction([&pass] { pass = 1; });
    std::srand(1);
    EXPECT_TRUE(m_screen->ListenForWord("cat", &pass, 5000, nullptr, 11));
    EXPECT_EQ(LastFeedback(), "pass2");
}

TEST_F(Listen, AHiddenCursorStaysHidden)
{
    CCursor::Hide();
    PostAction([this] { m_recognizer.Answer(0, 15); });
    BYTE pass = 0;
    EXPECT_TRUE(m_screen->ListenForWord("cat", &pass, 5000, nullptr, 11));
    EXPECT_FALSE(CCursor::IsVisible());
}

TEST_F(Listen, CommandsAndNavigationDuringTheTurnAreDropped)
{
    m_screen->RegisterCommand("record", static_cast<PFN_COMMANDHANDLER>(&CTestScreen::Record));
    m_screen->AddButtonCommand(0x202, 3, "record now");
    BOOL locked = FALSE;
    PostAction([this] { ::SendMessageA(m_screen->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1965, 0x202), 3); });
    PostAction([this, &locked] {
        locked = CScreen::IsNavigationLocked();
        m_recognizer.Answer(0, 15);
    });
    BYTE pass = 0;
    m_screen->ListenForWord("cat", &pass, 5000, nullptr, 11);
    EXPECT_TRUE(locked);
    EXPECT_TRUE(m_screen->arguments.empty());
    EXPECT_FALSE(CScreen::IsNavigationLocked());
}

TEST_F(Listen, WaitWhileDispatchesUntilTheFlagDropsOrTheTimeIsUp)
{
    BOOL flag = 0;
    bool ran = false;
    PostAction([&ran] { ran = true; });
    // Already clear: nothing is dispatched.
    EXPECT_EQ(m_screen->WaitWhile(&flag, 1000), 0);
    EXPECT_FALSE(ran);
    Pump();
    ASSERT_TRUE(ran);

    // Cleared by a handler that the wait dispatches.
    flag = 1;
    PostAction([&flag] { flag = 0; });
    EXPECT_EQ(m_screen->WaitWhile(&flag, 0), 0);

    // A flag that stays set waits out the time.
    flag = 1;
    KeepClockMoving(100);
    const DWORD start = GetTickCount();
    EXPECT_EQ(m_screen->WaitWhile(&flag, 1000), 1);
    EXPECT_GE(GetTickCount() - start, 1000u);
    EXPECT_LT(GetTickCount() - start, 1200u);
    EXPECT_EQ(m_screen->WaitWhile(nullptr, 1000), 0);
}

TEST_F(Listen, PacingSleepsWhatIsLeftOfThePeriod)
{
    HeadlessSetClock(10000);
    const struct {
        DWORD since;
        DWORD sleep;
    } cases[] = {{500, 1500}, {3000, 0}, {2000, 0}, {0, 2000}};
    for (const auto& c : cases) {
        Sleeps().clear();
        m_screen->m_lastTick = GetTickCount() - c.since;
        m_screen->WaitSinceLastTick(2000);
        if (c.sleep) {
            ASSERT_EQ(Sleeps().size(), 1u) << c.since;
            EXPECT_EQ(Sleeps()[0], c.sleep) << c.since;
        } else {
            EXPECT_TRUE(Sleeps().empty()) << c.since;
        }
        EXPECT_EQ(m_screen->m_lastTick, GetTickCount()) << c.since;
    }
}

}  // namespace
