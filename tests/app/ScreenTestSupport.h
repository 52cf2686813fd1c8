// Shared by the screen framework's tests: a headless desktop with the main window and the
// display object, three content roots in a temporary folder, files written into them, a
// recorder of the mascot's events and of the screens the table builds, and the screen
// sleeps turned into moves of the headless clock.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../display/PictureTestSupport.h"
#include "app/MainWnd.h"
#include "app/Screen.h"
#include "app/ScreenTable.h"
#include "app/ScreenWait.h"
#include "app/ToviAccess.h"
#include "app/services/CurrentScreen.h"
#include "app/services/Globals.h"
#include "content/CurrentPlace.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageButton.h"
#include "display/Medium.h"
#include "media/DirectSoundDevice.h"
#include "media/Sound.h"
#include "media/SoundChannels.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Message.h"

namespace screentest {

using picturetest::Bgr;
using picturetest::Colour;
using picturetest::Rgba;

// One event the screens reported to the mascot.
struct MascotEvent {
    CScreen* screen;
    std::string topic;
    int event;
    int level;
    int kind;
};

inline std::vector<MascotEvent>& MascotEvents()
{
    static std::vector<MascotEvent> events;
    return events;
}

inline BOOL RecordMascotEvent(CScreen* screen, CString topic, int event, int level, int kind, int score)
{
    (void)score;
    MascotEvents().push_back({screen, static_cast<LPCSTR>(topic), event, level, kind});
    return FALSE;
}

// Every sleep of the screens so far, in milliseconds; each moves the headless clock.
inline std::vector<DWORD>& Sleeps()
{
    static std::vector<DWORD> sleeps;
    return sleeps;
}

// What a test wants to happen while the screen sleeps (the word card is up, the
// recognition turn shows its answer).
inline std::function<void()>& DuringSleep()
{
    static std::function<void()> action;
    return action;
}

inline void RecordSleep(DWORD milliseconds)
{
    Sleeps().push_back(milliseconds);
    if (DuringSleep())
        DuringSleep()();
    HeadlessAdvanceClock(milliseconds);
}

class CTestScreen;

// The test screens deleted so far, in order.
inline std::vector<CScreen*>& Deleted()
{
    static std::vector<CScreen*> deleted;
    return deleted;
}

// Whether a test screen made without a description file gets an empty one: a screen of a
// kind with a folder loads only with its file, and most tests are not about the file.
inline bool& DescribeTestScreens()
{
    static bool describe = true;
    return describe;
}

// An empty description file for a screen of the kind and name, unless it has one.
inline void DescribeScreen(int kind, const CString& name)
{
    std::string path = static_cast<LPCSTR>(CScreen::GetScreenDirectory(kind, name) + "\\" + name);
    if (path.front() == '\\')
        return;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (std::filesystem::exists(path) || std::filesystem::exists(path + ".ini"))
        return;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path + ".ini") << "; a test screen\n";
}

// A screen class of the tests: a plain screen that counts its own hooks.
class CTestScreen : public CScreen {
public:
    CTestScreen(CScreen* owner, int kind, CString name, CString text) : CScreen(owner, kind, name, text)
    {
        if (DescribeTestScreens())
            DescribeScreen(kind, name);
    }
    ~CTestScreen() override { Deleted().push_back(this); }
    void DrawScreen() override
    {
        ++draws;
        CScreen::DrawScreen();
    }
    BOOL Load() override
    {
        ++loads;
        return loadResult;
    }
    void StartRound() override { ++rounds; }
    void UpdateSubLevel() override { ++subLevels; }
    void OnGameTimer() override
    {
        ++gameTicks;
        CScreen::OnGameTimer();
    }
    void Record(CString argument) { arguments.push_back(static_cast<LPCSTR>(argument)); }
    void Pressed() { ++presses; }

    BOOL loadResult = TRUE;
    int draws = 0;
    int loads = 0;
    int rounds = 0;
    int subLevels = 0;
    int gameTicks = 0;
    int presses = 0;
    std::vector<std::string> arguments;
};

// One screen the table built.
struct BuiltScreen {
    std::string key;
    int kind;
    std::string name;
    CScreen* owner;
};

inline std::vector<BuiltScreen>& Built()
{
    static std::vector<BuiltScreen> built;
    return built;
}

// Whether the next screen the makers build fails to load.
inline bool& NextFailsToLoad()
{
    static bool fails = false;
    return fails;
}

// A maker that builds a CTestScreen and records the call.
template <const char* Key>
CScreen* MakeRecorded(CScreen* owner, int kind, CString name, CString text)
{
    Built().push_back({Key, kind, static_cast<LPCSTR>(name), owner});
    CTestScreen* screen = new CTestScreen(owner, kind, name, text);
    if (NextFailsToLoad()) {
        screen->loadResult = FALSE;
        NextFailsToLoad() = false;
    }
    // Loaded here, as the gauge loads itself: starting it then shows no waiting cursor,
    // which rings for half a second of wall time when it goes.
    screen->LoadScreen();
    return screen;
}

// Pumps what the queue holds now; the clock does not move.
inline void Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Writes an ini file with CR LF line ends.
inline void WriteText(const std::string& path, const std::string& text)
{
    std::string body;
    for (char c : text) {
        if (c == '\n')
            body += '\r';
        body += c;
    }
    picturetest::WriteFile(path, std::vector<BYTE>(body.begin(), body.end()));
}

// A short mono 16-bit WAVE file (silence) of the given length.
inline void WriteWave(const std::string& path, int milliseconds = 20)
{
    const unsigned rate = 11025;
    const unsigned samples = rate * unsigned(milliseconds) / 1000;
    std::vector<BYTE> v;
    auto put = [&v](const char* s) { v.insert(v.end(), s, s + 4); };
    put("RIFF");
    picturetest::Put32(v, 36 + samples * 2);
    put("WAVE");
    put("fmt ");
    picturetest::Put32(v, 16);
    picturetest::Put16(v, 1);
    picturetest::Put16(v, 1);
    picturetest::Put32(v, rate);
    picturetest::Put32(v, rate * 2);
    picturetest::Put16(v, 2);
    picturetest::Put16(v, 16);
    put("data");
    picturetest::Put32(v, samples * 2);
    v.resize(v.size() + samples * 2, 0);
    picturetest::WriteFile(path, v);
}

// A picture of one colour; a sheet of frames stacked or side by side with one colour each.
inline void WritePicture(const std::string& path, int w, int h, COLORREF colour)
{
    picturetest::WriteBmp24(path, w, h, [colour](int, int) { return colour; });
}

// Work handed to the main thread's queue: each action runs when its message is dispatched,
// from whatever loop dispatches it.
inline std::deque<std::function<void()>>& PostedActions()
{
    static std::deque<std::function<void()>> actions;
    return actions;
}

inline LRESULT CALLBACK ActionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 77 && !PostedActions().empty()) {
        std::function<void()> action = PostedActions().front();
        PostedActions().pop_front();
        action();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Moves the headless clock from another thread while it lives, 'step' milliseconds a
// millisecond, for code that waits on it without a message loop or past a time-out.
class RunningClock {
public:
    explicit RunningClock(DWORD step)
        : m_thread([this, step] {
              while (!m_stop) {
                  HeadlessAdvanceClock(step);
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~RunningClock()
    {
        m_stop = true;
        m_thread.join();
    }
    RunningClock(const RunningClock&) = delete;
    RunningClock& operator=(const RunningClock&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/app-screen-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        MakeFolder(m_dir + "/hd");
        MakeFolder(m_dir + "/main");
        MakeFolder(m_dir + "/lesson");
        CMedium::SetHardDiskPath((m_dir + "/hd").c_str());
        CMedium::SetMainPath((m_dir + "/main").c_str());
        CMedium::SetLessonPath((m_dir + "/lesson").c_str());
        StartDesktop(1024, 768);
        SetCurrentWorld(1);
        g_currentPlace = 0;
        SetDiscInUse(1);
        CImageButton::SetCommandID(1965);
        MascotEvents().clear();
        Built().clear();
        Deleted().clear();
        NextFailsToLoad() = false;
        DescribeTestScreens() = true;
        Sleeps().clear();
        DuringSleep() = nullptr;
        SetMascotEventHandler(&RecordMascotEvent);
        SetScreenSleep(&RecordSleep);
        ClearScreenClasses();
        // An avatar for the drawn cursor (fully transparent): leaving the waiting cursor for
        // it does not ring the alarm, which takes half a second of wall time.
        picturetest::WritePng32(File("hd", "Common/_Cursor/Body1.png"), 4, 4, [](int, int) { return Rgba{0, 0, 0, 0}; });
        CCursor::LoadImageCursors();
        CCursor::SetImageCursor(0);
    }

    void TearDown() override
    {
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
        SetCurrentScreenName("");
        StopAllSounds();
        ClearScreenClasses();
        SetMascotEventHandler(nullptr);
        SetScreenSleep(nullptr);
        DuringSleep() = nullptr;
        StopDesktop();
        CCursor::Release();
        CDirectDraw::SetCursorHooks(nullptr);
        CMedium::SetScreenSize(1024, 768);
        CMedium::SetMainPath("");
        CMedium::SetLessonPath("");
        CMedium::SetHardDiskPath("");
        SetCurrentWorld(1);
        g_currentPlace = 0;
        SetDiscInUse(1);
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    void StartDesktop(int width, int height)
    {
        // Sound goes to SDL's device that plays into nothing, unless the run chose one.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        DESKTOPSETTINGS settings{width, height, 0, 0, FALSE, TRUE, nullptr};
        ASSERT_TRUE(DesktopInit(&settings));
        HeadlessReset();
        m_mainWindow = new CMainWnd(640, 480);
        m_app = new CWinApp("tovi-tests");
        m_app->m_pMainWnd = m_mainWindow;
        m_display = new CDirectDraw;
        int w = 0, h = 0, depth = 0;
        ASSERT_TRUE(CDirectDraw::Connect(m_mainWindow->GetSafeHwnd(), &w, &h, &depth));
        CDirectDraw::CreateBackBuffer();
        CMedium::SetScreenSize(w, h);
        ConnectDirectSound();
        WNDCLASSA actions{};
        actions.lpfnWndProc = ActionProc;
        actions.lpszClassName = "ScreenTestActions";
        RegisterClassA(&actions);
        m_actionWindow = CreateWindowExA(0, "ScreenTestActions", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                         nullptr, nullptr);
        PostedActions().clear();
    }

    // Runs the action when the main thread's loop reaches it.
    void PostAction(std::function<void()> action)
    {
        PostedActions().push_back(std::move(action));
        PostMessageA(m_actionWindow, WM_USER + 77, 0, 0);
    }

    void StopDesktop()
    {
        StopAllSounds();
        DisconnectDirectSound();
        PostedActions().clear();
        if (m_actionWindow)
            DestroyWindow(m_actionWindow);
        m_actionWindow = nullptr;
        delete m_display;
        m_display = nullptr;
        delete m_app;
        m_app = nullptr;
        delete m_mainWindow;
        m_mainWindow = nullptr;
        HeadlessReset();
    }

    static void MakeFolder(const std::string& path) { std::system(("mkdir -p '" + path + "'").c_str()); }

    // A file under one of the roots ("hd", "main", "lesson"), its folders made.
    std::string File(const std::string& root, const std::string& relative)
    {
        const std::string path = m_dir + "/" + root + "/" + relative;
        MakeFolder(path.substr(0, path.find_last_of('/')));
        return path;
    }

    // The common sounds the framework plays, as short silent files.
    void WriteCommonSounds()
    {
        for (const char* name : {"ChangeScreen", "Reco", "BtnClick", "BtnMouseOver", "MenuIn", "MenuOut"})
            WriteWave(File("hd", std::string("Common/_Sound/") + name + ".wav"));
        for (int i = 1; i <= 8; ++i) {
            WriteWave(File("hd", "Common/_Sound/pass" + std::to_string(i) + ".wav"));
            WriteWave(File("hd", "Common/_Sound/bad" + std::to_string(i) + ".wav"));
        }
        for (int i = 1; i <= 4; ++i)
            WriteWave(File("hd", "Common/_Sound/good" + std::to_string(i) + ".wav"));
    }

    // What the disc prompt shows: its picture (600 x 300), the stop button's three frames
    // (60 x 60 each) and the messages file of the empty location code.
    void WritePromptFiles(bool withDiscLine = true)
    {
        picturetest::WritePng32(File("hd", "Common/_Image/ChangeCD.png"), 600, 300,
                                [](int, int) { return Rgba{240, 220, 120, 255}; });
        picturetest::WritePng32(File("hd", "Common/_Image/ChangeCD_BtnStop.png"), 60, 180,
                                [](int, int y) { return Rgba{BYTE(200 + y / 60 * 20), 20, 20, 255}; });
        std::string messages = "[ACTIONMessage]\nACTIONMessage=Put the disc in\n";
        if (withDiscLine)
            messages += "[CDMessage]\nCDMessage1=Games disc missing\nCDMessage2=Lesson disc missing\n";
        WriteText(File("hd", "Common/Common_.ini"), messages);
    }

    // The disc markers under the main and the lesson root.
    void WriteMarker(int disc)
    {
        if (disc == 1)
            WriteText(File("main", "ChangeCD_Standard.ini"), "[CD]\nNAME=Standard\n");
        else
            WriteText(File("lesson", "ChangeCD_Lesson.ini"), "[CD]\nNAME=Lesson\n");
    }
    void RemoveMarker(int disc)
    {
        std::remove(File(disc == 1 ? "main" : "lesson", disc == 1 ? "ChangeCD_Standard.ini" : "ChangeCD_Lesson.ini")
                        .c_str());
    }

    // The paths of the effects the registry holds, oldest first.
    static std::vector<std::string> EffectPaths()
    {
        std::vector<std::string> paths;
        for (CSound* sound : g_effects)
            if (sound)
                paths.push_back(static_cast<LPCSTR>(sound->GetPath()));
        return paths;
    }

    static bool AnyEffectEndsWith(const std::string& tail)
    {
        for (const std::string& path : EffectPaths())
            if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    }

    std::string m_dir;
    CMainWnd* m_mainWindow = nullptr;
    CWinApp* m_app = nullptr;
    HWND m_actionWindow = nullptr;
    CDirectDraw* m_display = nullptr;
};

}  // namespace screentest
