// Start-up of the course program on the headless window system and sound, over a copy of
// the sample course (built by tools/sample-course/build.sh into the build folder): from
// the application's InitInstance to the introduction's first full drawing presented,
// which InitInstance returns after. Shut-down is not counted. The reference, in the same
// run: what start-up cannot do without, the speech kit's connection, plus decoding the
// introduction's background and presenting it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Tovi.h"
#include "display/DirectDraw.h"
#include "img/AnyDecoder.h"
#include "img/Bitmap.h"
#include "img/Stream.h"
#include "media/LernoutHauspie.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/User.h"
#include "platform/win/Path.h"
#include "tovi/ProgramHooks.h"

namespace {

std::string g_course;

// A copy of the course of the bench's own, and the settings of a headless run.
bool PrepareCourse()
{
    if (!g_course.empty())
        return true;
    const std::string cache = std::string(TOVI_BINARY_DIR) + "/sample-course";
    if (access((cache + "/.builder").c_str(), F_OK) != 0)
        return false;
    char pattern[] = "/tmp/startup-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    const std::string folder = pattern;
    if (std::system(("cp -a '" + cache + "' '" + folder + "/course' && mkdir -p '" + folder + "/run' '" + folder +
                     "/registry' && chmod 700 '" + folder + "/run'")
                        .c_str()) != 0)
        return false;
    // The drive map is read before main runs: the copy's profile names its roots as host
    // folders instead of drive letters.
    const std::string root = folder + "/course";
    const std::string profile = "[MAIN]\r\nLEVEL=1\r\nPATHMAIN=" + WinPathFromHost(root + "/D") + "\\\r\nPATHLESSON=" +
                                WinPathFromHost(root + "/E") + "\\\r\nPATHHD=" + WinPathFromHost(root + "/C/Tovi") +
                                "\r\nSTORINGSIZE=30\r\nRECVOLUME=-1\r\nOUTVOLUME=-1\r\nLOC=fr\r\n"
                                "[SPEECH]\r\nENGINE=LernoutHauspie\r\nSOURCE=default\r\nLANGAGE=0\r\n";
    if (FILE* f = std::fopen((root + "/bin/Tovi.ini").c_str(), "wb")) {
        std::fwrite(profile.data(), 1, profile.size(), f);
        std::fclose(f);
    }
    setenv("TOVI_HEADLESS", "1", 1);
    setenv("TOVI_AUDIO", "headless", 1);
    setenv("TOVI_AUDIO_MIXER", "software", 1);
    setenv("TOVI_REGISTRY_ROOT", (folder + "/registry").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
    if (chdir((folder + "/course/bin").c_str()) != 0)
        return false;
    InstallProgramHooks();
    g_course = folder + "/course";
    return true;
}

void StartUpToTheIntroduction(benchmark::State& state)
{
    if (!PrepareCourse()) {
        state.SkipWithError("no sample course: run tools/sample-course/build.sh <build>/sample-course");
        return;
    }
    for (auto _ : state) {
        CTovi app;
        char name[] = "tovi";
        char* argv[] = {name, nullptr};
        app.SetCurrentHandles(1, argv);
        const BOOL started = app.InitInstance();
        state.PauseTiming();
        app.ExitInstance();
        if (!started) {
            state.SkipWithError("start-up stopped");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpToTheIntroduction)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void ConnectTheKitAndPresentTheBackground(benchmark::State& state)
{
    if (!PrepareCourse()) {
        state.SkipWithError("no sample course");
        return;
    }
    DESKTOPSETTINGS settings;
    DesktopDefaultSettings(&settings);
    DesktopInit(&settings);
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const std::string background = WinPathFromHost(g_course + "/C/Tovi/Introduction/_Image/intro.png");
    for (auto _ : state) {
        CLernoutHauspie recognizer;
        if (!recognizer.Connect("Tovi", window, 1964, 0)) {
            state.SkipWithError("the speech kit did not connect");
            break;
        }
        ImgBitmap picture(FALSE);
        FileInputStream stream(background.c_str());
        AnyDecoder().ReadAny(&picture, &stream, nullptr);
        ImgBitmap screen(picture.GetWidth(), picture.GetHeight(), 32, FALSE);
        screen.BlitWhole(&picture);
        DesktopPresent(screen.GetBody()->Row(0), screen.GetWidth(), screen.GetHeight(),
                       int(screen.GetBody()->Row(1) - screen.GetBody()->Row(0)));
        state.PauseTiming();
        recognizer.Disconnect();
        state.ResumeTiming();
    }
    DestroyWindow(window);
}
BENCHMARK(ConnectTheKitAndPresentTheBackground)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
