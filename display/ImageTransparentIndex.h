// Drawing part of an indexed bitmap with one palette entry left out: a mask pass (the
// entry white, every other black, AND), then a colour pass (the entry black, OR). The
// bitmap keeps the second table: its own colours with that entry black.
#pragma once

#include "img/Bitmap.h"

void DrawWithTransparentIndex(HDC hdc, const RECT* dest, ImgBitmap* bitmap, int sourceX, int sourceY, int index);
