// CDirectDrawSurface: one DirectDraw surface with the program's blits. Clipping is done
// here in software; a lost surface is restored and that drawing is lost; other failures
// throw CDirectXError by value, except in the forms that say they return or ignore them.
#pragma once

#include "display/DirectXError.h"
#include "platform/ddraw/DDraw.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/Rect.h"

class CDirectDrawSurface : public CObject {
    DECLARE_DYNAMIC(CDirectDrawSurface)
public:
    CDirectDrawSurface();
    CDirectDrawSurface(int width, int height, DWORD caps, DWORD flags);
    explicit CDirectDrawSurface(DDSURFACEDESC2* description);
    // A surface of the source's size holding a copy of it.
    CDirectDrawSurface(CDirectDrawSurface* source, DWORD caps, DWORD flags);
    ~CDirectDrawSurface() override;
    CDirectDrawSurface(const CDirectDrawSurface&) = delete;
    CDirectDrawSurface& operator=(const CDirectDrawSurface&) = delete;

    void Create(int width, int height, DWORD caps, DWORD flags);
    void CreateFromDesc(DDSURFACEDESC2* description);
    // The surface that draws through a device context; its bounds stay empty.
    void CreateFromDC(HDC hdc);
    void Release();

    IDirectDrawSurface4* GetSurface() const { return m_surface; }
    int GetWidth() const { return m_size.cx; }
    int GetHeight() const { return m_size.cy; }
    CRect GetBounds() const { return m_bounds; }

    // Blits into this surface. A null rectangle is the whole source; a null clip is the
    // destination's or the source's own bounds.
    void BltFast(int x, int y, CDirectDrawSurface* source, RECT* sourceRect, DWORD flags);
    void BltFastClipped(int x, int y, CDirectDrawSurface* source, DWORD flags, RECT* destClip = nullptr,
                        RECT* sourceClip = nullptr);
    void BltFastRect(int x, int y, CDirectDrawSurface* source, RECT* sourceRect, DWORD flags,
                     RECT* destClip = nullptr, RECT* sourceClip = nullptr);
    void Blt(RECT* destRect, CDirectDrawSurface* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx = nullptr,
             RECT* destClip = nullptr, RECT* sourceClip = nullptr);
    // Repeats while the surface is busy; never throws.
    void BltRetry(RECT* destRect, CDirectDrawSurface* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx = nullptr);
    // The result of the blit (of the restore when the surface was lost).
    HRESULT BltAt(int x, int y, CDirectDrawSurface* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx = nullptr);
    // BltFast that restores a lost surface and never throws.
    HRESULT BltFastRestore(int x, int y, CDirectDrawSurface* source, RECT* sourceRect, DWORD flags);

    void SetClipper(IDirectDrawClipper* clipper);
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* description, DWORD flags);
    HRESULT Unlock(RECT* rect);
    void GetSurfaceDesc(DDSURFACEDESC2* description);
    // With the clipper's list as clip region, when the surface has a clipper.
    HDC GetDC();
    HRESULT ReleaseDC(HDC hdc);
    // The source colour key, from the surface's pixel value of the colour; CLR_INVALID
    // takes the top-left pixel as it stands.
    void SetColorKey(COLORREF color);
    DWORD MatchColor(COLORREF color);
    static BYTE GetMaskShift(DWORD mask);

protected:
    CSize m_size;
    CRect m_bounds;
    IDirectDrawSurface4* m_surface;
};

// A surface's device context for one scope: taken on construction (which may throw
// CDirectXError), released on destruction.
class CSurfaceDC {
public:
    explicit CSurfaceDC(CDirectDrawSurface* surface);
    ~CSurfaceDC();
    CSurfaceDC(const CSurfaceDC&) = delete;
    CSurfaceDC& operator=(const CSurfaceDC&) = delete;
    operator HDC() const { return m_hdc; }

private:
    CDirectDrawSurface* m_surface;
    HDC m_hdc;
};

// Clips a blit: the destination to its bounds and the source to its bounds, each cut
// moving the other rectangle by the same amount. FALSE when nothing is left.
BOOL ClipBlitRects(CRect destBounds, RECT* dest, CRect sourceBounds, RECT* source);
