// The application object of the course: it brings the program up in a fixed order
// (single instance, profile, main window, mixer, display, disc, sound, speech, fonts,
// content, first screen), takes it down again, and holds the profile values that the
// rest of the program reads through its accessors.
#pragma once

#include "app/MainWnd.h"
#include "platform/mfc/String.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/WinTypes.h"

class CDirectDraw;
class CDirectSoundCapture;
class CLernoutHauspie;
class CRecognition;

// What start-up deletes of the oldest recordings when it finds the quota (in millions of
// bytes) reached: enough to fall 10 million bytes below it, all of them when the quota is
// 10 or less.
ULONGLONG GetRecordingBytesToFree(ULONGLONG stored, int quotaMillions);

class CTovi : public CWinApp {
public:
    // Binds the tracing library.
    CTovi();
    // Frees the tracing library.
    ~CTovi() override;
    CTovi(const CTovi&) = delete;
    CTovi& operator=(const CTovi&) = delete;

    // Start-up: TRUE once the first screen was asked for, FALSE when start-up stopped.
    BOOL InitInstance() override;
    // Shut-down, after every start-up, complete or not; the process's exit code.
    int ExitInstance() override;
    // What a failed start-up step leaves behind: the display object, the main window and
    // the instance mutex.
    void ReleaseStartup();

    // Reads "Tovi.ini" (or "Tovi") of the current directory; false for a level
    // outside 1 to 3. A missing file gives every key its default.
    bool Load();

    int GetLevel() const { return m_level; }
    CString GetLoc() const { return m_loc; }
    int GetVideoPause() const { return m_videoPause; }
    int GetCurrentCD() const { return m_currentCD; }
    void SetCurrentCD(int kind) { m_currentCD = kind; }
    // The recordings quota in bytes, from the profile's millions of bytes.
    LONGLONG GetStoringQuotaBytes() const { return LONGLONG(m_storingSize) * 1000000; }

    // Plays one video inside the credits frame and returns when it is over.
    void RunCredits(CString videoPath);

    // What the control window's three messages call; nothing sends them.
    virtual void OnControl1() {}
    virtual void OnControl2() {}
    virtual void OnControl3() {}

    // Deletes every font of the shared font map.
    static void ReleaseFonts();

    // The hidden control window, created at the end of start-up.
    CControlWindow m_controlWindow;

protected:
    // The recognizer start-up connects.
    virtual CLernoutHauspie* CreateRecognizer();
    // "Common_<LOC>.ini" in the Common folder of the hard-disk copy.
    CString GetMessagesPath() const;
    // The text of a start-up message: key prefix + number in section prefix, empty
    // when the file lacks it.
    CString LoadStartupMessage(const CString& prefix, int number) const;
    void ShowStartupMessage(const CString& text);
    // The saved mixer state, under the hard-disk root.
    CString GetMixerPath() const;
    void DeleteMainWindow();
    // The level's font file in the Common "_Font" folder of the hard-disk copy.
    static CString GetFontPath(const CString& baseName);

    CDirectDraw* m_pDisplay;
    // The main window object, owned: the class library forgets its pointer when the window
    // is destroyed, the object must still go.
    CMainWnd* m_pMainWindow;
    CRecognition* m_pRecognizer;
    CDirectSoundCapture* m_pCapture;
    CString m_firstFont;   // set once start-up installed the level's fonts
    CString m_secondFont;
    HANDLE m_hMutex;         // the single-instance mutex "Tovi"
    CString m_mainPath;      // PATHMAIN, root of the standard disc
    CString m_lessonPath;    // PATHLESSON, root of the lesson disc
    CString m_hardDiskPath;  // PATHHD, root of the copy on the hard disk
    CString m_tempPath;      // TEMP, stored only
    bool m_credits;          // CREDITS, stored only
    CString m_player;        // SOUND/PLAYER, stored only
    CString m_engine;        // SPEECH/ENGINE; "lernouthauspie" makes a recognizer
    CString m_source;        // SPEECH/SOURCE; "default" means wave input
    int m_level;             // 1 to 3
    int m_width;             // the main window's size, then the display mode's
    int m_height;
    int m_depth;
    int m_tolerance;
    int m_accuracy;
    int m_reactionTime;
    int m_storingSize;  // quota of the child's recordings, in millions of bytes
    int m_videoPause;
    int m_recVolume;  // -1 leaves the mixer alone
    int m_outVolume;  // -1 leaves the mixer alone
    int m_language;   // 0 British, 1 American
    int m_blur;       // stored only
    CString m_loc;    // language code of the messages file and localised prompts
    int m_currentCD;  // 1 standard disc, 2 lesson disc
    // Shut-down gives the mixer back only when this run saved it: a second copy must not
    // restore and delete the running copy's file.
    bool m_mixerSaved;
    // The real window could not be opened: the display counts as not connected, and
    // messages go to standard error too.
    bool m_desktopFailed;
    // This run opened the window system; shut-down closes it before the process ends.
    bool m_desktopStarted;
};

// The program's one application object, defined by its entry; the rest of the program
// reaches it through AfxGetApp.
extern CTovi g_theApp;
