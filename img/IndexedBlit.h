// Conversions of 4-, 8-, 16-, 24- and 32-bit sources into palette indexes, shared by the
// indexed bodies: nearest colour through the conversion's matcher (mode 0) or error
// diffusion (mode 1). The body's store function writes an index at a destination x.
#pragma once

#include <memory>

#include "img/BodyCommon.h"
#include "img/Palette.h"

// Which source pixels a blit with a transparent value leaves out, by source depth.
struct ImgSourceTransparency {
    explicit ImgSourceTransparency(DWORD transparent)
        : set(transparent != 0xFFFFFFFF), value(transparent), packed(ImgPack555FromColorRef(transparent)),
          t0(BYTE(transparent)), t1(BYTE(transparent >> 8)), t2(BYTE(transparent >> 16))
    {
    }
    bool Index4(int index) const { return set && index == int(value & 15); }
    // An 8-bit index is compared with the whole value: above 255 nothing matches.
    bool Index8(int index) const { return set && DWORD(index) == value; }
    bool Pixel16(WORD v) const { return set && v == packed; }
    bool Pixel24(const BYTE* p) const { return set && p[0] == t0 && p[1] == t1 && p[2] == t2; }
    // A 32-bit pixel is drawn when its fourth byte is above 127, whatever the value.
    bool Pixel32(const BYTE* p) const { return set && p[3] <= 127; }

    bool set;
    DWORD value;
    WORD packed;
    BYTE t0, t1, t2;
};

template <int Depth, class Store>
void ImgIndexedBlitDepth(ImgBody* dest, ImgBody* source, const ImgBlitClip& c, const ImgSourceTransparency& t,
                         PaletteConversion* conversion, Store store)
{
    PaletteMatcher& matcher = conversion->m_matcher;
    bool diffuse = conversion->m_mode == PaletteConversion::kDiffusion;
    WORD cache[256];
    for (WORD& e : cache)
        e = 0xFFFF;
    const RGBQUAD* table = source->GetColorTable();
    std::unique_ptr<ImgDiffusion> diffusion;
    if (diffuse)
        diffusion = std::make_unique<ImgDiffusion>(c.width, c.destTop);
    for (int i = 0; i < c.height; ++i) {
        const BYTE* in = source->Row(c.sourceTop + i);
        BYTE* out = dest->Row(c.destTop + i);
        if (diffuse)
            diffusion->BeginRow();
        for (int n = 0; n < c.width; ++n) {
            int x = diffuse ? diffusion->Position(n) : n;
            int sx = c.sourceLeft + x;
            bool transparent;
            int index = 0, red = 0, green = 0, blue = 0;
            if constexpr (Depth == 4 || Depth == 8) {
                int sourceIndex = Depth == 4 ? ImgRead4(in, sx) : in[sx];
                transparent = Depth == 4 ? t.Index4(sourceIndex) : t.Index8(sourceIndex);
                if (!diffuse) {
                    index = TranslatePaletteIndex(sourceIndex, source, conversion, cache);
                } else {
                    red = table[sourceIndex].rgbRed;
                    green = table[sourceIndex].rgbGreen;
                    blue = table[sourceIndex].rgbBlue;
                }
            } else if constexpr (Depth == 16) {
                WORD v = ImgRead16(in, sx);
                transparent = t.Pixel16(v);
                if (!diffuse) {
                    index = matcher.LookupPixel16(&v);
                } else {
                    red = (v >> 7) & 0xF8;
                    green = (v >> 2) & 0xF8;
                    blue = (v & 0x1F) * 8;
                }
            } else {
                const BYTE* p = in + size_t(sx) * (Depth / 8);
                transparent = Depth == 24 ? t.Pixel24(p) : t.Pixel32(p);
                if (!diffuse) {
                    index = matcher.LookupPixel24(p);
                } else {
                    red = p[2];
                    green = p[1];
                    blue = p[0];
                }
            }
            if (!diffuse) {
                if (!transparent)
                    store(out, c.destLeft + x, index);
                continue;
            }
            int r, g, b;
            diffusion->Correct(x, red, green, blue, &r, &g, &b);
            index = matcher.LookupRgb(r, g, b);
            const RGBQUAD& e = matcher.GetTable()[index];
            if (!transparent)
                store(out, c.destLeft + x, index);
            diffusion->Spread(x, r - e.rgbRed, g - e.rgbGreen, b - e.rgbBlue);
        }
        if (diffuse)
            diffusion->EndRow();
    }
}

template <class Store>
void ImgIndexedBlit(ImgBody* dest, ImgBody* source, const ImgBlitClip& c, DWORD transparent,
                    PaletteConversion* conversion, Store store)
{
    DWORD mode = conversion->m_mode;
    if (mode != PaletteConversion::kNearest && mode != PaletteConversion::kDiffusion)
        return;
    ImgSourceTransparency t(transparent);
    switch (source->GetBitsPerPixel()) {
    case 4: ImgIndexedBlitDepth<4>(dest, source, c, t, conversion, store); break;
    case 8: ImgIndexedBlitDepth<8>(dest, source, c, t, conversion, store); break;
    case 16: ImgIndexedBlitDepth<16>(dest, source, c, t, conversion, store); break;
    case 24: ImgIndexedBlitDepth<24>(dest, source, c, t, conversion, store); break;
    case 32: ImgIndexedBlitDepth<32>(dest, source, c, t, conversion, store); break;
    default: break;
    }
}

// The destination entry nearest to a colour by the sum of channel differences; the
// lowest index wins ties, and index 0 is taken when no entry is nearer than 765.
inline int ImgNearestByDistance(const RGBQUAD* table, int count, const RGBQUAD& color)
{
    int best = 765, index = 0;
    for (int i = 0; i < count; ++i) {
        int d = std::abs(table[i].rgbBlue - color.rgbBlue) + std::abs(table[i].rgbGreen - color.rgbGreen) +
                std::abs(table[i].rgbRed - color.rgbRed);
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}
