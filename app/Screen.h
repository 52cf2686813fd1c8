// CScreen: the base of every screen of the course. One popup window of the display's
// size; its kind picks the data directory, its name the description file that says what
// it holds (background, pictures, animations, buttons, menu, clickable words). It draws
// itself in full through the back buffer, steps its animations on a 100 ms timer, turns
// button notifications into command words, listens for one spoken word, and owns the
// navigator that builds, shows and retires screens (Navigator.cpp).
//
// Every screen class derives from it and overrides the virtual operations below; the
// order of the virtual operations is the one the screen classes rely on.
#pragma once

#include <atomic>

#include "display/Image.h"
#include "display/ScreenHost.h"
#include "media/Recognition.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Map.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/WinTypes.h"

class CAnimation;
class CChangeCD;
class CImageButton;
class CImageMenu;
class CIniReader;
class CScreen;
class ImgPixelAccessor;

// Screen kinds.
enum {
    SCREEN_WORLD = 0,  // Home, City, World
    SCREEN_PLACE = 1,
    SCREEN_EXERCISEMENU = 2,
    SCREEN_GAME = 3,
    SCREEN_LESSON = 4,
    SCREEN_KARAOKE = 5,
    SCREEN_CREDITS = 6,
    SCREEN_IDENTIFICATION = 7,
    SCREEN_INTRODUCTION = 8,
    SCREEN_SUMMARY = 9,
    SCREEN_DICTIONARYINDEX = 10,
    SCREEN_DICTIONARY = 11,
    SCREEN_STUDIO = 12,
    SCREEN_GAUGE = 13,
};

// A button event's handler (no argument) and a command word's handler (the rest of the
// action text). Screen classes register their own members with a static_cast.
typedef void (CScreen::*PFN_BUTTONHANDLER)();
typedef void (CScreen::*PFN_COMMANDHANDLER)(CString argument);

// What one event of one button does: a handler, or an action text (command word, blank,
// argument).
class CButtonAction : public CObject {
public:
    explicit CButtonAction(PFN_BUTTONHANDLER handler) : m_handler(handler) {}
    explicit CButtonAction(CString text) : m_text(text), m_handler(nullptr) {}

    CString m_text;
    PFN_BUTTONHANDLER m_handler;
};

// An animation that the one-second timer starts at random, one chance in 'period'.
struct BackgroundAnimation {
    CAnimation* animation;
    int period;
};

typedef CMap<WORD, WORD, CImage*, CImage*> CScreenImageMap;
typedef CMap<WORD, WORD, CAnimation*, CAnimation*> CScreenAnimationMap;
typedef CMap<WORD, WORD, CImageButton*, CImageButton*> CScreenButtonMap;
typedef CMap<WORD, WORD, CButtonAction*, CButtonAction*> CButtonActionMap;
typedef CMap<WORD, WORD, CButtonActionMap*, CButtonActionMap*> CButtonEventMap;
typedef CMap<CString, LPCSTR, PFN_COMMANDHANDLER, PFN_COMMANDHANDLER> CCommandMap;

// Every button of a map, in the map's order.
template <class F>
void ForEachButton(CScreenButtonMap& buttons, F f)
{
    POSITION position = buttons.GetStartPosition();
    while (position) {
        WORD id = 0;
        CImageButton* button = nullptr;
        buttons.GetNextAssoc(position, id, button);
        if (button)
            f(button);
    }
}

class CScreen : public CWnd, public CScreenHost {
    DECLARE_DYNAMIC(CScreen)
public:
    // The fourth text is accepted and not used.
    CScreen(CScreen* owner, int kind, CString name, CString text);
    ~CScreen() override;
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    // Own virtual operations, in the order the screen classes rely on.
    virtual BOOL Load();
    virtual BOOL UnloadSpecific();
    virtual void Show();
    virtual void Hide();
    virtual void DrawSpecific();
    virtual BOOL Start();
    void StopAll(int unused) override;
    BOOL StopTimers() override;
    BOOL StartTimers(int unused) override;
    virtual BOOL LoadScreen();
    virtual void StartRound();
    virtual void UpdateSubLevel();
    virtual BOOL LoadVocabulary(CIniReader& ini);
    virtual BOOL LoadClickableWords(CIniReader& ini);
    virtual BOOL LoadBackground(CIniReader& ini);
    virtual BOOL LoadMusic(CIniReader& ini);
    virtual BOOL UnloadBackground();
    virtual BOOL LoadImages(CIniReader& ini);
    virtual BOOL LoadAnimations(CIniReader& ini);
    virtual BOOL LoadMenu(CIniReader& ini);
    virtual BOOL LoadButtons(CIniReader& ini);
    virtual BOOL LoadBackgroundAnimations(CIniReader& ini);
    virtual BOOL Unload();
    virtual void DrawScreen();
    virtual void Resume();
    virtual void Pause();
    virtual void OnHelp(CString unused);
    virtual void OnExit(CString unused);
    virtual BOOL StartGameTimer(UINT elapse);
    virtual BOOL StopGameTimer();
    virtual void OnGameTimer();

    // Accessors
    int GetKind() override { return m_kind; }
    CString GetName() const { return m_name; }
    CString GetDirectory() const { return m_directory; }
    CImageMenu* GetImageMenu() const { return m_pMenu; }
    CImage* GetSignalization() override { return m_pSignalization; }
    CScreen* GetOwner() const { return m_pOwner; }
    int GetLevel() const { return m_level; }
    int GetSubLevel() const { return m_subLevel; }
    BOOL IsLoaded() const { return m_loaded; }
    BOOL IsVisible() const { return m_visible; }
    void ResetTick();
    void SetMusic(CString path) { m_music = path; }

    // Registration; ids are 16-bit, 0 meaning the next one.
    CImage* AddImage(CImage* picture, short id);
    CAnimation* AddAnimationObject(CAnimation* animation, short id);
    CImageButton* AddButton(CImageButton* button);
    CImageButton* AddMenuButton(CImageButton* button);
    BOOL AddButtonHandler(WORD event, WORD buttonId, PFN_BUTTONHANDLER handler);
    BOOL AddButtonCommand(WORD event, WORD buttonId, CString text);
    BOOL RegisterCommand(CString word, PFN_COMMANDHANDLER handler);

    // Animations the 100 ms timer steps.
    void AddAnimation(CAnimation* animation);
    void RemoveAnimation(CAnimation* animation);
    void StepAnimations() override;
    void CloseImageMenu() override;
    void OnPanoramaMouseMove(UINT flags, CPoint point) override;

    // Drawing helpers for games.
    void ShowImageAt(CImage* picture, int x, int y, int frame, const CRect* rect);
    void EraseImage(CImage* picture, const CRect* rect);
    void RedrawBackground(CRect rect, BOOL noShow);

    // Resource paths: the screen's data directory, and the current place's folder on the
    // hard-disk copy. Kind "##" gives the folder itself.
    CString GetScreenPath(CString kind, CString name) const;
    static CString GetPlacePath(CString kind, CString name);
    // The data directory of a screen of that kind and name.
    static CString GetScreenDirectory(int kind, CString name);

    // Navigator (Navigator.cpp).
    static void GoTo(CString command);
    static void GoBack(CString target);
    void GoToCommand(CString argument);
    void GoBackCommand(CString argument);
    BOOL AskForCD(int disc);
    // While a switch or a wait that dispatches messages runs, navigation asked from the
    // messages it dispatches is dropped.
    static BOOL IsNavigationLocked();

    // Recognition turn and waiting (Listening.cpp).
    BOOL ListenForWord(CString word, BYTE* pass, WORD timeout, CString* transcription, short minimumNote);
    BOOL WaitWhile(BOOL* flag, DWORD timeout);
    void WaitSinceLastTick(DWORD milliseconds);

    // Level buttons.
    void OnLevel1();
    void OnLevel2();
    void OnLevel3();

    // The one-second multimedia timer's callback; the user data is the screen.
    static void CALLBACK OnBackgroundTimer(UINT id, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                           DWORD_PTR reserved2);

    // Window messages.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The zone value under a screen point of a place screen; 0xFF outside every zone.
    DWORD GetZoneAt(CPoint point);
    // Where the word card of that size goes for a click: at the click, 10 pixels from every
    // edge at least; a card larger than the screen starts at its corner.
    static CPoint PlaceWordCard(CPoint click, CSize card, CSize screen);
    // The word card's text size for the screen's width and the course level.
    static int GetWordCardFontSize(int screenWidth, int level);

    // Members, in the order screen classes know them.
    CArray<CAnimation*, CAnimation*> m_animations;
    CImage* m_pSignalization;
    BYTE m_visible;
    DWORD m_lastTick;
    CImageButton* m_levelButtons[3];
    int m_kind;
    CString m_name;
    CString m_directory;
    CString m_music;
    BYTE m_loaded;
    WORD m_transition;
    CScreen* m_pGauge;
    CWnd* m_pExit;
    CChangeCD* m_pChangeCD;
    CString m_backgroundFile;
    CImage* m_pBackground;
    CImage* m_pAlpha;
    BYTE m_ownsBackground;
    ImgPixelAccessor* m_pAlphaAccessor;
    short m_lastImageId;
    CScreenImageMap m_images;
    short m_lastAnimationId;
    CScreenAnimationMap m_animationMap;
    short m_lastButtonId;
    CScreenButtonMap m_buttons;
    CButtonEventMap m_buttonActions;
    CStringArray m_clickableWords;
    CArray<int, int> m_clickableValues;
    CArray<BackgroundAnimation, const BackgroundAnimation&> m_backgroundAnimations;
    CImageMenu* m_pMenu;
    UINT m_gameTimerId;
    UINT m_gameTimerElapse;
    CRect m_wordCardRect;
    DWORD m_clickedZone;
    CCommandMap m_commands;
    CScreen* m_pOwner;
    CRecognitionVocabulary m_listenWords;
    CRecognitionVocabulary m_listenTranscriptions;
    CImage m_listenImage;
    int m_level;
    int m_subLevel;
    BYTE m_started;
    BYTE m_levelChosen;
    bool m_clickBusy;
    UINT m_soundTimer;
    UINT m_animationTimer;

protected:
    // The level a level button chose, for this screen or the game that owns the gauge.
    void ChooseLevel(int level);
    // Frees what the loaders made, whether or not the load got to its end.
    void FreeLoaded();
    // One second of the background animations, on the main thread.
    void StartBackgroundAnimations();
    // The word card of a place screen.
    void ShowWordCard(CPoint point);
    // Shows a frame of the listening picture in its clipped rectangle.
    void ShowListenFrame(int frame, const CRect& rect);
    // Starts the two timers where needed.
    void StartAnimationTimers();

    // Set while a background tick is posted and not yet handled.
    std::atomic<bool> m_backgroundTickPending;
};

// The screen now shown; the navigator owns it.
extern CScreen* g_pCurrentScreen;

// The posted message through which the one-second timer reaches the screen's thread.
#define WM_SCREEN_BACKGROUNDTICK (WM_APP + 0x3E01)

// The image cursors: the ordinary pointer, and the waiting cursor.
void SetDefaultCursor();
void SetAlarmCursor();

// Where screens report their events to the mascot: the mascot manager, unless a handler
// was set (null puts the mascot manager back).
typedef BOOL (*PFN_MASCOTEVENT)(CScreen* screen, CString topic, int event, int level, int kind, int score);
void SetMascotEventHandler(PFN_MASCOTEVENT handler);
BOOL ReportMascotEvent(CScreen* screen, CString topic, int event, int level, int kind, int score);

// Gives the mascot manager what it calls of the screens (their timers, the transition).
void InstallMascotScreenHooks();

// The global sound device, bound to the main window; the recognition turn and the video
// screens release it for the time they use the audio device themselves.
BOOL ConnectDirectSound();
void DisconnectDirectSound();
