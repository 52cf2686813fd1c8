// Bitmaps from the resources of a module (packed DIBs, as resource files hold them).
#include <cstring>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObject.h"
#include "platform/win/Resource.h"

namespace {

// Where the pixels of a packed DIB begin, or 0 when the header, its colour table or its
// pixels do not fit in 'size' bytes.
size_t PixelOffset(const BYTE* data, size_t size)
{
    if (size < sizeof(BITMAPINFOHEADER))
        return 0;
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof header);
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size || header.biWidth <= 0 ||
        header.biHeight == 0 || header.biHeight == LONG(0x80000000) || header.biPlanes != 1)
        return 0;
    if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS)
        return 0;
    const WORD bits = header.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return 0;
    if (header.biWidth > 32768 || (header.biHeight > 0 ? header.biHeight : -header.biHeight) > 32768)
        return 0;
    size_t offset = header.biSize + size_t(GdiDibColorCount(header)) * 4;
    if (header.biCompression == BI_BITFIELDS)
        offset += 12;
    const size_t stride = ((size_t(bits) * size_t(header.biWidth) + 31) / 32) * 4;
    const size_t rows = size_t(header.biHeight > 0 ? header.biHeight : -header.biHeight);
    if (offset > size || stride * rows > size - offset)
        return 0;
    return offset;
}

}  // namespace

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    HRSRC resource = FindResourceA(instance, name, RT_BITMAP);
    if (!resource)
        return nullptr;
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    const size_t size = SizeofResource(instance, resource);
    const size_t offset = data ? PixelOffset(data, size) : 0;
    if (!offset)
        return nullptr;
    // A copy keeps the header aligned whatever the resource's offset.
    std::vector<BYTE> dib(data, data + size);
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    return CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, dib.data() + offset, info, DIB_RGB_COLORS);
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(id)));
}

BOOL CBitmap::LoadBitmap(LPCSTR name)
{
    return Attach(::LoadBitmapA(nullptr, name));
}
