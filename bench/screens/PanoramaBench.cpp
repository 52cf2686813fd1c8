// One step of the City's panorama scroll across its seam: the two blits from the copy
// with the buttons straight to the screen, and the presentation they make, against memcpy
// of the screen's bytes in the same run. The vertical blank is not waited for: it paces
// the steps, it costs no work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWnd.h"
#include "app/services/Globals.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/Desktop.h"
#include "screens/Home.h"
#include "screens/VerticalBlank.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kPanoramaWidth = 2048;

HRESULT NoWait(DWORD)
{
    return DD_OK;
}

void Put32(std::vector<unsigned char>& v, unsigned x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back((unsigned char)(x >> (8 * i)));
}

// A 24-bit picture file whose colours change along the panorama.
void WritePanorama(const std::string& path)
{
    const unsigned row = kPanoramaWidth * 3;
    std::vector<unsigned char> v = {'B', 'M'};
    Put32(v, 54 + row * kHeight);
    Put32(v, 0);
    Put32(v, 54);
    Put32(v, 40);
    Put32(v, kPanoramaWidth);
    Put32(v, kHeight);
    v.push_back(1), v.push_back(0), v.push_back(24), v.push_back(0);
    for (int i = 0; i < 6; ++i)
        Put32(v, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kPanoramaWidth; ++x)
            v.push_back((unsigned char)(x)), v.push_back((unsigned char)(y)), v.push_back((unsigned char)(x ^ y));
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(v.data(), 1, v.size(), file);
    std::fclose(file);
}

struct City {
    City()
    {
        char pattern[] = "/tmp/panorama-bench-XXXXXX";
        folder = mkdtemp(pattern);
        std::system(("mkdir -p '" + folder + "/City/_Image'").c_str());
        FILE* ini = std::fopen((folder + "/City/City.ini").c_str(), "wb");
        std::fputs("[BACKGROUND]\r\nFILE=panorama\r\n", ini);
        std::fclose(ini);
        WritePanorama(folder + "/City/_Image/panorama.bmp");

        DESKTOPSETTINGS settings{kWidth, kHeight, 0, 0, FALSE, TRUE, nullptr};
        DesktopInit(&settings);
        app.reset(new CWinApp("panorama-bench"));
        mainWindow.reset(new CMainWnd(640, 480));
        app->m_pMainWnd = mainWindow.get();
        display.reset(new CDirectDraw);
        int w, h, d;
        CDirectDraw::Connect(mainWindow->GetSafeHwnd(), &w, &h, &d);
        CDirectDraw::CreateBackBuffer();
        CMedium::SetScreenSize(w, h);
        CMedium::SetHardDiskPath(folder.c_str());
        SetCurrentWorld(2);
        SetVerticalBlankWait(&NoWait);
        home.reset(new CHome(nullptr, 0, "City"));
        // Shown, as the navigator shows it: the screen clips to its window.
        home->Start();
        screen.resize(size_t(kWidth) * size_t(kHeight));
        copy.resize(screen.size());
    }
    ~City()
    {
        home.reset();
        display.reset();
        app->m_pMainWnd = nullptr;
        mainWindow.reset();
        app.reset();
        SetVerticalBlankWait(nullptr);
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    std::string folder;
    std::unique_ptr<CWinApp> app;
    std::unique_ptr<CMainWnd> mainWindow;
    std::unique_ptr<CDirectDraw> display;
    std::unique_ptr<CHome> home;
    std::vector<DWORD> screen, copy;
};

City& TheCity()
{
    static City city;
    return city;
}

// A view 1500 pixels in: 548 columns from the end of the panorama, 476 from its start.
void PanoramaStepAcrossTheSeam(benchmark::State& state)
{
    City& c = TheCity();
    if (!c.home->CanScroll()) {
        state.SkipWithError("the panorama did not load");
        return;
    }
    int left = 1500;
    for (auto _ : state) {
        c.home->SetViewLeft(left);
        CDirectDraw::SelectPrimary();
        c.home->DrawPanorama(c.home->GetViewLeft(), 0, c.home->GetViewRight(), kHeight, true);
        left = left == 1500 ? 1510 : 1500;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(PanoramaStepAcrossTheSeam)->Unit(benchmark::kMillisecond);

// The reference: the screen's bytes copied once.
void MemcpyOfTheScreen(benchmark::State& state)
{
    City& c = TheCity();
    for (auto _ : state) {
        std::memcpy(c.copy.data(), c.screen.data(), c.screen.size() * 4);
        benchmark::DoNotOptimize(c.copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(MemcpyOfTheScreen)->Unit(benchmark::kMillisecond);

}  // namespace
