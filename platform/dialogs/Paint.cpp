#include "platform/dialogs/Paint.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "platform/dialogs/Internal.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace dialogs {
namespace {

struct Surface {
    Picture picture;
};
using SurfaceRef = std::shared_ptr<Surface>;

struct Surfaces {
    std::mutex mutex;
    std::map<HWND, SurfaceRef> byWindow;
};

Surfaces& S()
{
    static Surfaces* surfaces = new Surfaces;
    return *surfaces;
}

bool IsChildWindow(HWND hwnd)
{
    return (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) != 0;
}

// A combo box draws into a layer of its own over the control.
bool HasOwnPicture(HWND hwnd)
{
    ControlData* data = DataOf(hwnd);
    return data && data->kind == Kind::ComboBox;
}

// The window whose picture 'hwnd' draws into.
HWND PictureOwner(HWND hwnd)
{
    HWND window = hwnd;
    while (window && IsChildWindow(window) && !HasOwnPicture(window))
        window = GetParent(window);
    return window;
}

SIZE ClientSize(HWND hwnd)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    return SIZE{client.right, client.bottom};
}

// The owner's picture at its current size; a resize keeps what fits and starts a new
// picture, so that DCs still open keep the old one.
SurfaceRef PictureOf(HWND owner)
{
    const SIZE size = ClientSize(owner);
    std::lock_guard<std::mutex> lock(S().mutex);
    SurfaceRef& slot = S().byWindow[owner];
    if (slot && slot->picture.width == size.cx && slot->picture.height == size.cy)
        return slot;
    auto fresh = std::make_shared<Surface>();
    fresh->picture.width = std::max<LONG>(0, size.cx);
    fresh->picture.height = std::max<LONG>(0, size.cy);
    const DWORD blank = HasOwnPicture(owner) ? kTransparentPixel : 0x00FFFFFFu;
    fresh->picture.pixels.assign(size_t(fresh->picture.width) * size_t(fresh->picture.height), blank);
    if (slot) {
        const int w = std::min(slot->picture.width, fresh->picture.width);
        const int h = std::min(slot->picture.height, fresh->picture.height);
        for (int y = 0; y < h; ++y)
            std::copy_n(&slot->picture.pixels[size_t(y) * size_t(slot->picture.width)], size_t(w),
                        &fresh->picture.pixels[size_t(y) * size_t(fresh->picture.width)]);
    }
    slot = fresh;
    return slot;
}

// The window's client rectangle in the owner's client coordinates.
RECT RectInOwner(HWND hwnd, HWND owner)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    if (hwnd != owner)
        MapWindowPoints(hwnd, owner, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// What of the window the owner's picture shows: its client area cut by each ancestor's up
// to the owner, in the owner's coordinates; empty when the window is hidden.
RECT VisibleInOwner(HWND hwnd, HWND owner)
{
    RECT visible = RectInOwner(hwnd, owner);
    if (!IsWindowVisible(hwnd) && !(hwnd == owner && !IsChildWindow(hwnd)))
        return RECT{0, 0, 0, 0};
    for (HWND up = hwnd; up && up != owner; up = GetParent(up)) {
        HWND parent = GetParent(up);
        if (!parent)
            break;
        RECT bounds = RectInOwner(parent, owner);
        IntersectRect(&visible, &visible, &bounds);
    }
    const SIZE size = ClientSize(owner);
    RECT all{0, 0, size.cx, size.cy};
    IntersectRect(&visible, &visible, &all);
    return visible;
}

class WindowDC : public GdiDeviceContext {
public:
    WindowDC(HWND hwnd, const std::vector<RECT>* paintRects) : GdiDeviceContext(OBJ_DC), m_hwnd(hwnd)
    {
        m_owner = PictureOwner(hwnd);
        m_surface = PictureOf(m_owner);
        m_rect = RectInOwner(hwnd, m_owner);
        RECT visible = VisibleInOwner(hwnd, m_owner);
        OffsetRect(&visible, -m_rect.left, -m_rect.top);
        std::vector<RECT> clip;
        if (!IsRectEmpty(&visible))
            clip.push_back(visible);
        if (paintRects)
            clip = GdiCombineRects(clip, GdiNormaliseRects(*paintRects), RGN_AND);
        if (GetWindowLongA(hwnd, GWL_STYLE) & WS_CLIPCHILDREN) {
            std::vector<RECT> children;
            for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                if (!IsWindowVisible(child))
                    continue;
                RECT r = RectInOwner(child, m_owner);
                OffsetRect(&r, -m_rect.left, -m_rect.top);
                children.push_back(r);
            }
            if (!children.empty())
                clip = GdiCombineRects(clip, GdiNormaliseRects(children), RGN_DIFF);
        }
        m_clipped = true;
        m_clip = clip;
        m_bounds = GdiRegionBounds(clip);

        Picture& p = m_surface->picture;
        m_direct = m_rect.left >= 0 && m_rect.top >= 0 && m_rect.right <= p.width && m_rect.bottom <= p.height;
        if (!m_direct) {
            // Part of the window lies outside the picture: draw into a copy of the part that
            // is inside and write that part back when the DC goes.
            m_copy.assign(size_t(std::max<LONG>(0, m_rect.right - m_rect.left)) *
                              size_t(std::max<LONG>(0, m_rect.bottom - m_rect.top)),
                          0u);
            Transfer(true);
        }
    }

    ~WindowDC() override
    {
        if (!m_direct)
            Transfer(false);
    }

    bool GetPixels(GdiPixels* pixels) override
    {
        Picture& p = m_surface->picture;
        const LONG width = m_rect.right - m_rect.left;
        const LONG height = m_rect.bottom - m_rect.top;
        if (width <= 0 || height <= 0)
            return false;
        pixels->width = width;
        pixels->height = height;
        pixels->bitCount = 32;
        pixels->colors = nullptr;
        pixels->colorCount = 0;
        if (m_direct) {
            pixels->bits = reinterpret_cast<BYTE*>(&p.pixels[size_t(m_rect.top) * size_t(p.width) + size_t(m_rect.left)]);
            pixels->pitch = p.width * 4;
        } else {
            pixels->bits = reinterpret_cast<BYTE*>(m_copy.data());
            pixels->pitch = width * 4;
        }
        return true;
    }

    HWND Window() const { return m_hwnd; }
    HWND Owner() const { return m_owner; }
    // The part drawing may have changed, in the owner's coordinates.
    RECT ChangedInOwner() const
    {
        RECT r = m_bounds;
        OffsetRect(&r, m_rect.left, m_rect.top);
        return r;
    }

private:
    void Transfer(bool in)
    {
        Picture& p = m_surface->picture;
        const LONG width = m_rect.right - m_rect.left;
        for (LONG y = std::max<LONG>(0, m_rect.top); y < std::min<LONG>(p.height, m_rect.bottom); ++y)
            for (LONG x = std::max<LONG>(0, m_rect.left); x < std::min<LONG>(p.width, m_rect.right); ++x) {
                DWORD& picture = p.pixels[size_t(y) * size_t(p.width) + size_t(x)];
                DWORD& copy = m_copy[size_t(y - m_rect.top) * size_t(width) + size_t(x - m_rect.left)];
                if (in)
                    copy = picture;
                else
                    picture = copy;
            }
    }

    HWND m_hwnd;
    HWND m_owner = nullptr;
    SurfaceRef m_surface;
    RECT m_rect{};    // the window's client area in the owner's picture
    RECT m_bounds{};  // bounds of the clip, in the window's coordinates
    bool m_direct = true;
    std::vector<DWORD> m_copy;
};

WindowDC* WindowDCOf(HDC hdc)
{
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    return dc && dc->Type() == OBJ_DC ? dynamic_cast<WindowDC*>(dc) : nullptr;
}

void Release(WindowDC* dc)
{
    const HWND owner = dc->Owner();
    const RECT changed = dc->ChangedInOwner();
    delete dc;
    if (!IsRectEmpty(&changed))
        Tell(owner, [&](View& view) { view.PixelsChanged(changed); });
}

// A parent without WS_CLIPCHILDREN paints over its children where it paints: they become
// invalid there, and so do theirs down to a window that clips its children.
void InvalidateCovered(HWND parent, const RECT& area)
{
    if (GetWindowLongA(parent, GWL_STYLE) & WS_CLIPCHILDREN)
        return;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || HasOwnPicture(child))
            continue;
        RECT r{};
        GetClientRect(child, &r);
        MapWindowPoints(child, parent, reinterpret_cast<POINT*>(&r), 2);
        RECT overlap;
        if (!IntersectRect(&overlap, &r, &area))
            continue;
        OffsetRect(&overlap, -r.left, -r.top);
        InvalidateRect(child, &overlap, TRUE);
        InvalidateCovered(child, overlap);
    }
}

}  // namespace

bool CopyPicture(HWND window, Picture& picture, POINT* origin)
{
    const HWND owner = PictureOwner(window);
    std::lock_guard<std::mutex> lock(S().mutex);
    auto found = S().byWindow.find(owner);
    if (found == S().byWindow.end())
        return false;
    picture = found->second->picture;
    if (origin) {
        const RECT r = RectInOwner(window, owner);
        *origin = POINT{r.left, r.top};
    }
    return true;
}

COLORREF PixelAt(HWND window, int x, int y)
{
    Picture picture;
    POINT origin{};
    if (!CopyPicture(window, picture, &origin))
        return CLR_INVALID;
    const int px = x + origin.x;
    const int py = y + origin.y;
    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
        return CLR_INVALID;
    const DWORD value = picture.pixels[size_t(py) * size_t(picture.width) + size_t(px)] & 0x00FFFFFFu;
    if (value == kTransparentPixel)
        return CLR_INVALID;
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

void ForgetPicture(HWND window)
{
    std::lock_guard<std::mutex> lock(S().mutex);
    S().byWindow.erase(window);
}

}  // namespace dialogs

using namespace dialogs;

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint)
{
    if (!paint || !IsWindow(hwnd))
        return nullptr;
    // The erase below carries a DC: the class library must know how to wrap it.
    InstallClassLibraryHooks();
    std::vector<RECT> rects;
    RECT bounds{};
    BOOL erase = FALSE;
    if (!TakeUpdateRegion(hwnd, &rects, &bounds, &erase))
        return nullptr;
    InvalidateCovered(hwnd, bounds);
    auto* dc = new WindowDC(hwnd, &rects);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc->Hdc();
    paint->rcPaint = bounds;
    paint->fErase = FALSE;
    if (erase)
        paint->fErase = SendMessageA(hwnd, WM_ERASEBKGND, WPARAM(paint->hdc), 0) ? FALSE : TRUE;
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    if (WindowDC* dc = WindowDCOf(paint->hdc))
        Release(dc);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return nullptr;
    return (new WindowDC(hwnd, nullptr))->Hdc();
}

HDC GetWindowDC(HWND hwnd)
{
    return GetDC(hwnd);
}

int ReleaseDC(HWND, HDC hdc)
{
    WindowDC* dc = WindowDCOf(hdc);
    if (!dc)
        return 0;
    Release(dc);
    return 1;
}

CPaintDC::CPaintDC(HWND window) : m_hWnd(window)
{
    Attach(BeginPaint(window, &m_ps));
}

CPaintDC::~CPaintDC()
{
    Detach();
    EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(HWND window) : m_hWnd(window)
{
    Attach(GetDC(window));
}

CClientDC::~CClientDC()
{
    ReleaseDC(m_hWnd, Detach());
}
