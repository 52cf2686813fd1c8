// Clippers: a window's rectangle on the desktop, or a list of rectangles of their own.
#include <algorithm>
#include <cstring>

#include "platform/ddraw/Internal.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Window.h"

namespace ddraw {

HRESULT Clipper::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return DDERR_INVALIDPARAMS;
    if (iid == IID_IDirectDrawClipper) {
        *object = static_cast<IDirectDrawClipper*>(this);
        AddRef();
        return DD_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Clipper::AddRef()
{
    return ++m_refs;
}

ULONG Clipper::Release()
{
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT Clipper::Rects(std::vector<RECT>* rects) const
{
    rects->clear();
    if (m_window) {
        // A window that is gone or hidden shows nothing.
        RECT window;
        if (!IsWindow(m_window) || !IsWindowVisible(m_window) || !GetWindowRect(m_window, &window))
            return DD_OK;
        SIZE size = DesktopGetSize();
        RECT desktop{0, 0, size.cx, size.cy};
        RECT visible;
        if (IntersectRect(&visible, &window, &desktop))
            rects->push_back(visible);
        return DD_OK;
    }
    if (!m_hasList)
        return DDERR_NOCLIPLIST;
    *rects = m_list;
    return DD_OK;
}

HRESULT Clipper::GetClipList(const RECT* rect, LPRGNDATA clipList, LPDWORD size)
{
    if (!size)
        return DDERR_INVALIDPARAMS;
    std::vector<RECT> rects;
    HRESULT hr = Rects(&rects);
    if (FAILED(hr))
        return hr;
    if (rect) {
        std::vector<RECT> cut;
        for (const RECT& r : rects) {
            RECT part;
            if (IntersectRect(&part, &r, rect))
                cut.push_back(part);
        }
        rects.swap(cut);
    }
    const DWORD needed = DWORD(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    if (!clipList) {
        *size = needed;
        return DD_OK;
    }
    if (*size < needed) {
        *size = needed;
        return DDERR_REGIONTOOSMALL;
    }
    RECT bound{};
    for (const RECT& r : rects)
        UnionRect(&bound, &bound, &r);
    clipList->rdh.dwSize = sizeof(RGNDATAHEADER);
    clipList->rdh.iType = RDH_RECTANGLES;
    clipList->rdh.nCount = DWORD(rects.size());
    clipList->rdh.nRgnSize = DWORD(rects.size() * sizeof(RECT));
    clipList->rdh.rcBound = bound;
    if (!rects.empty())
        std::memcpy(clipList->Buffer, rects.data(), rects.size() * sizeof(RECT));
    return DD_OK;
}

HRESULT Clipper::GetHWnd(HWND* window)
{
    if (!window)
        return DDERR_INVALIDPARAMS;
    *window = m_window;
    return DD_OK;
}

HRESULT Clipper::SetClipList(const RGNDATA* clipList, DWORD flags)
{
    if (flags != 0)
        return DDERR_INVALIDPARAMS;
    if (m_window)
        return DDERR_CLIPPERISUSINGHWND;
    if (!clipList) {
        m_hasList = false;
        m_list.clear();
        return DD_OK;
    }
    if (clipList->rdh.iType != RDH_RECTANGLES || clipList->rdh.nRgnSize < clipList->rdh.nCount * sizeof(RECT))
        return DDERR_INVALIDCLIPLIST;
    std::vector<RECT> list(clipList->rdh.nCount);
    if (!list.empty())
        std::memcpy(list.data(), clipList->Buffer, list.size() * sizeof(RECT));
    m_list.swap(list);
    m_hasList = true;
    return DD_OK;
}

HRESULT Clipper::SetHWnd(DWORD flags, HWND window)
{
    if (flags != 0 || (window && !IsWindow(window)))
        return DDERR_INVALIDPARAMS;
    m_window = window;
    m_hasList = false;
    m_list.clear();
    return DD_OK;
}

}  // namespace ddraw

HRESULT DirectDrawCreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, void* outer)
{
    if (!clipper)
        return DDERR_INVALIDPARAMS;
    *clipper = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (flags != 0)
        return DDERR_INVALIDPARAMS;
    *clipper = new ddraw::Clipper;
    return DD_OK;
}
