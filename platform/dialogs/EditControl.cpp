// The "Edit" class: one line or many, read-only or not. The text is the window text.
#include <algorithm>

#include "platform/dialogs/Draw.h"
#include "platform/dialogs/Internal.h"
#include "platform/dialogs/Paint.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"
#include "platform/win/CodePage.h"

namespace dialogs {
namespace {

DWORD StyleOf(HWND hwnd)
{
    return DWORD(GetWindowLongA(hwnd, GWL_STYLE));
}

void Changed(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    Tell(hwnd, [](View& v) { v.WindowChanged(); });
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
}

void ClampSelection(EditData& data, size_t length)
{
    data.selStart = DWORD(std::min<size_t>(data.selStart, length));
    data.selEnd = DWORD(std::min<size_t>(data.selEnd, length));
}

// Puts 'insert' in place of the selection, within the limit; the caret follows it.
void ReplaceSelection(HWND hwnd, EditData& data, const std::string& insert)
{
    std::string text = TextOf(hwnd);
    ClampSelection(data, text.size());
    const size_t from = std::min(data.selStart, data.selEnd);
    const size_t to = std::max(data.selStart, data.selEnd);
    std::string piece = insert;
    const size_t room = data.limit > text.size() - (to - from) ? data.limit - (text.size() - (to - from)) : 0;
    if (piece.size() > room) {
        piece.resize(room);
        NotifyParent(hwnd, EN_MAXTEXT);
    }
    text.replace(from, to - from, piece);
    SetWindowTextA(hwnd, text.c_str());
    data.selStart = data.selEnd = DWORD(from + piece.size());
    Changed(hwnd);
}

void Paint(HWND hwnd, HDC dc)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const DWORD style = StyleOf(hwnd);
    const bool grey = (style & ES_READONLY) || !IsWindowEnabled(hwnd);
    FillRect(dc, &client, GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    RECT inner = client;
    if ((style & WS_BORDER) || (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    InflateRect(&inner, -1, -1);
    HGDIOBJ oldFont = SelectObject(dc, FontOf(hwnd));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    std::string text = TextOf(hwnd);
    if (style & ES_PASSWORD)
        text.assign(text.size(), '*');
    // The lines that fit are all that shows; the rest need not be laid out.
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    const int lines = metrics.tmHeight > 0 ? (inner.bottom - inner.top) / metrics.tmHeight + 1 : 1;
    size_t end = 0;
    for (int n = 0; n < lines && end != std::string::npos; ++n)
        end = text.find('\n', end == 0 ? 0 : end + 1);
    if (end != std::string::npos)
        text.resize(end);
    const UINT format = DT_NOPREFIX | ((style & ES_MULTILINE) ? DT_EDITCONTROL | DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
    DrawTextA(dc, text.c_str(), int(text.size()), &inner, format);
    SelectObject(dc, oldFont);
}

}  // namespace

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    EditData* data = ControlProcData<EditData>(hwnd, message, wParam, lParam, Kind::Edit, result);
    if (!data)
        return result;
    const DWORD style = StyleOf(hwnd);
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (style & ES_MULTILINE) {
            code |= DLGC_WANTALLKEYS;
            // Enter presses the default button unless the control keeps it; Escape and Tab
            // always belong to the dialog.
            const MSG* m = reinterpret_cast<const MSG*>(lParam);
            if (m && m->message == WM_KEYDOWN &&
                ((m->wParam == VK_RETURN && !(style & ES_WANTRETURN)) || m->wParam == VK_ESCAPE || m->wParam == VK_TAB))
                code &= ~LRESULT(DLGC_WANTALLKEYS);
        }
        return code;
    }
    case WM_SETFONT:
        data->font = reinterpret_cast<HFONT>(wParam);
        Tell(hwnd, [](View& v) { v.FontChanged(); });
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return LRESULT(data->font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd, &ps))
            Paint(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT:
        SetWindowTextA(hwnd, reinterpret_cast<LPCSTR>(lParam));
        data->selStart = data->selEnd = 0;
        Changed(hwnd);
        return TRUE;
    case WM_LAYER_EDITTEXT: {
        // The user changed the text in the native widget.
        std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(lParam));
        if (text && (style & ES_UPPERCASE))
            for (char& c : *text)
                c = char(Cp1252ToUpper(static_cast<unsigned char>(c)));
        if (text && *text != TextOf(hwnd)) {
            SetWindowTextA(hwnd, text->c_str());
            NotifyParent(hwnd, EN_UPDATE);
            NotifyParent(hwnd, EN_CHANGE);
        }
        return 0;
    }
    case WM_SETFOCUS:
        Tell(hwnd, [](View& v) { v.WindowChanged(); });
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        return 0;
    case WM_CHAR: {
        if (HasNativeInput(hwnd) || (style & ES_READONLY))
            return 0;
        const unsigned char c = static_cast<unsigned char>(wParam);
        if (c == 8) {
            std::string text = TextOf(hwnd);
            ClampSelection(*data, text.size());
            if (data->selStart == data->selEnd && data->selStart > 0)
                data->selStart--;
            ReplaceSelection(hwnd, *data, std::string());
        } else if (c == '\r' && (style & ES_MULTILINE)) {
            ReplaceSelection(hwnd, *data, "\r\n");
        } else if (c >= 32 && !((style & ES_NUMBER) && (c < '0' || c > '9'))) {
            ReplaceSelection(hwnd, *data, std::string(1, char((style & ES_UPPERCASE) ? Cp1252ToUpper(c) : c)));
        }
        return 0;
    }
    case EM_GETSEL: {
        const DWORD from = std::min(data->selStart, data->selEnd), to = std::max(data->selStart, data->selEnd);
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = from;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = to;
        return MAKELRESULT(std::min<DWORD>(from, 0xFFFF), std::min<DWORD>(to, 0xFFFF));
    }
    case EM_SETSEL: {
        const size_t length = size_t(GetWindowTextLengthA(hwnd));
        const long long start = (long long)(LONG)wParam, end = (long long)(LONG)lParam;
        // -1 as the start removes the selection; -1 as the end selects to the end.
        if (start < 0) {
            data->selStart = data->selEnd;
        } else {
            data->selStart = DWORD(std::min<long long>(start, (long long)length));
            data->selEnd = DWORD(end < 0 ? length : std::min<long long>(end, (long long)length));
        }
        Tell(hwnd, [](View& v) { v.EditStateChanged(); });
        return 0;
    }
    case EM_REPLACESEL:
        ReplaceSelection(hwnd, *data, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        return 0;
    case EM_SETREADONLY:
        SetWindowLongA(hwnd, GWL_STYLE, LONG(wParam ? (style | ES_READONLY) : (style & ~DWORD(ES_READONLY))));
        InvalidateRect(hwnd, nullptr, TRUE);
        Tell(hwnd, [](View& v) { v.EditStateChanged(); });
        return TRUE;
    case EM_LIMITTEXT:
        data->limit = wParam ? UINT(wParam) : 0x7FFFFFFEu;
        return 0;
    case EM_GETLIMITTEXT:
        return LRESULT(data->limit);
    case EM_GETLINECOUNT: {
        const std::string text = TextOf(hwnd);
        return LRESULT(1 + std::count(text.begin(), text.end(), '\n'));
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace dialogs
