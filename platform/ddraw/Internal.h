// The objects behind the DirectDraw interfaces.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/ddraw/DDraw.h"
#include "platform/gdi/DeviceContext.h"

namespace ddraw {

class DirectDrawObject;
class Surface;

// Rows of 32-bit pixels as one blit sees them.
struct PixelRows {
    BYTE* bits;
    LONG pitch;
    DWORD* Row(LONG y) const { return reinterpret_cast<DWORD*>(bits + ptrdiff_t(y) * pitch); }
};

class Clipper final : public IDirectDrawClipper {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetClipList(const RECT* rect, LPRGNDATA clipList, LPDWORD size) override;
    HRESULT GetHWnd(HWND* window) override;
    HRESULT SetClipList(const RGNDATA* clipList, DWORD flags) override;
    HRESULT SetHWnd(DWORD flags, HWND window) override;

    // The clip rectangles as they stand now; DDERR_NOCLIPLIST when there is no list.
    HRESULT Rects(std::vector<RECT>* rects) const;
    static Clipper* From(IDirectDrawClipper* clipper) { return static_cast<Clipper*>(clipper); }

private:
    ~Clipper() = default;

    std::atomic<ULONG> m_refs{1};
    HWND m_window = nullptr;
    bool m_hasList = false;
    std::vector<RECT> m_list;
};

// A device context over a surface's pixels.
class SurfaceDC final : public GdiDeviceContext {
public:
    explicit SurfaceDC(Surface* surface) : GdiDeviceContext(OBJ_DC), m_surface(surface) {}
    ~SurfaceDC() override;
    bool GetPixels(GdiPixels* pixels) override;

    Surface* m_surface;  // null once the surface has let it go
};

class Surface final : public IDirectDrawSurface4 {
public:
    // Pixels zeroed; check Valid() afterwards.
    Surface(DirectDrawObject* owner, LONG width, LONG height, DWORD caps);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Blt(LPRECT destRect, IDirectDrawSurface4* source, LPRECT sourceRect, DWORD flags,
                LPDDBLTFX fx) override;
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface4* source, LPRECT sourceRect, DWORD flags) override;
    HRESULT GetClipper(LPDIRECTDRAWCLIPPER* clipper) override;
    HRESULT GetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT GetDC(HDC* hdc) override;
    HRESULT GetPixelFormat(LPDDPIXELFORMAT format) override;
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC2 desc) override;
    HRESULT IsLost() override { return DD_OK; }
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) override;
    HRESULT ReleaseDC(HDC hdc) override;
    HRESULT Restore() override { return DD_OK; }
    HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) override;
    HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT Unlock(LPRECT rect) override;

    bool Valid() const { return m_pixels != nullptr; }
    LONG Width() const { return m_width; }
    LONG Height() const { return m_height; }
    RECT Bounds() const { return RECT{0, 0, m_width, m_height}; }
    PixelRows Rows() const { return PixelRows{m_pixels.get(), m_pitch}; }
    LONG Pitch() const { return m_pitch; }
    BYTE* Bits() const { return m_pixels.get(); }
    bool IsPrimary() const { return m_primary; }
    DWORD Caps() const { return m_caps; }
    // The primary shows what changed inside 'area'; other surfaces ignore it.
    void Present(const RECT& area) const;
    // Its DC was deleted by other means than ReleaseDC.
    void DCGone(SurfaceDC* dc);
    static void GetPixelFormatInto(DDPIXELFORMAT* format);

    static Surface* From(IDirectDrawSurface4* surface) { return static_cast<Surface*>(surface); }

private:
    ~Surface();
    void Describe(DDSURFACEDESC2* desc) const;

    std::atomic<ULONG> m_refs{1};
    DirectDrawObject* m_owner;
    LONG m_width;
    LONG m_height;
    LONG m_pitch;
    DWORD m_caps;
    bool m_primary;
    std::unique_ptr<BYTE[]> m_pixels;
    bool m_hasSourceKey = false;
    DDCOLORKEY m_sourceKey{};
    bool m_hasDestKey = false;
    DDCOLORKEY m_destKey{};
    Clipper* m_clipper = nullptr;
    SurfaceDC* m_dc = nullptr;
    int m_locks = 0;
    RECT m_lockArea{};  // what the open locks cover, presented on the last Unlock
};

class DirectDrawObject final : public IDirectDraw, public IDirectDraw4 {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, void* outer) override;
    HRESULT CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE4* surface, void* outer) override;
    HRESULT GetDisplayMode(LPDDSURFACEDESC2 desc) override;
    HRESULT GetSurfaceFromDC(HDC hdc, LPDIRECTDRAWSURFACE4* surface) override;
    HRESULT RestoreDisplayMode() override { return DD_OK; }
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) override;

    // Called by a primary surface as it goes.
    void PrimaryGone(Surface* surface);

private:
    ~DirectDrawObject() = default;

    std::atomic<ULONG> m_refs{1};
    bool m_cooperative = false;
    std::atomic<Surface*> m_primary{nullptr};
};

// Rows are padded to 64 bytes.
LONG PitchForWidth(LONG width);

}  // namespace ddraw
