// A screen description file from outside: the first byte picks the screen kind, the rest
// is the file. The screen loads it, draws itself, takes the commands of its buttons and a
// few pointer moves and clicks on it and on each button, stops and unloads. Whatever the file says, nothing may
// read or write out of bounds, divide by zero or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Screen.h"
#include "app/ScreenWait.h"
#include "app/services/Globals.h"
#include "content/CurrentPlace.h"
#include "fuzz/FuzzScreen.h"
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

using fuzzscreen::StartHeadlessScreen;
using fuzzscreen::WritePicture;

const int kWidth = 256;
const int kHeight = 192;

// Zones 1 to 4 in the four quarters of the screen, none in the middle band.
void WriteZones(const std::string& path)
{
    std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
    ImgBitmap zones(64, 48, 8, FALSE);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            zones.GetBody()->Row(y)[x] = BYTE(y >= 20 && y < 28 ? 0xFF : 1 + (x >= 32) + 2 * (y >= 24));
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite))
        std::abort();
    FileOutputStream stream(&file);
    ImgFileInfo info;
    info.png.depth = 8;
    PngEncoder().Write(&zones, &stream, &info);
    file.Close();
}

struct Setup {
    std::string root;

    Setup()
    {
        root = StartHeadlessScreen(kWidth, kHeight, "fuzz-screen");
        // What the course's own description files name.
        WritePicture(root + "/Common/_Image/Signalization.png", 120, 26, 0xFFFFC080);
        for (const char* name : {"Help", "Level1", "Level2", "Level3"})
            WritePicture(root + "/Common/_Image/" + name + ".png", 16, 64, 0xFF20A0FF);
        WritePicture(root + "/Common/_Image/Blank.png", 40, 48, 0xFFFFFFFF);
        WritePicture(root + "/Home/_Image/Menu.png", 120, 30, 0xFFFFD090);
        for (const char* name : {"MenuHome", "MenuBedroom", "MenuGarden", "MenuLesson", "BtnHome", "BtnBack",
                                 "BtnBedroom", "BtnGarden", "frames"})
            WritePicture(root + "/Home/_Image/" + name + ".png", 24, 72, 0xFF8040FF);
        WritePicture(root + "/Home/_Image/fuzz.png", 64, 48, 0xFF4080C0);
        WritePicture(root + "/Home/fuzz/_Image/fuzz.png", 64, 48, 0xFF40C080);
        WriteZones(root + "/Home/fuzz/_Image/fuzzAlpha.png");
        for (int kind = 0; kind < 15; ++kind) {
            std::string folder = static_cast<LPCSTR>(CScreen::GetScreenDirectory(kind, "fuzz"));
            for (char& c : folder)
                if (c == '\\')
                    c = '/';
            if (!folder.empty())
                std::system(("mkdir -p '" + folder + "'").c_str());
        }
    }
};

Setup& Environment()
{
    static Setup* setup = new Setup;
    return *setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup& setup = Environment();
    if (size < 1)
        return 0;
    const int kind = data[0] % 15;
    const CString directory = CScreen::GetScreenDirectory(kind, "fuzz");
    // Kinds without a folder read "\fuzz": under no root, so nothing is found.
    if (!directory.IsEmpty()) {
        CFile file;
        if (file.Open(directory + "\\fuzz.ini", CFile::modeCreate | CFile::modeWrite)) {
            file.Write(data + 1, UINT(size - 1));
            file.Close();
        }
    }
    g_currentPlace = data[0] % 24;

    CScreen* screen = new CScreen(nullptr, kind, "fuzz", "");
    // The navigator is not this target's: "play" leads nowhere here.
    screen->RegisterCommand("play", &CScreen::OnExit);
    screen->LoadScreen();
    screen->DrawScreen();
    // Every button's click and entry, then the pointer over a few places.
    const WORD last = WORD(screen->m_lastButtonId);
    for (WORD id = 1; id <= last && id < 64; ++id) {
        screen->OnCommand(MAKEWPARAM(1965, 7), id);
        screen->OnCommand(MAKEWPARAM(1965, 0x202), id);
    }
    // Each button hovered, clicked and left as the pointer does it, wherever the file put it.
    // An animated face plays its ending out in real time on a click or a leave: seconds at
    // a low rate, more than a fuzz input may take, so those buttons get only the commands.
    ForEachButton(screen->m_buttons, [](CImageButton* button) {
        if (!button->GetSafeHwnd() || button->IsAnimated())
            return;
        CRect r;
        button->GetClientRect(&r);
        button->OnMouseMove(0, r.CenterPoint());
        button->OnLButtonUp(0, r.CenterPoint());
        button->OnMouseMove(0, CPoint(r.right + 1, r.bottom + 1));
    });
    for (CPoint point : {CPoint(10, 10), CPoint(200, 150), CPoint(128, 96), CPoint(-5, 300)}) {
        screen->OnMouseMove(0, point);
        screen->OnLButtonUp(0, point);
    }
    screen->StepAnimations();
    screen->StopAll(1);
    screen->Unload();
    delete screen;
    (void)setup;
    return 0;
}
