#include "platform/gdi/Dc.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

std::mutex& MapLock()
{
    // Kept to the very end: wrappers in static storage may still go after it.
    static std::mutex* s_lock = new std::mutex;
    return *s_lock;
}

std::map<HDC, CDC*>& Owners()
{
    static std::map<HDC, CDC*>* s_owners = new std::map<HDC, CDC*>;
    return *s_owners;
}

// Objects made for HDCs nobody wraps; they let go of the HDC before they go.
struct Release {
    void operator()(CDC* dc) const
    {
        dc->m_hDC = nullptr;
        delete dc;
    }
};
using LastingMap = std::map<HDC, std::unique_ptr<CDC, Release>>;
LastingMap& Lasting()
{
    static LastingMap* s_lasting = new LastingMap;
    return *s_lasting;
}

}  // namespace

CDC::~CDC()
{
    DeleteDC();
}

BOOL CDC::Attach(HDC hdc)
{
    if (!hdc)
        return FALSE;
    if (m_hDC)
        Detach();
    m_hDC = hdc;
    std::lock_guard<std::mutex> lock(MapLock());
    Owners()[hdc] = this;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hdc = m_hDC;
    m_hDC = nullptr;
    if (hdc) {
        std::lock_guard<std::mutex> lock(MapLock());
        auto it = Owners().find(hdc);
        if (it != Owners().end() && it->second == this)
            Owners().erase(it);
    }
    return hdc;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

CDC* CDC::FromHandle(HDC hdc)
{
    if (!hdc)
        return nullptr;
    std::lock_guard<std::mutex> lock(MapLock());
    auto owner = Owners().find(hdc);
    if (owner != Owners().end())
        return owner->second;
    auto& slot = Lasting()[hdc];
    if (!slot) {
        slot.reset(new CDC);
        slot->m_hDC = hdc;
    }
    return slot.get();
}

CFont* CDC::SelectObject(CFont* font)
{
    if (!font)
        return nullptr;
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject)));
}

CPen* CDC::SelectObject(CPen* pen)
{
    if (!pen)
        return nullptr;
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen->m_hObject)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    if (!brush)
        return nullptr;
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->m_hObject)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    if (!bitmap)
        return nullptr;
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject)));
}

int CDC::SelectObject(CRgn* region)
{
    return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr);
}

CGdiObject* CDC::SelectStockObject(int index)
{
    HGDIOBJ stock = ::GetStockObject(index);
    if (!stock)
        return nullptr;
    return CGdiObject::FromHandle(::SelectObject(m_hDC, stock));
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_hDC, text, count, &size);
    return CSize(size);
}

int CDC::GetTextFace(CString& name) const
{
    char buffer[LF_FACESIZE * 4] = {};
    int n = ::GetTextFaceA(m_hDC, int(sizeof buffer), buffer);
    name = buffer;
    return n;
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT previous = {0, 0};
    ::MoveToEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

CPoint CDC::GetCurrentPosition() const
{
    POINT p = {0, 0};
    ::GetCurrentPositionEx(m_hDC, &p);
    return CPoint(p);
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color)
{
    ::SetBkColor(m_hDC, color);
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(m_hDC, rect, brush);
    ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color)
{
    RECT r = {x, y, x + width, y + height};
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight)
{
    // The background colour is the last one filled, as the class library leaves it.
    FillSolidRect(x, y, width - 1, 1, topLeft);
    FillSolidRect(x, y, 1, height - 1, topLeft);
    FillSolidRect(x + width - 1, y, 1, height, bottomRight);
    FillSolidRect(x, y + height - 1, width, 1, bottomRight);
}
