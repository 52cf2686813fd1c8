// The display object: the display mode, surface creation and the vertical blank.
#include <cstring>

#include "platform/ddraw/Internal.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Window.h"
#include "platform/win/Kernel.h"

const IID IID_IDirectDraw = {0x746F7601, 0x6464, 0x7261, {0x77, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
const IID IID_IDirectDraw4 = {0x746F7601, 0x6464, 0x7261, {0x77, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04}};
const IID IID_IDirectDrawSurface4 = {0x746F7601, 0x6464, 0x7261, {0x77, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04}};
const IID IID_IDirectDrawClipper = {0x746F7601, 0x6464, 0x7261, {0x77, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};

namespace ddraw {

namespace {

const LONG kMaxSide = 16384;

DDTESTFAULTS g_testFaults = {DD_OK, DD_OK, 0};

void DescribeDisplay(DDSURFACEDESC2* desc)
{
    SIZE size = DesktopGetSize();
    DWORD dwSize = desc->dwSize;
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = dwSize;
    desc->dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = DWORD(size.cx);
    desc->dwHeight = DWORD(size.cy);
    desc->lPitch = PitchForWidth(size.cx);
    DDPIXELFORMAT& pf = desc->ddpfPixelFormat;
    pf.dwSize = sizeof pf;
    pf.dwFlags = DDPF_RGB;
    pf.dwRGBBitCount = g_testFaults.displayBits ? g_testFaults.displayBits : 32;
    pf.dwRBitMask = 0x00FF0000;
    pf.dwGBitMask = 0x0000FF00;
    pf.dwBBitMask = 0x000000FF;
}

}  // namespace

LONG PitchForWidth(LONG width)
{
    return (width * 4 + 63) / 64 * 64;
}

HRESULT DirectDrawObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return DDERR_INVALIDPARAMS;
    if (iid == IID_IDirectDraw) {
        *object = static_cast<IDirectDraw*>(this);
    } else if (iid == IID_IDirectDraw4) {
        *object = static_cast<IDirectDraw4*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return DD_OK;
}

ULONG DirectDrawObject::AddRef()
{
    return ++m_refs;
}

ULONG DirectDrawObject::Release()
{
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT DirectDrawObject::CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, void* outer)
{
    return DirectDrawCreateClipper(flags, clipper, outer);
}

HRESULT DirectDrawObject::SetCooperativeLevel(HWND window, DWORD flags)
{
    if (flags != DDSCL_NORMAL || (window && !IsWindow(window)))
        return DDERR_INVALIDPARAMS;
    m_cooperative = true;
    return DD_OK;
}

HRESULT DirectDrawObject::GetDisplayMode(LPDDSURFACEDESC2 desc)
{
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    DescribeDisplay(desc);
    return DD_OK;
}

HRESULT DirectDrawObject::CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE4* surface, void* outer)
{
    if (!surface)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    if (!m_cooperative)
        return DDERR_NOCOOPERATIVELEVELSET;
    DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
    if ((desc->dwFlags & DDSD_PIXELFORMAT) && desc->ddpfPixelFormat.dwRGBBitCount != 32)
        return DDERR_INVALIDPIXELFORMAT;
    LONG width, height;
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        if (desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT))
            return DDERR_INVALIDPARAMS;
        SIZE size = DesktopGetSize();
        width = size.cx;
        height = size.cy;
    } else {
        if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
            return DDERR_INVALIDPARAMS;
        if (desc->dwWidth == 0 || desc->dwHeight == 0)
            return DDERR_INVALIDPARAMS;
        if (desc->dwWidth > DWORD(kMaxSide))
            return DDERR_TOOBIGWIDTH;
        if (desc->dwHeight > DWORD(kMaxSide))
            return DDERR_TOOBIGHEIGHT;
        width = LONG(desc->dwWidth);
        height = LONG(desc->dwHeight);
    }
    if ((caps & DDSCAPS_PRIMARYSURFACE) && g_testFaults.primarySurface != DD_OK)
        return g_testFaults.primarySurface;
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        Surface* none = nullptr;
        // Claimed before the pixels are made, so that two threads cannot both succeed.
        if (!m_primary.compare_exchange_strong(none, reinterpret_cast<Surface*>(this)))
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
    }
    Surface* made = new Surface(this, width, height, caps);
    if (!made->Valid()) {
        made->Release();
        return DDERR_OUTOFMEMORY;
    }
    if (caps & DDSCAPS_PRIMARYSURFACE)
        m_primary = made;
    *surface = made;
    return DD_OK;
}

void DirectDrawObject::PrimaryGone(Surface* surface)
{
    Surface* expected = surface;
    m_primary.compare_exchange_strong(expected, nullptr);
    // A primary that failed to make its pixels never took the slot from the claim.
    expected = reinterpret_cast<Surface*>(this);
    m_primary.compare_exchange_strong(expected, nullptr);
}

HRESULT DirectDrawObject::GetSurfaceFromDC(HDC hdc, LPDIRECTDRAWSURFACE4* surface)
{
    if (!surface)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    SurfaceDC* dc = dynamic_cast<SurfaceDC*>(GdiDeviceContext::FromHandle(hdc));
    if (!dc)
        return DDERR_NOTFOUND;
    dc->m_surface->AddRef();
    *surface = dc->m_surface;
    return DD_OK;
}

HRESULT DirectDrawObject::WaitForVerticalBlank(DWORD flags, HANDLE)
{
    if (flags == DDWAITVB_BLOCKBEGINEVENT)
        return DDERR_UNSUPPORTED;
    if (flags != DDWAITVB_BLOCKBEGIN && flags != DDWAITVB_BLOCKEND)
        return DDERR_INVALIDPARAMS;
    // A 60 Hz beat on the real clock: callers pace their frames with it.
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    const LONGLONG period = frequency.QuadPart / 60;
    const LONGLONG left = period - now.QuadPart % period;
    Sleep(DWORD(left * 1000 / frequency.QuadPart));
    return DD_OK;
}

}  // namespace ddraw

HRESULT DirectDrawCreate(GUID* device, LPDIRECTDRAW* directDraw, void* outer)
{
    if (!directDraw)
        return DDERR_INVALIDPARAMS;
    *directDraw = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (device)
        return DDERR_INVALIDDIRECTDRAWGUID;
    if (ddraw::g_testFaults.create != DD_OK)
        return ddraw::g_testFaults.create;
    *directDraw = static_cast<IDirectDraw*>(new ddraw::DirectDrawObject);
    return DD_OK;
}

void DirectDrawSetTestFaults(const DDTESTFAULTS* faults)
{
    ddraw::g_testFaults = faults ? *faults : DDTESTFAULTS{DD_OK, DD_OK, 0};
}
