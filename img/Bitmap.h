// ImgBitmap: a picture of 1, 4, 8, 16, 24 or 32 bits per pixel, stored top-down in a body
// of its depth, with a transparent colour. The image that receives a blit or a scale is
// the destination; its body does the work.
#pragma once

#include <memory>

#include "img/Body.h"
#include "img/Exception.h"
#include "platform/mfc/Rect.h"

class ImgPixelAccessor;
class PaletteConversion;

// Blends a row of 32-bit pixels into another by each source pixel's fourth byte, as every
// 32-bit blit with a transparent value does, keeping the destination's fourth bytes.
void ImgBlendRow32(const BYTE* source, BYTE* dest, int width);

class ImgBitmap {
public:
    // A 1 x 1 image of 8 bits per pixel.
    explicit ImgBitmap(BOOL withDC = TRUE);
    ImgBitmap(int width, int height, int bitsPerPixel, BOOL withDC);
    ImgBitmap(const ImgBitmap& other);
    // The pixels of a GDI bitmap (read without a DC).
    ImgBitmap(CBitmap* bitmap, CPalette* palette = nullptr);
    virtual ~ImgBitmap();

    // Throws Img::Exception 3 or 4; the image keeps its old picture when it fails.
    void Create(int width, int height, int bitsPerPixel);
    ImgBitmap& operator=(const ImgBitmap& other);
    void CreateFromBitmap(CBitmap* bitmap, CPalette* palette);

    // Geometry and storage
    int GetWidth() const { return m_body->GetWidth(); }
    int GetHeight() const { return m_body->GetHeight(); }
    CSize GetSize() const { return CSize(GetWidth(), GetHeight()); }
    int GetBitsPerPixel() const { return m_body->GetBitsPerPixel(); }
    int GetPlanes() const { return m_body->GetPlanes(); }
    int GetBytesPerLine() const { return m_body->GetBytesPerLine(); }
    CDC* GetMemoryDC() { return m_body->GetMemoryDC(); }
    HBITMAP GetBitmapHandle() const { return m_body->GetBitmapHandle(); }
    ImgBody* GetBody() const { return m_body.get(); }

    // The transparent colour: -1 for none; what it means depends on the depths (Blit).
    DWORD GetTransparentColor() const { return m_transparent; }
    void SetTransparentColor(DWORD color) { m_transparent = color; }
    void SetBlackTransparent(BOOL black) { m_transparent = black ? 0 : 0xFFFFFFFF; }

    // Colour table of 1-, 4- and 8-bit images
    int GetColorCount() const { return ImgBody::ColorCountForDepth(GetBitsPerPixel()); }
    RGBQUAD* GetColorTable() const { return m_body->GetColorTable(); }
    void SetColorTable(const RGBQUAD* entries, int count, int first) { m_body->SetColorTable(entries, count, first); }
    void SetDefaultColorTable() { m_body->SetDefaultColorTable(); }
    void SetColorTableFromPalette(CPalette* palette) { m_body->SetColorTableFromPalette(palette); }
    void SetColorTableEntry(int index, BYTE red, BYTE green, BYTE blue)
    {
        m_body->SetColorTableEntry(index, red, green, blue);
    }
    void SetColorTableEntryRef(int index, COLORREF color) { m_body->SetColorTableEntryRef(index, color); }
    CPalette* CreatePalette() const { return m_body->CreatePalette(); }
    CBitmap* CreateBitmap(CPalette* palette) const { return m_body->CreateBitmap(palette); }

    // Drawing on a device context
    void Draw(HDC hdc, int x, int y, DWORD rop = SRCCOPY) { m_body->Draw(hdc, x, y, rop); }
    void DrawOnCDC(CDC* dc, int x, int y, DWORD rop = SRCCOPY) { Draw(dc->m_hDC, x, y, rop); }
    void DrawPart(HDC hdc, const RECT* dest, int sourceX, int sourceY, DWORD rop = SRCCOPY)
    {
        m_body->DrawPart(hdc, dest, sourceX, sourceY, rop);
    }
    void DrawPartOnCDC(CDC* dc, const RECT* dest, int sourceX, int sourceY, DWORD rop = SRCCOPY)
    {
        DrawPart(dc->m_hDC, dest, sourceX, sourceY, rop);
    }
    void DrawRect(HDC hdc, const RECT* rect, DWORD rop = SRCCOPY) { m_body->DrawRect(hdc, rect, rop); }
    void DrawRectOnCDC(CDC* dc, const RECT* rect, DWORD rop = SRCCOPY) { DrawRect(dc->m_hDC, rect, rop); }
    void DrawTiled(HDC hdc, const RECT* area, int originX, int originY) { m_body->DrawTiled(hdc, area, originX, originY); }
    void DrawTiledOnCDC(CDC* dc, const RECT* area, int originX, int originY)
    {
        DrawTiled(dc->m_hDC, area, originX, originY);
    }
    void DrawStretched(HDC hdc, const RECT* dest, const RECT* source, DWORD rop = SRCCOPY)
    {
        m_body->DrawStretched(hdc, dest, source, rop);
    }
    void DrawStretchedOnCDC(CDC* dc, const RECT* dest, const RECT* source, DWORD rop = SRCCOPY)
    {
        DrawStretched(dc->m_hDC, dest, source, rop);
    }

    // Copying, converting and scaling into this image.
    void Blit(const POINT* dest, ImgBitmap* source, const RECT* sourceRect, PaletteConversion* conversion = nullptr);
    void BlitWhole(ImgBitmap* source, PaletteConversion* conversion = nullptr);
    void BlitToRect(const RECT* dest, ImgBitmap* source, const POINT* sourcePoint,
                    PaletteConversion* conversion = nullptr);
    virtual void RopBlitWhole(ImgBitmap* source, DWORD rop);
    virtual void RopBlitToRect(const RECT* dest, ImgBitmap* source, const POINT* sourcePoint, DWORD rop);
    // A source of this image's depth combined by a raster operation; this image's own
    // transparent colour decides which source pixels take part.
    virtual void RopBlit(const POINT* dest, ImgBitmap* source, const RECT* sourceRect, DWORD rop);
    // Modes: 0 nearest pixel, 1 bilinear, 2 area averaging with cubic interpolation, any
    // other area averaging with linear interpolation (as far as the depth offers them).
    void Scale(const RECT* dest, ImgBitmap* source, const RECT* sourceRect, int mode);

    // A new accessor of the image's depth; the caller deletes it.
    ImgPixelAccessor* CreatePixelAccessor();
    void FlipVertical() { m_body->FlipVertical(); }
    // Only for 32-bit images.
    void SetFourthByte(BYTE value);

private:
    static std::unique_ptr<ImgBody> MakeBody(int width, int height, int bitsPerPixel, BOOL withDC);

    std::unique_ptr<ImgBody> m_body;
    BOOL m_withDC;
    DWORD m_transparent = 0xFFFFFFFF;
};
