// The blit engine: conversion between pixel formats, raster operations, stretching.
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gdi/DeviceContext.h"

namespace {

inline DWORD RgbOf(const RGBQUAD& q)
{
    return DWORD(q.rgbBlue) | DWORD(q.rgbGreen) << 8 | DWORD(q.rgbRed) << 16;
}

// Colours inside the engine are pixel-shaped: blue in the low byte, red in the third.
inline DWORD PixelFromColorRef(COLORREF c)
{
    return (c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16;
}

inline COLORREF ColorRefFromPixel(DWORD p)
{
    return (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16;
}

inline DWORD Expand555(DWORD v)
{
    DWORD r = v >> 10 & 31, g = v >> 5 & 31, b = v & 31;
    r = r << 3 | r >> 2;
    g = g << 3 | g >> 2;
    b = b << 3 | b >> 2;
    return b | g << 8 | r << 16;
}

inline DWORD Pack555(DWORD rgb)
{
    return (rgb >> 19 & 31) << 10 | (rgb >> 11 & 31) << 5 | (rgb >> 3 & 31);
}

// The nearest table entry by squared distance; the lowest index wins ties.
DWORD NearestIndex(const RGBQUAD* colors, UINT count, DWORD rgb)
{
    int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    DWORD best = 0;
    long bestDistance = 0x7FFFFFFF;
    for (UINT i = 0; i < count; ++i) {
        long dr = colors[i].rgbRed - r, dg = colors[i].rgbGreen - g, db = colors[i].rgbBlue - b;
        long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

// Colour to the native value of an indexed format, remembering recent answers.
class NearestCache {
public:
    NearestCache(const RGBQUAD* colors, UINT count) : m_colors(colors), m_count(count)
    {
        std::memset(m_keys, 0xFF, sizeof m_keys);
    }
    DWORD Lookup(DWORD rgb)
    {
        rgb &= 0xFFFFFF;
        unsigned slot = (rgb ^ rgb >> 9 ^ rgb >> 17) & (kSize - 1);
        if (m_keys[slot] != rgb) {
            m_keys[slot] = rgb;
            m_values[slot] = BYTE(NearestIndex(m_colors, m_count, rgb));
        }
        return m_values[slot];
    }

private:
    static const unsigned kSize = 4096;
    const RGBQUAD* m_colors;
    UINT m_count;
    DWORD m_keys[kSize];
    BYTE m_values[kSize];
};

// Native value of a colour in a format, for formats without a table.
inline DWORD TrueColorValue(WORD bitCount, DWORD rgb)
{
    return bitCount == 16 ? Pack555(rgb) : rgb & 0xFFFFFF;
}

inline BYTE* RowOf(const GdiPixels& p, int y)
{
    return p.bits + ptrdiff_t(y) * p.pitch;
}

inline DWORD ReadRaw(WORD bitCount, const BYTE* row, int x)
{
    switch (bitCount) {
    case 1:
        return row[x >> 3] >> (7 - (x & 7)) & 1;
    case 4:
        return (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4;
    case 8:
        return row[x];
    case 16: {
        WORD v;
        std::memcpy(&v, row + 2 * x, 2);
        return v;
    }
    case 24: {
        const BYTE* q = row + 3 * x;
        return DWORD(q[0]) | DWORD(q[1]) << 8 | DWORD(q[2]) << 16;
    }
    default: {
        DWORD v;
        std::memcpy(&v, row + 4 * x, 4);
        return v;
    }
    }
}

inline void WriteRaw(WORD bitCount, BYTE* row, int x, DWORD v)
{
    switch (bitCount) {
    case 1: {
        BYTE mask = BYTE(0x80 >> (x & 7));
        if (v & 1)
            row[x >> 3] |= mask;
        else
            row[x >> 3] &= BYTE(~mask);
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = BYTE((row[x >> 1] & 0xF0) | (v & 15));
        else
            row[x >> 1] = BYTE((row[x >> 1] & 0x0F) | (v & 15) << 4);
        break;
    case 8:
        row[x] = BYTE(v);
        break;
    case 16: {
        WORD w = WORD(v);
        std::memcpy(row + 2 * x, &w, 2);
        break;
    }
    case 24: {
        BYTE* q = row + 3 * x;
        q[0] = BYTE(v);
        q[1] = BYTE(v >> 8);
        q[2] = BYTE(v >> 16);
        break;
    }
    default:
        std::memcpy(row + 4 * x, &v, 4);
        break;
    }
}

// Source pixels converted to the destination's native values.
class Converter {
public:
    Converter(const GdiPixels& source, const GdiPixels& dest) : m_source(source), m_dest(dest)
    {
        bool destIndexed = dest.bitCount <= 8;
        if (source.bitCount <= 8) {
            m_kind = kTable;
            m_identity = source.bitCount == dest.bitCount;
            UINT n = 1u << source.bitCount;
            for (UINT i = 0; i < n; ++i) {
                DWORD rgb = i < source.colorCount ? RgbOf(source.colors[i]) : 0;
                if (!destIndexed)
                    m_map[i] = TrueColorValue(dest.bitCount, rgb);
                else if (i < dest.colorCount && RgbOf(dest.colors[i]) == rgb)
                    m_map[i] = i;  // an entry the destination has at the same index keeps its index
                else
                    m_map[i] = NearestIndex(dest.colors, dest.colorCount, rgb);
                m_identity = m_identity && m_map[i] == i;
            }
        } else if (source.bitCount == dest.bitCount) {
            m_kind = kSame;
            m_identity = true;
        } else if (destIndexed) {
            m_kind = kNearest;
            m_cache.reset(new NearestCache(dest.colors, dest.colorCount));
        } else {
            m_kind = kTrueColor;
        }
    }

    // Whether values pass unchanged (the same format, or equal colour tables).
    bool Identity() const { return m_identity; }

    void ConvertRow(const BYTE* row, const int* columns, int count, DWORD* out)
    {
        WORD sb = m_source.bitCount;
        switch (m_kind) {
        case kTable:
            for (int i = 0; i < count; ++i)
                out[i] = m_map[ReadRaw(sb, row, columns[i])];
            break;
        case kSame:
            for (int i = 0; i < count; ++i)
                out[i] = ReadRaw(sb, row, columns[i]);
            break;
        case kNearest:
            for (int i = 0; i < count; ++i)
                out[i] = m_cache->Lookup(ToRgb(ReadRaw(sb, row, columns[i])));
            break;
        case kTrueColor:
            for (int i = 0; i < count; ++i)
                out[i] = TrueColorValue(m_dest.bitCount, ToRgb(ReadRaw(sb, row, columns[i])));
            break;
        }
    }

private:
    DWORD ToRgb(DWORD raw) const { return m_source.bitCount == 16 ? Expand555(raw) : raw & 0xFFFFFF; }

    enum Kind { kTable, kSame, kNearest, kTrueColor };
    const GdiPixels& m_source;
    const GdiPixels& m_dest;
    bool m_identity = false;
    Kind m_kind;
    DWORD m_map[256] = {};
    std::unique_ptr<NearestCache> m_cache;
};

// d = op(p, s, d) over a row of native values.
void ApplyRop(BYTE op, DWORD p, const DWORD* s, DWORD* d, int n)
{
    switch (op) {
    case 0xCC: for (int i = 0; i < n; ++i) d[i] = s[i]; break;
    case 0xEE: for (int i = 0; i < n; ++i) d[i] = s[i] | d[i]; break;
    case 0x88: for (int i = 0; i < n; ++i) d[i] = s[i] & d[i]; break;
    case 0x66: for (int i = 0; i < n; ++i) d[i] = s[i] ^ d[i]; break;
    case 0x44: for (int i = 0; i < n; ++i) d[i] = s[i] & ~d[i]; break;
    case 0x33: for (int i = 0; i < n; ++i) d[i] = ~s[i]; break;
    case 0x11: for (int i = 0; i < n; ++i) d[i] = ~(s[i] | d[i]); break;
    case 0xBB: for (int i = 0; i < n; ++i) d[i] = ~s[i] | d[i]; break;
    case 0xC0: for (int i = 0; i < n; ++i) d[i] = s[i] & p; break;
    case 0x55: for (int i = 0; i < n; ++i) d[i] = ~d[i]; break;
    case 0xF0: for (int i = 0; i < n; ++i) d[i] = p; break;
    case 0x5A: for (int i = 0; i < n; ++i) d[i] = p ^ d[i]; break;
    case 0x00: for (int i = 0; i < n; ++i) d[i] = 0; break;
    case 0xFF: for (int i = 0; i < n; ++i) d[i] = 0xFFFFFFFF; break;
    case 0xAA: break;
    default:
        // Any other code from its truth table: bit k of the code is the result for
        // pattern bit k / 4, source bit k / 2 and destination bit k, each taken mod 2.
        for (int i = 0; i < n; ++i) {
            DWORD sv = s ? s[i] : 0, dv = d[i], r = 0;
            for (int k = 0; k < 8; ++k) {
                if (!(op >> k & 1))
                    continue;
                DWORD term = (k & 4 ? p : ~p) & (k & 2 ? sv : ~sv) & (k & 1 ? dv : ~dv);
                r |= term;
            }
            d[i] = r;
        }
        break;
    }
}

// Destination positions t = 0 .. n-1 of an axis to source positions; -1 outside the source.
void MapAxis(int n, int sourceStart, int sourceLength, bool mirror, int sourceLimit, std::vector<int>& out)
{
    out.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        long long t = mirror ? n - 1 - i : i;
        long long s = sourceStart + (n == sourceLength ? t : (2 * t + 1) * sourceLength / (2LL * n));
        out[size_t(i)] = (s >= 0 && s < sourceLimit) ? int(s) : -1;
    }
}

// A negative extent at p covers p - |extent| + 1 .. p.
inline void Normalise(int& start, int& extent, bool& mirror)
{
    if (extent < 0) {
        extent = -extent;
        start = start - extent + 1;
        mirror = !mirror;
    }
}

}  // namespace

void GdiBlitPixels(const GdiPixels& dest, int x, int y, int width, int height, const GdiPixels* source,
                   int sourceX, int sourceY, int sourceWidth, int sourceHeight, DWORD rop, COLORREF pattern,
                   const RECT* clip)
{
    BYTE op = BYTE(rop >> 16);
    bool usesSource = GdiRopUsesSource(rop);
    if (!dest.bits || width == 0 || height == 0 || (usesSource && (!source || !source->bits)))
        return;
    bool mirrorX = false, mirrorY = false;
    Normalise(x, width, mirrorX);
    Normalise(y, height, mirrorY);
    if (usesSource) {
        if (sourceWidth == 0 || sourceHeight == 0)
            return;
        Normalise(sourceX, sourceWidth, mirrorX);
        Normalise(sourceY, sourceHeight, mirrorY);
    } else {
        sourceWidth = width;
        sourceHeight = height;
    }
    // The visible part of the destination.
    long long left = x < 0 ? 0 : x, top = y < 0 ? 0 : y;
    long long right = (long long)x + width, bottom = (long long)y + height;
    if (right > dest.width)
        right = dest.width;
    if (bottom > dest.height)
        bottom = dest.height;
    if (clip) {
        left = left > clip->left ? left : clip->left;
        top = top > clip->top ? top : clip->top;
        right = right < clip->right ? right : clip->right;
        bottom = bottom < clip->bottom ? bottom : clip->bottom;
    }
    if (left >= right || top >= bottom)
        return;

    std::vector<int> columns, rows;
    int sourceLimitX = usesSource ? source->width : 0x7FFFFFFF;
    int sourceLimitY = usesSource ? source->height : 0x7FFFFFFF;
    MapAxis(width, sourceX, sourceWidth, mirrorX, sourceLimitX, columns);
    MapAxis(height, sourceY, sourceHeight, mirrorY, sourceLimitY, rows);
    // Columns whose source lies inside form one run (the map is monotonic).
    int c0 = int(left - x), c1 = int(right - x);
    if (usesSource) {
        while (c0 < c1 && columns[size_t(c0)] < 0)
            ++c0;
        while (c1 > c0 && columns[size_t(c1 - 1)] < 0)
            --c1;
        if (c0 >= c1)
            return;
    }
    int n = c1 - c0;
    int destLeft = x + c0;

    bool keepFourth = dest.bitCount == 32 && !(usesSource && source->bitCount == 32);
    DWORD valueMask = dest.bitCount >= 32 ? 0xFFFFFFFF : (1u << dest.bitCount) - 1;
    DWORD patternValue = 0;
    if (GdiRopUsesPattern(rop))
        patternValue = GdiNearestValue(dest, pattern);

    std::unique_ptr<Converter> converter;
    if (usesSource)
        converter.reset(new Converter(*source, dest));
    bool plainCopy = usesSource && op == 0xCC && converter->Identity() && dest.bitCount >= 8 &&
                     !mirrorX && sourceWidth == width;
    // A 24-bit source copied unstretched onto 32 bits (a background on the display): the
    // colour bytes move, the destination keeps its fourth byte.
    bool copy24To32 = usesSource && op == 0xCC && source->bitCount == 24 && dest.bitCount == 32 && !mirrorX &&
                      sourceWidth == width;

    std::vector<DWORD> s(usesSource ? size_t(n) : 0);
    std::vector<DWORD> d(static_cast<size_t>(n));
    std::vector<DWORD> old(keepFourth ? size_t(n) : 0);
    bool readsDest = (((op >> 1) ^ op) & 0x55) != 0 || keepFourth;
    int bytesPerPixel = dest.bitCount / 8;
    // A blit within one bitmap onto rows below its source walks the rows upwards, so
    // that no source row is overwritten before it is read.
    bool upwards = usesSource && source->bits == dest.bits && source->pitch == dest.pitch && y > sourceY;
    // Whole rows of bitmaps of one pitch, stored top-down: one block.
    if (plainCopy && destLeft == 0 && columns[size_t(c0)] == 0 && source->pitch == dest.pitch && dest.pitch > 0 &&
        size_t(n) * size_t(bytesPerPixel) + 4 > size_t(dest.pitch) && n == source->width &&
        rows[size_t(top - y)] >= 0 && rows[size_t(bottom - 1 - y)] == rows[size_t(top - y)] + int(bottom - 1 - top) &&
        !mirrorY && sourceHeight == height) {
        std::memmove(RowOf(dest, int(top)), RowOf(*source, rows[size_t(top - y)]),
                     size_t(dest.pitch) * size_t(bottom - 1 - top) + size_t(n) * size_t(bytesPerPixel));
        return;
    }
    for (long long i = 0; i < bottom - top; ++i) {
        long long yy = upwards ? bottom - 1 - i : top + i;
        int r = int(yy - y);
        const BYTE* sourceRow = nullptr;
        if (usesSource) {
            if (rows[size_t(r)] < 0)
                continue;
            sourceRow = RowOf(*source, rows[size_t(r)]);
        }
        BYTE* destRow = RowOf(dest, int(yy));
        if (plainCopy) {
            std::memmove(destRow + size_t(destLeft) * size_t(bytesPerPixel),
                         sourceRow + size_t(columns[size_t(c0)]) * size_t(bytesPerPixel),
                         size_t(n) * size_t(bytesPerPixel));
            continue;
        }
        if (copy24To32) {
            const BYTE* from = sourceRow + size_t(columns[size_t(c0)]) * 3;
            BYTE* to = destRow + size_t(destLeft) * 4;
            for (int k = 0; k < n; ++k, from += 3, to += 4) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
            }
            continue;
        }
        if (usesSource)
            converter->ConvertRow(sourceRow, columns.data() + c0, n, s.data());
        if (readsDest)
            for (int k = 0; k < n; ++k)
                d[size_t(k)] = ReadRaw(dest.bitCount, destRow, destLeft + k);
        if (keepFourth)
            old = d;
        ApplyRop(op, patternValue, usesSource ? s.data() : nullptr, d.data(), n);
        for (int k = 0; k < n; ++k) {
            DWORD v = d[size_t(k)] & valueMask;
            if (keepFourth)
                v = (v & 0x00FFFFFF) | (old[size_t(k)] & 0xFF000000);
            WriteRaw(dest.bitCount, destRow, destLeft + k, v);
        }
    }
}

DWORD GdiNearestValue(const GdiPixels& pixels, COLORREF color)
{
    DWORD rgb = PixelFromColorRef(color);
    if (pixels.bitCount <= 8)
        return NearestIndex(pixels.colors, pixels.colorCount, rgb);
    return TrueColorValue(pixels.bitCount, rgb);
}

COLORREF GdiReadColor(const GdiPixels& pixels, int x, int y)
{
    DWORD raw = ReadRaw(pixels.bitCount, RowOf(pixels, y), x);
    if (pixels.bitCount <= 8)
        return raw < pixels.colorCount ? ColorRefFromPixel(RgbOf(pixels.colors[raw])) : 0;
    if (pixels.bitCount == 16)
        return ColorRefFromPixel(Expand555(raw));
    return ColorRefFromPixel(raw & 0xFFFFFF);
}

void GdiWriteValue(const GdiPixels& pixels, int x, int y, DWORD value)
{
    WriteRaw(pixels.bitCount, RowOf(pixels, y), x, value);
}

DWORD GdiReadValue(const GdiPixels& pixels, int x, int y)
{
    return ReadRaw(pixels.bitCount, RowOf(pixels, y), x);
}

void GdiFillSpan(const GdiPixels& pixels, int x0, int x1, int y, DWORD value)
{
    BYTE* row = RowOf(pixels, y);
    switch (pixels.bitCount) {
    case 32: {
        BYTE b = BYTE(value), g = BYTE(value >> 8), r = BYTE(value >> 16);
        for (BYTE* p = row + 4 * size_t(x0); p < row + 4 * size_t(x1); p += 4) {
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
        break;
    }
    case 24: {
        BYTE b = BYTE(value), g = BYTE(value >> 8), r = BYTE(value >> 16);
        for (BYTE* p = row + 3 * size_t(x0); p < row + 3 * size_t(x1); p += 3) {
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
        break;
    }
    case 8:
        std::memset(row + x0, int(value & 0xFF), size_t(x1 - x0));
        break;
    default:
        for (int x = x0; x < x1; ++x)
            WriteRaw(pixels.bitCount, row, x, value);
        break;
    }
}

namespace {

bool TargetOf(HDC hdc, GdiPixels* pixels, GdiDeviceContext** context = nullptr)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    if (!dc || !dc->GetPixels(pixels))
        return false;
    if (context)
        *context = dc;
    return true;
}

// A blit into a DC, once per rectangle of its clip region.
void BlitClipped(GdiDeviceContext* dc, const GdiPixels& target, int x, int y, int width, int height,
                 const GdiPixels* source, int sourceX, int sourceY, int sourceWidth, int sourceHeight, DWORD rop)
{
    if (!dc->m_clipped) {
        GdiBlitPixels(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop,
                      dc->m_brush->m_color);
        return;
    }
    for (const RECT& r : dc->m_clip)
        GdiBlitPixels(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop,
                      dc->m_brush->m_color, &r);
}

bool InClip(const GdiDeviceContext* dc, int x, int y)
{
    if (!dc->m_clipped)
        return true;
    for (const RECT& r : dc->m_clip)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    return StretchBlt(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop)
{
    GdiPixels target;
    GdiDeviceContext* dc;
    if (!TargetOf(dest, &target, &dc))
        return FALSE;
    GdiPixels from;
    bool usesSource = GdiRopUsesSource(rop);
    if (usesSource && !TargetOf(source, &from))
        return FALSE;
    if (GdiRopUsesPattern(rop) && dc->m_brush->m_null)
        return TRUE;
    BlitClipped(dc, target, x, y, width, height, usesSource ? &from : nullptr, sourceX, sourceY, sourceWidth,
                sourceHeight, rop);
    return TRUE;
}

BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop)
{
    if (GdiRopUsesSource(rop))
        return FALSE;
    return StretchBlt(dest, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

int StretchDIBits(HDC dest, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    GdiPixels target;
    GdiDeviceContext* dc;
    GdiPixels from;
    if (usage != DIB_RGB_COLORS || !TargetOf(dest, &target, &dc) || !GdiPixelsFromDib(info, bits, &from))
        return 0;
    // A bottom-up DIB counts its source rectangle from the bottom row.
    if (info->bmiHeader.biHeight > 0) {
        if (sourceHeight >= 0)
            sourceY = from.height - sourceY - sourceHeight;
        else
            sourceY = from.height - 2 - sourceY - sourceHeight;
    }
    if (!(GdiRopUsesPattern(rop) && dc->m_brush->m_null))
        BlitClipped(dc, target, x, y, width, height, &from, sourceX, sourceY, sourceWidth, sourceHeight, rop);
    return from.height;
}

int SetDIBitsToDevice(HDC dest, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                      UINT firstScan, UINT scanCount, const void* bits, const BITMAPINFO* info, UINT usage)
{
    GdiPixels target;
    GdiDeviceContext* dc;
    if (usage != DIB_RGB_COLORS || !TargetOf(dest, &target, &dc) || !info || !bits)
        return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biHeight == LONG(0x80000000))
        return 0;
    LONG pictureHeight = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (h.biHeight == 0 || firstScan >= UINT(pictureHeight) || scanCount == 0 ||
        width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return 0;
    if (scanCount > UINT(pictureHeight) - firstScan)
        scanCount = UINT(pictureHeight) - firstScan;
    // The bits hold a band of scanCount lines in the DIB's own row order.
    BITMAPINFOHEADER band = h;
    band.biSize = sizeof(BITMAPINFOHEADER);
    band.biHeight = h.biHeight < 0 ? -LONG(scanCount) : LONG(scanCount);
    GdiPixels from;
    if (!GdiPixelsFromDib(reinterpret_cast<const BITMAPINFO*>(&band), bits, &from))
        return 0;
    from.colors = h.biBitCount <= 8 ? GdiColorTable(info) : nullptr;
    from.colorCount = GdiDibColorCount(h);
    // The source rectangle is counted from the bottom row of the whole picture; the
    // band's top row is scan firstScan + scanCount - 1.
    long long pictureTop = (long long)pictureHeight - sourceY - LONG(height);
    long long bandTop = (long long)pictureHeight - firstScan - scanCount;
    long long bandY = pictureTop - bandTop;
    if (bandY < -0x7FFFFFFFLL || bandY > 0x7FFFFFFFLL)
        return 0;
    BlitClipped(dc, target, x, y, int(width), int(height), &from, sourceX, int(bandY), int(width), int(height),
                SRCCOPY);
    return int(scanCount);
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    GdiPixels p;
    GdiDeviceContext* dc;
    if (!TargetOf(hdc, &p, &dc) || x < 0 || y < 0 || x >= p.width || y >= p.height || !InClip(dc, x, y))
        return CLR_INVALID;
    return GdiReadColor(p, x, y);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    GdiPixels p;
    GdiDeviceContext* dc;
    if (!TargetOf(hdc, &p, &dc) || x < 0 || y < 0 || x >= p.width || y >= p.height || !InClip(dc, x, y))
        return CLR_INVALID;
    DWORD value = GdiNearestValue(p, color);
    if (p.bitCount == 32)
        value = (value & 0xFFFFFF) | (ReadRaw(32, RowOf(p, y), x) & 0xFF000000);
    GdiWriteValue(p, x, y, value);
    return GdiReadColor(p, x, y);
}
