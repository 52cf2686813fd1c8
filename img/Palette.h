// Palettes: the fixed default palette, nearest-colour matching through a lazily filled
// inverse colour map, the conversion choice handed to depth-converting blits, and the
// tables of error diffusion.
#pragma once

#include <memory>

#include "platform/gdi/Gdi.h"

class ImgBitmap;
class ImgBody;

// A palette colour in the order red, green, blue.
struct ImgPaletteEntry {
    BYTE red;
    BYTE green;
    BYTE blue;
};

// 256 colours: the twenty static colours of the system palette at both ends (entry 247 is
// 160, 160, 160) and a grey ramp from black to white in entries 10 to 245.
extern ImgPaletteEntry DefaultPalette[256];
void BuildDefaultPalette();

class PaletteMatcher {
public:
    PaletteMatcher();
    PaletteMatcher(const PaletteMatcher& other);
    PaletteMatcher& operator=(const PaletteMatcher& other);
    virtual ~PaletteMatcher();

    // A count outside 1..256 is refused (FALSE) and changes nothing.
    BOOL SetPalette(const RGBQUAD* entries, int count);
    BOOL SetPaletteEntries(const PALETTEENTRY* entries, int count);
    BOOL SetHPalette(HPALETTE palette);
    BOOL SetImagePalette(const ImgBitmap* image);

    // The nearest table index of a colour. Colours are reduced to a grid of 64 x 64 x 32
    // cells; all colours of one cell get the entry nearest to the cell's centre.
    int LookupColorRef(COLORREF color);    // red in the low byte
    int LookupPixel32(DWORD pixel);        // blue in the low byte, red in the third
    int LookupPixel16(const WORD* pixel);  // 5-5-5
    int LookupPixel24(const BYTE* pixel);  // bytes blue, green, red
    int LookupRgb(int red, int green, int blue);

    int GetCount() const { return m_count; }
    int GetColorCount() const { return m_colorCount; }
    const RGBQUAD* GetTable() const { return m_table; }

    static const int kCells = 64 * 64 * 32;
    static int CellOf(int red, int green, int blue) { return ((red >> 2) * 64 + (green >> 2)) * 32 + (blue >> 3); }

protected:
    void ClearCache();
    int Lookup(int c0, int c1, int c2);
    void FillBox(int c0, int c1, int c2);

    int m_count = 0;
    int m_colorCount = 0;
    RGBQUAD m_table[256] = {};
    // Nearest index + 1 per cell, 0 while unknown; the palette builder's histogram.
    std::unique_ptr<DWORD[]> m_cache;
};

// How a depth-converting blit into an indexed or 16-bpp image picks its pixels.
class PaletteConversion {
public:
    explicit PaletteConversion(DWORD mode) : m_mode(mode) {}

    enum { kNearest = 0, kDiffusion = 1 };  // any other mode draws nothing
    DWORD m_mode;
    PaletteMatcher m_matcher;  // holds the destination's palette
};

// The destination index of a source palette index, remembered per blit in a cache of
// 0xFFFF-initialised entries.
int TranslatePaletteIndex(int index, const ImgBody* source, PaletteConversion* conversion, WORD* cache);

// Error diffusion tables, indexed by signed values around their centre.
extern const int* const DitherErrorLimit;  // -255..255
extern const short* const DitherClamp;     // -256..768
extern const short* const DitherShare7;    // -511..512
extern const short* const DitherShare3;
extern const short* const DitherShare5;
extern const short* const DitherShare1;

// The error rows of one diffused blit of a given width. For each row, Begin tells the
// direction; each pixel in that order corrects its channels, is quantised by the caller
// and spreads its error.
class ImgDiffusion {
public:
    ImgDiffusion(int width, int firstY);
    // True when the row runs left to right.
    bool BeginRow();
    void Correct(int x, int red, int green, int blue, int* r, int* g, int* b) const;
    void Spread(int x, int errorRed, int errorGreen, int errorBlue);
    void EndRow();
    int Width() const { return m_width; }
    // Position n of the row in walking order.
    int Position(int n) const { return m_leftToRight ? n : m_width - 1 - n; }

private:
    int m_width;
    bool m_leftToRight;
    std::unique_ptr<int[]> m_rows;  // six rows of width + 2 entries
    int* m_current[3];
    int* m_next[3];
};
