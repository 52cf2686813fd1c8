// Walking an image's rows and reading or writing single pixels at any depth.
#pragma once

#include "img/Bitmap.h"

// A position (x, y) with the address of row y. It copies the body's geometry when made
// and must not outlive the body (an ImgBitmap::Create replaces it).
class ImgPixelCursor {
public:
    explicit ImgPixelCursor(ImgBitmap* image);
    explicit ImgPixelCursor(ImgBody* body);

    void Reset();
    void MoveToLastRow();
    // Each sets the position even outside the image and tells whether it is inside.
    BOOL SetRow(int y);
    BOOL MoveTo(int x, int y);
    BOOL NextRow();
    BOOL PrevRow();
    BOOL IsInside() const { return m_x >= 0 && m_x < m_width && m_y >= 0 && m_y < m_height; }
    BYTE* GetRow() const { return m_row; }

    int m_x = 0;
    int m_y = 0;
    ImgBody* m_body;
    BYTE* m_row = nullptr;
    int m_stride;
    int m_width;
    int m_height;

private:
    BYTE* RowAddress(int y) const { return m_body->GetBits() + (long long)y * m_stride; }
};

// A pixel reader and writer at the cursor, one class per depth. Values are palette
// indexes at 1, 4 and 8 bits and COLORREFs above (at 32 bits with the fourth byte in bits
// 24 to 31); GetColor is always the pixel's COLORREF. The position is not checked.
class ImgPixelAccessor : public ImgPixelCursor {
public:
    explicit ImgPixelAccessor(ImgBitmap* image) : ImgPixelCursor(image) {}
    explicit ImgPixelAccessor(ImgBody* body) : ImgPixelCursor(body) {}
    virtual ~ImgPixelAccessor() = default;

    virtual void SetValue(DWORD value) = 0;
    virtual DWORD GetValue() = 0;
    virtual COLORREF GetColor();
};

#define IMG_DECLARE_ACCESSOR(name)                                      \
    class name : public ImgPixelAccessor {                              \
    public:                                                             \
        explicit name(ImgBitmap* image) : ImgPixelAccessor(image) {}    \
        explicit name(ImgBody* body) : ImgPixelAccessor(body) {}        \
        void SetValue(DWORD value) override;                            \
        DWORD GetValue() override;                                      \
    };

IMG_DECLARE_ACCESSOR(ImgPixelAccessor1)
IMG_DECLARE_ACCESSOR(ImgPixelAccessor4)
IMG_DECLARE_ACCESSOR(ImgPixelAccessor8)

#undef IMG_DECLARE_ACCESSOR

class ImgPixelAccessor16 : public ImgPixelAccessor {
public:
    explicit ImgPixelAccessor16(ImgBitmap* image) : ImgPixelAccessor(image) {}
    explicit ImgPixelAccessor16(ImgBody* body) : ImgPixelAccessor(body) {}
    void SetValue(DWORD value) override;
    DWORD GetValue() override;
    COLORREF GetColor() override { return GetValue(); }
};

class ImgPixelAccessor24 : public ImgPixelAccessor {
public:
    explicit ImgPixelAccessor24(ImgBitmap* image) : ImgPixelAccessor(image) {}
    explicit ImgPixelAccessor24(ImgBody* body) : ImgPixelAccessor(body) {}
    void SetValue(DWORD value) override;
    DWORD GetValue() override;
    COLORREF GetColor() override { return GetValue(); }
};

class ImgPixelAccessor32 : public ImgPixelAccessor {
public:
    explicit ImgPixelAccessor32(ImgBitmap* image) : ImgPixelAccessor(image) {}
    explicit ImgPixelAccessor32(ImgBody* body) : ImgPixelAccessor(body) {}
    void SetValue(DWORD value) override;
    DWORD GetValue() override;
    COLORREF GetColor() override { return GetValue() & 0x00FFFFFF; }
};
