#include "img/Palette.h"

#include <array>
#include <cstring>

#include "img/Bitmap.h"

ImgPaletteEntry DefaultPalette[256];

void BuildDefaultPalette()
{
    static const ImgPaletteEntry kLow[10] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},
                                             {0, 0, 128},   {128, 0, 128}, {0, 128, 128},   {192, 192, 192},
                                             {192, 220, 192}, {166, 202, 240}};
    static const ImgPaletteEntry kHigh[10] = {{255, 251, 240}, {160, 160, 160}, {128, 128, 128}, {255, 0, 0},
                                              {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                              {0, 255, 255},   {255, 255, 255}};
    for (int i = 0; i < 10; ++i) {
        DefaultPalette[i] = kLow[i];
        DefaultPalette[246 + i] = kHigh[i];
    }
    // Entries 10 to 245 step evenly from black to white.
    for (int i = 0; i <= 235; ++i) {
        BYTE v = BYTE(i * 255 / 235);
        DefaultPalette[10 + i] = ImgPaletteEntry{v, v, v};
    }
}

namespace {

const bool s_defaultPaletteBuilt = (BuildDefaultPalette(), true);

struct DitherTables {
    std::array<int, 511> errorLimit;
    std::array<short, 1025> clamp;
    std::array<short, 1024> share7, share3, share5, share1;
};

DitherTables MakeDitherTables()
{
    DitherTables t;
    for (int e = -255; e <= 255; ++e) {
        int a = e < 0 ? -e : e, limit;
        if (a < 16)
            limit = a;
        else if (a < 48)
            limit = 16 + (a - 16) / 2;
        else
            limit = 32;
        t.errorLimit[size_t(e + 255)] = e < 0 ? -limit : limit;
    }
    for (int i = -256; i <= 768; ++i)
        t.clamp[size_t(i + 256)] = short(i < 0 ? 0 : (i > 255 ? 255 : i));
    for (int e = -511; e <= 512; ++e) {
        // Integer division truncates toward zero; the fourth share takes the rest.
        int s7 = e * 7 / 16, s3 = e * 3 / 16, s5 = e * 5 / 16;
        size_t k = size_t(e + 511);
        t.share7[k] = short(s7);
        t.share3[k] = short(s3);
        t.share5[k] = short(s5);
        t.share1[k] = short(e - s7 - s3 - s5);
    }
    return t;
}

const DitherTables s_dither = MakeDitherTables();

}  // namespace

const int* const DitherErrorLimit = s_dither.errorLimit.data() + 255;
const short* const DitherClamp = s_dither.clamp.data() + 256;
const short* const DitherShare7 = s_dither.share7.data() + 511;
const short* const DitherShare3 = s_dither.share3.data() + 511;
const short* const DitherShare5 = s_dither.share5.data() + 511;
const short* const DitherShare1 = s_dither.share1.data() + 511;

PaletteMatcher::PaletteMatcher() : m_cache(new DWORD[kCells]())
{
}

PaletteMatcher::PaletteMatcher(const PaletteMatcher& other) : m_cache(new DWORD[kCells])
{
    *this = other;
}

PaletteMatcher& PaletteMatcher::operator=(const PaletteMatcher& other)
{
    if (this != &other) {
        m_count = other.m_count;
        m_colorCount = other.m_colorCount;
        std::memcpy(m_table, other.m_table, sizeof m_table);
        std::memcpy(m_cache.get(), other.m_cache.get(), sizeof(DWORD) * kCells);
    }
    return *this;
}

PaletteMatcher::~PaletteMatcher() = default;

void PaletteMatcher::ClearCache()
{
    std::memset(m_cache.get(), 0, sizeof(DWORD) * kCells);
}

BOOL PaletteMatcher::SetPalette(const RGBQUAD* entries, int count)
{
    if (!entries || count < 1 || count > 256)
        return FALSE;
    std::memcpy(m_table, entries, size_t(count) * sizeof(RGBQUAD));
    m_count = count;
    m_colorCount = count;
    ClearCache();
    return TRUE;
}

BOOL PaletteMatcher::SetPaletteEntries(const PALETTEENTRY* entries, int count)
{
    if (!entries || count < 1 || count > 256)
        return FALSE;
    RGBQUAD table[256];
    for (int i = 0; i < count; ++i)
        table[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    return SetPalette(table, count);
}

BOOL PaletteMatcher::SetHPalette(HPALETTE palette)
{
    PALETTEENTRY entries[256];
    UINT n = GetPaletteEntries(palette, 0, 256, entries);
    if (n == 0)
        return FALSE;
    return SetPaletteEntries(entries, int(n));
}

BOOL PaletteMatcher::SetImagePalette(const ImgBitmap* image)
{
    if (!image || image->GetColorCount() == 0)
        return FALSE;
    return SetPalette(image->GetColorTable(), image->GetColorCount());
}

int PaletteMatcher::LookupColorRef(COLORREF color)
{
    return Lookup(int(color & 0xFF) >> 2, int(color >> 8 & 0xFF) >> 2, int(color >> 16 & 0xFF) >> 3);
}

int PaletteMatcher::LookupPixel32(DWORD pixel)
{
    return Lookup(int(pixel >> 16 & 0xFF) >> 2, int(pixel >> 8 & 0xFF) >> 2, int(pixel & 0xFF) >> 3);
}

int PaletteMatcher::LookupPixel16(const WORD* pixel)
{
    WORD v = *pixel;
    return Lookup((v >> 10 & 31) * 2, (v >> 5 & 31) * 2, v & 31);
}

int PaletteMatcher::LookupPixel24(const BYTE* pixel)
{
    return Lookup(pixel[2] >> 2, pixel[1] >> 2, pixel[0] >> 3);
}

int PaletteMatcher::LookupRgb(int red, int green, int blue)
{
    return Lookup(red >> 2, green >> 2, blue >> 3);
}

int PaletteMatcher::Lookup(int c0, int c1, int c2)
{
    int cell = (c0 * 64 + c1) * 32 + c2;
    if (m_cache[size_t(cell)] == 0)
        FillBox(c0, c1, c2);
    return int(m_cache[size_t(cell)]) - 1;
}

void PaletteMatcher::FillBox(int c0, int c1, int c2)
{
    // The box of 8 x 8 x 4 cells that holds the cell, with its corner cell centres.
    int b0 = c0 >> 3, b1 = c1 >> 3, b2 = c2 >> 2;
    int minimum[3] = {b0 * 32 + 2, b1 * 32 + 2, b2 * 32 + 4};
    int maximum[3] = {minimum[0] + 28, minimum[1] + 28, minimum[2] + 24};
    int centre[3] = {(minimum[0] + maximum[0]) / 2, (minimum[1] + maximum[1]) / 2, (minimum[2] + maximum[2]) / 2};

    // Candidates: the entries that can be nearest to some cell of the box.
    int minDistance[256];
    int limit = 2147483647;
    for (int i = 0; i < m_count; ++i) {
        int value[3] = {m_table[i].rgbRed, m_table[i].rgbGreen, m_table[i].rgbBlue};
        int near = 0, far = 0;
        for (int ch = 0; ch < 3; ++ch) {
            int v = value[ch], lo = minimum[ch], hi = maximum[ch], t;
            if (v < lo) {
                t = (v - lo) * 30;
                near += t * t;
                t = (v - hi) * 30;
                far += t * t;
            } else if (v > hi) {
                t = (v - hi) * 30;
                near += t * t;
                t = (v - lo) * 30;
                far += t * t;
            } else {
                t = (v <= centre[ch] ? v - hi : v - lo) * 30;
                far += t * t;
            }
        }
        minDistance[i] = near;
        if (far < limit)
            limit = far;
    }

    int best[256], bestIndex[256];
    for (int n = 0; n < 256; ++n) {
        best[n] = 2147483647;
        bestIndex[n] = 0;
    }
    for (int i = 0; i < m_count; ++i) {
        if (minDistance[i] > limit)
            continue;
        int r = m_table[i].rgbRed, g = m_table[i].rgbGreen, b = m_table[i].rgbBlue;
        int n = 0;
        for (int i0 = 0; i0 < 8; ++i0) {
            int t0 = (minimum[0] + i0 * 4 - r) * 30;
            for (int i1 = 0; i1 < 8; ++i1) {
                int t1 = (minimum[1] + i1 * 4 - g) * 30;
                for (int i2 = 0; i2 < 4; ++i2, ++n) {
                    int t2 = (minimum[2] + i2 * 8 - b) * 30;
                    int dist = t0 * t0 + t1 * t1 + t2 * t2;
                    if (dist < best[n]) {
                        best[n] = dist;
                        bestIndex[n] = i;
                    }
                }
            }
        }
    }

    int n = 0;
    for (int i0 = 0; i0 < 8; ++i0)
        for (int i1 = 0; i1 < 8; ++i1)
            for (int i2 = 0; i2 < 4; ++i2, ++n)
                m_cache[size_t(((b0 * 8 + i0) * 64 + (b1 * 8 + i1)) * 32 + (b2 * 4 + i2))] = DWORD(bestIndex[n] + 1);
}

int TranslatePaletteIndex(int index, const ImgBody* source, PaletteConversion* conversion, WORD* cache)
{
    if (cache[index] == 0xFFFF) {
        DWORD pixel;
        std::memcpy(&pixel, source->GetColorTable() + index, 4);
        cache[index] = WORD(conversion->m_matcher.LookupPixel32(pixel));
    }
    return cache[index];
}

ImgDiffusion::ImgDiffusion(int width, int firstY)
    : m_width(width), m_leftToRight((firstY & 1) == 0), m_rows(new int[size_t(width + 2) * 6]())
{
    for (int ch = 0; ch < 3; ++ch) {
        m_current[ch] = m_rows.get() + size_t(width + 2) * size_t(ch) + 1;
        m_next[ch] = m_rows.get() + size_t(width + 2) * size_t(ch + 3) + 1;
    }
}

bool ImgDiffusion::BeginRow()
{
    int guard = m_leftToRight ? -1 : m_width;
    int first = m_leftToRight ? 0 : m_width - 1;
    for (int ch = 0; ch < 3; ++ch) {
        m_next[ch][guard] = 0;
        m_next[ch][first] = 0;
    }
    return m_leftToRight;
}

void ImgDiffusion::Correct(int x, int red, int green, int blue, int* r, int* g, int* b) const
{
    // Accumulated errors stay within the limit table (they can reach one past it).
    auto limited = [](int e) { return DitherErrorLimit[e < -255 ? -255 : (e > 255 ? 255 : e)]; };
    *r = DitherClamp[red + limited(m_current[0][x])];
    *g = DitherClamp[green + limited(m_current[1][x])];
    *b = DitherClamp[blue + limited(m_current[2][x])];
}

void ImgDiffusion::Spread(int x, int errorRed, int errorGreen, int errorBlue)
{
    int ahead = m_leftToRight ? x + 1 : x - 1;
    int behind = m_leftToRight ? x - 1 : x + 1;
    int errors[3] = {errorRed, errorGreen, errorBlue};
    for (int ch = 0; ch < 3; ++ch) {
        int e = errors[ch];
        m_current[ch][ahead] += DitherShare7[e];
        m_next[ch][behind] += DitherShare3[e];
        m_next[ch][x] += DitherShare5[e];
        m_next[ch][ahead] = DitherShare1[e];
    }
}

void ImgDiffusion::EndRow()
{
    for (int ch = 0; ch < 3; ++ch)
        std::swap(m_current[ch], m_next[ch]);
    m_leftToRight = !m_leftToRight;
}
