// The input is a font file. It is added as a font resource; every face that FreeType
// finds in it is then asked for by its family name, in one-bit and blended quality,
// emboldened and slanted, measured and drawn with every character into a small DIB
// (which must keep its fourth bytes), and the resource removed again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>

#include "fuzz/FuzzInput.h"
#include "platform/gdi/Gdi.h"

namespace {

using fuzzinput::Check;

// The family names FreeType reads from the file, as the faces are asked for by them.
std::vector<std::string> Families(const std::string& path)
{
    std::vector<std::string> names;
    FT_Library library;
    if (FT_Init_FreeType(&library))
        return names;
    FT_Face face;
    if (FT_New_Face(library, path.c_str(), -1, &face) == 0) {
        long count = face->num_faces < 4 ? face->num_faces : 4;
        FT_Done_Face(face);
        for (long i = 0; i < count; ++i)
            if (FT_New_Face(library, path.c_str(), i, &face) == 0) {
                if (face->family_name)
                    names.push_back(std::string(face->family_name).substr(0, LF_FACESIZE - 1));
                FT_Done_Face(face);
            }
    }
    FT_Done_FreeType(library);
    return names;
}

void DrawWith(HDC dc, const std::string& family, int height, DWORD quality, int weight, BYTE italic)
{
    HFONT font = CreateFontA(height, 0, 0, 0, weight, italic, 1, 1, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0, quality,
                             0, family.c_str());
    HGDIOBJ old = SelectObject(dc, font);
    char all[256];
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    SIZE size;
    GetTextExtentPoint32A(dc, all, 256, &size);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    TextOutA(dc, -5, 3, all, 256);
    RECT r = {2, 2, 60, 40};
    DrawTextA(dc, all + 32, 224, &r, DT_WORDBREAK | DT_EDITCONTROL | DT_CENTER);
    r = RECT{0, 0, 30, 30};
    DrawTextA(dc, all, 256, &r, DT_CALCRECT | DT_WORDBREAK);
    BYTE table[8];
    GetFontData(dc, 0, 0, table, sizeof table);
    SelectObject(dc, old);
    DeleteObject(font);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& input = fuzzinput::WriteInput(data, size, "fuzz.ttf");

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 64;
    info.bmiHeader.biHeight = -48;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    std::memset(bits, 0x5A, 64 * 48 * 4);

    int faces = AddFontResourceA(input.c_str());
    if (faces > 0) {
        SetBkMode(dc, OPAQUE);
        for (const std::string& family : Families(input)) {
            DrawWith(dc, family, -12, NONANTIALIASED_QUALITY, FW_NORMAL, 0);
            DrawWith(dc, family, 20, ANTIALIASED_QUALITY, FW_BOLD, 1);
        }
        Check(RemoveFontResourceA(input.c_str()));
    }
    const BYTE* p = static_cast<const BYTE*>(bits);
    for (int i = 3; i < 64 * 48 * 4; i += 4)
        Check(p[i] == 0x5A);

    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 0;
}
