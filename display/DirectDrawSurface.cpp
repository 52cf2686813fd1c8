#include "display/DirectDrawSurface.h"

#include <cstring>
#include <vector>

#include "display/DirectDraw.h"
#include "platform/gdi/Region.h"

IMPLEMENT_DYNAMIC(CDirectDrawSurface, CObject)

namespace {

// The unit and the places its errors name.
const char kUnit[] = "DirectDrawSurface";
enum {
    kLineCreate = 70,
    kLineCreateFromDesc = 88,
    kLineCreateFromDC = 101,
    kLineColorKey = 118,
    kLineBltFastClipped = 147,
    kLineBltFast = 169,
    kLineBltFastRect = 196,
    kLineBlt = 246,
    kLineSurfaceDesc = 360,
    kLineGetDC = 386,
    kLineClipper = 426,
};

IDirectDrawSurface4* InterfaceOf(CDirectDrawSurface* surface)
{
    return surface ? surface->GetSurface() : nullptr;
}

void ThrowIfFailed(HRESULT hr, int line)
{
    if (FAILED(hr))
        throw CDirectXError(hr, kUnit, line);
}

DDSURFACEDESC2 EmptyDesc()
{
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    return desc;
}

}  // namespace

BOOL ClipBlitRects(CRect destBounds, RECT* dest, CRect sourceBounds, RECT* source)
{
    if (dest->left < destBounds.left) {
        source->left += destBounds.left - dest->left;
        dest->left = destBounds.left;
    }
    if (dest->top < destBounds.top) {
        source->top += destBounds.top - dest->top;
        dest->top = destBounds.top;
    }
    if (dest->right > destBounds.right) {
        source->right -= dest->right - destBounds.right;
        dest->right = destBounds.right;
    }
    if (dest->bottom > destBounds.bottom) {
        source->bottom -= dest->bottom - destBounds.bottom;
        dest->bottom = destBounds.bottom;
    }
    if (source->left < sourceBounds.left) {
        dest->left += sourceBounds.left - source->left;
        source->left = sourceBounds.left;
    }
    if (source->top < sourceBounds.top) {
        dest->top += sourceBounds.top - source->top;
        source->top = sourceBounds.top;
    }
    if (source->right > sourceBounds.right) {
        dest->right -= source->right - sourceBounds.right;
        source->right = sourceBounds.right;
    }
    if (source->bottom > sourceBounds.bottom) {
        dest->bottom -= source->bottom - sourceBounds.bottom;
        source->bottom = sourceBounds.bottom;
    }
    if (source->right <= source->left || source->bottom <= source->top)
        return FALSE;
    if (dest->right <= dest->left || dest->bottom <= dest->top)
        return FALSE;
    return TRUE;
}

CDirectDrawSurface::CDirectDrawSurface() : m_surface(nullptr) {}

CDirectDrawSurface::CDirectDrawSurface(int width, int height, DWORD caps, DWORD flags) : m_surface(nullptr)
{
    Create(width, height, caps, flags);
}

CDirectDrawSurface::CDirectDrawSurface(DDSURFACEDESC2* description) : m_surface(nullptr)
{
    CreateFromDesc(description);
}

CDirectDrawSurface::CDirectDrawSurface(CDirectDrawSurface* source, DWORD caps, DWORD flags) : m_surface(nullptr)
{
    Create(source->GetWidth(), source->GetHeight(), caps, flags);
    BltAt(0, 0, source, nullptr, DDBLT_WAIT);
}

CDirectDrawSurface::~CDirectDrawSurface()
{
    Release();
}

void CDirectDrawSurface::Create(int width, int height, DWORD caps, DWORD flags)
{
    m_bounds = CRect(0, 0, width, height);
    m_size = CSize(width, height);
    DDSURFACEDESC2 desc = EmptyDesc();
    desc.dwFlags = flags;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddsCaps.dwCaps = caps;
    IDirectDraw4* directDraw = GetDirectDrawInterface();
    if (!directDraw)
        throw CDirectXError(DDERR_NOTINITIALIZED, kUnit, kLineCreate);
    Release();
    ThrowIfFailed(directDraw->CreateSurface(&desc, &m_surface, nullptr), kLineCreate);
}

void CDirectDrawSurface::CreateFromDesc(DDSURFACEDESC2* description)
{
    m_bounds = CRect(0, 0, int(description->dwWidth), int(description->dwHeight));
    IDirectDraw4* directDraw = GetDirectDrawInterface();
    if (!directDraw)
        throw CDirectXError(DDERR_NOTINITIALIZED, kUnit, kLineCreateFromDesc);
    Release();
    ThrowIfFailed(directDraw->CreateSurface(description, &m_surface, nullptr), kLineCreateFromDesc);
    m_size = CSize(int(description->dwWidth), int(description->dwHeight));
}

void CDirectDrawSurface::CreateFromDC(HDC hdc)
{
    m_bounds = CRect(0, 0, 0, 0);
    IDirectDraw4* directDraw = GetDirectDrawInterface();
    if (!directDraw)
        throw CDirectXError(DDERR_NOTINITIALIZED, kUnit, kLineCreateFromDC);
    Release();
    ThrowIfFailed(directDraw->GetSurfaceFromDC(hdc, &m_surface), kLineCreateFromDC);
}

void CDirectDrawSurface::Release()
{
    if (m_surface) {
        m_surface->Release();
        m_surface = nullptr;
    }
}

void CDirectDrawSurface::BltFast(int x, int y, CDirectDrawSurface* source, RECT* sourceRect, DWORD flags)
{
    CDisplayLock lock;
    if (!m_surface)
        throw CDirectXError(DDERR_NOTINITIALIZED, kUnit, kLineBltFast);
    HRESULT hr = m_surface->BltFast(DWORD(x), DWORD(y), InterfaceOf(source), sourceRect, flags);
    if (hr == DDERR_SURFACELOST)
        m_surface->Restore();
    else
        ThrowIfFailed(hr, kLineBltFast);
}

void CDirectDrawSurface::BltFastClipped(int x, int y, CDirectDrawSurface* source, DWORD flags, RECT* destClip,
                                        RECT* sourceClip)
{
    CDisplayLock lock;
    CRect sourceRect(0, 0, source->GetWidth(), source->GetHeight());
    CRect destRect(x, y, x + sourceRect.Width(), y + sourceRect.Height());
    if (!ClipBlitRects(destClip ? CRect(destClip) : m_bounds, &destRect,
                       sourceClip ? CRect(sourceClip) : source->m_bounds, &sourceRect))
        return;
    if (!m_surface)
        throw CDirectXError(DDERR_NOTINITIALIZED, kUnit, kLineBltFastClipped);
    HRESULT hr = m_surface->BltFast(DWORD(destRect.left), DWORD(destRect.top), InterfaceOf(source), &sourceRect, flags);
    if (hr == DDERR_SURFACELOST)
        m_surface->Restore();
    else
        ThrowIfFailed(hr, kLineBltFastClipped);
}

void CDirectDrawSurface::BltFastRect(int x, int y, CDirectDrawSurface* source, RECT* sourceRect, DWORD flags,
                                     RECT* destClip, RECT* sourceClip)
{
    CDisplayLock lock;
    CRect from(sourceRect);
    CRect destRect(x, y, x + from.Width(), y + from.Height());
    if (!ClipBlitRects(destClip ? CRect(destClip) : m_bounds, &destRect,
                       sourceClip ? CRect(sourceClip) : source->m_bounds, &from))
        return;
    if (!m_surface)
        throw CDirectXError(DDERR_NOTINITIALIZED, kUnit, kLineBltFastRect);
    HRESULT hr = m_surface->BltFast(DWORD(destRect.left), DWORD(destRect.top), InterfaceOf(source), &from, flags);
    if (hr == DDERR_SURFACELOST)
        m_surface->Restore();
    else
        ThrowIfFailed(hr, kLineBltFastRect);
}

void CDirectDrawSurface::Blt(RECT* destRect, CDirectDrawSurface* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx,
                             RECT* destClip, RECT* sourceClip)
{
    CDisplayLock lock;
    CRect to = destRect ? CRect(destRect) : m_bounds;
    CRect from;
    if (source) {
        from = sourceRect ? CRect(sourceRect) : source->m_bounds;
        if (!ClipBlitRects(destClip ? CRect(destClip) : m_bounds, &to,
                           sourceClip ? CRect(sourceClip) : source->m_bounds, &from))
            return;
    } else {
        // A colour fill has no source: only the destination is clipped.
        CRect bounds = destClip ? CRect(destClip) : m_bounds;
        if (!to.IntersectRect(&to, &bounds))
            return;
    }
    if (!m_surface)
        throw CDirectXError(DDERR_NOTINITIALIZED, kUnit, kLineBlt);
    HRESULT hr = m_surface->Blt(&to, InterfaceOf(source), source ? &from : nullptr, flags, fx);
    if (hr == DDERR_SURFACELOST)
        m_surface->Restore();
    else
        ThrowIfFailed(hr, kLineBlt);
}

void CDirectDrawSurface::BltRetry(RECT* destRect, CDirectDrawSurface* source, RECT* sourceRect, DWORD flags,
                                  DDBLTFX* fx)
{
    CDisplayLock lock;
    if (!m_surface)
        return;
    HRESULT hr;
    do {
        hr = m_surface->Blt(destRect, InterfaceOf(source), sourceRect, flags, fx);
    } while (hr == DDERR_SURFACEBUSY);
    if (hr == DDERR_SURFACELOST)
        m_surface->Restore();
}

HRESULT CDirectDrawSurface::BltAt(int x, int y, CDirectDrawSurface* source, RECT* sourceRect, DWORD flags,
                                  DDBLTFX* fx)
{
    CDisplayLock lock;
    if (!m_surface || !source)
        return DDERR_INVALIDPARAMS;
    CRect from = sourceRect ? CRect(sourceRect) : CRect(0, 0, source->GetWidth(), source->GetHeight());
    CRect to(x, y, x + from.Width(), y + from.Height());
    HRESULT hr = m_surface->Blt(&to, InterfaceOf(source), &from, flags, fx);
    if (hr == DDERR_SURFACELOST)
        return m_surface->Restore();
    return hr;
}

HRESULT CDirectDrawSurface::BltFastRestore(int x, int y, CDirectDrawSurface* source, RECT* sourceRect, DWORD flags)
{
    CDisplayLock lock;
    if (!m_surface)
        return DDERR_INVALIDPARAMS;
    HRESULT hr = m_surface->BltFast(DWORD(x), DWORD(y), InterfaceOf(source), sourceRect, flags);
    if (hr == DDERR_SURFACELOST)
        m_surface->Restore();
    return hr;
}

void CDirectDrawSurface::SetClipper(IDirectDrawClipper* clipper)
{
    if (!m_surface)
        throw CDirectXError(DDERR_NOTINITIALIZED, kUnit, kLineClipper);
    HRESULT hr = m_surface->SetClipper(clipper);
    if (hr == DDERR_SURFACELOST)
        m_surface->Restore();
    else
        ThrowIfFailed(hr, kLineClipper);
}

HRESULT CDirectDrawSurface::Lock(RECT* rect, DDSURFACEDESC2* description, DWORD flags)
{
    if (!m_surface)
        return DDERR_INVALIDPARAMS;
    // The display lock is held from a successful lock to its unlock.
    CDirectDraw::LockDisplay();
    HRESULT hr = m_surface->Lock(rect, description, flags, nullptr);
    if (hr == DDERR_SURFACELOST)
        m_surface->Restore();
    if (hr != DD_OK)
        CDirectDraw::UnlockDisplay();
    return hr;
}

HRESULT CDirectDrawSurface::Unlock(RECT* rect)
{
    if (!m_surface)
        return DDERR_INVALIDPARAMS;
    HRESULT hr = m_surface->Unlock(rect);
    if (hr == DD_OK)
        CDirectDraw::UnlockDisplay();
    if (hr == DDERR_SURFACELOST)
        m_surface->Restore();
    return hr;
}

void CDirectDrawSurface::GetSurfaceDesc(DDSURFACEDESC2* description)
{
    if (!m_surface)
        throw CDirectXError(DDERR_NOTINITIALIZED, kUnit, kLineSurfaceDesc);
    HRESULT hr = m_surface->GetSurfaceDesc(description);
    if (hr == DDERR_SURFACELOST)
        m_surface->Restore();
    else
        ThrowIfFailed(hr, kLineSurfaceDesc);
}

HDC CDirectDrawSurface::GetDC()
{
    if (!m_surface)
        throw CDirectXError(DDERR_NOTINITIALIZED, kUnit, kLineGetDC);
    HDC hdc = nullptr;
    // The display lock is held from here to ReleaseDC.
    CDirectDraw::LockDisplay();
    const HRESULT hr = m_surface->GetDC(&hdc);
    if (FAILED(hr)) {
        CDirectDraw::UnlockDisplay();
        ThrowIfFailed(hr, kLineGetDC);
    }
    IDirectDrawClipper* clipper = nullptr;
    if (SUCCEEDED(m_surface->GetClipper(&clipper)) && clipper) {
        // GDI drawing on a clipped surface keeps to the clip list (the window's area).
        DWORD size = 0;
        if (SUCCEEDED(clipper->GetClipList(nullptr, nullptr, &size)) && size > 0) {
            std::vector<BYTE> buffer(size);
            RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.data());
            if (SUCCEEDED(clipper->GetClipList(nullptr, data, &size))) {
                HRGN region = ExtCreateRegion(nullptr, size, data);
                SelectClipRgn(hdc, region);
                DeleteObject(region);
            }
        }
        clipper->Release();
    }
    return hdc;
}

HRESULT CDirectDrawSurface::ReleaseDC(HDC hdc)
{
    if (!m_surface)
        return DDERR_INVALIDPARAMS;
    const HRESULT hr = m_surface->ReleaseDC(hdc);
    if (hr == DD_OK)
        CDirectDraw::UnlockDisplay();
    return hr;
}

void CDirectDrawSurface::SetColorKey(COLORREF color)
{
    DWORD key = MatchColor(color);
    DDCOLORKEY colorKey = {key, key};
    if (!m_surface)
        throw CDirectXError(DDERR_NOTINITIALIZED, kUnit, kLineColorKey);
    ThrowIfFailed(m_surface->SetColorKey(DDCKEY_SRCBLT, &colorKey), kLineColorKey);
}

DWORD CDirectDrawSurface::MatchColor(COLORREF color)
{
    CDisplayLock lock;
    DWORD result = 0xFFFFFFFF;
    if (!m_surface)
        return result;
    COLORREF saved = CLR_INVALID;
    HDC hdc = nullptr;
    if (color != CLR_INVALID && SUCCEEDED(m_surface->GetDC(&hdc))) {
        saved = GetPixel(hdc, 0, 0);
        SetPixel(hdc, 0, 0, color);
        m_surface->ReleaseDC(hdc);
    }
    DDSURFACEDESC2 desc = EmptyDesc();
    HRESULT hr;
    while ((hr = m_surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)) == DDERR_WASSTILLDRAWING) {
    }
    if (hr == DD_OK) {
        result = *static_cast<DWORD*>(desc.lpSurface);
        int bits = int(desc.ddpfPixelFormat.dwRGBBitCount);
        if (bits < 32)
            result &= (1u << bits) - 1;
        m_surface->Unlock(nullptr);
    }
    if (color != CLR_INVALID && SUCCEEDED(m_surface->GetDC(&hdc))) {
        SetPixel(hdc, 0, 0, saved);
        m_surface->ReleaseDC(hdc);
    }
    return result;
}

CSurfaceDC::CSurfaceDC(CDirectDrawSurface* surface) : m_surface(surface), m_hdc(surface->GetDC()) {}

CSurfaceDC::~CSurfaceDC()
{
    m_surface->ReleaseDC(m_hdc);
}

BYTE CDirectDrawSurface::GetMaskShift(DWORD mask)
{
    BYTE shift = 0;
    while (shift < 32 && !(mask & (1u << shift)))
        ++shift;
    return shift;
}
