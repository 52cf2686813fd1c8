#include "app/Tovi.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/Screen.h"
#include "app/ScreenTable.h"
#include "app/services/CurrentScreen.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "app/services/IniReader.h"
#include "app/services/Trace.h"
#include "content/History.h"
#include "content/Lesson.h"
#include "content/MascotManager.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/DirectXError.h"
#include "display/ImageButton.h"
#include "display/Medium.h"
#include "display/Text.h"
#include "media/CtrlStoringFile.h"
#include "media/DirectSoundCapture.h"
#include "media/DirectSoundDevice.h"
#include "media/LernoutHauspie.h"
#include "media/MixerMor.h"
#include "media/Recognition.h"
#include "media/SoundChannels.h"
#include "platform/ddraw/Com.h"
#include "platform/gdi/Text.h"
#include "platform/mfc/Time.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel.h"

namespace {

// The names of the profile, sections first. DISPLAY, WIDTH, HEIGHT and DEPTH are
// never read.
enum {
    NAME_MAIN,
    NAME_DISPLAY,
    NAME_SOUND,
    NAME_SPEECH,
    NAME_MASCOT,
    NAME_LEVEL,
    NAME_PATHMAIN,
    NAME_PATHLESSON,
    NAME_PATHHD,
    NAME_TEMP,
    NAME_STORINGSIZE,
    NAME_VIDEOPAUSE,
    NAME_RECVOLUME,
    NAME_OUTVOLUME,
    NAME_CREDITS,
    NAME_WIDTH,
    NAME_HEIGHT,
    NAME_DEPTH,
    NAME_PLAYER,
    NAME_ENGINE,
    NAME_TOLERANCE,
    NAME_ACCURACY,
    NAME_REACTIONTIME,
    NAME_SOURCE,
    NAME_LANGAGE,
    NAME_MAXIMUMAMPLITUDE,
    NAME_LOC,
    NAME_COUNT
};

const char* const kProfileNames[NAME_COUNT] = {
    "MAIN",        "DISPLAY",    "SOUND",     "SPEECH",       "MASCOT",   "LEVEL",   "PATHMAIN",
    "PATHLESSON",  "PATHHD",     "TEMP",      "STORINGSIZE",  "VIDEOPAUSE", "RECVOLUME", "OUTVOLUME",
    "CREDITS",     "WIDTH",      "HEIGHT",    "DEPTH",        "PLAYER",   "ENGINE",  "TOLERANCE",
    "ACCURACY",    "REACTIONTIME", "SOURCE",  "LANGAGE",      "MAXIMUMAMPLITUDE", "LOC",
};

const int kLowerCase = 1;
const int kCaseKept = 0;

const WORD kRecognizerCommandId = 1964;
const WORD kButtonCommandId = 1965;
const WORD kWaveInCommandId = 1966;

// The two font files of each level.
const char* const kFontFiles[3][2] = {
    {"Tovi_Arr_____", "Tovi_Spumoni"},
    {"Tovi_Crl_____", "Tovi_Szi_____"},
    {"Tovi_Cr", "Tovi_Sabotage"},
};

// Recordings beyond a full quota are pruned down to this far below it.
const LONGLONG kPruneMargin = 10;


}  // namespace

CTovi::CTovi()
    : m_pDisplay(nullptr),
      m_pMainWindow(nullptr),
      m_pRecognizer(nullptr),
      m_pCapture(nullptr),
      m_hMutex(nullptr),
      m_credits(false),
      m_level(1),
      m_width(640),
      m_height(480),
      m_depth(16),
      m_tolerance(0),
      m_accuracy(0),
      m_reactionTime(0),
      m_storingSize(0),
      m_videoPause(0),
      m_recVolume(0),
      m_outVolume(0),
      m_language(0),
      m_blur(1),
      m_currentCD(1),
      m_mixerSaved(false),
      m_desktopFailed(false),
      m_desktopStarted(false)
{
    LoadTraceLibrary();
}

CTovi::~CTovi()
{
    UnloadTraceLibrary();
}

bool CTovi::Load()
{
    CString directory;
    GetCurrentDirectoryPath(directory);
    // Without a file every read below gives its key's default: a profile-less start
    // must not get a zero quota, which would delete every recording.
    CIniReader profile(directory + "\\Tovi");
    const char* const* names = kProfileNames;
    const char* main = names[NAME_MAIN];

    profile.ReadInt(main, names[NAME_LEVEL], m_level, 1);
    if (m_level < 1 || m_level > 3)
        return false;

    profile.ReadString(main, names[NAME_PATHMAIN], m_mainPath, "", kLowerCase);
    profile.ReadString(main, names[NAME_PATHLESSON], m_lessonPath, "", kLowerCase);
    profile.ReadString(main, names[NAME_PATHHD], m_hardDiskPath, "", kLowerCase);
    profile.ReadString(main, names[NAME_TEMP], m_tempPath, "C:\\TMP", kLowerCase);
    profile.ReadInt(main, names[NAME_STORINGSIZE], m_storingSize, 30);
    profile.ReadInt(main, names[NAME_VIDEOPAUSE], m_videoPause, 0);
    profile.ReadInt(main, names[NAME_RECVOLUME], m_recVolume, -1);
    profile.ReadInt(main, names[NAME_OUTVOLUME], m_outVolume, -1);
    profile.ReadBool(main, names[NAME_CREDITS], m_credits, false);
    profile.ReadString(main, names[NAME_LOC], m_loc, "", kLowerCase);
    SetLocalLanguage(m_loc);
    profile.ReadInt(main, "Blur", m_blur, 1);

    profile.ReadString(names[NAME_SOUND], names[NAME_PLAYER], m_player, "Win32", kLowerCase);

    const char* speech = names[NAME_SPEECH];
    profile.ReadString(speech, names[NAME_ENGINE], m_engine, "lernouthauspie", kLowerCase);
    profile.ReadInt(speech, names[NAME_TOLERANCE], m_tolerance, 100);
    profile.ReadInt(speech, names[NAME_ACCURACY], m_accuracy, 50);
    profile.ReadInt(speech, names[NAME_REACTIONTIME], m_reactionTime, 500);
    profile.ReadString(speech, names[NAME_SOURCE], m_source, "default", kLowerCase);
    profile.ReadInt(speech, names[NAME_LANGAGE], m_language, 0);

    int amplitude = 70;
    profile.ReadInt(names[NAME_MASCOT], names[NAME_MAXIMUMAMPLITUDE], amplitude, 70);
    SetMaximumAmplitude(amplitude);
    return true;
}

ULONGLONG GetRecordingBytesToFree(ULONGLONG stored, int quotaMillions)
{
    // Computed in 64 bits and kept within what is stored: below a quota of 10 MB the
    // target would be negative, and in 32 bits it wrapped past 4 GB.
    const LONGLONG target = (LONGLONG(quotaMillions) - kPruneMargin) * 1000000;
    if (target <= 0)
        return stored;
    return stored > ULONGLONG(target) ? stored - ULONGLONG(target) : 0;
}

CLernoutHauspie* CTovi::CreateRecognizer()
{
    return new CLernoutHauspie;
}

CString CTovi::GetMessagesPath() const
{
    CString name;
    name.Format("Common_%s.ini", static_cast<LPCSTR>(m_loc));
    return CMedium::MakeHardDiskPath(GetDataPath(AREA_COMMON, "", "")) + name;
}

CString CTovi::LoadStartupMessage(const CString& prefix, int number) const
{
    CIniReader messages(GetMessagesPath());
    CString key;
    key.Format("%s%d", static_cast<LPCSTR>(prefix), number);
    CString text;
    messages.ReadString(prefix, key, text, "", kCaseKept);
    return text;
}

void CTovi::ShowStartupMessage(const CString& text)
{
    // Without the real window the box has nowhere to appear: the text must not be lost.
    if (m_desktopFailed)
        std::fprintf(stderr, "%s: %s\n", m_pszAppName ? m_pszAppName : "tovi",
                     Cp1252ToUtf8(static_cast<LPCSTR>(text)).c_str());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

CString CTovi::GetMixerPath() const
{
    return m_hardDiskPath + "\\Common\\mixer.ser";
}

CString CTovi::GetFontPath(const CString& baseName)
{
    return CMedium::MakeHardDiskPath(GetDataPath(AREA_COMMON, "_Font", baseName + ".ttf"));
}

void CTovi::ReleaseFonts()
{
    g_fontMap.DeleteAll();
}

void CTovi::ReleaseStartup()
{
    delete m_pDisplay;
    m_pDisplay = nullptr;
    DeleteMainWindow();
    if (m_hMutex) {
        ReleaseMutex(m_hMutex);
        // Closed, not only released: the name must be free for the next start.
        CloseHandle(m_hMutex);
        m_hMutex = nullptr;
    }
}

BOOL CTovi::InitInstance()
{
    TOVI_TRACE(2, "InitInstance %s", "Entr\xE9" "e");
    m_hMutex = CreateMutexA(nullptr, TRUE, "Tovi");
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        return FALSE;

    if (!Load()) {
        TOVI_TRACE(2, "Can't load application profile");
        return FALSE;
    }
    TOVI_TRACE(2, "Tovi has been %s", "loaded");

    CMedium::SetMainPath(m_mainPath);
    CMedium::SetLessonPath(m_lessonPath);
    CMedium::SetHardDiskPath(m_hardDiskPath);
    std::srand(unsigned(std::time(nullptr)));

    // The window system comes up only now, so that the early ends open no window.
    DESKTOPSETTINGS desktop;
    DesktopDefaultSettings(&desktop);
    m_desktopFailed = !DesktopInit(&desktop);
    m_desktopStarted = true;

    m_pMainWindow = new CMainWnd(m_width, m_height);
    m_pMainWnd = m_pMainWindow;
    CMainWnd* mainWindow = m_pMainWindow;
    const HWND window = mainWindow->GetSafeHwnd();

    {
        CMixerSnapshot mixer;
        // A readable snapshot still there was left by a run that never shut down: it holds
        // the user's levels, the mixer now holds that run's. Keep it for the shut-down.
        if (IsMixerSnapshot(GetMixerPath()))
            m_mixerSaved = true;
        else
            m_mixerSaved = mixer.Save(GetMixerPath()) != FALSE;
        mixer.SetupRecordingLine();
        mixer.SetupPlaybackLine();
        if (m_recVolume != -1)
            mixer.SetRecordingVolume(DWORD(m_recVolume));
        if (m_outVolume != -1)
            mixer.SetPlaybackVolume(DWORD(m_outVolume));
    }

    CoInitialize(nullptr);
    m_pDisplay = new CDirectDraw();

    if (!IsFile(GetMessagesPath()))
        return FALSE;
    const CString lowDepthText = LoadStartupMessage("DDrawMessage", 1);

    BOOL connected = FALSE;
    if (!m_desktopFailed) {
        try {
            connected = CDirectDraw::Connect(window, &m_width, &m_height, &m_depth);
        } catch (const CDirectXError&) {
            connected = FALSE;
        }
    }
    if (!connected) {
        TOVI_TRACE(2, "DirectDraw's Connection %s", "Failed");
        ShowStartupMessage(LoadStartupMessage("DDRAWMessage", 2));
        ReleaseStartup();
        return FALSE;
    }
    if (m_depth < 16) {
        ShowStartupMessage(lowDepthText);
        ReleaseStartup();
        return FALSE;
    }
    CDirectDraw::CreateBackBuffer();
    TOVI_TRACE(2, "DirectDraw has been %s", "Connected");

    CString marker;
    marker.Format("%sChangeCD_Standard.ini", static_cast<LPCSTR>(CMedium::MakeMainPath("\\")));
    int disc = 0;
    if (IsFile(marker)) {
        disc = 1;
    } else {
        marker.Format("%sChangeCD_Lesson.ini", static_cast<LPCSTR>(CMedium::MakeLessonPath("\\")));
        if (IsFile(marker))
            disc = 2;
    }
    if (!disc) {
        ShowStartupMessage(LoadStartupMessage("CDMessage", 3));
        ReleaseStartup();
        return FALSE;
    }
    SetCurrentCD(disc);

    if (!g_directSound.Connect(window)) {
        TOVI_TRACE(2, "DirectSound's Connection %s", "Failed");
        ShowStartupMessage(LoadStartupMessage("DSOUNDMessage", 1));
        ReleaseStartup();
        return FALSE;
    }
    TOVI_TRACE(2, "DirectSound has been %s", "Connected");

    if (m_source != "default")
        m_pCapture = new CDirectSoundCapture();

    const BOOL codec = LoadMp3Codec();
    TOVI_TRACE(2, "Session MP3 : %d", codec ? 1 : 0);

    if (m_engine == "lernouthauspie") {
        SetRecognizerCommandId(kRecognizerCommandId);
        SetWaveInCommandId(kWaveInCommandId);
        m_pRecognizer = CreateRecognizer();
        if (!m_pRecognizer->Connect("Tovi", window, GetRecognizerCommandId(), m_language)) {
            TOVI_TRACE(2, "Unable to connect to speech recognition engine Langage = %d", m_language);
        } else {
            mainWindow->SetRecognizer(m_pRecognizer);
            m_pRecognizer->SetTolerance(short(m_tolerance));
            m_pRecognizer->SetAccuracy(short(m_accuracy));
            m_pRecognizer->SetReacTime(short(m_reactionTime));
            m_pRecognizer->SetAudioSource(m_pCapture);
            m_pRecognizer->Init();
        }
    }

    CMedium::SetScreenSize(GetScreenWidth(), GetScreenHeight());
    CImageButton::SetCommandID(kButtonCommandId);

    {
        CCtrlStoringFile storing;
        const ULONGLONG stored = storing.ComputeStoredSize();
        storing.SetQuota(ULONGLONG(GetStoringQuotaBytes()));
        if (!storing.IsUnderQuota()) {
            CCtrlStoringFile* pruner = new CCtrlStoringFile;
            ULONGLONG freed = 0;
            pruner->DeleteOldestFiles(GetRecordingBytesToFree(stored, m_storingSize), freed);
            delete pruner;
        }
    }

    // The level is the world for the whole run: the progress file's layout depends on it.
    SetCurrentWorld(m_level);
    if (GetScreenClassHooks().setHomeViewSize)
        GetScreenClassHooks().setHomeViewSize(GetScreenWidth(), GetScreenHeight());
    SetGlobalRecognizer(m_pRecognizer);

    CCursor::LoadSystemCursors();
    m_firstFont = kFontFiles[m_level - 1][0];
    m_secondFont = kFontFiles[m_level - 1][1];
    CText::InstallFonts(GetFontPath(m_firstFont));
    CText::InstallFonts(GetFontPath(m_secondFont));
    CText::GetFont(2, 1, 0, 0, nullptr);
    CText::GetFont(2, 0, 0, 0, nullptr);

    const CString vocabulary =
        GetCurrentCD() == 1 ? CMedium::MakeMainPath("\\Vocabulary") : CMedium::MakeLessonPath("\\Vocabulary");
    g_vocabulary.Load(vocabulary, m_language);
    if (m_level == 3)
        g_vocabulary.LoadSecondary(vocabulary);

    g_history.Reset();
    g_mascotManager.Start(m_level);
    CLesson::LoadVideoTable();

    m_controlWindow.CreateControlWindow();

    SetAlarmCursor();
    CScreen::GoTo("introduction introduction");
    return TRUE;
}

int CTovi::ExitInstance()
{
    // The real window's close button ends the loop without the goodbye: keep what the
    // child did since the last "stop", and let the screen's timers go before the rest.
    if (g_pCurrentScreen) {
        if (!g_history.GetChild().m_name.IsEmpty())
            g_history.Save();
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
        SetCurrentScreenName("");
    }

    if (m_pRecognizer) {
        m_pRecognizer->Disconnect();
        if (m_pMainWindow)
            m_pMainWindow->SetRecognizer(nullptr);
        SetGlobalRecognizer(nullptr);
        delete m_pRecognizer;
        m_pRecognizer = nullptr;
    }
    // The recognizer opened the capture source; it goes after it.
    delete m_pCapture;
    m_pCapture = nullptr;

    delete m_pDisplay;
    m_pDisplay = nullptr;

    CCursor::Release();
    ReleaseFonts();

    StopAllSounds();
    g_directSound.Release();

    if (m_mixerSaved) {
        CMixerSnapshot mixer;
        mixer.Restore(GetMixerPath());
        m_mixerSaved = false;
    }

    CoUninitialize();

    const CString stopped =
        "[Application stopped " + CTime::GetCurrentTime().Format("%A, %B %d, %Y, %H:%M]") + "\n\n";
    TOVI_TRACE(2, "ExitInstance %s", static_cast<LPCSTR>(stopped));

    DeleteMainWindow();

    if (m_hMutex) {
        ReleaseMutex(m_hMutex);
        CloseHandle(m_hMutex);
        m_hMutex = nullptr;
    }

    if (!m_firstFont.IsEmpty()) {
        RemoveFontResourceA(GetFontPath(m_firstFont));
        RemoveFontResourceA(GetFontPath(m_secondFont));
        m_firstFont.Empty();
        m_secondFont.Empty();
    }

    // The window's thread ends here, before the process runs the exit handlers of the
    // libraries it loaded (the renderer's among them).
    if (m_desktopStarted) {
        DesktopShutdown();
        m_desktopStarted = false;
    }

    return CWinApp::ExitInstance();
}

void CTovi::DeleteMainWindow()
{
    // Deleting destroys the window, if the class library has not done so already.
    delete m_pMainWindow;
    m_pMainWindow = nullptr;
    m_pMainWnd = nullptr;
}

void CTovi::RunCredits(CString videoPath)
{
    CScreen* credits = MakeScreen("Credits", nullptr, SCREEN_CREDITS, "Credits", videoPath);
    if (!credits)
        return;
    credits->Start();
    delete credits;
}
