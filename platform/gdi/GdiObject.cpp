#include "platform/gdi/GdiObject.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/gdi/Dc.h"

namespace {

std::mutex& MapLock()
{
    // Kept to the very end: wrappers in static storage may still go after it.
    static std::mutex* s_lock = new std::mutex;
    return *s_lock;
}

// Handles and the wrappers that own them.
std::map<HGDIOBJ, CGdiObject*>& Owners()
{
    static std::map<HGDIOBJ, CGdiObject*>* s_owners = new std::map<HGDIOBJ, CGdiObject*>;
    return *s_owners;
}

// Wrappers made for handles nobody wraps; they let go of their handle before they go.
struct Release {
    void operator()(CGdiObject* object) const
    {
        object->m_hObject = nullptr;
        delete object;
    }
};
using LastingMap = std::map<std::pair<HGDIOBJ, int>, std::unique_ptr<CGdiObject, Release>>;
LastingMap& Lasting()
{
    static LastingMap* s_lasting = new LastingMap;
    return *s_lasting;
}

template <class T>
CGdiObject* Make()
{
    return new T;
}

template <class T>
bool Is(CGdiObject* object)
{
    return dynamic_cast<T*>(object) != nullptr;
}

}  // namespace

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    if (m_hObject)
        Detach();
    m_hObject = object;
    std::lock_guard<std::mutex> lock(MapLock());
    Owners()[object] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    if (object) {
        std::lock_guard<std::mutex> lock(MapLock());
        auto it = Owners().find(object);
        if (it != Owners().end() && it->second == this)
            Owners().erase(it);
    }
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    return ::DeleteObject(Detach());
}

CGdiObject* CGdiObject::Wrapper(HGDIOBJ object, Kind kind, CGdiObject* (*make)(), bool (*fits)(CGdiObject*))
{
    if (!object)
        return nullptr;
    std::lock_guard<std::mutex> lock(MapLock());
    auto owner = Owners().find(object);
    if (owner != Owners().end() && fits(owner->second))
        return owner->second;
    auto& slot = Lasting()[{object, int(kind)}];
    if (!slot) {
        slot.reset(make());
        slot->m_hObject = object;
    }
    return slot.get();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    // A wrapper of the class that fits the object's type.
    switch (::GetObjectType(object)) {
    case OBJ_BITMAP: return CBitmap::FromHandle(static_cast<HBITMAP>(object));
    case OBJ_BRUSH: return CBrush::FromHandle(static_cast<HBRUSH>(object));
    case OBJ_PEN: return CPen::FromHandle(static_cast<HPEN>(object));
    case OBJ_FONT: return CFont::FromHandle(static_cast<HFONT>(object));
    case OBJ_REGION: return CRgn::FromHandle(static_cast<HRGN>(object));
    case OBJ_PAL: return Wrapper(object, kPalette, Make<CPalette>, Is<CPalette>);
    default: return Wrapper(object, kAny, Make<CGdiObject>, Is<CGdiObject>);
    }
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap)
{
    return static_cast<CBitmap*>(Wrapper(bitmap, kBitmap, Make<CBitmap>, Is<CBitmap>));
}

CBrush* CBrush::FromHandle(HBRUSH brush)
{
    return static_cast<CBrush*>(Wrapper(brush, kBrush, Make<CBrush>, Is<CBrush>));
}

CPen* CPen::FromHandle(HPEN pen)
{
    return static_cast<CPen*>(Wrapper(pen, kPen, Make<CPen>, Is<CPen>));
}

CFont* CFont::FromHandle(HFONT font)
{
    return static_cast<CFont*>(Wrapper(font, kFont, Make<CFont>, Is<CFont>));
}

CRgn* CRgn::FromHandle(HRGN region)
{
    return static_cast<CRgn*>(Wrapper(region, kRegion, Make<CRgn>, Is<CRgn>));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL CPalette::CreatePalette(LPLOGPALETTE palette)
{
    return Attach(::CreatePalette(palette));
}

int CPalette::GetEntryCount() const
{
    WORD count = 0;
    if (!GetObject(sizeof count, &count))
        return 0;
    return count;
}
