// The "Static" class: text, icons, bitmaps and frames that take no input.
#include "platform/dialogs/Draw.h"
#include "platform/dialogs/Internal.h"
#include "platform/dialogs/Paint.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"

namespace dialogs {
namespace {

void Paint(HWND hwnd, StaticData& data, HDC dc)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    const DWORD type = style & SS_TYPEMASK;
    HGDIOBJ oldFont = SelectObject(dc, FontOf(hwnd));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // The parent may choose the colours (a figure shown in red).
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessageA(GetParent(hwnd), WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(hwnd)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_BTNFACE);

    if (type == SS_ETCHEDFRAME) {
        DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
    } else if (type == SS_BLACKRECT) {
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    } else if (type == SS_ICON) {
        FillRect(dc, &client, brush);
        if (data.image)
            DrawIconEx(dc, 0, 0, static_cast<HICON>(data.image), 0, 0, 0, nullptr, DI_NORMAL);
    } else if (type == SS_BITMAP) {
        FillRect(dc, &client, brush);
        if (data.image) {
            BITMAP info{};
            if (GetObjectA(data.image, sizeof info, &info)) {
                HDC memory = CreateCompatibleDC(dc);
                HGDIOBJ old = SelectObject(memory, data.image);
                int x = 0, y = 0;
                if (style & SS_CENTERIMAGE) {
                    x = (client.right - info.bmWidth) / 2;
                    y = (client.bottom - info.bmHeight) / 2;
                }
                BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
                SelectObject(memory, old);
                DeleteDC(memory);
            }
        }
    } else {
        FillRect(dc, &client, brush);
        const std::string text = TextOf(hwnd);
        UINT format = DT_WORDBREAK;
        if (type == SS_CENTER)
            format |= DT_CENTER;
        else if (type == SS_RIGHT)
            format |= DT_RIGHT;
        if (style & SS_NOPREFIX)
            format |= DT_NOPREFIX;
        if (style & SS_CENTERIMAGE)
            format = (format & ~UINT(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
        SetBkMode(dc, TRANSPARENT);
        if (!IsWindowEnabled(hwnd))
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextA(dc, text.c_str(), int(text.size()), &client, format);
    }
    if (style & SS_SUNKEN)
        DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
    SelectObject(dc, oldFont);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    StaticData* data = ControlProcData<StaticData>(hwnd, message, wParam, lParam, Kind::Static, result);
    if (!data)
        return result;
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        return (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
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
            Paint(hwnd, *data, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT:
        SetWindowTextA(hwnd, reinterpret_cast<LPCSTR>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case STM_SETIMAGE:
    case STM_SETICON: {
        HANDLE old = data->image;
        data->image = reinterpret_cast<HANDLE>(message == STM_SETICON ? wParam : lParam);
        data->imageType = message == STM_SETICON ? IMAGE_ICON : UINT(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        Tell(hwnd, [](View& v) { v.WindowChanged(); });
        return LRESULT(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON:
        return LRESULT(data->image);
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace dialogs
