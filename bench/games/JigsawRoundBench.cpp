// A World jigsaw loaded on the headless desktop: a 2048 x 1536 place picture listing 40
// pieces of 100 x 100, each round building its window, its sixteen piece pictures and
// eight hole patches, against one bilinear scale of that round's window into the play area
// in the same run (goal at most 1.5 times: the child waits for it between two rounds);
// and a piece drawn into its hole, against a plain copy of the hole's rectangle onto the
// back buffer (goal at most 3 times: the pointer's every crossing of a hole draws it).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "GameBench.h"
#include "app/services/Globals.h"
#include "content/CurrentPlace.h"
#include "display/DirectDraw.h"
#include "display/DirectDrawSurface.h"
#include "games/Jigsaw/Jigsaw.h"

namespace {

using gamebench::WriteText;

const int kPictureWidth = 2048, kPictureHeight = 1536;
const int kIce = 16;

struct Game {
    Game() : desktop("jigsaw")
    {
        const std::string game = desktop.folder + "/main/Exercise/Jigsaw";
        ImgBitmap picture(kPictureWidth, kPictureHeight, 32, FALSE);
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                *reinterpret_cast<DWORD*>(picture.GetBody()->Row(y) + 4 * x) =
                    0xFF000000u | DWORD(x * 2654435761u ^ y * 40503u) >> 8;
        gamebench::SavePng(desktop.folder + "/hd/World/ice/_Image/iceGame.png", picture, 24);
        ImgBitmap background(1024, 768, 24, FALSE);
        gamebench::SavePng(game + "/_Image/Jigsaw.png", background, 24);
        // A disc: opaque inside, clear outside.
        ImgBitmap shape(100, 100, 32, FALSE);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const int dx = x - 50, dy = y - 50;
                *reinterpret_cast<DWORD*>(shape.GetBody()->Row(y) + 4 * x) =
                    (dx * dx + dy * dy < 2500 ? 0xFF000000u : 0u) | 0x00C0A040u;
            }
        std::string ini = "[BACKGROUND]\nFILE=Jigsaw\n[Timer]\nGameTime=60\n[Place#1]\nName=ice\n";
        // Forty pieces on an 8 x 5 grid spread over the picture.
        for (int i = 0; i < 40; ++i) {
            const std::string name = "stone" + std::to_string(i + 1);
            gamebench::SavePng(game + "/_Image/" + name + ".png", shape, 32);
            ini += "Puzzle" + std::to_string(i + 1) + "=" + name + " " + std::to_string(60 + 250 * (i % 8)) + " " +
                   std::to_string(60 + 290 * (i / 8)) + "\n";
        }
        WriteText(game + "/Jigsaw.ini", ini);

        desktop.Connect();
        SetCurrentWorld(3);
        g_currentPlace = kIce;
        screen.reset(new CJigsaw(nullptr, SCREEN_GAME, "Jigsaw"));
        loaded = screen->LoadScreen() && screen->GetRoundPieces().size() == 16;
    }
    ~Game() { screen.reset(); }

    gamebench::BenchDesktop desktop;
    std::unique_ptr<CJigsaw> screen;
    bool loaded = false;
    // Each timed round's window: the reference scales the same ones.
    std::vector<CRect> windows;
};

Game& TheGame()
{
    static Game game;
    return game;
}

void JigsawRoundBuild(benchmark::State& state)
{
    Game& g = TheGame();
    if (!g.loaded) {
        state.SkipWithError("the game did not load");
        return;
    }
    for (auto _ : state) {
        g.screen->NewRound();
        g.windows.push_back(g.screen->GetWindow());
    }
}
BENCHMARK(JigsawRoundBuild)->Unit(benchmark::kMillisecond);

// The reference: the rounds' windows of the place picture, each scaled into the play area.
void JigsawWindowScale(benchmark::State& state)
{
    Game& g = TheGame();
    if (g.windows.empty()) {
        state.SkipWithError("no round was built");
        return;
    }
    ImgBitmap picture(kPictureWidth, kPictureHeight, 32, FALSE);
    ImgBitmap into(619, 500, 32, TRUE);
    const RECT whole{0, 0, into.GetWidth(), into.GetHeight()};
    size_t next = 0;
    for (auto _ : state) {
        const CRect& window = g.windows[next++ % g.windows.size()];
        into.Scale(&whole, &picture, &window, 1);
        benchmark::DoNotOptimize(into.GetBody()->Row(0)[0]);
    }
}
BENCHMARK(JigsawWindowScale)->Unit(benchmark::kMillisecond);

void JigsawPieceInHole(benchmark::State& state)
{
    Game& g = TheGame();
    if (!g.loaded) {
        state.SkipWithError("the game did not load");
        return;
    }
    for (auto _ : state)
        g.screen->DrawPieceInHole(0);
    state.counters["pixels"] = double(g.screen->HoleRect(0).Width() * g.screen->HoleRect(0).Height());
}
BENCHMARK(JigsawPieceInHole)->Unit(benchmark::kMicrosecond);

// The reference: the hole's rectangle of the piece's picture copied onto the back buffer.
void JigsawHoleCopy(benchmark::State& state)
{
    Game& g = TheGame();
    if (!g.loaded) {
        state.SkipWithError("the game did not load");
        return;
    }
    ImgBitmap* piece = g.screen->GetPiecePicture(0)->GetImg(0);
    const CRect hole = g.screen->HoleRect(0);
    for (auto _ : state) {
        CDirectDrawSurface* back = GetBackBuffer();
        HDC dc = back->GetDC();
        piece->Draw(dc, hole.left, hole.top, SRCCOPY);
        back->ReleaseDC(dc);
    }
}
BENCHMARK(JigsawHoleCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
