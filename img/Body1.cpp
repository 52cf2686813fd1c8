// 1 bpp: eight pixels a byte, the left one in bit 7. Deeper sources become a mask of
// what they draw (no conversion), or nearest-colour bits: 1 for every index but 0.
#include "img/IndexedBlit.h"

ImgBody1::ImgBody1(int width, int height, BOOL withDC) : ImgBody(width, height, 1, withDC)
{
}

ImgBody1::ImgBody1(const ImgBody1& other, BOOL withDC) : ImgBody(other, withDC)
{
}

ImgBody1::ImgBody1(CBitmap* bitmap, CPalette* palette, BOOL withDC) : ImgBody(1, bitmap, palette, withDC)
{
}

ImgBody1::~ImgBody1() = default;

namespace {

void StoreBit(BYTE* row, int x, int index)
{
    ImgWrite1(row, x, index != 0);
}

// Without a conversion every pixel is written: 1 where the source draws, 0 where it is
// transparent.
template <int Depth>
void Mask(ImgBody1* dest, ImgBody* source, const ImgBlitClip& c, const ImgSourceTransparency& t)
{
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = dest->Row(c.destTop + i);
        for (int j = 0; j < c.width; ++j) {
            int sx = c.sourceLeft + j;
            bool transparent;
            if constexpr (Depth == 4)
                transparent = t.Index4(ImgRead4(in, sx));
            else if constexpr (Depth == 8)
                transparent = t.Index8(in[sx]);
            else if constexpr (Depth == 16)
                transparent = t.Pixel16(ImgRead16(in, sx));
            else if constexpr (Depth == 24)
                transparent = t.Pixel24(in + size_t(sx) * 3);
            else
                transparent = in[size_t(sx) * 4 + 3] <= 127;
            ImgWrite1(out, c.destLeft + j, !transparent);
        }
    }
}

void Convert(ImgBody1* dest, const POINT* point, ImgBody* source, const RECT* sourceRect, DWORD transparent,
             PaletteConversion* conversion)
{
    ImgBlitClip c;
    if (!ImgClipBlit(point, source, sourceRect, dest, &c))
        return;
    if (conversion) {
        ImgIndexedBlit(dest, source, c, transparent, conversion, StoreBit);
        return;
    }
    ImgSourceTransparency t(transparent);
    switch (source->GetBitsPerPixel()) {
    case 4: Mask<4>(dest, source, c, t); break;
    case 8: Mask<8>(dest, source, c, t); break;
    case 16: Mask<16>(dest, source, c, t); break;
    case 24: Mask<24>(dest, source, c, t); break;
    case 32: Mask<32>(dest, source, c, t); break;
    default: break;
    }
}

}  // namespace

void ImgBody1::BlitFrom1(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD, PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i);
        for (int j = 0; j < c.width; ++j)
            ImgWrite1(out, c.destLeft + j, ImgRead1(in, c.sourceLeft + j));
    }
}

void ImgBody1::BlitFrom4(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                         PaletteConversion* conversion)
{
    Convert(this, dest, source, sourceRect, transparent, conversion);
}

void ImgBody1::BlitFrom8(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                         PaletteConversion* conversion)
{
    Convert(this, dest, source, sourceRect, transparent, conversion);
}

void ImgBody1::BlitFrom16(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion* conversion)
{
    Convert(this, dest, source, sourceRect, transparent, conversion);
}

void ImgBody1::BlitFrom24(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion* conversion)
{
    Convert(this, dest, source, sourceRect, transparent, conversion);
}

void ImgBody1::BlitFrom32(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion* conversion)
{
    Convert(this, dest, source, sourceRect, transparent, conversion);
}

void ImgBody1::RopBlit(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD, DWORD rop)
{
    int op = ImgRopIndex(rop);
    ImgBlitClip c;
    if (op < 0 || !ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i);
        for (int j = 0; j < c.width; ++j) {
            DWORD s = DWORD(ImgRead1(in, c.sourceLeft + j)), d = DWORD(ImgRead1(out, c.destLeft + j));
            ImgWrite1(out, c.destLeft + j, int(ImgRop(op, s, d) & 1));
        }
    }
}

void ImgBody1::Scale(const RECT* dest, ImgBody* source, const RECT* sourceRect, int)
{
    RECT d, s;
    if (!ImgClipScale(this, source, dest, sourceRect, &d, &s))
        return;
    int dw = d.right - d.left, dh = d.bottom - d.top;
    std::vector<int> columns, rows;
    ImgNearestTable(dw, s.left, s.right - s.left, columns);
    ImgNearestTable(dh, s.top, s.bottom - s.top, rows);
    for (int j = 0; j < dh; ++j) {
        BYTE* out = Row(d.top + j);
        if (j > 0 && rows[size_t(j)] == rows[size_t(j - 1)]) {
            const BYTE* above = Row(d.top + j - 1);
            for (int i = 0; i < dw; ++i)
                ImgWrite1(out, d.left + i, ImgRead1(above, d.left + i));
            continue;
        }
        const BYTE* in = source->Row(rows[size_t(j)]);
        for (int i = 0; i < dw; ++i)
            ImgWrite1(out, d.left + i, ImgRead1(in, columns[size_t(i)]));
    }
}
