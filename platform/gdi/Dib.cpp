// DIB sections, device-dependent bitmaps, DIB colour tables and reading bitmaps as DIBs.
#include <cstring>

#include "platform/gdi/DeviceContext.h"

UINT GdiDibColorCount(const BITMAPINFOHEADER& header)
{
    if (header.biBitCount > 8)
        return 0;
    UINT most = 1u << header.biBitCount;
    if (header.biClrUsed != 0 && header.biClrUsed < most)
        return header.biClrUsed;
    return most;
}

bool GdiPixelsFromDib(const BITMAPINFO* info, const void* bits, GdiPixels* pixels)
{
    if (!info || !bits)
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    WORD b = h.biBitCount;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 ||
        !(b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32))
        return false;
    long long height = h.biHeight < 0 ? -(long long)h.biHeight : h.biHeight;
    long long stride = ((long long)b * h.biWidth + 31) / 32 * 4;
    if (stride * height > 0x7FFFFFFFLL)
        return false;
    BYTE* first = static_cast<BYTE*>(const_cast<void*>(bits));
    pixels->width = h.biWidth;
    pixels->height = LONG(height);
    pixels->bitCount = b;
    if (h.biHeight < 0) {
        pixels->bits = first;
        pixels->pitch = LONG(stride);
    } else {
        pixels->bits = first + (height - 1) * stride;
        pixels->pitch = -LONG(stride);
    }
    pixels->colors = b <= 8 ? GdiColorTable(info) : nullptr;
    pixels->colorCount = GdiDibColorCount(h);
    return true;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section)
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || h.biPlanes != 1 || h.biHeight == 0)
        return nullptr;
    if (h.biHeight == LONG(0x80000000))
        return nullptr;
    LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    GdiBitmap* bitmap = new GdiBitmap(h.biWidth, height, h.biBitCount, true);
    if (!bitmap->Valid()) {
        delete bitmap;
        return nullptr;
    }
    bitmap->m_bottomUp = h.biHeight > 0;
    if (h.biBitCount <= 8) {
        UINT n = GdiDibColorCount(h);
        std::memset(bitmap->m_colors, 0, sizeof bitmap->m_colors);
        std::memcpy(bitmap->m_colors, GdiColorTable(info), n * sizeof(RGBQUAD));
    }
    if (bits)
        *bits = bitmap->m_bits;
    return reinterpret_cast<HBITMAP>(bitmap->Handle());
}

namespace {

// A device-dependent bitmap in the format of the bitmap the DC holds, or the display's.
GdiBitmap* MakeCompatible(HDC hdc, int width, int height)
{
    WORD bitCount = 32;
    const GdiBitmap* like = nullptr;
    if (GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc)) {
        GdiBitmap* selected = dc->SelectedBitmap();
        if (selected && !selected->IsStock()) {
            bitCount = selected->m_bitCount;
            like = selected;
        }
    }
    GdiBitmap* bitmap = new GdiBitmap(width, height, bitCount, false);
    if (!bitmap->Valid()) {
        delete bitmap;
        return nullptr;
    }
    if (like && bitCount <= 8)
        std::memcpy(bitmap->m_colors, like->m_colors, sizeof bitmap->m_colors);
    return bitmap;
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    GdiBitmap* bitmap = MakeCompatible(hdc, width, height);
    return bitmap ? reinterpret_cast<HBITMAP>(bitmap->Handle()) : nullptr;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage)
{
    if (!header || header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == LONG(0x80000000))
        return nullptr;
    LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    GdiPixels source;
    if (init & CBM_INIT) {
        if (usage != DIB_RGB_COLORS || !GdiPixelsFromDib(info, bits, &source))
            return nullptr;
    }
    GdiBitmap* bitmap = MakeCompatible(hdc, header->biWidth, height);
    if (!bitmap)
        return nullptr;
    if (init & CBM_INIT)
        GdiBlitPixels(bitmap->Pixels(), 0, 0, bitmap->m_width, bitmap->m_height, &source, 0, 0, bitmap->m_width,
                      bitmap->m_height, SRCCOPY, 0);
    return reinterpret_cast<HBITMAP>(bitmap->Handle());
}

int GetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage)
{
    GdiBitmap* bitmap = static_cast<GdiBitmap*>(GdiObject::FromHandle(handle, OBJ_BITMAP));
    if (!bitmap || !info || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    if (!bits) {
        // Describe the bitmap, or only its colour table when the depth is already given.
        if (h.biBitCount == 0) {
            h.biWidth = bitmap->m_width;
            h.biHeight = bitmap->m_height;
            h.biPlanes = 1;
            h.biBitCount = bitmap->m_bitCount;
            h.biCompression = BI_RGB;
            h.biSizeImage = DWORD(bitmap->m_stride) * DWORD(bitmap->m_height);
            h.biClrUsed = 0;
            h.biClrImportant = 0;
            return 1;
        }
        if (h.biBitCount == bitmap->m_bitCount && h.biBitCount <= 8)
            std::memcpy(GdiColorTable(info), bitmap->m_colors, bitmap->m_colorCount * sizeof(RGBQUAD));
        return 1;
    }
    WORD b = h.biBitCount;
    bool indexed = b <= 8;
    if (indexed && b != bitmap->m_bitCount)
        return 0;
    if (h.biWidth != bitmap->m_width || h.biCompression != BI_RGB || h.biHeight == LONG(0x80000000))
        return 0;
    LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (height != bitmap->m_height || start >= UINT(height))
        return 0;
    if (lines > UINT(height) - start)
        lines = UINT(height) - start;
    if (indexed)
        std::memcpy(GdiColorTable(info), bitmap->m_colors, (1u << b) * sizeof(RGBQUAD));
    // The caller's buffer holds only the requested scan lines; describe it as a DIB of
    // that many lines in the caller's row order.
    BITMAPINFOHEADER part = h;
    part.biSize = sizeof(BITMAPINFOHEADER);
    part.biHeight = h.biHeight < 0 ? -LONG(lines) : LONG(lines);
    part.biClrUsed = 0;
    BITMAPINFO* partInfo = reinterpret_cast<BITMAPINFO*>(&part);
    GdiPixels described;
    if (!GdiPixelsFromDib(partInfo, bits, &described))
        return 0;
    GdiPixels dest = described;
    dest.colors = indexed ? GdiColorTable(info) : nullptr;
    dest.colorCount = indexed ? 1u << b : 0;
    // Scan line s (from the bottom) is picture row height - 1 - s.
    int topRow = int(height) - int(start) - int(lines);
    GdiPixels source = bitmap->Pixels();
    GdiBlitPixels(dest, 0, 0, dest.width, int(lines), &source, 0, topRow, dest.width, int(lines), SRCCOPY, 0);
    return int(lines);
}

namespace {

GdiBitmap* SelectedDib(HDC hdc)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    if (!dc)
        return nullptr;
    GdiBitmap* b = dc->SelectedBitmap();
    if (!b || !b->m_dibSection || b->m_bitCount > 8)
        return nullptr;
    return b;
}

}  // namespace

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors)
{
    GdiBitmap* b = SelectedDib(hdc);
    if (!b || !colors || start >= b->m_colorCount)
        return 0;
    if (count > b->m_colorCount - start)
        count = b->m_colorCount - start;
    std::memcpy(b->m_colors + start, colors, count * sizeof(RGBQUAD));
    return count;
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors)
{
    GdiBitmap* b = SelectedDib(hdc);
    if (!b || !colors || start >= b->m_colorCount)
        return 0;
    if (count > b->m_colorCount - start)
        count = b->m_colorCount - start;
    std::memcpy(colors, b->m_colors + start, count * sizeof(RGBQUAD));
    return count;
}
