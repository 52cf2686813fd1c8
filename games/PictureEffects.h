// The picture effects of the spot-the-differences game: a colour table run over a
// rectangle of a surface (the darkened picture) and the blend of two surfaces through the
// alpha bytes of a picture (the light spot). Both work on locked 32-bit surfaces, row by
// row; samples are blue, green, red, alpha, and every written alpha is 0.
#pragma once

#include <vector>

#include "platform/mfc/Rect.h"
#include "platform/win/WinTypes.h"

class CDirectDrawSurface;
class ImgBitmap;

// One byte per channel value: entry i is i x percent / 100, truncated.
class CBrightnessTable {
public:
    explicit CBrightnessTable(BYTE percent);
    BYTE operator[](int value) const { return m_table[value]; }
    // Blue, green and red looked up; alpha 0.
    void Apply(BYTE* sample) const;
    // Apply on each of 'count' pixels of a row.
    void ApplyRow(BYTE* pixels, int count) const;

private:
    BYTE m_table[256];
    // When not 0, every entry is (value x m_factor) >> (16 + m_shift).
    unsigned short m_factor = 0;
    int m_shift = 0;
};

// The alpha bytes of a 32-bit picture, row after row from the top, in the order a blend
// visits a rectangle of the picture's size. A picture of another depth gives no bytes.
class CAlphaMask {
public:
    CAlphaMask() = default;
    explicit CAlphaMask(const ImgBitmap& picture);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsEmpty() const { return m_alpha.empty(); }
    BYTE At(int x, int y) const { return m_alpha[size_t(y) * size_t(m_width) + size_t(x)]; }
    const BYTE* Row(int y) const { return &m_alpha[size_t(y) * size_t(m_width)]; }

    // One output pixel: each colour dark + (bright - dark) x a / 255, a the mask byte, the
    // share truncated toward zero; alpha 0.
    static void Blend(const BYTE* bright, const BYTE* dark, BYTE* out, BYTE alpha)
    {
        for (int k = 0; k < 3; ++k)
            out[k] = BYTE(int(dark[k]) + DivideBy255((int(bright[k]) - int(dark[k])) * int(alpha)));
        out[3] = 0;
    }

private:
    // n / 255 truncated toward zero, for |n| up to 255 x 255, without a division.
    static int DivideBy255(int n)
    {
        const int m = n < 0 ? -n : n;
        const int q = (m + 1 + (m >> 8)) >> 8;
        return n < 0 ? -q : q;
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<BYTE> m_alpha;
};

// Every pixel of the rectangle (clipped to the surface) through the table. A surface that
// cannot be locked keeps what it had.
void ApplyColorTable(CDirectDrawSurface* surface, CRect rect, const CBrightnessTable& table);

// Writes into the destination's rectangle the blend of the same rectangle of the dark and
// bright surfaces through the mask, whose top-left lies at the rectangle's top-left. The
// rectangle is clipped to the three surfaces and to the mask, the mask read from the
// matching offset. Nothing changes when a surface cannot be locked.
void BlendThroughMask(CDirectDrawSurface* dark, CDirectDrawSurface* bright, CDirectDrawSurface* destination,
                      CRect rect, const CAlphaMask& mask);
