// The preparation of a ColorMe picture as a new round makes it (the picture opened three
// times, paper, blanks and twelve zones filled, fitted into the painting area and the
// model, the palette built), against one decode of the same 625 x 595 picture in the same
// run. The goal is at most six decodes: the child waits for it between two pictures.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GameBench.h"
#include "app/services/Globals.h"
#include "content/CurrentPlace.h"
#include "display/Image.h"
#include "games/ColorMe/ColorMe.h"

namespace {

using gamebench::WriteText;

const int kPictureWidth = 625;
const int kPictureHeight = 595;
const int kColumns = 4;
const int kRows = 3;

bool IsLine(int x, int y)
{
    const int left = 10, top = 10, right = kPictureWidth - 11, bottom = kPictureHeight - 11;
    if (x < left || x > right || y < top || y > bottom)
        return false;
    const int cw = (right - left) / kColumns, ch = (bottom - top) / kRows;
    return (x - left) % cw < 3 || (y - top) % ch < 3 || x > right - 3 || y > bottom - 3;
}

void WritePicture(const std::string& path)
{
    ImgBitmap picture(kPictureWidth, kPictureHeight, 24, FALSE);
    for (int y = 0; y < kPictureHeight; ++y) {
        BYTE* row = picture.GetBody()->Row(y);
        for (int x = 0; x < kPictureWidth; ++x) {
            const BYTE v = IsLine(x, y) ? 0 : 255;
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
        }
    }
    gamebench::SavePng(path, picture, 24);
}

// Twelve zones, one seed in the middle of each cell, six colours.
std::string Description()
{
    const char* colours[] = {"red", "blue", "green", "yellow", "orange", "purple"};
    std::string text = "[Timer]\nGameTime=60\n[IMAGE#1]\nPLACE=garden\nNAME=grid\nDifficulty=1\n";
    const int cw = (kPictureWidth - 21) / kColumns, ch = (kPictureHeight - 21) / kRows;
    int k = 1;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c, ++k)
            text += "REGION" + std::to_string(k) + "=" + std::to_string(10 + c * cw + cw / 2) + " " +
                    std::to_string(10 + r * ch + ch / 2) + " " + colours[(k - 1) % 6] + "\n";
    text += "REGION13=2 2 blank\n";
    return text;
}

struct Game {
    Game() : desktop("colorme")
    {
        const std::string game = desktop.folder + "/main/Exercise/ColorMe";
        picture = game + "/_Image/grid.png";
        WritePicture(picture);
        WriteText(game + "/ColorMe.ini", Description());

        desktop.Connect();
        SetCurrentWorld(1);
        g_currentPlace = 4;
        screen.reset(new CColorMe(nullptr, SCREEN_GAME, "ColorMe"));
        loaded = screen->LoadScreen();
    }
    ~Game() { screen.reset(); }

    gamebench::BenchDesktop desktop;
    std::string picture;
    std::unique_ptr<CColorMe> screen;
    BOOL loaded = FALSE;
};

Game& TheGame()
{
    static Game game;
    return game;
}

void ColorMeRoundPreparation(benchmark::State& state)
{
    Game& g = TheGame();
    if (!g.loaded || !g.screen->GetCurrent() || g.screen->GetCurrent()->zones.size() != 12) {
        state.SkipWithError("the game did not load");
        return;
    }
    for (auto _ : state)
        g.screen->NewRound();
}
BENCHMARK(ColorMeRoundPreparation)->Unit(benchmark::kMillisecond);

// The reference: the same picture opened once.
void ColorMePictureDecode(benchmark::State& state)
{
    Game& g = TheGame();
    for (auto _ : state) {
        CImage picture(g.picture.c_str(), 0, 0, 0, false, 1, 1, 2);
        benchmark::DoNotOptimize(picture.GetBitmap());
    }
}
BENCHMARK(ColorMePictureDecode)->Unit(benchmark::kMillisecond);

}  // namespace
