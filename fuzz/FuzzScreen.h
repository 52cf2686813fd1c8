// What the fuzz targets that drive a whole screen share: a headless desktop with the main
// window and the display, a content folder of the run's own, and pictures written into it.
#pragma once

#include <cstdlib>
#include <string>

#include "app/MainWnd.h"
#include "app/ScreenWait.h"
#include "app/services/Globals.h"
#include "display/DirectDraw.h"
#include "display/ImageButton.h"
#include "display/Medium.h"
#include "fuzz/FuzzInput.h"
#include "img/Bitmap.h"
#include "img/Png.h"
#include "img/Stream.h"
#include "media/SoundChannels.h"
#include "platform/mfc/File.h"
#include "platform/ui/Desktop.h"

namespace fuzzscreen {

// A picture of one colour, as a 32-bit PNG at 'path', its folders made.
inline void WritePicture(const std::string& path, int width, int height, DWORD pixel)
{
    std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
    ImgBitmap picture(width, height, 32, FALSE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *reinterpret_cast<DWORD*>(picture.GetBody()->Row(y) + 4 * x) = pixel;
    CFile file;
    fuzzinput::Check(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite) != FALSE);
    FileOutputStream stream(&file);
    ImgFileInfo info;
    info.png.depth = 32;
    PngEncoder().Write(&picture, &stream, &info);
    file.Close();
}

// The desktop of width x height with the main window and the display, the Home world, no
// sounds and no screen pauses; the host folder /tmp/<prefix>-XXXXXX, removed at the end,
// is the hard disk, the main content and the lesson content at once. The folder's path.
inline std::string StartHeadlessScreen(int width, int height, const char* prefix)
{
    DESKTOPSETTINGS settings{width, height, 0, 0, FALSE, TRUE, nullptr};
    fuzzinput::Check(DesktopInit(&settings) != FALSE);
    // Both live as long as the process.
    CMainWnd* main = new CMainWnd(width, height);
    new CDirectDraw;
    int w = 0, h = 0, depth = 0;
    fuzzinput::Check(CDirectDraw::Connect(main->GetSafeHwnd(), &w, &h, &depth) != FALSE);
    CDirectDraw::CreateBackBuffer();
    CMedium::SetScreenSize(w, h);
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    fuzzinput::Check(mkdtemp(&pattern[0]) != nullptr);
    static std::string s_folder;
    s_folder = pattern;
    std::atexit([] { std::system(("rm -rf '" + s_folder + "'").c_str()); });
    CMedium::SetHardDiskPath(s_folder.c_str());
    CMedium::SetMainPath(s_folder.c_str());
    CMedium::SetLessonPath(s_folder.c_str());
    SetCurrentWorld(1);
    CImageButton::SetCommandID(1965);
    MuteSounds();
    SetScreenSleep([](DWORD) {});
    return s_folder;
}

}  // namespace fuzzscreen
