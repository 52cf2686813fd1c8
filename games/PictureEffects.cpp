#include "games/PictureEffects.h"

#include <cstring>
#include <initializer_list>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "display/DirectDrawSurface.h"
#include "img/Bitmap.h"

CBrightnessTable::CBrightnessTable(BYTE percent)
{
    for (int i = 0; i < 256; ++i)
        m_table[i] = BYTE(i * int(percent) / 100);
    // A multiplication that gives every entry, for rows done several pixels at a time.
    for (int shift = 0; shift < 8 && m_factor == 0; ++shift) {
        const long factor = long(percent) * (1L << (16 + shift)) / 100 + 1;
        if (factor > 0xFFFF)
            break;
        bool exact = true;
        for (int i = 0; i < 256 && exact; ++i)
            exact = ((i * factor) >> (16 + shift)) == m_table[i];
        if (exact) {
            m_factor = static_cast<unsigned short>(factor);
            m_shift = shift;
        }
    }
}

void CBrightnessTable::Apply(BYTE* sample) const
{
    sample[0] = m_table[sample[0]];
    sample[1] = m_table[sample[1]];
    sample[2] = m_table[sample[2]];
    sample[3] = 0;
}

void CBrightnessTable::ApplyRow(BYTE* pixels, int count) const
{
    int x = 0;
#if defined(__SSE2__)
    if (m_factor != 0) {
        const __m128i factor = _mm_set1_epi16(static_cast<short>(m_factor));
        const __m128i zero = _mm_setzero_si128();
        const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
        for (; x + 4 <= count; x += 4) {
            BYTE* at = pixels + 4 * x;
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i low = _mm_srli_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(p, zero), factor), m_shift);
            const __m128i high = _mm_srli_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(p, zero), factor), m_shift);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_and_si128(_mm_packus_epi16(low, high), colours));
        }
    }
#endif
    for (; x < count; ++x)
        Apply(pixels + 4 * x);
}

CAlphaMask::CAlphaMask(const ImgBitmap& picture)
{
    if (picture.GetBitsPerPixel() != 32 || picture.GetWidth() <= 0 || picture.GetHeight() <= 0)
        return;
    m_width = picture.GetWidth();
    m_height = picture.GetHeight();
    m_alpha.reserve(size_t(m_width) * size_t(m_height));
    const ImgBody* body = picture.GetBody();
    for (int y = 0; y < m_height; ++y) {
        const BYTE* row = body->Row(y);
        for (int x = 0; x < m_width; ++x)
            m_alpha.push_back(row[4 * x + 3]);
    }
}

namespace {

#if defined(__SSE2__)
// CAlphaMask::Blend on four pixels at a time while four are left, in 16-bit words: the
// share's size |bright - dark| x a (at most 65025) divided by 255 as (n + 1 + n / 256) / 256,
// then its sign. The count of pixels done.
int BlendRowFour(const BYTE* bright, const BYTE* dark, BYTE* out, const BYTE* mask, int count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    auto half = [&](__m128i b, __m128i d, __m128i a) {
        const __m128i darker = _mm_cmpgt_epi16(d, b);
        const __m128i size = _mm_sub_epi16(_mm_max_epi16(b, d), _mm_min_epi16(b, d));
        const __m128i n = _mm_mullo_epi16(size, a);
        const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(n, one), _mm_srli_epi16(n, 8)), 8);
        return _mm_add_epi16(d, _mm_sub_epi16(_mm_xor_si128(q, darker), darker));
    };
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bright + 4 * x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dark + 4 * x));
        int four;
        std::memcpy(&four, mask + x, 4);
        __m128i a = _mm_cvtsi32_si128(four);
        a = _mm_unpacklo_epi8(a, a);
        a = _mm_unpacklo_epi16(a, a);  // each mask byte over its pixel's four bytes
        const __m128i low = half(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(a, zero));
        const __m128i high = half(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(a, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_and_si128(_mm_packus_epi16(low, high), colours));
    }
    return x;
}
#endif

CRect SurfaceRect(CDirectDrawSurface* surface)
{
    return CRect(0, 0, surface->GetWidth(), surface->GetHeight());
}

// One surface locked over a rectangle for the scope; Row(y) is the rectangle's row y.
class LockedRect {
public:
    LockedRect(CDirectDrawSurface* surface, CRect rect, bool write) : m_surface(surface), m_rect(rect)
    {
        std::memset(&m_desc, 0, sizeof m_desc);
        m_desc.dwSize = sizeof m_desc;
        m_locked = surface->Lock(&m_rect, &m_desc, DDLOCK_WAIT | (write ? 0 : DDLOCK_READONLY)) == DD_OK &&
                   m_desc.lpSurface != nullptr;
        if (!m_locked)
            return;
        if (m_desc.ddpfPixelFormat.dwRGBBitCount != 32) {
            surface->Unlock(&m_rect);
            m_locked = false;
        }
    }
    ~LockedRect()
    {
        if (m_locked)
            m_surface->Unlock(&m_rect);
    }
    LockedRect(const LockedRect&) = delete;
    LockedRect& operator=(const LockedRect&) = delete;

    bool IsLocked() const { return m_locked; }
    BYTE* Row(int y) const { return static_cast<BYTE*>(m_desc.lpSurface) + ptrdiff_t(y) * m_desc.lPitch; }

private:
    CDirectDrawSurface* m_surface;
    RECT m_rect;
    DDSURFACEDESC2 m_desc;
    bool m_locked = false;
};

}  // namespace

void ApplyColorTable(CDirectDrawSurface* surface, CRect rect, const CBrightnessTable& table)
{
    if (!surface)
        return;
    rect.NormalizeRect();
    const CRect bounds = SurfaceRect(surface);
    CRect area;
    if (!area.IntersectRect(&rect, &bounds))
        return;
    LockedRect locked(surface, area, true);
    if (!locked.IsLocked())
        return;
    for (int y = 0; y < area.Height(); ++y)
        table.ApplyRow(locked.Row(y), area.Width());
}

void BlendThroughMask(CDirectDrawSurface* dark, CDirectDrawSurface* bright, CDirectDrawSurface* destination,
                      CRect rect, const CAlphaMask& mask)
{
    if (!dark || !bright || !destination || mask.IsEmpty())
        return;
    // Each source is read through its own lock: the destination must be a third surface.
    if (destination == dark || destination == bright)
        return;
    const CRect maskRect(rect.left, rect.top, rect.left + mask.GetWidth(), rect.top + mask.GetHeight());
    CRect area = rect;
    for (const CRect& bounds : {maskRect, SurfaceRect(dark), SurfaceRect(bright), SurfaceRect(destination)})
        if (!area.IntersectRect(&area, &bounds))
            return;
    LockedRect darkLock(dark, area, false);
    if (!darkLock.IsLocked())
        return;
    // One lock of a surface that serves both sources.
    std::unique_ptr<LockedRect> brightLock;
    if (bright != dark) {
        brightLock = std::make_unique<LockedRect>(bright, area, false);
        if (!brightLock->IsLocked())
            return;
    }
    LockedRect out(destination, area, true);
    if (!out.IsLocked())
        return;
    const int maskX = area.left - rect.left;
    const int maskY = area.top - rect.top;
    for (int y = 0; y < area.Height(); ++y) {
        const BYTE* darkRow = darkLock.Row(y);
        const BYTE* brightRow = brightLock ? brightLock->Row(y) : darkRow;
        BYTE* outRow = out.Row(y);
        const BYTE* maskRow = mask.Row(maskY + y) + maskX;
        int x = 0;
#if defined(__SSE2__)
        x = BlendRowFour(brightRow, darkRow, outRow, maskRow, area.Width());
#endif
        for (; x < area.Width(); ++x)
            CAlphaMask::Blend(brightRow + 4 * x, darkRow + 4 * x, outRow + 4 * x, maskRow[x]);
    }
}
