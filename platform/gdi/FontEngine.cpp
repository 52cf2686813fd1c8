// Font resources, face matching, metrics and glyphs over FreeType.
#include "platform/gdi/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/DeviceContext.h"
#include "platform/win/CodePage.h"

// One face of a font file and the names it answers to.
struct GdiFaceFile {
    std::string path;
    long index = 0;
    std::string familyName;             // as shown, Windows-1252
    std::vector<std::string> families;  // lower case
    std::vector<std::string> fullNames;  // lower case
    int weight = FW_NORMAL;
    bool italic = false;
    bool fixedPitch = false;
    FT_Face face = nullptr;  // opened on first use

    ~GdiFaceFile()
    {
        if (face)
            FT_Done_Face(face);
    }
};

namespace {

// Kept to the very end: fonts in static storage may be deleted after it would go.
std::mutex& FontLock()
{
    static std::mutex* s_lock = new std::mutex;
    return *s_lock;
}

// More faces than this in one file is not a font collection anyone ships.
const long kMaxFacesPerFile = 64;
const int kMaxPixels = 2048;
const long kMaxGlyphPixels = 8192;

FT_Library Library()
{
    static FT_Library s_library = [] {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library))
            library = nullptr;
        return library;
    }();
    return s_library;
}

std::string Lower(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = char(Cp1252ToLower((unsigned char)c));
    return out;
}

void AddName(std::vector<std::string>& names, const std::string& name)
{
    if (name.empty())
        return;
    std::string key = Lower(name);
    if (std::find(names.begin(), names.end(), key) == names.end())
        names.push_back(key);
}

// A name record in Windows-1252: UTF-16 big-endian on the Unicode and Windows platforms,
// single bytes (ASCII kept) on the Macintosh one.
std::string DecodeName(const FT_SfntName& name)
{
    std::u32string text;
    if (name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE) {
        for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
            char32_t unit = char32_t(name.string[i]) << 8 | name.string[i + 1];
            if (unit >= 0xD800 && unit <= 0xDFFF)
                unit = U'?';
            text.push_back(unit);
        }
    } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN) {
        for (FT_UInt i = 0; i < name.string_len; ++i)
            text.push_back(name.string[i] < 0x80 ? char32_t(name.string[i]) : U'?');
    } else {
        return std::string();
    }
    std::string out = UnicodeToCp1252(text);
    out.erase(std::remove(out.begin(), out.end(), '\0'), out.end());
    return out;
}

void SelectCharmap(FT_Face face)
{
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE))
        FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
}

std::shared_ptr<GdiFaceFile> DescribeFace(FT_Face face, const std::string& path, long index)
{
    auto file = std::make_shared<GdiFaceFile>();
    file->path = path;
    file->index = index;
    if (face->family_name) {
        file->familyName = Utf8ToCp1252(face->family_name);
        AddName(file->families, file->familyName);
    }
    FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name))
            continue;
        if (name.name_id == TT_NAME_ID_FONT_FAMILY) {
            std::string text = DecodeName(name);
            if (file->familyName.empty())
                file->familyName = text;
            AddName(file->families, text);
        } else if (name.name_id == TT_NAME_ID_FULL_NAME) {
            AddName(file->fullNames, DecodeName(name));
        }
    }
    TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF) {
        int weight = os2->usWeightClass;
        if (weight >= 1 && weight <= 9)
            weight *= 100;
        file->weight = weight >= 1 && weight <= 1000 ? weight : FW_NORMAL;
        file->italic = (os2->fsSelection & 0x201) != 0;
    } else {
        file->weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
    }
    file->italic = file->italic || (face->style_flags & FT_STYLE_FLAG_ITALIC);
    file->fixedPitch = FT_IS_FIXED_WIDTH(face);
    return file;
}

// Every scalable face of a file, described and closed again.
std::vector<std::shared_ptr<GdiFaceFile>> LoadFaces(const std::string& path)
{
    std::vector<std::shared_ptr<GdiFaceFile>> faces;
    FT_Library library = Library();
    FT_Face probe = nullptr;
    if (!library || FT_New_Face(library, path.c_str(), -1, &probe))
        return faces;
    long count = std::min<long>(probe->num_faces, kMaxFacesPerFile);
    FT_Done_Face(probe);
    for (long i = 0; i < count; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), i, &face))
            continue;
        if (FT_IS_SCALABLE(face) && face->units_per_EM > 0 && face->num_glyphs > 0)
            faces.push_back(DescribeFace(face, path, i));
        FT_Done_Face(face);
    }
    return faces;
}

FT_Face OpenFace(GdiFaceFile& file)
{
    if (!file.face) {
        FT_Library library = Library();
        if (!library || FT_New_Face(library, file.path.c_str(), file.index, &file.face)) {
            file.face = nullptr;
            return nullptr;
        }
        SelectCharmap(file.face);
    }
    return file.face;
}

struct Resource {
    std::string key;
    int count = 0;
    std::vector<std::shared_ptr<GdiFaceFile>> faces;
};

std::vector<Resource>& Resources()
{
    static std::vector<Resource> s_resources;
    return s_resources;
}

// The system's faces that stand in for faces not found: the families of Debian's free
// fonts in their usual places.
std::vector<std::shared_ptr<GdiFaceFile>>& SystemFaces()
{
    static std::vector<std::shared_ptr<GdiFaceFile>> s_faces = [] {
        const char* const folders[] = {"/usr/share/fonts/truetype/liberation/",
                                       "/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/dejavu/"};
        const char* const files[] = {
            "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
            "LiberationSans-BoldItalic.ttf", "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
            "LiberationSerif-Italic.ttf", "LiberationSerif-BoldItalic.ttf", "LiberationMono-Regular.ttf",
            "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf", "LiberationMono-BoldItalic.ttf",
            "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf",
            "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf",
            "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
            "DejaVuSansMono-BoldOblique.ttf"};
        std::vector<std::shared_ptr<GdiFaceFile>> faces;
        for (const char* folder : folders)
            for (const char* name : files) {
                std::vector<std::shared_ptr<GdiFaceFile>> found = LoadFaces(std::string(folder) + name);
                faces.insert(faces.end(), found.begin(), found.end());
            }
        return faces;
    }();
    return s_faces;
}

bool Named(const std::vector<std::string>& names, const std::string& key)
{
    return std::find(names.begin(), names.end(), key) != names.end();
}

std::vector<std::shared_ptr<GdiFaceFile>> FamilyFaces(const std::string& key)
{
    std::vector<std::shared_ptr<GdiFaceFile>> faces;
    if (key.empty())
        return faces;
    for (const Resource& r : Resources())
        for (const auto& f : r.faces)
            if (Named(f->families, key))
                faces.push_back(f);
    if (!faces.empty())
        return faces;
    for (const auto& f : SystemFaces())
        if (Named(f->families, key))
            faces.push_back(f);
    if (!faces.empty())
        return faces;
    // A full face name ("Family Bold") names that one face.
    for (const Resource& r : Resources())
        for (const auto& f : r.faces)
            if (Named(f->fullNames, key))
                return {f};
    for (const auto& f : SystemFaces())
        if (Named(f->fullNames, key))
            return {f};
    return faces;
}

std::vector<std::shared_ptr<GdiFaceFile>> DefaultFaces(const LOGFONTA& font)
{
    BYTE pitch = font.lfPitchAndFamily & 0x03, family = font.lfPitchAndFamily & 0xF0;
    std::vector<const char*> order;
    if (pitch == FIXED_PITCH || family == FF_MODERN)
        order = {"liberation mono", "dejavu sans mono"};
    else if (family == FF_ROMAN)
        order = {"liberation serif", "dejavu serif"};
    order.push_back("liberation sans");
    order.push_back("dejavu sans");
    for (const char* name : order) {
        std::vector<std::shared_ptr<GdiFaceFile>> faces;
        for (const auto& f : SystemFaces())
            if (Named(f->families, name))
                faces.push_back(f);
        if (!faces.empty())
            return faces;
    }
    if (!SystemFaces().empty())
        return SystemFaces();
    std::vector<std::shared_ptr<GdiFaceFile>> faces;
    for (const Resource& r : Resources())
        faces.insert(faces.end(), r.faces.begin(), r.faces.end());
    return faces;
}

// The face of a family nearest to the asked weight and slant.
std::shared_ptr<GdiFaceFile> Nearest(const std::vector<std::shared_ptr<GdiFaceFile>>& faces, const LOGFONTA& font)
{
    int weight = font.lfWeight > 0 ? int(font.lfWeight) : FW_NORMAL;
    bool italic = font.lfItalic != 0;
    std::shared_ptr<GdiFaceFile> best;
    int bestScore = 0;
    for (const auto& f : faces) {
        int score = std::abs(f->weight - weight) + (f->italic != italic ? 1000 : 0);
        if (!best || score < bestScore) {
            best = f;
            bestScore = score;
        }
    }
    return best;
}

FT_UInt CharIndex(FT_Face face, BYTE c)
{
    if (face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL) {
        FT_UInt index = FT_Get_Char_Index(face, 0xF000u + c);
        return index ? index : FT_Get_Char_Index(face, c);
    }
    if (!face->charmap)
        return 0;
    std::u32string u = Cp1252ToUnicode(std::string(1, char(c)));
    return u.empty() ? 0 : FT_Get_Char_Index(face, FT_ULong(u[0]));
}

LONG Round(double v)
{
    return LONG(std::lround(v));
}

}  // namespace

std::unique_lock<std::mutex> GdiLockFonts()
{
    return std::unique_lock<std::mutex>(FontLock());
}

GdiFont::GdiFont(const LOGFONTA& logFont) : GdiObject(OBJ_FONT), m_logFont(logFont)
{
    m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
}

GdiFont::~GdiFont()
{
    auto lock = GdiLockFonts();
    m_face.reset();
}

GdiFontFace* GdiFont::Face()
{
    if (!m_realised) {
        m_face = GdiFontFace::Realise(m_logFont);
        m_realised = true;
    }
    return m_face.get();
}

std::unique_ptr<GdiFontFace> GdiFontFace::Realise(const LOGFONTA& font)
{
    std::vector<std::shared_ptr<GdiFaceFile>> candidates;
    std::shared_ptr<GdiFaceFile> named = Nearest(FamilyFaces(Lower(font.lfFaceName)), font);
    if (named)
        candidates.push_back(named);
    std::shared_ptr<GdiFaceFile> fallback = Nearest(DefaultFaces(font), font);
    if (fallback && fallback != named)
        candidates.push_back(fallback);

    for (const auto& file : candidates) {
        FT_Face face = OpenFace(*file);
        if (!face)
            continue;
        FT_Size size = nullptr;
        if (FT_New_Size(face, &size))
            continue;
        FT_Activate_Size(size);

        TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        TT_HoriHeader* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        if (os2 && os2->version == 0xFFFF)
            os2 = nullptr;
        double upem = face->units_per_EM;
        double winAscent = face->ascender, winDescent = -face->descender;
        if (os2 && int(os2->usWinAscent) + int(os2->usWinDescent) > 0) {
            winAscent = os2->usWinAscent;
            winDescent = os2->usWinDescent;
        }
        // A damaged face may claim a cell of a few units: a cell height would then realise
        // as an em a hundred times taller, and every glyph as large. Such a cell counts as
        // absent.
        if (winAscent + winDescent < upem / 4) {
            winAscent = upem * 0.8;
            winDescent = upem * 0.2;
        }
        long height = font.lfHeight == 0 ? 16 : font.lfHeight;
        height = std::clamp<long>(height, -kMaxPixels, kMaxPixels);
        double scaleY = height > 0 ? height / (winAscent + winDescent) : -height / upem;
        long ppemY = std::clamp<long>(Round(upem * scaleY), 1, kMaxPixels);
        // Likewise an average width of a sliver of the em would stretch a width request.
        double averageUnits = os2 && os2->xAvgCharWidth >= upem / 16 ? os2->xAvgCharWidth : upem / 2;
        long width = std::min<long>(std::labs(font.lfWidth), kMaxPixels);
        double scaleX = width > 0 ? width / averageUnits : scaleY;
        long ppemX = std::clamp<long>(Round(upem * scaleX), 1, kMaxPixels);
        if (FT_Set_Pixel_Sizes(face, FT_UInt(ppemX), FT_UInt(ppemY))) {
            FT_Done_Size(size);
            continue;
        }

        std::unique_ptr<GdiFontFace> f(new GdiFontFace);
        f->m_file = file;
        f->m_size = size;
        f->m_ppemX = int(ppemX);
        f->m_ppemY = int(ppemY);
        f->m_antialiased = font.lfQuality != NONANTIALIASED_QUALITY;
        int weight = font.lfWeight > 0 ? int(font.lfWeight) : FW_NORMAL;
        if (weight >= FW_SEMIBOLD && file->weight < FW_SEMIBOLD)
            f->m_boldStrength = int(std::max<long>(1, (ppemY + 16) / 32));
        f->m_slanted = font.lfItalic && !file->italic;

        TEXTMETRICA& tm = f->m_metrics;
        tm.tmAscent = Round(winAscent * scaleY);
        tm.tmDescent = height > 0 ? std::max<LONG>(0, LONG(height) - tm.tmAscent) : Round(winDescent * scaleY);
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
        tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - LONG(ppemY));
        if (hhea) {
            double gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
            tm.tmExternalLeading = gap > 0 ? Round(gap * scaleY) : 0;
        }
        tm.tmAveCharWidth = width > 0 ? LONG(width) : Round(averageUnits * scaleY);
        tm.tmMaxCharWidth = Round((face->bbox.xMax - face->bbox.xMin) * scaleX) + f->m_boldStrength;
        tm.tmWeight = f->m_boldStrength ? FW_BOLD : file->weight;
        tm.tmOverhang = 0;
        tm.tmDigitizedAspectX = 96;
        tm.tmDigitizedAspectY = 96;
        tm.tmFirstChar = 0x20;
        tm.tmLastChar = 0xFF;
        tm.tmDefaultChar = 0x1F;
        tm.tmBreakChar = 0x20;
        tm.tmItalic = font.lfItalic ? 1 : 0;
        tm.tmUnderlined = font.lfUnderline ? 1 : 0;
        tm.tmStruckOut = font.lfStrikeOut ? 1 : 0;
        bool symbol = face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL;
        tm.tmCharSet = symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
        BYTE family = font.lfPitchAndFamily & 0xF0;
        if (family == FF_DONTCARE)
            family = file->fixedPitch ? FF_MODERN : FF_SWISS;
        tm.tmPitchAndFamily = BYTE(family | TMPF_TRUETYPE | TMPF_VECTOR | (file->fixedPitch ? 0 : TMPF_FIXED_PITCH));
        if (tm.tmAveCharWidth <= 0)
            tm.tmAveCharWidth = f->Advance('x');

        double thickness = face->underline_thickness > 0 ? face->underline_thickness : upem / 20;
        f->m_underlineThickness = int(std::max<LONG>(1, Round(thickness * scaleY)));
        f->m_underlineOffset = int(-Round(face->underline_position * scaleY)) - f->m_underlineThickness / 2;
        if (f->m_underlineOffset < 1)
            f->m_underlineOffset = 1;
        double strikeSize = os2 && os2->yStrikeoutSize > 0 ? os2->yStrikeoutSize : thickness;
        double strikePosition = os2 && os2->yStrikeoutPosition > 0 ? os2->yStrikeoutPosition : winAscent / 3;
        f->m_strikeOutThickness = int(std::max<LONG>(1, Round(strikeSize * scaleY)));
        f->m_strikeOutOffset = int(-Round(strikePosition * scaleY));
        return f;
    }
    return nullptr;
}

GdiFontFace::~GdiFontFace()
{
    if (m_size)
        FT_Done_Size(static_cast<FT_Size>(m_size));
}

const std::string& GdiFontFace::FamilyName() const
{
    return m_file->familyName;
}

const GdiGlyph& GdiFontFace::Glyph(BYTE c)
{
    if (!m_loaded[c]) {
        LoadGlyph(c, &m_glyphs[c]);
        m_loaded[c] = true;
    }
    return m_glyphs[c];
}

int GdiFontFace::Extent(const char* text, int count)
{
    int width = 0;
    for (int i = 0; i < count; ++i)
        width += Advance(BYTE(text[i]));
    return width;
}

void GdiFontFace::LoadGlyph(BYTE c, GdiGlyph* glyph)
{
    FT_Face face = m_file->face;
    FT_Activate_Size(static_cast<FT_Size>(m_size));
    FT_Int32 flags = m_antialiased ? FT_LOAD_DEFAULT : FT_LOAD_TARGET_MONO;
    if (m_boldStrength || m_slanted)
        flags |= FT_LOAD_NO_BITMAP;
    FT_UInt index = CharIndex(face, c);
    if (FT_Load_Glyph(face, index, flags) && (index == 0 || FT_Load_Glyph(face, 0, flags)))
        return;
    FT_GlyphSlot slot = face->glyph;
    glyph->advance = int((slot->advance.x + 32) >> 6);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (m_boldStrength) {
            // Stems grow by the strength; the glyph keeps its left edge and grows to the right.
            FT_Pos strength = FT_Pos(m_boldStrength) * 64;
            FT_Outline_EmboldenXY(&slot->outline, strength, strength);
            FT_Outline_Translate(&slot->outline, strength / 2, 0);
            glyph->advance += m_boldStrength;
        }
        if (m_slanted) {
            FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    // A damaged face may give a glyph far beyond its size; such a glyph shows nothing.
    // Four ems each way is more than any real glyph, bold and slanted, takes, and keeps
    // a face's 256 glyphs to a bounded amount of rendering.
    long limit = std::min<long>(4 * std::max(m_ppemX, m_ppemY) + 64, kMaxGlyphPixels);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        if ((box.xMax - box.xMin) / 64 > limit || (box.yMax - box.yMin) / 64 > limit)
            return;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, m_antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO))
        return;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer || long(bitmap.width) > limit ||
        long(bitmap.rows) > limit)
        return;
    int width = int(bitmap.width), rows = int(bitmap.rows);
    int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    glyph->coverage.assign(size_t(width) * size_t(rows), 0);
    // The pixel mode is chosen once a row: this loop runs for every pixel of every glyph.
    for (int y = 0; y < rows; ++y) {
        // A negative pitch stores the bottom row first.
        const BYTE* row = bitmap.buffer + size_t(bitmap.pitch < 0 ? rows - 1 - y : y) * size_t(pitch);
        BYTE* out = glyph->coverage.data() + size_t(y) * size_t(width);
        switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
            for (int x = 0; x < width; ++x)
                out[x] = (row[x >> 3] >> (7 - (x & 7)) & 1) ? 255 : 0;
            break;
        case FT_PIXEL_MODE_GRAY:
            if (bitmap.num_grays <= 1 || bitmap.num_grays == 256)
                std::memcpy(out, row, size_t(width));
            else
                for (int x = 0; x < width; ++x)
                    out[x] = BYTE(row[x] * 255 / (bitmap.num_grays - 1));
            break;
        case FT_PIXEL_MODE_BGRA:
            for (int x = 0; x < width; ++x)
                out[x] = row[4 * x + 3];
            break;
        default:
            break;
        }
        if (!m_antialiased)
            for (int x = 0; x < width; ++x)
                out[x] = out[x] >= 128 ? 255 : 0;
    }
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->width = width;
    glyph->rows = rows;
}

DWORD GdiFontFace::FontData(DWORD table, DWORD offset, void* buffer, DWORD size)
{
    FT_Face face = m_file->face;
    FT_ULong tag = table == 0 ? 0
                              : FT_MAKE_TAG(table & 0xFF, table >> 8 & 0xFF, table >> 16 & 0xFF, table >> 24 & 0xFF);
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) || offset > length)
        return GDI_ERROR;
    FT_ULong n = length - offset;
    if (!buffer)
        return DWORD(n);
    if (n > size)
        n = size;
    if (n == 0)
        return 0;
    if (FT_Load_Sfnt_Table(face, tag, FT_Long(offset), static_cast<FT_Byte*>(buffer), &n))
        return GDI_ERROR;
    return DWORD(n);
}

int GdiAddFontFile(const std::string& key, const std::string& fontPath)
{
    for (Resource& r : Resources())
        if (r.key == key) {
            r.count++;
            return int(r.faces.size());
        }
    std::vector<std::shared_ptr<GdiFaceFile>> faces = LoadFaces(fontPath);
    if (faces.empty())
        return 0;
    Resource r;
    r.key = key;
    r.count = 1;
    r.faces = std::move(faces);
    Resources().push_back(std::move(r));
    return int(Resources().back().faces.size());
}

bool GdiRemoveFontFile(const std::string& key)
{
    std::vector<Resource>& resources = Resources();
    for (size_t i = 0; i < resources.size(); ++i)
        if (resources[i].key == key) {
            if (--resources[i].count == 0)
                resources.erase(resources.begin() + std::ptrdiff_t(i));
            return true;
        }
    return false;
}

bool GdiIsFontFile(const std::string& hostPath)
{
    return !LoadFaces(hostPath).empty();
}
