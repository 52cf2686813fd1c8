// Pens, lines, rectangles and fills of GDI.
//
// Coordinates are device pixels (MM_TEXT). Everything drawn is clipped to the DC's clip
// region and its pixels. Into a 32-bit pixel only the colour bytes are written; the
// fourth byte keeps its value.
#pragma once

#include "platform/win/WinTypes.h"

// Pen styles: solid or none. A pen of width 0 or 1 draws one-pixel lines; a wider pen
// draws lines with round ends of that diameter.
#define PS_SOLID 0
#define PS_NULL 5

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // x is the width; y is not used
    COLORREF lopnColor;
};
typedef LOGPEN* LPLOGPEN;

// Stock pens. A DC starts with the black pen.
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);

// Lines from the current position. A line covers its first point and leaves out its
// last one, so that joined lines draw each pixel once; LineTo moves the current
// position to its end.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position);
BOOL LineTo(HDC hdc, int x, int y);
// Joined lines through the points; the current position neither used nor moved.
BOOL Polyline(HDC hdc, const POINT* points, int count);

// The outline with the pen over left .. right - 1 and top .. bottom - 1, the inside with
// the DC's brush. With the null pen the brush covers left .. right - 2, top .. bottom - 2.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);

// Rectangles with a given brush, the DC's own brush and pen aside: FillRect covers the
// rectangle without its right column and bottom row; FrameRect draws its one-pixel
// border.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);

// Flood fill with the DC's brush from (x, y) over the pixels joined by their sides:
// FLOODFILLSURFACE takes the pixels of exactly the given colour (its value in the
// bitmap's format), FLOODFILLBORDER those of any colour other than it. FALSE when the
// start pixel does not qualify or lies outside the clip region.
#define FLOODFILLBORDER 0
#define FLOODFILLSURFACE 1
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);
BOOL FloodFill(HDC hdc, int x, int y, COLORREF border);
