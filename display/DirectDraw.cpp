#include "display/DirectDraw.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <map>
#include <vector>

#include "platform/ddraw/Com.h"
#include "platform/win/Kernel.h"

IMPLEMENT_DYNAMIC(CDirectDraw, CObject)

CDirectDraw* g_pDirectDraw = nullptr;

namespace {

const char kUnit[] = "DirectDraw";
const int kLineSetClipperWindow = 191;
const int kLineCreateClipper = 201;

const DWORD kOffscreenCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
const DWORD kOffscreenFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;

DisplayCursorHooks s_cursorHooks = {nullptr, nullptr};

// The lock of the back buffer and the screen.
struct DisplayLock {
    DisplayLock() { InitializeCriticalSection(&section); }
    ~DisplayLock() { DeleteCriticalSection(&section); }
    CRITICAL_SECTION section;
};

DisplayLock& TheDisplayLock()
{
    static DisplayLock lock;
    return lock;
}

// Each thread's drawing target. It is valid only for the surfaces that existed when it
// was chosen: a new connection or display object moves the generation on, and every
// thread then starts without a target.
struct ThreadTarget {
    unsigned generation;
    CDirectDrawSurface* surface;
};
thread_local ThreadTarget t_target = {0, nullptr};
std::atomic<unsigned> s_generation{1};

CDirectDrawSurface* CurrentTarget()
{
    return t_target.generation == s_generation.load() ? t_target.surface : nullptr;
}

void SetCurrentTarget(CDirectDrawSurface* surface)
{
    t_target = ThreadTarget{s_generation.load(), surface};
}

void ForgetTargets()
{
    ++s_generation;
}

void Check(HRESULT hr)
{
    if (FAILED(hr))
        throw CDirectDraw::error();
}

int IntegerSquareRoot(int n)
{
    int root = 0;
    while ((root + 1) * (root + 1) <= n)
        ++root;
    return root;
}

// The part of a rectangle that lies on the screen; presenting copies between two
// surfaces of the screen's size, so nothing outside can be shown.
bool OnScreen(const RECT* rect, CRect* visible)
{
    CRect screen(0, 0, g_pDirectDraw->m_width, g_pDirectDraw->m_height);
    if (!rect) {
        *visible = screen;
        return true;
    }
    return visible->IntersectRect(rect, &screen);
}

}  // namespace

CDirectDraw::CDirectDraw()
    : m_interface(nullptr), m_primary(nullptr), m_backBuffer(nullptr), m_clipper(nullptr),
      m_width(0), m_height(0), m_depth(0)
{
    if (!g_pDirectDraw)
        g_pDirectDraw = this;
}

CDirectDraw::~CDirectDraw()
{
    if (m_interface)
        m_interface->RestoreDisplayMode();
    CDisplayLock lock;
    ForgetTargets();
    delete m_backBuffer;
    delete m_primary;
    m_backBuffer = m_primary = nullptr;
    // The clipper is released too: the primary held its own reference only.
    if (m_clipper)
        m_clipper->Release();
    if (m_interface)
        m_interface->Release();
    m_clipper = nullptr;
    m_interface = nullptr;
    CoUninitialize();
    // No one may reach a display object that is gone.
    if (g_pDirectDraw == this)
        g_pDirectDraw = nullptr;
}

BOOL CDirectDraw::Connect(HWND window, int* width, int* height, int* depth)
{
    CDirectDraw* self = g_pDirectDraw;
    if (!self)
        return FALSE;
    CoInitialize(nullptr);
    CDisplayLock lock;
    // A second connection replaces the first.
    ForgetTargets();
    delete self->m_backBuffer;
    delete self->m_primary;
    self->m_backBuffer = self->m_primary = nullptr;
    if (self->m_clipper)
        self->m_clipper->Release();
    if (self->m_interface)
        self->m_interface->Release();
    self->m_clipper = nullptr;
    self->m_interface = nullptr;

    IDirectDraw* first = nullptr;
    DDSURFACEDESC2 mode;
    try {
        Check(DirectDrawCreate(nullptr, &first, nullptr));
        Check(first->SetCooperativeLevel(window, DDSCL_NORMAL));
        Check(first->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&self->m_interface)));
        Check(first->CreateClipper(0, &self->m_clipper, nullptr));
        Check(self->m_clipper->SetHWnd(0, window));
        first->Release();
        first = nullptr;
        std::memset(&mode, 0, sizeof mode);
        mode.dwSize = sizeof mode;
        Check(self->m_interface->GetDisplayMode(&mode));
    } catch (const error&) {
        if (first)
            first->Release();
        return FALSE;
    }
    int w = int(mode.dwWidth), h = int(mode.dwHeight), bits = int(mode.ddpfPixelFormat.dwRGBBitCount);
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (depth)
        *depth = bits;
    self->m_primary = new CDirectDrawSurface(w, h, DDSCAPS_PRIMARYSURFACE, DDSD_CAPS);
    self->m_primary->SetClipper(self->m_clipper);
    if (self->m_primary) {
        self->m_width = w;
        self->m_height = h;
        self->m_depth = bits;
    }
    SelectPrimary();
    return TRUE;
}

void CDirectDraw::CreateBackBuffer()
{
    CDisplayLock lock;
    CDirectDraw* self = g_pDirectDraw;
    if (!self || self->m_backBuffer || !self->m_primary)
        return;
    self->m_backBuffer = new CDirectDrawSurface(self->m_primary->GetWidth(), self->m_primary->GetHeight(),
                                                kOffscreenCaps, kOffscreenFlags);
}

CDirectDraw* CDirectDraw::SelectPrimary()
{
    if (g_pDirectDraw)
        SetCurrentTarget(g_pDirectDraw->m_primary);
    return g_pDirectDraw;
}

void CDirectDraw::SelectBackBuffer()
{
    CreateBackBuffer();
    if (g_pDirectDraw)
        SetCurrentTarget(g_pDirectDraw->m_backBuffer);
}

CDirectDrawSurface* CDirectDraw::SetTarget(CDirectDrawSurface* surface)
{
    if (!g_pDirectDraw)
        return nullptr;
    CDirectDrawSurface* previous = CurrentTarget();
    SetCurrentTarget(surface);
    return previous;
}

void CDirectDraw::UpdateScreenRect(const RECT* rect)
{
    CDirectDraw* self = g_pDirectDraw;
    if (!self)
        return;
    CRect area;
    if (rect) {
        area = *rect;
        if (area.IsRectNull())
            return;
    }
    // The cursor goes in and out of the back buffer around the copy: nobody may draw or
    // present in between.
    CDisplayLock lock;
    SelectBackBuffer();
    if (!self->m_primary || !self->m_backBuffer)
        return;
    if (s_cursorHooks.drawIfInside)
        s_cursorHooks.drawIfInside(rect ? &area : nullptr);
    CRect visible;
    if (OnScreen(rect ? &area : nullptr, &visible))
        self->m_primary->BltRetry(&visible, self->m_backBuffer, &visible, DDBLT_WAIT, nullptr);
    if (s_cursorHooks.erase)
        s_cursorHooks.erase();
}

void CDirectDraw::CopyBackToScreen(const RECT* rect)
{
    CDisplayLock lock;
    CDirectDraw* self = g_pDirectDraw;
    CRect visible;
    if (!self || !self->m_primary || !self->m_backBuffer || !OnScreen(rect, &visible))
        return;
    self->m_primary->BltRetry(&visible, self->m_backBuffer, &visible, DDBLT_WAIT, nullptr);
}

void CDirectDraw::CopyScreenToBack(const RECT* rect)
{
    CDisplayLock lock;
    CreateBackBuffer();
    CDirectDraw* self = g_pDirectDraw;
    CRect visible;
    if (!self || !self->m_primary || !self->m_backBuffer || !OnScreen(rect, &visible))
        return;
    self->m_backBuffer->BltRetry(&visible, self->m_primary, &visible, DDBLT_WAIT, nullptr);
}

void CDirectDraw::SetClipperWindow(HWND window)
{
    // Presenting reads the clipper.
    CDisplayLock lock;
    CDirectDraw* self = g_pDirectDraw;
    if (!self || !self->m_clipper)
        throw CDirectXError(DDERR_NOCLIPPERATTACHED, kUnit, kLineSetClipperWindow);
    HRESULT hr = self->m_clipper->SetHWnd(0, window);
    if (FAILED(hr))
        throw CDirectXError(hr, kUnit, kLineSetClipperWindow);
}

void CDirectDraw::CreateClipper()
{
    CDisplayLock lock;
    CDirectDraw* self = g_pDirectDraw;
    if (!self || !self->m_interface)
        throw CDirectXError(DDERR_NOTINITIALIZED, kUnit, kLineCreateClipper);
    IDirectDrawClipper* clipper = nullptr;
    HRESULT hr = self->m_interface->CreateClipper(0, &clipper, nullptr);
    if (FAILED(hr))
        throw CDirectXError(hr, kUnit, kLineCreateClipper);
    if (self->m_clipper)
        self->m_clipper->Release();
    self->m_clipper = clipper;
}

void CDirectDraw::TransitionRect(int, int, const RECT* rect, int, int)
{
    UpdateScreenRect(rect);
}

void CDirectDraw::DissolveScreen(int cells, int delayMs)
{
    CDirectDraw* self = g_pDirectDraw;
    CreateBackBuffer();
    if (!self || !self->m_primary || !self->m_backBuffer)
        return;
    const int n = IntegerSquareRoot(cells);
    if (n < 1)
        return;
    std::srand(unsigned(std::time(nullptr)));
    std::vector<POINT> offsets;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            offsets.push_back(POINT{i, j});
    for (int k = int(offsets.size()) - 1; k > 0; --k)
        std::swap(offsets[size_t(k)], offsets[size_t(std::rand() % (k + 1))]);
    const int w = self->m_width, h = self->m_height;
    for (const POINT& offset : offsets) {
        DWORD start = timeGetTime();
        DDSURFACEDESC2 from, to;
        std::memset(&from, 0, sizeof from);
        std::memset(&to, 0, sizeof to);
        from.dwSize = to.dwSize = sizeof(DDSURFACEDESC2);
        // Locked cell by cell: the screen shows its pixels as each lock ends.
        if (self->m_backBuffer->Lock(nullptr, &from, DDLOCK_WAIT | DDLOCK_READONLY) != DD_OK)
            return;
        if (self->m_primary->Lock(nullptr, &to, DDLOCK_WAIT) != DD_OK) {
            self->m_backBuffer->Unlock(nullptr);
            return;
        }
        for (int y = offset.y; y < h; y += n) {
            const DWORD* in = reinterpret_cast<const DWORD*>(static_cast<BYTE*>(from.lpSurface) + ptrdiff_t(y) * from.lPitch);
            DWORD* out = reinterpret_cast<DWORD*>(static_cast<BYTE*>(to.lpSurface) + ptrdiff_t(y) * to.lPitch);
            for (int x = offset.x; x < w; x += n)
                out[x] = in[x];
        }
        self->m_primary->Unlock(nullptr);
        self->m_backBuffer->Unlock(nullptr);
        while (timeGetTime() - start < DWORD(delayMs))
            Sleep(1);
    }
}

void CDirectDraw::RevealByBlocks(int blocks, int delayMs)
{
    CDirectDraw* self = g_pDirectDraw;
    CreateBackBuffer();
    if (!self || !self->m_primary || !self->m_backBuffer)
        return;
    const int n = IntegerSquareRoot(blocks);
    const int w = self->m_width, h = self->m_height;
    if (n < 1)
        return;
    const int blockWidth = std::max(1, w / n), blockHeight = std::max(1, h / n);
    // Keys of 30 bits: drawing a fresh key while it is taken always ends, however many
    // blocks there are.
    std::map<long, CRect> order;
    for (int top = 0; top < h; top += blockHeight) {
        for (int left = 0; left < w; left += blockWidth) {
            long key;
            do {
                key = long(std::rand()) << 15 | long(std::rand());
            } while (order.count(key));
            order[key] = CRect(left, top, std::min(left + blockWidth, w), std::min(top + blockHeight, h));
        }
    }
    for (auto& entry : order) {
        self->m_primary->BltRetry(&entry.second, self->m_backBuffer, &entry.second, DDBLT_WAIT, nullptr);
        Sleep(DWORD(delayMs));
    }
}

void CDirectDraw::SetCursorHooks(const DisplayCursorHooks* hooks)
{
    CDisplayLock lock;
    s_cursorHooks = hooks ? *hooks : DisplayCursorHooks{nullptr, nullptr};
}

void CDirectDraw::LockDisplay()
{
    EnterCriticalSection(&TheDisplayLock().section);
}

void CDirectDraw::UnlockDisplay()
{
    LeaveCriticalSection(&TheDisplayLock().section);
}

CDirectDrawSurface* GetPrimarySurface()
{
    return g_pDirectDraw ? g_pDirectDraw->m_primary : nullptr;
}

CDirectDrawSurface* GetBackBuffer()
{
    return g_pDirectDraw ? g_pDirectDraw->m_backBuffer : nullptr;
}

CDirectDrawSurface* CopyBackBuffer()
{
    CDirectDrawSurface* copy = new CDirectDrawSurface();
    copy->Create(GetScreenWidth(), GetScreenHeight(), DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY,
                 DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT);
    if (GetBackBuffer())
        copy->BltFast(0, 0, GetBackBuffer(), nullptr, DDBLTFAST_WAIT);
    return copy;
}

void RestoreBackBuffer(CDirectDrawSurface*& copy)
{
    if (copy && GetBackBuffer()) {
        CDirectDraw::SelectBackBuffer();
        GetBackBuffer()->BltFast(0, 0, copy, nullptr, DDBLTFAST_WAIT);
        CDirectDraw::SelectPrimary();
        CDirectDraw::TransitionRect(8, 100, nullptr, 0, 0);
    }
    delete copy;
    copy = nullptr;
}

CDirectDrawSurface* GetTargetSurface()
{
    return g_pDirectDraw ? CurrentTarget() : nullptr;
}

int GetScreenWidth()
{
    return g_pDirectDraw ? g_pDirectDraw->m_width : 0;
}

int GetScreenHeight()
{
    return g_pDirectDraw ? g_pDirectDraw->m_height : 0;
}

IDirectDraw4* GetDirectDrawInterface()
{
    return g_pDirectDraw ? g_pDirectDraw->m_interface : nullptr;
}
