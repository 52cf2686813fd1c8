// Handles, device contexts, palettes, brushes and the stock objects.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/DeviceContext.h"

namespace {

const DWORD kLiveTag = 0x47444921;  // "GDI!"

// The twenty static colours of the system palette.
const PALETTEENTRY kStaticColors[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

}  // namespace

GdiObject::GdiObject(DWORD type) : m_tag(kLiveTag), m_type(type)
{
}

GdiObject::~GdiObject()
{
    m_tag = 0;
}

GdiObject* GdiObject::FromHandle(HGDIOBJ handle, DWORD type)
{
    if (!handle)
        return nullptr;
    GdiObject* object = static_cast<GdiObject*>(handle);
    if (object->m_tag != kLiveTag)
        return nullptr;
    if (type != 0 && object->m_type != type)
        return nullptr;
    return object;
}

GdiBitmap::GdiBitmap(LONG width, LONG height, WORD bitCount, bool dibSection)
    : GdiObject(OBJ_BITMAP), m_width(width), m_height(height), m_bitCount(bitCount), m_stride(0),
      m_dibSection(dibSection)
{
    bool depthOk = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
                   bitCount == 32;
    if (!depthOk || width <= 0 || height <= 0)
        return;
    // Sizes in 64 bits: a width and height that overflow 32 bits must fail, not wrap.
    long long stride = ((long long)bitCount * width + 31) / 32 * 4;
    long long size = stride * height;
    if (size > 0x7FFFFFFFLL)
        return;
    m_stride = LONG(stride);
    // Bitmaps start at staggered offsets within their pages: rows of two pictures at the
    // same page offset make row-by-row copies between them stall (4 KB aliasing).
    static std::atomic<unsigned> s_stagger{0};
    size_t offset = 64 * size_t(s_stagger++ % 63);
    m_block = std::calloc(size_t(size) + 64 + 63 * 64, 1);
    if (!m_block)
        return;
    uintptr_t aligned = (reinterpret_cast<uintptr_t>(m_block) + 63) & ~uintptr_t(63);
    m_bits = reinterpret_cast<BYTE*>(aligned + offset);
    if (bitCount <= 8) {
        m_colorCount = 1u << bitCount;
        // Until told otherwise an indexed bitmap runs from black to white.
        m_colors[m_colorCount - 1] = RGBQUAD{255, 255, 255, 0};
    }
}

GdiBitmap::~GdiBitmap()
{
    std::free(m_block);
}

GdiPixels GdiBitmap::Pixels()
{
    GdiPixels p;
    p.bits = m_bottomUp ? m_bits + size_t(m_height - 1) * size_t(m_stride) : m_bits;
    p.width = m_width;
    p.height = m_height;
    p.pitch = m_bottomUp ? -m_stride : m_stride;
    p.bitCount = m_bitCount;
    p.colors = m_bitCount <= 8 ? m_colors : nullptr;
    p.colorCount = m_bitCount <= 8 ? m_colorCount : 0;
    return p;
}

GdiDeviceContext::GdiDeviceContext(DWORD type)
    : GdiObject(type), m_brush(GdiStockBrush(WHITE_BRUSH)), m_palette(GdiStockPalette()),
      m_pen(GdiStockPen(BLACK_PEN)), m_font(GdiStockFont(SYSTEM_FONT))
{
    m_brush->m_selectCount++;
    m_palette->m_selectCount++;
    m_pen->m_selectCount++;
    m_font->m_selectCount++;
}

GdiDeviceContext::~GdiDeviceContext()
{
    m_brush->m_selectCount--;
    m_palette->m_selectCount--;
    m_pen->m_selectCount--;
    m_font->m_selectCount--;
}

std::vector<RECT> GdiDeviceContext::DrawableRects(const GdiPixels& pixels) const
{
    RECT all = {0, 0, pixels.width, pixels.height};
    if (!m_clipped)
        return {all};
    std::vector<RECT> rects;
    rects.reserve(m_clip.size());
    for (const RECT& c : m_clip) {
        RECT r = {c.left > 0 ? c.left : 0, c.top > 0 ? c.top : 0, c.right < all.right ? c.right : all.right,
                  c.bottom < all.bottom ? c.bottom : all.bottom};
        if (r.left < r.right && r.top < r.bottom)
            rects.push_back(r);
    }
    return rects;
}

GdiDeviceContext* GdiDeviceContext::FromHandle(HDC hdc)
{
    GdiObject* object = GdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(hdc));
    if (!object || (object->Type() != OBJ_DC && object->Type() != OBJ_MEMDC))
        return nullptr;
    return static_cast<GdiDeviceContext*>(object);
}

GdiMemoryDC::GdiMemoryDC() : GdiDeviceContext(OBJ_MEMDC), m_bitmap(GdiStockBitmap())
{
}

GdiMemoryDC::~GdiMemoryDC()
{
    if (m_bitmap && !m_bitmap->IsStock())
        m_bitmap->m_selectedIn = nullptr;
}

bool GdiMemoryDC::GetPixels(GdiPixels* pixels)
{
    if (!m_bitmap || !m_bitmap->Valid())
        return false;
    *pixels = m_bitmap->Pixels();
    return true;
}

HGDIOBJ GdiMemoryDC::SelectBitmap(GdiBitmap* bitmap)
{
    if (!bitmap->IsStock()) {
        if (bitmap->m_selectedIn && bitmap->m_selectedIn != this)
            return nullptr;
        bitmap->m_selectedIn = this;
    }
    GdiBitmap* previous = m_bitmap;
    if (previous != bitmap && !previous->IsStock())
        previous->m_selectedIn = nullptr;
    m_bitmap = bitmap;
    return previous->Handle();
}

GdiBitmap* GdiStockBitmap()
{
    static GdiBitmap* s_bitmap = [] {
        GdiBitmap* b = new GdiBitmap(1, 1, 1, false);
        b->MarkStock();
        return b;
    }();
    return s_bitmap;
}

GdiBrush* GdiStockBrush(int index)
{
    static GdiBrush* s_brushes[6] = {};
    static bool s_made = [] {
        const COLORREF colors[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                    RGB(64, 64, 64), RGB(0, 0, 0)};
        for (int i = 0; i < 6; ++i) {
            s_brushes[i] = i < 5 ? new GdiBrush(colors[i]) : new GdiBrush(0, true);
            s_brushes[i]->MarkStock();
        }
        return true;
    }();
    (void)s_made;
    if (index < 0 || index > 5)
        return nullptr;
    return s_brushes[index];
}

GdiPen* GdiStockPen(int index)
{
    static GdiPen* s_pens[3] = {};
    static bool s_made = [] {
        s_pens[0] = new GdiPen(PS_SOLID, 0, RGB(255, 255, 255));
        s_pens[1] = new GdiPen(PS_SOLID, 0, RGB(0, 0, 0));
        s_pens[2] = new GdiPen(PS_NULL, 0, 0);
        for (GdiPen* p : s_pens)
            p->MarkStock();
        return true;
    }();
    (void)s_made;
    if (index < WHITE_PEN || index > NULL_PEN)
        return nullptr;
    return s_pens[index - WHITE_PEN];
}

GdiFont* GdiStockFont(int index)
{
    static GdiFont* s_fonts[3] = {};
    static bool s_made = [] {
        // The system font is a bold sans-serif face with a 16-pixel cell; the other two
        // are the normal weight at the sizes of dialogs.
        LOGFONTA lf = {};
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        s_fonts[1] = new GdiFont(lf);
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        s_fonts[0] = new GdiFont(lf);
        lf.lfHeight = -11;
        s_fonts[2] = new GdiFont(lf);
        for (GdiFont* f : s_fonts)
            f->MarkStock();
        return true;
    }();
    (void)s_made;
    switch (index) {
    case ANSI_VAR_FONT: return s_fonts[0];
    case SYSTEM_FONT: return s_fonts[1];
    case DEFAULT_GUI_FONT: return s_fonts[2];
    default: return nullptr;
    }
}

GdiPalette* GdiStockPalette()
{
    static GdiPalette* s_palette = [] {
        GdiPalette* p = new GdiPalette;
        p->m_entries.assign(kStaticColors, kStaticColors + 20);
        p->MarkStock();
        return p;
    }();
    return s_palette;
}

HDC CreateCompatibleDC(HDC)
{
    GdiMemoryDC* dc = new GdiMemoryDC;
    return dc->Hdc();
}

BOOL DeleteDC(HDC hdc)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    delete dc;
    return TRUE;
}

namespace {

template <class T>
HGDIOBJ Swap(T*& slot, T* object)
{
    T* previous = slot;
    slot = object;
    object->m_selectCount++;
    previous->m_selectCount--;
    return previous->Handle();
}

}  // namespace

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    GdiObject* o = GdiObject::FromHandle(object);
    if (!dc || !o)
        return nullptr;
    switch (o->Type()) {
    case OBJ_BITMAP:
        return dc->SelectBitmap(static_cast<GdiBitmap*>(o));
    case OBJ_BRUSH:
        return Swap(dc->m_brush, static_cast<GdiBrush*>(o));
    case OBJ_PEN:
        return Swap(dc->m_pen, static_cast<GdiPen*>(o));
    case OBJ_FONT:
        return Swap(dc->m_font, static_cast<GdiFont*>(o));
    case OBJ_REGION:
        // Selecting a region sets the clip region; the answer is the region's kind.
        return reinterpret_cast<HGDIOBJ>(INT_PTR(SelectClipRgn(hdc, static_cast<HRGN>(object))));
    default:
        return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_BITMAP: {
        GdiBitmap* b = dc->SelectedBitmap();
        return b ? b->Handle() : nullptr;
    }
    case OBJ_BRUSH:
        return dc->m_brush->Handle();
    case OBJ_PAL:
        return dc->m_palette->Handle();
    case OBJ_PEN:
        return dc->m_pen->Handle();
    case OBJ_FONT:
        return dc->m_font->Handle();
    default:
        return nullptr;
    }
}

int GetMapMode(HDC hdc)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    return dc ? dc->m_mapMode : 0;
}

int SetMapMode(HDC hdc, int mode)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    if (!dc || mode != MM_TEXT)
        return 0;
    int previous = dc->m_mapMode;
    dc->m_mapMode = mode;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object)
{
    GdiObject* o = GdiObject::FromHandle(object);
    if (!o || o->Type() == OBJ_DC || o->Type() == OBJ_MEMDC)
        return FALSE;
    if (o->IsStock())
        return TRUE;
    if (o->m_selectCount > 0)
        return FALSE;
    if (o->Type() == OBJ_BITMAP && static_cast<GdiBitmap*>(o)->m_selectedIn)
        return FALSE;
    delete o;
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ object)
{
    GdiObject* o = GdiObject::FromHandle(object);
    return o ? o->Type() : 0;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer)
{
    GdiObject* o = GdiObject::FromHandle(object);
    if (!o)
        return 0;
    switch (o->Type()) {
    case OBJ_BITMAP: {
        if (!buffer)
            return int(sizeof(BITMAP));
        if (size < int(sizeof(BITMAP)))
            return 0;
        GdiBitmap* b = static_cast<GdiBitmap*>(o);
        BITMAP bm;
        bm.bmType = 0;
        bm.bmWidth = b->m_width;
        bm.bmHeight = b->m_height;
        bm.bmWidthBytes = b->m_stride;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = b->m_bitCount;
        bm.bmBits = b->m_dibSection ? b->m_bits : nullptr;
        std::memcpy(buffer, &bm, sizeof bm);
        return int(sizeof bm);
    }
    case OBJ_PAL: {
        // A palette answers with its number of entries, as a WORD.
        if (!buffer)
            return int(sizeof(WORD));
        if (size < int(sizeof(WORD)))
            return 0;
        WORD count = WORD(static_cast<GdiPalette*>(o)->m_entries.size());
        std::memcpy(buffer, &count, sizeof count);
        return int(sizeof count);
    }
    case OBJ_PEN: {
        if (!buffer)
            return int(sizeof(LOGPEN));
        if (size < int(sizeof(LOGPEN)))
            return 0;
        GdiPen* p = static_cast<GdiPen*>(o);
        LOGPEN lp = {p->m_style, {p->m_width, 0}, p->m_color};
        std::memcpy(buffer, &lp, sizeof lp);
        return int(sizeof lp);
    }
    case OBJ_FONT: {
        // A shorter buffer takes the first bytes of the LOGFONT.
        if (!buffer)
            return int(sizeof(LOGFONTA));
        if (size <= 0)
            return 0;
        int n = size < int(sizeof(LOGFONTA)) ? size : int(sizeof(LOGFONTA));
        std::memcpy(buffer, &static_cast<GdiFont*>(o)->m_logFont, size_t(n));
        return n;
    }
    default:
        return 0;
    }
}

HGDIOBJ GetStockObject(int index)
{
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH)
        return GdiStockBrush(index)->Handle();
    if (index == DEFAULT_PALETTE)
        return GdiStockPalette()->Handle();
    if (GdiPen* pen = GdiStockPen(index))
        return pen->Handle();
    if (GdiFont* font = GdiStockFont(index))
        return font->Handle();
    return nullptr;
}

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0)
        return nullptr;
    GdiPalette* p = new GdiPalette;
    const PALETTEENTRY* first = reinterpret_cast<const PALETTEENTRY*>(
        reinterpret_cast<const BYTE*>(palette) + offsetof(LOGPALETTE, palPalEntry));
    p->m_entries.assign(first, first + palette->palNumEntries);
    return reinterpret_cast<HPALETTE>(p->Handle());
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries)
{
    GdiPalette* p = static_cast<GdiPalette*>(GdiObject::FromHandle(palette, OBJ_PAL));
    if (!p)
        return 0;
    UINT size = UINT(p->m_entries.size());
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    if (count > size - start)
        count = size - start;
    std::memcpy(entries, p->m_entries.data() + start, count * sizeof(PALETTEENTRY));
    return count;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    GdiPalette* p = static_cast<GdiPalette*>(GdiObject::FromHandle(palette, OBJ_PAL));
    if (!dc || !p)
        return nullptr;
    GdiPalette* previous = dc->m_palette;
    dc->m_palette = p;
    p->m_selectCount++;
    previous->m_selectCount--;
    return reinterpret_cast<HPALETTE>(previous->Handle());
}

UINT RealizePalette(HDC hdc)
{
    return GdiDeviceContext::FromHandle(hdc) ? 0 : GDI_ERROR;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    GdiBrush* b = new GdiBrush(color & 0x00FFFFFF);
    return reinterpret_cast<HBRUSH>(b->Handle());
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style != PS_SOLID && style != PS_NULL)
        return nullptr;
    GdiPen* p = new GdiPen(UINT(style), width < 0 ? 0 : width, color & 0x00FFFFFF);
    return reinterpret_cast<HPEN>(p->Handle());
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen)
        return nullptr;
    return CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}
