// A jigsaw round's window of a 2048 x 1536 place picture with 40 pieces: the window search
// and the window scaled into the play area (597 x 497, bilinear), against that one scale
// alone, in the same run. The goal is at most 1.5 times the scale: the search must cost
// little beside the picture work every round does anyway.
#include <benchmark/benchmark.h>

#include <vector>

#include "games/Jigsaw/JigsawRules.h"
#include "img/Bitmap.h"
#include "platform/win/Crt.h"

namespace {

const int kPictureWidth = 2048, kPictureHeight = 1536;

ImgBitmap& Picture()
{
    static ImgBitmap picture(kPictureWidth, kPictureHeight, 32, FALSE);
    static bool filled = false;
    if (!filled) {
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                *reinterpret_cast<DWORD*>(picture.GetBody()->Row(y) + 4 * x) = DWORD(x * 2654435761u ^ y * 40503u);
        filled = true;
    }
    return picture;
}

// Forty pieces of 100 x 100 on an 8 x 5 grid spread over the picture.
std::vector<CRect> Pieces()
{
    std::vector<CRect> rects;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 8; ++c)
            rects.push_back(CRect(60 + 250 * c, 60 + 290 * r, 160 + 250 * c, 160 + 290 * r));
    return rects;
}

void ScaleWindow(ImgBitmap& into, const CRect& window)
{
    const RECT whole{0, 0, into.GetWidth(), into.GetHeight()};
    into.Scale(&whole, &Picture(), &window, 1);
}

void JigsawWindowAndScale(benchmark::State& state)
{
    const std::vector<CRect> rects = Pieces();
    ImgBitmap into(597, 497, 32, FALSE);
    const CRect bounds(0, 0, kPictureWidth, kPictureHeight);
    unsigned seed = 1;
    for (auto _ : state) {
        srand(seed++);
        CRect window(0, 0, 597, 497);
        std::vector<int> chosen;
        if (ChooseJigsawWindow(bounds, window, rects, 12, int(seed % rects.size()), chosen) != 12)
            state.SkipWithError("no window of twelve pieces");
        ScaleWindow(into, window);
        benchmark::DoNotOptimize(into.GetBody()->Row(0)[0]);
    }
}
BENCHMARK(JigsawWindowAndScale)->Unit(benchmark::kMicrosecond);

void JigsawScaleAlone(benchmark::State& state)
{
    ImgBitmap into(597, 497, 32, FALSE);
    // A window as large as those the search ends with.
    const CRect window(300, 200, 300 + 1100, 200 + 916);
    for (auto _ : state) {
        ScaleWindow(into, window);
        benchmark::DoNotOptimize(into.GetBody()->Row(0)[0]);
    }
}
BENCHMARK(JigsawScaleAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
