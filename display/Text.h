// The program's fonts and the text object CText.
//
// Every text of the program is written in a few TrueType faces chosen by the course
// level (GetCurrentWorld) and a few size steps. A font is known by a packed key, four
// bytes from the lowest: style (1 the school face, anything else the decorative face),
// size index (0 to 4 from the size table, any other value the height itself), italic
// (1), bold (1). The fonts live in g_fontMap from their first use to the end of the
// program.
#pragma once

#include <map>
#include <vector>

#include "display/Medium.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"

// Key to font; the map owns its fonts. Start-up fills nothing in: fonts come on first use
// and the application deletes them at the end (DeleteAll); whatever is left when the map
// itself goes is deleted then.
class FontMap {
public:
    FontMap() = default;
    ~FontMap();
    FontMap(const FontMap&) = delete;
    FontMap& operator=(const FontMap&) = delete;

    CFont* Lookup(DWORD key) const;
    // Takes the font; one that the key held before is deleted.
    void SetAt(DWORD key, CFont* font);
    void DeleteAll();
    int GetCount() const { return int(m_fonts.size()); }
    std::map<DWORD, CFont*>::const_iterator begin() const { return m_fonts.begin(); }
    std::map<DWORD, CFont*>::const_iterator end() const { return m_fonts.end(); }

private:
    std::map<DWORD, CFont*> m_fonts;
};

extern FontMap g_fontMap;

// size - 4 on a screen narrower than 800 pixels, size - 2 narrower than 1024, else size.
int AdjustFontSize(int size);

class CText : public CMedium {
    DECLARE_DYNAMIC(CText)
public:
    // Colour RGB(0xF0, 0x82, 0x0E), transparent background; (x, y) in design units.
    CText(CString text, int x, int y, int sizeIndex, int style, bool italic, bool bold);
    ~CText() override;

    // Installs a TrueType file: creates its ".fot" resource file beside it when there is
    // none, then adds the file as a font resource. A missing file is skipped; nothing is
    // reported.
    static void InstallFonts(CString fontFile);
    // The shared font of a key. An argument of -1 takes that byte from *key (from 0 with
    // no key); the resulting key is written back to *key.
    static CFont* GetFont(int sizeIndex, int style, int italic, int bold, DWORD* key);
    // The cell height of a size index at the course level, fitted to the screen width.
    static int GetFontHeight(int sizeIndex);

    void SetFontStyle(int style);
    void SetFontSize(int sizeIndex);
    void SetItalic(bool italic);
    void SetBold(bool bold);

    // Writes the text on the target surface, centred on one line in a box at (x, y) of
    // width x height (design units). A box of no size is the text's own extent; x and y
    // both negative keep the last position. FALSE when there is no target surface.
    bool Draw(int x, int y, int width, int height);

    COLORREF m_color;
    int m_backgroundMode;  // TRANSPARENT or OPAQUE (the background is the pixel under the text)
    CString m_text;
    DWORD m_fontKey;
    CPoint m_position;  // screen pixels
};

class CDirectDrawSurface;

// A text written into a surface in the program's school font of that size, with a
// transparent background, measured with word wrapping and centred on the rectangle;
// returns the rectangle the text took (empty without a surface).
CRect DrawCentredText(CDirectDrawSurface* target, CString text, CRect rect, int fontSize, COLORREF colour);
// One line of text in the same font and background, centred on the rectangle both ways and
// never wrapped nor clipped; FALSE without a surface.
bool DrawLineOfText(CDirectDrawSurface* target, CString text, CRect rect, int fontSize, COLORREF colour);

class ImgBitmap;

// Black texts written into a 24- or 32-bit picture, each centred on one line in its
// rectangle of the picture, in the school font of that size. The letters go onto a white
// sheet first: the picture darkens where that sheet did, and on a 32-bit picture turns
// opaque only there, so that its clear parts stay clear. Other depths are left as they are.
void WriteBlackTexts(ImgBitmap& picture, const std::vector<CString>& texts, const std::vector<RECT>& boxes,
                     int fontSize);
