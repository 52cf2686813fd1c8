// What every body shares when it does pixel work: clipping, the nine raster operations,
// the blend by a fourth byte, nearest-pixel scaling and reading packed source pixels.
#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

#include "img/Body.h"

// A blit rectangle after clipping: width x height pixels from (sourceLeft, sourceTop) of
// the source to (destLeft, destTop) of the destination.
struct ImgBlitClip {
    int destLeft;
    int destTop;
    int width;
    int height;
    int sourceLeft;
    int sourceTop;
};

// The source rectangle is clipped to the source; the destination rectangle of the same
// size at the point is clipped to the destination, and what it loses on the left or top
// moves the source origin with it. False when nothing is left.
bool ImgClipBlit(const POINT* point, const ImgBody* source, const RECT* sourceRect, const ImgBody* dest,
                 ImgBlitClip* clip);

// Copies the clipped rectangle's bytes unchanged; whole rows of images of one stride go
// in one block (row by row copies of two page-aligned pictures stall on 4 KB aliasing).
void ImgCopyRows(ImgBody* dest, const ImgBody* source, const ImgBlitClip& clip, int bytesPerPixel);

// A rectangle intersected with (0, 0, width, height); false when empty.
bool ImgIntersect(const RECT* rect, int width, int height, RECT* out);

// The nine raster operations: an index 0..8 for their codes, -1 for any other code.
enum { kRopCopy, kRopPaint, kRopAnd, kRopInvert, kRopErase, kRopNotCopy, kRopNotErase, kRopMergePaint,
       kRopDstInvert };
int ImgRopIndex(DWORD rop);

// Bit by bit on whole values; the caller keeps the bits that matter.
inline DWORD ImgRop(int op, DWORD s, DWORD d)
{
    switch (op) {
    case kRopCopy: return s;
    case kRopPaint: return s | d;
    case kRopAnd: return s & d;
    case kRopInvert: return s ^ d;
    case kRopErase: return s & ~d;
    case kRopNotCopy: return ~s;
    case kRopNotErase: return ~(s | d);
    case kRopMergePaint: return ~s | d;
    default: return ~d;
    }
}

// One channel of r over d by the weight a (0 keeps d, 255 gives r), rounded.
inline BYTE ImgBlend(DWORD r, DWORD d, DWORD a)
{
    DWORD v = r * a + d * (255 - a) + 128;
    return BYTE(((v >> 8) + v) >> 8);
}

inline int ImgRead1(const BYTE* row, int x)
{
    return row[x >> 3] >> (7 - (x & 7)) & 1;
}

inline int ImgRead4(const BYTE* row, int x)
{
    return (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4;
}

inline void ImgWrite1(BYTE* row, int x, int bit)
{
    BYTE mask = BYTE(0x80 >> (x & 7));
    if (bit)
        row[x >> 3] |= mask;
    else
        row[x >> 3] &= BYTE(~mask);
}

inline void ImgWrite4(BYTE* row, int x, int index)
{
    if (x & 1)
        row[x >> 1] = BYTE((row[x >> 1] & 0xF0) | (index & 15));
    else
        row[x >> 1] = BYTE((row[x >> 1] & 0x0F) | (index & 15) << 4);
}

inline WORD ImgRead16(const BYTE* row, int x)
{
    WORD v;
    std::memcpy(&v, row + 2 * x, 2);
    return v;
}

inline void ImgWrite16(BYTE* row, int x, WORD v)
{
    std::memcpy(row + 2 * x, &v, 2);
}

// A COLORREF (red in the low byte) as a 5-5-5 pixel; channels are truncated.
inline WORD ImgPack555FromColorRef(DWORD c)
{
    return WORD(((c & 0xFF) >> 3) << 10 | ((c >> 8 & 0xFF) >> 3) << 5 | (c >> 16 & 0xFF) >> 3);
}

// Blue, green, red (8 bits each) as a 5-5-5 pixel.
inline WORD ImgPack555(int blue, int green, int red)
{
    return WORD((red & 0xF8) << 7 | (green & 0xF8) << 2 | blue >> 3);
}

// The column and row tables of nearest-pixel scaling: destination position i of n takes
// source position start + (i x length + length / 2) / n.
void ImgNearestTable(int n, int start, int length, std::vector<int>& table);

// Nearest-pixel scaling for depths of whole bytes (8, 16, 24, 32 bits per pixel).
void ImgScaleNearestBytes(ImgBody* dest, ImgBody* source, const RECT* destRect, const RECT* sourceRect,
                          int bytesPerPixel);

// The source and destination rectangles of a scale, each clipped to its own image.
bool ImgClipScale(const ImgBody* dest, const ImgBody* source, const RECT* destRect, const RECT* sourceRect,
                  RECT* d, RECT* s);
