#include "platform/ui/Window.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/Core.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel.h"

#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_INVALID_INDEX 1413L

namespace ui {

namespace {

// Below the first handle a window gets: never a window's own.
const HWND kDesktopHandle = reinterpret_cast<HWND>(uintptr_t(0x10000));

std::string ClassKey(LPCSTR name)
{
    std::string key;
    for (const char* p = name; p && *p; ++p)
        key += char(Cp1252ToLower(static_cast<unsigned char>(*p)));
    return key;
}

// Class names may also be given as atoms.
std::shared_ptr<WindowClass> FindClass(LPCSTR name)
{
    auto& classes = S().classes;
    if (IS_INTRESOURCE(name)) {
        const ATOM atom = ATOM(reinterpret_cast<ULONG_PTR>(name));
        for (auto& entry : classes)
            if (entry.second->atom == atom)
                return entry.second;
        return nullptr;
    }
    auto found = classes.find(ClassKey(name));
    return found == classes.end() ? nullptr : found->second;
}

std::vector<Window*>& Siblings(Window* window)
{
    return window->parent ? window->parent->children : S().topLevels;
}

bool IsTopmost(const Window* window)
{
    return !window->IsChild() && (window->exStyle & WS_EX_TOPMOST);
}

// Where a window goes when put on top of its siblings: top-level windows keep the topmost
// ones above the others.
size_t TopIndex(const std::vector<Window*>& siblings, const Window* window)
{
    if (window->IsChild() || IsTopmost(window))
        return 0;
    size_t i = 0;
    while (i < siblings.size() && IsTopmost(siblings[i]))
        ++i;
    return i;
}

RECT VisibleScreenRect(const Window* window)
{
    RECT visible = ScreenRect(window);
    for (const Window* p = window->parent; p; p = p->parent) {
        RECT outer = ScreenRect(p);
        IntersectRect(&visible, &visible, &outer);
    }
    return visible;
}

void InvalidateLocked(Window* window, const RECT* clientRect, bool erase)
{
    if (!IsVisibleLocked(window))
        return;
    RECT client{0, 0, window->Width(), window->Height()};
    RECT area = client;
    if (clientRect && !IntersectRect(&area, clientRect, &client))
        return;
    if (IsRectEmpty(&area))
        return;
    window->update.Add(area);
    window->erase = window->erase || erase;
    WakeQueue(*window->queue);
}

void InvalidateSubtreeLocked(Window* window)
{
    if (!IsVisibleLocked(window))
        return;
    InvalidateLocked(window, nullptr, true);
    for (Window* child : window->children)
        InvalidateSubtreeLocked(child);
}

void InvalidateScreenArea(Window* window, const RECT& screen)
{
    if (!IsVisibleLocked(window))
        return;
    RECT visible = VisibleScreenRect(window);
    RECT area;
    if (!IntersectRect(&area, &visible, &screen))
        return;
    const POINT origin = ClientOrigin(window);
    OffsetRect(&area, -origin.x, -origin.y);
    InvalidateLocked(window, &area, true);
}

void InvalidateSubtreeArea(Window* window, const RECT& screen)
{
    InvalidateScreenArea(window, screen);
    for (Window* child : window->children)
        InvalidateSubtreeArea(child, screen);
}

void AppendPaintOrder(Window* window, std::vector<Window*>& order)
{
    order.push_back(window);
    for (auto it = window->children.rbegin(); it != window->children.rend(); ++it)
        AppendPaintOrder(*it, order);
}

// Every window drawn before this one (back to front): what shows through where it leaves.
std::vector<Window*> Beneath(Window* window)
{
    std::vector<Window*> order;
    for (auto it = S().topLevels.rbegin(); it != S().topLevels.rend(); ++it)
        AppendPaintOrder(*it, order);
    auto at = std::find(order.begin(), order.end(), window);
    order.erase(at, order.end());
    return order;
}

void Expose(const std::vector<Window*>& windows, const Region& area)
{
    for (const RECT& rect : area.Rects())
        for (Window* window : windows)
            InvalidateScreenArea(window, rect);
}

void ClearUpdateSubtree(Window* window)
{
    window->update.Clear();
    window->erase = false;
    for (Window* child : window->children)
        ClearUpdateSubtree(child);
}

// Puts the window at 'index' among its siblings; the windows it passes over on the way up
// or down show the overlap anew.
void PlaceLocked(Window* window, size_t index, bool redraw)
{
    auto& siblings = Siblings(window);
    auto at = std::find(siblings.begin(), siblings.end(), window);
    if (at == siblings.end())
        return;
    const size_t from = size_t(at - siblings.begin());
    siblings.erase(at);
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + std::ptrdiff_t(index), window);
    if (!redraw || from == index || !IsVisibleLocked(window))
        return;
    const RECT mine = VisibleScreenRect(window);
    if (index < from) {
        // Moved up: the parts the passed siblings covered show now.
        for (size_t i = index + 1; i <= from; ++i) {
            RECT theirs = VisibleScreenRect(siblings[i]);
            RECT overlap;
            if (IsVisibleLocked(siblings[i]) && IntersectRect(&overlap, &mine, &theirs))
                InvalidateSubtreeArea(window, overlap);
        }
    } else {
        // Moved down: the siblings it passed show where it covered them.
        for (size_t i = from; i < index; ++i) {
            RECT theirs = VisibleScreenRect(siblings[i]);
            RECT overlap;
            if (IsVisibleLocked(siblings[i]) && IntersectRect(&overlap, &mine, &theirs))
                InvalidateSubtreeArea(siblings[i], overlap);
        }
    }
}

size_t IndexOf(const std::vector<Window*>& list, const Window* window)
{
    return size_t(std::find(list.begin(), list.end(), window) - list.begin());
}

// Returns false when insertAfter names no usable sibling.
bool ReorderLocked(Window* window, HWND insertAfter, bool redraw)
{
    auto& siblings = Siblings(window);
    Window* after = nullptr;
    if (insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM && insertAfter != HWND_TOPMOST &&
        insertAfter != HWND_NOTOPMOST) {
        after = Find(insertAfter);
        if (!after || after == window || &Siblings(after) != &siblings)
            return false;
    }
    if (!window->IsChild()) {
        if (insertAfter == HWND_TOPMOST)
            window->exStyle |= WS_EX_TOPMOST;
        else if (insertAfter == HWND_BOTTOM || insertAfter == HWND_NOTOPMOST)
            window->exStyle &= ~DWORD(WS_EX_TOPMOST);
    }
    // Positions count among the other siblings.
    std::vector<Window*> rest = siblings;
    rest.erase(std::find(rest.begin(), rest.end(), window));
    size_t index;
    if (insertAfter == HWND_BOTTOM)
        index = rest.size();
    else if (after)
        index = IndexOf(rest, after) + 1;
    else
        index = 0;
    // A top-level window stays inside its band: the topmost ones above the others.
    if (!window->IsChild()) {
        const size_t topmost = size_t(std::count_if(rest.begin(), rest.end(), IsTopmost));
        index = IsTopmost(window) ? std::min(index, topmost) : std::max(index, topmost);
    }
    PlaceLocked(window, index, redraw);
    return true;
}

// Unlinks the window from the tree and forgets it.
void RemoveLocked(Window* window)
{
    auto& siblings = Siblings(window);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    for (Window* top : S().topLevels)
        if (top->owner == window)
            top->owner = nullptr;
    State& s = S();
    if (s.capture == window)
        s.capture = nullptr;
    if (s.focus == window)
        s.focus = nullptr;
    if (s.active == window)
        s.active = nullptr;
    KillWindowTimers(*window->queue, window->handle);
    PurgeWindowMessages(*window->queue, window->handle);
    window->dead = true;
    window->children.clear();
    s.windows.erase(reinterpret_cast<uintptr_t>(window->handle));
}

void RemoveSubtreeSilently(Window* window)
{
    std::vector<Window*> children = window->children;
    for (Window* child : children)
        RemoveSubtreeSilently(child);
    RemoveLocked(window);
}

// A top-level window to activate after 'leaving' stops being active: its owner when it can
// take it, else the first visible enabled window from the top.
WindowRef NextActive(Window* leaving)
{
    State& s = S();
    auto usable = [&](Window* w) {
        return w && w != leaving && !w->dead && !w->destroying && (w->style & WS_VISIBLE) &&
               !(w->style & WS_DISABLED);
    };
    if (leaving && usable(leaving->owner))
        return leaving->owner->shared_from_this();
    for (Window* w : s.topLevels)
        if (usable(w))
            return w->shared_from_this();
    return nullptr;
}

void Activate(const WindowRef& target, bool bringToTop)
{
    WindowRef old;
    {
        Guard lock(Mutex());
        if (target && (target->dead || target->IsChild()))
            return;
        Window* current = S().active;
        if (target && bringToTop)
            ReorderLocked(target.get(), HWND_TOP, true);
        if (current == target.get())
            return;
        if (current)
            old = current->shared_from_this();
        S().active = target.get();
    }
    if (old)
        Send(old, WM_ACTIVATE, WA_INACTIVE, LPARAM(target ? target->handle : nullptr));
    if (target)
        Send(target, WM_ACTIVATE, WA_ACTIVE, LPARAM(old ? old->handle : nullptr));
    else
        SetFocus(nullptr);
}

void ActivateNext(Window* leaving)
{
    WindowRef next;
    {
        Guard lock(Mutex());
        if (S().active != leaving)
            return;
        next = NextActive(leaving);
    }
    Activate(next, true);
}

// Hides the window: its update regions go, the windows beneath show what it covered.
// Returns what must follow once the lock is released.
struct AfterHide {
    bool wasActive = false;
    bool focusInside = false;
    WindowRef focusTo;
};
AfterHide HideLocked(Window* window)
{
    AfterHide after;
    const bool wasShown = IsVisibleLocked(window);
    const RECT covered = VisibleScreenRect(window);
    std::vector<Window*> beneath = wasShown ? Beneath(window) : std::vector<Window*>{};
    window->style &= ~DWORD(WS_VISIBLE);
    ClearUpdateSubtree(window);
    if (wasShown) {
        Region area;
        area.Add(covered);
        Expose(beneath, area);
    }
    State& s = S();
    after.wasActive = s.active == window;
    if (s.focus && IsInSubtree(s.focus, window)) {
        after.focusInside = true;
        if (window->parent)
            after.focusTo = window->parent->shared_from_this();
    }
    return after;
}

void FinishHide(Window* window, const AfterHide& after)
{
    if (after.focusInside)
        SetFocus(after.focusTo ? after.focusTo->handle : nullptr);
    if (after.wasActive)
        ActivateNext(window);
}

void SendDestroy(const WindowRef& window)
{
    Send(window, WM_DESTROY, 0, 0);
    std::vector<WindowRef> children;
    {
        Guard lock(Mutex());
        for (Window* child : window->children)
            children.push_back(child->shared_from_this());
    }
    for (auto& child : children)
        SendDestroy(child);
}

void SendNcDestroyAndRemove(const WindowRef& window)
{
    std::vector<WindowRef> children;
    {
        Guard lock(Mutex());
        for (Window* child : window->children)
            children.push_back(child->shared_from_this());
    }
    for (auto& child : children)
        SendNcDestroyAndRemove(child);
    {
        Guard lock(Mutex());
        if (window->dead)
            return;
    }
    Send(window, WM_NCDESTROY, 0, 0);
    Guard lock(Mutex());
    if (!window->dead)
        RemoveLocked(window.get());
}

LONG_PTR ReadExtra(const std::vector<BYTE>& extra, int index, size_t size)
{
    if (index < 0 || size_t(index) + size > extra.size())
        return 0;
    if (size == sizeof(LONG)) {
        LONG value;
        std::memcpy(&value, extra.data() + index, sizeof value);
        return value;
    }
    LONG_PTR value;
    std::memcpy(&value, extra.data() + index, sizeof value);
    return value;
}

bool WriteExtra(std::vector<BYTE>& extra, int index, size_t size, LONG_PTR value)
{
    if (index < 0 || size_t(index) + size > extra.size())
        return false;
    if (size == sizeof(LONG)) {
        LONG v = LONG(value);
        std::memcpy(extra.data() + index, &v, sizeof v);
    } else {
        std::memcpy(extra.data() + index, &value, sizeof value);
    }
    return true;
}

LONG_PTR GetLongLocked(Window* window, int index, size_t size)
{
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_ID: return window->id;
    case GWL_STYLE: return LONG(window->style);
    case GWL_EXSTYLE: return LONG(window->exStyle);
    case GWLP_USERDATA: return window->userData;
    default:
        if (index >= 0 && size_t(index) + size <= window->extra.size())
            return ReadExtra(window->extra, index, size);
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR SetLongLocked(Window* window, int index, size_t size, LONG_PTR value)
{
    LONG_PTR old = GetLongLocked(window, index, size);
    switch (index) {
    case GWLP_WNDPROC: window->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_ID: window->id = value; break;
    case GWL_STYLE: window->style = DWORD(value); break;
    case GWL_EXSTYLE: window->exStyle = DWORD(value); break;
    case GWLP_USERDATA: window->userData = value; break;
    default:
        if (!WriteExtra(window->extra, index, size, value)) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        break;
    }
    return old;
}

ULONG_PTR GetClassLongLocked(WindowClass& cls, int index, size_t size)
{
    switch (index) {
    case GCL_STYLE: return cls.style;
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(cls.cursor);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(cls.background);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(cls.icon);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(cls.proc);
    default:
        if (index >= 0 && size_t(index) + size <= cls.extra.size())
            return ULONG_PTR(ReadExtra(cls.extra, index, size));
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

ULONG_PTR SetClassLongLocked(WindowClass& cls, int index, size_t size, LONG_PTR value)
{
    const ULONG_PTR old = GetClassLongLocked(cls, index, size);
    switch (index) {
    case GCL_STYLE: cls.style = UINT(value); break;
    case GCLP_HCURSOR: cls.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HBRBACKGROUND: cls.background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HICON: cls.icon = reinterpret_cast<HICON>(value); break;
    case GCLP_WNDPROC: cls.proc = reinterpret_cast<WNDPROC>(value); break;
    default:
        if (!WriteExtra(cls.extra, index, size, value)) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        break;
    }
    return old;
}

Window* FindOrFail(HWND hwnd)
{
    Window* window = Find(hwnd);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

// Asks a window of this thread whether the point falls through it. Windows of other threads
// are not asked: they might not be reading their messages, and input must not wait for them.
bool LooksThrough(const WindowRef& window, POINT point, Guard& lock)
{
    if (!IsOwnThread(window.get()))
        return false;
    lock.unlock();
    const LRESULT hit = Send(window, WM_NCHITTEST, 0, MAKELPARAM(WORD(point.x), WORD(point.y)));
    lock.lock();
    return hit == HTTRANSPARENT;
}

// The windows of 'windows' under the point that may take it, top first.
std::vector<WindowRef> Candidates(const std::vector<Window*>& windows, POINT point, bool children)
{
    std::vector<WindowRef> out;
    for (Window* w : windows) {
        if (!(w->style & WS_VISIBLE) || (children && (w->style & WS_DISABLED)))
            continue;
        const RECT r = ScreenRect(w);
        if (PtInRect(&r, point))
            out.push_back(w->shared_from_this());
    }
    return out;
}

// Children first, top first; a window that answers HTTRANSPARENT (a group box, a plain
// static) lets the point through to the siblings beneath it.
Window* HitIn(const WindowRef& window, POINT point, Guard& lock)
{
    for (const WindowRef& child : Candidates(window->children, point, true))
        if (!child->dead)
            if (Window* hit = HitIn(child, point, lock))
                return hit;
    if (window->dead || LooksThrough(window, point, lock) || window->dead)
        return nullptr;
    return window.get();
}

}  // namespace

Window* HitTest(POINT point, Guard& lock)
{
    for (const WindowRef& top : Candidates(S().topLevels, point, false)) {
        if (top->dead)
            continue;
        // A disabled top-level window takes the input and drops it.
        if (top->style & WS_DISABLED)
            return nullptr;
        if (Window* hit = HitIn(top, point, lock))
            return hit;
    }
    return nullptr;
}

Window* Find(HWND handle)
{
    auto& windows = S().windows;
    auto found = windows.find(reinterpret_cast<uintptr_t>(handle));
    if (found == windows.end() || found->second->dead)
        return nullptr;
    return found->second.get();
}

WindowRef Ref(Window* window)
{
    return window ? window->shared_from_this() : nullptr;
}

bool IsVisibleLocked(const Window* window)
{
    for (const Window* w = window; w; w = w->parent)
        if (!(w->style & WS_VISIBLE))
            return false;
    return true;
}

bool IsOwnThread(const Window* window)
{
    return window->queue->thread == std::this_thread::get_id();
}

POINT ClientOrigin(const Window* window)
{
    POINT origin{0, 0};
    for (const Window* w = window; w; w = w->parent) {
        origin.x += w->rect.left;
        origin.y += w->rect.top;
    }
    return origin;
}

RECT ScreenRect(const Window* window)
{
    const POINT origin = ClientOrigin(window);
    return RECT{origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()};
}

Window* TopLevelOf(Window* window)
{
    while (window && window->parent)
        window = window->parent;
    return window;
}

bool IsInSubtree(const Window* window, const Window* root)
{
    for (const Window* w = window; w; w = w->parent)
        if (w == root)
            return true;
    return false;
}

static Window* FindPaintIn(Window* window, const Queue& queue, HWND filter)
{
    if (!(window->style & WS_VISIBLE))
        return nullptr;
    if (window->queue.get() == &queue && !window->update.IsEmpty() && (!filter || filter == window->handle))
        return window;
    for (Window* child : window->children)
        if (Window* found = FindPaintIn(child, queue, filter))
            return found;
    return nullptr;
}

Window* FindWindowToPaint(const Queue& queue, HWND filter)
{
    for (Window* top : S().topLevels)
        if (Window* found = FindPaintIn(top, queue, filter))
            return found;
    return nullptr;
}

void ForgetQueueWindows(Queue& queue)
{
    std::vector<WindowRef> mine;
    for (auto& entry : S().windows)
        if (entry.second->queue.get() == &queue)
            mine.push_back(entry.second);
    for (auto& window : mine)
        if (!window->dead)
            RemoveSubtreeSilently(window.get());
}

void ResetTree()
{
    State& s = S();
    for (auto& entry : s.windows)
        entry.second->dead = true;
    s.windows.clear();
    s.topLevels.clear();
    s.classes.clear();
    s.capture = s.focus = s.active = nullptr;
    for (auto& weak : s.queues) {
        if (auto queue = weak.lock()) {
            queue->posted.clear();
            queue->timers.clear();
            queue->quit = false;
            queue->lastDown = 0;
            for (auto& sent : queue->incoming) {
                sent->done = true;
                if (sent->sender)
                    sent->sender->wake.notify_all();
            }
            queue->incoming.clear();
        }
    }
}

}  // namespace ui

using namespace ui;

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName || IS_INTRESOURCE(windowClass->lpszClassName) ||
        !*windowClass->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Guard lock(Mutex());
    const std::string key = ClassKey(windowClass->lpszClassName);
    if (S().classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = windowClass->lpszClassName;
    cls->atom = S().nextAtom++;
    cls->style = windowClass->style;
    cls->proc = windowClass->lpfnWndProc;
    cls->classExtra = std::max(0, windowClass->cbClsExtra);
    cls->windowExtra = std::max(0, windowClass->cbWndExtra);
    cls->instance = windowClass->hInstance;
    cls->icon = windowClass->hIcon;
    cls->cursor = windowClass->hCursor;
    cls->background = windowClass->hbrBackground;
    cls->extra.assign(size_t(cls->classExtra), 0);
    S().classes[key] = cls;
    return cls->atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    Guard lock(Mutex());
    auto cls = FindClass(className);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    for (auto& entry : S().windows) {
        if (entry.second->cls == cls && !entry.second->dead) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    }
    S().classes.erase(ClassKey(cls->name.c_str()));
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, LPWNDCLASSA windowClass)
{
    Guard lock(Mutex());
    auto cls = FindClass(className);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (windowClass) {
        windowClass->style = cls->style;
        windowClass->lpfnWndProc = cls->proc;
        windowClass->cbClsExtra = cls->classExtra;
        windowClass->cbWndExtra = cls->windowExtra;
        windowClass->hInstance = cls->instance;
        windowClass->hIcon = cls->icon;
        windowClass->hCursor = cls->cursor;
        windowClass->hbrBackground = cls->background;
        windowClass->lpszMenuName = nullptr;
        windowClass->lpszClassName = IS_INTRESOURCE(className) ? cls->name.c_str() : className;
    }
    return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    WindowRef window;
    {
        Guard lock(Mutex());
        auto cls = FindClass(className);
        if (!cls) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        Window* parentWindow = nullptr;
        if (parent) {
            parentWindow = Find(parent);
            if (!parentWindow) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
        }
        if ((style & WS_CHILD) && !parentWindow) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        window = std::make_shared<Window>();
        State& s = S();
        window->handle = reinterpret_cast<HWND>(s.nextHandle);
        s.nextHandle += 4;
        window->cls = cls;
        window->proc = cls->proc;
        window->style = style & ~DWORD(WS_VISIBLE);
        window->exStyle = exStyle;
        window->title = windowName ? windowName : "";
        window->instance = instance;
        window->extra.assign(size_t(cls->windowExtra), 0);
        window->queue = CurrentQueue();
        if (x == CW_USEDEFAULT) {
            x = 0;
            y = 0;
        }
        if (width == CW_USEDEFAULT) {
            const SIZE desktop = DesktopGetSize();
            width = (style & WS_CHILD) ? 0 : desktop.cx;
            height = (style & WS_CHILD) ? 0 : desktop.cy;
        }
        window->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
        if (style & WS_CHILD) {
            window->parent = parentWindow;
            window->id = reinterpret_cast<LONG_PTR>(menu);
            parentWindow->children.insert(parentWindow->children.begin(), window.get());
        } else {
            window->owner = parentWindow ? TopLevelOf(parentWindow) : nullptr;
            auto& tops = s.topLevels;
            tops.insert(tops.begin() + std::ptrdiff_t(TopIndex(tops, window.get())), window.get());
        }
        s.windows[reinterpret_cast<uintptr_t>(window->handle)] = window;
    }
    const HWND hwnd = window->handle;
    CREATESTRUCTA create{param, instance, menu, parent, std::max(0, height), std::max(0, width), y, x, LONG(style),
                         windowName, className, exStyle};
    if (!Send(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
        Send(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd)
{
    WindowRef window;
    std::vector<WindowRef> owned;
    {
        Guard lock(Mutex());
        Window* found = FindOrFail(hwnd);
        if (!found)
            return FALSE;
        if (!IsOwnThread(found)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (found->destroying)
            return TRUE;
        found->destroying = true;
        window = found->shared_from_this();
        for (Window* top : S().topLevels)
            if (top->owner == found)
                owned.push_back(top->shared_from_this());
    }
    for (auto& w : owned)
        DestroyWindow(w->handle);

    AfterHide afterHide;
    bool captureInside;
    {
        Guard lock(Mutex());
        if (window->style & WS_VISIBLE)
            afterHide = HideLocked(window.get());
        captureInside = S().capture && IsInSubtree(S().capture, window.get());
    }
    if (captureInside)
        ReleaseCapture();
    FinishHide(window.get(), afterHide);
    {
        Guard lock(Mutex());
        afterHide.focusInside = S().focus && IsInSubtree(S().focus, window.get());
    }
    if (afterHide.focusInside)
        SetFocus(nullptr);
    ActivateNext(window.get());

    SendDestroy(window);
    SendNcDestroyAndRemove(window);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    Guard lock(Mutex());
    return Find(hwnd) != nullptr;
}

LRESULT CALLBACK DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_PAINT: {
        WindowRef window;
        bool erase;
        {
            Guard lock(Mutex());
            Window* found = Find(hwnd);
            if (!found)
                return 0;
            window = found->shared_from_this();
            erase = found->erase;
            found->erase = false;
        }
        if (erase)
            Send(window, WM_ERASEBKGND, 0, 0);
        Guard lock(Mutex());
        window->update.Clear();
        return 0;
    }
    case WM_ERASEBKGND:
        return 0;  // no brushes here: nothing is erased
    case WM_SETCURSOR: {
        WindowRef parent;
        HCURSOR cursor = nullptr;
        {
            Guard lock(Mutex());
            Window* found = Find(hwnd);
            if (!found)
                return FALSE;
            if (found->IsChild() && found->parent)
                parent = found->parent->shared_from_this();
            cursor = found->cls->cursor;
        }
        if (parent && Send(parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (SHORT(LOWORD(lParam)) == HTCLIENT && cursor) {
            SetCursor(cursor);
            return TRUE;
        }
        return FALSE;
    }
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            bool focusInside;
            {
                Guard lock(Mutex());
                Window* found = Find(hwnd);
                if (!found)
                    return 0;
                focusInside = S().focus && IsInSubtree(S().focus, found);
            }
            if (!focusInside)
                SetFocus(hwnd);
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    default:
        return 0;
    }
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index)
{
    Guard lock(Mutex());
    Window* window = FindOrFail(hwnd);
    return window ? GetLongLocked(window, index, sizeof(LONG_PTR)) : 0;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value)
{
    LONG_PTR previous;
    {
        Guard lock(Mutex());
        Window* window = FindOrFail(hwnd);
        if (!window)
            return 0;
        previous = SetLongLocked(window, index, sizeof(LONG_PTR), value);
    }
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        WindowChanged(hwnd);
    return previous;
}

LONG GetWindowLongA(HWND hwnd, int index)
{
    Guard lock(Mutex());
    Window* window = FindOrFail(hwnd);
    if (!window)
        return 0;
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE) {
        // Pointers do not fit 32 bits: only the pointer-sized form reaches them.
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return LONG(GetLongLocked(window, index, sizeof(LONG)));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value)
{
    LONG previous;
    {
        Guard lock(Mutex());
        Window* window = FindOrFail(hwnd);
        if (!window)
            return 0;
        if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        if (index != GWL_STYLE && index != GWL_EXSTYLE)
            return LONG(SetLongLocked(window, index, sizeof(LONG), value));
        previous = LONG(SetLongLocked(window, index, sizeof(LONG), LONG_PTR(DWORD(value))));
    }
    WindowChanged(hwnd);
    return previous;
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index)
{
    Guard lock(Mutex());
    Window* window = FindOrFail(hwnd);
    return window ? GetClassLongLocked(*window->cls, index, sizeof(LONG_PTR)) : 0;
}

ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value)
{
    Guard lock(Mutex());
    Window* window = FindOrFail(hwnd);
    return window ? SetClassLongLocked(*window->cls, index, sizeof(LONG_PTR), value) : 0;
}

DWORD GetClassLongA(HWND hwnd, int index)
{
    Guard lock(Mutex());
    Window* window = FindOrFail(hwnd);
    return window ? DWORD(GetClassLongLocked(*window->cls, index, sizeof(LONG))) : 0;
}

DWORD SetClassLongA(HWND hwnd, int index, LONG value)
{
    Guard lock(Mutex());
    Window* window = FindOrFail(hwnd);
    if (!window)
        return 0;
    // A cursor, icon or brush given through the 32-bit form can only be null or a small
    // value; the style is kept as its bits.
    const LONG_PTR wide = index == GCL_STYLE ? LONG_PTR(DWORD(value)) : LONG_PTR(value);
    return DWORD(SetClassLongLocked(*window->cls, index, sizeof(LONG), wide));
}

HWND GetParent(HWND hwnd)
{
    Guard lock(Mutex());
    Window* window = FindOrFail(hwnd);
    if (!window)
        return nullptr;
    if (window->IsChild())
        return window->parent ? window->parent->handle : nullptr;
    return window->owner ? window->owner->handle : nullptr;
}

HWND GetDlgItem(HWND parent, int id)
{
    Guard lock(Mutex());
    Window* window = FindOrFail(parent);
    if (!window)
        return nullptr;
    for (Window* child : window->children)
        if (!child->dead && int(child->id) == id)
            return child->handle;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    Guard lock(Mutex());
    Window* window = FindOrFail(hwnd);
    if (!window || !window->IsChild())
        return 0;
    return int(window->id);
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    Guard lock(Mutex());
    Window* window = Find(hwnd);
    Window* ancestor = Find(parent);
    if (!window || !ancestor)
        return FALSE;
    for (Window* w = window; w && w->IsChild(); w = w->parent)
        if (w->parent == ancestor)
            return TRUE;
    return FALSE;
}

HWND GetDesktopWindow()
{
    return kDesktopHandle;
}

HWND GetWindow(HWND hwnd, UINT command)
{
    Guard lock(Mutex());
    if (hwnd == kDesktopHandle) {
        if (command == GW_CHILD)
            return S().topLevels.empty() ? nullptr : S().topLevels.front()->handle;
        if (command == GW_HWNDNEXT)
            return nullptr;
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Window* window = FindOrFail(hwnd);
    if (!window)
        return nullptr;
    switch (command) {
    case GW_CHILD:
        return window->children.empty() ? nullptr : window->children.front()->handle;
    case GW_HWNDNEXT: {
        const auto& siblings = Siblings(window);
        const size_t index = IndexOf(siblings, window);
        return index + 1 < siblings.size() ? siblings[index + 1]->handle : nullptr;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text)
{
    {
        Guard lock(Mutex());
        Window* window = FindOrFail(hwnd);
        if (!window)
            return FALSE;
        window->title = text ? text : "";
    }
    WindowChanged(hwnd);
    return TRUE;
}

int GetWindowTextA(HWND hwnd, LPSTR text, int maxCount)
{
    if (!text || maxCount <= 0)
        return 0;
    Guard lock(Mutex());
    text[0] = '\0';
    if (hwnd == kDesktopHandle)
        return 0;
    Window* window = FindOrFail(hwnd);
    if (!window)
        return 0;
    const size_t count = std::min(window->title.size(), size_t(maxCount - 1));
    memcpy(text, window->title.data(), count);
    text[count] = '\0';
    return int(count);
}

int GetWindowTextLengthA(HWND hwnd)
{
    Guard lock(Mutex());
    if (hwnd == kDesktopHandle)
        return 0;
    Window* window = FindOrFail(hwnd);
    return window ? int(window->title.size()) : 0;
}

BOOL ShowWindow(HWND hwnd, int command)
{
    WindowRef window;
    bool wasVisible;
    bool activate = false;
    AfterHide afterHide;
    {
        Guard lock(Mutex());
        Window* found = FindOrFail(hwnd);
        if (!found)
            return FALSE;
        window = found->shared_from_this();
        wasVisible = (found->style & WS_VISIBLE) != 0;
        if (command == SW_HIDE) {
            if (!wasVisible)
                return FALSE;
            afterHide = HideLocked(found);
        } else {
            if (!wasVisible) {
                found->style |= WS_VISIBLE;
                InvalidateSubtreeLocked(found);
            }
            activate = !found->IsChild() && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                       command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE &&
                       command != SW_SHOWMINIMIZED;
        }
    }
    if (command == SW_HIDE)
        FinishHide(window.get(), afterHide);
    else if (activate)
        Activate(window, true);
    WindowChanged(hwnd);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    Guard lock(Mutex());
    Window* window = Find(hwnd);
    return window && IsVisibleLocked(window);
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WindowRef window;
    bool wasDisabled;
    {
        Guard lock(Mutex());
        Window* found = FindOrFail(hwnd);
        if (!found)
            return FALSE;
        window = found->shared_from_this();
        wasDisabled = (found->style & WS_DISABLED) != 0;
        if (bool(enable) != wasDisabled)
            return wasDisabled;
        if (enable)
            found->style &= ~DWORD(WS_DISABLED);
    }
    if (!enable) {
        Send(window, WM_CANCELMODE, 0, 0);
        bool focusInside;
        {
            Guard lock(Mutex());
            if (window->dead)
                return wasDisabled;
            window->style |= WS_DISABLED;
            focusInside = S().focus && IsInSubtree(S().focus, window.get());
        }
        if (focusInside)
            SetFocus(nullptr);
    }
    Send(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    WindowChanged(hwnd);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Guard lock(Mutex());
    Window* window = Find(hwnd);
    return window && !(window->style & WS_DISABLED);
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    WindowRef window;
    AfterHide afterHide;
    bool activate = false;
    {
        Guard lock(Mutex());
        Window* found = FindOrFail(hwnd);
        if (!found)
            return FALSE;
        window = found->shared_from_this();
        const bool redraw = !(flags & SWP_NOREDRAW);
        const bool shown = IsVisibleLocked(found);
        const RECT oldScreen = VisibleScreenRect(found);
        std::vector<Window*> beneath = shown ? Beneath(found) : std::vector<Window*>{};
        const RECT oldRect = found->rect;
        const LONG oldWidth = found->Width();
        const LONG oldHeight = found->Height();

        RECT r = found->rect;
        if (!(flags & SWP_NOMOVE)) {
            r.right = x + (r.right - r.left);
            r.bottom = y + (r.bottom - r.top);
            r.left = x;
            r.top = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            r.right = r.left + std::max(0, width);
            r.bottom = r.top + std::max(0, height);
        }
        found->rect = r;
        const bool sized = found->Width() != oldWidth || found->Height() != oldHeight;
        if (!(flags & SWP_NOZORDER))
            ReorderLocked(found, insertAfter, redraw);

        if (flags & SWP_HIDEWINDOW) {
            if (found->style & WS_VISIBLE) {
                // It uncovers where it was shown, not where it goes.
                const RECT moved = found->rect;
                found->rect = oldRect;
                afterHide = HideLocked(found);
                found->rect = moved;
            }
        } else if (shown && redraw) {
            Region uncovered;
            uncovered.Add(oldScreen);
            uncovered.Subtract(VisibleScreenRect(found));
            Expose(beneath, uncovered);
            if (sized)
                InvalidateLocked(found, nullptr, true);
        }
        if ((flags & SWP_SHOWWINDOW) && !(found->style & WS_VISIBLE)) {
            found->style |= WS_VISIBLE;
            InvalidateSubtreeLocked(found);
        }
        activate = !(flags & SWP_NOACTIVATE) && !found->IsChild() && (found->style & WS_VISIBLE);
    }
    if (flags & SWP_HIDEWINDOW)
        FinishHide(window.get(), afterHide);
    if (activate)
        Activate(window, (flags & SWP_NOZORDER) != 0);
    WindowChanged(hwnd);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    Guard lock(Mutex());
    Window* window = FindOrFail(hwnd);
    if (!window || !rect)
        return FALSE;
    *rect = ScreenRect(window);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    Guard lock(Mutex());
    Window* window = FindOrFail(hwnd);
    if (!window || !rect)
        return FALSE;
    *rect = RECT{0, 0, window->Width(), window->Height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    Guard lock(Mutex());
    Window* window = FindOrFail(hwnd);
    if (!window || !point)
        return FALSE;
    const POINT origin = ClientOrigin(window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    Guard lock(Mutex());
    Window* window = FindOrFail(hwnd);
    if (!window || !point)
        return FALSE;
    const POINT origin = ClientOrigin(window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    Guard lock(Mutex());
    POINT a{0, 0};
    POINT b{0, 0};
    if (from) {
        Window* window = FindOrFail(from);
        if (!window)
            return 0;
        a = ClientOrigin(window);
    }
    if (to) {
        Window* window = FindOrFail(to);
        if (!window)
            return 0;
        b = ClientOrigin(window);
    }
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(WORD(dx), WORD(dy));
}

HWND WindowFromPoint(POINT point)
{
    Guard lock(Mutex());
    Window* window = HitTest(point, lock);
    return window ? window->handle : nullptr;
}

HWND SetActiveWindow(HWND hwnd)
{
    WindowRef window;
    HWND previous;
    {
        Guard lock(Mutex());
        previous = S().active ? S().active->handle : nullptr;
        if (hwnd) {
            Window* found = FindOrFail(hwnd);
            if (!found)
                return nullptr;
            window = TopLevelOf(found)->shared_from_this();
        }
    }
    Activate(window, true);
    return previous;
}

HWND GetActiveWindow()
{
    Guard lock(Mutex());
    return S().active ? S().active->handle : nullptr;
}

HWND SetFocus(HWND hwnd)
{
    WindowRef target;
    WindowRef top;
    {
        Guard lock(Mutex());
        if (hwnd) {
            Window* found = FindOrFail(hwnd);
            if (!found || (found->style & WS_DISABLED))
                return nullptr;
            target = found->shared_from_this();
            Window* t = TopLevelOf(found);
            if (S().active != t)
                top = t->shared_from_this();
        }
    }
    if (top)
        Activate(top, true);
    WindowRef previous;
    {
        Guard lock(Mutex());
        if (target && target->dead)
            return nullptr;
        Window* current = S().focus;
        if (current == target.get())
            return hwnd;
        previous = Ref(current);
        S().focus = target.get();
    }
    if (previous)
        Send(previous, WM_KILLFOCUS, WPARAM(hwnd), 0);
    if (target)
        Send(target, WM_SETFOCUS, WPARAM(previous ? previous->handle : nullptr), 0);
    if (previous)
        WindowChanged(previous->handle);
    WindowChanged(hwnd);
    return previous ? previous->handle : nullptr;
}

HWND GetFocus()
{
    Guard lock(Mutex());
    return S().focus ? S().focus->handle : nullptr;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    Guard lock(Mutex());
    if (!hwnd) {
        for (Window* top : S().topLevels)
            InvalidateSubtreeLocked(top);
        return TRUE;
    }
    Window* window = FindOrFail(hwnd);
    if (!window)
        return FALSE;
    InvalidateLocked(window, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    Guard lock(Mutex());
    Window* window = FindOrFail(hwnd);
    if (!window)
        return FALSE;
    if (rect)
        window->update.Subtract(*rect);
    else
        window->update.Clear();
    if (window->update.IsEmpty())
        window->erase = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    WindowRef window;
    bool sendErase;
    {
        Guard lock(Mutex());
        Window* found = FindOrFail(hwnd);
        if (!found)
            return FALSE;
        window = found->shared_from_this();
        sendErase = erase && found->erase && !found->update.IsEmpty();
        if (sendErase)
            found->erase = false;
    }
    if (sendErase)
        Send(window, WM_ERASEBKGND, 0, 0);
    Guard lock(Mutex());
    const RECT bounds = window->update.Bounds();
    if (rect)
        *rect = bounds;
    return !IsRectEmpty(&bounds);
}

static void UpdateTree(const WindowRef& window)
{
    bool paint;
    {
        Guard lock(Mutex());
        paint = !window->dead && IsVisibleLocked(window.get()) && !window->update.IsEmpty();
    }
    if (paint)
        Send(window, WM_PAINT, 0, 0);
    std::vector<WindowRef> children;
    {
        Guard lock(Mutex());
        if (window->dead)
            return;
        for (Window* child : window->children)
            children.push_back(child->shared_from_this());
    }
    for (auto& child : children)
        UpdateTree(child);
}

BOOL UpdateWindow(HWND hwnd)
{
    WindowRef window;
    {
        Guard lock(Mutex());
        Window* found = FindOrFail(hwnd);
        if (!found)
            return FALSE;
        window = found->shared_from_this();
    }
    UpdateTree(window);
    return TRUE;
}

int GetSystemMetrics(int index)
{
    const SIZE size = DesktopGetSize();
    switch (index) {
    case SM_CXSCREEN: return size.cx;
    case SM_CYSCREEN: return size.cy;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL:
    case SM_CYVTHUMB: case SM_CXHTHUMB:
        return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    default: return 0;
    }
}
