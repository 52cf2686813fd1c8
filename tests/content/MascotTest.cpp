// The mascot on the headless display: animations written here in the ANIv10 format,
// their scripts and descriptions, what the screen shows frame by frame, the pause in
// which the mascot talks, and the manager playing reactions with the sound heard.
#include "content/Mascot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "../display/PictureTestSupport.h"
#include "app/services/Globals.h"
#include "content/MascotManager.h"
#include "display/Cursor.h"
#include "media/DirectSoundDevice.h"
#include "media/SoundChannels.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ui/Input.h"
#include "platform/win/Path.h"
#include "platform/win/Profile.h"

namespace {

using picturetest::Bgr;
using picturetest::Rgba;

// The palette of the animations: index 0 is left out when drawn.
const COLORREF kPalette[6] = {RGB(255, 0, 255), RGB(255, 0, 0), RGB(0, 255, 0),
                              RGB(0, 0, 255),   RGB(255, 255, 255), RGB(250, 200, 0)};
const COLORREF kBackground = RGB(9, 9, 9);
const COLORREF kFace = RGB(0, 160, 160);
// What the screen transition leaves in the back buffer in these tests.
const COLORREF kBlurred = RGB(77, 77, 77);

struct Block {
    int x, y, w, h;
    BYTE index;
};

// An 8-bit animation: picture n holds the blocks 0..n over index 0.
std::vector<std::unique_ptr<ImgBitmap>> Pictures(int w, int h, const std::vector<Block>& blocks)
{
    std::vector<std::unique_ptr<ImgBitmap>> pictures;
    for (size_t n = 0; n < blocks.size(); ++n) {
        std::unique_ptr<ImgBitmap> p(new ImgBitmap(w, h, 8, FALSE));
        RGBQUAD table[256] = {};
        for (int i = 0; i < 6; ++i)
            table[i] = RGBQUAD{GetBValue(kPalette[i]), GetGValue(kPalette[i]), GetRValue(kPalette[i]), 0};
        p->SetColorTable(table, 256, 0);
        for (int y = 0; y < h; ++y)
            std::memset(p->GetBody()->Row(y), 0, size_t(w));
        for (size_t k = 0; k <= n; ++k)
            for (int y = blocks[k].y; y < blocks[k].y + blocks[k].h; ++y)
                for (int x = blocks[k].x; x < blocks[k].x + blocks[k].w; ++x)
                    p->GetBody()->Row(y)[x] = blocks[k].index;
        pictures.push_back(std::move(p));
    }
    return pictures;
}

void SaveAnimation(const std::string& path, const std::vector<std::unique_ptr<ImgBitmap>>& pictures, int level)
{
    std::vector<ImgBitmap*> list;
    for (const auto& p : pictures)
        list.push_back(p.get());
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    AniEcr::Save(file, list, 1, 0, level, "face");
    file.Close();
}

// The face: four blocks added one per frame on a 64 x 48 animation.
const std::vector<Block> kFaceBlocks = {
    {0, 0, 10, 10, 1}, {20, 0, 10, 10, 2}, {40, 0, 10, 10, 3}, {0, 20, 10, 10, 4}};

// Watches the screen at some points while a blocking call runs; keeps each new set of
// colours seen. 'onChange' may act on what it sees (press a key).
class Watcher {
public:
    explicit Watcher(std::vector<POINT> points, std::function<void(const std::vector<COLORREF>&)> onChange = nullptr)
        : m_points(std::move(points)), m_onChange(std::move(onChange))
    {
    }
    std::vector<std::vector<COLORREF>> Run(const std::function<void()>& blocking)
    {
        std::atomic<bool> done{false};
        std::vector<std::vector<COLORREF>> seen;
        std::thread watcher([&] {
            while (!done) {
                const std::vector<DWORD> picture = DesktopGetPicture();
                const int width = DesktopGetSize().cx;
                std::vector<COLORREF> now;
                for (const POINT& p : m_points) {
                    const DWORD v = picture[size_t(p.y) * size_t(width) + size_t(p.x)];
                    now.push_back(RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v)));
                }
                if (seen.empty() || seen.back() != now) {
                    seen.push_back(now);
                    if (m_onChange)
                        m_onChange(now);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        blocking();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        done = true;
        watcher.join();
        return seen;
    }

private:
    std::vector<POINT> m_points;
    std::function<void(const std::vector<COLORREF>&)> m_onChange;
};

// Whether each state seen is one of the expected ones, in their order (some may be
// missed), ending with the last.
::testing::AssertionResult SeenInOrder(const std::vector<std::vector<COLORREF>>& seen,
                                       const std::vector<std::vector<COLORREF>>& expected)
{
    size_t at = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        while (at < expected.size() && expected[at] != seen[i])
            ++at;
        if (at == expected.size())
            return ::testing::AssertionFailure() << "state " << i << " of " << seen.size() << " not expected here";
    }
    if (seen.empty() || seen.back() != expected.back())
        return ::testing::AssertionFailure() << "did not end on the last state";
    return ::testing::AssertionSuccess();
}

bool EndsWithText(const CString& text, const std::string& end)
{
    const std::string t(text);
    return t.size() >= end.size() && t.compare(t.size() - end.size(), end.size(), end) == 0;
}

bool Contains(const std::vector<std::vector<COLORREF>>& seen, const std::vector<COLORREF>& state)
{
    return std::find(seen.begin(), seen.end(), state) != seen.end();
}

class MascotPlayerTest : public picturetest::PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        StartDisplay(64, 48);
        SetLocalLanguage("xx");
        CMedium::SetMainPath(WinPathFromHost(m_dir + "/main").c_str());
        CMedium::SetLessonPath(WinPathFromHost(m_dir + "/lesson").c_str());
        CMedium::SetHardDiskPath(WinPathFromHost(m_dir + "/hd").c_str());
        std::filesystem::create_directories(Mascot("_Animation"));
        std::filesystem::create_directories(Mascot("_Image"));
        std::filesystem::create_directories(Mascot("_SpeechLoc"));
        std::filesystem::create_directories(Mascot("_Sound"));
        UnmuteSounds();
        StopAllSounds();
        g_directSound.Release();
        ASSERT_TRUE(AudioSelectBackend(AUDIO_BACKEND_HEADLESS));
        HeadlessAudioReset();
        ASSERT_TRUE(g_directSound.Connect(nullptr));
        LoadMp3Codec();
        Paint(kBackground);
        SaveAnimation(Mascot("_Animation/face.ane"), Pictures(64, 48, kFaceBlocks), 0);
        Text(Mascot("_Image/mascot.ini"), "[Face]\r\nFile=face\r\nX=40\r\nY=30\r\nFrame=1\r\n");
        picturetest::WritePng32(Mascot("_Image/face.png"), 4, 4, [](int, int) {
            return Rgba{GetRValue(kFace), GetGValue(kFace), GetBValue(kFace), 255};
        });
    }
    void TearDown() override
    {
        StopAllSounds();
        g_directSound.Release();
        HeadlessAudioReset();
        DesktopInjectKey(VK_ESCAPE, FALSE);
        SetLocalLanguage("");
        SetCurrentWorld(1);
        PictureTest::TearDown();
    }
    std::string Mascot(const std::string& relative) const { return m_dir + "/main/Mascot/" + relative; }
    static void Text(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        picturetest::WriteFile(path, std::vector<BYTE>(text.begin(), text.end()));
    }
    // A tone as an MP3 file, made by sox and lame.
    void Mp3(const std::string& path, double seconds) const
    {
        const std::string wav = m_dir + "/tone.wav";
        ASSERT_EQ(std::system(("sox -n -r 22050 -c 1 -b 16 '" + wav + "' synth " + std::to_string(seconds) +
                               " sine 440 vol 0.5 >/dev/null 2>&1")
                                  .c_str()),
                  0);
        ASSERT_EQ(std::system(("lame --quiet '" + wav + "' '" + path + "' >/dev/null 2>&1").c_str()), 0);
    }
    void Paint(COLORREF colour)
    {
        picturetest::Fill(GetBackBuffer(), Bgr(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        CDirectDraw::UpdateScreenRect(nullptr);
        CDirectDraw::SelectPrimary();
    }
    CString Script(const std::string& name, const std::string& text)
    {
        Text(Mascot("_Animation/" + name + ".anm"), text);
        return WinPathFromHost(Mascot("_Animation/" + name + ".anm")).c_str();
    }
    static COLORREF Back(int x, int y)
    {
        const DWORD v = picturetest::Colour(GetBackBuffer(), x, y);
        return RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v));
    }
    // Runs a call while another thread plays the headless sound on, 10 ms of sound for
    // each real millisecond; the sound's milliseconds that passed.
    static int WhileSoundRuns(const std::function<void()>& blocking)
    {
        std::atomic<bool> done{false};
        std::atomic<int> elapsed{0};
        std::thread clock([&] {
            while (!done) {
                HeadlessAudioAdvance(441);
                elapsed += 10;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        blocking();
        done = true;
        clock.join();
        return elapsed;
    }
    // The probes of the face's four blocks and of a spot that stays transparent.
    static std::vector<POINT> FaceProbes() { return {{5, 5}, {25, 5}, {45, 5}, {5, 25}, {30, 40}}; }
    static std::vector<std::vector<COLORREF>> FaceStates()
    {
        const COLORREF b = kBackground;
        const COLORREF r = kPalette[1], g = kPalette[2], u = kPalette[3], w = kPalette[4];
        return {{b, b, b, b, b}, {r, b, b, b, b}, {r, g, b, b, b}, {r, g, u, b, b}, {r, g, u, w, b}, {b, b, b, b, b}};
    }
};

TEST_F(MascotPlayerTest, EachFrameIsShownOverTheScreenWhileTheBackBufferStaysAsItWas)
{
    const CString script = Script("hello", "[Script]\r\nMascot=mascot\r\nAne=face\r\n");
    CMascot mascot;
    BOOL played = FALSE;
    const auto seen = Watcher(FaceProbes()).Run([&] { played = mascot.Play(script, 0, 0, TRUE, FALSE); });
    EXPECT_TRUE(played);
    EXPECT_FALSE(mascot.WasInterrupted());
    EXPECT_TRUE(SeenInOrder(seen, FaceStates()));
    EXPECT_TRUE(Contains(seen, FaceStates()[4]));
    EXPECT_EQ(Back(5, 5), kBackground);
    EXPECT_EQ(Back(25, 5), kBackground);
}

TEST_F(MascotPlayerTest, TheAnimationIsNamedAfterTheScriptWhenItNamesNone)
{
    SaveAnimation(Mascot("_Animation/wave.ane"), Pictures(64, 48, {{0, 0, 10, 10, 5}}), 6);
    const CString script = Script("Wave", "[Script]\r\nMascot=MASCOT\r\n");
    CMascot mascot;
    const auto seen = Watcher({{5, 5}}).Run([&] { EXPECT_TRUE(mascot.Play(script, 0, 0, TRUE, FALSE)); });
    EXPECT_TRUE(Contains(seen, {kPalette[5]}));
}

TEST_F(MascotPlayerTest, WhatCannotBeLoadedPlaysNothing)
{
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"no description named", "[Script]\r\nAne=face\r\n"},
        {"a description that is not there", "[Script]\r\nMascot=nobody\r\nAne=face\r\n"},
        {"an animation that is not there", "[Script]\r\nMascot=mascot\r\nAne=nothing\r\n"},
    };
    for (const Case& c : cases) {
        const CString script = Script("broken", c.text);
        CMascot mascot;
        const auto seen = Watcher({{5, 5}}).Run([&] { EXPECT_FALSE(mascot.Play(script, 0, 0, TRUE, FALSE)) << c.what; });
        EXPECT_EQ(seen.size(), 1u) << c.what;
    }
    CMascot mascot;
    EXPECT_FALSE(mascot.Play(WinPathFromHost(Mascot("_Animation/missing.anm")).c_str(), 0, 0, TRUE, FALSE));
    EXPECT_TRUE(mascot.Play("", 0, 0, TRUE, FALSE));  // nothing loaded: nothing to show
}

TEST_F(MascotPlayerTest, FittingScalesEachSideByItsOwnFactor)
{
    // 64 x 48 on 128 x 144: twice as wide, three times as high.
    StartDisplay(128, 144);
    Paint(kBackground);
    Mp3(Mascot("_SpeechLoc/talk.mp3"), 0.3);
    const CString script = Script("fit",
                                  "[Script]\r\nMascot=mascot\r\nAne=face\r\nHandleFaceMvt=1\r\nPauseFrame=4\r\n"
                                  "PauseSpeech=talk\r\n[Face]\r\nX=0\r\nY=10\r\n");
    CMascot mascot;
    // Block 0 covers (0, 0)-(20, 30); block 3 (0, 60)-(20, 90). The face picture, 4 x 4
    // at (40, 30), zoomed to 200 %: (80, 60), and the offset (0, 10) becomes (0, 30).
    const std::vector<POINT> probes = {{15, 25}, {15, 75}, {84, 94}};
    std::vector<std::vector<COLORREF>> seen;
    WhileSoundRuns([&] { seen = Watcher(probes).Run([&] { mascot.Play(script, 0, 0, TRUE, FALSE); }); });
    EXPECT_TRUE(Contains(seen, {kPalette[1], kBackground, kBackground}));
    EXPECT_TRUE(Contains(seen, {kPalette[1], kPalette[4], kFace}));
    EXPECT_EQ(seen.back(), (std::vector<COLORREF>{kBackground, kBackground, kBackground}));
}

TEST_F(MascotPlayerTest, AMirroredAnimationIsShownMirroredAndTheScreenComesBackPlain)
{
    const CString script = Script("mirror", "[Script]\r\nMascot=mascot\r\nAne=face\r\n");
    CMascot mascot;
    // Block 0 at 0..10 shows at 54..64, block 1 at 20..30 at 34..44.
    const auto seen =
        Watcher({{59, 5}, {39, 5}, {5, 5}}).Run([&] { EXPECT_TRUE(mascot.Play(script, 0, 0, FALSE, TRUE)); });
    EXPECT_TRUE(Contains(seen, {kPalette[1], kPalette[2], kBackground}));
    EXPECT_FALSE(Contains(seen, {kBackground, kBackground, kPalette[1]}));
    EXPECT_EQ(seen.back(), (std::vector<COLORREF>{kBackground, kBackground, kBackground}));
}

TEST_F(MascotPlayerTest, TheScriptsPositionWinsOverThePlayersOrigin)
{
    StartDisplay(256, 48);
    Paint(kBackground);
    const CString script = Script("moved", "[Script]\r\nMascot=mascot\r\nAne=face\r\nX=100\r\n");
    CMascot mascot;
    const auto seen = Watcher({{105, 5}, {5, 5}}).Run([&] { mascot.Play(script, 0, 0, FALSE, FALSE); });
    EXPECT_TRUE(Contains(seen, {kPalette[1], kBackground}));
    EXPECT_FALSE(Contains(seen, {kBackground, kPalette[1]}));
}

TEST_F(MascotPlayerTest, AFrameSoundInTheChildsLanguageIsSpeech)
{
    Mp3(Mascot("_SpeechLoc/hello_xx.mp3"), 2.0);
    // A short PCM wave file.
    std::vector<BYTE> wave = {'R', 'I', 'F', 'F', 36 + 200, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                              1,   0,   1,   0,   0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0,
                              'd', 'a', 't', 'a', 200, 0, 0, 0};
    wave.resize(wave.size() + 200, 0);
    picturetest::WriteFile(Mascot("_Sound/click.wav"), wave);
    struct Case {
        const char* language;
        const char* sound;
        bool speech;
    };
    const Case cases[] = {
        {"xx", "hello_xx", true},
        {"XX", "hello_xx", true},
        {"yy", "hello_xx", false},
        {"xx", "click", false},
        {"xx", "\\Mascot\\_SpeechLoc\\hello_xx", false},
    };
    for (const Case& c : cases) {
        StopAllSounds();
        SetLocalLanguage(c.language);
        const CString script =
            Script("sound", "[Script]\r\nMascot=mascot\r\nAne=face\r\nSound1=" + std::string(c.sound) + "\r\n");
        CMascot mascot;
        EXPECT_TRUE(mascot.Play(script, 0, 0, TRUE, FALSE));
        // Speech goes on after the animation; effects stop with it.
        EXPECT_EQ(IsSpeechPlaying() != FALSE, c.speech) << c.language << " " << c.sound;
        EXPECT_TRUE(g_effects.empty());
    }
}

TEST_F(MascotPlayerTest, ThePauseHoldsWhileTheSpeechPlaysAndEscapeEndsIt)
{
    Mp3(Mascot("_SpeechLoc/talk.mp3"), 3.0);
    const CString script = Script("pause",
                                  "[Script]\r\nMascot=mascot\r\nAne=face\r\nHandleFaceMvt=1\r\nPauseFrame=2\r\n"
                                  "SpeakFrame=1\r\nPauseSpeech=talk\r\n");
    CMascot mascot;
    // The talking face at (40, 30): as soon as it shows, the child presses Escape.
    Watcher watcher({{25, 5}, {45, 5}, {42, 32}}, [](const std::vector<COLORREF>& now) {
        if (now[2] == kFace)
            DesktopInjectKey(VK_ESCAPE, TRUE);
    });
    const auto seen = watcher.Run([&] { EXPECT_TRUE(mascot.Play(script, 0, 0, TRUE, FALSE)); });
    EXPECT_TRUE(mascot.WasInterrupted());
    EXPECT_TRUE(Contains(seen, {kPalette[2], kBackground, kFace}));
    EXPECT_FALSE(Contains(seen, {kPalette[2], kPalette[3], kBackground}));  // the frames after it never came
    EXPECT_TRUE(IsSpeechPlaying());  // stopping the speech is the manager's part
}

TEST_F(MascotPlayerTest, WithoutASpeechThePauseFrameDoesNotHold)
{
    const CString script = Script("nopause", "[Script]\r\nMascot=mascot\r\nAne=face\r\nHandleFaceMvt=1\r\n"
                                             "PauseFrame=2\r\nPauseSpeech=silence\r\n");
    CMascot mascot;
    const auto seen = Watcher({{45, 5}, {42, 32}}).Run([&] { mascot.Play(script, 0, 0, TRUE, FALSE); });
    EXPECT_FALSE(mascot.WasInterrupted());
    EXPECT_TRUE(Contains(seen, {kPalette[3], kBackground}));
    EXPECT_FALSE(Contains(seen, {kBackground, kFace}));
    EXPECT_FALSE(Contains(seen, {kPalette[3], kFace}));
}

TEST_F(MascotPlayerTest, TheBodyMovesDuringThePauseWithOneMovementOrNone)
{
    Mp3(Mascot("_SpeechLoc/talk.mp3"), 0.3);
    // A 16 x 16 body with its top-left colour as the key; its middle is yellow.
    SaveAnimation(Mascot("_Image/body.ane"),
                  Pictures(16, 16, {{4, 4, 8, 8, 5}, {4, 4, 8, 8, 5}, {4, 4, 8, 8, 5}}), 6);
    const std::string body = "[Face]\r\nFile=face\r\nX=40\r\nY=30\r\n[Body]\r\nFile=body.ane\r\nX=30\r\nY=10\r\n";
    const std::string movement = "[Movement#1]\r\nName=Wave\r\nStart=1\r\nStop=3\r\nPause=2\r\n";
    for (const std::string& movements : {movement, std::string()}) {
        Text(Mascot("_Image/mover.ini"), body + movements);
        const CString script = Script("body", "[Script]\r\nMascot=mover\r\nAne=face\r\nHandleBodyMvt=1\r\n"
                                              "PauseFrame=1\r\nPauseSpeech=talk\r\n");
        CMascot mascot;
        std::vector<std::vector<COLORREF>> seen;
        // The body's middle at (38, 18), a keyed corner at (31, 11).
        WhileSoundRuns([&] { seen = Watcher({{38, 18}, {31, 11}}).Run([&] { mascot.Play(script, 0, 0, TRUE, FALSE); }); });
        EXPECT_FALSE(mascot.WasInterrupted());
        EXPECT_EQ(Contains(seen, {kPalette[5], kBackground}), !movements.empty()) << movements;
        EXPECT_FALSE(Contains(seen, {kPalette[5], kPalette[0]}));
    }
}

// The mascot's clock: every reading is 100 ms later and the headless sound plays on by as
// much, so that no pass waits on real time.
std::atomic<ULONGLONG> g_steppedTicks{0};
ULONGLONG SteppingTicksWithSound()
{
    HeadlessAudioAdvance(4410);
    return g_steppedTicks += 100;
}

TEST_F(MascotPlayerTest, ARestingMovementEndsThePauseOnceTheSpeechHasEnded)
{
    Mp3(Mascot("_SpeechLoc/talk.mp3"), 0.3);
    SaveAnimation(Mascot("_Image/body.ane"),
                  Pictures(16, 16, {{4, 4, 8, 8, 5}, {4, 4, 8, 8, 5}, {4, 4, 8, 8, 5}}), 6);
    // Start = Stop: the body rests at its second frame.
    Text(Mascot("_Image/rester.ini"), "[Face]\r\nFile=face\r\nX=40\r\nY=30\r\n[Body]\r\nFile=body.ane\r\n"
                                      "X=30\r\nY=10\r\n[Movement#1]\r\nName=Rest\r\nStart=2\r\nStop=2\r\nPause=2\r\n");
    const CString script = Script("rest", "[Script]\r\nMascot=rester\r\nAne=face\r\nHandleBodyMvt=1\r\n"
                                          "PauseFrame=1\r\nPauseSpeech=talk\r\n");
    g_steppedTicks = 0;
    SetTickSource(SteppingTicksWithSound);
    // A few frames, a 0.3 s speech and a rest of at most 1.5 s take a few seconds of the
    // mascot's clock; after 1000 s the child gives up with Escape.
    std::atomic<bool> done{false};
    std::thread child([&] {
        while (!done && g_steppedTicks < 1000000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!done)
            DesktopInjectKey(VK_ESCAPE, TRUE);
    });
    CMascot mascot;
    const BOOL played = mascot.Play(script, 0, 0, TRUE, FALSE);
    done = true;
    child.join();
    SetTickSource(HeadlessClockNow);
    EXPECT_TRUE(played);
    EXPECT_FALSE(mascot.WasInterrupted());
    EXPECT_LT(g_steppedTicks, 10000u);
}

TEST_F(MascotPlayerTest, ADamagedFrameEndsTheAnimationThere)
{
    SaveAnimation(Mascot("_Animation/face.ane"), Pictures(64, 48, kFaceBlocks), 6);
    std::vector<BYTE> bytes;
    {
        std::ifstream in(Mascot("_Animation/face.ane"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Frame records follow the header and the 256-entry colour table.
    auto end = [&](int frame) {
        const size_t at = 30 + 768 + 20 * size_t(frame) + 16;
        return size_t(bytes[at]) | size_t(bytes[at + 1]) << 8 | size_t(bytes[at + 2]) << 16;
    };
    ASSERT_GT(end(2), end(1) + 4);
    for (size_t i = end(1); i < end(2); ++i)
        bytes[i] ^= 0x5A;
    picturetest::WriteFile(Mascot("_Animation/face.ane"), bytes);
    const CString script = Script("damaged", "[Script]\r\nMascot=mascot\r\nAne=face\r\n");
    CMascot mascot;
    const auto seen = Watcher({{25, 5}, {45, 5}}).Run([&] { EXPECT_TRUE(mascot.Play(script, 0, 0, TRUE, FALSE)); });
    EXPECT_TRUE(Contains(seen, {kPalette[2], kBackground}));
    EXPECT_FALSE(Contains(seen, {kPalette[2], kPalette[3]}));
    EXPECT_EQ(seen.back(), (std::vector<COLORREF>{kBackground, kBackground}));
}

// The members that edit, draw and write what a mascot holds.
class MascotEditingTest : public MascotPlayerTest {
protected:
    void SetUp() override
    {
        MascotPlayerTest::SetUp();
        // A talking face of two frames in one column, and a 16 x 16 body whose middle is yellow.
        picturetest::WritePng32(Mascot("_Image/talk.png"), 4, 8, [](int, int y) {
            const COLORREF c = y < 4 ? kFace : kTalk;
            return Rgba{GetRValue(c), GetGValue(c), GetBValue(c), 255};
        });
        SaveAnimation(Mascot("_Image/body.ane"), Pictures(16, 16, {{4, 4, 8, 8, 5}}), 6);
        Text(Mascot("_Image/helper.ini"),
             "[Face]\r\nFile=talk\r\nX=40\r\nY=30\r\nFrame=2\r\n[Body]\r\nFile=body.ane\r\nX=30\r\nY=10\r\n");
        // Only found, never opened, while a script is read.
        Text(Mascot("_Sound/click.wav"), "wave");
        Text(Mascot("_SpeechLoc/hello_xx.mp3"), "mp3");
    }
    static std::string Key(const std::string& file, const char* section, const char* key)
    {
        char value[256];
        GetPrivateProfileStringA(section, key, "(absent)", value, sizeof value, WinPathFromHost(file).c_str());
        return value;
    }
    static std::string Contents(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static CString Win(const std::string& file) { return WinPathFromHost(file).c_str(); }
    static const COLORREF kTalk;
};
const COLORREF MascotEditingTest::kTalk = RGB(200, 40, 90);

TEST_F(MascotEditingTest, AWrittenScriptIsReadBackTheSame)
{
    const CString script = Script("full",
                                  "[Script]\r\nMascot=Helper\r\nAne=Face\r\nHandleFaceMvt=1\r\nHandleBodyMvt=2\r\n"
                                  "PauseFrame=3\r\nSpeakFrame=1\r\nX=12\r\nY=7\r\nPauseSpeech=Talk\r\n"
                                  "Sound1=click\r\nSound4=Hello_xx\r\nSound9=click\r\n"
                                  "[Face]\r\nX=3\r\nY=4\r\nZoom=150\r\n");
    CMascot mascot;
    ASSERT_TRUE(mascot.LoadScript(script));
    std::filesystem::create_directories(m_dir + "/written");
    const std::string first = m_dir + "/written/first.anm";
    ASSERT_TRUE(mascot.WriteScript(Win(first)));

    struct Expected {
        const char* section;
        const char* key;
        const char* value;
    };
    // Names in lower case and without extension; the speak frame is the pause frame; a
    // sound past the animation's four frames is not read.
    const Expected expected[] = {
        {"Script", "Mascot", "helper"},       {"Script", "Ane", "face"},      {"Script", "HandleFaceMvt", "1"},
        {"Script", "HandleBodyMvt", "2"},     {"Script", "PauseFrame", "3"},  {"Script", "SpeakFrame", "3"},
        {"Script", "X", "12"},                {"Script", "Y", "7"},           {"Script", "PauseSpeech", "talk"},
        {"Script", "Sound1", "click"},        {"Script", "Sound2", "(absent)"}, {"Script", "Sound4", "hello_xx"},
        {"Script", "Sound9", "(absent)"},     {"Script", "Tolerance", "0"},   {"Script", "Filter", "123456789"},
        {"Script", "Border", "0"},            {"Face", "X", "3"},             {"Face", "Y", "4"},
        {"Face", "Zoom", "150"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(Key(first, e.section, e.key), e.value) << e.section << "/" << e.key;

    // Read back from another folder, the same values come out again.
    CMascot again;
    ASSERT_TRUE(again.LoadScript(Win(first)));
    EXPECT_EQ(std::string(again.GetFrameSound(0)), std::string(mascot.GetFrameSound(0)));
    EXPECT_EQ(std::string(again.GetFrameSound(3)), std::string(mascot.GetFrameSound(3)));
    EXPECT_TRUE(EndsWithText(again.GetFrameSound(0), "_Sound\\click.wav"));
    const std::string second = m_dir + "/written/second.anm";
    ASSERT_TRUE(again.WriteScript(Win(second)));
    EXPECT_EQ(Contents(second), Contents(first));

    // Without pause, speech and sounds, those keys stay out and read back as none.
    const CString plain = Script("plain", "[Script]\r\nMascot=helper\r\nAne=face\r\n");
    CMascot simple;
    ASSERT_TRUE(simple.LoadScript(plain));
    ASSERT_TRUE(simple.WriteScript(Win(first)));
    for (const char* key : {"PauseFrame", "SpeakFrame", "PauseSpeech", "Sound1"})
        EXPECT_EQ(Key(first, "Script", key), "(absent)") << key;
    EXPECT_EQ(Key(first, "Face", "Zoom"), "100");
}

TEST_F(MascotEditingTest, AScriptIsReplacedWholeOrNotAtAll)
{
    const std::string folder = m_dir + "/scripts";
    std::filesystem::create_directories(folder);
    const std::string target = folder + "/hello.anm";
    const std::string old = "[Old]\r\nKey=1\r\n";
    Text(target, old);
    auto filesIn = [&] {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            (void)entry;
            ++n;
        }
        return n;
    };

    // A name that would break its line cannot be written, and it comes after other keys:
    // the old file stays as it was, with nothing left beside it.
    CMascot broken;
    broken.SetFrameSound(0, "click\r\n[Face]");
    EXPECT_FALSE(broken.WriteScript(Win(target)));
    EXPECT_EQ(Contents(target), old);
    EXPECT_EQ(filesIn(), 1u);

    EXPECT_FALSE(broken.WriteScript(Win(m_dir + "/nowhere/hello.anm")));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/nowhere"));

    CMascot mascot;
    ASSERT_TRUE(mascot.LoadScript(Script("hello", "[Script]\r\nMascot=helper\r\nAne=face\r\n")));
    ASSERT_TRUE(mascot.WriteScript(Win(target)));
    EXPECT_EQ(Key(target, "Old", "Key"), "(absent)");
    EXPECT_EQ(Key(target, "Script", "Mascot"), "helper");
    EXPECT_EQ(filesIn(), 1u);
}

TEST_F(MascotEditingTest, ResetGivesBackANewMascot)
{
    const CString script = Script("busy", "[Script]\r\nMascot=helper\r\nAne=face\r\nHandleFaceMvt=1\r\n"
                                          "PauseFrame=2\r\nX=5\r\nPauseSpeech=talk\r\nSound1=click\r\n"
                                          "[Face]\r\nX=1\r\nZoom=50\r\n");
    CMascot mascot;
    ASSERT_TRUE(mascot.LoadScript(script));
    ASSERT_FALSE(mascot.GetFrameSound(0).IsEmpty());
    ASSERT_FALSE(mascot.GetFaceRect().IsRectEmpty());
    mascot.Reset();

    EXPECT_TRUE(mascot.GetFrameSound(0).IsEmpty());
    EXPECT_TRUE(mascot.GetFaceRect().IsRectEmpty());
    const std::string reset = m_dir + "/reset.anm", fresh = m_dir + "/fresh.anm";
    ASSERT_TRUE(mascot.WriteScript(Win(reset)));
    ASSERT_TRUE(CMascot().WriteScript(Win(fresh)));
    EXPECT_EQ(Contents(reset), Contents(fresh));
    // No face animation is left to show.
    const auto seen = Watcher({{5, 5}}).Run([&] { EXPECT_TRUE(mascot.Play("", -1, -1, FALSE, FALSE)); });
    EXPECT_EQ(seen.size(), 1u);
    // The description is forgotten too: the same one loads again.
    ASSERT_TRUE(mascot.LoadScript(script));
    EXPECT_EQ(mascot.GetFaceRect(), CRect(40, 30, 44, 34));
}

TEST_F(MascotEditingTest, StartIfReadyPlaysOnlyWhatLoaded)
{
    struct Case {
        const char* what;
        std::vector<std::string> scripts;  // loaded in turn
        BOOL started;
        bool shown;
    };
    const std::string good = "[Script]\r\nMascot=helper\r\nAne=face\r\n";
    const std::string noDescription = "[Script]\r\nMascot=nobody\r\nAne=face\r\n";
    const Case cases[] = {
        {"nothing loaded", {}, TRUE, false},
        {"a script", {good}, TRUE, true},
        {"a script without its description", {noDescription}, FALSE, false},
        {"a failed script after a good one", {good, noDescription}, FALSE, false},
    };
    for (const Case& c : cases) {
        CMascot mascot;
        for (size_t i = 0; i < c.scripts.size(); ++i)
            mascot.LoadScript(Script("start" + std::to_string(i), c.scripts[i]));
        BOOL started = FALSE;
        const auto seen = Watcher({{5, 5}}).Run([&] { started = mascot.StartIfReady(); });
        EXPECT_EQ(started, c.started) << c.what;
        EXPECT_EQ(Contains(seen, {kPalette[1]}), c.shown) << c.what;
    }
}

TEST_F(MascotEditingTest, APictureSectionTakesItsDrawModeFromColor)
{
    const std::string folder = m_dir + "/pictures";
    std::filesystem::create_directories(folder);
    picturetest::WritePng32(folder + "/strip.png", 4, 8, [](int, int) { return Rgba{1, 2, 3, 255}; });
    struct Case {
        const char* colour;  // null: no Color key
        int mode;
    };
    const Case cases[] = {
        {"TRANSPARENCY", 1}, {"transparency", 1}, {"AlphaChannel", 2}, {"ALPHA", 0}, {"OPAQUE", 0}, {nullptr, 0},
    };
    for (const Case& c : cases) {
        Text(folder + "/pictures.ini", std::string("[Pic]\r\nFile=Strip\r\nX=5\r\nY=6\r\nFrame=2\r\n") +
                                            (c.colour ? std::string("Color=") + c.colour + "\r\n" : ""));
        CIniReader reader(Win(folder + "/pictures"));
        CMascot mascot;
        CImage picture;
        ASSERT_TRUE(mascot.LoadPicture(reader, "Pic", picture)) << (c.colour ? c.colour : "none");
        EXPECT_EQ(picture.GetDrawMode(), c.mode) << (c.colour ? c.colour : "none");
        // Two frames in one column, kept at their own size and place.
        EXPECT_EQ(picture.GetRect(true), CRect(5, 6, 9, 10));
    }
    Text(folder + "/pictures.ini", "[Pic]\r\nFile=missing\r\n");
    CIniReader reader(Win(folder + "/pictures"));
    CImage picture;
    EXPECT_FALSE(CMascot().LoadPicture(reader, "Pic", picture));
    EXPECT_FALSE(picture.IsOpen());
}

TEST_F(MascotEditingTest, FrameSoundsAreSetReadRemovedAndPlayed)
{
    CMascot mascot;
    mascot.SetFrameSound(2, "a.wav");
    mascot.SetFrameSound(2, "b.wav");  // one sound a frame
    EXPECT_EQ(std::string(mascot.GetFrameSound(2)), "b.wav");
    EXPECT_TRUE(mascot.GetFrameSound(1).IsEmpty());
    EXPECT_TRUE(mascot.RemoveFrameSound(2));
    EXPECT_FALSE(mascot.RemoveFrameSound(2));
    EXPECT_TRUE(mascot.GetFrameSound(2).IsEmpty());

    // A sound set on the second frame plays with it.
    Mp3(Mascot("_SpeechLoc/hello_xx.mp3"), 2.0);
    const CString speech = Win(Mascot("_SpeechLoc/hello_xx.mp3"));
    for (bool removed : {false, true}) {
        StopAllSounds();
        CMascot player;
        ASSERT_TRUE(player.LoadScript(Script("sounds", "[Script]\r\nMascot=helper\r\nAne=face\r\n")));
        player.SetFrameSound(1, speech);
        if (removed)
            player.RemoveFrameSound(1);
        EXPECT_TRUE(player.Play("", 0, 0, FALSE, FALSE));
        EXPECT_EQ(IsSpeechPlaying() != FALSE, !removed) << removed;
    }
}

TEST_F(MascotEditingTest, TheDrawingHelpersDrawOnTheTargetAtTheOrigin)
{
    CDirectDraw::SelectBackBuffer();
    // Nothing loaded: nothing drawn.
    {
        CMascot empty;
        empty.DrawFace();
        empty.DrawBody();
        empty.DrawPauseFrame();
        EXPECT_TRUE(picturetest::AreaIs(GetBackBuffer(), {0, 0, 64, 48}, Bgr(9, 9, 9)));
        EXPECT_TRUE(empty.GetFaceRect().IsRectEmpty());
    }
    CMascot mascot;
    ASSERT_TRUE(mascot.LoadScript(Script("helpers", "[Script]\r\nMascot=helper\r\nAne=face\r\nPauseFrame=2\r\n"
                                                    "X=2\r\nY=3\r\n")));
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::vector<Probe> probes;
    };
    const COLORREF b = kBackground;
    const Case cases[] = {
        {"face", [&] { mascot.DrawFace(); }, {{2, 3, kFace}, {5, 6, kFace}, {6, 7, b}, {41, 31, b}}},
        {"face frame", [&] { mascot.DrawFaceFrame(1, CPoint(20, 20)); }, {{20, 20, kTalk}, {23, 23, kTalk}, {24, 24, b}}},
        // Frame index 1: blocks 0 and 1, index 0 left out.
        {"pause frame", [&] { mascot.DrawPauseFrame(); },
         {{7, 8, kPalette[1]}, {27, 8, kPalette[2]}, {47, 8, b}, {32, 43, b}}},
        // At (2, 3) + (30, 10), drawn opaque.
        {"body", [&] { mascot.DrawBody(); }, {{32, 13, kPalette[0]}, {40, 21, kPalette[5]}, {31, 12, b}}},
    };
    for (const Case& c : cases) {
        picturetest::Fill(GetBackBuffer(), Bgr(9, 9, 9));
        c.draw();
        for (const Probe& p : c.probes)
            EXPECT_EQ(Back(p.x, p.y), p.colour) << c.what << " at " << p.x << ", " << p.y;
    }
    // The face picture keeps its own place.
    EXPECT_EQ(mascot.GetFaceRect(), CRect(40, 30, 44, 34));
}

// The manager with the sound on.
class MascotReactionTest : public MascotPlayerTest {
protected:
    void SetUp() override
    {
        MascotPlayerTest::SetUp();
        Text(m_dir + "/main/Mascot/Mascot.ini", "[Gag1]\r\nAnm1=x\r\n");
        s_transitions = 0;
        s_timers = 0;
        s_cursorShownInTransition = TRUE;
        static const MascotScreenHooks hooks = {StartTimers, Transition};
        CMascotManager::SetScreenHooks(&hooks);
        m_manager.Start(1);
    }
    void TearDown() override
    {
        CMascotManager::SetScreenHooks(nullptr);
        CCursor::Release();
        MascotPlayerTest::TearDown();
    }
    static void StartTimers(CScreen*) { ++s_timers; }
    // The transition blurs the back buffer; the mascot must put the screen's picture back.
    static void Transition(BOOL withSound)
    {
        ++s_transitions;
        s_cursorShownInTransition = CCursor::IsVisible();
        EXPECT_TRUE(withSound);
        picturetest::Fill(GetBackBuffer(), Bgr(GetRValue(kBlurred), GetGValue(kBlurred), GetBValue(kBlurred)));
    }
    static int s_transitions;
    static int s_timers;
    static BOOL s_cursorShownInTransition;
    CMascotManager m_manager;
};
int MascotReactionTest::s_transitions = 0;
int MascotReactionTest::s_timers = 0;
BOOL MascotReactionTest::s_cursorShownInTransition = TRUE;

TEST_F(MascotReactionTest, AnAnimatedReactionPlaysOverTheScreenItLeavesAsItWas)
{
    Script("FirstWelcome_CD1_xx", "[Script]\r\nMascot=mascot\r\nAne=face\r\n");
    CCursor::SetSystemCursor(2);
    ASSERT_TRUE(CCursor::IsVisible());
    BOOL played = FALSE;
    const auto seen = Watcher(FaceProbes()).Run([&] {
        played = m_manager.Intervene(nullptr, "identification", EVT_HELLO, 0, 7, -1);
    });
    EXPECT_TRUE(played);
    // The mascot plays over the transition's picture.
    EXPECT_TRUE(Contains(seen, {kPalette[1], kPalette[2], kPalette[3], kPalette[4], kBlurred}));
    EXPECT_EQ(s_transitions, 1);
    EXPECT_FALSE(s_cursorShownInTransition);
    EXPECT_TRUE(CCursor::IsVisible());
    EXPECT_EQ(s_timers, 1);
    EXPECT_EQ(Back(5, 5), kBackground);  // the transition's picture is gone again
}

TEST_F(MascotReactionTest, ACommentComesWithoutTransition)
{
    Script("good_CD1_xx", "[Script]\r\nMascot=mascot\r\nAne=face\r\n");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m_manager.Intervene(nullptr, "ColorMe", EVT_SCORE, 1, 3, 9));
    EXPECT_TRUE(m_manager.Intervene(nullptr, "ColorMe", EVT_SCORE, 1, 3, 9));
    EXPECT_EQ(s_transitions, 0);
}

TEST_F(MascotReactionTest, ADialogueIsHeardToItsEnd)
{
    Mp3(Mascot("_SpeechLoc/Pr_GoodBye_1_CD1_xx.mp3"), 0.5);
    Mp3(Mascot("_SpeechLoc/Pe_GoodBye_2_CD1_xx.mp3"), 0.5);
    BOOL played = FALSE;
    const int heard = WhileSoundRuns([&] { played = m_manager.Intervene(nullptr, "home", EVT_GOODBYE, 0, 0, -1); });
    EXPECT_TRUE(played);
    EXPECT_GE(heard, 1000);
    EXPECT_FALSE(IsSpeechPlaying());
    EXPECT_EQ(s_timers, 1);
}

TEST_F(MascotReactionTest, EscapeStopsTheSpeechAndTheRestOfTheDialogue)
{
    Mp3(Mascot("_SpeechLoc/Pr_GoodBye_1_CD1_xx.mp3"), 10.0);
    Mp3(Mascot("_SpeechLoc/Pe_GoodBye_2_CD1_xx.mp3"), 10.0);
    // A press that came before the mascot is forgotten; a key held down is not.
    DesktopInjectKey(VK_SPACE, TRUE);
    DesktopInjectKey(VK_SPACE, FALSE);
    DesktopInjectKey(VK_ESCAPE, TRUE);
    const int heard = WhileSoundRuns([&] { EXPECT_TRUE(m_manager.Intervene(nullptr, "home", EVT_GOODBYE, 0, 0, -1)); });
    EXPECT_LT(heard, 10000);
    EXPECT_FALSE(IsSpeechPlaying());
    DesktopInjectKey(VK_ESCAPE, FALSE);
    // Only the earlier press: the whole first part is heard.
    StopAllSounds();
    Mp3(Mascot("_SpeechLoc/Pr_GoodBye_1_CD1_xx.mp3"), 0.5);
    std::filesystem::remove(Mascot("_SpeechLoc/Pe_GoodBye_2_CD1_xx.mp3"));
    DesktopInjectKey(VK_SPACE, TRUE);
    DesktopInjectKey(VK_SPACE, FALSE);
    const int whole = WhileSoundRuns([&] { EXPECT_TRUE(m_manager.Intervene(nullptr, "home", EVT_GOODBYE, 0, 0, -1)); });
    EXPECT_GE(whole, 500);
}

TEST_F(MascotReactionTest, PromptsStartTheirRecordingAndDoNotWait)
{
    Mp3(Mascot("_SpeechLoc/Pr_Quit_CD123_xx.mp3"), 1.0);
    Mp3(Mascot("_SpeechLoc/Pe_InsertLesson_CD123_xx.mp3"), 1.0);
    m_manager.PlayQuitPrompt();
    EXPECT_TRUE(IsSpeechPlaying());
    StopAllSpeech();
    m_manager.PlayInsertGameDiscPrompt();  // no such recording
    EXPECT_FALSE(IsSpeechPlaying());
    m_manager.PlayInsertLessonDiscPrompt();
    EXPECT_TRUE(IsSpeechPlaying());
}

}  // namespace
