// Surfaces: pixel memory, blits, locks, device contexts and colour keys.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/ddraw/Internal.h"
#include "platform/ui/Desktop.h"

namespace ddraw {

namespace {

const long long kMaxSurfaceBytes = 256LL << 20;

bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool Inside(const RECT& r, const RECT& bounds)
{
    return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right && r.bottom <= bounds.bottom;
}

bool Intersect(RECT* out, const RECT& a, const RECT& b)
{
    out->left = std::max(a.left, b.left);
    out->top = std::max(a.top, b.top);
    out->right = std::min(a.right, b.right);
    out->bottom = std::min(a.bottom, b.bottom);
    return !IsEmpty(*out);
}

void Unite(RECT* into, const RECT& r)
{
    if (IsEmpty(r))
        return;
    if (IsEmpty(*into)) {
        *into = r;
        return;
    }
    into->left = std::min(into->left, r.left);
    into->top = std::min(into->top, r.top);
    into->right = std::max(into->right, r.right);
    into->bottom = std::max(into->bottom, r.bottom);
}

// The colour bytes only: the fourth byte is not part of the picture.
bool InKey(DWORD pixel, const DDCOLORKEY& key)
{
    for (int shift = 0; shift < 24; shift += 8) {
        DWORD v = (pixel >> shift) & 255;
        DWORD low = (key.dwColorSpaceLowValue >> shift) & 255;
        DWORD high = (key.dwColorSpaceHighValue >> shift) & 255;
        if (v < low || v > high)
            return false;
    }
    return true;
}

// Where a blit reads its pixels: the source surface itself, or a copy of the source
// rectangle when source and destination are one surface.
struct SourceView {
    const BYTE* bits;
    LONG pitch;
    LONG originX;  // the pixel (originX, originY) is the first one of 'bits'
    LONG originY;
    const DWORD* Row(LONG y) const
    {
        return reinterpret_cast<const DWORD*>(bits + ptrdiff_t(y - originY) * pitch);
    }
};

struct BlitJob {
    RECT dest;    // the whole destination rectangle, before clipping
    RECT source;  // the whole source rectangle
    bool mirrorX;
    bool mirrorY;
    const DDCOLORKEY* sourceKey;
    const DDCOLORKEY* destKey;
};

// Draws the part of the job that falls in 'part' (inside job.dest), each destination
// pixel from the nearest source pixel of the scaled, possibly mirrored source.
void RunBlit(const PixelRows& out, const RECT& part, const SourceView& in, const BlitJob& job)
{
    const long long dw = job.dest.right - job.dest.left, dh = job.dest.bottom - job.dest.top;
    const long long sw = job.source.right - job.source.left, sh = job.source.bottom - job.source.top;
    const LONG n = part.right - part.left;
    std::vector<LONG> columns(static_cast<size_t>(n));
    for (LONG i = 0; i < n; ++i) {
        LONG k = LONG((part.left + i - job.dest.left) * sw / dw);
        columns[size_t(i)] = (job.mirrorX ? job.source.right - 1 - k : job.source.left + k) - in.originX;
    }
    const bool straight = !job.sourceKey && !job.destKey && !job.mirrorX && sw == dw;
    for (LONG y = part.top; y < part.bottom; ++y) {
        LONG k = LONG((y - job.dest.top) * sh / dh);
        const DWORD* from = in.Row(job.mirrorY ? job.source.bottom - 1 - k : job.source.top + k);
        DWORD* to = out.Row(y) + part.left;
        if (straight) {
            std::memmove(to, from + columns[0], size_t(n) * 4);
            continue;
        }
        for (LONG i = 0; i < n; ++i) {
            DWORD pixel = from[columns[size_t(i)]];
            if (job.sourceKey && InKey(pixel, *job.sourceKey))
                continue;
            if (job.destKey && !InKey(to[i], *job.destKey))
                continue;
            to[i] = pixel;
        }
    }
}

// A private copy of the source rectangle when a blit reads the surface it writes.
SourceView ViewOf(Surface* source, Surface* dest, const RECT& rect, std::vector<DWORD>* copy)
{
    if (source != dest)
        return SourceView{source->Bits(), source->Pitch(), 0, 0};
    const LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
    copy->resize(size_t(w) * size_t(h));
    PixelRows rows = source->Rows();
    for (LONG y = 0; y < h; ++y)
        std::memcpy(copy->data() + size_t(y) * size_t(w), rows.Row(rect.top + y) + rect.left, size_t(w) * 4);
    return SourceView{reinterpret_cast<const BYTE*>(copy->data()), w * 4, rect.left, rect.top};
}

}  // namespace

bool SurfaceDC::GetPixels(GdiPixels* pixels)
{
    if (!m_surface)
        return false;
    pixels->bits = m_surface->Bits();
    pixels->width = m_surface->Width();
    pixels->height = m_surface->Height();
    pixels->pitch = m_surface->Pitch();
    pixels->bitCount = 32;
    pixels->colors = nullptr;
    pixels->colorCount = 0;
    return true;
}

SurfaceDC::~SurfaceDC()
{
    if (m_surface)
        m_surface->DCGone(this);
}

Surface::Surface(DirectDrawObject* owner, LONG width, LONG height, DWORD caps)
    : m_owner(owner), m_width(width), m_height(height), m_pitch(PitchForWidth(width)), m_caps(caps),
      m_primary((caps & DDSCAPS_PRIMARYSURFACE) != 0)
{
    static_cast<IDirectDraw4*>(m_owner)->AddRef();
    long long bytes = (long long)m_pitch * height;
    if (width > 0 && height > 0 && bytes <= kMaxSurfaceBytes)
        m_pixels.reset(new (std::nothrow) BYTE[size_t(bytes)]());
}

Surface::~Surface()
{
    if (m_dc) {
        m_dc->m_surface = nullptr;
        delete m_dc;
    }
    if (m_clipper)
        m_clipper->Release();
    if (m_primary)
        m_owner->PrimaryGone(this);
    static_cast<IDirectDraw4*>(m_owner)->Release();
}

HRESULT Surface::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return DDERR_INVALIDPARAMS;
    if (iid == IID_IDirectDrawSurface4) {
        *object = static_cast<IDirectDrawSurface4*>(this);
        AddRef();
        return DD_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Surface::AddRef()
{
    return ++m_refs;
}

ULONG Surface::Release()
{
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

void Surface::Present(const RECT& area) const
{
    if (m_primary && !IsEmpty(area))
        DesktopPresentRect(m_pixels.get(), m_width, m_height, m_pitch, &area);
}

void Surface::DCGone(SurfaceDC* dc)
{
    if (m_dc == dc)
        m_dc = nullptr;
}

HRESULT Surface::Blt(LPRECT destRect, IDirectDrawSurface4* source, LPRECT sourceRect, DWORD flags, LPDDBLTFX fx)
{
    const RECT bounds = Bounds();
    const RECT dest = destRect ? *destRect : bounds;
    if (IsEmpty(dest))
        return DDERR_INVALIDRECT;
    if ((flags & (DDBLT_COLORFILL | DDBLT_DDFX | DDBLT_KEYSRCOVERRIDE)) && !fx)
        return DDERR_INVALIDPARAMS;

    // The parts of the destination that may be written.
    std::vector<RECT> parts;
    if (m_clipper) {
        HRESULT hr = m_clipper->Rects(&parts);
        if (FAILED(hr))
            return hr;
        std::vector<RECT> inside;
        for (const RECT& r : parts) {
            RECT part;
            if (Intersect(&part, r, bounds) && Intersect(&part, part, dest))
                inside.push_back(part);
        }
        parts.swap(inside);
    } else {
        if (!Inside(dest, bounds))
            return DDERR_INVALIDRECT;
        parts.push_back(dest);
    }

    RECT changed{};
    PixelRows out = Rows();
    if (flags & DDBLT_COLORFILL) {
        for (const RECT& part : parts) {
            for (LONG y = part.top; y < part.bottom; ++y)
                std::fill_n(out.Row(y) + part.left, part.right - part.left, fx->dwFillColor);
            Unite(&changed, part);
        }
        Present(changed);
        return DD_OK;
    }

    Surface* from = From(source);
    if (!from)
        return DDERR_INVALIDPARAMS;
    const RECT sourceBounds = from->Bounds();
    const RECT rect = sourceRect ? *sourceRect : sourceBounds;
    if (IsEmpty(rect) || !Inside(rect, sourceBounds))
        return DDERR_INVALIDRECT;
    BlitJob job{dest, rect, false, false, nullptr, nullptr};
    if (flags & DDBLT_DDFX) {
        job.mirrorX = (fx->dwDDFX & DDBLTFX_MIRRORLEFTRIGHT) != 0;
        job.mirrorY = (fx->dwDDFX & DDBLTFX_MIRRORUPDOWN) != 0;
    }
    if (flags & DDBLT_KEYSRCOVERRIDE) {
        job.sourceKey = &fx->ddckSrcColorkey;
    } else if (flags & DDBLT_KEYSRC) {
        if (!from->m_hasSourceKey)
            return DDERR_COLORKEYNOTSET;
        job.sourceKey = &from->m_sourceKey;
    }
    if (flags & DDBLT_KEYDEST) {
        if (!m_hasDestKey)
            return DDERR_COLORKEYNOTSET;
        job.destKey = &m_destKey;
    }
    std::vector<DWORD> copy;
    SourceView in = ViewOf(from, this, rect, &copy);
    for (const RECT& part : parts) {
        RunBlit(out, part, in, job);
        Unite(&changed, part);
    }
    Present(changed);
    return DD_OK;
}

HRESULT Surface::BltFast(DWORD x, DWORD y, IDirectDrawSurface4* source, LPRECT sourceRect, DWORD flags)
{
    if (m_clipper)
        return DDERR_BLTFASTCANTCLIP;
    Surface* from = From(source);
    if (!from)
        return DDERR_INVALIDPARAMS;
    const RECT sourceBounds = from->Bounds();
    const RECT rect = sourceRect ? *sourceRect : sourceBounds;
    if (IsEmpty(rect) || !Inside(rect, sourceBounds))
        return DDERR_INVALIDRECT;
    // Coordinates beyond the signed range are as far outside as they look.
    if (x > DWORD(m_width) || y > DWORD(m_height))
        return DDERR_INVALIDRECT;
    const RECT dest{LONG(x), LONG(y), LONG(x) + (rect.right - rect.left), LONG(y) + (rect.bottom - rect.top)};
    if (!Inside(dest, Bounds()))
        return DDERR_INVALIDRECT;
    BlitJob job{dest, rect, false, false, nullptr, nullptr};
    if (flags & DDBLTFAST_SRCCOLORKEY) {
        if (!from->m_hasSourceKey)
            return DDERR_COLORKEYNOTSET;
        job.sourceKey = &from->m_sourceKey;
    }
    if (flags & DDBLTFAST_DESTCOLORKEY) {
        if (!m_hasDestKey)
            return DDERR_COLORKEYNOTSET;
        job.destKey = &m_destKey;
    }
    std::vector<DWORD> copy;
    SourceView in = ViewOf(from, this, rect, &copy);
    RunBlit(Rows(), dest, in, job);
    Present(dest);
    return DD_OK;
}

HRESULT Surface::GetClipper(LPDIRECTDRAWCLIPPER* clipper)
{
    if (!clipper)
        return DDERR_INVALIDPARAMS;
    *clipper = m_clipper;
    if (!m_clipper)
        return DDERR_NOCLIPPERATTACHED;
    m_clipper->AddRef();
    return DD_OK;
}

HRESULT Surface::SetClipper(LPDIRECTDRAWCLIPPER clipper)
{
    Clipper* next = Clipper::From(clipper);
    if (next)
        next->AddRef();
    if (m_clipper)
        m_clipper->Release();
    m_clipper = next;
    return DD_OK;
}

HRESULT Surface::GetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    if (!key)
        return DDERR_INVALIDPARAMS;
    if (flags == DDCKEY_SRCBLT) {
        if (!m_hasSourceKey)
            return DDERR_NOCOLORKEY;
        *key = m_sourceKey;
        return DD_OK;
    }
    if (flags == DDCKEY_DESTBLT) {
        if (!m_hasDestKey)
            return DDERR_NOCOLORKEY;
        *key = m_destKey;
        return DD_OK;
    }
    return DDERR_INVALIDPARAMS;
}

HRESULT Surface::SetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    if (flags == DDCKEY_SRCBLT) {
        m_hasSourceKey = key != nullptr;
        if (key)
            m_sourceKey = *key;
        return DD_OK;
    }
    if (flags == DDCKEY_DESTBLT) {
        m_hasDestKey = key != nullptr;
        if (key)
            m_destKey = *key;
        return DD_OK;
    }
    return DDERR_INVALIDPARAMS;
}

HRESULT Surface::GetDC(HDC* hdc)
{
    if (!hdc)
        return DDERR_INVALIDPARAMS;
    *hdc = nullptr;
    if (m_dc)
        return DDERR_DCALREADYCREATED;
    m_dc = new SurfaceDC(this);
    *hdc = m_dc->Hdc();
    return DD_OK;
}

HRESULT Surface::ReleaseDC(HDC hdc)
{
    if (!m_dc || hdc != m_dc->Hdc())
        return DDERR_INVALIDPARAMS;
    SurfaceDC* dc = m_dc;
    m_dc = nullptr;
    dc->m_surface = nullptr;
    delete dc;
    Present(Bounds());
    return DD_OK;
}

void Surface::Describe(DDSURFACEDESC2* desc) const
{
    DWORD size = desc->dwSize;
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = size;
    desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = DWORD(m_width);
    desc->dwHeight = DWORD(m_height);
    desc->lPitch = m_pitch;
    desc->ddsCaps.dwCaps = m_caps;
    if (m_hasSourceKey) {
        desc->dwFlags |= DDSD_CKSRCBLT;
        desc->ddckCKSrcBlt = m_sourceKey;
    }
    if (m_hasDestKey) {
        desc->dwFlags |= DDSD_CKDESTBLT;
        desc->ddckCKDestBlt = m_destKey;
    }
    GetPixelFormatInto(&desc->ddpfPixelFormat);
}

void Surface::GetPixelFormatInto(DDPIXELFORMAT* format)
{
    std::memset(format, 0, sizeof *format);
    format->dwSize = sizeof *format;
    format->dwFlags = DDPF_RGB;
    format->dwRGBBitCount = 32;
    format->dwRBitMask = 0x00FF0000;
    format->dwGBitMask = 0x0000FF00;
    format->dwBBitMask = 0x000000FF;
}

HRESULT Surface::GetPixelFormat(LPDDPIXELFORMAT format)
{
    if (!format)
        return DDERR_INVALIDPARAMS;
    GetPixelFormatInto(format);
    return DD_OK;
}

HRESULT Surface::GetSurfaceDesc(LPDDSURFACEDESC2 desc)
{
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    Describe(desc);
    return DD_OK;
}

HRESULT Surface::Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE)
{
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    const RECT area = rect ? *rect : Bounds();
    if (IsEmpty(area) || !Inside(area, Bounds()))
        return DDERR_INVALIDPARAMS;
    Describe(desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    desc->lpSurface = m_pixels.get() + ptrdiff_t(area.top) * m_pitch + ptrdiff_t(area.left) * 4;
    ++m_locks;
    if (!(flags & DDLOCK_READONLY))
        Unite(&m_lockArea, area);
    return DD_OK;
}

HRESULT Surface::Unlock(LPRECT)
{
    if (m_locks == 0)
        return DDERR_NOTLOCKED;
    if (--m_locks == 0) {
        RECT area = m_lockArea;
        m_lockArea = RECT{};
        Present(area);
    }
    return DD_OK;
}

}  // namespace ddraw
