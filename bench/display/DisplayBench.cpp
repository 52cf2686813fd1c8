// What a user feels of the display engine, next to its reference in the same run: one
// full screen composed in the back buffer (a background picture, 20 colour-keyed
// pictures, a line of text) and presented, against memcpy of the screen's bytes; and the
// presentation alone against the same memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "display/DirectDraw.h"
#include "display/Image.h"
#include "display/Text.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Window.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kPictures = 20;
const DWORD kCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
const DWORD kFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefWindowProcA(h, m, w, l);
}

// A bitmap of a given depth filled by a function of (x, y) giving blue, green, red.
template <class F>
ImgBitmap* Bitmap(int w, int h, int bits, F colour)
{
    ImgBitmap* bitmap = new ImgBitmap(w, h, bits, TRUE);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            DWORD c = colour(x, y);
            BYTE* p = bitmap->GetBody()->Row(y) + x * (bits / 8);
            p[0] = BYTE(c), p[1] = BYTE(c >> 8), p[2] = BYTE(c >> 16);
            if (bits == 32)
                p[3] = 255;
        }
    return bitmap;
}

// The headless desktop, the display object and the pictures of one screen.
struct Scene {
    Scene()
    {
        DESKTOPSETTINGS settings{kWidth, kHeight, 0, 0, FALSE, TRUE, nullptr};
        DesktopInit(&settings);
        WNDCLASSA cls{};
        cls.lpfnWndProc = PlainProc;
        cls.lpszClassName = "DisplayBenchWindow";
        RegisterClassA(&cls);
        window = CreateWindowExA(0, cls.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                 nullptr, nullptr, nullptr);
        display.reset(new CDirectDraw);
        int w, h, d;
        CDirectDraw::Connect(window, &w, &h, &d);
        CDirectDraw::CreateBackBuffer();
        CMedium::SetScreenSize(w, h);
        background.reset(new CImage(Bitmap(kWidth, kHeight, 24, [](int x, int y) { return DWORD(x ^ y) * 0x010101u; }),
                                    0, 0, 0, false, 1, 1, 1));
        // 64 x 64 pictures: a keyed magenta ring round a coloured disc.
        for (int i = 0; i < kPictures; ++i) {
            CImage sprite(Bitmap(64, 64, 24,
                                 [i](int x, int y) {
                                     int dx = x - 32, dy = y - 32;
                                     return dx * dx + dy * dy < 900 ? DWORD(0x102030u * DWORD(i + 1)) : 0xFF00FFu;
                                 }),
                          0, 0, 0, false, 1, 1, 1);
            sprites.emplace_back(sprite.CreateSurface(0));
            sprites.back()->SetColorKey(CLR_INVALID);
            keyed.emplace_back(new CImage(Bitmap(64, 64, 24,
                                                 [i](int x, int y) {
                                                     int dx = x - 32, dy = y - 32;
                                                     return dx * dx + dy * dy < 900 ? DWORD(0x302010u * DWORD(i + 1))
                                                                                    : 0xFF00FFu;
                                                 }),
                                          0, 0, 1, false, 1, 1, 1));
        }
        text.reset(new CText("The quick brown fox jumps over the lazy dog", 0, 0, 2, 1, false, false));
        screen.resize(size_t(kWidth) * size_t(kHeight));
        copy.resize(screen.size());
    }
    ~Scene()
    {
        text.reset();
        keyed.clear();
        sprites.clear();
        background.reset();
        display.reset();
        DestroyWindow(window);
        g_fontMap.DeleteAll();
    }

    HWND window;
    std::unique_ptr<CDirectDraw> display;
    std::unique_ptr<CImage> background;
    std::vector<std::unique_ptr<CDirectDrawSurface>> sprites;
    std::vector<std::unique_ptr<CImage>> keyed;
    std::unique_ptr<CText> text;
    std::vector<DWORD> screen, copy;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void FinishScreen(Scene& s)
{
    s.text->Draw(0, 700, 1024, 60);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(nullptr);
}

// Sprites as colour-keyed surfaces, the way games blit them.
void ComposeWithKeyedSurfaces(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        CDirectDraw::SelectBackBuffer();
        s.background->Draw(0, 0, 0);
        for (int i = 0; i < kPictures; ++i)
            GetBackBuffer()->BltFast(40 + 45 * i, 100 + 25 * i, s.sprites[size_t(i)].get(), nullptr,
                                     DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        FinishScreen(s);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(ComposeWithKeyedSurfaces)->Unit(benchmark::kMillisecond);

// Sprites as pictures drawn with their top-left colour left out, the way screens draw them.
void ComposeWithKeyedPictures(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        CDirectDraw::SelectBackBuffer();
        s.background->Draw(0, 0, 0);
        for (int i = 0; i < kPictures; ++i)
            s.keyed[size_t(i)]->Draw(40 + 45 * i, 100 + 25 * i, 0);
        FinishScreen(s);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(ComposeWithKeyedPictures)->Unit(benchmark::kMillisecond);

// The presentation alone: the back buffer to the screen and the desktop.
void PresentWholeScreen(benchmark::State& state)
{
    TheScene();
    for (auto _ : state)
        CDirectDraw::UpdateScreenRect(nullptr);
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(PresentWholeScreen)->Unit(benchmark::kMillisecond);

// The reference: the screen's bytes copied once.
void MemcpyOfTheScreen(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        std::memcpy(s.copy.data(), s.screen.data(), s.screen.size() * 4);
        benchmark::DoNotOptimize(s.copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(MemcpyOfTheScreen)->Unit(benchmark::kMillisecond);

}  // namespace
