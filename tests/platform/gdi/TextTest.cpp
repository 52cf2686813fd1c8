#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "TextReference.h"
#include "platform/gdi/Dc.h"

namespace {

const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kLiberation[] = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

std::string FamilyOf(const std::string& file)
{
    if (file == kDejaVu)
        return "DejaVu Sans";
    if (file == kLiberation)
        return "Liberation Sans";
    return std::string();
}

HFONT MakeFont(const std::string& face, int height, int quality = ANTIALIASED_QUALITY, int weight = FW_NORMAL,
               bool italic = false, bool underline = false)
{
    return CreateFontA(height, 0, 0, 0, weight, italic, underline, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS,
                       CLIP_DEFAULT_PRECIS, quality, DEFAULT_PITCH, face.c_str());
}

// A font selected into a DC for the scope; deleted afterwards.
class Selected {
public:
    Selected(HDC dc, HFONT font) : m_dc(dc), m_font(font), m_old(SelectObject(dc, font)) {}
    ~Selected()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

void Fill(TestDib& d, DWORD value)
{
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            std::memcpy(d.Row(y) + 4 * x, &value, 4);
}

// The pixels whose colour differs from the background, inside their bounding box.
struct Ink {
    int left = 0, top = 0, width = 0, height = 0;
    std::string bits;
    int count = 0;
};

Ink InkOf(const TestDib& d, DWORD background)
{
    Ink ink;
    int l = d.width, t = d.height, r = -1, b = -1;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            if ((d.Get(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
                ++ink.count;
            }
    if (r < 0)
        return ink;
    ink.left = l;
    ink.top = t;
    ink.width = r - l + 1;
    ink.height = b - t + 1;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            ink.bits += (d.Get(x, y) & 0xFFFFFF) != (background & 0xFFFFFF) ? '1' : '0';
    return ink;
}

bool SamePixels(const TestDib& a, const TestDib& b)
{
    return std::memcmp(a.bits, b.bits, size_t(a.stride) * size_t(a.height)) == 0;
}

std::string TextFace(HDC dc)
{
    char name[64] = {};
    GetTextFaceA(dc, sizeof name, name);
    return name;
}

}  // namespace

TEST(Text, ExtentsAreTheSumOfFreeTypeAdvancesForEachQuality)
{
    TestDib dib(8, 8, 32);
    for (const TextWidth& c : kTextWidths) {
        for (int quality : {ANTIALIASED_QUALITY, NONANTIALIASED_QUALITY}) {
            Selected font(dib.dc, MakeFont(FamilyOf(c.file), -c.em, quality));
            SIZE size;
            ASSERT_TRUE(GetTextExtentPoint32A(dib.dc, c.text, int(std::strlen(c.text)), &size));
            EXPECT_EQ(size.cx, quality == ANTIALIASED_QUALITY ? c.width : c.monoWidth)
                << c.file << " " << c.em << " \"" << c.text << "\" quality " << quality;
            TEXTMETRICA tm;
            GetTextMetricsA(dib.dc, &tm);
            EXPECT_EQ(size.cy, tm.tmHeight);
        }
    }
}

TEST(Text, MetricsFollowTheFaceTablesForCellAndCharacterHeights)
{
    TestDib dib(8, 8, 32);
    for (const FaceTables& f : kFaceTables) {
        double cell = f.winAscent + f.winDescent;
        for (int height : {-12, -36, 20, 48}) {
            Selected font(dib.dc, MakeFont(FamilyOf(f.file), height));
            TEXTMETRICA tm;
            ASSERT_TRUE(GetTextMetricsA(dib.dc, &tm));
            double scale = height > 0 ? height / cell : -height / double(f.upem);
            long em = std::lround(f.upem * scale);
            long ascent = std::lround(f.winAscent * scale);
            long descent = height > 0 ? height - ascent : std::lround(f.winDescent * scale);
            EXPECT_EQ(tm.tmAscent, ascent) << f.file << " " << height;
            EXPECT_EQ(tm.tmDescent, descent) << f.file << " " << height;
            EXPECT_EQ(tm.tmHeight, ascent + descent);
            EXPECT_EQ(tm.tmInternalLeading, ascent + descent - em);
            double gap = f.lineGap - (cell - (f.ascender - f.descender));
            EXPECT_EQ(tm.tmExternalLeading, gap > 0 ? std::lround(gap * scale) : 0);
            EXPECT_EQ(tm.tmAveCharWidth, std::lround(f.averageWidth * scale));
            EXPECT_EQ(tm.tmPitchAndFamily & TMPF_TRUETYPE, TMPF_TRUETYPE);
        }
    }
}

TEST(Text, FacesAreFoundByFamilyNameWithoutRegardToCaseElseTheDefaultFace)
{
    TestDib dib(8, 8, 32);
    struct Case {
        const char* asked;
        BYTE pitch;
        const char* face;
    };
    const Case cases[] = {
        {"DejaVu Sans", DEFAULT_PITCH, "DejaVu Sans"},
        {"dejavu SANS", DEFAULT_PITCH, "DejaVu Sans"},
        {"No Such Face", DEFAULT_PITCH, "Liberation Sans"},
        {"", DEFAULT_PITCH, "Liberation Sans"},
        {"No Such Face", FIXED_PITCH, "Liberation Mono"},
        {"No Such Face", FF_ROMAN, "Liberation Serif"},
    };
    for (const Case& c : cases) {
        HFONT f = CreateFontA(-20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, c.pitch, c.asked);
        Selected font(dib.dc, f);
        EXPECT_EQ(TextFace(dib.dc), c.face) << c.asked;
    }
    LOGFONTA lf;
    HFONT f = MakeFont("Some Face", -20);
    ASSERT_EQ(GetObject(f, sizeof lf, &lf), int(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, "Some Face");
    EXPECT_EQ(lf.lfHeight, -20);
    DeleteObject(f);
}

TEST(Text, TheFacesOfAFamilyServeWeightAndSlantAndAreEmboldenedWhenMissing)
{
    TestDib dib(8, 8, 32);
    SIZE regular, bold;
    {
        Selected font(dib.dc, MakeFont("DejaVu Sans", -30));
        GetTextExtentPoint32A(dib.dc, "mmmm", 4, &regular);
    }
    {
        // DejaVu Sans has a bold face of its own.
        Selected font(dib.dc, MakeFont("DejaVu Sans", -30, ANTIALIASED_QUALITY, FW_BOLD));
        TEXTMETRICA tm;
        GetTextMetricsA(dib.dc, &tm);
        EXPECT_EQ(tm.tmWeight, FW_BOLD);
        GetTextExtentPoint32A(dib.dc, "mmmm", 4, &bold);
        EXPECT_GT(bold.cx, regular.cx);
    }
    // A family with one regular face only: the bold is drawn thicker, one stroke wider
    // per character.
    const char narrow[] = "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf";
    ASSERT_EQ(AddFontResourceA(narrow), 1);
    SIZE thin, thick;
    Ink thinInk, thickInk;
    for (int weight : {FW_NORMAL, FW_BOLD}) {
        TestDib canvas(200, 60, 32);
        Fill(canvas, 0x00FFFFFF);
        Selected font(canvas.dc, MakeFont("Liberation Sans Narrow", -30, NONANTIALIASED_QUALITY, weight));
        EXPECT_EQ(TextFace(canvas.dc), "Liberation Sans Narrow");
        SIZE& size = weight == FW_BOLD ? thick : thin;
        GetTextExtentPoint32A(canvas.dc, "mmmm", 4, &size);
        TextOutA(canvas.dc, 10, 10, "mmmm", 4);
        (weight == FW_BOLD ? thickInk : thinInk) = InkOf(canvas, 0x00FFFFFF);
    }
    int strength = (30 + 16) / 32;
    EXPECT_EQ(thick.cx, thin.cx + 4 * strength);
    EXPECT_GT(thickInk.count, thinInk.count + thinInk.height);
    EXPECT_TRUE(RemoveFontResourceA(narrow));
}

TEST(Text, OnlyTheColourBytesAreWrittenAndQualityChoosesOneBitOrBlending)
{
    for (int quality : {NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY}) {
        TestDib dib(160, 50, 32);
        Fill(dib, 0x3C102030);
        Selected font(dib.dc, MakeFont("DejaVu Sans", -30, quality));
        SetBkMode(dib.dc, TRANSPARENT);
        SetTextColor(dib.dc, RGB(250, 200, 150));
        TextOutA(dib.dc, 5, 5, "Quality", 7);
        int text = 0, between = 0;
        for (int y = 0; y < dib.height; ++y)
            for (int x = 0; x < dib.width; ++x) {
                DWORD v = dib.Get(x, y);
                ASSERT_EQ(v >> 24, 0x3Cu) << x << "," << y;
                DWORD rgb = v & 0xFFFFFF;
                if (rgb == 0x102030)
                    continue;
                if (rgb == 0xFAC896) {
                    ++text;
                    continue;
                }
                ++between;
                // A blended pixel lies between the background and the text colour.
                int r = int(rgb >> 16), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
                EXPECT_TRUE(r >= 0x10 && r <= 250 && g >= 0x20 && g <= 200 && b >= 0x30 && b <= 150);
            }
        EXPECT_GT(text, 50);
        if (quality == NONANTIALIASED_QUALITY)
            EXPECT_EQ(between, 0);
        else
            EXPECT_GT(between, 20);
    }
}

TEST(Text, Windows1252CharactersAreDrawnFromTheirOwnGlyphs)
{
    std::string eBits;
    for (const GlyphBits& g : kGlyphBits) {
        TestDib dib(g.em * 3, g.em * 3, 32);
        Fill(dib, 0x00FFFFFF);
        Selected font(dib.dc, MakeFont(FamilyOf(g.file), -g.em, NONANTIALIASED_QUALITY));
        SetBkMode(dib.dc, TRANSPARENT);
        char c = char(g.c);
        TextOutA(dib.dc, g.em, g.em, &c, 1);
        Ink ink = InkOf(dib, 0x00FFFFFF);
        EXPECT_EQ(ink.width, g.width) << g.file << " 0x" << std::hex << int(g.c);
        EXPECT_EQ(ink.height, g.height) << g.file << " 0x" << std::hex << int(g.c);
        EXPECT_EQ(ink.bits, g.bits) << g.file << " 0x" << std::hex << int(g.c);
        if (g.c == 'e')
            eBits = ink.bits;
        else
            EXPECT_NE(ink.bits, eBits);
    }
}

TEST(Text, AlignmentPlacesThePointOnTheText)
{
    TestDib reference(200, 100, 32);
    Fill(reference, 0x00FFFFFF);
    Selected font(reference.dc, MakeFont("DejaVu Sans", -24));
    SetBkMode(reference.dc, TRANSPARENT);
    TEXTMETRICA tm;
    GetTextMetricsA(reference.dc, &tm);
    SIZE size;
    GetTextExtentPoint32A(reference.dc, "Align", 5, &size);
    TextOutA(reference.dc, 40, 30, "Align", 5);

    struct Case {
        UINT align;
        int x, y;
    };
    const Case cases[] = {
        {TA_RIGHT | TA_TOP, 40 + int(size.cx), 30},
        {TA_CENTER | TA_TOP, 40 + int(size.cx) / 2, 30},
        {TA_LEFT | TA_BASELINE, 40, 30 + int(tm.tmAscent)},
        {TA_LEFT | TA_BOTTOM, 40, 30 + int(tm.tmHeight)},
    };
    for (const Case& c : cases) {
        TestDib dib(200, 100, 32);
        Fill(dib, 0x00FFFFFF);
        Selected other(dib.dc, MakeFont("DejaVu Sans", -24));
        SetBkMode(dib.dc, TRANSPARENT);
        SetTextAlign(dib.dc, c.align);
        EXPECT_EQ(GetTextAlign(dib.dc), c.align);
        TextOutA(dib.dc, c.x, c.y, "Align", 5);
        EXPECT_TRUE(SamePixels(dib, reference)) << c.align;
    }

    // The current position: the text starts there and the position moves past it.
    TestDib dib(200, 100, 32);
    Fill(dib, 0x00FFFFFF);
    Selected other(dib.dc, MakeFont("DejaVu Sans", -24));
    SetBkMode(dib.dc, TRANSPARENT);
    SetTextAlign(dib.dc, TA_UPDATECP);
    MoveToEx(dib.dc, 40, 30, nullptr);
    TextOutA(dib.dc, 0, 0, "Align", 5);
    EXPECT_TRUE(SamePixels(dib, reference));
    POINT p;
    GetCurrentPositionEx(dib.dc, &p);
    EXPECT_EQ(p.x, 40 + size.cx);
    EXPECT_EQ(p.y, 30);
}

TEST(Text, OpaqueModeFillsTheTextCellWithTheBackgroundColour)
{
    TestDib dib(120, 60, 32);
    Fill(dib, 0x00FFFFFF);
    Selected font(dib.dc, MakeFont("DejaVu Sans", -20));
    EXPECT_EQ(GetBkMode(dib.dc), OPAQUE);
    EXPECT_EQ(GetBkColor(dib.dc), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(dib.dc), RGB(0, 0, 0));
    SetBkColor(dib.dc, RGB(0, 0, 255));
    TextOutA(dib.dc, 10, 5, "ab", 2);
    SIZE size;
    GetTextExtentPoint32A(dib.dc, "ab", 2, &size);
    Ink ink = InkOf(dib, 0x00FFFFFF);
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 5);
    EXPECT_EQ(ink.width, size.cx);
    EXPECT_EQ(ink.height, size.cy);
    EXPECT_EQ(ink.count, size.cx * size.cy);
    EXPECT_EQ(dib.Get(10, 5) & 0xFFFFFF, 0x0000FFu);
}

TEST(Text, UnderlinedFontsDrawALineUnderTheRun)
{
    TestDib plain(120, 60, 32), lined(120, 60, 32);
    SIZE size;
    for (TestDib* d : {&plain, &lined}) {
        Fill(*d, 0x00FFFFFF);
        Selected font(d->dc, MakeFont("DejaVu Sans", -20, NONANTIALIASED_QUALITY, FW_NORMAL, false, d == &lined));
        SetBkMode(d->dc, TRANSPARENT);
        TextOutA(d->dc, 10, 10, "ogo", 3);
        GetTextExtentPoint32A(d->dc, "ogo", 3, &size);
    }
    Ink a = InkOf(plain, 0x00FFFFFF), b = InkOf(lined, 0x00FFFFFF);
    EXPECT_GT(b.count, a.count);
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.width, size.cx);
}

namespace {

int WidthOf(const char* file, int em, const char* text)
{
    for (const TextWidth& c : kTextWidths)
        if (std::strcmp(c.file, file) == 0 && c.em == em && std::strcmp(c.text, text) == 0)
            return c.width;
    ADD_FAILURE() << "no reference for " << text;
    return 0;
}

RECT Calc(HDC dc, const char* text, RECT box, UINT format, int* height = nullptr)
{
    int h = DrawTextA(dc, text, -1, &box, format | DT_CALCRECT);
    if (height)
        *height = h;
    return box;
}

}  // namespace

TEST(TextLayout, CalcRectMeasuresLinesBrokenBetweenWords)
{
    TestDib dib(8, 8, 32);
    Selected font(dib.dc, MakeFont("DejaVu Sans", -18));
    TEXTMETRICA tm;
    GetTextMetricsA(dib.dc, &tm);
    int h = tm.tmHeight;
    int aaabbb = WidthOf(kDejaVu, 18, "aaa bbb"), bbbccc = WidthOf(kDejaVu, 18, "bbb ccc");
    int aaa = WidthOf(kDejaVu, 18, "aaa"), bbb = WidthOf(kDejaVu, 18, "bbb"), ccc = WidthOf(kDejaVu, 18, "ccc");
    int all = WidthOf(kDejaVu, 18, "aaa bbb ccc");
    int pair = std::min(aaabbb, bbbccc);  // narrower than this, no two words share a line
    struct Case {
        const char* text;
        int boxWidth;
        UINT format;
        int width, lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 1000, DT_SINGLELINE, all, 1},
        {"aaa bbb ccc", 10, DT_SINGLELINE, all, 1},
        {"aaa bbb ccc", all, DT_WORDBREAK, all, 1},
        {"aaa bbb ccc", aaabbb, DT_WORDBREAK, std::max(aaabbb, ccc), 2},
        {"aaa bbb ccc", pair - 1, DT_WORDBREAK, std::max({aaa, bbb, ccc}), 3},
        {"aaa bbb ccc", pair - 1, DT_WORDBREAK | DT_CENTER | DT_NOCLIP, std::max({aaa, bbb, ccc}), 3},
        {"aaa  bbb ccc", bbbccc, DT_WORDBREAK, std::max(aaa, bbbccc), 2},  // spaces at a break vanish
        {"aaa\nbbb ccc", 1000, DT_WORDBREAK, bbbccc, 2},
        {"aaa\r\nbbb\rccc", 1000, 0, std::max({aaa, bbb, ccc}), 3},
        {"aaa\r\nbbb", 1000, DT_SINGLELINE, aaa + bbb, 1},
        {"aaa\n\nbbb", 1000, 0, std::max(aaa, bbb), 3},
        {"aaabbbccc", 20, DT_WORDBREAK, aaa + bbb + ccc, 1},  // a long word overflows its line
        {"", 1000, DT_WORDBREAK, 0, 1},
    };
    for (const Case& c : cases) {
        int height = 0;
        RECT r = Calc(dib.dc, c.text, {7, 9, 7 + c.boxWidth, 19}, c.format, &height);
        EXPECT_EQ(r.left, 7);
        EXPECT_EQ(r.top, 9);
        EXPECT_EQ(r.right - r.left, c.width) << "\"" << c.text << "\" in " << c.boxWidth;
        EXPECT_EQ(r.bottom - r.top, c.lines * h) << "\"" << c.text << "\" in " << c.boxWidth;
        EXPECT_EQ(height, c.lines * h);
    }
}

TEST(TextLayout, EditControlCutsWordsTooLongForALine)
{
    TestDib dib(8, 8, 32);
    Selected font(dib.dc, MakeFont("DejaVu Sans", -18));
    int aaa = WidthOf(kDejaVu, 18, "aaa");
    TEXTMETRICA tm;
    GetTextMetricsA(dib.dc, &tm);
    RECT r = Calc(dib.dc, "aaaaaaaaa", {0, 0, aaa, 10}, DT_WORDBREAK | DT_EDITCONTROL);
    EXPECT_EQ(r.right, aaa);
    EXPECT_EQ(r.bottom, 3 * tm.tmHeight);
    // Narrower than one character: one character per line.
    r = Calc(dib.dc, "aaa", {0, 0, 1, 10}, DT_WORDBREAK | DT_EDITCONTROL);
    EXPECT_EQ(r.bottom, 3 * tm.tmHeight);
}

TEST(TextLayout, ExternalLeadingIsAddedToEachLine)
{
    TestDib dib(8, 8, 32);
    Selected font(dib.dc, MakeFont("Liberation Sans", 48));
    TEXTMETRICA tm;
    GetTextMetricsA(dib.dc, &tm);
    ASSERT_GT(tm.tmExternalLeading, 0);
    RECT r = Calc(dib.dc, "aaa\nbbb", {0, 0, 1000, 0}, DT_EXTERNALLEADING);
    EXPECT_EQ(r.bottom, 2 * (tm.tmHeight + tm.tmExternalLeading));
    r = Calc(dib.dc, "aaa\nbbb", {0, 0, 1000, 0}, 0);
    EXPECT_EQ(r.bottom, 2 * tm.tmHeight);
}

TEST(TextLayout, PositionsLinesAsTextOutWouldByTheFormat)
{
    const RECT box = {20, 10, 180, 90};
    struct Case {
        UINT format;
        const char* text;
    };
    const Case cases[] = {
        {DT_LEFT | DT_TOP | DT_SINGLELINE, "Hello"},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, "Hello"},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, "Hello"},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_EXTERNALLEADING, "Wo"},
        {DT_CENTER | DT_WORDBREAK, "aaa bbb ccc"},
    };
    for (const Case& c : cases) {
        TestDib drawn(200, 100, 32), expected(200, 100, 32);
        Fill(drawn, 0x00FFFFFF);
        Fill(expected, 0x00FFFFFF);
        Selected a(drawn.dc, MakeFont("DejaVu Sans", -18));
        Selected b(expected.dc, MakeFont("DejaVu Sans", -18));
        SetBkMode(drawn.dc, TRANSPARENT);
        SetBkMode(expected.dc, TRANSPARENT);
        TEXTMETRICA tm;
        GetTextMetricsA(expected.dc, &tm);
        int h = tm.tmHeight, boxW = box.right - box.left, boxH = box.bottom - box.top;

        RECT r = box;
        int result = DrawTextA(drawn.dc, c.text, -1, &r, c.format);
        if (c.format & DT_WORDBREAK) {
            // "aaa bbb ccc" fits the box on one line.
            int w = WidthOf(kDejaVu, 18, "aaa bbb ccc");
            TextOutA(expected.dc, box.left + (boxW - w) / 2, box.top, c.text, int(std::strlen(c.text)));
            EXPECT_EQ(result, h);
        } else {
            int w = WidthOf(kDejaVu, 18, c.text);
            int x = box.left, y = box.top;
            if (c.format & DT_CENTER)
                x = box.left + (boxW - w) / 2;
            if (c.format & DT_RIGHT)
                x = box.right - w;
            if (c.format & DT_VCENTER)
                y = box.top + (boxH - h) / 2;
            if (c.format & DT_BOTTOM)
                y = box.bottom - h;
            TextOutA(expected.dc, x, y, c.text, int(std::strlen(c.text)));
            EXPECT_EQ(result, (c.format & (DT_VCENTER | DT_BOTTOM)) ? y - box.top + h : h) << c.format;
        }
        EXPECT_TRUE(SamePixels(drawn, expected)) << c.format;
    }
}

TEST(TextLayout, ClipsToTheRectangleUnlessNoClip)
{
    for (UINT format : {UINT(DT_SINGLELINE), UINT(DT_SINGLELINE | DT_NOCLIP)}) {
        TestDib dib(200, 80, 32);
        Fill(dib, 0x00FFFFFF);
        Selected font(dib.dc, MakeFont("DejaVu Sans", -40));
        SetBkMode(dib.dc, TRANSPARENT);
        RECT r = {30, 20, 60, 40};  // smaller than the text every way
        DrawTextA(dib.dc, "Wide", -1, &r, format);
        Ink ink = InkOf(dib, 0x00FFFFFF);
        ASSERT_GT(ink.count, 0);
        bool outside = ink.left < 30 || ink.top < 20 || ink.left + ink.width > 60 || ink.top + ink.height > 40;
        EXPECT_EQ(outside, (format & DT_NOCLIP) != 0) << format;
    }
}

TEST(TextLayout, EditControlLeavesOutALastLineThatWouldNotShowWhole)
{
    TestDib both(200, 120, 32), first(200, 120, 32);
    for (TestDib* d : {&both, &first}) {
        Fill(*d, 0x00FFFFFF);
        SelectObject(d->dc, MakeFont("DejaVu Sans", -18));
        SetBkMode(d->dc, TRANSPARENT);
    }
    TEXTMETRICA tm;
    GetTextMetricsA(both.dc, &tm);
    RECT r = {10, 10, 190, 10 + tm.tmHeight + tm.tmHeight / 2};
    DrawTextA(both.dc, "aaa\nbbb", -1, &r, DT_NOCLIP | DT_EDITCONTROL);
    RECT r2 = r;
    DrawTextA(first.dc, "aaa", -1, &r2, DT_NOCLIP);
    EXPECT_TRUE(SamePixels(both, first));
    for (TestDib* d : {&both, &first})
        DeleteObject(SelectObject(d->dc, GetStockObject(SYSTEM_FONT)));
}

TEST(TextLayout, PrefixesUnderlineTheNextCharacterUnlessNoPrefix)
{
    TestDib dib(8, 8, 32);
    Selected font(dib.dc, MakeFont("DejaVu Sans", -18));
    int a = WidthOf(kDejaVu, 18, "A"), amp = WidthOf(kDejaVu, 18, "&");
    EXPECT_EQ(Calc(dib.dc, "&A", {0, 0, 100, 0}, DT_SINGLELINE).right, a);
    EXPECT_EQ(Calc(dib.dc, "&&", {0, 0, 100, 0}, DT_SINGLELINE).right, amp);
    EXPECT_EQ(Calc(dib.dc, "&A", {0, 0, 100, 0}, DT_SINGLELINE | DT_NOPREFIX).right, amp + a);

    TestDib marked(100, 40, 32), plain(100, 40, 32);
    for (TestDib* d : {&marked, &plain}) {
        Fill(*d, 0x00FFFFFF);
        SelectObject(d->dc, MakeFont("DejaVu Sans", -18, NONANTIALIASED_QUALITY));
        SetBkMode(d->dc, TRANSPARENT);
        RECT r = {5, 5, 95, 35};
        DrawTextA(d->dc, d == &marked ? "&AA" : "AA", -1, &r, DT_SINGLELINE);
    }
    Ink m = InkOf(marked, 0x00FFFFFF), p = InkOf(plain, 0x00FFFFFF);
    EXPECT_GT(m.count, p.count);
    EXPECT_GT(m.top + m.height, p.top + p.height);  // the line lies below the letters
    for (TestDib* d : {&marked, &plain})
        DeleteObject(SelectObject(d->dc, GetStockObject(SYSTEM_FONT)));
}

TEST(Text, ADcStartsWithTheSystemFont)
{
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    SIZE size;
    EXPECT_TRUE(GetTextExtentPoint32A(dc, "x", 1, &size));
    EXPECT_GT(size.cx, 0);
    // Drawing into the 1 x 1 monochrome bitmap a DC starts with is harmless.
    EXPECT_TRUE(TextOutA(dc, 0, 0, "x", 1));
    DeleteDC(dc);
}

TEST(Text, FontDataReadsTheFacesTables)
{
    TestDib dib(8, 8, 32);
    Selected font(dib.dc, MakeFont("DejaVu Sans", -18));
    const DWORD head = 'h' | 'e' << 8 | 'a' << 16 | 'd' << 24;
    EXPECT_EQ(GetFontData(dib.dc, head, 0, nullptr, 0), 54u);
    BYTE bytes[4];
    ASSERT_EQ(GetFontData(dib.dc, head, 12, bytes, 4), 4u);
    EXPECT_EQ(bytes[0], 0x5F);  // the head table's magic number 0x5F0F3CF5
    EXPECT_EQ(bytes[3], 0xF5);
    EXPECT_EQ(GetFontData(dib.dc, 'z' | 'z' << 8 | 'z' << 16 | 'z' << 24, 0, nullptr, 0), GDI_ERROR);
    FILE* f = std::fopen(kDejaVu, "rb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fclose(f);
    EXPECT_EQ(GetFontData(dib.dc, 0, 0, nullptr, 0), DWORD(size));
}

TEST(TextClasses, FontsSelectThroughTheDeviceContextObject)
{
    TestDib dib(100, 40, 32);
    CDC dc;
    dc.Attach(dib.dc);
    CFont font;
    LOGFONTA lf = {};
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFont* old = dc.SelectObject(&font);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_hObject, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.GetCurrentFont(), &font);
    EXPECT_EQ(CFont::FromHandle(font), &font);
    CString face;
    dc.GetTextFace(face);
    EXPECT_EQ(face, CString("DejaVu Sans"));
    EXPECT_EQ(dc.GetTextExtent(CString("Hello")), dc.GetTextExtent("Hello", 5));
    CRect box(0, 0, 100, 40);
    EXPECT_GT(dc.DrawText(CString("Hi"), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
    EXPECT_EQ(dc.SelectObject(old), &font);
    // The lasting wrapper of a stock font never deletes it.
    EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), DWORD(OBJ_FONT));
    EXPECT_EQ(CDC::FromHandle(dib.dc), &dc);
    dc.Detach();
    CDC* lasting = CDC::FromHandle(dib.dc);
    EXPECT_NE(lasting, &dc);
    EXPECT_EQ(lasting->m_hDC, dib.dc);
}
