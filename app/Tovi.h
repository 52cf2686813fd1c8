// The application object of the course: the profile values and the accessors through
// which the rest of the program reads them.
#pragma once

#include "app/MainWnd.h"
#include "platform/mfc/String.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/WinTypes.h"

class CTovi : public CWinApp {
public:
    // Binds the tracing library.
    CTovi();
    // Frees the tracing library.
    ~CTovi() override;
    CTovi(const CTovi&) = delete;
    CTovi& operator=(const CTovi&) = delete;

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

    // What the control window's three messages call; nothing sends them.
    virtual void OnControl1() {}
    virtual void OnControl2() {}
    virtual void OnControl3() {}

    // The hidden control window, created at the end of start-up.
    CControlWindow m_controlWindow;

protected:
    CString m_mainPath;      // PATHMAIN, root of the standard disc
    CString m_lessonPath;    // PATHLESSON, root of the lesson disc
    CString m_hardDiskPath;  // PATHHD, root of the copy on the hard disk
    CString m_tempPath;      // TEMP, stored only
    bool m_credits;          // CREDITS, stored only
    CString m_player;        // SOUND/PLAYER, stored only
    CString m_engine;        // SPEECH/ENGINE; "lernouthauspie" makes a recognizer
    CString m_source;        // SPEECH/SOURCE; "default" means wave input
    int m_level;             // 1 to 3
    int m_width;             // display size and depth, read from the display later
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
};
