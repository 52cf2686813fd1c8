// Drawing helpers the screens share: an indexed picture with one palette entry left out,
// the blurred screen behind prompts, presenting the whole screen, and the empty drawing
// hook.
#pragma once

#include "img/Bitmap.h"
#include "platform/win/WinTypes.h"

// Draws the bitmap part from (sourceX, sourceY) into the rectangle, leaving the pixels of
// the palette entry 'index' as they were. The bitmap keeps its colours with that entry
// black afterwards.
void DrawImageTransparentIndex(HDC hdc, const RECT* dest, ImgBitmap* bitmap, int sourceX, int sourceY, int index);

// Blurs what the screen shows; the screen and the back buffer both hold the blurred
// picture afterwards. With sound, "MascotIn" plays meanwhile and the call returns when it
// has ended.
void BlurScreen(bool withSound);
// The same transition under the name the media and content parts use.
inline void PlayScreenTransition(BOOL withSound)
{
    BlurScreen(withSound != FALSE);
}

// Shows the whole back buffer.
void PresentScreen();

// Draws nothing; the exercise menu calls it after drawing.
void DrawNothing();
