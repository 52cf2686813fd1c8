// CWnd: the class library's window object over a window of platform/ui.
//
// Every window class registered here has AfxWndProc as its procedure. It finds the window's
// object in the handle map and calls its WindowProc, which turns the messages below into calls
// of the virtual handlers; a class's message map is the set of handlers it overrides. A base
// handler does the default handling of the message being handled (Default), whatever
// arguments it is given. Everything else, WM_USER + n included, goes to DefWindowProc unless a
// class overrides WindowProc.
//
// A handler may destroy the window or delete the object (a screen deleted from inside its own
// OnCommand): nothing of the object is touched after a handler returns unless it still lives.
//
// Handles map to objects for the whole process. An object owns its window from Create (or
// Attach) to WM_NCDESTROY, after which PostNcDestroy runs with m_hWnd null; deleting an object
// whose window still exists destroys the window. Windows of other threads are reached by
// handle; their messages run on their own thread.
#pragma once

#include <memory>

#include "platform/mfc/Object.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"
#include "platform/ui/User.h"

class CDC;
class CFont;
WIN_DECLARE_HANDLE(HDROP);

// The procedure of every class registered through this file.
LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A window class with these fields and AfxWndProc, registered the first time it is asked for
// (and again when the window system forgot it). The name stays valid for the program's life.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);

class CWnd : public CObject {
    DECLARE_DYNCREATE(CWnd)

public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd;

    operator HWND() const { return m_hWnd; }
    // Called on an object; for a pointer that may be null test the pointer first.
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object that owns the window; for a window that no object owns, a temporary object
    // of this thread, deleted at the thread's next idle time (CWinThread::OnIdle) or when the
    // thread ends: use it at once, never keep it. Null for a null handle or one that names no
    // window.
    static CWnd* FromHandle(HWND window);
    // The owning object only, or null.
    static CWnd* FromHandlePermanent(HWND window);
    // Deletes this thread's temporary objects.
    static void DeleteTempMap();

    // Makes this object the window's owner (FALSE when it owns a window already or another
    // object owns that one); Detach gives the window up without destroying it.
    BOOL Attach(HWND window);
    HWND Detach();
    // Attach, and route the window's messages through AfxWndProc; what the handlers leave to
    // the default handling goes to the window's former procedure.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // A null class name takes the class library's own class (double clicks, redraw on
    // resize, the arrow cursor). Create makes a child window (WS_CHILD is added) with the id.
    // A class whose procedure is not AfxWndProc has its window subclassed once it exists, so
    // its WM_NCCREATE and WM_CREATE reach the class procedure only. FALSE when the window
    // could not be made (PostNcDestroy has run then).
    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    // FALSE with nothing done when the object has no window (so a second call is harmless).
    virtual BOOL DestroyWindow();

    // Messages
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the message this thread is handling now.
    LRESULT Default();
    // WM_COMMAND; TRUE when handled (the message then answers 1), else the default handling.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Last call the object gets for its window, after WM_NCDESTROY; a class whose objects
    // live on the heap by themselves deletes itself here.
    virtual void PostNcDestroy();
    // Called by SubclassWindow once the object owns the window, before its messages come
    // here (a control changes its style to owner-drawn).
    virtual void PreSubclassWindow();
    // A message a loop took from the queue, offered to the window it is for and then to its
    // parents up to the loop's own window (WalkPreTranslateTree) before it is dispatched;
    // TRUE when it has been handled.
    virtual BOOL PreTranslateMessage(MSG* message);
    static BOOL WalkPreTranslateTree(HWND stop, MSG* message);
    // A notification the parent got from this control (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM),
    // handed back to the control first; TRUE when the control took it (with *result the
    // parent's answer), so the parent's own handling does not run.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // WM_NOTIFY; TRUE when handled with the answer in *result.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Handlers. lParam's points are client coordinates; key handlers get the repeat count
    // (low word of lParam) and the flags (high word). OnEraseBkgnd gets the object of the DC
    // the message carries (see s_dcFromHandle), or null.
    virtual int OnCreate(LPCREATESTRUCT createStruct);
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    virtual void OnChar(UINT character, UINT repeatCount, UINT flags);
    virtual void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
    virtual void OnKeyUp(UINT key, UINT repeatCount, UINT flags);
    virtual void OnCaptureChanged(CWnd* window);
    virtual void OnActivate(UINT state, CWnd* other, BOOL minimized);
    virtual void OnSetFocus(CWnd* oldWindow);
    virtual void OnKillFocus(CWnd* newWindow);
    virtual void OnClose();
    virtual void OnSize(UINT type, int width, int height);
    // The proposed window rectangle (desktop coordinates) may be changed in place.
    virtual void OnSizing(UINT edge, LPRECT rect);
    virtual void OnEnable(BOOL enable);
    virtual LRESULT OnNcHitTest(CPoint point);
    virtual void OnDropFiles(HDROP drop);
    virtual void OnDrawItem(int id, LPDRAWITEMSTRUCT drawItem);

    // The layer that makes device contexts of windows gives the class library the object of
    // a DC handle through this hook (null when no such layer is linked: handlers get null).
    static CDC* (*s_dcFromHandle)(HDC dc);

    // Window operations, as the platform/ui functions of the same names.
    DWORD GetStyle() const { return DWORD(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return DWORD(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    // insertAfter: a window, or &wndTop, &wndBottom, &wndTopMost, &wndNoTopMost; null as &wndTop.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : HWND_TOP, x, y, width, height, flags);
    }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE)
    {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE)
    {
        ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(LPRECT rect) const;
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void SetRedraw(BOOL redraw = TRUE) { ::SendMessageA(m_hWnd, WM_SETREDRAW, WPARAM(redraw), 0); }
    // The previous holder. Release with ::ReleaseCapture.
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    // The window that had the focus.
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC procedure = nullptr)
    {
        return ::SetTimer(m_hWnd, id, elapse, procedure);
    }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    void SetWindowText(LPCTSTR text) { ::SetWindowTextA(m_hWnd, text); }
    int GetWindowText(LPTSTR text, int maxCount) const { return ::GetWindowTextA(m_hWnd, text, maxCount); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    // A child's parent, a top-level window's owner.
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    BOOL IsChild(const CWnd* window) const { return window && ::IsChild(m_hWnd, window->m_hWnd); }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // A null caption is the application's name.
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);
    // Style bits removed and added; with flags, SetWindowPos(flags | SWP_NOSIZE | SWP_NOMOVE
    // | SWP_NOZORDER | SWP_NOACTIVATE) follows. TRUE when the style changed.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

    // Fonts, icons, device contexts and dropped files belong to the layer that draws windows
    // (platform/dialogs defines these); a program that calls them links that layer.
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    HICON SetIcon(HICON icon, BOOL big);
    CDC* GetDC();
    int ReleaseDC(CDC* dc);
    void DragAcceptFiles(BOOL accept = TRUE);
    // Centred over the owner (or the given window), or on the screen without one.
    void CenterWindow(CWnd* alternate = nullptr);

    // Stand-ins for HWND_TOP, HWND_BOTTOM, HWND_TOPMOST and HWND_NOTOPMOST in SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

private:
    explicit CWnd(HWND placement);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool IsOwner() const;

    WNDPROC m_pfnSuper;  // the procedure before SubclassWindow, or null
    // False once the object is gone; the procedure holds a copy while a handler runs.
    std::shared_ptr<bool> m_alive;
};
