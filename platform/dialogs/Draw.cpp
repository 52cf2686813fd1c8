#include "platform/dialogs/Draw.h"

#include <algorithm>
#include <mutex>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Draw.h"
#include "platform/ui/CursorData.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kColorCount = 31;

struct Colors {
    std::mutex mutex;
    COLORREF values[kColorCount];
    HBRUSH brushes[kColorCount] = {};
    Colors()
    {
        for (COLORREF& c : values)
            c = RGB(192, 192, 192);
        values[COLOR_SCROLLBAR] = RGB(212, 208, 200);
        values[COLOR_BACKGROUND] = RGB(0, 128, 128);
        values[COLOR_ACTIVECAPTION] = RGB(0, 0, 128);
        values[COLOR_WINDOW] = RGB(255, 255, 255);
        values[COLOR_WINDOWFRAME] = RGB(0, 0, 0);
        values[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
        values[COLOR_HIGHLIGHT] = RGB(0, 0, 128);
        values[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
        values[COLOR_BTNFACE] = RGB(212, 208, 200);
        values[COLOR_BTNSHADOW] = RGB(128, 128, 128);
        values[COLOR_GRAYTEXT] = RGB(128, 128, 128);
        values[COLOR_BTNTEXT] = RGB(0, 0, 0);
        values[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
        values[COLOR_3DDKSHADOW] = RGB(64, 64, 64);
        values[COLOR_3DLIGHT] = RGB(212, 208, 200);
        values[COLOR_INFOTEXT] = RGB(0, 0, 0);
        values[COLOR_INFOBK] = RGB(255, 255, 225);
    }
};

Colors& C()
{
    static Colors* colors = new Colors;
    return *colors;
}

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF color)
{
    if (right <= left || bottom <= top)
        return;
    HBRUSH brush = CreateSolidBrush(color);
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// One ring of an edge: top and left, then bottom and right.
void Ring(HDC dc, RECT& r, UINT flags, COLORREF topLeft, COLORREF bottomRight)
{
    if (flags & BF_TOP)
        FillSolid(dc, r.left, r.top, r.right, r.top + 1, topLeft);
    if (flags & BF_LEFT)
        FillSolid(dc, r.left, r.top, r.left + 1, r.bottom, topLeft);
    if (flags & BF_BOTTOM)
        FillSolid(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    if (flags & BF_RIGHT)
        FillSolid(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
    if (flags & BF_LEFT)
        r.left++;
    if (flags & BF_TOP)
        r.top++;
    if (flags & BF_RIGHT)
        r.right--;
    if (flags & BF_BOTTOM)
        r.bottom--;
}

}  // namespace

DWORD GetSysColor(int index)
{
    if (index < 0 || index >= kColorCount)
        return 0;
    std::lock_guard<std::mutex> lock(C().mutex);
    return C().values[index];
}

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= kColorCount)
        return nullptr;
    std::lock_guard<std::mutex> lock(C().mutex);
    HBRUSH& brush = C().brushes[index];
    if (!brush)
        brush = CreateSolidBrush(C().values[index]);
    return brush;
}

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors)
{
    if (count < 0 || (count > 0 && (!indexes || !colors)))
        return FALSE;
    std::lock_guard<std::mutex> lock(C().mutex);
    for (int i = 0; i < count; ++i) {
        if (indexes[i] < 0 || indexes[i] >= kColorCount)
            continue;
        C().values[indexes[i]] = colors[i];
        // A brush handed out keeps its colour; a new one is made for the new colour.
        C().brushes[indexes[i]] = nullptr;
    }
    return TRUE;
}

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags)
{
    if (!rect)
        return FALSE;
    RECT r = *rect;
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), hilight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    if (edge & BDR_RAISEDOUTER)
        Ring(dc, r, flags, light, dark);
    else if (edge & BDR_SUNKENOUTER)
        Ring(dc, r, flags, shadow, hilight);
    if (edge & BDR_RAISEDINNER)
        Ring(dc, r, flags, hilight, shadow);
    else if (edge & BDR_SUNKENINNER)
        Ring(dc, r, flags, dark, light);
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state)
{
    if (!rect)
        return FALSE;
    RECT r = *rect;
    if (type == DFC_SCROLL && (state & 0xFF) == DFCS_SCROLLSIZEGRIP) {
        FillSolid(dc, r.left, r.top, r.right, r.bottom, GetSysColor(COLOR_BTNFACE));
        // Three ridges across the corner: a light line over two shadow lines each.
        const int size = std::min(r.right - r.left, r.bottom - r.top);
        for (int ridge = 0; ridge < 3; ++ridge) {
            for (int line = 0; line < 3; ++line) {
                const int k = 4 * ridge + line + 1;
                if (k > size)
                    break;
                const COLORREF color = line == 0 ? GetSysColor(COLOR_BTNHIGHLIGHT) : GetSysColor(COLOR_BTNSHADOW);
                for (int i = 0; i < k; ++i)
                    SetPixel(dc, r.right - k + i, r.bottom - 1 - i, color);
            }
        }
        return TRUE;
    }
    if (type == DFC_BUTTON && (state & 0xFF) == DFCS_BUTTONPUSH) {
        FillSolid(dc, r.left, r.top, r.right, r.bottom, GetSysColor(COLOR_BTNFACE));
        if (state & DFCS_PUSHED) {
            Ring(dc, r, BF_RECT, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DDKSHADOW));
            Ring(dc, r, BF_RECT, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        } else {
            DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
        }
        return TRUE;
    }
    return FALSE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    if (!rect)
        return FALSE;
    const RECT r = *rect;
    auto invert = [&](int x, int y) {
        const COLORREF c = GetPixel(dc, x, y);
        if (c != CLR_INVALID)
            SetPixel(dc, x, y, c ^ 0x00FFFFFFu);
    };
    for (int x = r.left; x < r.right; x += 2) {
        invert(x, r.top);
        if (r.bottom - 1 > r.top)
            invert(x, r.bottom - 1);
    }
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        invert(r.left, y);
        if (r.right - 1 > r.left)
            invert(r.right - 1, y);
    }
    return TRUE;
}

void Draw3dRectangle(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight)
{
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    FillSolid(dc, rect.left, rect.top, rect.left + w - 1, rect.top + 1, topLeft);
    FillSolid(dc, rect.left, rect.top, rect.left + 1, rect.top + h - 1, topLeft);
    FillSolid(dc, rect.left + w - 1, rect.top, rect.left + w, rect.top + h, bottomRight);
    FillSolid(dc, rect.left, rect.top + h - 1, rect.left + w, rect.top + h, bottomRight);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT)
{
    auto data = ui::GetCursorData(icon);
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    if (!data || data->frames.empty() || !dc)
        return FALSE;
    const int wantW = width > 0 ? width : data->frames.front().width;
    const int wantH = height > 0 ? height : data->frames.front().height;
    // The picture nearest in size.
    const ui::CursorPicture* best = &data->frames.front();
    for (const auto& frame : data->frames)
        if (std::abs(frame.width - wantW) + std::abs(frame.height - wantH) <
            std::abs(best->width - wantW) + std::abs(best->height - wantH))
            best = &frame;
    GdiPixels pixels;
    if (!dc->GetPixels(&pixels) || best->width <= 0 || best->height <= 0)
        return FALSE;
    for (const RECT& clip : dc->DrawableRects(pixels)) {
        for (int dy = 0; dy < wantH; ++dy) {
            const int py = y + dy;
            if (py < clip.top || py >= clip.bottom)
                continue;
            const int sy = dy * best->height / wantH;
            for (int dx = 0; dx < wantW; ++dx) {
                const int px = x + dx;
                if (px < clip.left || px >= clip.right)
                    continue;
                const int sx = dx * best->width / wantW;
                const BYTE* s = &best->pixels[(size_t(sy) * size_t(best->width) + size_t(sx)) * 4];
                const int alpha = s[3];
                if (alpha == 0)
                    continue;
                const COLORREF under = GdiReadColor(pixels, px, py);
                auto mix = [&](int top, int below) { return (top * alpha + below * (255 - alpha) + 127) / 255; };
                const COLORREF color = RGB(mix(s[2], GetRValue(under)), mix(s[1], GetGValue(under)),
                                           mix(s[0], GetBValue(under)));
                GdiWriteValue(pixels, px, py, GdiNearestValue(pixels, color));
            }
        }
    }
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    return DrawIconEx(dc, x, y, icon, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0, nullptr, DI_NORMAL);
}
