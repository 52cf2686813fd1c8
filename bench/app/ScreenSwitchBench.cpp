// A switch between two place screens, each with a background, its zones, 20 pictures
// and 10 picture buttons, through the navigator: the new screen built, loaded and drawn
// in full, the old one unloaded and deleted. Against the same run's reference: decoding
// the same 32 pictures and one present of the whole screen.
//
// Sounds are muted, so the "ChangeScreen" wait is left out. The waiting cursor that a
// load shows rings for half a second when it goes (a wait by design, as the sound is):
// the figures are the CPU time of the process, which no wait counts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWnd.h"
#include "app/Screen.h"
#include "app/services/Globals.h"
#include "content/CurrentPlace.h"
#include "display/DirectDraw.h"
#include "display/ImageButton.h"
#include "display/Medium.h"
#include "img/Bitmap.h"
#include "img/Png.h"
#include "img/Stream.h"
#include "media/SoundChannels.h"
#include "platform/mfc/File.h"
#include "platform/ui/Desktop.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kPictures = 20;
const int kButtons = 10;
const char* const kPlaces[2] = {"placea", "placeb"};

void WritePng(const std::string& path, ImgBitmap& picture, int depth)
{
    std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite))
        std::abort();
    FileOutputStream stream(&file);
    ImgFileInfo info;
    info.png.depth = depth;
    PngEncoder().Write(&picture, &stream, &info);
    file.Close();
}

// A 32-bit picture with alpha, coloured by position so that it compresses as a real one.
void WritePicture(const std::string& path, int width, int height, int seed)
{
    ImgBitmap picture(width, height, 32, FALSE);
    for (int y = 0; y < height; ++y) {
        BYTE* row = picture.GetBody()->Row(y);
        for (int x = 0; x < width; ++x) {
            row[4 * x] = BYTE(x * 3 + seed * 17);
            row[4 * x + 1] = BYTE(y * 2 + seed * 29);
            row[4 * x + 2] = BYTE((x ^ y) + seed);
            row[4 * x + 3] = 255;
        }
    }
    WritePng(path, picture, 32);
}

void WriteBackground(const std::string& path, int seed)
{
    ImgBitmap picture(kWidth, kHeight, 24, FALSE);
    for (int y = 0; y < kHeight; ++y) {
        BYTE* row = picture.GetBody()->Row(y);
        for (int x = 0; x < kWidth; ++x) {
            row[3 * x] = BYTE(x / 4 + seed * 40);
            row[3 * x + 1] = BYTE(y / 3);
            row[3 * x + 2] = BYTE(200 - y / 4);
        }
    }
    WritePng(path, picture, 24);
}

void WriteZones(const std::string& path)
{
    ImgBitmap zones(kWidth, kHeight, 8, FALSE);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            zones.GetBody()->Row(y)[x] = BYTE((y / 256) * 4 + x / 256);
    WritePng(path, zones, 8);
}

void WriteText(const std::string& path, const std::string& text)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite))
        std::abort();
    file.Write(text.data(), UINT(text.size()));
    file.Close();
}

// The headless display and a course of two places.
struct Course {
    std::string root;
    CMainWnd* main = nullptr;
    CDirectDraw* display = nullptr;
    std::vector<std::string> pictures;  // every picture a place loads, as the loader names them

    Course()
    {
        DESKTOPSETTINGS settings{kWidth, kHeight, 0, 0, FALSE, TRUE, nullptr};
        DesktopInit(&settings);
        main = new CMainWnd(640, 480);
        display = new CDirectDraw;
        int w = 0, h = 0, depth = 0;
        CDirectDraw::Connect(main->GetSafeHwnd(), &w, &h, &depth);
        CDirectDraw::CreateBackBuffer();
        CMedium::SetScreenSize(w, h);
        MuteSounds();
        SetCurrentWorld(1);
        CImageButton::SetCommandID(1965);

        char folder[] = "/tmp/screen-bench-XXXXXX";
        if (!mkdtemp(folder))
            std::abort();
        root = folder;
        // The folder goes with the process.
        static std::string s_folder;
        s_folder = root;
        std::atexit([] { std::system(("rm -rf '" + s_folder + "'").c_str()); });
        CMedium::SetHardDiskPath(root.c_str());
        CMedium::SetMainPath(root.c_str());
        CMedium::SetLessonPath(root.c_str());
        WritePicture(root + "/Common/_Image/Signalization.png", 120, 26, 1);
        for (int p = 0; p < 2; ++p) {
            const std::string place = kPlaces[p];
            const std::string images = root + "/Home/" + place + "/_Image/";
            WriteBackground(images + place + ".png", p);
            WriteZones(images + place + "Alpha.png");
            std::string text = "[BACKGROUND]\r\nFILE=" + place + "\r\n";
            for (int i = 1; i <= kPictures; ++i) {
                const std::string name = "pic" + std::to_string(i);
                WritePicture(images + name + ".png", 64, 64, i + p * 50);
                text += "[IMAGE#" + std::to_string(i) + "]\r\nFILE=\\Home\\" + place + "\\_Image\\" + name +
                        "\r\nX=" + std::to_string(40 + (i % 10) * 90) + "\r\nY=" + std::to_string(60 + (i / 10) * 300) +
                        "\r\n";
                if (p == 0)
                    pictures.push_back("\\Home\\placea\\_Image\\" + name);
            }
            for (int i = 1; i <= kButtons; ++i) {
                const std::string name = "btn" + std::to_string(i);
                WritePicture(images + name + ".png", 96, 288, i + p * 30);
                text += "[BUTTON#" + std::to_string(i) + "]\r\nTYPE=image\r\nDIR=\\Home\\" + place + "\r\nFILE=" +
                        name + "\r\nX=" + std::to_string(20 + (i - 1) * 100) + "\r\nY=500\r\nSTATES=3\r\n" +
                        "LEFTBUTTONUP=play place " + kPlaces[1 - p] + "\r\n";
                if (p == 0)
                    pictures.push_back("\\Home\\placea\\_Image\\" + name + ".png");
            }
            WriteText(root + "/Home/" + place + "/" + place + ".ini", text);
        }
        pictures.push_back("\\Home\\placea\\_Image\\placea");
        pictures.push_back("\\Home\\placea\\_Image\\placeaAlpha");
    }
};

Course& TheCourse()
{
    static Course* course = new Course;
    return *course;
}

void SwitchBetweenTwoPlaces(benchmark::State& state)
{
    TheCourse();
    CScreen::GoTo("place placea");
    int next = 1;
    for (auto _ : state) {
        CScreen::GoTo(CString("place ") + kPlaces[next]);
        next = 1 - next;
    }
    if (!g_pCurrentScreen || !g_pCurrentScreen->IsLoaded() || g_pCurrentScreen->m_images.GetCount() != kPictures ||
        g_pCurrentScreen->m_buttons.GetCount() != kButtons)
        state.SkipWithError("the place screens did not load");
    delete g_pCurrentScreen;
    g_pCurrentScreen = nullptr;
}
BENCHMARK(SwitchBetweenTwoPlaces)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same pictures decoded and one present of the whole screen.
void DecodeThePicturesAndPresent(benchmark::State& state)
{
    Course& course = TheCourse();
    for (auto _ : state) {
        for (const std::string& name : course.pictures) {
            CImage picture;
            benchmark::DoNotOptimize(picture.Load(name.c_str(), 0, 0, 2, false, 1, 1, 1));
        }
        CDirectDraw::UpdateScreenRect(nullptr);
    }
}
BENCHMARK(DecodeThePicturesAndPresent)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
