// Shared by the window-system tests: a window class whose procedure logs every message and
// can be given a handler per window, and a fixture that starts each test from a clean,
// headless desktop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

namespace uitest {

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

struct Log {
    std::mutex mutex;
    std::vector<Logged> entries;
    std::map<HWND, Handler> handlers;
};

inline Log& TheLog()
{
    static Log log;
    return log;
}

inline LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(TheLog().mutex);
        TheLog().entries.push_back(Logged{hwnd, message, wParam, lParam});
        auto found = TheLog().handlers.find(hwnd);
        if (found != TheLog().handlers.end())
            handler = found->second;
    }
    if (handler)
        if (auto result = handler(hwnd, message, wParam, lParam))
            return *result;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline void SetHandler(HWND hwnd, Handler handler)
{
    std::lock_guard<std::mutex> lock(TheLog().mutex);
    TheLog().handlers[hwnd] = std::move(handler);
}

inline void ClearLog()
{
    std::lock_guard<std::mutex> lock(TheLog().mutex);
    TheLog().entries.clear();
}

// The messages logged (for one window, or all), in order, leaving out the ones in 'skip' and
// the hit test's questions, which every pointer event asks the windows under it.
inline std::vector<UINT> Messages(HWND only = nullptr, std::vector<UINT> skip = {WM_SETCURSOR})
{
    std::lock_guard<std::mutex> lock(TheLog().mutex);
    std::vector<UINT> out;
    for (const Logged& e : TheLog().entries) {
        if (only && e.hwnd != only)
            continue;
        if (e.message == WM_NCHITTEST || std::find(skip.begin(), skip.end(), e.message) != skip.end())
            continue;
        out.push_back(e.message);
    }
    return out;
}

inline std::vector<Logged> Entries(UINT message)
{
    std::lock_guard<std::mutex> lock(TheLog().mutex);
    std::vector<Logged> out;
    for (const Logged& e : TheLog().entries)
        if (e.message == message)
            out.push_back(e);
    return out;
}

inline const char* kClass = "UiTestWindow";

inline void RegisterTestClass(UINT style = 0)
{
    WNDCLASSA cls{};
    cls.style = style;
    cls.lpfnWndProc = LoggingProc;
    cls.lpszClassName = kClass;
    RegisterClassA(&cls);
}

inline HWND Popup(int x, int y, int w, int h, bool visible = true, DWORD exStyle = 0, HWND owner = nullptr)
{
    return CreateWindowExA(exStyle, kClass, "popup", WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, w, h, owner,
                           nullptr, nullptr, nullptr);
}

inline HWND Child(HWND parent, int x, int y, int w, int h, bool visible = true, int id = 0)
{
    return CreateWindowExA(0, kClass, "child", WS_CHILD | (visible ? WS_VISIBLE : 0), x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// Dispatches until nothing waits; returns the messages retrieved.
inline std::vector<MSG> Pump(int limit = 1000)
{
    std::vector<MSG> got;
    MSG msg;
    while (limit-- > 0 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        got.push_back(msg);
        if (msg.message == WM_QUIT)
            break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return got;
}

inline std::vector<UINT> Kinds(const std::vector<MSG>& messages)
{
    std::vector<UINT> out;
    for (const MSG& m : messages)
        out.push_back(m.message);
    return out;
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        {
            std::lock_guard<std::mutex> lock(TheLog().mutex);
            TheLog().entries.clear();
            TheLog().handlers.clear();
        }
        RegisterTestClass();
    }
    void TearDown() override
    {
        HeadlessReset();
        std::lock_guard<std::mutex> lock(TheLog().mutex);
        TheLog().handlers.clear();
    }
};

}  // namespace uitest
