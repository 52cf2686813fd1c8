// System colours and the drawing calls of controls: 3-D edges, frame controls, focus
// rectangles, icons.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/win/WinTypes.h"

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_WINDOWTEXT 8
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT

// The classic colours until a backend takes them from its theme.
DWORD GetSysColor(int index);
// A stock brush of that colour (never deleted).
HBRUSH GetSysColorBrush(int index);
// Sets some colours at once (the backend's theme).
BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors);


// DrawEdge
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_ADJUST 0x2000
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);

// DrawFrameControl: the size grip of a scroll-bar corner, push-button frames.
#define DFC_BUTTON 4
#define DFC_SCROLL 3
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_SCROLLSIZEGRIP 0x0008
#define DFCS_PUSHED 0x0200
#define DFCS_INACTIVE 0x0100
BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);

// A dotted rectangle (every other pixel inverted).
BOOL DrawFocusRect(HDC dc, const RECT* rect);
// A frame of one pixel: top and left in one colour, bottom and right in the other, as the
// class library's Draw3dRect draws it.
void Draw3dRectangle(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);

// Icons (HICON): the picture nearest in size, blended by its alpha. Width and height 0
// take the icon's own size.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
