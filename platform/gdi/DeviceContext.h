// The objects behind GDI handles, for the parts of the layer that make device contexts
// over other pixel memory (surfaces) or add objects of their own.
//
// A handle is the address of its object. Every object begins with a kind tag, so that a
// handle of the wrong kind (or a stale one whose memory was reused by another kind) is
// refused instead of misread.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/Gdi.h"

// Pixel rows as a DC draws into them. Row y starts at bits + y * pitch; a bottom-up
// block in memory has its last row first and a negative pitch.
struct GdiPixels {
    BYTE* bits = nullptr;
    LONG width = 0;
    LONG height = 0;
    LONG pitch = 0;
    WORD bitCount = 0;               // 1, 4, 8, 16 (5-5-5), 24 or 32
    const RGBQUAD* colors = nullptr;  // the table of 1-, 4- and 8-bpp pixels
    UINT colorCount = 0;
};

class GdiObject {
public:
    explicit GdiObject(DWORD type);
    virtual ~GdiObject();
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    DWORD Type() const { return m_type; }
    bool IsStock() const { return m_stock; }
    void MarkStock() { m_stock = true; }
    // How many DCs have the object selected; a selected object is not deleted.
    int m_selectCount = 0;

    // The object of a handle when it is of the given type (0: any type), else NULL.
    static GdiObject* FromHandle(HGDIOBJ handle, DWORD type = 0);
    HGDIOBJ Handle() { return static_cast<HGDIOBJ>(this); }

private:
    DWORD m_tag;
    DWORD m_type;
    bool m_stock = false;
};

class GdiDeviceContext;

class GdiBitmap : public GdiObject {
public:
    // A bitmap of the given format with zeroed pixels; check Valid() afterwards.
    GdiBitmap(LONG width, LONG height, WORD bitCount, bool dibSection);
    ~GdiBitmap() override;

    bool Valid() const { return m_bits != nullptr; }
    // Rows as the DC sees them, top row first whatever the order in memory.
    GdiPixels Pixels();
    static LONG Stride(LONG width, WORD bitCount) { return ((LONG(bitCount) * width + 31) / 32) * 4; }

    LONG m_width;
    LONG m_height;
    WORD m_bitCount;
    LONG m_stride;
    bool m_dibSection;
    bool m_bottomUp = false;  // a DIB section made from a bottom-up header keeps its last row first
    BYTE* m_bits = nullptr;
    void* m_block = nullptr;  // the allocation m_bits lies in
    RGBQUAD m_colors[256] = {};
    UINT m_colorCount = 0;
    GdiDeviceContext* m_selectedIn = nullptr;  // a bitmap is selected into one DC at most
};

class GdiPalette : public GdiObject {
public:
    GdiPalette() : GdiObject(OBJ_PAL) {}
    std::vector<PALETTEENTRY> m_entries;
};

class GdiBrush : public GdiObject {
public:
    explicit GdiBrush(COLORREF color, bool null = false) : GdiObject(OBJ_BRUSH), m_color(color), m_null(null) {}
    COLORREF m_color;
    bool m_null;
};

class GdiPen : public GdiObject {
public:
    GdiPen(UINT style, int width, COLORREF color)
        : GdiObject(OBJ_PEN), m_style(style), m_width(width), m_color(color)
    {
    }
    UINT m_style;  // PS_SOLID or PS_NULL
    int m_width;
    COLORREF m_color;
};

// A set of pixels as disjoint rectangles, in bands from top to bottom: the rectangles of
// one band share their top and bottom and run from left to right without touching, and
// no two neighbouring bands with the same spans touch.
class GdiRegion : public GdiObject {
public:
    GdiRegion() : GdiObject(OBJ_REGION) {}
    std::vector<RECT> m_rects;
};

// The rectangles of the pixels in a op b (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF), banded.
std::vector<RECT> GdiCombineRects(const std::vector<RECT>& a, const std::vector<RECT>& b, int mode);
// Any rectangles (overlapping, empty) as a banded set.
std::vector<RECT> GdiNormaliseRects(const std::vector<RECT>& rects);
// NULLREGION, SIMPLEREGION or COMPLEXREGION for a banded set, and its bounds.
int GdiRegionKind(const std::vector<RECT>& rects);
RECT GdiRegionBounds(const std::vector<RECT>& rects);

class GdiFontFace;

// A logical font. The face it uses is found on first use, so that fonts made before
// their file is added still find it.
class GdiFont : public GdiObject {
public:
    explicit GdiFont(const LOGFONTA& logFont);
    ~GdiFont() override;
    // The realised font, with the font lock held (FontEngine.h); NULL only when no face
    // at all can be opened.
    GdiFontFace* Face();
    LOGFONTA m_logFont;

private:
    bool m_realised = false;
    std::unique_ptr<GdiFontFace> m_face;
};

// The state every device context has. A derived class says where its pixels are.
class GdiDeviceContext : public GdiObject {
public:
    explicit GdiDeviceContext(DWORD type);
    ~GdiDeviceContext() override;

    // The pixels drawn into; false when there are none at the moment.
    virtual bool GetPixels(GdiPixels* pixels) = 0;
    // The bitmap selected into the DC, when it draws into one.
    virtual GdiBitmap* SelectedBitmap() { return nullptr; }
    // Selecting a bitmap: only memory DCs take one. Returns the previous one, or NULL.
    virtual HGDIOBJ SelectBitmap(GdiBitmap*) { return nullptr; }

    static GdiDeviceContext* FromHandle(HDC hdc);
    HDC Hdc() { return reinterpret_cast<HDC>(static_cast<GdiObject*>(this)); }

    // The rectangles drawing may touch: the clip region within the pixels.
    std::vector<RECT> DrawableRects(const GdiPixels& pixels) const;

    GdiBrush* m_brush;
    GdiPalette* m_palette;
    GdiPen* m_pen;
    GdiFont* m_font;
    int m_mapMode = MM_TEXT;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0x00FFFFFF;
    int m_bkMode = OPAQUE;
    UINT m_textAlign = 0;
    POINT m_position = {0, 0};
    bool m_clipped = false;      // whether there is a clip region
    std::vector<RECT> m_clip;    // banded, in device pixels
};

// A memory DC: draws into the bitmap selected into it.
class GdiMemoryDC : public GdiDeviceContext {
public:
    GdiMemoryDC();
    ~GdiMemoryDC() override;
    bool GetPixels(GdiPixels* pixels) override;
    GdiBitmap* SelectedBitmap() override { return m_bitmap; }
    HGDIOBJ SelectBitmap(GdiBitmap* bitmap) override;

private:
    GdiBitmap* m_bitmap;
};

// The stock objects, made on first use.
GdiBitmap* GdiStockBitmap();
GdiBrush* GdiStockBrush(int index);
GdiPalette* GdiStockPalette();
GdiPen* GdiStockPen(int index);    // WHITE_PEN, BLACK_PEN, NULL_PEN
GdiFont* GdiStockFont(int index);  // ANSI_VAR_FONT, SYSTEM_FONT, DEFAULT_GUI_FONT

// The blit engine behind BitBlt, StretchBlt, PatBlt and the DIB functions: a destination
// rectangle (negative sizes mirror) from a source rectangle of the given pixels (NULL
// when the operation takes no source), combined with the pattern colour.
// With clip, only destination pixels inside that rectangle change.
void GdiBlitPixels(const GdiPixels& dest, int x, int y, int width, int height, const GdiPixels* source,
                   int sourceX, int sourceY, int sourceWidth, int sourceHeight, DWORD rop, COLORREF pattern,
                   const RECT* clip = nullptr);
// Whether a raster operation reads the source (or the pattern).
inline bool GdiRopUsesSource(DWORD rop)
{
    BYTE op = BYTE(rop >> 16);
    return (((op >> 2) ^ op) & 0x33) != 0;
}
inline bool GdiRopUsesPattern(DWORD rop)
{
    BYTE op = BYTE(rop >> 16);
    return (((op >> 4) ^ op) & 0x0F) != 0;
}
// The pixels of a packed BI_RGB DIB with its colour table; false for other formats.
bool GdiPixelsFromDib(const BITMAPINFO* info, const void* bits, GdiPixels* pixels);
// The number of colour-table entries a DIB header announces (0 above 8 bpp).
UINT GdiDibColorCount(const BITMAPINFOHEADER& header);
// One pixel as a COLORREF, and the nearest pixel value of a colour in a pixel format.
COLORREF GdiReadColor(const GdiPixels& pixels, int x, int y);
DWORD GdiNearestValue(const GdiPixels& pixels, COLORREF color);
void GdiWriteValue(const GdiPixels& pixels, int x, int y, DWORD value);
DWORD GdiReadValue(const GdiPixels& pixels, int x, int y);
// A run of pixels of row y from x0 to x1 - 1 set to one value; a 32-bit pixel keeps its
// fourth byte.
void GdiFillSpan(const GdiPixels& pixels, int x0, int x1, int y, DWORD value);
