#include "img/Bitmap.h"

#include "img/PixelAccess.h"
#include "img/Profiler.h"

ImgBitmap::ImgBitmap(BOOL withDC) : m_withDC(withDC)
{
    Create(1, 1, 8);
}

ImgBitmap::ImgBitmap(int width, int height, int bitsPerPixel, BOOL withDC) : m_withDC(withDC)
{
    Create(width, height, bitsPerPixel);
}

ImgBitmap::ImgBitmap(const ImgBitmap& other) : m_withDC(other.m_withDC)
{
    *this = other;
}

ImgBitmap::ImgBitmap(CBitmap* bitmap, CPalette* palette) : m_withDC(FALSE)
{
    CreateFromBitmap(bitmap, palette);
}

ImgBitmap::~ImgBitmap() = default;

std::unique_ptr<ImgBody> ImgBitmap::MakeBody(int width, int height, int bitsPerPixel, BOOL withDC)
{
    if (width <= 0 || height <= 0)
        throw Img::Exception(Img::kErrorSize);
    switch (bitsPerPixel) {
    case 1: return std::make_unique<ImgBody1>(width, height, withDC);
    case 4: return std::make_unique<ImgBody4>(width, height, withDC);
    case 8: return std::make_unique<ImgBody8>(width, height, withDC);
    case 16: return std::make_unique<ImgBody16>(width, height, withDC);
    case 24: return std::make_unique<ImgBody24>(width, height, withDC);
    case 32: return std::make_unique<ImgBody32>(width, height, withDC);
    default: throw Img::Exception(Img::kErrorSize);
    }
}

void ImgBitmap::Create(int width, int height, int bitsPerPixel)
{
    // The new body is made before the old one goes: a failure leaves a usable image.
    m_body = MakeBody(width, height, bitsPerPixel, m_withDC);
}

ImgBitmap& ImgBitmap::operator=(const ImgBitmap& other)
{
    if (this == &other)
        return *this;
    const ImgBody* from = other.m_body.get();
    std::unique_ptr<ImgBody> body;
    switch (other.GetBitsPerPixel()) {
    case 1: body = std::make_unique<ImgBody1>(static_cast<const ImgBody1&>(*from), m_withDC); break;
    case 4: body = std::make_unique<ImgBody4>(static_cast<const ImgBody4&>(*from), m_withDC); break;
    case 8: body = std::make_unique<ImgBody8>(static_cast<const ImgBody8&>(*from), m_withDC); break;
    case 16: body = std::make_unique<ImgBody16>(static_cast<const ImgBody16&>(*from), m_withDC); break;
    case 24: body = std::make_unique<ImgBody24>(static_cast<const ImgBody24&>(*from), m_withDC); break;
    case 32: body = std::make_unique<ImgBody32>(static_cast<const ImgBody32&>(*from), m_withDC); break;
    default: throw Img::Exception(Img::kErrorDepth);
    }
    m_body = std::move(body);
    m_transparent = other.m_transparent;
    return *this;
}

void ImgBitmap::CreateFromBitmap(CBitmap* bitmap, CPalette* palette)
{
    m_withDC = FALSE;
    BITMAP bm;
    if (!bitmap || !bitmap->GetBitmap(&bm))
        throw Img::Exception(Img::kErrorSize);
    std::unique_ptr<ImgBody> body;
    switch (bm.bmPlanes * bm.bmBitsPixel) {
    case 1: body = std::make_unique<ImgBody1>(bitmap, palette, FALSE); break;
    case 4: body = std::make_unique<ImgBody4>(bitmap, palette, FALSE); break;
    case 8: body = std::make_unique<ImgBody8>(bitmap, palette, FALSE); break;
    case 16: body = std::make_unique<ImgBody16>(bitmap, palette, FALSE); break;
    case 24: body = std::make_unique<ImgBody24>(bitmap, palette, FALSE); break;
    case 32: body = std::make_unique<ImgBody32>(bitmap, palette, FALSE); break;
    default: throw Img::Exception(Img::kErrorDepth);
    }
    m_body = std::move(body);
}

void ImgBitmap::Blit(const POINT* dest, ImgBitmap* source, const RECT* sourceRect, PaletteConversion* conversion)
{
    ImgBody* from = source->m_body.get();
    DWORD transparent = source->m_transparent;
    switch (source->GetBitsPerPixel()) {
    case 1: m_body->BlitFrom1(dest, from, sourceRect, transparent, conversion); break;
    case 4: m_body->BlitFrom4(dest, from, sourceRect, transparent, conversion); break;
    case 8: m_body->BlitFrom8(dest, from, sourceRect, transparent, conversion); break;
    case 16: m_body->BlitFrom16(dest, from, sourceRect, transparent, conversion); break;
    case 24: m_body->BlitFrom24(dest, from, sourceRect, transparent, conversion); break;
    case 32: m_body->BlitFrom32(dest, from, sourceRect, transparent, conversion); break;
    default: break;
    }
}

void ImgBitmap::BlitWhole(ImgBitmap* source, PaletteConversion* conversion)
{
    POINT origin = {0, 0};
    RECT all = {0, 0, source->GetWidth(), source->GetHeight()};
    Blit(&origin, source, &all, conversion);
}

void ImgBitmap::BlitToRect(const RECT* dest, ImgBitmap* source, const POINT* sourcePoint,
                           PaletteConversion* conversion)
{
    POINT point = {dest->left, dest->top};
    RECT from = {sourcePoint->x, sourcePoint->y, sourcePoint->x + (dest->right - dest->left),
                 sourcePoint->y + (dest->bottom - dest->top)};
    Blit(&point, source, &from, conversion);
}

void ImgBitmap::RopBlitWhole(ImgBitmap* source, DWORD rop)
{
    POINT origin = {0, 0};
    RECT all = {0, 0, source->GetWidth(), source->GetHeight()};
    RopBlit(&origin, source, &all, rop);
}

void ImgBitmap::RopBlitToRect(const RECT* dest, ImgBitmap* source, const POINT* sourcePoint, DWORD rop)
{
    POINT point = {dest->left, dest->top};
    RECT from = {sourcePoint->x, sourcePoint->y, sourcePoint->x + (dest->right - dest->left),
                 sourcePoint->y + (dest->bottom - dest->top)};
    RopBlit(&point, source, &from, rop);
}

void ImgBitmap::RopBlit(const POINT* dest, ImgBitmap* source, const RECT* sourceRect, DWORD rop)
{
    // The bodies read the source as one of their own depth.
    if (source->GetBitsPerPixel() != GetBitsPerPixel())
        return;
    m_body->RopBlit(dest, source->m_body.get(), sourceRect, m_transparent, rop);
}

void ImgBitmap::Scale(const RECT* dest, ImgBitmap* source, const RECT* sourceRect, int mode)
{
    if (source->GetBitsPerPixel() != GetBitsPerPixel())
        return;
    Profiler::Start(5, 5, "Scaling");
    m_body->Scale(dest, source->m_body.get(), sourceRect, mode);
    Profiler::Stop(5);
}

ImgPixelAccessor* ImgBitmap::CreatePixelAccessor()
{
    switch (GetBitsPerPixel()) {
    case 1: return new ImgPixelAccessor1(this);
    case 4: return new ImgPixelAccessor4(this);
    case 8: return new ImgPixelAccessor8(this);
    case 16: return new ImgPixelAccessor16(this);
    case 24: return new ImgPixelAccessor24(this);
    case 32: return new ImgPixelAccessor32(this);
    default: return nullptr;
    }
}

void ImgBitmap::SetFourthByte(BYTE value)
{
    if (GetBitsPerPixel() != 32)
        return;
    for (int y = 0; y < GetHeight(); ++y) {
        BYTE* row = m_body->Row(y);
        for (int x = 0; x < GetWidth(); ++x)
            row[4 * x + 3] = value;
    }
}
