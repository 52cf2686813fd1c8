#include "platform/ui/Input.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/Core.h"
#include "platform/ui/Desktop.h"
#include "platform/win/Kernel.h"

namespace ui {

namespace {

const ULONGLONG kDoubleClickTime = 500;
const int kDoubleClickDistance = 2;  // half the double-click rectangle

int KeyIndex(int virtualKey)
{
    return virtualKey & 0xFF;
}

WORD ButtonFlags()
{
    const State& s = S();
    WORD flags = 0;
    if (s.keyDown[VK_LBUTTON])
        flags |= MK_LBUTTON;
    if (s.keyDown[VK_RBUTTON])
        flags |= MK_RBUTTON;
    if (s.keyDown[VK_MBUTTON])
        flags |= MK_MBUTTON;
    if (s.keyDown[VK_SHIFT])
        flags |= MK_SHIFT;
    if (s.keyDown[VK_CONTROL])
        flags |= MK_CONTROL;
    return flags;
}

// Scan codes of the PC keyboard (set 1), with the extended-key flag in bit 8.
unsigned ScanCode(int virtualKey)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        static const unsigned char letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                  0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                  0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        return letters[virtualKey - 'A'];
    }
    if (virtualKey >= '1' && virtualKey <= '9')
        return unsigned(0x02 + virtualKey - '1');
    if (virtualKey >= VK_F1 && virtualKey <= VK_F10)
        return unsigned(0x3B + virtualKey - VK_F1);
    switch (virtualKey) {
    case '0': return 0x0B;
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: return 0x1D;
    case VK_SHIFT: return 0x2A;
    case VK_MENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_CAPITAL: return 0x3A;
    case VK_F11: return 0x57;
    case VK_F12: return 0x58;
    case VK_OEM_MINUS: return 0x0C;
    case VK_OEM_PLUS: return 0x0D;
    case VK_OEM_4: return 0x1A;
    case VK_OEM_6: return 0x1B;
    case VK_OEM_1: return 0x27;
    case VK_OEM_7: return 0x28;
    case VK_OEM_3: return 0x29;
    case VK_OEM_5: return 0x2B;
    case VK_OEM_COMMA: return 0x33;
    case VK_OEM_PERIOD: return 0x34;
    case VK_OEM_2: return 0x35;
    case VK_NUMPAD7: return 0x47;
    case VK_NUMPAD8: return 0x48;
    case VK_NUMPAD9: return 0x49;
    case VK_SUBTRACT: return 0x4A;
    case VK_NUMPAD4: return 0x4B;
    case VK_NUMPAD5: return 0x4C;
    case VK_NUMPAD6: return 0x4D;
    case VK_ADD: return 0x4E;
    case VK_NUMPAD1: return 0x4F;
    case VK_NUMPAD2: return 0x50;
    case VK_NUMPAD3: return 0x51;
    case VK_NUMPAD0: return 0x52;
    case VK_DECIMAL: return 0x53;
    case VK_MULTIPLY: return 0x37;
    case VK_HOME: return 0x147;
    case VK_UP: return 0x148;
    case VK_PRIOR: return 0x149;
    case VK_LEFT: return 0x14B;
    case VK_RIGHT: return 0x14D;
    case VK_END: return 0x14F;
    case VK_DOWN: return 0x150;
    case VK_NEXT: return 0x151;
    case VK_INSERT: return 0x152;
    case VK_DELETE: return 0x153;
    case VK_DIVIDE: return 0x135;
    default: return 0;
    }
}

void Push(const InputEvent& event)
{
    State& s = S();
    // While a message box is open the user answers the box: the windows get nothing.
    if (s.modalBoxes > 0)
        return;
    InputEvent numbered = event;
    numbered.serial = s.nextInputSerial++;
    if (event.kind == InputEvent::MouseMove && !s.input.empty() && s.input.back().kind == InputEvent::MouseMove)
        s.input.back() = numbered;
    else
        s.input.push_back(numbered);
    WakeAll();
}

Window* KeyboardTarget()
{
    State& s = S();
    if (s.focus && !(s.focus->style & WS_DISABLED))
        return s.focus;
    if (!s.focus && s.active && !(s.active->style & WS_DISABLED))
        return s.active;
    return nullptr;
}

bool IsMouse(const InputEvent& event)
{
    return event.kind == InputEvent::MouseMove || event.kind == InputEvent::MouseButton;
}

// Finds the window under the pointer of input[index] once, asking the windows on the way
// (with the lock let go). Returns where the event is now, or the input's size when it went.
size_t ResolveHit(size_t index, Guard& lock)
{
    auto& input = S().input;
    if (!IsMouse(input[index]) || S().capture || input[index].hitKnown)
        return index;
    const unsigned long long serial = input[index].serial;
    Window* hit = HitTest(input[index].point, lock);
    const HWND handle = hit ? hit->handle : nullptr;
    for (size_t i = 0; i < input.size(); ++i)
        if (input[i].serial == serial) {
            input[i].hitKnown = true;
            input[i].hit = handle;
            return i;
        }
    return input.size();
}

// The message an input event makes now, and the window it goes to (null: nobody takes it).
Window* Build(const InputEvent& event, const Queue& queue, MSG* message)
{
    State& s = S();
    *message = MSG{nullptr, 0, 0, 0, event.time, event.point};
    if (IsMouse(event)) {
        Window* target = s.capture ? s.capture : Find(event.hit);
        if (!target)
            return nullptr;
        const POINT origin = ClientOrigin(target);
        const int x = event.point.x - origin.x;
        const int y = event.point.y - origin.y;
        UINT m = WM_MOUSEMOVE;
        if (event.kind == InputEvent::MouseButton) {
            const UINT down = event.button == VK_RBUTTON ? WM_RBUTTONDOWN
                              : event.button == VK_MBUTTON ? WM_MBUTTONDOWN
                                                           : WM_LBUTTONDOWN;
            m = event.down ? down : down + 1;
            if (event.down && (target->cls->style & CS_DBLCLKS) && queue.lastDown == down &&
                queue.lastDownWindow == target->handle && event.time - queue.lastDownTime <= kDoubleClickTime &&
                std::abs(event.point.x - queue.lastDownPoint.x) <= kDoubleClickDistance &&
                std::abs(event.point.y - queue.lastDownPoint.y) <= kDoubleClickDistance)
                m = down + 2;
        }
        message->hwnd = target->handle;
        message->message = m;
        message->wParam = event.buttons;
        message->lParam = MAKELPARAM(WORD(x), WORD(y));
        return target;
    }
    Window* target = KeyboardTarget();
    if (!target)
        return nullptr;
    message->hwnd = target->handle;
    if (event.kind == InputEvent::Char) {
        message->message = event.alt ? WM_SYSCHAR : WM_CHAR;
        message->wParam = event.character;
        message->lParam = 1;
        return target;
    }
    const unsigned scan = ScanCode(event.key);
    DWORD flags = 1 | ((scan & 0xFF) << 16) | ((scan & 0x100) ? (1u << 24) : 0);
    if (event.alt)
        flags |= 1u << 29;
    if (!event.down || event.repeat)
        flags |= 1u << 30;
    if (!event.down)
        flags |= 1u << 31;
    message->message = event.alt ? (event.down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (event.down ? WM_KEYDOWN : WM_KEYUP);
    message->wParam = WPARAM(event.key);
    message->lParam = LPARAM(flags);
    return target;
}

// Left and right keys also hold their common key (VK_SHIFT for VK_LSHIFT...), which is
// what messages carry.
int CommonKey(int virtualKey)
{
    switch (virtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return virtualKey;
    }
}

}  // namespace

bool TakeInput(Queue& queue, Guard& lock, MSG* message, HWND filter, UINT first, UINT last, bool remove)
{
    auto& input = S().input;
    for (size_t i = 0; i < input.size();) {
        const size_t at = ResolveHit(i, lock);
        if (at == input.size()) {
            i = 0;  // it went while the windows were asked: look again from the start
            continue;
        }
        i = at;
        MSG built;
        Window* target = Build(input[i], queue, &built);
        if (!target) {
            input.erase(input.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (target->queue.get() != &queue || !MatchesWindow(built.hwnd, filter) ||
            !InRange(built.message, first, last)) {
            ++i;
            continue;
        }
        *message = built;
        if (!remove)
            return true;
        const bool mouse = IsMouse(input[i]);
        input.erase(input.begin() + std::ptrdiff_t(i));
        const UINT m = built.message;
        if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN) {
            queue.lastDown = m;
            queue.lastDownTime = built.time;
            queue.lastDownPoint = built.pt;
            queue.lastDownWindow = built.hwnd;
        } else if (m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK) {
            queue.lastDown = 0;
        }
        if (mouse && !S().capture) {
            WindowRef window = target->shared_from_this();
            lock.unlock();
            Send(window, WM_SETCURSOR, WPARAM(window->handle), MAKELPARAM(HTCLIENT, m));
            lock.lock();
        }
        return true;
    }
    return false;
}

void ResetInput()
{
    State& s = S();
    s.input.clear();
    s.modalBoxes = 0;
    s.cursorPos = POINT{0, 0};
    std::fill(std::begin(s.keyDown), std::end(s.keyDown), BYTE(0));
    std::fill(std::begin(s.keyPressed), std::end(s.keyPressed), BYTE(0));
}

}  // namespace ui

using namespace ui;

void DesktopInjectMouseMove(int x, int y)
{
    const SIZE size = DesktopGetSize();
    Guard lock(Mutex());
    State& s = S();
    s.cursorPos = POINT{std::clamp(x, 0, int(size.cx) - 1), std::clamp(y, 0, int(size.cy) - 1)};
    InputEvent event;
    event.kind = InputEvent::MouseMove;
    event.point = s.cursorPos;
    event.time = DWORD(Now());
    event.buttons = ButtonFlags();
    Push(event);
}

void DesktopInjectMouseButton(int button, BOOL down)
{
    if (button != VK_LBUTTON && button != VK_RBUTTON && button != VK_MBUTTON)
        return;
    Guard lock(Mutex());
    State& s = S();
    s.keyDown[button] = down ? 1 : 0;
    if (down)
        s.keyPressed[button] = 1;
    InputEvent event;
    event.kind = InputEvent::MouseButton;
    event.point = s.cursorPos;
    event.time = DWORD(Now());
    event.button = button;
    event.down = down != FALSE;
    event.buttons = ButtonFlags();
    Push(event);
}

void DesktopInjectKey(int virtualKey, BOOL down)
{
    const int key = KeyIndex(virtualKey);
    if (key == 0)
        return;
    Guard lock(Mutex());
    State& s = S();
    const int common = CommonKey(key);
    InputEvent event;
    event.kind = InputEvent::Key;
    event.point = s.cursorPos;
    event.time = DWORD(Now());
    event.key = common;
    event.down = down != FALSE;
    event.repeat = down && s.keyDown[common];
    s.keyDown[key] = down ? 1 : 0;
    if (common != key) {
        s.keyDown[common] = 0;
        for (int side : {common == VK_SHIFT ? VK_LSHIFT : common == VK_CONTROL ? VK_LCONTROL : VK_LMENU,
                         common == VK_SHIFT ? VK_RSHIFT : common == VK_CONTROL ? VK_RCONTROL : VK_RMENU})
            if (s.keyDown[side])
                s.keyDown[common] = 1;
    }
    if (down) {
        s.keyPressed[key] = 1;
        s.keyPressed[common] = 1;
    }
    // Alt with a key (and Alt itself, and F10) are system keys, unless Ctrl is held too.
    const bool altHeld = s.keyDown[VK_MENU] || (common == VK_MENU);
    event.alt = (altHeld || common == VK_F10) && !s.keyDown[VK_CONTROL];
    event.buttons = ButtonFlags();
    Push(event);
}

void DesktopInjectChar(BYTE character)
{
    Guard lock(Mutex());
    State& s = S();
    InputEvent event;
    event.kind = InputEvent::Char;
    event.point = s.cursorPos;
    event.time = DWORD(Now());
    event.character = character;
    event.alt = s.keyDown[VK_MENU] && !s.keyDown[VK_CONTROL];
    Push(event);
}

SHORT GetAsyncKeyState(int virtualKey)
{
    const int key = KeyIndex(virtualKey);
    Guard lock(Mutex());
    State& s = S();
    SHORT state = SHORT((s.keyDown[key] ? 0x8000 : 0) | (s.keyPressed[key] ? 1 : 0));
    s.keyPressed[key] = 0;
    return state;
}

HWND SetCapture(HWND hwnd)
{
    WindowRef loser;
    {
        Guard lock(Mutex());
        Window* window = Find(hwnd);
        if (!window)
            return nullptr;
        Window* previous = S().capture;
        if (previous == window)
            return hwnd;
        S().capture = window;
        loser = Ref(previous);
    }
    // The loser hears of it before SetCapture returns, with the capture already moved.
    if (loser)
        Send(loser, WM_CAPTURECHANGED, 0, LPARAM(hwnd));
    return loser ? loser->handle : nullptr;
}

BOOL ReleaseCapture()
{
    WindowRef loser;
    {
        Guard lock(Mutex());
        loser = Ref(S().capture);
        S().capture = nullptr;
    }
    if (loser)
        Send(loser, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    Guard lock(Mutex());
    return S().capture ? S().capture->handle : nullptr;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    Guard lock(Mutex());
    *point = S().cursorPos;
    return TRUE;
}
