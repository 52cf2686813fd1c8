#include "tests/Install/SetupUiSupport.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/dialogs/Controls.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Message.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

namespace {

const UINT kRun = WM_APP + 77;
const char kClass[] = "SetupUiScript";

std::vector<HWND> TopWindows()
{
    std::vector<HWND> out;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w))
            out.push_back(w);
    return out;
}

HWND VisibleChild(HWND parent, int id)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    // Controls of a visible child dialog (a wizard page).
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        if (GetWindow(child, GW_CHILD))
            if (HWND inner = VisibleChild(child, id))
                return inner;
    }
    return nullptr;
}

}  // namespace

CUiScript::CUiScript(std::vector<Step> steps, int patience) : m_steps(std::move(steps)), m_patience(patience)
{
    WNDCLASSA known{};
    if (!GetClassInfoA(nullptr, kClass, &known)) {
        WNDCLASSA cls{};
        cls.lpfnWndProc = Proc;
        cls.lpszClassName = kClass;
        RegisterClassA(&cls);
    }
    m_window = CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, this);
    SetWindowLongPtrA(m_window, GWLP_USERDATA, LONG_PTR(this));
}

CUiScript::~CUiScript()
{
    if (IsWindow(m_window))
        DestroyWindow(m_window);
}

void CUiScript::Start()
{
    PostMessageA(m_window, kRun, 0, 0);
}

LRESULT CALLBACK CUiScript::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        KillTimer(hwnd, wParam);
        message = kRun;
    }
    if (message == kRun) {
        if (auto* self = reinterpret_cast<CUiScript*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)))
            self->RunOne();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void CUiScript::RunOne()
{
    if (Finished())
        return;
    const size_t index = m_next;
    if (index == 0 && m_since == std::chrono::steady_clock::time_point())
        m_since = std::chrono::steady_clock::now();
    if (m_steps[index]()) {
        if (m_next == index) {
            ++m_next;
            m_since = std::chrono::steady_clock::now();
        }
    } else if (std::chrono::steady_clock::now() - m_since > std::chrono::seconds(m_patience)) {
        ADD_FAILURE() << "step " << index << " of the script never came true";
        m_next = m_steps.size();
        PostQuitMessage(1);
        return;
    } else {
        // Gives the other threads a moment, moves the headless clock on a little, and
        // comes back by a timer, so that paint and timers due get their turn first.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        SetTimer(m_window, 1, USER_TIMER_MINIMUM, nullptr);
        LetTimePass(USER_TIMER_MINIMUM);
        return;
    }
    if (!Finished())
        PostMessageA(m_window, kRun, 0, 0);
}

HWND FindWindowWithControl(int id)
{
    for (HWND top : TopWindows())
        if (VisibleChild(top, id))
            return top;
    return nullptr;
}

HWND FindControl(int id)
{
    for (HWND top : TopWindows())
        if (HWND control = VisibleChild(top, id))
            return control;
    return nullptr;
}

std::string TextOf(HWND window)
{
    char text[4096] = "";
    if (window)
        GetWindowTextA(window, text, sizeof text);
    return text;
}

bool Press(int id)
{
    HWND button = FindControl(id);
    if (!button || !IsWindowEnabled(button))
        return false;
    PostMessageA(button, BM_CLICK, 0, 0);
    return true;
}

bool CanPress(int id)
{
    HWND button = FindControl(id);
    return button && IsWindowEnabled(button);
}

HWND FindWindowByCaption(const std::string& caption)
{
    for (HWND top : TopWindows())
        if (TextOf(top) == caption)
            return top;
    return nullptr;
}

void LetTimePass(DWORD milliseconds)
{
    HeadlessAdvanceClock(milliseconds);
}
