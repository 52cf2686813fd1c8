#include "platform/mfc/Wnd.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/mfc/WinApp.h"

IMPLEMENT_DYNCREATE(CWnd, CObject)

CDC* (*CWnd::s_dcFromHandle)(HDC) = nullptr;

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

// Never destroyed: windows may still go away while the process exits.
std::mutex& MapMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::unordered_map<HWND, CWnd*>& PermanentMap()
{
    static auto* map = new std::unordered_map<HWND, CWnd*>;
    return *map;
}

// Wrappers of windows that no object owns, per thread, so no other thread deletes them.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& TempMap()
{
    thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

// The message this thread's procedure is handling, for Default.
thread_local MSG t_current{};
// The object whose window CreateEx is making, until its first message binds it.
thread_local CWnd* t_creating = nullptr;

LRESULT CallWindowObject(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const MSG outer = t_current;
    t_current = MSG{hwnd, message, wParam, lParam, 0, {}};
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    t_current = outer;
    return result;
}

LPCTSTR RegisteredName(const std::string& name)
{
    static auto* names = new std::set<std::string>;
    std::lock_guard<std::mutex> lock(MapMutex());
    return names->insert(name).first->c_str();
}

LPCTSTR RegisterClassOnce(const char* name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    WNDCLASSA existing;
    if (GetClassInfoA(nullptr, name, &existing))
        return name;
    WNDCLASSA cls{};
    cls.style = style;
    cls.lpfnWndProc = AfxWndProc;
    cls.hInstance = AfxGetInstanceHandle();
    cls.hCursor = cursor;
    cls.hbrBackground = background;
    cls.hIcon = icon;
    cls.lpszClassName = name;
    // Another thread may have registered it meanwhile: that one serves as well.
    RegisterClassA(&cls);
    return name;
}

LPCTSTR DefaultClass()
{
    static LPCTSTR name = RegisteredName("AfxWnd");
    return RegisterClassOnce(name, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursorA(nullptr, IDC_ARROW), nullptr,
                             nullptr);
}

}  // namespace

// The control's object, when the control is a child of this window and has one, gets the
// notification first.
BOOL CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (!child || child == m_hWnd || ::GetParent(child) != m_hWnd)
        return FALSE;
    CWnd* control = FromHandlePermanent(child);
    return control && control->OnChildNotify(message, wParam, lParam, result);
}

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd && message == WM_NCCREATE && t_creating) {
        wnd = t_creating;
        t_creating = nullptr;
        wnd->Attach(hwnd);
    }
    if (!wnd)
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    return CallWindowObject(wnd, hwnd, message, wParam, lParam);
}

LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    char name[96];
    std::snprintf(name, sizeof name, "AfxWnd:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    return RegisterClassOnce(RegisteredName(name), classStyle, cursor, background, icon);
}

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr), m_alive(std::make_shared<bool>(true)) {}

CWnd::CWnd(HWND placement) : m_hWnd(placement), m_pfnSuper(nullptr), m_alive(std::make_shared<bool>(true)) {}

CWnd::~CWnd()
{
    if (m_hWnd && IsOwner()) {
        // The derived parts are gone already: the destruction's messages reach CWnd's handlers.
        CWnd::DestroyWindow();
        if (m_hWnd) {
            // Not destroyed (another thread's window): it must not reach this object again.
            if (m_pfnSuper)
                ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
            Detach();
        }
    }
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    *m_alive = false;
}

bool CWnd::IsOwner() const
{
    return m_hWnd && FromHandlePermanent(m_hWnd) == this;
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    if (!window)
        return nullptr;
    std::lock_guard<std::mutex> lock(MapMutex());
    auto found = PermanentMap().find(window);
    return found == PermanentMap().end() ? nullptr : found->second;
}

CWnd* CWnd::FromHandle(HWND window)
{
    if (CWnd* owner = FromHandlePermanent(window))
        return owner;
    if (!window || !::IsWindow(window))
        return nullptr;
    auto& temps = TempMap();
    auto found = temps.find(window);
    if (found != temps.end())
        return found->second.get();
    auto wrapper = std::make_unique<CWnd>();
    wrapper->m_hWnd = window;
    CWnd* result = wrapper.get();
    temps.emplace(window, std::move(wrapper));
    return result;
}

void CWnd::DeleteTempMap()
{
    // Moved out first: a destructor that reaches FromHandle must not see a map being cleared.
    auto doomed = std::move(TempMap());
    TempMap().clear();
    doomed.clear();
}

BOOL CWnd::Attach(HWND window)
{
    if (!window || m_hWnd)
        return FALSE;
    std::lock_guard<std::mutex> lock(MapMutex());
    if (!PermanentMap().emplace(window, this).second)
        return FALSE;
    m_hWnd = window;
    return TRUE;
}

HWND CWnd::Detach()
{
    const HWND window = m_hWnd;
    if (window) {
        std::lock_guard<std::mutex> lock(MapMutex());
        auto found = PermanentMap().find(window);
        if (found != PermanentMap().end() && found->second == this)
            PermanentMap().erase(found);
    }
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window)
{
    if (!::IsWindow(window) || !Attach(window))
        return FALSE;
    const WNDPROC old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    m_pfnSuper = old == &AfxWndProc ? nullptr : old;
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!parent)
        return FALSE;
    const HWND item = ::GetDlgItem(parent->m_hWnd, int(id));
    return item ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd)
        return nullptr;
    // Without a former procedure the window's own was AfxWndProc already: it stays.
    if (m_pfnSuper)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    if (m_hWnd)
        return FALSE;
    if (!className)
        className = DefaultClass();
    const std::shared_ptr<bool> alive = m_alive;
    CWnd* const outer = t_creating;
    t_creating = this;
    const HWND window = ::CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent,
                                          idOrMenu, AfxGetInstanceHandle(), param);
    const bool bound = t_creating != this;
    t_creating = outer;
    if (!*alive)
        return FALSE;  // a failed creation's PostNcDestroy deleted the object
    if (!window) {
        if (!bound)
            PostNcDestroy();  // no message came, so nothing else told the object
        return FALSE;
    }
    if (!bound && !SubclassWindow(window))
        return FALSE;
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    const HWND window = m_hWnd;
    const bool owner = IsOwner();
    const std::shared_ptr<bool> alive = m_alive;
    const BOOL result = ::DestroyWindow(window);
    if (!*alive)
        return result;  // PostNcDestroy deleted the object
    if (m_hWnd == window && (!owner || !::IsWindow(window))) {
        // A wrapper, or a window gone without its WM_NCDESTROY reaching this object.
        if (owner)
            Detach();
        else
            m_hWnd = nullptr;
    }
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::shared_ptr<bool> alive = m_alive;
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result))
        return result;
    if (!*alive)
        return result;  // the handler deleted this object
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam);
}

// After a handler returns, nothing here touches the object: the handler may have deleted it.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const UINT flags = UINT(wParam);
    *result = 0;
    switch (message) {
    case WM_CREATE: *result = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); return TRUE;
    case WM_DESTROY: OnDestroy(); return TRUE;
    case WM_NCDESTROY: OnNcDestroy(); return TRUE;
    case WM_PAINT: OnPaint(); return TRUE;
    case WM_ERASEBKGND:
        *result = OnEraseBkgnd(wParam && s_dcFromHandle ? s_dcFromHandle(reinterpret_cast<HDC>(wParam)) : nullptr);
        return TRUE;
    case WM_TIMER: OnTimer(UINT_PTR(wParam)); return TRUE;
    case WM_MOUSEMOVE: OnMouseMove(flags, point); return TRUE;
    case WM_LBUTTONDOWN: OnLButtonDown(flags, point); return TRUE;
    case WM_LBUTTONUP: OnLButtonUp(flags, point); return TRUE;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, point); return TRUE;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, point); return TRUE;
    case WM_RBUTTONUP: OnRButtonUp(flags, point); return TRUE;
    case WM_SETCURSOR:
        *result = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    case WM_CHAR: OnChar(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_KEYDOWN: OnKeyDown(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_KEYUP: OnKeyUp(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_CAPTURECHANGED: OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam))); return TRUE;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
        return TRUE;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;
    case WM_CLOSE: OnClose(); return TRUE;
    case WM_SIZE: OnSize(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_SIZING:
        OnSizing(UINT(wParam), reinterpret_cast<LPRECT>(lParam));
        *result = TRUE;
        return TRUE;
    case WM_ENABLE: OnEnable(BOOL(wParam)); return TRUE;
    case WM_NCHITTEST: *result = OnNcHitTest(point); return TRUE;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return TRUE;
    case WM_DRAWITEM:
        if (lParam && ReflectToChild(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem, message, wParam, lParam,
                                     result))
            return TRUE;
        OnDrawItem(int(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *result = TRUE;
        return TRUE;
    case WM_NOTIFY: {
        if (lParam && ReflectToChild(reinterpret_cast<LPNMHDR>(lParam)->hwndFrom, message, wParam, lParam, result))
            return TRUE;
        return OnNotify(wParam, lParam, result);
    }
    case WM_COMMAND:
        // A control's notification goes back to the control first.
        if (lParam && ReflectToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, result))
            return TRUE;
        if (OnCommand(wParam, lParam)) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CWnd::OnCommand(WPARAM, LPARAM)
{
    return FALSE;
}

namespace {

BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags)
{
    const DWORD old = DWORD(::GetWindowLongA(hwnd, index));
    const DWORD fresh = (old & ~remove) | add;
    if (fresh == old)
        return FALSE;
    ::SetWindowLongA(hwnd, index, LONG(fresh));
    if (flags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    return ModifyLong(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* message)
{
    for (HWND hwnd = message ? message->hwnd : nullptr; hwnd; hwnd = ::GetParent(hwnd)) {
        if (CWnd* wnd = FromHandlePermanent(hwnd)) {
            const std::shared_ptr<bool> alive = wnd->m_alive;
            if (wnd->PreTranslateMessage(message))
                return TRUE;
            if (!*alive)
                return TRUE;  // the object went away while it looked at the message
        }
        if (hwnd == stop)
            break;
    }
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnSizing(UINT, LPRECT)
{
    Default();
}

void CWnd::OnEnable(BOOL)
{
    Default();
}

LRESULT CWnd::OnNcHitTest(CPoint)
{
    return Default();
}

void CWnd::OnDropFiles(HDROP)
{
    Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT)
{
    Default();
}

void CWnd::PostNcDestroy() {}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    return int(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnNcDestroy()
{
    // The application's main window going away ends the program's message loop.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    Default();
    if (m_pfnSuper &&
        ::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc))
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Detach();
    PostNcDestroy();
}

void CWnd::OnPaint()
{
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return BOOL(Default());
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}

BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return BOOL(Default());
}

void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}

void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

void CWnd::OnClose()
{
    Default();
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::GetWindowText(CString& text) const
{
    const int length = ::GetWindowTextLengthA(m_hWnd);
    std::string buffer(size_t(length) + 1, '\0');
    const int copied = ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
    buffer.resize(size_t(copied));
    text = buffer.c_str();
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    return ::MessageBoxA(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}
