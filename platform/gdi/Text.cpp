// Text attributes, text output and layout, font creation and font resources.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontEngine.h"
#include "platform/win/Files.h"
#include "platform/win/Path.h"

namespace {

// The first line of a font resource file; the lines after it are "hidden=<0|1>" and
// "file=<path of the TrueType file>".
const char kFotSignature[] = "GDI scalable font resource 1";
const size_t kFotMaxSize = 4096;

GdiDeviceContext* DcOf(HDC hdc)
{
    return GdiDeviceContext::FromHandle(hdc);
}

int Length(LPCSTR text, int count)
{
    if (!text)
        return 0;
    return count < 0 ? int(std::strlen(text)) : count;
}

// Where text goes: the pixels and the rectangles it may touch.
struct TextTarget {
    GdiPixels pixels;
    std::vector<RECT> rects;
    DWORD textValue = 0;
    COLORREF textColor = 0;
};

RECT Intersect(const RECT& a, const RECT& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

void FillArea(const TextTarget& target, RECT area, DWORD value)
{
    for (const RECT& clip : target.rects) {
        RECT r = Intersect(area, clip);
        if (r.left >= r.right)
            continue;
        for (LONG y = r.top; y < r.bottom; ++y)
            GdiFillSpan(target.pixels, int(r.left), int(r.right), int(y), value);
    }
}

inline BYTE Mix(BYTE under, BYTE over, int alpha)
{
    return BYTE(under + ((int(over) - int(under)) * alpha + (over >= under ? 127 : -127)) / 255);
}

// One glyph's coverage laid over the pixels; full coverage writes the text colour, partial
// coverage mixes it with the pixel below.
void PutGlyph(const TextTarget& target, const GdiGlyph& glyph, int x, int y)
{
    if (glyph.coverage.empty())
        return;
    RECT box = {x, y, x + glyph.width, y + glyph.rows};
    const GdiPixels& p = target.pixels;
    BYTE tr = GetRValue(target.textColor), tg = GetGValue(target.textColor), tb = GetBValue(target.textColor);
    for (const RECT& clip : target.rects) {
        RECT r = Intersect(box, clip);
        if (r.left >= r.right || r.top >= r.bottom)
            continue;
        for (LONG py = r.top; py < r.bottom; ++py) {
            const BYTE* cover = glyph.coverage.data() + size_t(py - y) * size_t(glyph.width) - x;
            BYTE* row = p.bits + ptrdiff_t(py) * p.pitch;
            for (LONG px = r.left; px < r.right; ++px) {
                int a = cover[px];
                if (a == 0)
                    continue;
                if (p.bitCount == 32 || p.bitCount == 24) {
                    BYTE* q = row + size_t(px) * (p.bitCount / 8);
                    if (a == 255) {
                        q[0] = tb;
                        q[1] = tg;
                        q[2] = tr;
                    } else {
                        q[0] = Mix(q[0], tb, a);
                        q[1] = Mix(q[1], tg, a);
                        q[2] = Mix(q[2], tr, a);
                    }
                    continue;
                }
                if (a == 255) {
                    GdiWriteValue(p, int(px), int(py), target.textValue);
                    continue;
                }
                COLORREF under = GdiReadColor(p, int(px), int(py));
                COLORREF mixed = RGB(Mix(GetRValue(under), tr, a), Mix(GetGValue(under), tg, a),
                                     Mix(GetBValue(under), tb, a));
                GdiWriteValue(p, int(px), int(py), GdiNearestValue(p, mixed));
            }
        }
    }
}

// One run of characters with the top of its cell at top; underlined characters (by
// index) take a line below them.
void DrawRun(const TextTarget& target, GdiDeviceContext* dc, GdiFontFace& face, const char* text, int count, int x,
             int top, const std::vector<int>& underlined)
{
    const TEXTMETRICA& tm = face.Metrics();
    int extent = face.Extent(text, count);
    int baseline = top + int(tm.tmAscent);
    if (dc->m_bkMode == OPAQUE)
        FillArea(target, {x, top, x + extent, top + tm.tmHeight}, GdiNearestValue(target.pixels, dc->m_bkColor));
    int pen = x;
    for (int i = 0; i < count; ++i) {
        const GdiGlyph& g = face.Glyph(BYTE(text[i]));
        PutGlyph(target, g, pen + g.left, baseline - g.top);
        pen += g.advance;
    }
    int lineTop = baseline + face.UnderlineOffset();
    if (dc->m_font->m_logFont.lfUnderline)
        FillArea(target, {x, lineTop, x + extent, lineTop + face.UnderlineThickness()}, target.textValue);
    if (dc->m_font->m_logFont.lfStrikeOut) {
        int strikeTop = baseline + face.StrikeOutOffset();
        FillArea(target, {x, strikeTop, x + extent, strikeTop + face.StrikeOutThickness()}, target.textValue);
    }
    for (int index : underlined) {
        if (index < 0 || index >= count)
            continue;
        int left = x + face.Extent(text, index);
        FillArea(target, {left, lineTop, left + face.Advance(BYTE(text[index])), lineTop + face.UnderlineThickness()},
                 target.textValue);
    }
}

bool OpenTarget(GdiDeviceContext* dc, TextTarget* target)
{
    if (!dc->GetPixels(&target->pixels))
        return false;
    target->rects = dc->DrawableRects(target->pixels);
    target->textColor = dc->m_textColor;
    target->textValue = GdiNearestValue(target->pixels, dc->m_textColor);
    return true;
}

struct Line {
    int start;
    int length;
    int width;
};

bool IsSpace(char c)
{
    return c == ' ';
}

// Lines of one paragraph [start, end) broken between words to fit width.
void BreakParagraph(GdiFontFace& face, const std::string& text, int start, int end, int width, bool editControl,
                    std::vector<Line>& lines)
{
    int s = start;
    bool first = true;
    while (first || s < end) {
        first = false;
        int x = 0, i = s, lastBreak = -1;
        int lineEnd = end;
        for (; i < end; ++i) {
            char c = text[size_t(i)];
            if (IsSpace(c)) {
                if (i > s && !IsSpace(text[size_t(i - 1)]))
                    lastBreak = i;
                x += face.Advance(BYTE(c));
                continue;
            }
            x += face.Advance(BYTE(c));
            if (x <= width)
                continue;
            if (lastBreak >= 0) {
                lineEnd = lastBreak;
            } else if (editControl) {
                // A word wider than the line is cut between characters, one at least.
                lineEnd = i > s ? i : i + 1;
            } else {
                lineEnd = i;
                while (lineEnd < end && !IsSpace(text[size_t(lineEnd)]))
                    ++lineEnd;
            }
            break;
        }
        int trimmed = lineEnd;
        while (trimmed > s && IsSpace(text[size_t(trimmed - 1)]))
            --trimmed;
        lines.push_back({s, trimmed - s, face.Extent(text.data() + s, trimmed - s)});
        s = lineEnd;
        while (s < end && IsSpace(text[size_t(s)]))
            ++s;
        if (lineEnd == end)
            break;
    }
}

std::string HostPath(LPCSTR winPath)
{
    return HostPathFromWin(winPath);
}

bool IsRelative(const std::string& path)
{
    if (path.empty())
        return true;
    if (path[0] == '\\' || path[0] == '/')
        return false;
    return !(path.size() >= 2 && path[1] == ':');
}

// The TrueType file a font resource file names, in Windows form; empty when the file
// is not one of ours.
std::string FotTarget(const std::string& fotHostPath, LPCSTR fotWinPath)
{
    FILE* f = std::fopen(fotHostPath.c_str(), "rb");
    if (!f)
        return std::string();
    std::string data(kFotMaxSize, '\0');
    size_t n = std::fread(&data[0], 1, data.size(), f);
    std::fclose(f);
    data.resize(n);
    std::vector<std::string> lines;
    size_t p = 0;
    while (p < data.size()) {
        size_t e = data.find('\n', p);
        if (e == std::string::npos)
            e = data.size();
        std::string line = data.substr(p, e - p);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        p = e + 1;
    }
    if (lines.empty() || lines[0] != kFotSignature)
        return std::string();
    for (const std::string& line : lines)
        if (line.compare(0, 5, "file=") == 0) {
            std::string target = line.substr(5);
            if (target.empty() || target.find('\0') != std::string::npos)
                return std::string();
            if (IsRelative(target)) {
                // Beside the resource file.
                std::string folder(fotWinPath);
                size_t cut = folder.find_last_of("\\/");
                folder = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
                target = folder + target;
            }
            return target;
        }
    return std::string();
}

}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    GdiDeviceContext* dc = DcOf(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF previous = dc->m_textColor;
    dc->m_textColor = color & 0x00FFFFFF;
    return previous;
}

COLORREF GetTextColor(HDC hdc)
{
    GdiDeviceContext* dc = DcOf(hdc);
    return dc ? dc->m_textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    GdiDeviceContext* dc = DcOf(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF previous = dc->m_bkColor;
    dc->m_bkColor = color & 0x00FFFFFF;
    return previous;
}

COLORREF GetBkColor(HDC hdc)
{
    GdiDeviceContext* dc = DcOf(hdc);
    return dc ? dc->m_bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode)
{
    GdiDeviceContext* dc = DcOf(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int previous = dc->m_bkMode;
    dc->m_bkMode = mode;
    return previous;
}

int GetBkMode(HDC hdc)
{
    GdiDeviceContext* dc = DcOf(hdc);
    return dc ? dc->m_bkMode : 0;
}

UINT SetTextAlign(HDC hdc, UINT align)
{
    GdiDeviceContext* dc = DcOf(hdc);
    if (!dc)
        return GDI_ERROR;
    UINT previous = dc->m_textAlign;
    dc->m_textAlign = align & (TA_UPDATECP | TA_CENTER | TA_BASELINE);
    return previous;
}

UINT GetTextAlign(HDC hdc)
{
    GdiDeviceContext* dc = DcOf(hdc);
    return dc ? dc->m_textAlign : GDI_ERROR;
}

HFONT CreateFontIndirectA(const LOGFONTA* font)
{
    if (!font)
        return nullptr;
    GdiFont* f = new GdiFont(*font);
    return reinterpret_cast<HFONT>(f->Handle());
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face)
{
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strikeOut);
    lf.lfCharSet = BYTE(charSet);
    lf.lfOutPrecision = BYTE(outPrecision);
    lf.lfClipPrecision = BYTE(clipPrecision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitchAndFamily);
    if (face)
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    return CreateFontIndirectA(&lf);
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics)
{
    GdiDeviceContext* dc = DcOf(hdc);
    if (!dc || !metrics)
        return FALSE;
    auto lock = GdiLockFonts();
    GdiFontFace* face = dc->m_font->Face();
    if (!face)
        return FALSE;
    *metrics = face->Metrics();
    return TRUE;
}

int GetTextFaceA(HDC hdc, int size, LPSTR name)
{
    GdiDeviceContext* dc = DcOf(hdc);
    if (!dc)
        return 0;
    auto lock = GdiLockFonts();
    GdiFontFace* face = dc->m_font->Face();
    if (!face)
        return 0;
    const std::string& family = face->FamilyName();
    if (!name)
        return int(family.size()) + 1;
    if (size <= 0)
        return 0;
    size_t n = std::min(family.size(), size_t(size - 1));
    std::memcpy(name, family.data(), n);
    name[n] = '\0';
    return int(n);
}

DWORD GetFontData(HDC hdc, DWORD table, DWORD offset, LPVOID buffer, DWORD size)
{
    GdiDeviceContext* dc = DcOf(hdc);
    if (!dc)
        return GDI_ERROR;
    auto lock = GdiLockFonts();
    GdiFontFace* face = dc->m_font->Face();
    if (!face)
        return GDI_ERROR;
    return face->FontData(table, offset, buffer, size);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size)
{
    GdiDeviceContext* dc = DcOf(hdc);
    if (!dc || !size || count < 0 || (count > 0 && !text))
        return FALSE;
    auto lock = GdiLockFonts();
    GdiFontFace* face = dc->m_font->Face();
    if (!face)
        return FALSE;
    size->cx = face->Extent(text, count);
    size->cy = face->Metrics().tmHeight;
    return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count)
{
    GdiDeviceContext* dc = DcOf(hdc);
    if (!dc || count < 0 || (count > 0 && !text))
        return FALSE;
    auto lock = GdiLockFonts();
    GdiFontFace* face = dc->m_font->Face();
    if (!face)
        return FALSE;
    const TEXTMETRICA& tm = face->Metrics();
    int extent = face->Extent(text, count);
    UINT align = dc->m_textAlign;
    bool updateCp = (align & TA_UPDATECP) != 0;
    if (updateCp) {
        x = dc->m_position.x;
        y = dc->m_position.y;
    }
    int left = x;
    if ((align & TA_CENTER) == TA_CENTER)
        left = x - extent / 2;
    else if (align & TA_RIGHT)
        left = x - extent;
    int top = y;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top = y - int(tm.tmAscent);
    else if (align & TA_BOTTOM)
        top = y - int(tm.tmHeight);
    // A centred run leaves the current position where it is.
    if (updateCp && (align & TA_CENTER) != TA_CENTER)
        dc->m_position.x = (align & TA_RIGHT) ? x - extent : x + extent;
    TextTarget target;
    if (!OpenTarget(dc, &target))
        return TRUE;
    DrawRun(target, dc, *face, text, count, left, top, {});
    return TRUE;
}

int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    GdiDeviceContext* dc = DcOf(hdc);
    if (!dc || !rect || (!text && count != 0))
        return 0;
    int n = Length(text, count);
    // Mnemonic prefixes: "&x" underlines x, "&&" is one "&".
    std::string shown;
    std::vector<int> marks;
    shown.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '&' && !(format & DT_NOPREFIX)) {
            if (i + 1 >= n)
                break;
            c = text[++i];
            if (c != '&')
                marks.push_back(int(shown.size()));
        }
        shown.push_back(c);
    }

    auto lock = GdiLockFonts();
    GdiFontFace* face = dc->m_font->Face();
    if (!face)
        return 0;
    const TEXTMETRICA& tm = face->Metrics();
    int lineHeight = int(tm.tmHeight) + ((format & DT_EXTERNALLEADING) ? int(tm.tmExternalLeading) : 0);
    int boxWidth = int(rect->right - rect->left);

    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
        // Line ends do not break a single line and are not shown.
        std::string joined;
        std::vector<int> joinedMarks;
        for (size_t i = 0, m = 0; i < shown.size(); ++i) {
            while (m < marks.size() && marks[m] < int(i))
                ++m;
            if (shown[i] == '\r' || shown[i] == '\n')
                continue;
            if (m < marks.size() && marks[m] == int(i))
                joinedMarks.push_back(int(joined.size()));
            joined.push_back(shown[i]);
        }
        shown.swap(joined);
        marks.swap(joinedMarks);
        lines.push_back({0, int(shown.size()), face->Extent(shown.data(), int(shown.size()))});
    } else {
        int start = 0, size = int(shown.size());
        for (;;) {
            int end = start;
            while (end < size && shown[size_t(end)] != '\r' && shown[size_t(end)] != '\n')
                ++end;
            if (format & DT_WORDBREAK)
                BreakParagraph(*face, shown, start, end, boxWidth, (format & DT_EDITCONTROL) != 0, lines);
            else
                lines.push_back({start, end - start, face->Extent(shown.data() + start, end - start)});
            if (end >= size)
                break;
            start = end + 1;
            if (shown[size_t(end)] == '\r' && start < size && shown[size_t(start)] == '\n')
                ++start;
        }
    }

    int totalHeight = lineHeight * int(lines.size());
    int y = int(rect->top);
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = int(rect->top) + (int(rect->bottom - rect->top) - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = int(rect->bottom) - lineHeight;
    }
    int result = ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) ? y - int(rect->top) + lineHeight
                                                                                      : totalHeight;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines)
            widest = std::max(widest, l.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + totalHeight;
        return result;
    }

    TextTarget target;
    if (!OpenTarget(dc, &target))
        return result;
    if (!(format & DT_NOCLIP)) {
        std::vector<RECT> inside;
        for (const RECT& r : target.rects) {
            RECT c = Intersect(r, *rect);
            if (c.left < c.right && c.top < c.bottom)
                inside.push_back(c);
        }
        target.rects.swap(inside);
    }
    bool wholeLinesOnly = (format & DT_EDITCONTROL) && !(format & DT_SINGLELINE);
    for (const Line& l : lines) {
        if (wholeLinesOnly && y + int(tm.tmHeight) > rect->bottom)
            break;
        int x = int(rect->left);
        if (format & DT_CENTER)
            x = int(rect->left) + (boxWidth - l.width) / 2;
        else if (format & DT_RIGHT)
            x = int(rect->right) - l.width;
        std::vector<int> lineMarks;
        for (int m : marks)
            if (m >= l.start && m < l.start + l.length)
                lineMarks.push_back(m - l.start);
        DrawRun(target, dc, *face, shown.data() + l.start, l.length, x, y, lineMarks);
        y += lineHeight;
    }
    return result;
}

int AddFontResourceA(LPCSTR path)
{
    if (!path || !*path)
        return 0;
    std::string host = HostPath(path);
    std::string fontPath = host;
    std::string target = FotTarget(host, path);
    if (!target.empty())
        fontPath = HostPathFromWin(target);
    auto lock = GdiLockFonts();
    return GdiAddFontFile(host, fontPath);
}

BOOL RemoveFontResourceA(LPCSTR path)
{
    if (!path || !*path)
        return FALSE;
    std::string host = HostPath(path);
    auto lock = GdiLockFonts();
    return GdiRemoveFontFile(host) ? TRUE : FALSE;
}

BOOL CreateScalableFontResourceA(DWORD hidden, LPCSTR fontResource, LPCSTR fontFile, LPCSTR currentPath)
{
    if (!fontResource || !*fontResource || !fontFile || !*fontFile)
        return FALSE;
    std::string file(fontFile);
    if (currentPath && *currentPath && IsRelative(file)) {
        std::string folder(currentPath);
        if (folder.back() != '\\' && folder.back() != '/')
            folder += '\\';
        file = folder + file;
    }
    if (file.find('\n') != std::string::npos || file.find('\r') != std::string::npos)
        return FALSE;
    // A relative name is found beside the resource file, as AddFontResource reads it.
    std::string check = file;
    if (IsRelative(check)) {
        std::string folder(fontResource);
        size_t cut = folder.find_last_of("\\/");
        check = (cut == std::string::npos ? std::string() : folder.substr(0, cut + 1)) + check;
    }
    {
        auto lock = GdiLockFonts();
        if (!GdiIsFontFile(HostPathFromWin(check)))
            return FALSE;
    }
    FILE* f = WinFopenExclusive(fontResource, false);
    if (!f)
        return FALSE;
    std::string content = std::string(kFotSignature) + "\nhidden=" + (hidden ? "1" : "0") + "\nfile=" + file + "\n";
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        DeleteFileA(fontResource);
    return ok ? TRUE : FALSE;
}
