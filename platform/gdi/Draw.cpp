// Lines, rectangles and flood fills into the pixels of a device context.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gdi/DeviceContext.h"

namespace {

// What one drawing call draws into: the pixels and the rectangles it may touch.
struct Canvas {
    GdiDeviceContext* dc = nullptr;
    GdiPixels pixels;
    std::vector<RECT> rects;

    bool Open(HDC hdc)
    {
        dc = GdiDeviceContext::FromHandle(hdc);
        if (!dc || !dc->GetPixels(&pixels))
            return false;
        rects = dc->DrawableRects(pixels);
        return true;
    }
    bool Inside(int x, int y) const
    {
        for (const RECT& r : rects)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                return true;
        return false;
    }
    void Plot(int x, int y, DWORD value) const
    {
        if (Inside(x, y))
            GdiFillSpan(pixels, x, x + 1, y, value);
    }
    void Fill(RECT area, DWORD value) const
    {
        for (const RECT& r : rects) {
            int left = std::max(area.left, r.left), right = std::min(area.right, r.right);
            int top = std::max(area.top, r.top), bottom = std::min(area.bottom, r.bottom);
            if (left >= right)
                continue;
            for (int y = top; y < bottom; ++y)
                GdiFillSpan(pixels, left, right, y, value);
        }
    }
};

// The pixels of a round pen end of the given diameter, as offsets from its point.
std::vector<POINT> PenShape(int width)
{
    std::vector<POINT> shape;
    double radius = width / 2.0, centre = (width - 1) / 2.0;
    for (int j = 0; j < width; ++j)
        for (int i = 0; i < width; ++i) {
            double fx = i - centre, fy = j - centre;
            if (fx * fx + fy * fy <= radius * radius + 1e-9)
                shape.push_back({i - width / 2, j - width / 2});
        }
    return shape;
}

// A line from (x0, y0) to (x1, y1): the pixel nearest to the ideal line on each step of
// the major axis, a tie going to the side of the start; the last pixel only with
// withEnd.
void DrawLine(const Canvas& canvas, int x0, int y0, int x1, int y1, const GdiPen& pen, bool withEnd)
{
    if (pen.m_style == PS_NULL)
        return;
    DWORD value = GdiNearestValue(canvas.pixels, pen.m_color);
    std::vector<POINT> shape;
    if (pen.m_width > 1)
        shape = PenShape(pen.m_width);
    long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
    long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    long long steps = std::max(adx, ady);
    // Round pen ends cover the last point too.
    long long last = withEnd || !shape.empty() ? steps : steps - 1;
    // Only the steps whose major coordinate can reach the drawable pixels.
    if (canvas.rects.empty())
        return;
    RECT bounds = GdiRegionBounds(canvas.rects);
    long long reach = pen.m_width > 1 ? pen.m_width : 0;
    bool xMajor = adx >= ady;
    long long start = xMajor ? x0 : y0, sign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    long long low = (xMajor ? bounds.left : bounds.top) - reach, high = (xMajor ? bounds.right : bounds.bottom) + reach;
    long long first = 0;
    if (sign > 0) {
        first = std::max(first, low - start);
        last = std::min(last, high - start);
    } else {
        first = std::max(first, start - high);
        last = std::min(last, start - low);
    }
    for (long long i = first; i <= last; ++i) {
        // In 128 bits: the product of two 33-bit spans does not fit 64.
        long long major = i;
        __int128 along = __int128(2) * i * std::min(adx, ady) + steps - 1;
        long long minor = steps ? (long long)(along / (__int128(2) * steps)) : 0;
        long long x, y;
        if (xMajor) {
            x = x0 + (dx < 0 ? -major : major);
            y = y0 + (dy < 0 ? -minor : minor);
        } else {
            y = y0 + (dy < 0 ? -major : major);
            x = x0 + (dx < 0 ? -minor : minor);
        }
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
            continue;
        if (shape.empty()) {
            canvas.Plot(int(x), int(y), value);
            continue;
        }
        for (const POINT& p : shape)
            canvas.Plot(int(x) + p.x, int(y) + p.y, value);
    }
}

class FloodFiller {
public:
    FloodFiller(const Canvas& canvas, COLORREF color, bool surface)
        : m_canvas(canvas), m_surface(surface), m_done(size_t(canvas.pixels.width) * size_t(canvas.pixels.height))
    {
        const GdiPixels& p = canvas.pixels;
        m_mask = p.bitCount >= 24 ? 0x00FFFFFF : (1u << p.bitCount) - 1;
        m_target = GdiNearestValue(p, color) & m_mask;
    }

    bool Qualifies(int x, int y) const
    {
        const GdiPixels& p = m_canvas.pixels;
        if (x < 0 || y < 0 || x >= p.width || y >= p.height || m_done[Index(x, y)] || !m_canvas.Inside(x, y))
            return false;
        bool same = (GdiReadValue(p, x, y) & m_mask) == m_target;
        return m_surface ? same : !same;
    }

    void Fill(int x, int y, DWORD value)
    {
        std::vector<std::pair<int, int>> stack{{x, y}};
        while (!stack.empty()) {
            auto [sx, sy] = stack.back();
            stack.pop_back();
            if (!Qualifies(sx, sy))
                continue;
            int left = sx, right = sx + 1;
            while (Qualifies(left - 1, sy))
                --left;
            while (Qualifies(right, sy))
                ++right;
            for (int i = left; i < right; ++i)
                m_done[Index(i, sy)] = 1;
            GdiFillSpan(m_canvas.pixels, left, right, sy, value);
            for (int ny : {sy - 1, sy + 1}) {
                bool inRun = false;
                for (int i = left; i < right; ++i) {
                    bool q = Qualifies(i, ny);
                    if (q && !inRun)
                        stack.push_back({i, ny});
                    inRun = q;
                }
            }
        }
    }

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(m_canvas.pixels.width) + size_t(x); }

    const Canvas& m_canvas;
    bool m_surface;
    DWORD m_mask;
    DWORD m_target;
    std::vector<uint8_t> m_done;
};

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->m_position;
    dc->m_position = {x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    if (!dc || !position)
        return FALSE;
    *position = dc->m_position;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    Canvas canvas;
    if (canvas.Open(hdc))
        DrawLine(canvas, dc->m_position.x, dc->m_position.y, x, y, *dc->m_pen, false);
    dc->m_position = {x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    Canvas canvas;
    if (!points || count < 2 || !canvas.Open(hdc))
        return FALSE;
    for (int i = 0; i + 1 < count; ++i)
        DrawLine(canvas, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, *canvas.dc->m_pen, false);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    Canvas canvas;
    if (!canvas.Open(hdc))
        return FALSE;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const GdiPen& pen = *canvas.dc->m_pen;
    const GdiBrush& brush = *canvas.dc->m_brush;
    bool outline = pen.m_style != PS_NULL;
    if (!brush.m_null) {
        RECT inside = outline ? RECT{left + 1, top + 1, right - 1, bottom - 1} : RECT{left, top, right - 1, bottom - 1};
        canvas.Fill(inside, GdiNearestValue(canvas.pixels, brush.m_color));
    }
    if (outline && right > left && bottom > top) {
        POINT corners[5] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
        if (right - left == 1 || bottom - top == 1) {
            // A rectangle one pixel thin is a single line.
            DrawLine(canvas, left, top, right - 1, bottom - 1, pen, true);
        } else {
            for (int i = 0; i < 4; ++i)
                DrawLine(canvas, corners[i].x, corners[i].y, corners[i + 1].x, corners[i + 1].y, pen, false);
        }
    }
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    Canvas canvas;
    GdiBrush* b = static_cast<GdiBrush*>(GdiObject::FromHandle(brush, OBJ_BRUSH));
    if (!rect || !b || !canvas.Open(hdc))
        return 0;
    if (!b->m_null)
        canvas.Fill(*rect, GdiNearestValue(canvas.pixels, b->m_color));
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    Canvas canvas;
    GdiBrush* b = static_cast<GdiBrush*>(GdiObject::FromHandle(brush, OBJ_BRUSH));
    if (!rect || !b || !canvas.Open(hdc))
        return 0;
    if (b->m_null || rect->right <= rect->left || rect->bottom <= rect->top)
        return 1;
    DWORD value = GdiNearestValue(canvas.pixels, b->m_color);
    const RECT& r = *rect;
    canvas.Fill({r.left, r.top, r.right, r.top + 1}, value);
    canvas.Fill({r.left, r.bottom - 1, r.right, r.bottom}, value);
    canvas.Fill({r.left, r.top + 1, r.left + 1, r.bottom - 1}, value);
    canvas.Fill({r.right - 1, r.top + 1, r.right, r.bottom - 1}, value);
    return 1;
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type)
{
    Canvas canvas;
    if ((type != FLOODFILLSURFACE && type != FLOODFILLBORDER) || !canvas.Open(hdc))
        return FALSE;
    FloodFiller filler(canvas, color & 0x00FFFFFF, type == FLOODFILLSURFACE);
    if (!filler.Qualifies(x, y))
        return FALSE;
    const GdiBrush& brush = *canvas.dc->m_brush;
    if (brush.m_null)
        return TRUE;
    filler.Fill(x, y, GdiNearestValue(canvas.pixels, brush.m_color));
    return TRUE;
}

BOOL FloodFill(HDC hdc, int x, int y, COLORREF border)
{
    return ExtFloodFill(hdc, x, y, border, FLOODFILLBORDER);
}
