// Names inside the content layout: "\" area "\" kind "\" name, completed later under
// one of the three content roots.
#pragma once

#include "platform/mfc/String.h"

// Content areas: the first folder below a root.
enum {
    AREA_LESSON = 0,
    AREA_KARAOKE = 1,
    AREA_WORLD = 2,  // Home, City or World by the current world
    AREA_EXERCISE = 3,
    AREA_COMMON = 5,
    AREA_VOCABULARY = 6,
    AREA_MASCOT = 7,
    AREA_IDENTIFICATION = 8,
};

// The folder word of an area; empty for areas without one.
CString GetAreaFolder(int area);
// "Home", "City" or "World" for worlds 1 to 3, empty otherwise.
CString GetWorldFolder(int world);

// Kind "##" gives the area folder itself, the empty kind a file directly in it.
// Separators are neither checked nor merged.
CString GetDataPath(int area, CString kind, CString name);
