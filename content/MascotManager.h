// CMascotManager: decides whether and how the mascot reacts to what happens on a screen,
// finds the file of the reaction by name and plays it, as a mascot animation or as one
// or more spoken recordings. There is one, g_mascotManager; start-up starts it once and
// its counters and memories last for the whole run.
//
// The reaction is found by naming rules in the mascot area: "_Animation" holds the
// animations (".anm" scripts), "_SpeechLoc" the recordings of the child's language.
// Names carry the disc of the course level ("_CD1".."_CD3", or "_CD123" for every
// disc) and the language code ("_" + LOC).
#pragma once

#include <vector>

#include "app/services/IniReader.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CScreen;

// Events, as the screens report them.
enum {
    EVT_HELP = 0,
    EVT_SHOW = 2,
    EVT_LEAVE = 3,
    EVT_HELLO = 6,
    EVT_GOODBYE = 7,
    EVT_SCORE = 8,
};

// Actions; 2 and 5 exist in the tables but are never chosen.
enum {
    ACT_HELP = 0,
    ACT_COMMENT_BAD = 1,
    ACT_GAG = 3,
    ACT_DIAG = 4,
    ACT_COMMENT_GOOD = 6,
    ACT_HI = 7,
    ACT_BYE = 8,
    NO_ACTION = 11,
};

// A sketch in up to three parts, one played per intervention: base names of animations.
struct MascotGag {
    CString Anm1;
    CString Anm2;
    CString Anm3;
};

// What the mascot needs of the screen framework, which sits above it. The framework
// fills these in at start-up; a missing one is skipped.
struct MascotScreenHooks {
    // CScreen::StartTimers(0) on the screen (null when the caller gave none): its timers
    // start again once the mascot, which blocked the main thread, is done.
    void (*startTimers)(CScreen* screen);
    // The screen transition before an animation: the "MascotIn" sound and the effect.
    void (*playTransition)(BOOL withSound);
};

// The summary screen adds 1 each time it has presented the place grades; the mascot
// proposes the summary only while it is 0. It lives here until the summary takes it over.
extern int g_summaryShowCount;

class CMascotManager : public CObject {
    DECLARE_DYNAMIC(CMascotManager)
public:
    CMascotManager();
    ~CMascotManager() override;
    CMascotManager(const CMascotManager&) = delete;
    CMascotManager& operator=(const CMascotManager&) = delete;

    static void SetScreenHooks(const MascotScreenHooks* hooks);
    static MascotScreenHooks GetScreenHooks();

    // Once, at start-up, after the progress object is reset.
    void Start(int level);
    // FALSE without a mascot ini file: the mascot then never reacts.
    BOOL Init();
    BOOL Reset();
    BOOL LoadGags(CIniReader& reader);
    void InitScreenTable();
    void InitEventTable();

    // The mascot's reaction to an event on a screen: topic is the screen's name, level
    // the screen's level (0 when none), score 1..10 for EVT_SCORE, else -1. Blocks until
    // the reaction has played or the child pressed Escape or Space; TRUE when something
    // was played.
    BOOL Intervene(CScreen* screen, CString topic, int event, int level, int kind, int score);
    int FindAction(int event, CString topic, int kind, int level, int score);
    // The path of the file to play; "Array" when the reaction is the list left in
    // 'speech', in playing order; empty when there is nothing to play.
    CString FindAni(CScreen* screen, CString topic, int action, int level, int kind,
                    CArray<CString, CString>* speech);
    CString MakeTopic(CString prefix, CString name, int kind);
    // Plays one mascot animation; TRUE when the child interrupted it. The speech and the
    // last argument have no effect.
    BOOL PlayAni(CString animation, CString speech, BOOL transition, int unused);

    // The quit question and the requests for the discs; they do not wait.
    void PlayQuitPrompt();
    void PlayInsertGameDiscPrompt();
    void PlayInsertLessonDiscPrompt();

    int GetGagCount() const { return m_gagCount; }
    const MascotGag* GetGag(int index) const;

private:
    DWORD* HelpSlot(const CString& topic, int kind, int level);
    BOOL FindGlobalDiagnosis();
    CString FindGagFile();
    CString FindByName(const CString& base, CArray<CString, CString>* speech);
    CString FindVariant(const CString& base, CArray<CString, CString>* speech);
    void PlayPrompt(const char* prefix);

    int m_level;
    int m_screenTable[13][11];
    int m_actionTable[11][10];
    std::vector<MascotGag> m_gags;
    std::vector<int> m_gagPartCounts;
    unsigned int m_counters[10];
    DWORD m_helpByKind[14];
    DWORD m_helpByGame[16][4];
    DWORD m_helpByPlace[24];
    DWORD m_helpKaraokeStudio;
    DWORD m_helpLessonStudio;
    int m_targetGame;
    int m_targetPlace;
    int m_targetLevel;
    BOOL m_targetSummary;
    BOOL m_targetVideo;
    int m_commentGrade;
    int m_runningGag;
    int m_gagPart;
    int m_gagCount;
    CScreen* m_screen;
};

extern CMascotManager g_mascotManager;
