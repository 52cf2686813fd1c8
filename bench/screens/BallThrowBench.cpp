// One frame of the exercise menu's ball throw as its worker draws it: the screen without
// icons restored into the back buffer, both shelf strips scrolled, the icons of the World
// menu drawn colour-keyed and clipped to the band (four per row), and the band above the
// lower shelf presented; against memcpy of the screen's bytes in the same run. The goal
// is at most 30 times the memcpy (about 3 ms, a fifth of a 60 Hz frame). The vertical
// blank is not waited for: it paces the frames, it costs no work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/services/Globals.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Window.h"
#include "screens/BallThrow.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kIcons = 10;  // the World menu

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefWindowProcA(h, m, w, l);
}

void Put32(std::vector<unsigned char>& v, unsigned x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back((unsigned char)(x >> (8 * i)));
}

// A 24-bit BMP file whose pixel colours a function gives (0xRRGGBB).
template <class F>
void WriteBmp(const std::string& path, int w, int h, F colour)
{
    const int row = (w * 3 + 3) & ~3;
    std::vector<unsigned char> v = {'B', 'M'};
    Put32(v, unsigned(54 + row * h));
    Put32(v, 0);
    Put32(v, 54);
    Put32(v, 40);
    Put32(v, unsigned(w));
    Put32(v, unsigned(h));
    v.push_back(1), v.push_back(0), v.push_back(24), v.push_back(0);
    for (int i = 0; i < 6; ++i)
        Put32(v, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const unsigned c = colour(x, y);
            v.push_back((unsigned char)c), v.push_back((unsigned char)(c >> 8)), v.push_back((unsigned char)(c >> 16));
        }
        v.resize(v.size() + size_t(row - w * 3), 0);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(v.data(), 1, v.size(), f);
        std::fclose(f);
    }
}

// The component with its frame reachable.
class CFrameBallThrow : public CBallThrow {
public:
    using CBallThrow::ComposeFrame;
    using CBallThrow::ComputeLayout;
    using CBallThrow::SetOffset;
    using CBallThrow::SetUpRows;
    void SaveScreen() { m_workSurface.BltFastRestore(0, 0, GetBackBuffer(), nullptr, DDBLTFAST_WAIT); }
    int Step() const { return m_step; }
};

struct Menu {
    Menu()
    {
        char pattern[] = "/tmp/ballthrow-bench-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        const std::string images = folder + "/main/Exercise/_Image";
        std::system(("mkdir -p '" + images + "'").c_str());
        // 180 x 180 icons: a keyed black corner round a coloured card.
        WriteBmp(images + "/IconesExos.bmp", 180, 180 * kIcons, [](int x, int y) {
            const int i = y / 180, cy = y % 180;
            return x < 8 && cy < 8 ? 0u : 0x203040u * unsigned(i + 1) + unsigned(x ^ cy);
        });
        WriteBmp(images + "/Shelf.bmp", kWidth - 82, 26, [](int x, int) { return 0x805020u + unsigned(x % 40); });
        WriteBmp(images + "/ShotBall.bmp", 130, 160 * 10, [](int x, int y) { return 0x102000u + unsigned(x + y); });
        WriteBmp(images + "/Ball.bmp", 30, 30, [](int, int) { return 0xF0F0F0u; });

        DESKTOPSETTINGS settings{kWidth, kHeight, 0, 0, FALSE, TRUE, nullptr};
        DesktopInit(&settings);
        WNDCLASSA cls{};
        cls.lpfnWndProc = PlainProc;
        cls.lpszClassName = "BallThrowBenchWindow";
        RegisterClassA(&cls);
        window = CreateWindowExA(0, cls.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                 nullptr, nullptr, nullptr);
        display.reset(new CDirectDraw);
        int w, h, d;
        CDirectDraw::Connect(window, &w, &h, &d);
        CDirectDraw::CreateBackBuffer();
        CMedium::SetScreenSize(w, h);
        CMedium::SetMainPath((folder + "/main").c_str());
        SetCurrentWorld(3);

        CDirectDraw::SelectBackBuffer();
        ball.reset(new CFrameBallThrow);
        ball->SetEnabled(std::vector<BYTE>(kIcons, 1));
        ball->DrawShelves();
        ball->LoadImages(kIcons);
        ball->ComputeLayout();
        ball->SetUpRows();
        ball->SaveScreen();
        screen.assign(size_t(kWidth) * kHeight, 0x00336699u);
        copy.resize(screen.size());
    }
    ~Menu()
    {
        ball.reset();
        display.reset();
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    std::string folder;
    HWND window = nullptr;
    std::unique_ptr<CDirectDraw> display;
    std::unique_ptr<CFrameBallThrow> ball;
    std::vector<DWORD> screen, copy;
};

Menu& TheMenu()
{
    static Menu menu;
    return menu;
}

void BallThrowFrame(benchmark::State& state)
{
    Menu& m = TheMenu();
    if (m.ball->GetIconCount() != kIcons) {
        state.SkipWithError("the icons did not load");
        return;
    }
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + 1) % m.ball->Step();
        CDisplayLock frame;
        m.ball->SetOffset(offset);
        RECT band;
        const RECT* shown = m.ball->ComposeFrame(1, &band);
        CDirectDraw::UpdateScreenRect(shown);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BallThrowFrame)->Unit(benchmark::kMillisecond);

// The reference: the screen's bytes copied once.
void MemcpyOfTheScreen(benchmark::State& state)
{
    Menu& m = TheMenu();
    for (auto _ : state) {
        std::memcpy(m.copy.data(), m.screen.data(), m.screen.size() * 4);
        benchmark::DoNotOptimize(m.copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(MemcpyOfTheScreen)->Unit(benchmark::kMillisecond);

}  // namespace
