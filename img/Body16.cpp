// 16 bpp: 5-5-5 pixels, red in bits 10 to 14. Channels are truncated when packed and
// widened with three zero bits.
#include "img/BodyCommon.h"
#include "img/Palette.h"
#include "img/Resample.h"

ImgBody16::ImgBody16(int width, int height, BOOL withDC) : ImgBody(width, height, 16, withDC)
{
}

ImgBody16::ImgBody16(const ImgBody16& other, BOOL withDC) : ImgBody(other, withDC)
{
}

ImgBody16::ImgBody16(CBitmap* bitmap, CPalette* palette, BOOL withDC) : ImgBody(16, bitmap, palette, withDC)
{
}

ImgBody16::~ImgBody16() = default;

void ImgBody16::BlitFrom1(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    WORD colors[2];
    ImgConvertColorTableTo555(colors, source->GetColorTable(), 2);
    bool mask = transparent != 0xFFFFFFFF;
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i);
        for (int j = 0; j < c.width; ++j) {
            int bit = ImgRead1(in, c.sourceLeft + j);
            if (!(mask && bit))
                ImgWrite16(out, c.destLeft + j, colors[bit]);
        }
    }
}

void ImgBody16::BlitFrom4(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    WORD colors[16];
    ImgConvertColorTableTo555(colors, source->GetColorTable(), 16);
    bool skip = transparent != 0xFFFFFFFF;
    int skipped = int(transparent & 15);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i);
        for (int j = 0; j < c.width; ++j) {
            int n = ImgRead4(in, c.sourceLeft + j);
            if (!(skip && n == skipped))
                ImgWrite16(out, c.destLeft + j, colors[n]);
        }
    }
}

void ImgBody16::BlitFrom8(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                          PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    WORD colors[256];
    ImgConvertColorTableTo555(colors, source->GetColorTable(), 256);
    bool skip = transparent != 0xFFFFFFFF;
    int skipped = int(transparent & 255);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i) + c.sourceLeft;
        BYTE* out = Row(c.destTop + i);
        for (int j = 0; j < c.width; ++j)
            if (!(skip && in[j] == skipped))
                ImgWrite16(out, c.destLeft + j, colors[in[j]]);
    }
}

void ImgBody16::BlitFrom16(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                           PaletteConversion*)
{
    ImgBlitClip c;
    if (!ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    if (transparent == 0xFFFFFFFF) {
        ImgCopyRows(this, source, c, 2);
        return;
    }
    WORD skipped = ImgPack555FromColorRef(transparent);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i);
        for (int j = 0; j < c.width; ++j) {
            WORD v = ImgRead16(in, c.sourceLeft + j);
            if (v != skipped)
                ImgWrite16(out, c.destLeft + j, v);
        }
    }
}

namespace {

// 24- and 32-bit sources into 5-5-5: packed directly, or error-diffused in mode 1. A
// 32-bit source with a transparent value blends by its fourth byte instead.
void TrueColorInto555(ImgBody* dest, ImgBody* source, const ImgBlitClip& c, int bytesPerPixel, DWORD transparent,
                      PaletteConversion* conversion)
{
    DWORD mode = conversion ? conversion->m_mode : DWORD(PaletteConversion::kNearest);
    if (mode != PaletteConversion::kNearest && mode != PaletteConversion::kDiffusion)
        return;
    bool set = transparent != 0xFFFFFFFF;
    bool blend = set && bytesPerPixel == 4;
    bool skip = set && bytesPerPixel == 3;
    BYTE t0 = BYTE(transparent), t1 = BYTE(transparent >> 8), t2 = BYTE(transparent >> 16);
    std::unique_ptr<ImgDiffusion> diffusion;
    if (mode == PaletteConversion::kDiffusion)
        diffusion = std::make_unique<ImgDiffusion>(c.width, c.destTop);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i) + size_t(c.sourceLeft) * size_t(bytesPerPixel);
        BYTE* out = dest->Row(c.destTop + i);
        if (diffusion)
            diffusion->BeginRow();
        for (int n = 0; n < c.width; ++n) {
            int x = diffusion ? diffusion->Position(n) : n;
            const BYTE* p = in + size_t(x) * size_t(bytesPerPixel);
            bool transparentPixel = skip && p[0] == t0 && p[1] == t1 && p[2] == t2;
            int blue = p[0], green = p[1], red = p[2];
            if (blend) {
                WORD d = ImgRead16(out, c.destLeft + x);
                DWORD a = p[3];
                blue = ImgBlend(DWORD(blue), DWORD((d & 0x1F) << 3), a);
                green = ImgBlend(DWORD(green), DWORD((d >> 2) & 0xF8), a);
                red = ImgBlend(DWORD(red), DWORD((d >> 7) & 0xF8), a);
            }
            if (!diffusion) {
                if (!transparentPixel)
                    ImgWrite16(out, c.destLeft + x, ImgPack555(blue, green, red));
                continue;
            }
            int r, g, b;
            diffusion->Correct(x, red, green, blue, &r, &g, &b);
            if (!transparentPixel)
                ImgWrite16(out, c.destLeft + x, ImgPack555(b, g, r));
            diffusion->Spread(x, r & 7, g & 7, b & 7);
        }
        if (diffusion)
            diffusion->EndRow();
    }
}

}  // namespace

void ImgBody16::BlitFrom24(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                           PaletteConversion* conversion)
{
    ImgBlitClip c;
    if (ImgClipBlit(dest, source, sourceRect, this, &c))
        TrueColorInto555(this, source, c, 3, transparent, conversion);
}

void ImgBody16::BlitFrom32(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                           PaletteConversion* conversion)
{
    ImgBlitClip c;
    if (ImgClipBlit(dest, source, sourceRect, this, &c))
        TrueColorInto555(this, source, c, 4, transparent, conversion);
}

void ImgBody16::RopBlit(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD value, DWORD rop)
{
    int op = ImgRopIndex(rop);
    ImgBlitClip c;
    if (op < 0 || !ImgClipBlit(dest, source, sourceRect, this, &c))
        return;
    bool skip = value != 0xFFFFFFFF;
    WORD skipped = ImgPack555FromColorRef(value);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = Row(c.destTop + i);
        for (int j = 0; j < c.width; ++j) {
            WORD s = ImgRead16(in, c.sourceLeft + j);
            if (skip && s == skipped)
                continue;
            WORD d = ImgRead16(out, c.destLeft + j);
            ImgWrite16(out, c.destLeft + j, WORD(ImgRop(op, s, d)));
        }
    }
}

void ImgBody16::Scale(const RECT* dest, ImgBody* source, const RECT* sourceRect, int mode)
{
    if (mode == 0)
        ImgScaleNearestBytes(this, source, dest, sourceRect, 2);
    else
        ImgScaleArea<ImgRow555>(this, source, dest, sourceRect, mode == 2);
}
