// Rectangle helpers of the window system. A rectangle holds its left and top edges and
// excludes its right and bottom ones; it is empty when right <= left or bottom <= top.
#pragma once

#include "platform/win/WinTypes.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT target, const RECT* source);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
// Both give an empty (0, 0, 0, 0) result and FALSE when the result is empty.
// UnionRect ignores an empty operand.
BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b);
// The part of a that b does not cover, when that part is a rectangle; a otherwise.
BOOL SubtractRect(LPRECT result, const RECT* a, const RECT* b);
