// Shared by the screen framework's tests: a headless desktop with the main window and the
// display object, three content roots in a temporary folder, files written into them, a
// recorder of the mascot's events and of the screens the table builds, and the screen
// sleeps turned into moves of the headless clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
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

// A screen class of the tests: a plain screen that counts its own hooks.
class CTestScreen : public CScreen {
public:
    CTestScreen(CScreen* owner, int kind, CString name, CString text) : CScreen(owner, kind, name, text) {}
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

// A maker that builds a CTestScreen and records the call; the gauge loads at once, as
// the score gauge does.
template <const char* Key>
CScreen* MakeRecorded(CScreen* owner, int kind, CString name, CString text)
{
    Built().push_back({Key, kind, static_cast<LPCSTR>(name), owner});
    CTestScreen* screen = new CTestScreen(owner, kind, name, text);
    if (kind == SCREEN_GAUGE)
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
        Sleeps().clear();
        DuringSleep() = nullptr;
        SetMascotEventHandler(&RecordMascotEvent);
        SetScreenSleep(&RecordSleep);
        ClearScreenClasses();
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
    }

    void StopDesktop()
    {
        StopAllSounds();
        DisconnectDirectSound();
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
    CDirectDraw* m_display = nullptr;
};

}  // namespace screentest
