#include "display/ImageTransparentIndex.h"

#include <vector>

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
