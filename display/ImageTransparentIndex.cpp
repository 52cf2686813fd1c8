#include "display/ImageTransparentIndex.h"

#include <cstring>
#include <vector>

#include "display/DirectDrawSurface.h"

void DrawWithTransparentIndex(HDC hdc, const RECT* dest, ImgBitmap* bitmap, int sourceX, int sourceY, int index)
{
    const int count = bitmap->GetColorCount();
    if (count == 0) {
        // Without a palette there is no entry to leave out.
        bitmap->DrawPart(hdc, dest, sourceX, sourceY, SRCCOPY);
        return;
    }
    const bool inTable = index >= 0 && index < count;
    std::vector<RGBQUAD> colours(bitmap->GetColorTable(), bitmap->GetColorTable() + count);
    std::vector<RGBQUAD> mask(size_t(count), RGBQUAD{0, 0, 0, 0});
    if (inTable)
        mask[size_t(index)] = RGBQUAD{255, 255, 255, 0};
    bitmap->SetColorTable(mask.data(), count, 0);
    bitmap->DrawPart(hdc, dest, sourceX, sourceY, SRCAND);
    if (inTable) {
        colours[size_t(index)].rgbBlue = 0;
        colours[size_t(index)].rgbGreen = 0;
        colours[size_t(index)].rgbRed = 0;
    }
    bitmap->SetColorTable(colours.data(), count, 0);
    bitmap->DrawPart(hdc, dest, sourceX, sourceY, SRCPAINT);
}

BOOL DrawStretchedWithTransparentIndex(CDirectDrawSurface* surface, const CRect& whole, CRect part, ImgBitmap* bitmap,
                                       int index)
{
    if (!surface || !bitmap || bitmap->GetBitsPerPixel() != 8 || whole.IsRectEmpty())
        return FALSE;
    const CRect bounds(0, 0, surface->GetWidth(), surface->GetHeight());
    if (!part.IntersectRect(&part, &bounds) || !part.IntersectRect(&part, &whole))
        return TRUE;
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    RECT locked = part;
    if (surface->Lock(&locked, &desc, DDLOCK_WAIT) != DD_OK || !desc.lpSurface)
        return FALSE;
    if (desc.ddpfPixelFormat.dwRGBBitCount != 32) {
        surface->Unlock(&locked);
        return FALSE;
    }
    const int width = bitmap->GetWidth(), height = bitmap->GetHeight();
    const RGBQUAD* table = bitmap->GetColorTable();
    const int count = table ? bitmap->GetColorCount() : 0;
    std::vector<int> columns(size_t(part.Width()));
    for (int x = part.left; x < part.right; ++x)
        columns[size_t(x - part.left)] = int((long long)(x - whole.left) * width / whole.Width());
    for (int y = part.top; y < part.bottom; ++y) {
        const int sourceRow = int((long long)(y - whole.top) * height / whole.Height());
        const BYTE* from = bitmap->GetBody()->Row(sourceRow);
        BYTE* to = static_cast<BYTE*>(desc.lpSurface) + ptrdiff_t(y - part.top) * desc.lPitch;
        for (size_t k = 0; k < columns.size(); ++k, to += 4) {
            const int value = from[columns[k]];
            if (value == index)
                continue;
            const RGBQUAD colour = value < count ? table[value] : RGBQUAD{0, 0, 0, 0};
            to[0] = colour.rgbBlue;
            to[1] = colour.rgbGreen;
            to[2] = colour.rgbRed;
        }
    }
    surface->Unlock(&locked);
    return TRUE;
}
