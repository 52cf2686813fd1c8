// The navigator's tables: which screen class, kind, name and disc a command names, and
// where "stop" goes back to from each kind of screen.
#pragma once

#include "platform/mfc/String.h"

// A screen the navigator is asked to build.
struct ScreenRequest {
    CString key;   // the class in the screen table; empty for a plain place screen
    int kind;
    CString name;
    int disc;      // the disc it needs: 1 standard, 2 lesson, 0 the disc in use
};

// The first two words of a command, separated by blanks, tabs or line feeds; FALSE when
// it has fewer than two.
BOOL SplitNavigatorCommand(const CString& command, CString& first, CString& second);

// "Home", "City" or "World" for worlds 1 to 3; empty otherwise.
CString GetWorldScreenName(int world);

// The screen that a command's two words name in the given world; FALSE when they name
// none (an unknown word or game, "home" outside worlds 1 to 3).
BOOL ResolveNavigatorCommand(const CString& first, const CString& second, int world, ScreenRequest* request);

// Where "stop" goes from a screen of that kind with no target given: "home", "place" or
// empty (world, credits, identification and introduction screens have no parent).
CString GetParentTarget(int kind);

// The screen a "stop" target names: "home", "place" (the place of that number), or one of
// the single-word screens; FALSE when it names none.
BOOL ResolveGoBackTarget(const CString& target, int world, int currentPlace, ScreenRequest* request);

// The game that a letter key opens from a place screen; null for other keys.
const char* GetGameForKey(UINT character);
