// The course's tables of places, exercises and lesson themes: the words that appear in
// screen, folder and file names, and the numbers under which the progress records and
// the mascot know them. Place numbers run 1 to 23, exercise ids 1 to 15; 0 is none.
#pragma once

#include "platform/mfc/String.h"

// The place's name; empty outside 1..23.
CString GetPlaceName(int place);
// The place's number, the name compared without regard to ASCII case; 0 when unknown.
int GetPlaceIndex(CString name);
// The exercise's lower-case name; empty outside 1..15.
CString GetExerciseName(int exerciseId);
// The exercise's id, the name compared without regard to ASCII case; 0 when unknown.
int GetExerciseId(CString name);
// The theme's number 1..57, the word compared without regard to ASCII case; 0 when unknown.
int GetLessonThemeIndex(CString name);

// The lessons of a place of a world (1 Home, 2 City, 3 World): how many it has, and the
// progress record of its first one. A world numbers its 45 records through its places
// in the alphabetical order of their names. A place outside the world has no lessons
// and record 0.
int GetPlaceLessonCount(int world, int place);
int GetPlaceFirstLessonRecord(int world, int place);
