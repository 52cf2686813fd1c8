// The "Button" class: push buttons (plain, default, owner-drawn), check boxes, radio
// buttons and group boxes.
#include "platform/dialogs/Draw.h"
#include "platform/dialogs/Internal.h"
#include "platform/dialogs/Paint.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"

namespace dialogs {
namespace {

DWORD ButtonType(HWND hwnd)
{
    return DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK;
}

void Redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
}

void SetPushed(HWND hwnd, ButtonData& data, bool pushed)
{
    const UINT state = pushed ? (data.state | BST_PUSHED) : (data.state & ~UINT(BST_PUSHED));
    if (state == data.state)
        return;
    data.state = state;
    Redraw(hwnd);
}

// What a click does: auto check boxes and radio buttons change first, then the parent hears.
void Click(HWND hwnd)
{
    ButtonData* data = DataAs<ButtonData>(hwnd, Kind::Button);
    if (!data)
        return;
    const DWORD type = ButtonType(hwnd);
    if (type == BS_AUTOCHECKBOX) {
        data->state ^= BST_CHECKED;
        Redraw(hwnd);
    } else if (type == BS_AUTO3STATE) {
        const UINT check = data->state & (BST_CHECKED | BST_INDETERMINATE);
        const UINT next = check == BST_UNCHECKED ? BST_CHECKED : check == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED;
        data->state = (data->state & ~UINT(BST_CHECKED | BST_INDETERMINATE)) | next;
        Redraw(hwnd);
    } else if (type == BS_AUTORADIOBUTTON) {
        // The other auto radio buttons of the group go off.
        HWND parent = GetParent(hwnd);
        for (HWND other = GetWindow(parent, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT))
            if (other != hwnd && ButtonType(other) == BS_AUTORADIOBUTTON)
                if (ButtonData* d = DataAs<ButtonData>(other, Kind::Button))
                    if (d->state & BST_CHECKED) {
                        d->state &= ~UINT(BST_CHECKED);
                        Redraw(other);
                    }
        if (!(data->state & BST_CHECKED)) {
            data->state |= BST_CHECKED;
            Redraw(hwnd);
        }
    }
    NotifyParent(hwnd, BN_CLICKED);
}

bool PointInClient(HWND hwnd, LPARAM lParam)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, p) != FALSE;
}

void DrawTextIn(HDC dc, HWND hwnd, RECT r, UINT format, bool enabled)
{
    const std::string text = TextOf(hwnd);
    SetBkMode(dc, TRANSPARENT);
    if (!enabled) {
        RECT shifted = r;
        OffsetRect(&shifted, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextA(dc, text.c_str(), int(text.size()), &shifted, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextA(dc, text.c_str(), int(text.size()), &r, format);
}

void Paint(HWND hwnd, ButtonData& data, HDC dc)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    const DWORD type = style & BS_TYPEMASK;
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    HGDIOBJ oldFont = SelectObject(dc, FontOf(hwnd));

    if (type == BS_OWNERDRAW) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = UINT(GetWindowLongPtrA(hwnd, GWLP_ID));
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = (data.state & BST_PUSHED ? ODS_SELECTED : 0) | (data.state & BST_FOCUS ? ODS_FOCUS : 0) |
                         (enabled ? 0 : ODS_DISABLED);
        item.hwndItem = hwnd;
        item.hDC = dc;
        item.rcItem = client;
        SendMessageA(GetParent(hwnd), WM_DRAWITEM, WPARAM(item.CtlID), LPARAM(&item));
    } else if (type == BS_GROUPBOX) {
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        RECT frame = client;
        frame.top += metrics.tmHeight / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        const std::string text = TextOf(hwnd);
        if (!text.empty()) {
            RECT label{client.left + 8, client.top, client.right - 8, client.top + metrics.tmHeight};
            RECT measure = label;
            DrawTextA(dc, text.c_str(), int(text.size()), &measure, DT_SINGLELINE | DT_CALCRECT);
            label.right = std::min(label.right, measure.right + 2);
            label.left -= 2;
            HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
            FillRect(dc, &label, face);
            label.left += 2;
            DrawTextIn(dc, hwnd, label, DT_SINGLELINE | DT_LEFT, enabled);
        }
    } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
               type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        const int box = 13;
        const int top = (client.bottom - box) / 2;
        RECT mark{client.left, top, client.left + box, top + box};
        FillRect(dc, &mark, GetSysColorBrush(enabled && !(data.state & BST_PUSHED) ? COLOR_WINDOW : COLOR_BTNFACE));
        DrawEdge(dc, &mark, EDGE_SUNKEN, BF_RECT);
        if (data.state & (BST_CHECKED | BST_INDETERMINATE)) {
            const COLORREF ink = GetSysColor(data.state & BST_INDETERMINATE || !enabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
            const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
            if (radio) {
                RECT dot{mark.left + 4, mark.top + 4, mark.right - 4, mark.bottom - 4};
                HBRUSH brush = CreateSolidBrush(ink);
                FillRect(dc, &dot, brush);
                DeleteObject(brush);
            } else {
                // A tick: two strokes from the lower middle.
                for (int i = 0; i < 3; ++i) {
                    for (int k = 0; k < 3; ++k)
                        SetPixel(dc, mark.left + 3 + k, mark.top + 5 + k + i, ink);
                    for (int k = 0; k < 5; ++k)
                        SetPixel(dc, mark.left + 6 + k, mark.top + 7 - k + i, ink);
                }
            }
        }
        RECT label{client.left + box + 4, client.top, client.right, client.bottom};
        DrawTextIn(dc, hwnd, label, DT_SINGLELINE | DT_VCENTER | DT_LEFT, enabled);
        if (data.state & BST_FOCUS) {
            RECT measure = label;
            const std::string text = TextOf(hwnd);
            DrawTextA(dc, text.c_str(), int(text.size()), &measure, DT_SINGLELINE | DT_CALCRECT);
            const int height = measure.bottom - measure.top;
            RECT focus{label.left - 1, (client.bottom - height) / 2 - 1, measure.right + 1,
                       (client.bottom - height) / 2 + height + 1};
            DrawFocusRect(dc, &focus);
        }
    } else {
        RECT face = client;
        const bool pushed = (data.state & BST_PUSHED) != 0;
        const bool isDefault = type == BS_DEFPUSHBUTTON;
        if (isDefault) {
            HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
            FrameRect(dc, &face, frame);
            DeleteObject(frame);
            InflateRect(&face, -1, -1);
        }
        DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
        RECT label = face;
        if (pushed)
            OffsetRect(&label, 1, 1);
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
        if ((style & BS_CENTER) == BS_LEFT)
            format = (format & ~UINT(DT_CENTER)) | DT_LEFT;
        else if ((style & BS_CENTER) == BS_RIGHT)
            format = (format & ~UINT(DT_CENTER)) | DT_RIGHT;
        if (style & BS_MULTILINE)
            format = DT_WORDBREAK | (format & (DT_LEFT | DT_CENTER | DT_RIGHT));
        DrawTextIn(dc, hwnd, label, format, enabled);
        if (data.state & BST_FOCUS) {
            RECT focus = face;
            InflateRect(&focus, -4, -4);
            DrawFocusRect(dc, &focus);
        }
    }
    SelectObject(dc, oldFont);
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    ButtonData* data = ControlProcData<ButtonData>(hwnd, message, wParam, lParam, Kind::Button, result);
    if (!data)
        return result;
    const DWORD type = ButtonType(hwnd);

    switch (message) {
    case WM_GETDLGCODE:
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (type == BS_GROUPBOX)
            return DLGC_STATIC;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    case WM_NCHITTEST:
        // A group box frames other controls: clicks inside it are theirs.
        if (type == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_SETFONT:
        data->font = reinterpret_cast<HFONT>(wParam);
        Tell(hwnd, [](View& v) { v.FontChanged(); });
        if (LOWORD(lParam))
            Redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return LRESULT(data->font);
    case WM_ERASEBKGND:
        return 1;  // painting covers the whole button
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc)
            Paint(hwnd, *data, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (type == BS_GROUPBOX)
            return 0;
        SetCapture(hwnd);
        data->mouseDown = true;
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        SetPushed(hwnd, *data, true);
        return 0;
    case WM_MOUSEMOVE:
        if (data->mouseDown && GetCapture() == hwnd)
            SetPushed(hwnd, *data, PointInClient(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!data->mouseDown)
            return 0;
        const bool inside = PointInClient(hwnd, lParam);
        data->mouseDown = false;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        SetPushed(hwnd, *data, false);
        if (inside)
            Click(hwnd);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (data->mouseDown && HWND(lParam) != hwnd) {
            data->mouseDown = false;
            SetPushed(hwnd, *data, data->spaceDown);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && type != BS_GROUPBOX) {
            data->spaceDown = true;
            SetPushed(hwnd, *data, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && data->spaceDown) {
            data->spaceDown = false;
            const bool wasPushed = (data->state & BST_PUSHED) != 0;
            SetPushed(hwnd, *data, false);
            if (wasPushed)
                Click(hwnd);
        }
        return 0;
    case WM_SETFOCUS:
        data->state |= BST_FOCUS;
        Redraw(hwnd);
        if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY)
            NotifyParent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        data->state &= ~UINT(BST_FOCUS);
        if (data->spaceDown) {
            data->spaceDown = false;
            data->state &= ~UINT(BST_PUSHED);
        }
        Redraw(hwnd);
        if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY)
            NotifyParent(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        Redraw(hwnd);
        return 0;
    case WM_SETTEXT:
        SetWindowTextA(hwnd, reinterpret_cast<LPCSTR>(lParam));
        Redraw(hwnd);
        return TRUE;
    case BM_CLICK:
        if (IsWindowEnabled(hwnd))
            Click(hwnd);
        return 0;
    case BM_GETCHECK:
        return data->state & (BST_CHECKED | BST_INDETERMINATE);
    case BM_SETCHECK:
        data->state = (data->state & ~UINT(BST_CHECKED | BST_INDETERMINATE)) |
                      (UINT(wParam) & (BST_CHECKED | BST_INDETERMINATE));
        Redraw(hwnd);
        return 0;
    case BM_GETSTATE:
        return data->state;
    case BM_SETSTATE:
        SetPushed(hwnd, *data, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
        SetWindowLongA(hwnd, GWL_STYLE, LONG((DWORD(style) & 0xFFFF0000u) | (DWORD(wParam) & 0xFFFFu)));
        Tell(hwnd, [](View& v) { v.WindowChanged(); });
        if (LOWORD(lParam))
            Redraw(hwnd);
        return 0;
    }
    case BM_SETIMAGE: {
        HANDLE old = data->image;
        data->image = reinterpret_cast<HANDLE>(lParam);
        Redraw(hwnd);
        return LRESULT(old);
    }
    case BM_GETIMAGE:
        return LRESULT(data->image);
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace dialogs
