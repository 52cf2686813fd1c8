#include "img/PixelAccess.h"

#include "img/BodyCommon.h"

ImgPixelCursor::ImgPixelCursor(ImgBitmap* image) : ImgPixelCursor(image->GetBody())
{
}

ImgPixelCursor::ImgPixelCursor(ImgBody* body)
    : m_body(body), m_stride(body->GetBytesPerLine()), m_width(body->GetWidth()), m_height(body->GetHeight())
{
    Reset();
}

void ImgPixelCursor::Reset()
{
    m_x = 0;
    m_y = 0;
    m_row = RowAddress(0);
}

void ImgPixelCursor::MoveToLastRow()
{
    m_x = 0;
    m_y = m_height - 1;
    m_row = RowAddress(m_y);
}

BOOL ImgPixelCursor::SetRow(int y)
{
    m_y = y;
    m_row = RowAddress(y);
    return IsInside();
}

BOOL ImgPixelCursor::MoveTo(int x, int y)
{
    m_x = x;
    return SetRow(y);
}

BOOL ImgPixelCursor::NextRow()
{
    m_y += 1;
    m_row += m_stride;
    return IsInside();
}

BOOL ImgPixelCursor::PrevRow()
{
    m_y -= 1;
    m_row -= m_stride;
    return IsInside();
}

COLORREF ImgPixelAccessor::GetColor()
{
    DWORD n = GetValue();
    const RGBQUAD& e = m_body->GetColorTable()[n];
    return RGB(e.rgbRed, e.rgbGreen, e.rgbBlue);
}

DWORD ImgPixelAccessor1::GetValue()
{
    return DWORD(ImgRead1(m_row, m_x));
}

void ImgPixelAccessor1::SetValue(DWORD value)
{
    ImgWrite1(m_row, m_x, value != 0);
}

DWORD ImgPixelAccessor4::GetValue()
{
    return DWORD(ImgRead4(m_row, m_x));
}

void ImgPixelAccessor4::SetValue(DWORD value)
{
    ImgWrite4(m_row, m_x, int(value & 15));
}

DWORD ImgPixelAccessor8::GetValue()
{
    return m_row[m_x];
}

void ImgPixelAccessor8::SetValue(DWORD value)
{
    m_row[m_x] = BYTE(value & 255);
}

DWORD ImgPixelAccessor16::GetValue()
{
    WORD w = ImgRead16(m_row, m_x);
    return RGB(((w >> 10) & 31) * 8, ((w >> 5) & 31) * 8, (w & 31) * 8);
}

void ImgPixelAccessor16::SetValue(DWORD value)
{
    ImgWrite16(m_row, m_x, ImgPack555FromColorRef(value));
}

DWORD ImgPixelAccessor24::GetValue()
{
    const BYTE* q = m_row + 3 * m_x;
    return RGB(q[2], q[1], q[0]);
}

void ImgPixelAccessor24::SetValue(DWORD value)
{
    BYTE* q = m_row + 3 * m_x;
    q[0] = GetBValue(value);
    q[1] = GetGValue(value);
    q[2] = GetRValue(value);
}

DWORD ImgPixelAccessor32::GetValue()
{
    const BYTE* q = m_row + 4 * m_x;
    return RGB(q[2], q[1], q[0]) | DWORD(q[3]) << 24;
}

void ImgPixelAccessor32::SetValue(DWORD value)
{
    BYTE* q = m_row + 4 * m_x;
    q[0] = GetBValue(value);
    q[1] = GetGValue(value);
    q[2] = GetRValue(value);
    q[3] = BYTE(value >> 24);
}
