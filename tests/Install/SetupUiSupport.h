// Driving the installer's windows headless: a script whose steps run one by one from inside
// whatever modal loop is running (a step answers false to be tried again later), and ways
// to find the windows and controls shown.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CUiScript {
public:
    typedef std::function<bool()> Step;
    // A step that is still false after 'patience' seconds of real time fails the test
    // (another thread, the copy worker, may have to run before it comes true).
    explicit CUiScript(std::vector<Step> steps, int patience = 60);
    ~CUiScript();
    CUiScript(const CUiScript&) = delete;
    CUiScript& operator=(const CUiScript&) = delete;

    // Posts the first step; the steps run as the thread handles its messages.
    void Start();
    bool Finished() const { return m_next >= m_steps.size(); }
    size_t StepsDone() const { return m_next; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void RunOne();

    HWND m_window = nullptr;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    std::chrono::steady_clock::time_point m_since;
    int m_patience;
};

// A visible top-level window with a visible control of that id, its own or one of its
// child dialogs' (a wizard page); null when none.
HWND FindWindowWithControl(int id);
// That control.
HWND FindControl(int id);
// The text a window shows.
std::string TextOf(HWND window);
// Presses a button (posted: it acts when the loop gets to it).
bool Press(int id);
// The button is there, visible and enabled.
bool CanPress(int id);
// The top-level windows shown now whose caption is that text.
HWND FindWindowByCaption(const std::string& caption);
// The clock moves on a little while a step waits, so that timers fire.
void LetTimePass(DWORD milliseconds = 20);
