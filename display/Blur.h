// The blur behind prompts and screen transitions: a box blur of 32-bit pixels. Each colour
// byte becomes the rounded mean of the (2r + 1) x (2r + 1) pixels centred on it, where r is
// the radius rounded to whole pixels (at most 100; 0 copies); rows and columns past the
// edges repeat the edge pixels. The fourth byte is the source pixel's.
#pragma once

#include "display/DirectDrawSurface.h"

// Source and destination may be the same memory.
void BlurPixels(const BYTE* source, LONG sourcePitch, BYTE* dest, LONG destPitch, int width, int height,
                float radius);
// From one surface into another of the same size, or within one; false when a surface
// cannot be locked or the sizes differ.
bool BlurSurface(CDirectDrawSurface* source, CDirectDrawSurface* dest, float radius);
