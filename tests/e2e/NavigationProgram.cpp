// The course as far as its navigation screens go, on the real window: what the program's
// start-up does, reduced to what these screens need (profile, content roots, window,
// display, sound, cursors, progress, the screen table), then the first screen and the
// message loop. The end-to-end tests run it in a profile's folder under Xvfb.
#include <cstdio>

#include "app/MainWnd.h"
#include "app/Screen.h"
#include "app/ScreenTable.h"
#include "app/services/Helpers.h"
#include "app/services/IniReader.h"
#include "app/services/Globals.h"
#include "content/History.h"
#include "content/Lesson.h"
#include "content/MascotManager.h"
#include "display/AnimationSound.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageButton.h"
#include "display/Medium.h"
#include "media/SoundChannels.h"
#include "platform/ui/Desktop.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/Message.h"
#include "screens/NavigationScreens.h"

namespace {

// The profile values these screens need, read as start-up reads them.
struct Profile {
    int level = 1;
    CString main;
    CString lesson;
    CString hardDisk;
    CString loc;
};

bool ReadProfile(Profile& profile)
{
    CString directory;
    GetCurrentDirectoryPath(directory);
    CIniReader ini(directory + "\\Tovi");
    ini.ReadInt("MAIN", "LEVEL", profile.level, 1);
    ini.ReadString("MAIN", "PATHMAIN", profile.main, "", 1);
    ini.ReadString("MAIN", "PATHLESSON", profile.lesson, "", 1);
    ini.ReadString("MAIN", "PATHHD", profile.hardDisk, "", 1);
    ini.ReadString("MAIN", "LOC", profile.loc, "", 1);
    return profile.level >= 1 && profile.level <= 3;
}

void GetAvatar(BYTE* body, BYTE* head, BYTE* accessory)
{
    const CChildProfile child = g_history.GetChild();
    *body = child.m_body;
    *head = child.m_head;
    *accessory = child.m_accessory;
}

}  // namespace

int main()
{
    DESKTOPSETTINGS settings;
    DesktopDefaultSettings(&settings);
    settings.title = "Tovi";
    if (!DesktopInit(&settings)) {
        std::fprintf(stderr, "no window\n");
        return 2;
    }
    Profile profile;
    if (!ReadProfile(profile)) {
        std::fprintf(stderr, "bad profile\n");
        return 2;
    }
    SetCurrentWorld(profile.level);
    SetLocalLanguage(profile.loc);
    CMedium::SetMainPath(profile.main);
    CMedium::SetLessonPath(profile.lesson);
    CMedium::SetHardDiskPath(profile.hardDisk);
    CWinApp program("tovi");

    CMainWnd* mainWindow = new CMainWnd(640, 480);
    program.m_pMainWnd = mainWindow;
    CDirectDraw* display = new CDirectDraw;
    int width = 0, height = 0, depth = 0;
    if (!CDirectDraw::Connect(mainWindow->GetSafeHwnd(), &width, &height, &depth)) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    CDirectDraw::CreateBackBuffer();
    CMedium::SetScreenSize(width, height);

    ConnectDirectSound();
    LoadMp3Codec();
    SetDisplaySoundPlayer(&PlaySoundEffect);
    SetDisplaySoundStopper(&StopSoundEffect);
    SetDisplayFeedbackPlayer(&PlayFeedbackSound);
    SetButtonStateHandler(&ShowImageButtonState);
    CImageButton::SetCommandID(1965);

    CCursor::SetAvatarSource(&GetAvatar);
    CCursor::LoadSystemCursors();
    g_history.Reset();
    CLesson::LoadVideoTable();
    InstallMascotScreenHooks();
    g_mascotManager.Start(profile.level);

    RegisterNavigationScreens();
    if (GetScreenClassHooks().setHomeViewSize)
        GetScreenClassHooks().setHomeViewSize(width, height);
    CCursor::SetSystemCursor(4);
    CScreen::GoTo("introduction introduction");

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }

    delete g_pCurrentScreen;
    g_pCurrentScreen = nullptr;
    StopAllSounds();
    DisconnectDirectSound();
    CCursor::Release();
    delete display;
    delete mainWindow;
    program.m_pMainWnd = nullptr;
    DesktopShutdown();
    return 0;
}
