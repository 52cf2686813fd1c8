// Shared by the widget tests: a headless desktop whose full-screen window is a fake screen
// (it implements what widgets ask of their screen and records the notifications it gets),
// the display connected to it, recorded sounds, and pictures written into a temporary
// folder that serves as the hard-disk root.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PictureTestSupport.h"
#include "app/services/Globals.h"
#include "display/AnimationSound.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageButton.h"
#include "display/ScreenHost.h"
#include "platform/mfc/Wnd.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Message.h"

namespace widgettest {

using picturetest::Rgba;

const WORD kCommandId = 0x7AD;

struct Notice {
    WORD code;
    short id;
    bool operator==(const Notice& o) const { return code == o.code && id == o.id; }
};

inline std::ostream& operator<<(std::ostream& out, const Notice& n)
{
    return out << "{" << n.code << ", " << n.id << "}";
}

// The screen window: records what widgets ask of it and the button notifications it gets.
class FakeScreen : public CWnd, public CScreenHost {
public:
    int kind = 1;
    CImage* signal = nullptr;
    std::vector<Notice> notices;
    std::vector<std::string> calls;
    std::vector<CPoint> panoramaMoves;

    int GetKind() override { return kind; }
    CImage* GetSignalization() override { return signal; }
    void StopAll(int) override { calls.push_back("StopAll"); }
    BOOL StopTimers() override
    {
        calls.push_back("StopTimers");
        return FALSE;
    }
    BOOL StartTimers(int) override
    {
        calls.push_back("StartTimers");
        return TRUE;
    }
    void StepAnimations() override { calls.push_back("StepAnimations"); }
    void CloseImageMenu() override { calls.push_back("CloseImageMenu"); }
    void OnPanoramaMouseMove(UINT, CPoint point) override { panoramaMoves.push_back(point); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == CImageButton::GetCommandID())
            notices.push_back({HIWORD(wParam), short(lParam)});
        return TRUE;
    }
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
};

struct Played {
    std::string name;
    BOOL loop;
    int level;
};

// What the widgets asked the sound registry for.
struct SoundLog {
    std::vector<Played> played;
    std::vector<int> stopped;
    std::vector<int> feedback;
    int Count(const std::string& tail) const
    {
        int n = 0;
        for (const auto& p : played)
            n += p.name.size() >= tail.size() && p.name.compare(p.name.size() - tail.size(), tail.size(), tail) == 0;
        return n;
    }
};

inline SoundLog& Sounds()
{
    static SoundLog log;
    return log;
}

inline int RecordPlay(CString name, BOOL loop, int level)
{
    Sounds().played.push_back({std::string(name), loop, level});
    return 100 + int(Sounds().played.size());
}

inline void RecordStop(int id)
{
    Sounds().stopped.push_back(id);
}

inline int RecordFeedback(int kind, BOOL)
{
    Sounds().feedback.push_back(kind);
    return 500;
}

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/display-widget-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        Sounds() = SoundLog();
        SetDisplaySoundPlayer(RecordPlay);
        SetDisplaySoundStopper(RecordStop);
        SetDisplayFeedbackPlayer(RecordFeedback);
        CImageButton::SetCommandID(kCommandId);
        SetCurrentWorld(1);
        StartDisplay(1024, 768);
    }
    void TearDown() override
    {
        StopDisplay();
        SetDisplaySoundPlayer(nullptr);
        SetDisplaySoundStopper(nullptr);
        SetDisplayFeedbackPlayer(nullptr);
        CDirectDraw::SetCursorHooks(nullptr);
        CMedium::SetScreenSize(1024, 768);
        CMedium::SetHardDiskPath("");
        CMedium::SetMainPath("");
        CMedium::SetLessonPath("");
        SetCurrentWorld(1);
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    void StartDisplay(int width, int height)
    {
        StopDisplay();
        DESKTOPSETTINGS settings{width, height, 0, 0, FALSE, TRUE, nullptr};
        ASSERT_TRUE(DesktopInit(&settings));
        HeadlessReset();
        m_screen = new FakeScreen;
        ASSERT_TRUE(m_screen->CreateEx(0, nullptr, "screen", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                       nullptr));
        m_display = new CDirectDraw;
        int w = 0, h = 0, depth = 0;
        ASSERT_TRUE(CDirectDraw::Connect(m_screen->m_hWnd, &w, &h, &depth));
        CMedium::SetScreenSize(width, height);
        CDirectDraw::SelectBackBuffer();
        CMedium::SetHardDiskPath(m_dir.c_str());
        // The program's cursor shows: buttons ignore the pointer while it is hidden.
        CCursor::SetSystemCursor(2);
    }
    void StopDisplay()
    {
        delete m_display;
        m_display = nullptr;
        delete m_screen;
        m_screen = nullptr;
        HeadlessReset();
    }

    // Everything posted so far reaches its window.
    static void Pump()
    {
        MSG msg;
        for (int guard = 0; guard < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++guard)
            DispatchMessageA(&msg);
    }
    static void MoveMouse(int x, int y)
    {
        DesktopInjectMouseMove(x, y);
        Pump();
    }
    static void Click(int x, int y)
    {
        MoveMouse(x, y);
        DesktopInjectMouseButton(VK_LBUTTON, TRUE);
        Pump();
        DesktopInjectMouseButton(VK_LBUTTON, FALSE);
        Pump();
    }

    // A picture "<dir>\_Image\<name>.png" under the hard-disk root: frames stacked top to
    // bottom, each w x h, pixel(frame, x, y).
    void WriteButtonPicture(const std::string& folder, const std::string& name, int w, int h, int frames,
                            std::function<Rgba(int, int, int)> pixel)
    {
        std::system(("mkdir -p '" + m_dir + "/" + folder + "/_Image'").c_str());
        picturetest::WritePng32(m_dir + "/" + folder + "/_Image/" + name + ".png", w, h * frames,
                                [&](int x, int y) { return pixel(y / h, x, y % h); });
    }
    void WriteFile(const std::string& relative, const std::string& text = "x")
    {
        const std::string path = m_dir + "/" + relative;
        std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

    // Runs a blocking call while another thread keeps the headless clock moving.
    static void WhileClockRuns(const std::function<void()>& blocking)
    {
        std::atomic<bool> done{false};
        std::thread clock([&] {
            while (!done) {
                HeadlessAdvanceClock(10);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        blocking();
        done = true;
        clock.join();
    }

    static DWORD ScreenPixel(int x, int y)
    {
        return DesktopGetPicture()[size_t(y) * size_t(GetScreenWidth()) + size_t(x)] & 0x00FFFFFF;
    }
    // Whether every pixel of the screen's area has the colour; some pixel has it.
    static bool ScreenAreaIs(CRect area, DWORD colour)
    {
        const std::vector<DWORD> picture = DesktopGetPicture();
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if ((picture[size_t(y) * size_t(GetScreenWidth()) + size_t(x)] & 0x00FFFFFF) != colour)
                    return false;
        return true;
    }
    static bool ScreenAreaHasDark(CRect area)
    {
        const std::vector<DWORD> picture = DesktopGetPicture();
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if ((picture[size_t(y) * size_t(GetScreenWidth()) + size_t(x)] & 0xFF) < 0x80)
                    return true;
        return false;
    }

    std::string m_dir;
    FakeScreen* m_screen = nullptr;
    CDirectDraw* m_display = nullptr;
};

}  // namespace widgettest
