// One step of a BrokenWords wagon as the game's timer makes it (the rules, the old picture
// erased, the new one drawn, both rectangles presented), against the full screen composed
// in the back buffer (its background) and presented, in the same run. The goal is at most
// a quarter of the full screen: the move timer asks for twenty steps a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "GameBench.h"
#include "app/services/Globals.h"
#include "content/CurrentPlace.h"
#include "games/BrokenWords/BrokenWords.h"

namespace {

using gamebench::kHeight;
using gamebench::kWidth;
using gamebench::WriteText;

void WritePng(const std::string& path, int w, int h, DWORD pixel)
{
    ImgBitmap picture(w, h, 32, FALSE);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            *reinterpret_cast<DWORD*>(picture.GetBody()->Row(y) + 4 * x) = pixel ^ DWORD((x * 7 + y) & 0x3F);
    gamebench::SavePng(path, picture, 32);
}

// Every candidate parking segment is one long straight line the wagon runs along.
std::string Description()
{
    std::string text = "[BACKGROUND]\nFILE=BrokenWords\n[Group#1]\nArea=circus\nDifficulty=1\n";
    const char* words[3][2] = {{"clo", "wn"}, {"li", "on"}, {"se", "al"}};
    for (int m = 0; m < 3; ++m) {
        const std::string w = "Word#" + std::to_string(m + 1);
        text += w + "_Language=UK+US\n" + w + "_WordPNG=w" + std::to_string(m) + "\n" + w + "_Part#1=" + words[m][0] +
                "\n" + w + "_Part#2=" + words[m][1] + "\n";
    }
    text += "[Segments]\n";
    for (int n = 1; n <= 34; ++n) {
        const std::string y = std::to_string(40 + 18 * n), self = std::to_string(n);
        text += "Segment" + self + "=(0," + y + ") (900," + y + ") 0 0(" + self + "," + self + ") 0(" + self + "," +
                self + ")\n";
    }
    return text;
}

struct Game {
    Game() : desktop("brokenwords")
    {
        const std::string game = desktop.folder + "/main/Exercise/BrokenWords";
        WritePng(game + "/_Image/BrokenWords.png", kWidth, kHeight, 0xFF88AA66);
        for (const char* name : {"Switch1", "Switch2", "Switch3"})
            WritePng(game + "/_Image/" + name + ".png", 40, 40, 0xFFFFCC00);
        WritePng(game + "/_Image/SwitchBtn.png", 40, 160, 0xFFCC3333);
        WritePng(game + "/_Image/Barrier.png", 40, 260, 0xFF333333);
        for (int n = 1; n <= 6; ++n)
            WritePng(game + "/_Image/Sprite" + std::to_string(n) + ".png", 106, 70, 0xFFF0E0D0);
        WriteText(game + "/BrokenWords.ini", Description());

        desktop.Connect();
        SetCurrentWorld(2);
        g_currentPlace = 8;
        screen.reset(new CBrokenWords(nullptr, SCREEN_GAME, "BrokenWords"));
        loaded = screen->LoadScreen();
        if (loaded)
            screen->DrawScreen();
        screen->StopAll(0);
    }
    ~Game() { screen.reset(); }

    // The selected wagon back at the end of its long segment, running toward its start.
    void Restart()
    {
        CWagonTrack& track = screen->m_track;
        track.m_nSelectedWagon = 0;
        const TrackSegment* parking = track.GetSegment(track.m_usedSegments[0]);
        track.m_wagonPositions[0] = parking->end;
        track.m_wagonStates[0] = WAGON_STOPPED;
        track.StartWagon(0, WAGON_TOWARD_START);
    }

    gamebench::BenchDesktop desktop;
    std::unique_ptr<CBrokenWords> screen;
    BOOL loaded = FALSE;
};

Game& TheGame()
{
    static Game game;
    return game;
}

void BrokenWordsStep(benchmark::State& state)
{
    Game& g = TheGame();
    if (!g.loaded || g.screen->m_track.GetWagonCount() == 0) {
        state.SkipWithError("the game did not load");
        return;
    }
    g.Restart();
    for (auto _ : state) {
        if (g.screen->m_track.m_wagonStates[0] != WAGON_RUNNING)
            g.Restart();
        g.screen->StepWagon();
    }
}
BENCHMARK(BrokenWordsStep)->Unit(benchmark::kMicrosecond);

// The reference: the whole screen composed from its background and presented.
void FullScreenComposeAndPresent(benchmark::State& state)
{
    Game& g = TheGame();
    if (!g.loaded || !g.screen->m_pBackground) {
        state.SkipWithError("the game did not load");
        return;
    }
    for (auto _ : state) {
        CDirectDraw::SelectBackBuffer();
        g.screen->m_pBackground->Draw(0, 0, 0);
        CDirectDraw::SelectPrimary();
        CDirectDraw::UpdateScreenRect(nullptr);
    }
}
BENCHMARK(FullScreenComposeAndPresent)->Unit(benchmark::kMicrosecond);

}  // namespace
