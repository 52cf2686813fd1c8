// The DIB layer every body stands on: header, colour table, pixel memory or DIB section
// with its memory DC, copying, colour tables and drawing on device contexts.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "img/Body.h"
#include "img/Exception.h"
#include "img/Palette.h"

// Linux is no Windows 9x: StretchDIBits counts rows of top-down DIBs from the top.
BOOL ImgIsWin9x = FALSE;

int ImgBody::ColorCountForDepth(int bitsPerPixel)
{
    return (bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8) ? 1 << bitsPerPixel : 0;
}

ImgBody::ImgBody(int width, int height, int bitsPerPixel, BOOL withDC)
{
    Init(width, height, bitsPerPixel, withDC);
}

ImgBody::ImgBody(const ImgBody& other, BOOL withDC)
{
    Init(other.GetWidth(), other.GetHeight(), other.GetBitsPerPixel(), withDC);
    std::memcpy(&m_info->bmiHeader, &other.m_info->bmiHeader, sizeof(BITMAPINFOHEADER));
    std::memcpy(m_bits, other.m_bits, size_t(m_stride) * size_t(GetHeight()));
    SetColorTable(other.GetColorTable(), ColorCountForDepth(other.GetBitsPerPixel()), 0);
}

ImgBody::ImgBody(int bitsPerPixel, CBitmap* bitmap, CPalette* palette, BOOL withDC)
{
    HPALETTE paletteHandle = palette ? static_cast<HPALETTE>(palette->m_hObject) : nullptr;
    if (!paletteHandle)
        paletteHandle = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    BITMAP bm;
    if (!bitmap || !bitmap->GetBitmap(&bm) || bm.bmPlanes * bm.bmBitsPixel != bitsPerPixel)
        throw Img::Exception(Img::kErrorSize);
    Init(bm.bmWidth, bm.bmHeight, bitsPerPixel, withDC);
    // The screen's palette only matters to indexed displays; a memory DC serves as well.
    HDC dc = CreateCompatibleDC(nullptr);
    HPALETTE previous = SelectPalette(dc, paletteHandle, FALSE);
    RealizePalette(dc);
    int lines = GetDIBits(dc, *bitmap, 0, UINT(GetHeight()), m_bits, m_info, DIB_RGB_COLORS);
    if (previous)
        SelectPalette(dc, previous, FALSE);
    DeleteDC(dc);
    if (lines == 0) {
        Release();
        throw Img::Exception(Img::kErrorReadBitmap);
    }
    // The table GetDIBits filled must reach the DIB section too.
    if (m_dibSection && ColorCountForDepth(bitsPerPixel))
        SetDIBColorTable(m_memoryDC.m_hDC, 0, UINT(ColorCountForDepth(bitsPerPixel)), GetColorTable());
}

PaletteConversion* ImgBody::GetNearestConversion(int count)
{
    const RGBQUAD* table = GetColorTable();
    if (!m_nearest)
        m_nearest = std::make_unique<PaletteConversion>(PaletteConversion::kNearest);
    PaletteMatcher& matcher = m_nearest->m_matcher;
    if (matcher.GetCount() != count || std::memcmp(matcher.GetTable(), table, sizeof(RGBQUAD) * size_t(count)) != 0)
        matcher.SetPalette(table, count);
    return m_nearest.get();
}

ImgBody::~ImgBody()
{
    Release();
}

void ImgBody::Release()
{
    if (m_info) {
        if (m_dibSection) {
            SelectObject(m_memoryDC.m_hDC, m_previousBitmap);
            m_memoryDC.DeleteDC();
            DeleteObject(m_dibSection);
        } else {
            std::free(m_bits);
        }
        std::free(m_info);
    }
    m_memoryDC.DeleteDC();
    m_info = nullptr;
    m_bits = nullptr;
    m_dibSection = nullptr;
}

void ImgBody::Init(int width, int height, int bitsPerPixel, BOOL withDC)
{
    if (width <= 0 || height <= 0 || !(bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ||
                                       bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32))
        throw Img::Exception(Img::kErrorSize);
    int count = ColorCountForDepth(bitsPerPixel);
    // In 64 bits and capped: a size from a file header must not wrap to a small block
    // that whole rows are then written into. The stride of a 2^31-pixel row is already
    // past 2^32, so the cap is tested by division before anything is multiplied.
    long long stride = ((long long)bitsPerPixel * width + 31) / 32 * 4;
    if (stride > kImgMaxPixelBytes / height)
        throw Img::Exception(Img::kErrorResources);
    long long size = stride * height;
    m_stride = int(stride);
    m_info = static_cast<BITMAPINFO*>(std::calloc(1, sizeof(BITMAPINFOHEADER) + size_t(count) * sizeof(RGBQUAD)));
    if (!m_info)
        throw Img::Exception(Img::kErrorResources);
    if (!withDC) {
        m_bits = static_cast<BYTE*>(std::calloc(1, size_t(size) + 1));
        if (!m_bits) {
            Release();
            throw Img::Exception(Img::kErrorResources);
        }
    }
    BITMAPINFOHEADER& h = m_info->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = -height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bitsPerPixel);
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(size);
    SetDefaultColorTable();
    m_dibSection = nullptr;
    if (withDC) {
        // Without a DC or a DIB section the body would have no pixels at all.
        if (!m_memoryDC.Attach(CreateCompatibleDC(nullptr))) {
            Release();
            throw Img::Exception(Img::kErrorResources);
        }
        void* bits = nullptr;
        m_dibSection = CreateDIBSection(m_memoryDC.m_hDC, m_info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!m_dibSection) {
            Release();
            throw Img::Exception(Img::kErrorResources);
        }
        // The section's pixels come zeroed: writing them again would only bring every page
        // of a large picture into memory before any row is decoded.
        m_bits = static_cast<BYTE*>(bits);
        m_previousBitmap = SelectObject(m_memoryDC.m_hDC, m_dibSection);
    }
}

void ImgBody::SetColorTable(const RGBQUAD* entries, int count, int first)
{
    int size = ColorCountForDepth(GetBitsPerPixel());
    // Entries beyond the table (a file's palette larger than its depth) are dropped.
    if (size == 0 || !entries || first < 0 || first >= size || count <= 0)
        return;
    if (count > size - first)
        count = size - first;
    std::memcpy(GetColorTable() + first, entries, size_t(count) * sizeof(RGBQUAD));
    if (m_dibSection)
        SetDIBColorTable(m_memoryDC.m_hDC, UINT(first), UINT(count), entries);
}

void ImgBody::SetDefaultColorTable()
{
    int n = ColorCountForDepth(GetBitsPerPixel());
    if (n == 0)
        return;
    RGBQUAD* table = GetColorTable();
    int step = 256 / n;
    for (int i = 0; i < n - 1; ++i) {
        BYTE v = BYTE(i * step);
        table[i] = RGBQUAD{v, v, v, 0};
    }
    table[n - 1] = RGBQUAD{255, 255, 255, 0};
    if (m_dibSection)
        SetDIBColorTable(m_memoryDC.m_hDC, 0, UINT(n), table);
}

void ImgBody::SetColorTableFromPalette(CPalette* palette)
{
    int size = ColorCountForDepth(GetBitsPerPixel());
    if (size == 0 || !palette || !palette->m_hObject)
        return;
    PALETTEENTRY entries[256];
    int n = int(palette->GetPaletteEntries(0, 256, entries));
    if (n > size)
        n = size;
    RGBQUAD* table = GetColorTable();
    for (int i = 0; i < n; ++i)
        table[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    if (m_dibSection)
        SetDIBColorTable(m_memoryDC.m_hDC, 0, UINT(size), table);
}

void ImgBody::SetColorTableEntry(int index, BYTE red, BYTE green, BYTE blue)
{
    int i = index & 255;
    if (i >= ColorCountForDepth(GetBitsPerPixel()))
        return;
    RGBQUAD& e = GetColorTable()[i];
    e.rgbRed = red;
    e.rgbGreen = green;
    e.rgbBlue = blue;
}

void ImgBody::SetColorTableEntryRef(int index, COLORREF color)
{
    int i = index & 255;
    if (i >= ColorCountForDepth(GetBitsPerPixel()))
        return;
    RGBQUAD& e = GetColorTable()[i];
    e = RGBQUAD{BYTE(color >> 16), BYTE(color >> 8), BYTE(color), 0};
    if (m_dibSection)
        SetDIBColorTable(m_memoryDC.m_hDC, UINT(i), 1, &e);
}

CPalette* ImgBody::CreatePalette() const
{
    int n = ColorCountForDepth(GetBitsPerPixel());
    if (n == 0)
        return nullptr;
    size_t bytes = sizeof(LOGPALETTE) + size_t(n) * sizeof(PALETTEENTRY);
    std::unique_ptr<BYTE[]> block(new BYTE[bytes]());
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(block.get());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(n);
    PALETTEENTRY* entries = reinterpret_cast<PALETTEENTRY*>(block.get() + offsetof(LOGPALETTE, palPalEntry));
    const RGBQUAD* table = GetColorTable();
    for (int i = 0; i < n; ++i)
        entries[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    CPalette* palette = new CPalette;
    if (!palette->CreatePalette(lp)) {
        delete palette;
        return nullptr;
    }
    return palette;
}

CBitmap* ImgBody::CreateBitmap(CPalette* palette) const
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return nullptr;
    HBITMAP compatible = CreateCompatibleBitmap(dc, GetWidth(), GetHeight());
    HGDIOBJ previousBitmap = compatible ? SelectObject(dc, compatible) : nullptr;
    HPALETTE previousPalette = nullptr;
    if (palette && palette->m_hObject) {
        previousPalette = SelectPalette(dc, static_cast<HPALETTE>(palette->m_hObject), FALSE);
        RealizePalette(dc);
    }
    HBITMAP made = CreateDIBitmap(dc, &m_info->bmiHeader, CBM_INIT, m_bits, m_info, DIB_RGB_COLORS);
    if (previousPalette)
        SelectPalette(dc, previousPalette, FALSE);
    if (previousBitmap)
        SelectObject(dc, previousBitmap);
    if (compatible)
        DeleteObject(compatible);
    DeleteDC(dc);
    if (!made)
        return nullptr;
    CBitmap* bitmap = new CBitmap;
    bitmap->Attach(made);
    return bitmap;
}

void ImgBody::Draw(HDC hdc, int x, int y, DWORD rop)
{
    if (!m_info)
        return;
    int w = GetWidth(), h = GetHeight();
    if (m_dibSection)
        BitBlt(hdc, x, y, w, h, m_memoryDC.m_hDC, 0, 0, SRCCOPY);
    else if (rop == SRCCOPY)
        SetDIBitsToDevice(hdc, x, y, DWORD(w), DWORD(h), 0, 0, 0, UINT(h), m_bits, m_info, DIB_RGB_COLORS);
    else
        StretchDIBits(hdc, x, y, w, h, 0, 0, w, h, m_bits, m_info, DIB_RGB_COLORS, rop);
}

void ImgBody::DrawRect(HDC hdc, const RECT* rect, DWORD rop)
{
    if (!m_info)
        return;
    int H = GetHeight();
    int l = rect->left, t = rect->top, w = rect->right - rect->left, h = rect->bottom - rect->top;
    if (m_dibSection) {
        BitBlt(hdc, l, t, w, h, m_memoryDC.m_hDC, l, t, SRCCOPY);
    } else if (rop == SRCCOPY) {
        // SetDIBitsToDevice counts the source from the bottom row: the rectangle's
        // bottom edge lies H - b rows above it.
        SetDIBitsToDevice(hdc, l, t, DWORD(w), DWORD(h), l, H - rect->bottom, 0, UINT(H), m_bits, m_info,
                          DIB_RGB_COLORS);
    } else {
        int ys = (ImgIsWin9x && GetMapMode(hdc) == MM_TEXT) ? H - rect->bottom : t;
        StretchDIBits(hdc, l, t, w, h, l, ys, w, h, m_bits, m_info, DIB_RGB_COLORS, rop);
    }
}

void ImgBody::DrawPart(HDC hdc, const RECT* dest, int sourceX, int sourceY, DWORD rop)
{
    if (!m_info)
        return;
    int W = GetWidth(), H = GetHeight();
    int w = dest->right - dest->left, h = dest->bottom - dest->top;
    if (w > W)
        w = W;
    if (h > H)
        h = H;
    if (m_dibSection) {
        BitBlt(hdc, dest->left, dest->top, w, h, m_memoryDC.m_hDC, sourceX, sourceY, rop);
    } else if (rop == SRCCOPY) {
        SetDIBitsToDevice(hdc, dest->left, dest->top, DWORD(w), DWORD(h), sourceX, H - h - sourceY, 0, UINT(H),
                          m_bits, m_info, DIB_RGB_COLORS);
    } else {
        int ys = (ImgIsWin9x && GetMapMode(hdc) == MM_TEXT) ? H - h - sourceY : sourceY;
        StretchDIBits(hdc, dest->left, dest->top, w, h, sourceX, ys, w, h, m_bits, m_info, DIB_RGB_COLORS, rop);
    }
}

void ImgBody::DrawStretched(HDC hdc, const RECT* dest, const RECT* source, DWORD rop)
{
    if (!m_info)
        return;
    int H = GetHeight();
    int sw = source->right - source->left, sh = source->bottom - source->top;
    if (m_dibSection) {
        StretchBlt(hdc, dest->left, dest->top, dest->right - dest->left, dest->bottom - dest->top,
                   m_memoryDC.m_hDC, source->left, source->top, sw, sh, rop);
    } else {
        int ys = (ImgIsWin9x && GetMapMode(hdc) == MM_TEXT) ? H - sh - source->top : source->top;
        StretchDIBits(hdc, dest->left, dest->top, dest->right - dest->left, dest->bottom - dest->top, source->left,
                      ys, sw, sh, m_bits, m_info, DIB_RGB_COLORS, rop);
    }
}

void ImgBody::DrawTiled(HDC hdc, const RECT* area, int originX, int originY)
{
    if (!m_info)
        return;
    int W = GetWidth(), H = GetHeight();
    RECT a = {area->left + originX, area->top + originY, area->right + originX, area->bottom + originY};
    int firstColumn = a.left / W - (a.left < 0 ? 1 : 0);
    int firstRow = a.top / H - (a.top < 0 ? 1 : 0);
    for (long long row = firstRow; row * H < a.bottom; ++row) {
        for (long long column = firstColumn; column * W < a.right; ++column) {
            long long tileLeft = column * W, tileTop = row * H;
            RECT v;
            v.left = LONG(tileLeft > a.left ? tileLeft : a.left);
            v.top = LONG(tileTop > a.top ? tileTop : a.top);
            v.right = LONG(tileLeft + W < a.right ? tileLeft + W : a.right);
            v.bottom = LONG(tileTop + H < a.bottom ? tileTop + H : a.bottom);
            if (v.left >= v.right || v.top >= v.bottom)
                continue;
            RECT part = {v.left - originX, v.top - originY, v.right - originX, v.bottom - originY};
            DrawPart(hdc, &part, int(v.left - tileLeft), int(v.top - tileTop), SRCCOPY);
        }
    }
}

void ImgBody::FlipVertical()
{
    std::unique_ptr<BYTE[]> scratch(new BYTE[size_t(m_stride) + 1]);
    BYTE* top = Row(0);
    BYTE* bottom = Row(GetHeight() - 1);
    while (top < bottom) {
        std::memcpy(scratch.get(), top, size_t(m_stride));
        std::memcpy(top, bottom, size_t(m_stride));
        std::memcpy(bottom, scratch.get(), size_t(m_stride));
        top += m_stride;
        bottom -= m_stride;
    }
}

void ImgConvertColorTable(DWORD* out, const RGBQUAD* table, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = DWORD(table[i].rgbRed) * 65536 + DWORD(table[i].rgbGreen) * 256 + table[i].rgbBlue;
}

void ImgConvertColorTableTo555(WORD* out, const RGBQUAD* table, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = WORD((table[i].rgbRed / 8) * 1024 + (table[i].rgbGreen / 8) * 32 + table[i].rgbBlue / 8);
}
