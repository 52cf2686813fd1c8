// The "ComboBox" class: a list of texts with an edit field (CBS_DROPDOWN) or without one
// (CBS_DROPDOWNLIST). The edit field's text is the window text.
#include <algorithm>

#include "platform/dialogs/Internal.h"
#include "platform/dialogs/Paint.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"
#include "platform/win/CodePage.h"

namespace dialogs {
namespace {

DWORD KindOf(HWND hwnd)
{
    return DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & 0x3;
}

std::string Lower(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
        out += char(Cp1252ToLower(c));
    return out;
}

int Find(const ComboData& data, int after, const std::string& text, bool exact)
{
    const int count = int(data.items.size());
    if (count == 0)
        return CB_ERR;
    const std::string key = Lower(text);
    // The search starts after 'after' and wraps; -1 searches from the top.
    const int start = after < 0 || after >= count ? 0 : after + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (start + n) % count;
        const std::string item = Lower(data.items[size_t(i)].text);
        if (exact ? item == key : item.compare(0, key.size(), key) == 0)
            return i;
    }
    return CB_ERR;
}

void ShowSelectionText(HWND hwnd, ComboData& data)
{
    const std::string text = data.selected >= 0 ? data.items[size_t(data.selected)].text : std::string();
    SetWindowTextA(hwnd, text.c_str());
}

void SetDropped(HWND hwnd, ComboData& data, bool dropped)
{
    if (data.dropped == dropped)
        return;
    if (dropped)
        NotifyParent(hwnd, CBN_DROPDOWN);
    data.dropped = dropped;
    Tell(hwnd, [](View& v) { v.DroppedChanged(); });
    InvalidateRect(hwnd, nullptr, TRUE);
    if (!dropped)
        NotifyParent(hwnd, CBN_CLOSEUP);
}

// The user picked an item (in the list, or with the arrow keys).
void Choose(HWND hwnd, ComboData& data, int index)
{
    if (index < 0 || index >= int(data.items.size()))
        return;
    const bool changed = index != data.selected;
    data.selected = index;
    ShowSelectionText(hwnd, data);
    Tell(hwnd, [](View& v) { v.SelectionChanged(); });
    InvalidateRect(hwnd, nullptr, TRUE);
    if (changed)
        NotifyParent(hwnd, CBN_SELCHANGE);
}

void EditChanged(HWND hwnd, ComboData& data, const std::string& text)
{
    SetWindowTextA(hwnd, text.c_str());
    // Typed text is no item: the list has no current selection any more.
    data.selected = CB_ERR;
    Tell(hwnd, [](View& v) { v.SelectionChanged(); });
    NotifyParent(hwnd, CBN_EDITUPDATE);
    NotifyParent(hwnd, CBN_EDITCHANGE);
}

int Insert(ComboData& data, int at, const std::string& text, bool sorted)
{
    if (sorted) {
        const std::string key = Lower(text);
        at = 0;
        while (at < int(data.items.size()) && Lower(data.items[size_t(at)].text) <= key)
            ++at;
    } else if (at < 0 || at > int(data.items.size())) {
        at = int(data.items.size());
    }
    data.items.insert(data.items.begin() + at, ComboItem{text, 0});
    if (data.selected >= at)
        data.selected++;
    return at;
}

// The control is as high as its field; the height it was made with is the dropped list's.
void FitFieldHeight(HWND hwnd)
{
    ComboData* data = DataAs<ComboData>(hwnd, Kind::ComboBox);
    if (!data)
        return;
    RECT r{};
    GetClientRect(hwnd, &r);
    if (!data->listHeight)
        data->listHeight = r.bottom;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontOf(hwnd));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    const int field = metrics.tmHeight + 8;
    if (r.bottom != field)
        SetWindowPos(hwnd, nullptr, 0, 0, r.right, field, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    ComboData* data = ControlProcData<ComboData>(hwnd, message, wParam, lParam, Kind::ComboBox, result);
    if (!data)
        return result;
    const bool sorted = (GetWindowLongA(hwnd, GWL_STYLE) & CBS_SORT) != 0;
    const bool hasEdit = KindOf(hwnd) != CBS_DROPDOWNLIST;

    switch (message) {
    case WM_GETDLGCODE:
        return data->dropped ? DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS
                             : DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_CREATE:
        FitFieldHeight(hwnd);
        return 0;
    case WM_SETFONT:
        data->font = reinterpret_cast<HFONT>(wParam);
        FitFieldHeight(hwnd);
        Tell(hwnd, [](View& v) { v.FontChanged(); });
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return LRESULT(data->font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        // The control itself is the view's; its own layer starts clear for frames drawn over it.
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd, &ps)) {
            HBRUSH clear = CreateSolidBrush(RGB((kTransparentPixel >> 16) & 0xFF, (kTransparentPixel >> 8) & 0xFF,
                                                kTransparentPixel & 0xFF));
            FillRect(dc, &ps.rcPaint, clear);
            DeleteObject(clear);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT:
        SetWindowTextA(hwnd, reinterpret_cast<LPCSTR>(lParam));
        Tell(hwnd, [](View& v) { v.WindowChanged(); });
        return TRUE;
    case WM_SETFOCUS:
        Tell(hwnd, [](View& v) { v.WindowChanged(); });
        NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        SetDropped(hwnd, *data, false);
        NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        if (HasNativeInput(hwnd))
            return 0;
        RECT client{};
        GetClientRect(hwnd, &client);
        const int x = GET_X_LPARAM(lParam);
        if (!hasEdit || x >= client.right - 16)
            SetDropped(hwnd, *data, !data->dropped);
        return 0;
    }
    case WM_KEYDOWN:
        // The native field types and moves through the items itself; opening the list with
        // F4 and Alt+arrow is the layer's, as these keys never reach the field.
        if (wParam == VK_F4) {
            SetDropped(hwnd, *data, !data->dropped);
            return 0;
        }
        if (HasNativeInput(hwnd))
            return 0;
        if (wParam == VK_DOWN || wParam == VK_UP) {
            if ((GetAsyncKeyState(VK_MENU) & 0x8000) && wParam == VK_DOWN) {
                SetDropped(hwnd, *data, !data->dropped);
            } else {
                const int next = data->selected + (wParam == VK_DOWN ? 1 : -1);
                Choose(hwnd, *data, data->selected < 0 ? 0 : std::clamp(next, 0, int(data->items.size()) - 1));
            }
        } else if ((wParam == VK_RETURN || wParam == VK_ESCAPE) && data->dropped) {
            SetDropped(hwnd, *data, false);
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            SetDropped(hwnd, *data, !data->dropped);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CHAR: {
        if (HasNativeInput(hwnd) || !hasEdit)
            return 0;
        const unsigned char c = static_cast<unsigned char>(wParam);
        std::string text = TextOf(hwnd);
        if (c == 8) {
            if (!text.empty())
                text.pop_back();
        } else if (c >= 32) {
            if (data->limit && text.size() >= data->limit)
                return 0;
            text += char(c);
        } else {
            return 0;
        }
        EditChanged(hwnd, *data, text);
        return 0;
    }
    case WM_LAYER_EDITTEXT: {
        std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(lParam));
        if (text && *text != TextOf(hwnd))
            EditChanged(hwnd, *data, *text);
        return 0;
    }
    case WM_LAYER_COMBOSELECT:
        Choose(hwnd, *data, int(wParam));
        NotifyParent(hwnd, CBN_SELENDOK);
        SetDropped(hwnd, *data, false);
        return 0;
    case WM_LAYER_COMBODROPPED:
        SetDropped(hwnd, *data, wParam != 0);
        return 0;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        const int at = Insert(*data, message == CB_ADDSTRING ? -1 : int(wParam), text,
                              sorted && message == CB_ADDSTRING);
        Tell(hwnd, [](View& v) { v.ItemsChanged(); });
        return at;
    }
    case CB_DELETESTRING: {
        const int index = int(wParam);
        if (index < 0 || index >= int(data->items.size()))
            return CB_ERR;
        data->items.erase(data->items.begin() + index);
        if (data->selected == index)
            data->selected = CB_ERR;
        else if (data->selected > index)
            data->selected--;
        Tell(hwnd, [](View& v) { v.ItemsChanged(); });
        return LRESULT(data->items.size());
    }
    case CB_RESETCONTENT:
        data->items.clear();
        data->selected = CB_ERR;
        if (hasEdit)
            SetWindowTextA(hwnd, "");
        Tell(hwnd, [](View& v) { v.ItemsChanged(); });
        return 0;
    case CB_GETCOUNT:
        return LRESULT(data->items.size());
    case CB_GETCURSEL:
        return data->selected;
    case CB_SETCURSEL: {
        const int index = int(wParam);
        if (index < 0 || index >= int(data->items.size())) {
            data->selected = CB_ERR;
            if (hasEdit)
                SetWindowTextA(hwnd, "");
            Tell(hwnd, [](View& v) { v.SelectionChanged(); });
            return CB_ERR;
        }
        data->selected = index;
        ShowSelectionText(hwnd, *data);
        Tell(hwnd, [](View& v) { v.SelectionChanged(); });
        InvalidateRect(hwnd, nullptr, TRUE);
        return index;
    }
    case CB_GETLBTEXT: {
        const int index = int(wParam);
        if (index < 0 || index >= int(data->items.size()) || !lParam)
            return CB_ERR;
        const std::string& text = data->items[size_t(index)].text;
        std::copy(text.begin(), text.end(), reinterpret_cast<char*>(lParam));
        reinterpret_cast<char*>(lParam)[text.size()] = '\0';
        return LRESULT(text.size());
    }
    case CB_GETLBTEXTLEN: {
        const int index = int(wParam);
        if (index < 0 || index >= int(data->items.size()))
            return CB_ERR;
        return LRESULT(data->items[size_t(index)].text.size());
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return Find(*data, int(wParam), lParam ? reinterpret_cast<LPCSTR>(lParam) : "", message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        const int found = Find(*data, int(wParam), lParam ? reinterpret_cast<LPCSTR>(lParam) : "", false);
        if (found == CB_ERR)
            return CB_ERR;
        data->selected = found;
        ShowSelectionText(hwnd, *data);
        Tell(hwnd, [](View& v) { v.SelectionChanged(); });
        return found;
    }
    case CB_SHOWDROPDOWN:
        SetDropped(hwnd, *data, wParam != 0);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return data->dropped ? TRUE : FALSE;
    case CB_SETITEMDATA: {
        const int index = int(wParam);
        if (index < 0 || index >= int(data->items.size()))
            return CB_ERR;
        data->items[size_t(index)].data = lParam;
        return TRUE;
    }
    case CB_GETITEMDATA: {
        const int index = int(wParam);
        if (index < 0 || index >= int(data->items.size()))
            return CB_ERR;
        return data->items[size_t(index)].data;
    }
    case CB_LIMITTEXT:
        data->limit = UINT(wParam);
        return TRUE;
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
        return hasEdit ? 0 : CB_ERR;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace dialogs
