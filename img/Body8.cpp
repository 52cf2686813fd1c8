// 8 bpp: one palette index a pixel. Blits write indexes of the destination's table and
// never change the table.
#include "img/IndexedBlit.h"

ImgBody8::ImgBody8(int width, int height, BOOL withDC) : ImgBody(width, height, 8, withDC)
{
}

ImgBody8::ImgBody8(const ImgBody8& other, BOOL withDC) : ImgBody(other, withDC)
{
}

ImgBody8::ImgBody8(CBitmap* bitmap, CPalette* palette, BOOL withDC) : ImgBody(8, bitmap, palette, withDC)
{
}

ImgBody8::~ImgBody8() = default;

namespace {

void StoreIndex(BYTE* row, int x, int index)
{
    row[x] = BYTE(index);
}

// Sources other than 1 and 8 bits need a conversion; without one a blit takes the
// nearest colours of the destination's own table.
void Convert(ImgBody8* dest, const POINT* point, ImgBody* source, const RECT* sourceRect, DWORD transparent,
             PaletteConversion* conversion)
{
    ImgBlitClip c;
    if (!ImgClipBlit(point, source, sourceRect, dest, &c))
        return;
    if (!conversion)
        conversion = dest->GetNearestConversion(256);
    ImgIndexedBlit(dest, source, c, transparent, conversion, StoreIndex);
}

}  // namespace

void ImgBody8::BlitFrom1(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                         PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    const RGBQUAD* from = source->GetColorTable();
    BYTE indexes[2] = {BYTE(ImgNearestByDistance(GetColorTable(), 256, from[0])),
                       BYTE(ImgNearestByDistance(GetColorTable(), 256, from[1]))};
    bool mask = transparent != 0xFFFFFFFF;
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i) + c.destLeft;
        for (int j = 0; j < c.width; ++j) {
            int bit = ImgRead1(in, c.sourceLeft + j);
            if (!(mask && bit))
                out[j] = indexes[bit];
        }
    }
}

void ImgBody8::BlitFrom4(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                         PaletteConversion* conversion)
{
    Convert(this, dest, source, sourceRect, transparent, conversion);
}

void ImgBody8::BlitFrom8(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                         PaletteConversion* conversion)
{
    if (conversion) {
        Convert(this, dest, source, sourceRect, transparent, conversion);
        return;
    }
    // No conversion: the indexes are copied as they are, whatever the two tables hold.
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    ImgSourceTransparency t(transparent);
    if (!t.set) {
        ImgCopyRows(this, source, c, 1);
        return;
    }
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i) + c.sourceLeft;
        BYTE* out = Row(c.destTop + i) + c.destLeft;
        for (int j = 0; j < c.width; ++j)
            if (!t.Index8(in[j]))
                out[j] = in[j];
    }
}

void ImgBody8::BlitFrom16(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion* conversion)
{
    Convert(this, dest, source, sourceRect, transparent, conversion);
}

void ImgBody8::BlitFrom24(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion* conversion)
{
    Convert(this, dest, source, sourceRect, transparent, conversion);
}

void ImgBody8::BlitFrom32(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion* conversion)
{
    Convert(this, dest, source, sourceRect, transparent, conversion);
}

void ImgBody8::RopBlit(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD value, DWORD rop)
{
    int op = ImgRopIndex(rop);
    ImgBlitClip c;
    if (op < 0 || !ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    ImgSourceTransparency t(value);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i) + c.sourceLeft;
        BYTE* out = Row(c.destTop + i) + c.destLeft;
        for (int j = 0; j < c.width; ++j)
            if (!t.Index8(in[j]))
                out[j] = BYTE(ImgRop(op, in[j], out[j]));
    }
}

void ImgBody8::Scale(const RECT* dest, ImgBody* source, const RECT* sourceRect, int)
{
    ImgScaleNearestBytes(this, source, dest, sourceRect, 1);
}
