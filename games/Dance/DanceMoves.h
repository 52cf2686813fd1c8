// The two dancers' move sets and the drawing of a series: rules that need no screen.
#pragma once

#include <utility>
#include <vector>

#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"

struct DanceMove {
    const char* animation;  // also the name of the move button's picture
    const char* word;
    const char* sound;
};

struct DanceMoveSet {
    const char* entrance;
    const char* exit;
    std::vector<DanceMove> moves;
    // The first move of a pair is always directly followed by the second.
    std::vector<std::pair<int, int>> linkedPairs;
};

// Set 0 "myb" or 1 "wai"; the World world (3) has the extra rows.
DanceMoveSet GetDanceMoveSet(int set, int world);

// Design position of move button 'move' at that course level (1..3); set 1 in the City world
// exchanges positions 5 and 7.
CPoint GetDanceButtonPosition(int move, int courseLevel, int set, int world);

// Moves in the series at a sub-level: 4 at 1, 6 at 2 and 3 (and 4 for any other value,
// as at a first play).
int GetDanceSeriesLength(int subLevel);

// A series of 'length' move indices drawn with RandomInRange, no draw equal to the one
// before it; a pair's first move brings its second, a second move drawn alone is not used,
// and a pair that would run past the end gives its place to a move of no pair (in a set
// where every move is paired, which only an odd length could need, a pair's second).
std::vector<int> DrawDanceSeries(int length, int moveCount, const std::vector<std::pair<int, int>>& linkedPairs);

// trunc(10 x missed / length): what a time-out adds to the mistakes.
int DanceTimeOutMistakes(int missed, int length);
