#include "platform/video/DShow.h"

#include <cstring>

#include "VideoTestSupport.h"
#include "platform/audio/DirectSound.h"
#include "platform/gdi/Gdi.h"

using namespace videotest;

namespace {

const RECT kPlace{100, 50, 420, 290};

class FilterGraphTest : public ::testing::Test {
protected:
    // Renders a fixture, owned by the screen's window at kPlace, time in frames.
    void Open(Player& player, const std::string& name)
    {
        ASSERT_TRUE(player.graph);
        ASSERT_TRUE(SUCCEEDED(player.Render(Fixture(name)))) << name;
        ASSERT_EQ(player.seeking->SetTimeFormat(&TIME_FORMAT_FRAME), S_OK);
        ASSERT_EQ(player.window->put_Owner(reinterpret_cast<OAHWND>(m_screen.Window())), S_OK);
        ASSERT_EQ(player.window->SetWindowPosition(kPlace.left, kPlace.top, kPlace.right - kPlace.left,
                                                   kPlace.bottom - kPlace.top),
                  S_OK);
    }

    HeadlessScreen m_screen;
};

TEST_F(FilterGraphTest, MpegAndAviRenderWithPictureAndSound)
{
    struct Case {
        const char* file;
        HRESULT result;
        bool frames;
    };
    const Case cases[] = {
        {"bits25.mpg", S_OK, true},
        {"tone.mpg", S_OK, true},
        {"bits.avi", S_OK, true},
        {"bits30.avi", S_OK, true},
        {"sound.mpg", S_OK, false},  // sound alone: no frames to count
    };
    for (const Case& c : cases) {
        Player player;
        EXPECT_EQ(player.Render(Fixture(c.file)), c.result) << c.file;
        EXPECT_EQ(player.seeking->IsFormatSupported(&TIME_FORMAT_FRAME), c.frames ? S_OK : S_FALSE) << c.file;
        EXPECT_EQ(player.seeking->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME), S_OK);
        GUID preferred{};
        EXPECT_EQ(player.seeking->QueryPreferredFormat(&preferred), S_OK);
        EXPECT_TRUE(preferred == TIME_FORMAT_MEDIA_TIME);
        OAFilterState state = -1;
        EXPECT_EQ(player.control->GetState(0, &state), S_OK);
        EXPECT_EQ(state, State_Stopped);
        EXPECT_EQ(player.Position(), 0) << c.file;
    }
}

TEST_F(FilterGraphTest, MissingAndDamagedFilesAreRefusedAndLeaveNoThread)
{
    TempFolder folder;
    std::vector<uint8_t> mpeg = ReadBytes(Fixture("bits25.mpg"));
    std::vector<uint8_t> noise(60000);
    unsigned seed = 12345;
    for (uint8_t& b : noise)
        b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    // The MPEG pack header, then noise: the container is recognised, nothing decodes.
    std::vector<uint8_t> badBody(mpeg.begin(), mpeg.begin() + 14);
    badBody.insert(badBody.end(), noise.begin(), noise.end());
    WriteBytes(folder.Path("empty.mpg"), {});
    WriteBytes(folder.Path("text.mpg"), std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'});
    WriteBytes(folder.Path("noise.avi"), noise);
    WriteBytes(folder.Path("badbody.mpg"), badBody);
    std::filesystem::create_directory(folder.Path("folder.mpg"));
    struct Case {
        std::string path;
        HRESULT result;
    };
    const Case cases[] = {
        {folder.Path("missing.mpg"), VFW_E_FILE_NOT_FOUND},
        {folder.Path("folder.mpg"), VFW_E_FILE_NOT_FOUND},
        {folder.Path("empty.mpg"), VFW_E_UNKNOWN_FILE_TYPE},
        {folder.Path("text.mpg"), VFW_E_UNKNOWN_FILE_TYPE},
        {folder.Path("noise.avi"), VFW_E_UNKNOWN_FILE_TYPE},
        {folder.Path("badbody.mpg"), E_FAIL},  // some failure: which one is the decoder's
    };
    const int threads = ThreadCount();
    for (const Case& c : cases) {
        Player player;
        const HRESULT result = player.Render(c.path);
        if (c.result == E_FAIL)
            EXPECT_TRUE(FAILED(result)) << c.path;
        else
            EXPECT_EQ(result, c.result) << c.path;
        EXPECT_EQ(ThreadCountSettlingAt(threads), threads) << c.path;
        LONGLONG current, stop;
        EXPECT_EQ(player.seeking->GetPositions(&current, &stop), VFW_E_WRONG_STATE);
        EXPECT_EQ(player.control->Run(), S_OK);
        OAFilterState state;
        EXPECT_EQ(player.control->GetState(0, &state), S_OK);
        LONG size = 0;
        EXPECT_EQ(player.video->GetCurrentImage(&size, nullptr), E_UNEXPECTED);
    }
}

TEST_F(FilterGraphTest, RenderTakesOneFileAndAWindowsFormPath)
{
    Player player;
    EXPECT_EQ(player.graph->RenderFile(nullptr, nullptr), E_POINTER);
    EXPECT_EQ(player.graph->RenderFile(WinWide(Fixture("bits25.mpg")).c_str(), L"list"), E_INVALIDARG);
    std::wstring tooLong(MAX_PATH + 1, L'a');
    EXPECT_EQ(player.graph->RenderFile(tooLong.c_str(), nullptr), E_INVALIDARG);
    ASSERT_EQ(player.Render(Fixture("bits25.mpg")), S_OK);
    EXPECT_EQ(player.Render(Fixture("bits.avi")), VFW_E_WRONG_STATE);
}

TEST_F(FilterGraphTest, PausingShowsTheFirstFrameInTheRectangleOnly)
{
    Player player;
    Open(player, "bits25.mpg");
    player.Settle();
    // Stopped: nothing drawn, the window still hidden.
    EXPECT_EQ(FrameShown(kPlace), -1);
    LONG visible = 1;
    EXPECT_EQ(player.window->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, OAFALSE);
    ASSERT_EQ(player.control->Pause(), S_OK);
    OAFilterState state = -1;
    EXPECT_EQ(player.control->GetState(-1, &state), S_OK);
    EXPECT_EQ(state, State_Paused);
    player.Settle();
    EXPECT_EQ(player.window->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, OATRUE);
    const std::vector<DWORD> picture = DesktopGetPicture();
    EXPECT_EQ(FrameShown(picture, kPlace), 0);
    int outside = 0, inside = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const bool in = x >= kPlace.left && x < kPlace.right && y >= kPlace.top && y < kPlace.bottom;
            const bool backdrop = Shown(picture, x, y) == kBackdrop;
            outside += !in && !backdrop;
            inside += in && backdrop;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside, 0);
}

TEST_F(FilterGraphTest, RunningShowsTheFrameOfTheClockAndCountsIt)
{
    for (const char* file : {"bits25.mpg", "bitsb.mpg"}) {
        HeadlessScreen::PaintBackdrop();
        Player player;
        Open(player, file);
        ASSERT_EQ(player.control->Run(), S_OK);
        player.Settle();
        EXPECT_EQ(FrameShown(kPlace), 0) << file;
        int elapsed = 0;
        for (int frame : {1, 2, 7, 24, 25, 50, 77, 99}) {
            const int due = frame * 40;
            player.Advance(DWORD(due - elapsed));
            elapsed = due;
            EXPECT_EQ(player.Position(), frame) << file;
            EXPECT_EQ(FrameShown(kPlace), frame) << file;
        }
        // Half way through a frame it is still the same frame.
        player.Advance(20);
        EXPECT_EQ(player.Position(), 99) << file;
    }
}

TEST_F(FilterGraphTest, PauseHoldsTheFrameAndRunGoesOnFromIt)
{
    Player player;
    Open(player, "bitsb.mpg");
    ASSERT_EQ(player.control->Run(), S_OK);
    player.Advance(1200);
    ASSERT_EQ(player.control->Pause(), S_OK);
    player.Settle();
    EXPECT_EQ(player.Position(), 30);
    EXPECT_EQ(FrameShown(kPlace), 30);
    player.Advance(2000);
    EXPECT_EQ(player.Position(), 30);
    EXPECT_EQ(FrameShown(kPlace), 30);
    ASSERT_EQ(player.control->Run(), S_OK);
    player.Advance(400);
    EXPECT_EQ(player.Position(), 40);
    EXPECT_EQ(FrameShown(kPlace), 40);
    // Stopping keeps the position and draws nothing more.
    ASSERT_EQ(player.control->Stop(), S_OK);
    HeadlessScreen::PaintBackdrop();
    player.Advance(400);
    EXPECT_EQ(player.Position(), 40);
    EXPECT_EQ(FrameShown(kPlace), -1);
    ASSERT_EQ(player.control->Run(), S_OK);
    player.Advance(40);
    EXPECT_EQ(player.Position(), 41);
    EXPECT_EQ(FrameShown(kPlace), 41);
}

TEST_F(FilterGraphTest, PollingAndPausingAtCueFramesStopsOnThem)
{
    // A screen's 100-ms timer reads the frame and pauses once it has reached the cue: the
    // picture stands on the frame the position reads.
    Player player;
    Open(player, "bits25.mpg");
    ASSERT_EQ(player.control->Run(), S_OK);
    for (int cue : {13, 37, 61, 90}) {
        while (player.Position() < cue)
            player.Advance(100);
        ASSERT_EQ(player.control->Pause(), S_OK);
        player.Settle();
        const LONGLONG at = player.Position();
        EXPECT_GE(at, cue);
        EXPECT_LT(at, cue + 3);
        EXPECT_EQ(FrameShown(kPlace), at);
        player.Advance(500);
        EXPECT_EQ(player.Position(), at);
        ASSERT_EQ(player.control->Run(), S_OK);
    }
}

TEST_F(FilterGraphTest, SeeksShowTheExactFrameBetweenKeyFrames)
{
    for (const char* file : {"bits25.mpg", "bitsb.mpg", "bits.avi"}) {
        Player player;
        Open(player, file);
        ASSERT_EQ(player.control->Pause(), S_OK);
        for (LONGLONG target : {LONGLONG(5), LONGLONG(37), LONGLONG(13), LONGLONG(0), LONGLONG(49), LONGLONG(23)}) {
            player.SeekTo(target);
            OAFilterState state;
            EXPECT_EQ(player.control->GetState(-1, &state), S_OK);
            player.Settle();
            EXPECT_EQ(player.Position(), target) << file;
            EXPECT_EQ(FrameShown(kPlace), target) << file;
        }
        // Relative moves and a position past the end, kept within the file.
        LONGLONG step = 4;
        ASSERT_EQ(player.seeking->SetPositions(&step, AM_SEEKING_RelativePositioning | AM_SEEKING_ReturnTime, nullptr,
                                               AM_SEEKING_NoPositioning),
                  S_OK);
        EXPECT_EQ(step, 27);
        player.Settle();
        EXPECT_EQ(FrameShown(kPlace), 27) << file;
    }
}

TEST_F(FilterGraphTest, CompletionIsQueuedOnceAtTheEndAndAgainWhenRunFromThere)
{
    Player player;
    Open(player, "bits25.mpg");
    ASSERT_EQ(player.control->Run(), S_OK);
    player.Advance(3960);
    LONG code = -1;
    LONG_PTR p1 = 0, p2 = 0;
    EXPECT_EQ(player.events->GetEvent(&code, &p1, &p2, 0), E_ABORT);
    EXPECT_EQ(FrameShown(kPlace), 99);
    player.Advance(40);
    ASSERT_EQ(player.events->GetEvent(&code, &p1, &p2, 0), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    EXPECT_EQ(player.events->FreeEventParams(code, p1, p2), S_OK);
    EXPECT_EQ(player.events->WaitForCompletion(0, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    // The graph stays running, standing at the end.
    player.Advance(1000);
    EXPECT_EQ(player.events->GetEvent(&code, &p1, &p2, 0), E_ABORT);
    EXPECT_EQ(player.Position(), 100);
    EXPECT_EQ(player.StopPosition(), 100);
    EXPECT_EQ(FrameShown(kPlace), 99);
    OAFilterState state;
    EXPECT_EQ(player.control->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Running);
    ASSERT_EQ(player.control->Pause(), S_OK);
    EXPECT_EQ(player.events->WaitForCompletion(0, &code), VFW_E_WRONG_STATE);
    ASSERT_EQ(player.control->Run(), S_OK);
    player.Settle();
    ASSERT_EQ(player.events->GetEvent(&code, &p1, &p2, 0), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
}

TEST_F(FilterGraphTest, AStopPositionEndsThePlayThere)
{
    Player player;
    Open(player, "bits25.mpg");
    LONGLONG stop = 20;
    ASSERT_EQ(player.seeking->SetPositions(nullptr, AM_SEEKING_NoPositioning, &stop, AM_SEEKING_AbsolutePositioning),
              S_OK);
    EXPECT_EQ(player.StopPosition(), 20);
    ASSERT_EQ(player.control->Run(), S_OK);
    player.Advance(760);
    LONG code;
    LONG_PTR p1, p2;
    EXPECT_EQ(player.events->GetEvent(&code, &p1, &p2, 0), E_ABORT);
    player.Advance(40);
    EXPECT_EQ(player.events->GetEvent(&code, &p1, &p2, 0), S_OK);
    player.Advance(400);
    EXPECT_EQ(player.Position(), 20);
}

TEST_F(FilterGraphTest, OtherFrameRatesCountInFramesAt25AndTimeInUnits)
{
    Player player;
    Open(player, "bits30.avi");
    ASSERT_EQ(player.control->Run(), S_OK);
    player.Advance(1000);
    EXPECT_EQ(player.Position(), 25);
    EXPECT_EQ(FrameShown(kPlace), 30);
    player.Advance(500);
    EXPECT_EQ(player.Position(), 37);  // 1.5 s x 25
    EXPECT_EQ(FrameShown(kPlace), 45);
    ASSERT_EQ(player.seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME), S_OK);
    EXPECT_EQ(player.Position(), 15000000);
    EXPECT_EQ(player.seeking->SetTimeFormat(&TIME_FORMAT_FRAME), S_OK);

    Player sound;
    ASSERT_EQ(sound.Render(Fixture("sound.mpg")), S_OK);
    EXPECT_EQ(sound.seeking->SetTimeFormat(&TIME_FORMAT_FRAME), E_INVALIDARG);
}

TEST_F(FilterGraphTest, FramesStayInsideTheOwnerAndOnlyWhileItAndTheWindowAreVisible)
{
    WNDCLASSA cls{};
    cls.lpfnWndProc = PlainProc;
    cls.lpszClassName = "VideoOwner";
    RegisterClassA(&cls);
    HWND owner = CreateWindowExA(0, "VideoOwner", "owner", WS_POPUP | WS_VISIBLE, 300, 200, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    Player player;
    ASSERT_EQ(player.Render(Fixture("bits25.mpg")), S_OK);
    player.window->put_Owner(reinterpret_cast<OAHWND>(owner));
    // In the owner's client coordinates, reaching past its right and bottom edges.
    player.window->SetWindowPosition(-40, -20, 320, 240);
    player.control->Pause();
    player.Settle();
    std::vector<DWORD> picture = DesktopGetPicture();
    const RECT ownerRect{300, 200, 500, 300};
    int drawnOutside = 0, backdropInside = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const bool in = x >= ownerRect.left && x < ownerRect.right && y >= ownerRect.top && y < ownerRect.bottom;
            const bool backdrop = Shown(picture, x, y) == kBackdrop;
            drawnOutside += !in && !backdrop;
            backdropInside += in && backdrop;
        }
    EXPECT_EQ(drawnOutside, 0);
    EXPECT_EQ(backdropInside, 0);

    // A hidden window draws nothing, even when the frame changes.
    HeadlessScreen::PaintBackdrop();
    player.window->put_Visible(OAFALSE);
    player.SeekTo(10);
    player.Settle();
    picture = DesktopGetPicture();
    EXPECT_EQ(Shown(picture, 400, 250), kBackdrop);
    // Nor does a visible one in a hidden owner.
    ShowWindow(owner, SW_HIDE);
    player.window->put_Visible(OATRUE);
    player.SeekTo(12);
    player.Settle();
    EXPECT_EQ(Shown(DesktopGetPicture(), 400, 250), kBackdrop);
    ShowWindow(owner, SW_SHOW);
    player.window->put_Visible(OATRUE);
    player.Settle();
    EXPECT_NE(Shown(DesktopGetPicture(), 400, 250), kBackdrop);
    player.Release();
    DestroyWindow(owner);
}

TEST_F(FilterGraphTest, WithoutAutoShowTheWindowStaysHidden)
{
    Player player;
    Open(player, "bits25.mpg");
    player.window->put_AutoShow(OAFALSE);
    player.control->Run();
    player.Advance(200);
    EXPECT_EQ(FrameShown(kPlace), -1);
    player.window->put_Visible(OATRUE);
    player.Settle();
    EXPECT_EQ(FrameShown(kPlace), 5);
}

TEST_F(FilterGraphTest, CurrentImageIsTheFrameOfThePositionAsABottomUpDib)
{
    Player player;
    Open(player, "bitsb.mpg");
    // Already while stopped, as a screen draws the first frame before running.
    LONG size = 0;
    ASSERT_EQ(player.video->GetCurrentImage(&size, nullptr), S_OK);
    ASSERT_EQ(size, LONG(sizeof(BITMAPINFOHEADER) + 160 * 120 * 4));
    std::vector<uint8_t> dib(static_cast<size_t>(size));
    LONG small = size - 1;
    EXPECT_EQ(player.video->GetCurrentImage(&small, reinterpret_cast<LONG*>(dib.data())), E_OUTOFMEMORY);
    ASSERT_EQ(player.video->GetCurrentImage(&size, reinterpret_cast<LONG*>(dib.data())), S_OK);
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_EQ(header.biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(header.biWidth, 160);
    EXPECT_EQ(header.biHeight, 120);
    EXPECT_EQ(header.biBitCount, 32);
    EXPECT_EQ(header.biCompression, DWORD(BI_RGB));
    EXPECT_EQ(FrameInDib(dib, 160, 120), 0);
    // The picture is not upside down: the top rows are those of the frame's top.
    player.SeekTo(37);
    ASSERT_EQ(player.video->GetCurrentImage(&size, reinterpret_cast<LONG*>(dib.data())), S_OK);
    EXPECT_EQ(FrameInDib(dib, 160, 120), 37);
}

TEST_F(FilterGraphTest, TheSoundTrackReachesTheAudioOutput)
{
    struct Case {
        const char* file;
        int lastFrame;
    };
    for (const Case& c : {Case{"tone.mpg", 49}, Case{"bits.avi", 49}}) {
        HeadlessAudioReset();
        Player player;
        Open(player, c.file);
        player.Settle();
        ASSERT_EQ(player.control->Run(), S_OK);
        // The clock and the sound move together, 20 ms at a time.
        for (int step = 0; step < 100; ++step) {
            HeadlessAdvanceClock(20);
            HeadlessAudioAdvance(882);
            player.Settle();
        }
        const std::vector<SHORT> out = HeadlessAudioTakeOutput();
        ASSERT_EQ(out.size(), size_t(2 * 88200));
        // 0.2 to 1.8 s: the steady tone.
        const Tone tone = Measure(out, 8820, 70560);
        EXPECT_NEAR(tone.frequency, 440.0, 5.0) << c.file;
        EXPECT_GT(tone.level, 1000.0) << c.file;
        EXPECT_EQ(FrameShown(kPlace), c.lastFrame) << c.file;
        // Paused: silence.
        player.control->Pause();
        player.Settle();
        HeadlessAudioAdvance(4410);
        const std::vector<SHORT> quiet = HeadlessAudioTakeOutput();
        EXPECT_LT(Measure(quiet, 0, 4410).level, 1.0) << c.file;
    }
}

TEST_F(FilterGraphTest, TheSoundGoesOnWhenTheProgramReleasesItsDirectSound)
{
    // The lesson screens release the program's DirectSound object around their videos.
    IDirectSound* program = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &program, nullptr), DS_OK);
    Player player;
    Open(player, "tone.mpg");
    player.Settle();
    ASSERT_EQ(player.control->Run(), S_OK);
    for (int step = 0; step < 50; ++step) {
        if (step == 10)
            program->Release();
        HeadlessAdvanceClock(20);
        HeadlessAudioAdvance(882);
        player.Settle();
    }
    const std::vector<SHORT> out = HeadlessAudioTakeOutput();
    const Tone tone = Measure(out, 17640, 22050);  // 0.4 to 0.9 s
    EXPECT_NEAR(tone.frequency, 440.0, 5.0);
    EXPECT_GT(tone.level, 1000.0);
}

TEST_F(FilterGraphTest, ReleasingTheGraphStopsItsThreadEveryTime)
{
    const int threads = ThreadCount();
    for (int cycle = 0; cycle < 40; ++cycle) {
        Player player;
        Open(player, cycle % 2 ? "tone.mpg" : "bits.avi");
        player.control->Run();
        if (cycle % 3)
            player.Advance(DWORD(40 * (cycle % 7)));
        if (cycle % 4 == 1)
            player.SeekTo(cycle);
        player.Release();
        EXPECT_EQ(ThreadCountSettlingAt(threads), threads) << cycle;
    }
}

TEST_F(FilterGraphTest, ACutFilePlaysWhatItHoldsAndCompletes)
{
    TempFolder folder;
    std::vector<uint8_t> mpeg = ReadBytes(Fixture("bits25.mpg"));
    mpeg.resize(mpeg.size() / 2);
    WriteBytes(folder.Path("half.mpg"), mpeg);
    Player player;
    ASSERT_EQ(player.Render(folder.Path("half.mpg")), S_OK);
    player.seeking->SetTimeFormat(&TIME_FORMAT_FRAME);
    player.control->Run();
    LONG code = 0;
    LONG_PTR p1, p2;
    for (int i = 0; i < 50 && player.events->GetEvent(&code, &p1, &p2, 0) != S_OK; ++i)
        player.Advance(100);
    EXPECT_EQ(code, EC_COMPLETE);
    EXPECT_GT(player.Position(), 20);
    EXPECT_LT(player.Position(), 90);
}

}  // namespace
