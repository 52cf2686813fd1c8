// The font machinery behind the text functions: the table of font resources, the faces
// of the system, realised fonts with their metrics and glyphs. FreeType stays inside
// FontEngine.cpp.
//
// One lock guards all of it (FreeType faces are not shared between threads): take
// GdiLockFonts() before calling anything here, and hold it while using a glyph.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/Text.h"

std::unique_lock<std::mutex> GdiLockFonts();

// One character's picture: coverage 0 .. 255 in rows of width bytes, to be put with its
// top-left corner at (pen x + left, baseline - top).
struct GdiGlyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<BYTE> coverage;
};

struct GdiFaceFile;

// A logical font realised on a face at a size.
class GdiFontFace {
public:
    // NULL only when no face at all can be opened.
    static std::unique_ptr<GdiFontFace> Realise(const LOGFONTA& font);
    ~GdiFontFace();
    GdiFontFace(const GdiFontFace&) = delete;
    GdiFontFace& operator=(const GdiFontFace&) = delete;

    const TEXTMETRICA& Metrics() const { return m_metrics; }
    const GdiGlyph& Glyph(BYTE c);
    int Advance(BYTE c) { return Glyph(c).advance; }
    int Extent(const char* text, int count);
    // The family name of the face, in Windows-1252.
    const std::string& FamilyName() const;
    bool Antialiased() const { return m_antialiased; }
    // Underline and strike-out bands: the top row below the baseline (negative above
    // it) and the thickness.
    int UnderlineOffset() const { return m_underlineOffset; }
    int UnderlineThickness() const { return m_underlineThickness; }
    int StrikeOutOffset() const { return m_strikeOutOffset; }
    int StrikeOutThickness() const { return m_strikeOutThickness; }
    DWORD FontData(DWORD table, DWORD offset, void* buffer, DWORD size);

private:
    GdiFontFace() = default;
    void LoadGlyph(BYTE c, GdiGlyph* glyph);

    std::shared_ptr<GdiFaceFile> m_file;
    void* m_size = nullptr;  // the face's FreeType size object for this font
    int m_ppemX = 0;
    int m_ppemY = 0;
    TEXTMETRICA m_metrics = {};
    bool m_antialiased = true;
    int m_boldStrength = 0;  // pixels added to each stem when the face is emboldened
    bool m_slanted = false;
    int m_underlineOffset = 0;
    int m_underlineThickness = 1;
    int m_strikeOutOffset = 0;
    int m_strikeOutThickness = 1;
    bool m_loaded[256] = {};
    GdiGlyph m_glyphs[256];
};

// The table of font resources. A resource is known by the host path it was added under
// (a ".fot" file stands for the TrueType file it names); GdiAddFontFile gives the number
// of faces of the resource, 0 when the file holds none.
int GdiAddFontFile(const std::string& key, const std::string& fontPath);
bool GdiRemoveFontFile(const std::string& key);
// Whether the file holds at least one face.
bool GdiIsFontFile(const std::string& hostPath);
