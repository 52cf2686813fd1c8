#include "display/Text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/services/Globals.h"
#include "display/DirectDraw.h"
#include "display/DirectDrawSurface.h"
#include "img/Bitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Files.h"

IMPLEMENT_DYNAMIC(CText, CMedium)

FontMap g_fontMap;

namespace {

// Faces by course level: the school face (style 1) and the decorative face.
const char* FaceName(int level, int style)
{
    static const char* const kSchool[3] = {"Arial Rounded MT", "Sassoon Infant", "Courier New"};
    static const char* const kDecorative[3] = {"Spumoni", "Curlz MT", "Sabotage"};
    if (level < 1 || level > 3)
        return "";
    return style == 1 ? kSchool[level - 1] : kDecorative[level - 1];
}

bool Exists(const CString& path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

FontMap::~FontMap()
{
    DeleteAll();
}

CFont* FontMap::Lookup(DWORD key) const
{
    auto it = m_fonts.find(key);
    return it == m_fonts.end() ? nullptr : it->second;
}

void FontMap::SetAt(DWORD key, CFont* font)
{
    CFont*& slot = m_fonts[key];
    if (slot != font)
        delete slot;
    slot = font;
}

void FontMap::DeleteAll()
{
    for (auto& entry : m_fonts)
        delete entry.second;
    m_fonts.clear();
}

int AdjustFontSize(int size)
{
    int width = GetScreenWidth();
    if (width < 800)
        return size - 4;
    if (width < 1024)
        return size - 2;
    return size;
}

CText::CText(CString text, int x, int y, int sizeIndex, int style, bool italic, bool bold)
    : CMedium(CString()), m_color(0x000E82F0), m_backgroundMode(TRANSPARENT), m_text(text), m_fontKey(0),
      m_position(x, y)
{
    ScalePoint(&m_position);
    GetFont(sizeIndex, style, italic ? 1 : 0, bold ? 1 : 0, &m_fontKey);
}

CText::~CText() = default;

void CText::InstallFonts(CString fontFile)
{
    if (!Exists(fontFile))
        return;
    // The resource file: the same folder and name with ".fot".
    int slash = fontFile.ReverseFind('\\');
    int dot = fontFile.ReverseFind('.');
    CString resource = (dot > slash ? fontFile.Left(dot) : fontFile) + ".fot";
    if (!Exists(resource))
        CreateScalableFontResourceA(0, resource, fontFile, nullptr);
    AddFontResourceA(fontFile);
}

CFont* CText::GetFont(int sizeIndex, int style, int italic, int bold, DWORD* key)
{
    DWORD base = key ? *key : 0;
    BYTE s = style == -1 ? BYTE(base) : BYTE(style);
    BYTE size = sizeIndex == -1 ? BYTE(base >> 8) : BYTE(sizeIndex);
    BYTE i = italic == -1 ? BYTE(base >> 16) : BYTE(italic);
    BYTE b = bold == -1 ? BYTE(base >> 24) : BYTE(bold);
    DWORD packed = DWORD(s) | DWORD(size) << 8 | DWORD(i) << 16 | DWORD(b) << 24;
    if (key)
        *key = packed;
    if (CFont* font = g_fontMap.Lookup(packed))
        return font;

    int level = GetCurrentWorld();
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = GetFontHeight(size);
    // At level 3 every font is bold unless asked otherwise than plain 0 or 1.
    lf.lfWeight = (b == 1 || (level == 3 && b == 0)) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = i == 1;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    std::strncpy(lf.lfFaceName, FaceName(level, s), LF_FACESIZE - 1);
    CFont* font = new CFont;
    font->CreateFontIndirect(&lf);
    g_fontMap.SetAt(packed, font);
    return font;
}

int CText::GetFontHeight(int sizeIndex)
{
    static const int kHeights[5][3] = {{18, 18, 18}, {36, 36, 24}, {48, 48, 48}, {96, 96, 96}, {198, 198, 198}};
    if (sizeIndex < 0 || sizeIndex > 4)
        return sizeIndex;
    int level = GetCurrentWorld();
    if (level < 1 || level > 3)
        return 0;
    return AdjustFontSize(kHeights[sizeIndex][level - 1]);
}

void CText::SetFontStyle(int style)
{
    GetFont(-1, style, -1, -1, &m_fontKey);
}

void CText::SetFontSize(int sizeIndex)
{
    GetFont(sizeIndex, -1, -1, -1, &m_fontKey);
}

void CText::SetItalic(bool italic)
{
    GetFont(-1, -1, italic ? 1 : 0, -1, &m_fontKey);
}

void CText::SetBold(bool bold)
{
    GetFont(-1, -1, -1, bold ? 1 : 0, &m_fontKey);
}

bool CText::Draw(int x, int y, int width, int height)
{
    CDirectDrawSurface* surface = GetTargetSurface();
    if (!surface)
        return false;
    HDC hdc = nullptr;
    try {
        hdc = surface->GetDC();
    } catch (const CDirectXError&) {
        return false;
    }
    if (!hdc)
        return false;
    SetMapMode(hdc, MM_TEXT);
    SetBkMode(hdc, m_backgroundMode);
    SetTextColor(hdc, m_color);
    CFont* font = GetFont(-1, -1, -1, -1, &m_fontKey);
    HGDIOBJ old = SelectObject(hdc, font->m_hObject);

    CSize box(width, height);
    if (width < 1 || height < 1) {
        SIZE extent = {0, 0};
        GetTextExtentPoint32A(hdc, m_text, m_text.GetLength(), &extent);
        box = CSize(extent);
    } else {
        int w = width, h = height;
        ScaleXY(&w, &h);
        box = CSize(w, h);
    }
    if (x >= 0 || y >= 0) {
        m_position = CPoint(x, y);
        ScalePoint(&m_position);
    }
    if (m_backgroundMode == OPAQUE)
        SetBkColor(hdc, GetPixel(hdc, m_position.x, m_position.y));
    CRect rect(m_position, box);
    DrawTextA(hdc, m_text, m_text.GetLength(), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old)
        SelectObject(hdc, old);
    surface->ReleaseDC(hdc);
    return true;
}

namespace {

// The school font of that size and the colour selected into the target's context, with a
// transparent background, around 'draw'; FALSE without a surface.
template <class Draw>
bool WithSchoolFont(CDirectDrawSurface* target, int fontSize, COLORREF colour, Draw draw)
{
    HDC dc = target ? target->GetDC() : nullptr;
    if (!dc)
        return false;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextAlign(dc, 0);
    CFont* font = CText::GetFont(fontSize, 1, 0, 0, nullptr);
    HGDIOBJ previous = font ? ::SelectObject(dc, font->m_hObject) : nullptr;
    ::SetTextColor(dc, colour);
    draw(dc);
    if (previous)
        ::SelectObject(dc, previous);
    target->ReleaseDC(dc);
    return true;
}

}  // namespace

CRect DrawCentredText(CDirectDrawSurface* target, CString text, CRect rect, int fontSize, COLORREF colour)
{
    const UINT format = DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_EXTERNALLEADING | DT_EDITCONTROL | DT_MODIFYSTRING;
    CRect measured;
    WithSchoolFont(target, fontSize, colour, [&](HDC dc) {
        // Room for what DT_MODIFYSTRING may write.
        std::vector<char> buffer(size_t(text.GetLength()) + 5, '\0');
        std::memcpy(buffer.data(), static_cast<LPCSTR>(text), size_t(text.GetLength()));
        measured = rect;
        ::DrawTextA(dc, buffer.data(), -1, &measured, format | DT_CALCRECT);
        measured.OffsetRect(rect.CenterPoint() - measured.CenterPoint());
        ::DrawTextA(dc, buffer.data(), -1, &measured, format);
    });
    return measured;
}

bool DrawLineOfText(CDirectDrawSurface* target, CString text, CRect rect, int fontSize, COLORREF colour)
{
    return WithSchoolFont(target, fontSize, colour, [&](HDC dc) {
        ::DrawTextA(dc, text, text.GetLength(), &rect,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_EXTERNALLEADING);
    });
}

void WriteBlackTexts(ImgBitmap& picture, const std::vector<CString>& texts, const std::vector<RECT>& boxes, int fontSize)
{
    const int bytes = picture.GetBitsPerPixel() / 8;
    if (bytes != 3 && bytes != 4)
        return;
    const int width = picture.GetWidth(), height = picture.GetHeight();
    ImgBitmap ink(width, height, 32, TRUE);
    for (int y = 0; y < height; ++y)
        std::fill(ink.GetBody()->Row(y), ink.GetBody()->Row(y) + 4 * width, BYTE(255));
    if (!ink.GetMemoryDC())
        return;
    HDC dc = ink.GetMemoryDC()->m_hDC;
    CFont* font = CText::GetFont(fontSize, 1, 0, 0, nullptr);
    HGDIOBJ previous = font ? ::SelectObject(dc, font->m_hObject) : nullptr;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetTextAlign(dc, 0);
    for (size_t i = 0; i < texts.size() && i < boxes.size(); ++i) {
        RECT box = boxes[i];
        ::DrawTextA(dc, texts[i], texts[i].GetLength(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (previous)
        ::SelectObject(dc, previous);
    for (int y = 0; y < height; ++y) {
        const BYTE* from = ink.GetBody()->Row(y);
        BYTE* to = picture.GetBody()->Row(y);
        for (int x = 0; x < width; ++x) {
            const int darkness = 255 - std::min({from[4 * x], from[4 * x + 1], from[4 * x + 2]});
            if (darkness == 0)
                continue;
            BYTE* pixel = to + bytes * x;
            for (int k = 0; k < 3; ++k)
                pixel[k] = BYTE(pixel[k] * (255 - darkness) / 255);
            if (bytes == 4)
                pixel[3] = std::max(pixel[3], BYTE(darkness));
        }
    }
}
