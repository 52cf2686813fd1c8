// 32 bpp: blue, green, red and a fourth byte. Colour conversions write the three colour
// bytes and keep the fourth; only a plain 32-bit copy writes all four.
#include "img/BodyCommon.h"
#include "img/Resample.h"

ImgBody32::ImgBody32(int width, int height, BOOL withDC) : ImgBody(width, height, 32, withDC)
{
}

ImgBody32::ImgBody32(const ImgBody32& other, BOOL withDC) : ImgBody(other, withDC)
{
}

ImgBody32::ImgBody32(CBitmap* bitmap, CPalette* palette, BOOL withDC) : ImgBody(32, bitmap, palette, withDC)
{
}

ImgBody32::~ImgBody32() = default;

namespace {

inline void Put(BYTE* p, DWORD rgb)
{
    p[0] = BYTE(rgb);
    p[1] = BYTE(rgb >> 8);
    p[2] = BYTE(rgb >> 16);
}

}  // namespace

void ImgBody32::BlitFrom1(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    const RGBQUAD* table = source->GetColorTable();
    DWORD colors[2];
    ImgConvertColorTable(colors, table, 2);
    bool mask = transparent != 0xFFFFFFFF;
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i) + size_t(c.destLeft) * 4;
        for (int j = 0; j < c.width; ++j, out += 4) {
            int bit = ImgRead1(in, c.sourceLeft + j);
            if (mask && bit)
                continue;
            Put(out, colors[bit]);
        }
    }
}

void ImgBody32::BlitFrom4(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    DWORD colors[16];
    ImgConvertColorTable(colors, source->GetColorTable(), 16);
    bool skip = transparent != 0xFFFFFFFF;
    int skipped = int(transparent & 15);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i) + size_t(c.destLeft) * 4;
        for (int j = 0; j < c.width; ++j, out += 4) {
            int n = ImgRead4(in, c.sourceLeft + j);
            if (skip && n == skipped)
                continue;
            Put(out, colors[n]);
        }
    }
}

void ImgBody32::BlitFrom8(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    DWORD colors[256];
    ImgConvertColorTable(colors, source->GetColorTable(), 256);
    bool skip = transparent != 0xFFFFFFFF;
    int skipped = int(transparent & 255);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i) + c.sourceLeft;
        BYTE* out = Row(c.destTop + i) + size_t(c.destLeft) * 4;
        if (!skip) {
            for (int j = 0; j < c.width; ++j, out += 4)
                Put(out, colors[in[j]]);
        } else {
            for (int j = 0; j < c.width; ++j, out += 4)
                if (in[j] != skipped)
                    Put(out, colors[in[j]]);
        }
    }
}

void ImgBody32::BlitFrom16(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                           PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    bool skip = transparent != 0xFFFFFFFF;
    WORD skipped = ImgPack555FromColorRef(transparent);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i) + size_t(c.destLeft) * 4;
        for (int j = 0; j < c.width; ++j, out += 4) {
            WORD v = ImgRead16(in, c.sourceLeft + j);
            if (skip && v == skipped)
                continue;
            out[0] = BYTE((v & 31) * 8);
            out[1] = BYTE(((v >> 5) & 31) * 8);
            out[2] = BYTE(((v >> 10) & 31) * 8);
        }
    }
}

void ImgBody32::BlitFrom24(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                           PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    bool skip = transparent != 0xFFFFFFFF;
    BYTE t0 = BYTE(transparent), t1 = BYTE(transparent >> 8), t2 = BYTE(transparent >> 16);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i) + size_t(c.sourceLeft) * 3;
        BYTE* out = Row(c.destTop + i) + size_t(c.destLeft) * 4;
        for (int j = 0; j < c.width; ++j, in += 3, out += 4) {
            if (skip && in[0] == t0 && in[1] == t1 && in[2] == t2)
                continue;
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
}

void ImgBody32::BlitFrom32(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                           PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    if (transparent == 0xFFFFFFFF) {
        ImgCopyRows(this, source, c, 4);
        return;
    }
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i) + size_t(c.sourceLeft) * 4;
        BYTE* out = Row(c.destTop + i) + size_t(c.destLeft) * 4;
        for (int j = 0; j < c.width; ++j, in += 4, out += 4) {
            DWORD a = in[3];
            out[0] = ImgBlend(in[0], out[0], a);
            out[1] = ImgBlend(in[1], out[1], a);
            out[2] = ImgBlend(in[2], out[2], a);
        }
    }
}

void ImgBody32::RopBlit(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD value, DWORD rop)
{
    int op = ImgRopIndex(rop);
    ImgBlitClip c;
    if (op < 0 || !ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    bool blend = value != 0xFFFFFFFF;
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i) + size_t(c.sourceLeft) * 4;
        BYTE* out = Row(c.destTop + i) + size_t(c.destLeft) * 4;
        for (int j = 0; j < c.width; ++j, in += 4, out += 4) {
            DWORD s = DWORD(in[0]) | DWORD(in[1]) << 8 | DWORD(in[2]) << 16;
            DWORD d = DWORD(out[0]) | DWORD(out[1]) << 8 | DWORD(out[2]) << 16;
            DWORD r = ImgRop(op, s, d);
            if (!blend) {
                Put(out, r);
            } else {
                DWORD a = in[3];
                out[0] = ImgBlend(r & 255, out[0], a);
                out[1] = ImgBlend(r >> 8 & 255, out[1], a);
                out[2] = ImgBlend(r >> 16 & 255, out[2], a);
            }
        }
    }
}

void ImgBody32::Scale(const RECT* dest, ImgBody* source, const RECT* sourceRect, int mode)
{
    if (mode == 0)
        ImgScaleNearestBytes(this, source, dest, sourceRect, 4);
    else if (mode == 1)
        ScaleBilinear(dest, source, sourceRect);
    else
        ImgScaleArea<ImgRowBytes4>(this, source, dest, sourceRect, mode == 2);
}

void ImgBody32::ScaleBilinear(const RECT* dest, ImgBody* source, const RECT* sourceRect)
{
    ImgScaleBilinear<ImgRowBytes4>(this, source, dest, sourceRect);
}
