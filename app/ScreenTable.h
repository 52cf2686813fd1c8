// The classes above the framework that it builds without knowing them: the navigator's
// screens and games, the score gauge, the quit window, the closing introduction and the
// home screen's view size. The program's entry fills the table before the first screen;
// an entry that is missing builds nothing.
#pragma once

#include "platform/mfc/String.h"

class CScreen;
class CWnd;

// A screen class's maker: (owner, kind, name, fourth text), as every screen constructor.
typedef CScreen* (*PFN_MAKESCREEN)(CScreen* owner, int kind, CString name, CString text);

// The key is the class's command word or game name ("home", "exercise", "ColorMe",
// "Jauge", ...), compared without regard to case. A second maker for a key replaces the
// first; a null maker removes the entry.
void RegisterScreenClass(CString key, PFN_MAKESCREEN maker);
PFN_MAKESCREEN FindScreenClass(CString key);
// Null when the key has no maker or the maker builds nothing.
CScreen* MakeScreen(CString key, CScreen* owner, int kind, CString name, CString text);

// The maker of a screen class built from (owner, kind, name), the fourth text unused.
template <class T>
CScreen* MakeScreenOf(CScreen* owner, int kind, CString name, CString text)
{
    (void)text;
    return new T(owner, kind, name);
}

// What the framework asks of classes that are no plain screens.
struct ScreenClassHooks {
    // The quit window over a world screen, created hidden; the screen deletes it.
    CWnd* (*makeQuitWindow)(CScreen* parent);
    void (*showQuitWindow)(CWnd* quitWindow);
    // The introduction's closing-credits flag and its video state (-1 not started yet,
    // 1 playing, 0 ended).
    void (*setCreditsMode)(CScreen* introduction, int mode);
    int (*getIntroductionState)(CScreen* introduction);
    // The display size the home screen lays its panorama out for.
    void (*setHomeViewSize)(int width, int height);
};
// Copies the hooks; null clears them all.
void SetScreenClassHooks(const ScreenClassHooks* hooks);
const ScreenClassHooks& GetScreenClassHooks();

// Empties the table and the hooks (tests that build several tables in one process).
void ClearScreenClasses();
