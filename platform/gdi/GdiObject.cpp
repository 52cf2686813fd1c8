#include "platform/gdi/GdiObject.h"

#include "platform/gdi/Dc.h"

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    return ::DeleteObject(Detach());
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
