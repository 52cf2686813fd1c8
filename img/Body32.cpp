// 32 bpp: blue, green, red and a fourth byte. Colour conversions write the three colour
// bytes and keep the fourth; only a plain 32-bit copy writes all four.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// Blends the row's pixels four at a time by their fourth byte, exactly as ImgBlend does
// one channel, keeping the destination's fourth byte; returns how many it did (the rest,
// fewer than four, goes the one-by-one way).
int BlendRowFast(const BYTE* in, BYTE* out, int width)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    const __m128i fourth = _mm_set1_epi32(int(0xFF000000u));
    int j = 0;
    for (; j + 4 <= width; j += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * j));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 4 * j));
        __m128i halves[2];
        for (int k = 0; k < 2; ++k) {
            const __m128i sk = k == 0 ? _mm_unpacklo_epi8(s, zero) : _mm_unpackhi_epi8(s, zero);
            const __m128i dk = k == 0 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero);
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sk, 0xFF), 0xFF);
            // s a + d (255 - a) + 128 stays below 65536: 16-bit lanes hold it whole.
            const __m128i v = _mm_add_epi16(
                _mm_add_epi16(_mm_mullo_epi16(sk, a), _mm_mullo_epi16(dk, _mm_sub_epi16(full, a))), half);
            halves[k] = _mm_srli_epi16(_mm_add_epi16(_mm_srli_epi16(v, 8), v), 8);
        }
        const __m128i blended = _mm_packus_epi16(halves[0], halves[1]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * j),
                         _mm_or_si128(_mm_andnot_si128(fourth, blended), _mm_and_si128(fourth, d)));
    }
    return j;
#else
    (void)in, (void)out, (void)width;
    return 0;
#endif
}

}  // namespace

void ImgBlendRow32(const BYTE* in, BYTE* out, int width)
{
    int j = BlendRowFast(in, out, width);
    in += 4 * j;
    out += 4 * j;
    for (; j < width; ++j, in += 4, out += 4) {
        DWORD a = in[3];
        out[0] = ImgBlend(in[0], out[0], a);
        out[1] = ImgBlend(in[1], out[1], a);
        out[2] = ImgBlend(in[2], out[2], a);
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
        ImgBlendRow32(in, out, c.width);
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
