// Globals that start-up writes once and the rest of the program only reads.
#pragma once

#include "platform/mfc/String.h"

// The world now shown: 1 Home, 2 City, 3 World; the course level, 1 until set.
void SetCurrentWorld(int world);
int GetCurrentWorld();

// Percentage of the full sample range (32767) the mascot's lips follow; 70 until set.
void SetMaximumAmplitude(int percent);
int GetMaximumAmplitude();

// The code of the child's language (profile MAIN LOC): it names the localised lesson
// files and recordings; empty until set.
void SetLocalLanguage(const CString& code);
CString GetLocalLanguage();
