// DrawText of a paragraph as the lesson subtitles and messages use it (centred, word
// break, no clip, external leading, edit control) into a 1024 x 768 32-bit DIB, next to
// its references in the same run: FreeType loading and rendering the same characters
// on its own (no cache, no drawing), and memcpy of the paragraph's area.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace {

const char kParagraph[] =
    "Look at the little red bus! It goes up the hill and down the street, past the school, the park "
    "and the baker's shop. The children wave at the driver, and the driver waves back. Where does "
    "the bus go next? It stops at the zoo, where a tall giraffe eats green leaves from a tree.";
const char kFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const UINT kFormat = DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_EXTERNALLEADING | DT_EDITCONTROL | DT_MODIFYSTRING;

class Screen {
public:
    explicit Screen(int quality)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 1024;
        info.bmiHeader.biHeight = -768;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        std::memset(m_bits, 0x80, 1024 * 768 * 4);
        m_font = CreateFontA(36, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0, DWORD(quality),
                             0, "DejaVu Sans");
        m_oldFont = SelectObject(m_dc, m_font);
        SetBkMode(m_dc, TRANSPARENT);
        SetTextColor(m_dc, RGB(255, 255, 0));
    }
    ~Screen()
    {
        SelectObject(m_dc, m_oldFont);
        SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_font);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    HDC m_dc;
    void* m_bits = nullptr;

private:
    HBITMAP m_bitmap;
    HFONT m_font;
    HGDIOBJ m_oldBitmap;
    HGDIOBJ m_oldFont;
};

RECT Box()
{
    return RECT{112, 200, 912, 560};
}

void Draw(benchmark::State& state, int quality)
{
    Screen screen(quality);
    RECT measured = Box();
    DrawTextA(screen.m_dc, kParagraph, -1, &measured, kFormat | DT_CALCRECT);
    for (auto _ : state) {
        RECT r = Box();
        DrawTextA(screen.m_dc, kParagraph, -1, &r, kFormat);
        benchmark::DoNotOptimize(screen.m_bits);
    }
    TEXTMETRICA tm;
    GetTextMetricsA(screen.m_dc, &tm);
    state.counters["lines"] = double((measured.bottom - measured.top) / (tm.tmHeight + tm.tmExternalLeading));
    state.SetItemsProcessed(state.iterations() * int64_t(sizeof kParagraph - 1));
}

void DrawTextParagraphBlended(benchmark::State& state)
{
    Draw(state, ANTIALIASED_QUALITY);
}
BENCHMARK(DrawTextParagraphBlended)->Unit(benchmark::kMicrosecond);

void DrawTextParagraphOneBit(benchmark::State& state)
{
    Draw(state, NONANTIALIASED_QUALITY);
}
BENCHMARK(DrawTextParagraphOneBit)->Unit(benchmark::kMicrosecond);

// What the screens do before drawing: measure, centre, draw.
void DrawTextParagraphMeasureAndDraw(benchmark::State& state)
{
    Screen screen(ANTIALIASED_QUALITY);
    for (auto _ : state) {
        RECT r = Box();
        DrawTextA(screen.m_dc, kParagraph, -1, &r, kFormat | DT_CALCRECT);
        int dx = (Box().left + Box().right - r.left - r.right) / 2;
        int dy = (Box().top + Box().bottom - r.top - r.bottom) / 2;
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
        DrawTextA(screen.m_dc, kParagraph, -1, &r, kFormat);
        benchmark::DoNotOptimize(screen.m_bits);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(sizeof kParagraph - 1));
}
BENCHMARK(DrawTextParagraphMeasureAndDraw)->Unit(benchmark::kMicrosecond);

// A font made, realised and measured afresh: the first use of a font on a screen.
void FirstUseOfAFont(benchmark::State& state)
{
    Screen screen(ANTIALIASED_QUALITY);
    for (auto _ : state) {
        HFONT font = CreateFontA(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, ANTIALIASED_QUALITY, 0, "DejaVu Sans");
        HGDIOBJ old = SelectObject(screen.m_dc, font);
        SIZE size;
        GetTextExtentPoint32A(screen.m_dc, kParagraph, int(sizeof kParagraph - 1), &size);
        benchmark::DoNotOptimize(size);
        SelectObject(screen.m_dc, old);
        DeleteObject(font);
    }
}
BENCHMARK(FirstUseOfAFont)->Unit(benchmark::kMicrosecond);

// Reference: FreeType loading and rendering every character of the paragraph.
void FreeTypeRendersTheParagraph(benchmark::State& state)
{
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    FT_New_Face(library, kFontFile, 0, &face);
    FT_Set_Pixel_Sizes(face, 0, 30);
    for (auto _ : state) {
        long pen = 0;
        for (const char* p = kParagraph; *p; ++p) {
            FT_Load_Char(face, FT_ULong((unsigned char)*p), FT_LOAD_RENDER);
            pen += face->glyph->advance.x;
        }
        benchmark::DoNotOptimize(pen);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(sizeof kParagraph - 1));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(FreeTypeRendersTheParagraph)->Unit(benchmark::kMicrosecond);

// Reference: memcpy of the paragraph's area of the screen.
void MemcpyOfTheParagraphArea(benchmark::State& state)
{
    RECT b = Box();
    size_t rowBytes = size_t(b.right - b.left) * 4;
    std::vector<BYTE> from(1024 * 768 * 4, 0x80), to(1024 * 768 * 4);
    for (auto _ : state) {
        for (LONG y = b.top; y < b.bottom; ++y)
            std::memcpy(to.data() + size_t(y) * 4096 + size_t(b.left) * 4,
                        from.data() + size_t(y) * 4096 + size_t(b.left) * 4, rowBytes);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(rowBytes) * (b.bottom - b.top));
}
BENCHMARK(MemcpyOfTheParagraphArea)->Unit(benchmark::kMicrosecond);

}  // namespace
