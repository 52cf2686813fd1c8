// What a user feels of the image library, each next to its reference in the same run:
// decoding a screen-sized picture against the bare library call, scaling 640 x 480 to
// 1024 x 768 in each mode, a full-screen 32-bit blit against memcpy of the same bytes,
// nearest-colour lookups against a plain search of the palette, and a small blit into an
// indexed picture without a conversion against one through a kept conversion.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "img/Img.h"

namespace {

std::vector<BYTE> Load(const char* name)
{
    std::ifstream in(std::string(IMG_BENCH_PICTURES) + "/" + name, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::vector<BYTE>& Png()
{
    static const std::vector<BYTE> bytes = Load("picture.png");
    return bytes;
}

}  // namespace

const std::vector<BYTE>& Jpeg()
{
    static const std::vector<BYTE> bytes = Load("picture.jpg");
    return bytes;
}

namespace {

void PngDecoderRead(benchmark::State& state)
{
    for (auto _ : state) {
        MemoryInputStream stream(Png().data(), LONG(Png().size()));
        ImgBitmap image;
        PngDecoder().Read(&image, &stream, nullptr);
        benchmark::DoNotOptimize(image.GetBody()->GetBits());
    }
}
BENCHMARK(PngDecoderRead)->Unit(benchmark::kMillisecond);

struct MemoryReader {
    const std::vector<BYTE>* bytes;
    size_t position;
};

void ReadMemory(png_structp png, png_bytep data, size_t length)
{
    MemoryReader* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    std::memcpy(data, r->bytes->data() + r->position, length);
    r->position += length;
}

// The library alone: the same transformation (BGR) into rows of the same stride.
void PngLibraryAlone(benchmark::State& state)
{
    for (auto _ : state) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        MemoryReader reader{&Png(), 0};
        png_set_read_fn(png, &reader, ReadMemory);
        png_read_info(png, info);
        png_set_bgr(png);
        png_read_update_info(png, info);
        png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
        size_t stride = (width * 3 + 3) / 4 * 4;
        std::vector<BYTE> pixels(stride * height);
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, pixels.data() + y * stride, nullptr);
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(PngLibraryAlone)->Unit(benchmark::kMillisecond);

void JpegDecoderRead(benchmark::State& state)
{
    for (auto _ : state) {
        MemoryInputStream stream(Jpeg().data(), LONG(Jpeg().size()));
        ImgBitmap image;
        JpegDecoder().Read(&image, &stream, nullptr);
        benchmark::DoNotOptimize(image.GetBody()->GetBits());
    }
}
BENCHMARK(JpegDecoderRead)->Unit(benchmark::kMillisecond);

ImgBitmap& Source640()
{
    static ImgBitmap image = [] {
        ImgBitmap decoded;
        MemoryInputStream stream(Png().data(), LONG(Png().size()));
        PngDecoder().Read(&decoded, &stream, nullptr);
        ImgBitmap rgb32(640, 480, 32, TRUE);
        RECT all = {0, 0, 1024, 768}, to = {0, 0, 640, 480};
        ImgBitmap decoded32(1024, 768, 32, FALSE);
        decoded32.BlitWhole(&decoded);
        rgb32.Scale(&to, &decoded32, &all, 0);
        return rgb32;
    }();
    return image;
}

// Arguments: the scaling mode.
void Scale640To1024(benchmark::State& state)
{
    ImgBitmap dest(1024, 768, 32, TRUE);
    RECT to = {0, 0, 1024, 768}, from = {0, 0, 640, 480};
    for (auto _ : state) {
        dest.Scale(&to, &Source640(), &from, int(state.range(0)));
        benchmark::DoNotOptimize(dest.GetBody()->GetBits());
    }
}
BENCHMARK(Scale640To1024)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// A picture of its own in every byte, like a decoded one (untouched memory would all be
// the one zero page).
void Paint(ImgBitmap& image)
{
    BYTE* bits = image.GetBody()->GetBits();
    for (size_t i = 0; i < size_t(image.GetBytesPerLine()) * size_t(image.GetHeight()); ++i)
        bits[i] = BYTE(i * 7);
}

void BlitFullScreen32(benchmark::State& state)
{
    ImgBitmap source(1024, 768, 32, TRUE), dest(1024, 768, 32, TRUE);
    Paint(source);
    Paint(dest);
    POINT origin = {0, 0};
    RECT all = {0, 0, 1024, 768};
    for (auto _ : state) {
        dest.Blit(&origin, &source, &all);
        benchmark::DoNotOptimize(dest.GetBody()->GetBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 768 * 4);
}
BENCHMARK(BlitFullScreen32);

// Most of the screen but not whole rows: the rows are copied one by one.
void BlitLargePart32(benchmark::State& state)
{
    ImgBitmap source(1024, 768, 32, TRUE), dest(1024, 768, 32, TRUE);
    Paint(source);
    Paint(dest);
    POINT at = {16, 8};
    RECT part = {8, 8, 1008, 760};
    for (auto _ : state) {
        dest.Blit(&at, &source, &part);
        benchmark::DoNotOptimize(dest.GetBody()->GetBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1000 * 752 * 4);
}
BENCHMARK(BlitLargePart32);

void BitBltFullScreen32(benchmark::State& state)
{
    ImgBitmap source(1024, 768, 32, TRUE), dest(1024, 768, 32, TRUE);
    Paint(source);
    Paint(dest);
    for (auto _ : state) {
        BitBlt(dest.GetMemoryDC()->m_hDC, 0, 0, 1024, 768, source.GetMemoryDC()->m_hDC, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(dest.GetBody()->GetBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 768 * 4);
}
BENCHMARK(BitBltFullScreen32);

void BlendFullScreen32(benchmark::State& state)
{
    ImgBitmap source(1024, 768, 32, TRUE), dest(1024, 768, 32, TRUE);
    Paint(source);
    Paint(dest);
    source.SetFourthByte(128);
    source.SetTransparentColor(0);
    POINT origin = {0, 0};
    RECT all = {0, 0, 1024, 768};
    for (auto _ : state) {
        dest.Blit(&origin, &source, &all);
        benchmark::DoNotOptimize(dest.GetBody()->GetBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 768 * 4);
}
BENCHMARK(BlendFullScreen32);

void MemcpyFullScreen32(benchmark::State& state)
{
    std::vector<BYTE> source(1024 * 768 * 4, 1), dest(1024 * 768 * 4, 2);
    for (auto _ : state) {
        std::memcpy(dest.data(), source.data(), dest.size());
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 768 * 4);
}
BENCHMARK(MemcpyFullScreen32);

std::vector<RGBQUAD> Palette()
{
    std::vector<RGBQUAD> table;
    unsigned seed = 3;
    for (int i = 0; i < 256; ++i) {
        seed = seed * 1103515245u + 12345u;
        table.push_back(RGBQUAD{BYTE(seed >> 8), BYTE(seed >> 16), BYTE(seed >> 24), 0});
    }
    return table;
}

std::vector<DWORD> Colours()
{
    std::vector<DWORD> colours;
    unsigned seed = 11;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        colours.push_back(seed >> 8 & 0xFFFFFF);
    }
    return colours;
}

// Lookups of 4096 random colours; the matcher keeps its cache between rounds (as a
// matcher serving many blits does), the cold case loads the palette each round.
void NearestColourLookup(benchmark::State& state)
{
    std::vector<RGBQUAD> table = Palette();
    std::vector<DWORD> colours = Colours();
    PaletteMatcher matcher;
    matcher.SetPalette(table.data(), 256);
    bool cold = state.range(0) != 0;
    for (auto _ : state) {
        if (cold)
            matcher.SetPalette(table.data(), 256);
        int sum = 0;
        for (DWORD c : colours)
            sum += matcher.LookupPixel32(c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(colours.size()));
}
BENCHMARK(NearestColourLookup)->Arg(0)->Arg(1);

// A 32 x 32 true-colour blit into an 8-bit picture as callers make it, with no conversion
// object (arg 0), against the same blit through a conversion the caller keeps (arg 1).
void SmallBlitInto8(benchmark::State& state)
{
    std::vector<RGBQUAD> table = Palette();
    ImgBitmap source(32, 32, 24, FALSE), dest(64, 64, 8, FALSE);
    Paint(source);
    dest.SetColorTable(table.data(), 256, 0);
    PaletteConversion kept(PaletteConversion::kNearest);
    kept.m_matcher.SetPalette(table.data(), 256);
    PaletteConversion* conversion = state.range(0) != 0 ? &kept : nullptr;
    POINT at = {16, 16};
    RECT all = {0, 0, 32, 32};
    for (auto _ : state) {
        dest.Blit(&at, &source, &all, conversion);
        benchmark::DoNotOptimize(dest.GetBody()->GetBits());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 32 * 32);
}
BENCHMARK(SmallBlitInto8)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void NearestColourPlainSearch(benchmark::State& state)
{
    std::vector<RGBQUAD> table = Palette();
    std::vector<DWORD> colours = Colours();
    for (auto _ : state) {
        int sum = 0;
        for (DWORD c : colours) {
            int r = int(c >> 16 & 255), g = int(c >> 8 & 255), b = int(c & 255), best = 0;
            int bestDistance = 1 << 30;
            for (int i = 0; i < 256; ++i) {
                int dr = table[size_t(i)].rgbRed - r, dg = table[size_t(i)].rgbGreen - g,
                    db = table[size_t(i)].rgbBlue - b;
                int d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            sum += best;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(colours.size()));
}
BENCHMARK(NearestColourPlainSearch);

}  // namespace
