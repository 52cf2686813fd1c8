// The progress bar and the up-down control, drawn into the dialog's picture as the other
// controls of the layer are.
#include "platform/dialogs/CommonControls.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/Draw.h"
#include "platform/dialogs/Internal.h"
#include "platform/dialogs/Paint.h"
#include "platform/gdi/Draw.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace {

// The state of each control, by window; touched on the window's thread only, the lock
// keeps the map itself whole when two dialog threads exist.
struct ProgressState {
    int lower = 0;
    int upper = 100;
    int position = 0;
    int step = 10;
};

struct UpDownState {
    int lower = 100;  // a new up-down counts downwards, as on Windows
    int upper = 0;
    int position = 0;
    HWND buddy = nullptr;
    int pressed = 0;  // +1 upper half held, -1 lower half held
    WNDPROC buddyProc = nullptr;
    bool buddyChosen = false;  // the automatic buddy is taken once the dialog is made
};

template <class State>
struct StateMap {
    std::mutex mutex;
    std::map<HWND, State> states;

    State* Find(HWND hwnd)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = states.find(hwnd);
        return found == states.end() ? nullptr : &found->second;
    }
    void Make(HWND hwnd)
    {
        std::lock_guard<std::mutex> lock(mutex);
        states[hwnd] = State{};
    }
    void Drop(HWND hwnd)
    {
        std::lock_guard<std::mutex> lock(mutex);
        states.erase(hwnd);
    }
};

StateMap<ProgressState>& Progresses()
{
    static auto* map = new StateMap<ProgressState>;
    return *map;
}

StateMap<UpDownState>& UpDowns()
{
    static auto* map = new StateMap<UpDownState>;
    return *map;
}

// The up-down control each buddy belongs to.
struct BuddyMap {
    std::mutex mutex;
    std::map<HWND, HWND> owners;
};

BuddyMap& Buddies()
{
    static auto* map = new BuddyMap;
    return *map;
}

HWND OwnerOfBuddy(HWND buddy)
{
    std::lock_guard<std::mutex> lock(Buddies().mutex);
    auto found = Buddies().owners.find(buddy);
    return found == Buddies().owners.end() ? nullptr : found->second;
}

void SetOwnerOfBuddy(HWND buddy, HWND owner)
{
    std::lock_guard<std::mutex> lock(Buddies().mutex);
    if (owner)
        Buddies().owners[buddy] = owner;
    else
        Buddies().owners.erase(buddy);
}

// The sibling just above in the z-order: the window made before this one.
HWND PreviousSibling(HWND hwnd)
{
    HWND previous = nullptr;
    for (HWND child = GetWindow(GetParent(hwnd), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == hwnd)
            return previous;
        previous = child;
    }
    return nullptr;
}

DWORD StyleOf(HWND hwnd)
{
    return DWORD(GetWindowLongA(hwnd, GWL_STYLE));
}

// ---- progress bar ----

void PaintProgress(HWND hwnd, const ProgressState& state, HDC dc)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RECT inner = client;
    DrawEdge(dc, &inner, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    InflateRect(&inner, -1, -1);
    const int span = state.upper - state.lower;
    const int width = inner.right - inner.left;
    if (span <= 0 || width <= 0)
        return;
    const long long done = (long long)(state.position - state.lower) * width / span;
    RECT bar = inner;
    bar.right = inner.left + int(done);
    HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
    if (StyleOf(hwnd) & PBS_SMOOTH) {
        FillRect(dc, &bar, brush);
        return;
    }
    // Blocks of two thirds of the height, a pixel apart.
    const int block = std::max<LONG>(2, (inner.bottom - inner.top) * 2 / 3);
    for (int x = inner.left; x < bar.right; x += block + 1) {
        RECT piece{x, inner.top, std::min<LONG>(x + block, inner.right), inner.bottom};
        FillRect(dc, &piece, brush);
    }
}

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        Progresses().Make(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        Progresses().Drop(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    ProgressState* state = Progresses().Find(hwnd);
    if (!state)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    auto changed = [&](int old) {
        state->position = std::clamp(state->position, state->lower, std::max(state->lower, state->upper));
        if (state->position != old)
            InvalidateRect(hwnd, nullptr, TRUE);
        return LRESULT(old);
    };
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd, &ps))
            PaintProgress(hwnd, *state, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        LRESULT old = MAKELRESULT(WORD(state->lower), WORD(state->upper));
        if (message == PBM_SETRANGE) {
            state->lower = short(LOWORD(lParam));
            state->upper = short(HIWORD(lParam));
        } else {
            state->lower = int(wParam);
            state->upper = int(lParam);
        }
        int position = state->position;
        changed(position);
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case PBM_GETRANGE:
        return wParam ? state->lower : state->upper;
    case PBM_SETPOS: {
        int old = state->position;
        state->position = int(wParam);
        return changed(old);
    }
    case PBM_DELTAPOS: {
        int old = state->position;
        state->position += int(wParam);
        return changed(old);
    }
    case PBM_SETSTEP: {
        int old = state->step;
        state->step = int(wParam);
        return old;
    }
    case PBM_STEPIT: {
        int old = state->position;
        state->position += state->step;
        // Stepping past the end starts again, as the control does.
        if (state->position > state->upper)
            state->position = state->lower + (state->position - state->upper);
        return changed(old);
    }
    case PBM_GETPOS:
        return state->position;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// ---- up-down control ----

void ShowInBuddy(HWND hwnd, const UpDownState& state)
{
    if (!state.buddy || !(StyleOf(hwnd) & UDS_SETBUDDYINT))
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", state.position);
    SendMessageA(state.buddy, WM_SETTEXT, 0, LPARAM(text));
}

int Clamped(const UpDownState& state, int position)
{
    int low = std::min(state.lower, state.upper), high = std::max(state.lower, state.upper);
    return std::clamp(position, low, high);
}

// One step towards the upper end (+1) or the lower end (-1) of the range.
void Step(HWND hwnd, UpDownState* state, int direction)
{
    // The buddy's number is the position: someone may have written it meanwhile.
    if (state->buddy && (StyleOf(hwnd) & UDS_SETBUDDYINT)) {
        char text[32] = "";
        GetWindowTextA(state->buddy, text, sizeof text);
        char* end = nullptr;
        long number = std::strtol(text, &end, 10);
        if (end != text)
            state->position = Clamped(*state, int(number));
    }
    const int delta = state->upper >= state->lower ? direction : -direction;
    NMUPDOWN notice{};
    notice.iPos = state->position;
    notice.iDelta = delta;
    if (dialogs::NotifyParent(hwnd, UDN_DELTAPOS, &notice.hdr))
        return;  // the parent refused
    state = UpDowns().Find(hwnd);
    if (!state)
        return;
    int wanted = state->position + notice.iDelta;
    int position = Clamped(*state, wanted);
    if (position != wanted && (StyleOf(hwnd) & UDS_WRAP))
        position = wanted > position ? std::min(state->lower, state->upper) : std::max(state->lower, state->upper);
    if (position == state->position)
        return;
    state->position = position;
    ShowInBuddy(hwnd, *state);
    if (HWND parent = GetParent(hwnd))
        SendMessageA(parent, (StyleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                     MAKEWPARAM(SB_THUMBPOSITION, WORD(position)), LPARAM(hwnd));
}

// The up and down keys in the buddy move the control.
LRESULT CALLBACK BuddyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND owner = OwnerOfBuddy(hwnd);
    UpDownState* state = owner ? UpDowns().Find(owner) : nullptr;
    if (!state)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    WNDPROC previous = state->buddyProc;
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) && (StyleOf(owner) & UDS_ARROWKEYS)) {
        Step(owner, state, wParam == VK_UP ? 1 : -1);
        return 0;
    }
    return CallWindowProcA(previous, hwnd, message, wParam, lParam);
}

void AttachBuddy(HWND hwnd, UpDownState* state, HWND buddy)
{
    if (state->buddy && state->buddyProc) {
        SetWindowLongPtrA(state->buddy, GWLP_WNDPROC, LONG_PTR(state->buddyProc));
        SetOwnerOfBuddy(state->buddy, nullptr);
    }
    state->buddy = buddy;
    state->buddyProc = nullptr;
    if (!buddy)
        return;
    const DWORD style = StyleOf(hwnd);
    if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
        RECT mine{}, other{};
        GetWindowRect(hwnd, &mine);
        GetWindowRect(buddy, &other);
        HWND parent = GetParent(hwnd);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&other), 2);
        const int width = mine.right - mine.left;
        const int height = other.bottom - other.top;
        if (style & UDS_ALIGNRIGHT) {
            MoveWindow(hwnd, other.right - width, other.top, width, height, TRUE);
            MoveWindow(buddy, other.left, other.top, other.right - other.left - width, height, TRUE);
        } else {
            MoveWindow(hwnd, other.left, other.top, width, height, TRUE);
            MoveWindow(buddy, other.left + width, other.top, other.right - other.left - width, height, TRUE);
        }
    }
    SetOwnerOfBuddy(buddy, hwnd);
    state->buddyProc = WNDPROC(SetWindowLongPtrA(buddy, GWLP_WNDPROC, LONG_PTR(BuddyProc)));
}

void DrawArrow(HDC dc, const RECT& box, bool up, bool enabled)
{
    HBRUSH brush = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const int cx = (box.left + box.right) / 2;
    const int size = std::max<LONG>(1, std::min<LONG>((box.right - box.left) / 3, (box.bottom - box.top) / 2));
    const int top = (box.top + box.bottom - size) / 2;
    for (int row = 0; row < size; ++row) {
        const int half = up ? row : size - 1 - row;
        RECT line{cx - half, top + row, cx + half + 1, top + row + 1};
        FillRect(dc, &line, brush);
    }
}

void PaintUpDown(HWND hwnd, const UpDownState& state, HDC dc)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const int middle = (client.top + client.bottom) / 2;
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    for (int half = 0; half < 2; ++half) {
        RECT box{client.left, half ? middle : client.top, client.right, half ? client.bottom : middle};
        FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
        const bool down = state.pressed == (half ? -1 : 1);
        RECT edge = box;
        DrawEdge(dc, &edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
        DrawArrow(dc, edge, half == 0, enabled);
    }
}

const UINT_PTR kRepeatTimer = 1;

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        UpDowns().Make(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        if (UpDownState* state = UpDowns().Find(hwnd))
            AttachBuddy(hwnd, state, nullptr);
        UpDowns().Drop(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    UpDownState* state = UpDowns().Find(hwnd);
    if (!state)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // The dialog places its controls in order after making each: the window before this
    // one is known once the first message after creation comes.
    const bool first = (message >= UDM_SETRANGE && message <= UDM_GETPOS32) || message == WM_PAINT ||
                       message == WM_LBUTTONDOWN || message == WM_SHOWWINDOW || message == WM_ENABLE;
    if (!state->buddyChosen && first && message != UDM_SETBUDDY) {
        state->buddyChosen = true;
        if (StyleOf(hwnd) & UDS_AUTOBUDDY)
            AttachBuddy(hwnd, state, PreviousSibling(hwnd));
        state = UpDowns().Find(hwnd);
        if (!state)
            return 0;
    }
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd, &ps))
            PaintUpDown(hwnd, *state, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SHOWWINDOW:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN: {
        if (!IsWindowEnabled(hwnd))
            return 0;
        RECT client{};
        GetClientRect(hwnd, &client);
        state->pressed = GET_Y_LPARAM(lParam) < (client.top + client.bottom) / 2 ? 1 : -1;
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        Step(hwnd, state, state->pressed);
        SetTimer(hwnd, kRepeatTimer, 400, nullptr);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kRepeatTimer && state->pressed) {
            Step(hwnd, state, state->pressed);
            SetTimer(hwnd, kRepeatTimer, 100, nullptr);
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (state->pressed) {
            state->pressed = 0;
            KillTimer(hwnd, kRepeatTimer);
            InvalidateRect(hwnd, nullptr, TRUE);
            if (message == WM_LBUTTONUP && GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case UDM_SETRANGE:
        state->upper = short(LOWORD(lParam));
        state->lower = short(HIWORD(lParam));
        return 0;
    case UDM_GETRANGE:
        return MAKELRESULT(WORD(state->upper), WORD(state->lower));
    case UDM_SETRANGE32:
        state->lower = int(wParam);
        state->upper = int(lParam);
        return 0;
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = state->lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = state->upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int old = state->position;
        state->position = Clamped(*state, message == UDM_SETPOS ? int(short(LOWORD(lParam))) : int(lParam));
        ShowInBuddy(hwnd, *state);
        return old;
    }
    case UDM_GETPOS:
        return MAKELRESULT(WORD(state->position), 0);
    case UDM_GETPOS32:
        return state->position;
    case UDM_SETBUDDY: {
        HWND old = state->buddy;
        state->buddyChosen = true;
        AttachBuddy(hwnd, state, HWND(wParam));
        return LRESULT(old);
    }
    case UDM_GETBUDDY:
        return LRESULT(state->buddy);
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void InitCommonControls()
{
    struct Entry {
        const char* name;
        WNDPROC proc;
    };
    for (const Entry& e : {Entry{PROGRESS_CLASS, ProgressProc}, Entry{UPDOWN_CLASS, UpDownProc}}) {
        WNDCLASSA known{};
        if (GetClassInfoA(nullptr, e.name, &known))
            continue;
        WNDCLASSA cls{};
        cls.style = CS_HREDRAW | CS_VREDRAW | CS_PARENTDC;
        cls.lpfnWndProc = e.proc;
        cls.lpszClassName = e.name;
        cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        RegisterClassA(&cls);
    }
}

int GetDeviceCaps(HDC, int index)
{
    switch (index) {
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case BITSPIXEL:
        if (DialogsHaveWindowSystem())
            if (GdkScreen* screen = gdk_screen_get_default())
                if (GdkVisual* visual = gdk_screen_get_system_visual(screen))
                    return gdk_visual_get_depth(visual);
        return 32;
    default: return 0;
    }
}
