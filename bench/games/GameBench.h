// What the games' benchmarks share: a folder of their own for the content they write, the
// pictures and description files written there, and the headless desktop of 1024 x 768
// with the display connected and the content roots on that folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/MainWnd.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "img/Bitmap.h"
#include "img/Png.h"
#include "img/Stream.h"
#include "platform/mfc/File.h"
#include "platform/ui/Desktop.h"

namespace gamebench {

const int kWidth = 1024;
const int kHeight = 768;

// The picture as a PNG of that depth (24 or 32), its folders made.
inline void SavePng(const std::string& path, ImgBitmap& picture, int depth)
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

inline void WriteText(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

// The folder lives as long as the desktop; Connect comes once its content is written.
class BenchDesktop {
public:
    explicit BenchDesktop(const std::string& name)
    {
        std::string pattern = "/tmp/" + name + "-bench-XXXXXX";
        folder = mkdtemp(pattern.data()) ? pattern : "/tmp";
    }
    ~BenchDesktop()
    {
        display.reset();
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    BenchDesktop(const BenchDesktop&) = delete;
    BenchDesktop& operator=(const BenchDesktop&) = delete;

    // The main and lesson roots are folder/main, the hard-disk copy folder/hd; the screen
    // is of that size.
    void Connect(int width = kWidth, int height = kHeight)
    {
        DESKTOPSETTINGS settings{width, height, 0, 0, FALSE, TRUE, nullptr};
        DesktopInit(&settings);
        main = new CMainWnd(width, height);
        display.reset(new CDirectDraw);
        int w = 0, h = 0, d = 0;
        CDirectDraw::Connect(main->GetSafeHwnd(), &w, &h, &d);
        CDirectDraw::CreateBackBuffer();
        CMedium::SetScreenSize(w, h);
        CMedium::SetMainPath((folder + "/main").c_str());
        CMedium::SetLessonPath((folder + "/main").c_str());
        CMedium::SetHardDiskPath((folder + "/hd").c_str());
    }

    std::string folder;
    CMainWnd* main = nullptr;
    std::unique_ptr<CDirectDraw> display;
};

}  // namespace gamebench
