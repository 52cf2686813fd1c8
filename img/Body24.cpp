// 24 bpp: bytes blue, green, red.
#include "img/BodyCommon.h"
#include "img/Resample.h"

ImgBody24::ImgBody24(int width, int height, BOOL withDC) : ImgBody(width, height, 24, withDC)
{
}

ImgBody24::ImgBody24(const ImgBody24& other, BOOL withDC) : ImgBody(other, withDC)
{
}

ImgBody24::ImgBody24(CBitmap* bitmap, CPalette* palette, BOOL withDC) : ImgBody(24, bitmap, palette, withDC)
{
}

ImgBody24::~ImgBody24() = default;

namespace {

inline void Put(BYTE* p, DWORD rgb)
{
    p[0] = BYTE(rgb);
    p[1] = BYTE(rgb >> 8);
    p[2] = BYTE(rgb >> 16);
}

}  // namespace

void ImgBody24::BlitFrom1(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    DWORD colors[2];
    ImgConvertColorTable(colors, source->GetColorTable(), 2);
    bool mask = transparent != 0xFFFFFFFF;
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i) + size_t(c.destLeft) * 3;
        for (int j = 0; j < c.width; ++j, out += 3) {
            int bit = ImgRead1(in, c.sourceLeft + j);
            if (mask && bit)
                continue;
            Put(out, colors[bit]);
        }
    }
}

void ImgBody24::BlitFrom4(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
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
        BYTE* out = Row(c.destTop + i) + size_t(c.destLeft) * 3;
        for (int j = 0; j < c.width; ++j, out += 3) {
            int n = ImgRead4(in, c.sourceLeft + j);
            if (skip && n == skipped)
                continue;
            Put(out, colors[n]);
        }
    }
}

void ImgBody24::BlitFrom8(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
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
        BYTE* out = Row(c.destTop + i) + size_t(c.destLeft) * 3;
        for (int j = 0; j < c.width; ++j, out += 3)
            if (!skip || in[j] != skipped)
                Put(out, colors[in[j]]);
    }
}

void ImgBody24::BlitFrom16(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                           PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    bool skip = transparent != 0xFFFFFFFF;
    WORD skipped = ImgPack555FromColorRef(transparent);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i) + size_t(c.destLeft) * 3;
        for (int j = 0; j < c.width; ++j, out += 3) {
            WORD v = ImgRead16(in, c.sourceLeft + j);
            if (skip && v == skipped)
                continue;
            out[0] = BYTE((v & 31) * 8);
            out[1] = BYTE(((v >> 5) & 31) * 8);
            out[2] = BYTE(((v >> 10) & 31) * 8);
        }
    }
}

void ImgBody24::BlitFrom24(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                           PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    if (transparent == 0xFFFFFFFF) {
        ImgCopyRows(this, source, c, 3);
        return;
    }
    BYTE t0 = BYTE(transparent), t1 = BYTE(transparent >> 8), t2 = BYTE(transparent >> 16);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i) + size_t(c.sourceLeft) * 3;
        BYTE* out = Row(c.destTop + i) + size_t(c.destLeft) * 3;
        for (int j = 0; j < c.width; ++j, in += 3, out += 3) {
            if (in[0] == t0 && in[1] == t1 && in[2] == t2)
                continue;
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
}

void ImgBody24::BlitFrom32(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                           PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    bool blend = transparent != 0xFFFFFFFF;
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i) + size_t(c.sourceLeft) * 4;
        BYTE* out = Row(c.destTop + i) + size_t(c.destLeft) * 3;
        for (int j = 0; j < c.width; ++j, in += 4, out += 3) {
            if (!blend) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            } else {
                DWORD a = in[3];
                out[0] = ImgBlend(in[0], out[0], a);
                out[1] = ImgBlend(in[1], out[1], a);
                out[2] = ImgBlend(in[2], out[2], a);
            }
        }
    }
}

void ImgBody24::RopBlit(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD value, DWORD rop)
{
    int op = ImgRopIndex(rop);
    ImgBlitClip c;
    if (op < 0 || !ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    bool skip = value != 0xFFFFFFFF;
    BYTE t0 = BYTE(value), t1 = BYTE(value >> 8), t2 = BYTE(value >> 16);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i) + size_t(c.sourceLeft) * 3;
        BYTE* out = Row(c.destTop + i) + size_t(c.destLeft) * 3;
        for (int j = 0; j < c.width; ++j, in += 3, out += 3) {
            if (skip && in[0] == t0 && in[1] == t1 && in[2] == t2)
                continue;
            DWORD s = DWORD(in[0]) | DWORD(in[1]) << 8 | DWORD(in[2]) << 16;
            DWORD d = DWORD(out[0]) | DWORD(out[1]) << 8 | DWORD(out[2]) << 16;
            Put(out, ImgRop(op, s, d));
        }
    }
}

void ImgBody24::Scale(const RECT* dest, ImgBody* source, const RECT* sourceRect, int mode)
{
    if (mode == 0)
        ImgScaleNearestBytes(this, source, dest, sourceRect, 3);
    else if (mode == 1)
        ScaleBilinear(dest, source, sourceRect);
    else
        ImgScaleArea<ImgRowBytes3>(this, source, dest, sourceRect, mode == 2);
}

void ImgBody24::ScaleBilinear(const RECT* dest, ImgBody* source, const RECT* sourceRect)
{
    ImgScaleBilinear<ImgRowBytes3>(this, source, dest, sourceRect);
}
