// The dark picture of spot-the-differences at Home, each measure beside its reference in
// the same run. Goals: the spot's step for one pointer move (the old spot given back from
// the back buffer, the new one blended through its mask onto the screen) at most 4 times a
// memcpy of its three rectangles; the darkening of the right picture at most 3 times a
// memcpy of that picture; the game's layer (both pictures made from the view with their
// patches, for the screen and for the bright copy, then darkened) at most 3 times one
// bilinear scale of the view.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GameBench.h"
#include "app/services/Globals.h"
#include "content/CurrentPlace.h"
#include "display/DirectDraw.h"
#include "games/PictureEffects.h"
#include "games/SpotTheDifferences/SpotTheDifferences.h"

namespace {

using gamebench::WriteText;

const int kSpotSize = 180;

// A 32-bit picture whose pixels (BGRA) 'at' gives.
template <typename Colour>
ImgBitmap Picture(int width, int height, Colour at)
{
    ImgBitmap picture(width, height, 32, FALSE);
    for (int y = 0; y < height; ++y) {
        BYTE* row = picture.GetBody()->Row(y);
        for (int x = 0; x < width; ++x) {
            const unsigned bgra = at(x, y);
            std::memcpy(row + 4 * x, &bgra, 4);
        }
    }
    return picture;
}

unsigned Opaque(BYTE r, BYTE g, BYTE b)
{
    return unsigned(b) | unsigned(g) << 8 | unsigned(r) << 16 | 0xFF000000u;
}

// A 960 x 1280 room with a 3 x 4 grid of objects of 150 pixels, its .std and patches.
struct Game {
    Game() : desktop("spot")
    {
        const std::string image = desktop.folder + "/main/Exercise/SpotTheDifferences/_Image/";
        auto save = [](const std::string& path, ImgBitmap picture) { gamebench::SavePng(path, picture, 32); };
        save(image + "SpotTheDifferences.png", Picture(1024, 768, [](int, int) { return Opaque(90, 140, 90); }));
        save(image + "Bkgr.png", Picture(1024, 768, [](int x, int y) { return Opaque(BYTE(x), 150, BYTE(y)); }));
        // Lit in the middle, fading to nothing at the edge.
        save(image + "Spot.png", Picture(kSpotSize, kSpotSize, [](int x, int y) {
                 const int dx = x - kSpotSize / 2, dy = y - kSpotSize / 2;
                 const int d = dx * dx + dy * dy, r = kSpotSize / 2;
                 const unsigned alpha = d >= r * r ? 0u : unsigned(255 - 255 * d / (r * r));
                 return 0x00FFFFFFu | alpha << 24;
             }));
        for (const char* name : {"Picture1", "Picture2", "Picture3", "Picture4", "Magic", "Light"})
            save(image + name + ".png", Picture(40, 40, [](int, int) { return Opaque(250, 220, 60); }));
        std::vector<CRect> objects;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 3; ++column)
                objects.push_back(
                    CRect(CPoint(column * 320 + 40 + row * 20, row * 320 + 30 + column * 25), CSize(150, 150)));
        gamePicture = std::make_unique<ImgBitmap>(Picture(960, 1280, [&objects](int x, int y) {
            for (const CRect& r : objects)
                if (r.PtInRect(CPoint(x, y)))
                    return Opaque(40, 50, BYTE(110 + (x + y) % 40));
            return Opaque(BYTE(200 - y % 50), 180, BYTE(120 + x % 60));
        }));
        save(desktop.folder + "/hd/Home/livingroom/_Image/livingroomGame.png", *gamePicture);
        std::string description;
        for (size_t i = 0; i < objects.size(); ++i) {
            const CRect& r = objects[i];
            description += "[OBJECT#" + std::to_string(i + 1) + "]\nName=sofa\nRect=" + std::to_string(r.left) + " " +
                           std::to_string(r.top) + " " + std::to_string(r.right) + " " + std::to_string(r.bottom) +
                           "\n";
            char patch[32];
            std::snprintf(patch, sizeof patch, "livingroom_%02d.png", int(i + 1));
            save(image + patch, Picture(150, 150, [](int x, int) { return Opaque(250, BYTE(x), 20); }));
        }
        WriteText(image + "livingroom.std", description);
        WriteText(desktop.folder + "/main/Exercise/SpotTheDifferences/SpotTheDifferences.ini",
                  "[BACKGROUND]\nFILE=SpotTheDifferences\n[Timer]\nGameTime=60\n");

        desktop.Connect();
        SetCurrentWorld(1);
        g_currentPlace = 1;
        screen.reset(new CSpotTheDifferences(nullptr, SCREEN_GAME, "SpotTheDifferences"));
        loaded = screen->LoadScreen();
    }
    ~Game() { screen.reset(); }

    gamebench::BenchDesktop desktop;
    std::unique_ptr<CSpotTheDifferences> screen;
    std::unique_ptr<ImgBitmap> gamePicture;  // the room as the game reads it
    BOOL loaded = FALSE;
};

Game& TheGame()
{
    static Game game;
    return game;
}

bool Ready(benchmark::State& state, Game& g)
{
    if (!g.loaded || g.screen->GetRightRect().IsRectEmpty()) {
        state.SkipWithError("the game did not load");
        return false;
    }
    return true;
}

// The pointer going to and fro over the dark picture.
void SpotPointerMove(benchmark::State& state)
{
    Game& g = TheGame();
    if (!Ready(state, g))
        return;
    g.screen->DrawScreen();
    const CRect right = g.screen->GetRightRect();
    const CPoint a(right.left + right.Width() / 3, right.top + right.Height() / 3);
    const CPoint b(a.x + 7, a.y + 5);
    bool there = false;
    for (auto _ : state) {
        g.screen->OnMouseMove(0, there ? a : b);
        there = !there;
    }
    if (g.screen->GetSpotRect().IsRectNull())
        state.SkipWithError("no spot was shown");
}
BENCHMARK(SpotPointerMove)->Unit(benchmark::kMicrosecond);

// The reference: the spot's three rectangles (dark, bright, screen) copied once each.
void SpotThreeRectanglesCopy(benchmark::State& state)
{
    const size_t row = size_t(kSpotSize) * 4;
    std::vector<BYTE> from(row * kSpotSize * 3, 7), to(row * kSpotSize * 3);
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k)
            for (int y = 0; y < kSpotSize; ++y)
                std::memcpy(&to[(size_t(k) * kSpotSize + y) * row], &from[(size_t(k) * kSpotSize + y) * row], row);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SpotThreeRectanglesCopy)->Unit(benchmark::kMicrosecond);

// The right picture darkened on the back buffer.
void SpotDarkening(benchmark::State& state)
{
    Game& g = TheGame();
    if (!Ready(state, g))
        return;
    const CRect right = g.screen->GetRightRect();
    const CBrightnessTable half(50);
    for (auto _ : state)
        ApplyColorTable(GetBackBuffer(), right, half);
}
BENCHMARK(SpotDarkening)->Unit(benchmark::kMicrosecond);

// The reference: the right picture's pixels copied once, row by row.
void SpotPictureCopy(benchmark::State& state)
{
    Game& g = TheGame();
    if (!Ready(state, g))
        return;
    const CRect right = g.screen->GetRightRect();
    const size_t row = size_t(right.Width()) * 4;
    std::vector<BYTE> from(row * size_t(right.Height()), 7), to(from.size());
    for (auto _ : state) {
        for (int y = 0; y < right.Height(); ++y)
            std::memcpy(&to[size_t(y) * row], &from[size_t(y) * row], row);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SpotPictureCopy)->Unit(benchmark::kMicrosecond);

// The game's layer as each drawing of the screen makes it.
void SpotGameLayer(benchmark::State& state)
{
    Game& g = TheGame();
    if (!Ready(state, g))
        return;
    for (auto _ : state)
        g.screen->DrawSpecific();
}
BENCHMARK(SpotGameLayer)->Unit(benchmark::kMicrosecond);

// The reference: the view scaled once, bilinearly, to the size of one picture.
void SpotViewScale(benchmark::State& state)
{
    Game& g = TheGame();
    if (!Ready(state, g))
        return;
    const CRect left = g.screen->GetLeftRect();
    ImgBitmap working(left.Width(), left.Height(), 32, TRUE);
    const RECT whole{0, 0, left.Width(), left.Height()};
    const RECT view = g.screen->GetView();
    for (auto _ : state)
        working.Scale(&whole, g.gamePicture.get(), &view, 1);
}
BENCHMARK(SpotViewScale)->Unit(benchmark::kMicrosecond);

}  // namespace
