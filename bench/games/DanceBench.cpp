// One frame of a dance move as the game shows it on an 800 x 600 screen (the next frame of
// a 1024 x 768 8-bit animation decoded, the part it changes scaled, the stage's background
// under it redrawn, the frame drawn over it with its clear colour left out, presented),
// against one full-screen nearest scale of such a frame (mode 0) in the same run. The goal
// is at most one and a half scales: the frames come every 75 ms while music plays.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "GameBench.h"
#include "app/services/Globals.h"
#include "content/CurrentPlace.h"
#include "display/AniEcr.h"
#include "games/Dance/Dance.h"

namespace {

using gamebench::kHeight;
using gamebench::kWidth;

const int kScreenWidth = 800;
const int kScreenHeight = 600;
const int kFrames = 8;

// A dancer of 260 x 420 crossing the stage 24 pixels a frame on a clear (0) frame, in
// four colours.
void WriteMove(const std::string& path)
{
    std::vector<std::unique_ptr<ImgBitmap>> pictures;
    std::vector<ImgBitmap*> list;
    for (int k = 0; k < kFrames; ++k) {
        auto p = std::make_unique<ImgBitmap>(kWidth, kHeight, 8, FALSE);
        for (int i = 0; i < 4; ++i)
            p->SetColorTableEntry(i, BYTE(60 * i), BYTE(200 - 40 * i), BYTE(90 + 30 * i));
        const int left = 300 + 24 * k, top = 260;
        for (int y = 0; y < kHeight; ++y) {
            BYTE* row = p->GetBody()->Row(y);
            for (int x = 0; x < kWidth; ++x)
                row[x] = x >= left && x < left + 260 && y >= top && y < top + 420 ? BYTE(1 + (x / 20 + y / 30) % 3) : 0;
        }
        list.push_back(p.get());
        pictures.push_back(std::move(p));
    }
    std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    AniEcr::Save(file, list, 75, 0, 6, "move");
}

struct Game {
    Game() : desktop("dance")
    {
        const std::string game = desktop.folder + "/main/Exercise/Dance";
        ImgBitmap stage(kWidth, kHeight, 32, FALSE);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                *reinterpret_cast<DWORD*>(stage.GetBody()->Row(y) + 4 * x) = 0xFF602070 ^ DWORD((x * 3 + y) & 0x3F);
        gamebench::SavePng(game + "/_Image/Dance.png", stage, 32);
        gamebench::WriteText(game + "/Dance.ini", "[BACKGROUND]\nFILE=Dance\n[Timer]\nGameTime=60\n");
        movePath = game + "/_Animation/move.ane";
        WriteMove(movePath);

        desktop.Connect(kScreenWidth, kScreenHeight);
        SetCurrentWorld(2);
        g_currentPlace = 8;
        screen.reset(new CDance(nullptr, SCREEN_GAME, "Dance"));
        loaded = screen->LoadScreen() && screen->m_pBackground;
        if (loaded) {
            CDirectDraw::SelectBackBuffer();
            screen->m_pBackground->Draw(0, 0, 0);
            CDirectDraw::SelectPrimary();
        }
        CFile file(movePath.c_str(), CFile::modeRead);
        move.Load(file);
    }
    ~Game() { screen.reset(); }

    gamebench::BenchDesktop desktop;
    std::string movePath;
    std::unique_ptr<CDance> screen;
    AniEcr move{FALSE, TRUE};
    bool loaded = false;
};

Game& TheGame()
{
    static Game game;
    return game;
}

void DanceFrameAt800By600(benchmark::State& state)
{
    Game& g = TheGame();
    if (!g.loaded || g.move.GetFrameCount() != kFrames) {
        state.SkipWithError("the game or its move did not load");
        return;
    }
    ImgBitmap scaled(kScreenWidth, kScreenHeight, 8, TRUE);
    const CPoint origin = g.screen->GetMoveOrigin();
    const CRect stage = g.screen->GetMoveStage();
    int frame = 0;
    for (auto _ : state) {
        if (++frame == kFrames) {
            g.move.Rewind();
            frame = 0;
        } else {
            g.move.NextFrame();
        }
        g.screen->DrawMoveFrame(g.move, &scaled, origin, stage);
    }
}
BENCHMARK(DanceFrameAt800By600)->Unit(benchmark::kMicrosecond);

// The reference: one frame of the move scaled whole to the screen, nearest pixel.
void FullScreenScaleMode0(benchmark::State& state)
{
    Game& g = TheGame();
    if (!g.loaded || !g.move.GetCurrentBitmap()) {
        state.SkipWithError("the move did not load");
        return;
    }
    ImgBitmap* frame = g.move.GetCurrentBitmap();
    ImgBitmap scaled(kScreenWidth, kScreenHeight, 8, TRUE);
    const CRect whole(0, 0, kScreenWidth, kScreenHeight), source(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        scaled.Scale(&whole, frame, &source, 0);
        benchmark::DoNotOptimize(scaled.GetBody()->GetBits());
    }
}
BENCHMARK(FullScreenScaleMode0)->Unit(benchmark::kMicrosecond);

}  // namespace
