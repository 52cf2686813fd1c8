// Regions and the clip region of a device context.
//
// A region is a set of pixels kept as disjoint rectangles (each including its left and
// top edges and excluding its right and bottom ones). A DC without a clip region draws
// over all of its pixels; with one, only inside it.
#pragma once

#include "platform/win/WinTypes.h"

// Region kinds, the result of the region and clip functions.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

// CombineRgn and ExtSelectClipRgn modes.
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// A region as a list of rectangles (GetRegionData, ExtCreateRegion): the header, then
// nCount RECTs.
#define RDH_RECTANGLES 1
struct RGNDATAHEADER {
    DWORD dwSize;  // of the header
    DWORD iType;   // RDH_RECTANGLES
    DWORD nCount;
    DWORD nRgnSize;  // bytes of the rectangles
    RECT rcBound;
};
struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
};
typedef RGNDATA* LPRGNDATA;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// dest := src1 op src2 (src2 unused with RGN_COPY); dest may be one of the sources.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
int GetRgnBox(HRGN region, LPRECT box);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
// The transform must be NULL. Rectangles may overlap; an empty one is skipped.
HRGN ExtCreateRegion(const void* transform, DWORD size, const RGNDATA* data);
// Bytes needed with a NULL buffer or too small a size; else the bytes written.
DWORD GetRegionData(HRGN region, DWORD size, LPRGNDATA data);

// The clip region of a DC. SelectClipRgn copies the region (NULL removes the clip);
// IntersectClipRect and ExcludeClipRect start from all of the DC's pixels when it has no
// clip region. GetClipBox gives the bounds of what can be drawn on. GetClipRgn copies the
// clip region into an existing region: 1, or 0 when there is none, -1 on error.
int SelectClipRgn(HDC hdc, HRGN region);
int ExtSelectClipRgn(HDC hdc, HRGN region, int mode);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, LPRECT box);
int GetClipRgn(HDC hdc, HRGN region);
