// Regions as banded rectangle sets, and the clip region of a device context.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/gdi/DeviceContext.h"

namespace {

struct Span {
    LONG left;
    LONG right;
};

bool EmptyRect(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The x spans of a rectangle set that cover the band [top, bottom), merged and sorted.
// Every rectangle either covers the whole band or misses it, because the band edges
// come from all rectangle edges.
std::vector<Span> SpansOf(const std::vector<RECT>& rects, LONG top, LONG bottom)
{
    std::vector<Span> spans;
    for (const RECT& r : rects)
        if (r.top <= top && r.bottom >= bottom)
            spans.push_back({r.left, r.right});
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    std::vector<Span> merged;
    for (const Span& s : spans) {
        if (!merged.empty() && s.left <= merged.back().right)
            merged.back().right = std::max(merged.back().right, s.right);
        else
            merged.push_back(s);
    }
    return merged;
}

bool Inside(const std::vector<Span>& spans, LONG x0, LONG x1)
{
    for (const Span& s : spans)
        if (s.left <= x0 && s.right >= x1)
            return true;
    return false;
}

bool Keep(bool inA, bool inB, int mode)
{
    switch (mode) {
    case RGN_AND: return inA && inB;
    case RGN_OR: return inA || inB;
    case RGN_XOR: return inA != inB;
    case RGN_DIFF: return inA && !inB;
    default: return false;
    }
}

std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, int mode)
{
    std::vector<LONG> xs;
    for (const Span& s : a) {
        xs.push_back(s.left);
        xs.push_back(s.right);
    }
    for (const Span& s : b) {
        xs.push_back(s.left);
        xs.push_back(s.right);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<Span> out;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        if (!Keep(Inside(a, xs[i], xs[i + 1]), Inside(b, xs[i], xs[i + 1]), mode))
            continue;
        if (!out.empty() && out.back().right == xs[i])
            out.back().right = xs[i + 1];
        else
            out.push_back({xs[i], xs[i + 1]});
    }
    return out;
}

bool SameSpans(const std::vector<RECT>& rects, size_t first, size_t count, const std::vector<Span>& spans)
{
    if (count != spans.size())
        return false;
    for (size_t i = 0; i < count; ++i)
        if (rects[first + i].left != spans[i].left || rects[first + i].right != spans[i].right)
            return false;
    return true;
}

std::vector<RECT> Banded(const std::vector<RECT>& a, const std::vector<RECT>& b, int mode)
{
    std::vector<LONG> ys;
    for (const std::vector<RECT>* set : {&a, &b})
        for (const RECT& r : *set)
            if (!EmptyRect(r)) {
                ys.push_back(r.top);
                ys.push_back(r.bottom);
            }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<RECT> out;
    size_t bandStart = 0, bandCount = 0;  // the last band written
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        LONG top = ys[i], bottom = ys[i + 1];
        std::vector<Span> spans = CombineSpans(SpansOf(a, top, bottom), SpansOf(b, top, bottom), mode);
        if (spans.empty())
            continue;
        // A band that continues the one above with the same spans grows it.
        if (bandCount && out[bandStart].bottom == top && SameSpans(out, bandStart, bandCount, spans)) {
            for (size_t k = 0; k < bandCount; ++k)
                out[bandStart + k].bottom = bottom;
            continue;
        }
        bandStart = out.size();
        bandCount = spans.size();
        for (const Span& s : spans)
            out.push_back({s.left, top, s.right, bottom});
    }
    return out;
}

GdiRegion* RegionOf(HRGN handle)
{
    return static_cast<GdiRegion*>(GdiObject::FromHandle(handle, OBJ_REGION));
}

RECT Ordered(int left, int top, int right, int bottom)
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// All the pixels a DC has, for clip operations that start from "no clip region".
RECT WholeDc(GdiDeviceContext* dc)
{
    GdiPixels pixels;
    if (dc->GetPixels(&pixels))
        return {0, 0, pixels.width, pixels.height};
    return {0, 0, 0, 0};
}

int DcClipKind(GdiDeviceContext* dc)
{
    GdiPixels pixels;
    if (!dc->GetPixels(&pixels))
        pixels = GdiPixels();
    return GdiRegionKind(GdiNormaliseRects(dc->DrawableRects(pixels)));
}

}  // namespace

std::vector<RECT> GdiCombineRects(const std::vector<RECT>& a, const std::vector<RECT>& b, int mode)
{
    return Banded(a, b, mode);
}

std::vector<RECT> GdiNormaliseRects(const std::vector<RECT>& rects)
{
    return Banded(rects, {}, RGN_OR);
}

int GdiRegionKind(const std::vector<RECT>& rects)
{
    if (rects.empty())
        return NULLREGION;
    return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT GdiRegionBounds(const std::vector<RECT>& rects)
{
    if (rects.empty())
        return {0, 0, 0, 0};
    RECT b = rects.front();
    for (const RECT& r : rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    GdiRegion* r = new GdiRegion;
    RECT rect = Ordered(left, top, right, bottom);
    if (!EmptyRect(rect))
        r->m_rects.push_back(rect);
    return reinterpret_cast<HRGN>(r->Handle());
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    if (!rect)
        return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    GdiRegion* r = RegionOf(region);
    if (!r)
        return FALSE;
    r->m_rects.clear();
    RECT rect = Ordered(left, top, right, bottom);
    if (!EmptyRect(rect))
        r->m_rects.push_back(rect);
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    GdiRegion* d = RegionOf(dest);
    GdiRegion* a = RegionOf(src1);
    if (!d || !a || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    if (mode == RGN_COPY) {
        d->m_rects = a->m_rects;
        return GdiRegionKind(d->m_rects);
    }
    GdiRegion* b = RegionOf(src2);
    if (!b)
        return ERROR;
    d->m_rects = GdiCombineRects(a->m_rects, b->m_rects, mode);
    return GdiRegionKind(d->m_rects);
}

int GetRgnBox(HRGN region, LPRECT box)
{
    GdiRegion* r = RegionOf(region);
    if (!r || !box)
        return ERROR;
    *box = GdiRegionBounds(r->m_rects);
    return GdiRegionKind(r->m_rects);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    GdiRegion* r = RegionOf(region);
    if (!r)
        return ERROR;
    for (RECT& rect : r->m_rects) {
        rect.left += dx;
        rect.right += dx;
        rect.top += dy;
        rect.bottom += dy;
    }
    return GdiRegionKind(r->m_rects);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    GdiRegion* r = RegionOf(region);
    if (!r)
        return FALSE;
    for (const RECT& rect : r->m_rects)
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom)
            return TRUE;
    return FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    GdiRegion* r = RegionOf(region);
    if (!r || !rect)
        return FALSE;
    RECT q = Ordered(rect->left, rect->top, rect->right, rect->bottom);
    for (const RECT& p : r->m_rects)
        if (std::max(p.left, q.left) < std::min(p.right, q.right) &&
            std::max(p.top, q.top) < std::min(p.bottom, q.bottom))
            return TRUE;
    return FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    GdiRegion* ra = RegionOf(a);
    GdiRegion* rb = RegionOf(b);
    if (!ra || !rb)
        return FALSE;
    // Banded sets of the same pixels are equal rectangle for rectangle.
    if (ra->m_rects.size() != rb->m_rects.size())
        return FALSE;
    for (size_t i = 0; i < ra->m_rects.size(); ++i) {
        const RECT& p = ra->m_rects[i];
        const RECT& q = rb->m_rects[i];
        if (p.left != q.left || p.top != q.top || p.right != q.right || p.bottom != q.bottom)
            return FALSE;
    }
    return TRUE;
}

HRGN ExtCreateRegion(const void* transform, DWORD size, const RGNDATA* data)
{
    if (transform || !data || size < sizeof(RGNDATAHEADER) || data->rdh.iType != RDH_RECTANGLES ||
        data->rdh.dwSize < sizeof(RGNDATAHEADER) || data->rdh.dwSize > size)
        return nullptr;
    DWORD room = (size - data->rdh.dwSize) / sizeof(RECT);
    if (data->rdh.nCount > room)
        return nullptr;
    const BYTE* first = reinterpret_cast<const BYTE*>(data) + data->rdh.dwSize;
    std::vector<RECT> rects(data->rdh.nCount);
    if (!rects.empty())
        std::memcpy(rects.data(), first, rects.size() * sizeof(RECT));
    GdiRegion* r = new GdiRegion;
    r->m_rects = GdiNormaliseRects(rects);
    return reinterpret_cast<HRGN>(r->Handle());
}

DWORD GetRegionData(HRGN region, DWORD size, LPRGNDATA data)
{
    GdiRegion* r = RegionOf(region);
    if (!r)
        return 0;
    DWORD needed = DWORD(sizeof(RGNDATAHEADER) + r->m_rects.size() * sizeof(RECT));
    if (!data || size < needed)
        return needed;
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = DWORD(r->m_rects.size());
    data->rdh.nRgnSize = DWORD(r->m_rects.size() * sizeof(RECT));
    data->rdh.rcBound = GdiRegionBounds(r->m_rects);
    if (!r->m_rects.empty())
        std::memcpy(reinterpret_cast<BYTE*>(data) + sizeof(RGNDATAHEADER), r->m_rects.data(),
                    r->m_rects.size() * sizeof(RECT));
    return needed;
}

int SelectClipRgn(HDC hdc, HRGN region)
{
    return ExtSelectClipRgn(hdc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC hdc, HRGN region, int mode)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    if (!dc || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    if (!region) {
        // Only RGN_COPY takes no region: the clip region goes.
        if (mode != RGN_COPY)
            return ERROR;
        dc->m_clipped = false;
        dc->m_clip.clear();
        return DcClipKind(dc);
    }
    GdiRegion* r = RegionOf(region);
    if (!r)
        return ERROR;
    if (mode == RGN_COPY) {
        dc->m_clip = r->m_rects;
    } else {
        std::vector<RECT> current = dc->m_clipped ? dc->m_clip : std::vector<RECT>{WholeDc(dc)};
        dc->m_clip = GdiCombineRects(current, r->m_rects, mode);
    }
    dc->m_clipped = true;
    return DcClipKind(dc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    if (!dc)
        return ERROR;
    std::vector<RECT> current = dc->m_clipped ? dc->m_clip : std::vector<RECT>{WholeDc(dc)};
    dc->m_clip = GdiCombineRects(current, {Ordered(left, top, right, bottom)}, RGN_AND);
    dc->m_clipped = true;
    return DcClipKind(dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    if (!dc)
        return ERROR;
    std::vector<RECT> current = dc->m_clipped ? dc->m_clip : std::vector<RECT>{WholeDc(dc)};
    dc->m_clip = GdiCombineRects(current, {Ordered(left, top, right, bottom)}, RGN_DIFF);
    dc->m_clipped = true;
    return DcClipKind(dc);
}

int GetClipBox(HDC hdc, LPRECT box)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    if (!dc || !box)
        return ERROR;
    GdiPixels pixels;
    if (!dc->GetPixels(&pixels))
        pixels = GdiPixels();
    std::vector<RECT> rects = GdiNormaliseRects(dc->DrawableRects(pixels));
    *box = GdiRegionBounds(rects);
    return GdiRegionKind(rects);
}

int GetClipRgn(HDC hdc, HRGN region)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    GdiRegion* r = RegionOf(region);
    if (!dc || !r)
        return -1;
    if (!dc->m_clipped)
        return 0;
    r->m_rects = dc->m_clip;
    return 1;
}
