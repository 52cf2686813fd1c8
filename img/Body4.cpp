// 4 bpp: two palette indexes a byte, the left one in the high nibble. Every operation
// writes only the nibbles inside its rectangle.
#include "img/IndexedBlit.h"

ImgBody4::ImgBody4(int width, int height, BOOL withDC) : ImgBody(width, height, 4, withDC)
{
}

ImgBody4::ImgBody4(const ImgBody4& other, BOOL withDC) : ImgBody(other, withDC)
{
}

ImgBody4::ImgBody4(CBitmap* bitmap, CPalette* palette, BOOL withDC) : ImgBody(4, bitmap, palette, withDC)
{
}

ImgBody4::~ImgBody4() = default;

namespace {

// A matcher of more than 16 entries gives indexes whose low four bits are written.
void StoreNibble(BYTE* row, int x, int index)
{
    ImgWrite4(row, x, index & 15);
}

void Convert(ImgBody4* dest, const POINT* point, ImgBody* source, const RECT* sourceRect, DWORD transparent,
             PaletteConversion* conversion)
{
    ImgBlitClip c;
    if (!ImgClipBlit(point, source, sourceRect, dest, &c))
        return;
    if (!conversion)
        conversion = dest->GetNearestConversion(16);
    ImgIndexedBlit(dest, source, c, transparent, conversion, StoreNibble);
}

}  // namespace

void ImgBody4::BlitFrom1(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                         PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    const RGBQUAD* from = source->GetColorTable();
    int indexes[2] = {ImgNearestByDistance(GetColorTable(), 16, from[0]),
                      ImgNearestByDistance(GetColorTable(), 16, from[1])};
    bool mask = transparent != 0xFFFFFFFF;
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i);
        for (int j = 0; j < c.width; ++j) {
            int bit = ImgRead1(in, c.sourceLeft + j);
            if (!(mask && bit))
                ImgWrite4(out, c.destLeft + j, indexes[bit]);
        }
    }
}

void ImgBody4::BlitFrom4(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                         PaletteConversion* conversion)
{
    if (conversion) {
        Convert(this, dest, source, sourceRect, transparent, conversion);
        return;
    }
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    ImgSourceTransparency t(transparent);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i);
        for (int j = 0; j < c.width; ++j) {
            int n = ImgRead4(in, c.sourceLeft + j);
            if (!t.Index4(n))
                ImgWrite4(out, c.destLeft + j, n);
        }
    }
}

void ImgBody4::BlitFrom8(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                         PaletteConversion* conversion)
{
    Convert(this, dest, source, sourceRect, transparent, conversion);
}

void ImgBody4::BlitFrom16(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion* conversion)
{
    Convert(this, dest, source, sourceRect, transparent, conversion);
}

void ImgBody4::BlitFrom24(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion* conversion)
{
    Convert(this, dest, source, sourceRect, transparent, conversion);
}

void ImgBody4::BlitFrom32(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion* conversion)
{
    Convert(this, dest, source, sourceRect, transparent, conversion);
}

void ImgBody4::RopBlit(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD value, DWORD rop)
{
    int op = ImgRopIndex(rop);
    ImgBlitClip c;
    if (op < 0 || !ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    ImgSourceTransparency t(value);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i);
        for (int j = 0; j < c.width; ++j) {
            int s = ImgRead4(in, c.sourceLeft + j);
            if (t.Index4(s))
                continue;
            int d = ImgRead4(out, c.destLeft + j);
            ImgWrite4(out, c.destLeft + j, int(ImgRop(op, DWORD(s), DWORD(d)) & 15));
        }
    }
}

void ImgBody4::Scale(const RECT* dest, ImgBody* source, const RECT* sourceRect, int)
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
                ImgWrite4(out, d.left + i, ImgRead4(above, d.left + i));
            continue;
        }
        const BYTE* in = source->Row(rows[size_t(j)]);
        for (int i = 0; i < dw; ++i)
            ImgWrite4(out, d.left + i, ImgRead4(in, columns[size_t(i)]));
    }
}
