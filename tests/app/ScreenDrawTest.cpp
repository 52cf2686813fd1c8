// Starting, showing and drawing a screen in full, the paint filter, hiding, and the
// screen's timers.
#include "ScreenTestSupport.h"

#include "display/Animation.h"
#include "content/Vocabulary.h"
#include "display/ImageButton.h"

using namespace screentest;

namespace {

class CCountingScreen : public CTestScreen {
public:
    using CTestScreen::CTestScreen;
    void DrawSpecific() override { ++specificDraws; }
    int specificDraws = 0;
};

class ScreenDraw : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        WriteCommonSounds();
        WriteWave(File("hd", "Home/_Music/tune.wav"), 2000);
        WriteWave(File("hd", "Home/_Music/old.wav"), 2000);
        WritePicture(File("hd", "Home/_Image/background.bmp"), 1024, 768, RGB(10, 200, 30));
    }

    // A screen with a background of its own, loaded: Start then only shows it. (Start
    // loading it shows the waiting cursor, which rings for half a second when it goes.)
    void Prepare(CScreen& screen)
    {
        screen.m_pBackground = new CImage();
        ASSERT_TRUE(screen.m_pBackground->Load("\\Home\\_Image\\background", 0, 0, 0, false, 1, 1, 1));
        screen.m_ownsBackground = 1;
        screen.SetMusic(CMedium::MakeHardDiskPath("\\Home\\_Music\\tune.wav"));
        ASSERT_TRUE(screen.LoadScreen());
    }

    static DWORD ShownAt(int x, int y)
    {
        const std::vector<DWORD> picture = DesktopGetPicture();
        return picture[size_t(y) * 1024 + size_t(x)] & 0xFFFFFF;
    }
};

struct KindCase {
    int kind;
    const char* name;
    bool changeSound;
    bool music;
    bool transition;
    bool arrival;
    bool cursorVisible;
};

const KindCase kKinds[] = {
    {SCREEN_WORLD, "Home", true, true, true, true, true},
    {SCREEN_PLACE, "garden", true, true, true, true, true},
    {SCREEN_EXERCISEMENU, "exercise", true, true, false, false, true},
    {SCREEN_GAME, "ColorMe", true, true, true, true, true},
    {SCREEN_IDENTIFICATION, "identification", true, true, true, true, true},
    {SCREEN_INTRODUCTION, "introduction", false, true, true, true, false},
    {SCREEN_SUMMARY, "summary", true, true, true, true, true},
    {SCREEN_GAUGE, "Jauge", false, false, true, false, true},
};

TEST_F(ScreenDraw, TheFullDrawingByKind)
{
    for (const KindCase& c : kKinds) {
        PlayMusic(CMedium::MakeHardDiskPath("\\Home\\_Music\\old.wav"), TRUE, 2);
        CCursor::SetImageCursor(0);
        MascotEvents().clear();
        const int effectsBefore = g_nextEffectId;
        {
            std::vector<DWORD> black(1024 * 768, 0);
            DesktopPresent(black.data(), 1024, 768, 1024 * 4);
        }
        CCountingScreen screen(nullptr, c.kind, c.name, "");
        Prepare(screen);
        ASSERT_TRUE(screen.Start()) << c.name;
        EXPECT_EQ(screen.draws, 1) << c.name;
        EXPECT_EQ(screen.specificDraws, 1) << c.name;
        EXPECT_TRUE(screen.IsVisible()) << c.name;
        EXPECT_TRUE(screen.IsWindowVisible()) << c.name;
        EXPECT_TRUE(screen.IsWindowEnabled()) << c.name;

        EXPECT_EQ(AnyEffectEndsWith("ChangeScreen.wav") && g_nextEffectId > effectsBefore, c.changeSound) << c.name;
        const bool screenMusic = g_musicName == screen.m_music;
        EXPECT_EQ(screenMusic, c.music) << c.name;
        // The whole back buffer reaches the screen at once, except on the exercise menu.
        EXPECT_EQ(ShownAt(500, 300) == Bgr(10, 200, 30), c.transition) << c.name;

        const bool arrived = !MascotEvents().empty() && MascotEvents()[0].event == 2 &&
                             MascotEvents()[0].screen == &screen && MascotEvents()[0].topic == c.name &&
                             MascotEvents()[0].kind == c.kind && MascotEvents()[0].level == 1;
        EXPECT_EQ(arrived, c.arrival) << c.name;
        EXPECT_EQ(CCursor::IsVisible() != FALSE, c.cursorVisible) << c.name;
        EXPECT_EQ(screen.m_started, 0) << c.name;
        StopAllSounds();
    }
}

TEST_F(ScreenDraw, ALevelChosenAsksForTheArrivalAgain)
{
    CCountingScreen screen(nullptr, SCREEN_GAME, "ColorMe", "");
    Prepare(screen);
    ASSERT_TRUE(screen.Start());
    MascotEvents().clear();
    screen.DrawScreen();
    EXPECT_TRUE(MascotEvents().empty());
    screen.OnLevel2();
    EXPECT_EQ(screen.m_level, 2);
    screen.DrawScreen();
    ASSERT_EQ(MascotEvents().size(), 1u);
    EXPECT_EQ(MascotEvents()[0].level, 2);
    EXPECT_EQ(screen.m_levelChosen, 0);
}

TEST_F(ScreenDraw, APlaceGreetsTheChildInItsAccentWhenItStarts)
{
    WriteWave(File("hd", "Home/_SpeechTeach/garden_Let_s_UK.wav"));
    WriteWave(File("hd", "Home/_SpeechTeach/garden_Let_s_US.wav"));
    WriteWave(File("hd", "Home/_SpeechTeach/Home_Let_s_UK.wav"));
    WriteWave(File("hd", "Home/_SpeechTeach/Home_Let_s_US.wav"));
    const struct {
        int accent;
        int kind;
        const char* greeting;
    } cases[] = {{0, SCREEN_PLACE, "garden_Let_s_UK.wav"},
                 {1, SCREEN_PLACE, "garden_Let_s_US.wav"},
                 {0, SCREEN_WORLD, nullptr},
                 {1, SCREEN_WORLD, nullptr}};
    for (const auto& c : cases) {
        g_vocabulary.Load((m_dir + "/none").c_str(), c.accent);
        StopAllSounds();
        CCountingScreen screen(nullptr, c.kind, c.kind == SCREEN_PLACE ? "garden" : "Home", "");
        Prepare(screen);
        screen.Start();
        std::string greeting;
        for (CSound* speech : g_speechChannels)
            if (speech && speech->GetPath().Find("_Let_s_") >= 0)
                greeting = static_cast<LPCSTR>(speech->GetPath());
        if (c.greeting) {
            EXPECT_NE(greeting.find(c.greeting), std::string::npos) << c.accent << " " << greeting;
        } else {
            EXPECT_EQ(greeting, "") << c.kind;
        }
    }
}

TEST_F(ScreenDraw, OnlyARepaintOfTheWholeScreenDrawsItAgain)
{
    CCountingScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    Prepare(screen);
    ASSERT_TRUE(screen.Start());
    ASSERT_EQ(screen.draws, 1);
    CRect part(10, 10, 200, 200);
    screen.InvalidateRect(&part, FALSE);
    screen.UpdateWindow();
    EXPECT_EQ(screen.draws, 1);
    screen.Invalidate(FALSE);
    screen.UpdateWindow();
    EXPECT_EQ(screen.draws, 2);
    // A hidden screen stays disabled, shown under the next one, and never repaints.
    screen.Hide();
    EXPECT_FALSE(screen.IsVisible());
    EXPECT_TRUE(screen.IsWindowVisible());
    EXPECT_FALSE(screen.IsWindowEnabled());
    screen.Invalidate(FALSE);
    screen.UpdateWindow();
    EXPECT_EQ(screen.draws, 2);
}

TEST_F(ScreenDraw, StartLoadsAScreenNotLoadedYet)
{
    CCountingScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    EXPECT_TRUE(screen.Start());
    EXPECT_EQ(screen.loads, 1);
    EXPECT_EQ(screen.draws, 1);
    // Loaded, it is not loaded again.
    EXPECT_TRUE(screen.Start());
    EXPECT_EQ(screen.loads, 1);
}

TEST_F(ScreenDraw, AScreenThatDoesNotLoadIsNeitherShownNorDrawn)
{
    CCountingScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    screen.loadResult = FALSE;
    EXPECT_FALSE(screen.Start());
    EXPECT_EQ(screen.draws, 0);
    EXPECT_FALSE(screen.IsWindowVisible());
    EXPECT_FALSE(screen.IsVisible());
}

TEST_F(ScreenDraw, PauseTakesTheButtonsAwayAndResumeGivesThemBack)
{
    CCountingScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    Prepare(screen);
    CImageButton* button = screen.AddButton(new CImageButton(&screen, 100, 100, 10, 10, 0));
    ASSERT_TRUE(screen.Start());
    EXPECT_TRUE(button->IsWindowVisible());
    EXPECT_TRUE(button->IsWindowEnabled());
    screen.Pause();
    EXPECT_FALSE(button->IsWindowVisible());
    EXPECT_FALSE(button->IsWindowEnabled());
    screen.Resume();
    EXPECT_TRUE(button->IsWindowVisible());
    EXPECT_TRUE(button->IsWindowEnabled());
}

TEST_F(ScreenDraw, TimersStartOnlyForWhatTheScreenHas)
{
    CCountingScreen bare(nullptr, SCREEN_PLACE, "garden", "");
    Prepare(bare);
    ASSERT_TRUE(bare.Start());
    EXPECT_EQ(bare.m_animationTimer, 0u);
    EXPECT_EQ(bare.m_soundTimer, 0u);

    CCountingScreen animated(nullptr, SCREEN_PLACE, "garden", "");
    Prepare(animated);
    animated.AddAnimationObject(new CAnimation(), 0);
    ASSERT_TRUE(animated.Start());
    EXPECT_NE(animated.m_animationTimer, 0u);
    EXPECT_EQ(animated.m_soundTimer, 0u);
    const UINT timer = animated.m_animationTimer;
    animated.StartTimers(0);
    EXPECT_EQ(animated.m_animationTimer, timer);
    EXPECT_FALSE(animated.StopTimers());
    EXPECT_EQ(animated.m_animationTimer, 0u);
}

TEST_F(ScreenDraw, ABackgroundAnimationOfPeriodOneStartsAtEveryTickItIsIdle)
{
    WritePicture(File("hd", "Home/_Image/frames.bmp"), 40, 10, RGB(0, 0, 200));
    CCountingScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    Prepare(screen);
    CAnimation* animation = new CAnimation("\\Home\\_Image\\frames", 0, 0, 4, 4, 10, 2, 1, 1);
    animation->SetScript("1,2,3,4");
    screen.AddAnimation(animation);
    screen.m_backgroundAnimations.Add(BackgroundAnimation{animation, 1});
    ASSERT_TRUE(screen.Start());
    ASSERT_NE(screen.m_soundTimer, 0u);
    EXPECT_FALSE(animation->IsPlaying());
    for (int tick = 0; tick < 3; ++tick) {
        HeadlessAdvanceClock(1000);
        Pump();
        EXPECT_TRUE(animation->IsPlaying()) << tick;
        animation->Stop();
    }
    // Killed: no more starts, and a tick still queued starts nothing.
    EXPECT_TRUE(screen.StopTimers());
    EXPECT_EQ(screen.m_soundTimer, 0u);
    HeadlessAdvanceClock(3000);
    Pump();
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(ScreenDraw, StopAllEndsTimersAndBackgroundAnimations)
{
    WritePicture(File("hd", "Home/_Image/frames.bmp"), 40, 10, RGB(0, 0, 200));
    CCountingScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    Prepare(screen);
    CAnimation* animation = new CAnimation("\\Home\\_Image\\frames", 0, 0, 4, 4, 10, 2, 1, 1);
    animation->SetScript("*(1-4)");
    screen.AddAnimation(animation);
    screen.m_backgroundAnimations.Add(BackgroundAnimation{animation, 1});
    ASSERT_TRUE(screen.Start());
    animation->Play(nullptr);
    screen.StopAll(1);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(screen.m_soundTimer, 0u);
    EXPECT_EQ(screen.m_animationTimer, 0u);
    HeadlessAdvanceClock(2000);
    Pump();
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(ScreenDraw, TheBaseGameTimerStopsAtItsFirstTick)
{
    CCountingScreen screen(nullptr, SCREEN_GAME, "ColorMe", "");
    EXPECT_FALSE(screen.StopGameTimer());
    EXPECT_TRUE(screen.StartGameTimer(500));
    EXPECT_EQ(screen.m_gameTimerElapse, 500u);
    EXPECT_NE(screen.m_gameTimerId, 0u);
    HeadlessAdvanceClock(499);
    Pump();
    EXPECT_EQ(screen.gameTicks, 0);
    HeadlessAdvanceClock(1);
    Pump();
    EXPECT_EQ(screen.gameTicks, 1);
    EXPECT_EQ(screen.m_gameTimerId, 0u);
    HeadlessAdvanceClock(2000);
    Pump();
    EXPECT_EQ(screen.gameTicks, 1);
}

TEST_F(ScreenDraw, PicturesShownAndErasedThroughTheirRectangles)
{
    CCountingScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    Prepare(screen);
    ASSERT_TRUE(screen.Start());
    WritePicture(File("hd", "Home/_Image/red.bmp"), 20, 20, RGB(255, 0, 0));
    CImage picture("\\Home\\_Image\\red", 100, 100, 0, true, 1, 1, 1);
    ASSERT_TRUE(picture.IsOpen());
    screen.ShowImageAt(&picture, -1, -1, 0, nullptr);
    EXPECT_EQ(ShownAt(105, 105), Bgr(255, 0, 0));
    EXPECT_EQ(ShownAt(125, 105), Bgr(10, 200, 30));
    screen.EraseImage(&picture, nullptr);
    EXPECT_EQ(ShownAt(105, 105), Bgr(10, 200, 30));

    // The background put back over a rectangle of the back buffer, shown or not.
    picturetest::Fill(GetBackBuffer(), 0x00FFFFFF);
    screen.RedrawBackground(CRect(0, 0, 50, 50), TRUE);
    EXPECT_EQ(Colour(GetBackBuffer(), 10, 10), Bgr(10, 200, 30));
    EXPECT_EQ(Colour(GetBackBuffer(), 60, 60), 0x00FFFFFFu);
    EXPECT_EQ(ShownAt(60, 60), Bgr(10, 200, 30));
    screen.RedrawBackground(CRect(50, 50, 100, 100), FALSE);
    EXPECT_EQ(ShownAt(60, 60), Bgr(10, 200, 30));
    EXPECT_EQ(ShownAt(200, 200), Bgr(10, 200, 30));

    // Without a background nothing is put back.
    CCountingScreen bare(nullptr, SCREEN_PLACE, "garden", "");
    bare.RedrawBackground(CRect(0, 0, 50, 50), FALSE);
}

}  // namespace
