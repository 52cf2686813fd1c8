// Dialog windows: the class "#32770" and its default procedure, controls made from a table,
// and the keyboard interface of a dialog.
#include <algorithm>
#include <cstring>

#include "platform/dialogs/DialogTable.h"
#include "platform/dialogs/Draw.h"
#include "platform/dialogs/Internal.h"
#include "platform/dialogs/Paint.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CodePage.h"

namespace dialogs {
namespace {

LRESULT DlgCode(HWND control, const MSG* message)
{
    return SendMessageA(control, WM_GETDLGCODE, message ? message->wParam : 0, LPARAM(message));
}

// A control's own style decides, whether or not its dialog is shown yet.
bool Usable(HWND control)
{
    const DWORD style = control ? DWORD(GetWindowLongA(control, GWL_STYLE)) : 0;
    return control && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The control that holds the focus, when it is inside the dialog.
HWND FocusIn(HWND dialog)
{
    HWND focus = GetFocus();
    return focus && (focus == dialog || IsChild(dialog, focus)) ? focus : nullptr;
}

void FocusControl(HWND control)
{
    SetFocus(control);
    if (DlgCode(control, nullptr) & DLGC_HASSETSEL)
        SendMessageA(control, EM_SETSEL, 0, -1);
}

// The direct child of the dialog that holds 'window'.
HWND ChildOfDialog(HWND dialog, HWND window)
{
    while (window && GetParent(window) != dialog)
        window = GetParent(window);
    return window;
}

void PressCommand(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    // A disabled default or Cancel button takes no key.
    if (control && !IsWindowEnabled(control))
        return;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(control));
}

bool Mnemonic(HWND dialog, unsigned char character)
{
    const unsigned char key = Cp1252ToLower(character);
    if (!key)
        return false;
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        if (MnemonicOf(TextOf(control)) != key || !(GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE))
            continue;
        const LRESULT code = DlgCode(control, nullptr);
        if (code & DLGC_STATIC) {
            // A label (or a group box) hands its key to the control after it.
            HWND next = GetNextDlgTabItem(dialog, control, FALSE);
            if (next && next != control)
                FocusControl(next);
            return true;
        }
        if (!IsWindowEnabled(control))
            continue;
        if (code & DLGC_BUTTON) {
            SendMessageA(control, BM_CLICK, 0, 0);
            return true;
        }
        FocusControl(control);
        return true;
    }
    return false;
}

}  // namespace

bool IsDialogClass(HWND hwnd)
{
    return reinterpret_cast<WNDPROC>(GetClassLongPtrA(hwnd, GCLP_WNDPROC)) == &DefDlgProcA;
}

DialogData* DialogDataOf(HWND hwnd)
{
    if (DialogData* data = DataAs<DialogData>(hwnd, Kind::Dialog))
        return data;
    if (!IsWindow(hwnd) || !IsDialogClass(hwnd))
        return nullptr;
    SetData(hwnd, std::make_unique<DialogData>(hwnd));
    return DataAs<DialogData>(hwnd, Kind::Dialog);
}

HFONT CreateTableFont(const DIALOGTABLE& table)
{
    LOGFONTA logFont{};
    const int points = table.pointSize > 0 ? table.pointSize : 8;
    logFont.lfHeight = -((points * 96 + 36) / 72);
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = ANSI_CHARSET;
    std::strncpy(logFont.lfFaceName, table.fontName.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&logFont);
}

RECT TableWindowRect(const DIALOGTABLE& table, SIZE base, HWND owner)
{
    RECT units{table.x, table.y, table.x + table.cx, table.y + table.cy};
    RECT pixels = DialogUnitsToPixels(units, base);
    const LONG width = pixels.right - pixels.left, height = pixels.bottom - pixels.top;
    if (table.style & WS_CHILD)
        return pixels;
    // Centred over the owner, or on the screen without one or with DS_CENTER.
    RECT area{0, 0, DesktopGetSize().cx, DesktopGetSize().cy};
    if (owner && !(table.style & DS_CENTER))
        GetWindowRect(owner, &area);
    const LONG left = area.left + (area.right - area.left - width) / 2;
    const LONG top = area.top + (area.bottom - area.top - height) / 2;
    return RECT{left, top, left + width, top + height};
}

BOOL CreateTableControls(HWND dialog, const DIALOGTABLE& table, SIZE base, HFONT font)
{
    EnsureClasses();
    DialogData* data = DialogDataOf(dialog);
    if (!data)
        return FALSE;
    data->baseUnits = base;
    data->font = font;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    for (const DIALOGITEM& item : table.items) {
        const RECT r = DialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, base);
        HWND control = CreateWindowExA(item.exStyle, item.className.c_str(), item.text.c_str(), (item.style | WS_CHILD),
                                       r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
                                       reinterpret_cast<HMENU>(intptr_t(item.id)), instance, nullptr);
        if (!control)
            return FALSE;
        // Controls keep the table's order below each other: tab order is the table's order.
        SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        SendMessageA(control, WM_SETFONT, WPARAM(font), FALSE);
        for (const std::string& text : item.initialData)
            SendMessageA(control, CB_ADDSTRING, 0, LPARAM(text.c_str()));
    }
    return TRUE;
}

}  // namespace dialogs

using namespace dialogs;

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    return SendMessageA(control, WM_SETTEXT, 0, LPARAM(text ? text : "")) != 0;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        if (text && maxCount > 0)
            text[0] = '\0';
        return 0;
    }
    return UINT(GetWindowTextA(control, text, maxCount));
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> stops;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongA(child, GWL_STYLE) & WS_TABSTOP) && Usable(child))
            stops.push_back(child);
    if (stops.empty())
        return control;
    HWND from = control ? ChildOfDialog(dialog, control) : nullptr;
    auto at = std::find(stops.begin(), stops.end(), from);
    if (at == stops.end())
        return previous ? stops.back() : stops.front();
    const size_t i = size_t(at - stops.begin());
    return previous ? stops[(i + stops.size() - 1) % stops.size()] : stops[(i + 1) % stops.size()];
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    DialogData* data = DialogDataOf(dialog);
    if (!data || !rect)
        return FALSE;
    *rect = DialogUnitsToPixels(*rect, data->baseUnits);
    return TRUE;
}

LRESULT CALLBACK DefDlgProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        SetData(hwnd, std::make_unique<DialogData>(hwnd));
        return TRUE;
    case WM_NCDESTROY: {
        DialogData* data = DataAs<DialogData>(hwnd, Kind::Dialog);
        if (data && data->ownsFont && data->font)
            DeleteObject(data->font);
        DropData(hwnd);
        return 0;
    }
    default:
        break;
    }
    DialogData* data = DialogDataOf(hwnd);
    if (!data)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_SETFONT:
        data->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return LRESULT(data->font);
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        const bool own = !dc;
        if (own)
            dc = GetDC(hwnd);
        RECT client{};
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        if (own)
            ReleaseDC(hwnd, dc);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE:
        PressCommand(hwnd, IDCANCEL);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case DM_GETDEFID:
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (DlgCode(child, nullptr) & DLGC_DEFPUSHBUTTON)
                return MAKELRESULT(GetWindowLongPtrA(child, GWLP_ID), DC_HASDEFID);
        return MAKELRESULT(data->defId, DC_HASDEFID);
    case DM_SETDEFID:
        data->defId = int(wParam);
        return TRUE;
    case WM_SETICON: {
        const int which = wParam == ICON_BIG ? ICON_BIG : ICON_SMALL;
        HICON old = data->icons[which];
        data->icons[which] = reinterpret_cast<HICON>(lParam);
        Tell(hwnd, [](View& v) { v.WindowChanged(); });
        return LRESULT(old);
    }
    case WM_GETICON:
        return LRESULT(data->icons[wParam == ICON_BIG ? ICON_BIG : ICON_SMALL]);
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = FocusIn(hwnd))
                data->lastFocus = focus;
            return 0;
        }
        [[fallthrough]];
    case WM_SETFOCUS: {
        HWND target = data->lastFocus && IsWindow(data->lastFocus) && Usable(data->lastFocus) ? data->lastFocus
                                                                                              : GetNextDlgTabItem(hwnd, nullptr, FALSE);
        if (target && target != hwnd && !FocusIn(hwnd))
            SetFocus(target);
        else if (!target && message == WM_ACTIVATE)
            return DefWindowProcA(hwnd, message, wParam, lParam);
        return 0;
    }
    case WM_LAYER_RESIZED: {
        // The user resized the window: the tree follows, then the dialog hears.
        const int width = GET_X_LPARAM(lParam), height = GET_Y_LPARAM(lParam);
        RECT client{};
        GetClientRect(hwnd, &client);
        if (client.right != width || client.bottom != height) {
            SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
        }
        return 0;
    }
    case WM_LAYER_PRESSED: {
        const LRESULT hit = SendMessageA(hwnd, WM_NCHITTEST, 0, lParam);
        if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
            const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            Tell(hwnd, [&](View& v) { v.BeginResizeDrag(int(hit), at, DWORD(wParam)); });
        }
        return 0;
    }
    case WM_NEXTDLGCTL: {
        HWND target = lParam ? reinterpret_cast<HWND>(wParam)
                             : GetNextDlgTabItem(hwnd, FocusIn(hwnd), wParam != 0);
        if (target)
            FocusControl(target);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

BOOL IsDialogMessageA(HWND dialog, LPMSG message)
{
    if (!message || !dialog || !message->hwnd || (message->hwnd != dialog && !IsChild(dialog, message->hwnd)))
        return FALSE;
    switch (message->message) {
    case WM_KEYDOWN: {
        const LRESULT code = DlgCode(message->hwnd, message);
        switch (message->wParam) {
        case VK_TAB: {
            if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
                return FALSE;
            const bool back = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
            if (HWND next = GetNextDlgTabItem(dialog, FocusIn(dialog), back ? TRUE : FALSE))
                FocusControl(next);
            return TRUE;
        }
        case VK_RETURN: {
            if (code & DLGC_WANTALLKEYS)
                return FALSE;
            HWND focus = FocusIn(dialog);
            if (focus && (DlgCode(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(focus)) {
                PressCommand(dialog, int(GetWindowLongPtrA(focus, GWLP_ID)));
                return TRUE;
            }
            const LRESULT defId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
            PressCommand(dialog, HIWORD(defId) == DC_HASDEFID ? int(LOWORD(defId)) : IDOK);
            return TRUE;
        }
        case VK_ESCAPE:
            if (code & DLGC_WANTALLKEYS)
                return FALSE;
            PressCommand(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    }
    case WM_SYSCHAR:
        return Mnemonic(dialog, static_cast<unsigned char>(message->wParam)) ? TRUE : FALSE;
    case WM_CHAR: {
        const unsigned char c = static_cast<unsigned char>(message->wParam);
        const LRESULT code = DlgCode(message->hwnd, message);
        if (c <= ' ' || (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)))
            return FALSE;
        return Mnemonic(dialog, c) ? TRUE : FALSE;
    }
    default:
        return FALSE;
    }
}
