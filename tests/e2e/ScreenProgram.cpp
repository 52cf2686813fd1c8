// tovi_screens: the screen framework on the real SDL backend over a course, for the
// end-to-end tests. It starts as the course program does, in short: the profile of the
// current folder, the display, the sound, the vocabulary; its table of screen classes
// builds plain screens for "home" and "lesson" and a screen with one typing field (its
// frame the picture "Field" of the Identification area) for "identification". The first command is its argument ("home home" without one). With
// TOVI_TEST_CHILD set, that child's progress is what "stop" saves.
#include <cstdlib>
#include <ctime>

#include "app/MainWnd.h"
#include "app/Screen.h"
#include "app/ScreenTable.h"
#include "app/Tovi.h"
#include "app/services/Globals.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "content/MascotManager.h"
#include "content/Vocabulary.h"
#include "display/AnimationSound.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/EditButton.h"
#include "display/ImageButton.h"
#include "display/Medium.h"
#include "media/DirectSoundDevice.h"
#include "media/SoundChannels.h"
#include "platform/mfc/FileFind.h"
#include "platform/ui/Desktop.h"

namespace {

// The first command: the program's arguments joined by blanks.
CString s_firstCommand = "home home";

// A screen with a typing field across the middle that takes the keyboard.
class CTypingScreen : public CScreen {
public:
    CTypingScreen(CScreen* owner, int kind, CString name, CString text) : CScreen(owner, kind, name, text) {}
    BOOL Load() override
    {
        m_field = new CEditButton();
        // Its frame is the picture "Field" of the Identification area.
        m_field->Create(this, "\\Identification", "Field", 212, 340, 0, 1, 0, 10, 10);
        m_field->EnableInput(TRUE);
        AddButton(m_field);
        return TRUE;
    }
    // The field is activated as a field (its text area measured, emptied) once the
    // screen has given its buttons back.
    void Resume() override
    {
        CScreen::Resume();
        if (m_field)
            m_field->Activate();
    }
    void OnChar(UINT character, UINT repeat, UINT flags) override
    {
        if (m_field)
            m_field->OnCharTyped(character, repeat, flags);
    }
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override
    {
        if (m_field)
            m_field->OnNavigationKey(key, repeat, flags);
    }
    BOOL UnloadSpecific() override
    {
        // The field is one of the screen's buttons: Unload deletes it.
        m_field = nullptr;
        return TRUE;
    }

private:
    CEditButton* m_field = nullptr;
};

CScreen* MakePlain(CScreen* owner, int kind, CString name, CString text)
{
    return new CScreen(owner, kind, name, text);
}

CScreen* MakeTyping(CScreen* owner, int kind, CString name, CString text)
{
    return new CTypingScreen(owner, kind, name, text);
}

bool Exists(const CString& path)
{
    CFileFind finder;
    return finder.FindFile(path) != FALSE;
}

class CScreenProgram : public CTovi {
public:
    BOOL InitInstance() override
    {
        if (!Load())
            return FALSE;
        CMedium::SetMainPath(m_mainPath);
        CMedium::SetLessonPath(m_lessonPath);
        CMedium::SetHardDiskPath(m_hardDiskPath);
        std::srand(unsigned(std::time(nullptr)));

        DESKTOPSETTINGS settings;
        DesktopDefaultSettings(&settings);
        settings.title = "ToviScreens";
        if (!DesktopInit(&settings))
            return FALSE;
        m_pMainWnd = new CMainWnd(m_width, m_height);
        m_display = new CDirectDraw();
        if (!CDirectDraw::Connect(m_pMainWnd->GetSafeHwnd(), &m_width, &m_height, &m_depth))
            return FALSE;
        CDirectDraw::CreateBackBuffer();
        SetCurrentCD(Exists(CMedium::MakeMainPath("\\") + "ChangeCD_Standard.ini") ? 1 : 2);
        g_directSound.Connect(m_pMainWnd->GetSafeHwnd());
        LoadMp3Codec();
        CMedium::SetScreenSize(GetScreenWidth(), GetScreenHeight());
        CImageButton::SetCommandID(1965);
        SetCurrentWorld(GetLevel());

        SetDisplaySoundPlayer(&PlaySoundEffect);
        SetDisplaySoundStopper(&StopSoundEffect);
        SetDisplayFeedbackPlayer(&PlayFeedbackSound);
        SetButtonStateHandler(&ShowImageButtonState);
        InstallMascotScreenHooks();

        CCursor::LoadSystemCursors();
        CCursor::LoadImageCursors();
        g_vocabulary.Load(CMedium::MakeMainPath("\\Vocabulary"), m_language);
        g_history.Reset();
        if (const char* child = std::getenv("TOVI_TEST_CHILD"))
            g_history.SetChild(CChildProfile(child, 0, 0, 0));
        g_mascotManager.Start(GetLevel());

        RegisterScreenClass("home", &MakePlain);
        RegisterScreenClass("lesson", &MakePlain);
        RegisterScreenClass("identification", &MakeTyping);
        m_controlWindow.CreateControlWindow();

        SetAlarmCursor();
        CScreen::GoTo(s_firstCommand);
        return TRUE;
    }

    int ExitInstance() override
    {
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
        StopAllSounds();
        g_directSound.Release();
        CCursor::Release();
        delete m_display;
        m_display = nullptr;
        delete m_pMainWnd;
        m_pMainWnd = nullptr;
        ClearScreenClasses();
        return CTovi::ExitInstance();
    }

private:
    CDirectDraw* m_display = nullptr;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        s_firstCommand.Empty();
        for (int i = 1; i < argc; ++i)
            s_firstCommand += CString(i > 1 ? " " : "") + argv[i];
    }
    CScreenProgram program;
    return AfxWinMain(argc, argv);
}
