// The pixel store of an image: a top-down DIB (header, colour table, rows) in plain
// memory or in a DIB section selected into a memory DC, and one derived body per depth
// that does the pixel work when its image is the destination of a blit or a scale.
#pragma once

#include <memory>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObject.h"

class PaletteConversion;

// Whether drawing without a DC counts StretchDIBits rows from the bottom (Windows 9x).
// Set once before any drawing; this system never does.
extern BOOL ImgIsWin9x;

class ImgBody {
public:
    ImgBody(int width, int height, int bitsPerPixel, BOOL withDC);
    ImgBody(const ImgBody& other, BOOL withDC);
    // The pixels of a GDI bitmap, which must have the given depth.
    ImgBody(int bitsPerPixel, CBitmap* bitmap, CPalette* palette, BOOL withDC);
    virtual ~ImgBody();
    ImgBody(const ImgBody&) = delete;
    ImgBody& operator=(const ImgBody&) = delete;

    // The pixel work, by source depth. The transparent value is the source image's.
    virtual void BlitFrom1(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                           PaletteConversion* conversion) = 0;
    virtual void BlitFrom4(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                           PaletteConversion* conversion) = 0;
    virtual void BlitFrom8(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                           PaletteConversion* conversion) = 0;
    virtual void BlitFrom16(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                            PaletteConversion* conversion) = 0;
    virtual void BlitFrom24(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                            PaletteConversion* conversion) = 0;
    virtual void BlitFrom32(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                            PaletteConversion* conversion) = 0;
    // A source of this body's depth, combined by a raster operation; value is the
    // destination image's transparent field.
    virtual void RopBlit(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD value, DWORD rop) = 0;
    virtual void Scale(const RECT* dest, ImgBody* source, const RECT* sourceRect, int mode) = 0;

    // Geometry
    const BITMAPINFOHEADER* GetHeader() const { return &m_info->bmiHeader; }
    BITMAPINFO* GetInfo() const { return m_info; }
    int GetWidth() const { return m_info->bmiHeader.biWidth; }
    int GetHeight() const { return -m_info->bmiHeader.biHeight; }
    int GetBitsPerPixel() const { return m_info->bmiHeader.biBitCount; }
    int GetPlanes() const { return m_info->bmiHeader.biPlanes; }
    int GetBytesPerLine() const { return m_stride; }
    BYTE* GetBits() const { return m_bits; }
    BYTE* Row(int y) const { return m_bits + size_t(y) * size_t(m_stride); }
    CDC* GetMemoryDC() { return &m_memoryDC; }
    HBITMAP GetBitmapHandle() const { return m_dibSection; }
    static int ColorCountForDepth(int bitsPerPixel);

    // Colour table (1, 4 and 8 bpp)
    RGBQUAD* GetColorTable() const { return GdiColorTable(m_info); }
    void SetColorTable(const RGBQUAD* entries, int count, int first);
    void SetDefaultColorTable();
    void SetColorTableFromPalette(CPalette* palette);
    void SetColorTableEntry(int index, BYTE red, BYTE green, BYTE blue);
    void SetColorTableEntryRef(int index, COLORREF color);
    CPalette* CreatePalette() const;
    CBitmap* CreateBitmap(CPalette* palette) const;
    // The nearest-colour conversion to the first 'count' entries of this body's own colour
    // table, for blits given none. It is kept, its matcher's cache with it, while those
    // entries stay the same: the table may change through any setter or GetColorTable.
    PaletteConversion* GetNearestConversion(int count);

    // Drawing on a device context
    void Draw(HDC hdc, int x, int y, DWORD rop);
    void DrawPart(HDC hdc, const RECT* dest, int sourceX, int sourceY, DWORD rop);
    void DrawRect(HDC hdc, const RECT* rect, DWORD rop);
    void DrawTiled(HDC hdc, const RECT* area, int originX, int originY);
    void DrawStretched(HDC hdc, const RECT* dest, const RECT* source, DWORD rop);

    void FlipVertical();

protected:
    void Init(int width, int height, int bitsPerPixel, BOOL withDC);
    // Frees what the body holds; also on a failed construction.
    void Release();

    BITMAPINFO* m_info = nullptr;
    BYTE* m_bits = nullptr;
    HBITMAP m_dibSection = nullptr;
    CDC m_memoryDC;
    int m_stride = 0;

private:
    HGDIOBJ m_previousBitmap = nullptr;
    std::unique_ptr<PaletteConversion> m_nearest;
};

// The largest pixel store a body makes; larger pictures fail as out of resources.
const long long kImgMaxPixelBytes = 256LL << 20;

// Colour tables as packed pixels of the true-colour bodies.
void ImgConvertColorTable(DWORD* out, const RGBQUAD* table, int count);
void ImgConvertColorTableTo555(WORD* out, const RGBQUAD* table, int count);

// 1 bpp: two-colour images and masks.
class ImgBody1 : public ImgBody {
public:
    ImgBody1(int width, int height, BOOL withDC);
    ImgBody1(const ImgBody1& other, BOOL withDC);
    ImgBody1(CBitmap* bitmap, CPalette* palette, BOOL withDC);
    ~ImgBody1() override;

    void BlitFrom1(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom4(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom8(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom16(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void BlitFrom24(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void BlitFrom32(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void RopBlit(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD value, DWORD rop) override;
    void Scale(const RECT* dest, ImgBody* source, const RECT* sourceRect, int mode) override;
};

// 4 bpp: 16-colour indexed images.
class ImgBody4 : public ImgBody {
public:
    ImgBody4(int width, int height, BOOL withDC);
    ImgBody4(const ImgBody4& other, BOOL withDC);
    ImgBody4(CBitmap* bitmap, CPalette* palette, BOOL withDC);
    ~ImgBody4() override;

    void BlitFrom1(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom4(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom8(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom16(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void BlitFrom24(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void BlitFrom32(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void RopBlit(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD value, DWORD rop) override;
    void Scale(const RECT* dest, ImgBody* source, const RECT* sourceRect, int mode) override;
};

// 8 bpp: 256-colour indexed images.
class ImgBody8 : public ImgBody {
public:
    ImgBody8(int width, int height, BOOL withDC);
    ImgBody8(const ImgBody8& other, BOOL withDC);
    ImgBody8(CBitmap* bitmap, CPalette* palette, BOOL withDC);
    ~ImgBody8() override;

    void BlitFrom1(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom4(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom8(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom16(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void BlitFrom24(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void BlitFrom32(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void RopBlit(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD value, DWORD rop) override;
    void Scale(const RECT* dest, ImgBody* source, const RECT* sourceRect, int mode) override;
};

// 16 bpp: 5-5-5 high colour.
class ImgBody16 : public ImgBody {
public:
    ImgBody16(int width, int height, BOOL withDC);
    ImgBody16(const ImgBody16& other, BOOL withDC);
    ImgBody16(CBitmap* bitmap, CPalette* palette, BOOL withDC);
    ~ImgBody16() override;

    void BlitFrom1(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom4(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom8(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom16(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void BlitFrom24(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void BlitFrom32(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void RopBlit(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD value, DWORD rop) override;
    void Scale(const RECT* dest, ImgBody* source, const RECT* sourceRect, int mode) override;
};

// 24 bpp: bytes blue, green, red.
class ImgBody24 : public ImgBody {
public:
    ImgBody24(int width, int height, BOOL withDC);
    ImgBody24(const ImgBody24& other, BOOL withDC);
    ImgBody24(CBitmap* bitmap, CPalette* palette, BOOL withDC);
    ~ImgBody24() override;

    void BlitFrom1(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom4(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom8(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom16(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void BlitFrom24(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void BlitFrom32(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void RopBlit(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD value, DWORD rop) override;
    void Scale(const RECT* dest, ImgBody* source, const RECT* sourceRect, int mode) override;
    virtual void ScaleBilinear(const RECT* dest, ImgBody* source, const RECT* sourceRect);
};

// 32 bpp: bytes blue, green, red and a fourth byte, an alpha weight.
class ImgBody32 : public ImgBody {
public:
    ImgBody32(int width, int height, BOOL withDC);
    ImgBody32(const ImgBody32& other, BOOL withDC);
    ImgBody32(CBitmap* bitmap, CPalette* palette, BOOL withDC);
    ~ImgBody32() override;

    void BlitFrom1(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom4(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom8(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                   PaletteConversion* conversion) override;
    void BlitFrom16(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void BlitFrom24(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void BlitFrom32(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD transparent,
                    PaletteConversion* conversion) override;
    void RopBlit(const POINT* dest, ImgBody* source, const RECT* sourceRect, DWORD value, DWORD rop) override;
    void Scale(const RECT* dest, ImgBody* source, const RECT* sourceRect, int mode) override;
    virtual void ScaleBilinear(const RECT* dest, ImgBody* source, const RECT* sourceRect);
};
