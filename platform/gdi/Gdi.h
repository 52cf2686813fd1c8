// GDI over pixel memory: bitmaps (DIB sections and device-dependent bitmaps), memory
// device contexts, palettes, solid brushes and the blits between them. Pens, lines and
// fills (Draw.h), regions and clipping (Region.h) and fonts and text (Text.h) come with
// this header. Everything drawn through a DC keeps to its clip region.
//
// A device context draws into pixel rows of 1, 4, 8, 16 (5-5-5), 24 or 32 bits per pixel.
// Pixels written through a DC are the bytes a DIB section's bits pointer sees and the
// other way round. Device-dependent bitmaps have the display's format: 32 bits per pixel,
// bytes blue, green, red and a fourth byte.
//
// Blits take any of the 256 ternary raster operations over pattern (the selected brush),
// source and destination. The source is first converted to the destination's format:
// indexed pixels go through their colour table, colours into an indexed destination take
// the nearest entry of its table (lowest index on ties), and an indexed source whose table
// equals the destination's keeps its indexes. The operation then combines pixel values
// bit by bit. Into a 32-bit destination, a 32-bit source takes part with all four bytes;
// any other source leaves the destination's fourth byte as it was.
#pragma once

#include "platform/win/WinTypes.h"

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
typedef RGBQUAD* LPRGBQUAD;

struct RGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
};

// Stored in files: packed, as on disk.
#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)

struct BITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // negative: rows stored top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;

// The colour table follows the header; reach it through GdiColorTable rather than
// bmiColors[i], which only declares the first entry.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;

inline RGBQUAD* GdiColorTable(BITMAPINFO* info)
{
    return reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(info) + info->bmiHeader.biSize);
}
inline const RGBQUAD* GdiColorTable(const BITMAPINFO* info)
{
    return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + info->bmiHeader.biSize);
}

#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L

#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04L

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;  // the pixels of a DIB section; NULL for a device-dependent bitmap
};
typedef BITMAP* LPBITMAP;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
typedef PALETTEENTRY* LPPALETTEENTRY;

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];  // palNumEntries entries follow
};
typedef LOGPALETTE* LPLOGPALETTE;

// Ternary raster operations.
#define SRCCOPY ((DWORD)0x00CC0020)
#define SRCPAINT ((DWORD)0x00EE0086)
#define SRCAND ((DWORD)0x008800C6)
#define SRCINVERT ((DWORD)0x00660046)
#define SRCERASE ((DWORD)0x00440328)
#define NOTSRCCOPY ((DWORD)0x00330008)
#define NOTSRCERASE ((DWORD)0x001100A6)
#define MERGECOPY ((DWORD)0x00C000CA)
#define MERGEPAINT ((DWORD)0x00BB0226)
#define PATCOPY ((DWORD)0x00F00021)
#define PATPAINT ((DWORD)0x00FB0A09)
#define PATINVERT ((DWORD)0x005A0049)
#define DSTINVERT ((DWORD)0x00550009)
#define BLACKNESS ((DWORD)0x00000042)
#define WHITENESS ((DWORD)0x00FF0062)

#define CLR_INVALID 0xFFFFFFFF
#define GDI_ERROR 0xFFFFFFFFL

#define MM_TEXT 1

// Object types (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// Stock objects; they are never deleted.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define DEFAULT_PALETTE 15

// Device contexts. A memory DC starts with a 1 x 1 monochrome bitmap selected, the white
// brush and the default palette. CreateCompatibleDC ignores its argument: every memory
// DC is compatible with the display.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
int GetMapMode(HDC hdc);
int SetMapMode(HDC hdc, int mode);  // only MM_TEXT is known; other modes are refused

// Objects. A bitmap selected into a DC cannot be deleted (FALSE) nor selected into a
// second DC (NULL).
BOOL DeleteObject(HGDIOBJ object);
DWORD GetObjectType(HGDIOBJ object);
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
#define GetObject GetObjectA
HGDIOBJ GetStockObject(int index);

// Bitmaps. DIB sections take BI_RGB headers of every depth; their pixel memory is zeroed
// and freed with the bitmap (no file mapping). Device-dependent bitmaps are 32 bpp, or
// of the depth of the bitmap selected into the given DC when that is not the default one.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// A bitmap resource (a packed DIB) of the module, null for the program; null when it is
// missing or damaged.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
#define LoadBitmap LoadBitmapA
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// Scan lines are counted from the bottom row of the picture. The requested format must
// have the bitmap's depth or 16, 24 or 32 bits; with bits NULL and biBitCount 0 the
// header is filled in. Returns the number of lines copied, 0 on failure.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors);

// Palettes. Selecting and realising a palette changes no pixel: every device is true colour.
HPALETTE CreatePalette(const LOGPALETTE* palette);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC hdc);

// Brushes: solid colours.
HBRUSH CreateSolidBrush(COLORREF color);

// Blits. Rectangles are clipped to the destination; destination pixels whose source lies
// outside the source bitmap are left as they were. A negative width or height of either
// rectangle of StretchBlt mirrors the picture on that axis.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop);
// From a packed DIB in memory. StretchDIBits counts sourceY from the top row for a top-down
// DIB and from the bottom row for a bottom-up one; SetDIBitsToDevice counts it from the
// bottom row in both, and draws only the scan lines first .. first + count - 1 (counted
// from the bottom) that the bits hold. Both return the number of scan lines, 0 on failure.
int StretchDIBits(HDC dest, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dest, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                      UINT firstScan, UINT scanCount, const void* bits, const BITMAPINFO* info, UINT usage);

// Single pixels. GetPixel gives CLR_INVALID outside the bitmap; SetPixel returns the
// colour actually set (the nearest table entry in an indexed bitmap), or -1 outside.
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

#include "platform/gdi/Draw.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Text.h"
