// Drawing part of an indexed bitmap with one palette entry left out: a mask pass (the
// entry white, every other black, AND), then a colour pass (the entry black, OR). The
// bitmap keeps the second table: its own colours with that entry black.
#pragma once

#include "img/Bitmap.h"
#include "platform/mfc/Rect.h"

class CDirectDrawSurface;

void DrawWithTransparentIndex(HDC hdc, const RECT* dest, ImgBitmap* bitmap, int sourceX, int sourceY, int index);

// An 8-bit bitmap stretched (nearest pixel) over 'whole' of a 32-bit surface, written only
// inside 'part' and where its pixel is not the index; each written pixel keeps its fourth
// byte. One pass from the bitmap's own pixels, with no scaled copy. FALSE, with nothing
// drawn, for another depth of either or a surface that cannot be locked.
BOOL DrawStretchedWithTransparentIndex(CDirectDrawSurface* surface, const CRect& whole, CRect part, ImgBitmap* bitmap,
                                       int index);
