#include "media/Video.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "VideoTestSupport.h"
#include "display/DirectDraw.h"
#include "tests/support/Deadline.h"

using namespace videotest;

namespace {

// Waits, in real time and at most the tests' shared limit, for the decode thread to bring
// something about.
bool Eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(testsupport::kWaitSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

DWORD BackPixel(int x, int y)
{
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    RECT one{x, y, x + 1, y + 1};
    if (GetBackBuffer()->Lock(&one, &desc, DDLOCK_WAIT | DDLOCK_READONLY) != DD_OK)
        return 0xDEADBEEF;
    const DWORD value = *static_cast<DWORD*>(desc.lpSurface) & 0x00FFFFFF;
    GetBackBuffer()->Unlock(nullptr);
    return value;
}

// The frame number the back buffer holds in the rectangle, -1 when none.
int FrameInBackBuffer(const RECT& rect)
{
    std::vector<DWORD> picture(size_t(1024) * 768, kBackdrop);
    const int y = (rect.top + rect.bottom) / 2;
    for (int bit = 0; bit < 8; ++bit) {
        const int x = rect.left + (2 * bit + 1) * (rect.right - rect.left) / 16;
        picture[size_t(y) * 1024 + size_t(x)] = BackPixel(x, y);
    }
    return FrameShown(picture, rect);
}

// The course's lesson folder in a temporary tree, seen by the program as the main root.
class VideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_screen = std::make_unique<HeadlessScreen>();
        m_display = new CDirectDraw;
        ASSERT_TRUE(CDirectDraw::Connect(m_screen->Window(), nullptr, nullptr, nullptr));
        CDirectDraw::SelectBackBuffer();
        CMedium::SetScreenSize(1024, 768);
        CMedium::SetMainPath(WinPathFromHost(m_root.Path()).c_str());
        std::filesystem::create_directories(m_root.Path("Lesson"));
        HeadlessScreen::PaintBackdrop();
    }
    void TearDown() override
    {
        delete m_display;
        CMedium::SetMainPath("");
        CMedium::SetScreenSize(1024, 768);
        m_screen.reset();
    }

    // Copies a fixture into the lesson folder under another name.
    void Put(const std::string& fixture, const std::string& name)
    {
        std::filesystem::copy_file(Fixture(fixture), m_root.Path("Lesson/" + name),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    TempFolder m_root;
    std::unique_ptr<HeadlessScreen> m_screen;
    CDirectDraw* m_display = nullptr;
};

const RECT kRect{64, 32, 384, 272};

std::unique_ptr<CVideo> MakeVideo(const char* name, HWND owner)
{
    return std::make_unique<CVideo>(CString(name), 64, 32, 320, 240, owner);
}

TEST_F(VideoTest, TheFileIsTheNameAsGivenElseMpgElseAvi)
{
    struct Case {
        std::vector<std::string> files;
        const char* name;
        const char* found;  // ending of the path
    };
    const Case cases[] = {
        {{"intro.avi"}, "\\Lesson\\intro", "\\Lesson\\intro.avi"},
        {{"intro.mpg", "intro.avi"}, "\\Lesson\\intro", "\\Lesson\\intro.mpg"},
        {{"intro.mpg"}, "\\Lesson\\intro", "\\Lesson\\intro.mpg"},
        {{"intro.avi", "intro.mpg"}, "\\Lesson\\intro.avi", "\\Lesson\\intro.avi"},
        {{}, "\\Lesson\\intro", "\\Lesson\\intro.avi"},  // the last tried, even missing
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(m_root.Path("Lesson"));
        std::filesystem::create_directories(m_root.Path("Lesson"));
        for (const std::string& file : c.files)
            Put(file.size() > 4 && file.substr(file.size() - 4) == ".avi" ? "bits.avi" : "bits25.mpg", file);
        CVideo video(c.name, 0, 0, 160, 120, m_screen->Window());
        const std::string path(LPCSTR(video.GetPath()));
        const std::string ending(c.found);
        ASSERT_GE(path.size(), ending.size());
        EXPECT_EQ(path.substr(path.size() - ending.size()), ending) << c.name;
        EXPECT_EQ(video.Play(), !c.files.empty()) << c.name;
    }
}

TEST_F(VideoTest, PlayingTwiceBuildsOneGraph)
{
    Put("bits25.mpg", "video.mpg");
    auto video = MakeVideo("\\Lesson\\video", m_screen->Window());
    const int threads = ThreadCount();
    ASSERT_TRUE(video->Play(-1, -1, -1, -1));
    EXPECT_EQ(ThreadCount(), threads + 1);
    EXPECT_TRUE(video->Play(-1, -1, -1, -1));
    EXPECT_EQ(ThreadCount(), threads + 1);
    EXPECT_EQ(video->UpdateState(), 2);
    EXPECT_TRUE(video->IsPlaying());
    video.reset();
    EXPECT_EQ(ThreadCountSettlingAt(threads), threads);
}

TEST_F(VideoTest, PositionsAreFramesAt25AndSecondsAreFramesOver25)
{
    Put("bits.avi", "video.avi");
    auto video = MakeVideo("\\Lesson\\video", m_screen->Window());
    EXPECT_EQ(video->GetCurrentFrame(), 0);
    EXPECT_EQ(video->GetStopTime(), 0.0);
    ASSERT_TRUE(video->Play());
    EXPECT_EQ(video->GetStopFrame(), 50);
    EXPECT_DOUBLE_EQ(video->GetStopTime(), 2.0);
    HeadlessAdvanceClock(1000);
    EXPECT_EQ(video->GetCurrentFrame(), 25);
    EXPECT_DOUBLE_EQ(video->GetCurrentTime(), 1.0);
    HeadlessAdvanceClock(1000);
    EXPECT_EQ(video->GetCurrentFrame(), 50);
    EXPECT_DOUBLE_EQ(video->GetCurrentTime(), 2.0);
    HeadlessAdvanceClock(440);
    EXPECT_EQ(video->GetCurrentFrame(), 50);
    video->Close();
    EXPECT_EQ(video->GetCurrentFrame(), 0);
    EXPECT_EQ(video->GetStopFrame(), 0);
}

TEST_F(VideoTest, AtTheEndTheVideoPausesOnItsLastFrameAndPlayRunsItFromThere)
{
    Put("bits.avi", "video.avi");
    auto video = MakeVideo("\\Lesson\\video", m_screen->Window());
    ASSERT_TRUE(video->Play());
    HeadlessAdvanceClock(1960);
    ASSERT_TRUE(Eventually([&] { return FrameShown(kRect) == 49; }));
    EXPECT_TRUE(video->IsPlaying());
    HeadlessAdvanceClock(100);
    ASSERT_TRUE(Eventually([&] { return !video->IsPlaying(); }));
    EXPECT_EQ(video->UpdateState(), 1);
    EXPECT_EQ(video->GetCurrentFrame(), 50);
    EXPECT_EQ(FrameShown(kRect), 49);
    // Run again where it stands: it ends again at once.
    ASSERT_TRUE(video->Play());
    EXPECT_EQ(video->UpdateState() == 2 || video->UpdateState() == 1, true);
    ASSERT_TRUE(Eventually([&] { return video->UpdateState() == 1; }));
    EXPECT_EQ(video->GetCurrentFrame(), 50);
}

TEST_F(VideoTest, CloseWithoutPlayingAndPauseWithoutAGraphDoNothing)
{
    Put("bits25.mpg", "video.mpg");
    auto video = MakeVideo("\\Lesson\\video", m_screen->Window());
    EXPECT_STREQ(video->GetRuntimeClass()->m_lpszClassName, "CVideo");
    video->Pause();
    EXPECT_EQ(video->UpdateState(), 0);
    video->Close();
    video->Close();
    EXPECT_EQ(video->UpdateState(), 0);
    EXPECT_FALSE(video->IsPlaying());
    ASSERT_TRUE(video->Play());
    EXPECT_EQ(video->UpdateState(), 2);
    video->Pause();
    EXPECT_EQ(video->UpdateState(), 1);
    video->Close();
    EXPECT_EQ(video->UpdateState(), 0);
    video->Close();
}

TEST_F(VideoTest, PlayAfterCloseBuildsTheGraphAgainFromTheStart)
{
    Put("bits25.mpg", "video.mpg");
    auto video = MakeVideo("\\Lesson\\video", m_screen->Window());
    ASSERT_TRUE(video->Play());
    HeadlessAdvanceClock(800);
    EXPECT_EQ(video->GetCurrentFrame(), 20);
    video->Close();
    HeadlessScreen::PaintBackdrop();
    ASSERT_TRUE(video->Play());
    EXPECT_EQ(video->GetCurrentFrame(), 0);
    EXPECT_TRUE(Eventually([&] { return FrameShown(kRect) == 0; }));
    HeadlessAdvanceClock(120);
    EXPECT_EQ(video->GetCurrentFrame(), 3);
}

TEST_F(VideoTest, AVideoThatCannotBePlayedFailsEveryTimeAndLeavesNoThread)
{
    WriteBytes(m_root.Path("Lesson/broken.mpg"), std::vector<uint8_t>(5000, 0x47));
    const int threads = ThreadCount();
    for (const char* name : {"\\Lesson\\missing", "\\Lesson\\broken"}) {
        auto video = MakeVideo(name, m_screen->Window());
        EXPECT_FALSE(video->Play()) << name;
        EXPECT_EQ(video->UpdateState(), 0);
        EXPECT_FALSE(video->IsPlaying());
        video->Pause();
        EXPECT_EQ(video->UpdateState(), 0);
        EXPECT_FALSE(video->Play()) << name;
        EXPECT_EQ(video->GetCurrentFrame(), 0);
        EXPECT_EQ(ThreadCountSettlingAt(threads), threads);
    }
}

TEST_F(VideoTest, FramesAreDrawnInTheScaledRectangleOfTheScreen)
{
    Put("bits25.mpg", "video.mpg");
    CMedium::SetScreenSize(640, 480);
    // The introduction's rectangle: 224, 88, 563 x 455 in design units.
    CVideo video("\\Lesson\\video", 224, 88, 563, 455, m_screen->Window());
    ASSERT_TRUE(video.Play());
    HeadlessAdvanceClock(400);
    const RECT scaled{140, 55, 140 + 352, 55 + 284};
    ASSERT_TRUE(Eventually([&] { return FrameShown(scaled) == 10; }));
    const std::vector<DWORD> picture = DesktopGetPicture();
    EXPECT_NE(Shown(picture, 140, 55), kBackdrop);
    EXPECT_NE(Shown(picture, 491, 338), kBackdrop);
    EXPECT_EQ(Shown(picture, 139, 100), kBackdrop);
    EXPECT_EQ(Shown(picture, 492, 100), kBackdrop);
    EXPECT_EQ(Shown(picture, 200, 54), kBackdrop);
    EXPECT_EQ(Shown(picture, 200, 339), kBackdrop);
    // The program's back buffer is not touched.
    EXPECT_EQ(BackPixel(300, 200), 0u);
}

TEST_F(VideoTest, TheFirstFrameOptionCopiesItToTheBackBufferAndTheScreen)
{
    Put("bits25.mpg", "video.mpg");
    for (bool option : {false, true}) {
        HeadlessScreen::PaintBackdrop();
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwFillColor = kBackdrop;
        RECT all{0, 0, 1024, 768};
        GetBackBuffer()->Blt(&all, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        auto video = MakeVideo("\\Lesson\\video", m_screen->Window());
        video->SetDrawFirstFrame(option);
        ASSERT_TRUE(video->Play());
        EXPECT_EQ(FrameInBackBuffer(kRect), option ? 0 : -1);
        if (option) {
            EXPECT_EQ(FrameShown(kRect), 0);
        }
    }
}

TEST_F(VideoTest, TheClearOptionBlackensTheRectangleOnClose)
{
    Put("bits25.mpg", "video.mpg");
    for (bool option : {false, true}) {
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwFillColor = 0x00FF00;
        RECT all{0, 0, 1024, 768};
        GetBackBuffer()->Blt(&all, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        auto video = MakeVideo("\\Lesson\\video", m_screen->Window());
        video->SetClearOnClose(option);
        ASSERT_TRUE(video->Play());
        HeadlessAdvanceClock(200);
        ASSERT_TRUE(Eventually([&] { return FrameShown(kRect) == 5; }));
        video->Close();
        const std::vector<DWORD> picture = DesktopGetPicture();
        if (option) {
            EXPECT_EQ(BackPixel(100, 100), 0u);
            EXPECT_EQ(Shown(picture, 100, 100), 0u);
            EXPECT_EQ(Shown(picture, kRect.right - 1, kRect.bottom - 1), 0u);
            EXPECT_EQ(BackPixel(kRect.right, 100), 0x00FF00u);
        } else {
            // The last frame stays on the screen until the program draws there.
            EXPECT_EQ(BackPixel(100, 100), 0x00FF00u);
            EXPECT_EQ(FrameShown(picture, kRect), 5);
        }
        // Closing again clears nothing more.
        HeadlessScreen::PaintBackdrop();
        video->Close();
        EXPECT_EQ(Shown(DesktopGetPicture(), 100, 100), kBackdrop);
    }
}

TEST_F(VideoTest, ALessonTimerPausesAtEachCueAndResumes)
{
    // As the lesson screen does: every 100 ms it reads the frame; at a cue it pauses,
    // listens for a while, and lets the video go on with Play.
    Put("bitsb.mpg", "video.mpg");
    auto video = MakeVideo("\\Lesson\\video", m_screen->Window());
    video->SetDrawFirstFrame(false);
    video->SetClearOnClose(false);
    ASSERT_TRUE(video->Play());
    for (int cue : {12, 40, 41, 77}) {
        while (video->GetCurrentFrame() < cue)
            HeadlessAdvanceClock(100);
        video->Pause();
        const int at = video->GetCurrentFrame();
        EXPECT_GE(at, cue);
        EXPECT_LT(at, cue + 3);
        ASSERT_TRUE(Eventually([&] { return FrameShown(kRect) == at; })) << cue;
        HeadlessAdvanceClock(2000);
        EXPECT_EQ(video->GetCurrentFrame(), at);
        EXPECT_FALSE(video->IsPlaying());
        ASSERT_TRUE(video->Play());
        EXPECT_TRUE(video->IsPlaying());
    }
}

TEST_F(VideoTest, SeekGoesBackAndSetPositionJumps)
{
    Put("bitsb.mpg", "video.mpg");
    auto video = MakeVideo("\\Lesson\\video", m_screen->Window());
    ASSERT_TRUE(video->Play());
    HeadlessAdvanceClock(2400);
    video->Pause();
    ASSERT_EQ(video->GetCurrentFrame(), 60);
    video->Seek(2.5f);  // forwards: nothing
    EXPECT_EQ(video->GetCurrentFrame(), 60);
    video->Seek(1.03f);
    EXPECT_EQ(video->GetCurrentFrame(), 25);
    EXPECT_TRUE(Eventually([&] { return FrameShown(kRect) == 25; }));
    video->SetPosition(3.0f);
    EXPECT_EQ(video->GetCurrentFrame(), 75);
    EXPECT_TRUE(Eventually([&] { return FrameShown(kRect) == 75; }));
}

TEST_F(VideoTest, PlayToEndReturnsWhenTheVideoHasEnded)
{
    Put("bits.avi", "video.avi");
    auto video = MakeVideo("\\Lesson\\video", m_screen->Window());
    std::atomic<bool> done{false};
    std::thread clock([&] {
        while (!done) {
            HeadlessAdvanceClock(40);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    EXPECT_TRUE(video->PlayToEnd());
    done = true;
    clock.join();
    EXPECT_EQ(video->GetCurrentFrame(), 50);
    auto missing = MakeVideo("\\Lesson\\missing", m_screen->Window());
    EXPECT_FALSE(missing->PlayToEnd());
}

TEST_F(VideoTest, ManyVideosComeAndGoWithoutLeavingThreads)
{
    Put("tone.mpg", "video.mpg");
    // The first video may start threads that live as long as the process (the mixer's, the
    // timers'): count from after it.
    int threads = 0;
    for (int i = 0; i < 20; ++i) {
        auto video = MakeVideo("\\Lesson\\video", m_screen->Window());
        video->SetClearOnClose(i % 2 == 0);
        ASSERT_TRUE(video->Play());
        HeadlessAdvanceClock(DWORD(i * 17));
        if (i % 3 == 0)
            video->Pause();
        video.reset();
        if (i == 0)
            threads = ThreadCount();
        else
            EXPECT_EQ(ThreadCountSettlingAt(threads), threads) << i;
    }
}

}  // namespace
