// The rules of a dot-to-dot round that need no screen: the description file, the run of
// labels with its distractors, thinning the marks, fitting the outline, placing the
// distractor dots.
#pragma once

#include <vector>

#include "games/DotToDot/DotToDotData.h"
#include "platform/mfc/String.h"

// The slots of the track: no round has more dots.
const int kDotToDotTrackSlots = 10;

struct DotToDotDescription {
    int gameTime = 1;  // kept when the file has none
    int activeCD = 0;
    std::vector<int> series;  // 1 numbers, 2 lower-case letters, 3 upper-case letters
    int first = 0;
    int last = 0;
    int maxDots = 0;
    int maxStep = 0;
};

// Reads "DotToDot.ini". FALSE when the file is missing or lacks CD, PREMIER, DERNIER,
// NBR_MAX or PAS_MAX, and when no usable series or step remains: unknown series numbers
// are dropped, NBR_MAX is held to 1..the track's slots.
BOOL ReadDotToDotDescription(const CString& path, DotToDotDescription& out);

// The largest step up to 'step' whose run of n labels fits in first..last (at least 1).
int FitRunStep(int n, int step, int first, int last);

// The start of the run drawn with rand: first + trunc(rand * n / 32767), again until the
// run from there ends at last or before.
int DrawRunStart(int first, int last, int n, int step);

// The run of n labels from first + start, step apart, each wrapped into first..last, and
// then up to distractorCount values counted on by one from the run's end that are not in
// the run; none when every value of the range is in the run.
void MakeLabelRun(int first, int last, int n, int step, int start, int distractorCount, std::vector<int>& labels,
                  std::vector<int>& distractors);

// Drops the marks that name no drawable point (index pointCount - 1 or beyond: the last
// point repeats the first), then removes marks evenly until at most n remain.
void ThinDots(int n, int pointCount, DotMarks& marks);

// Scales the outline by the side with less spare room and centres it in the area.
void FitOutline(DotOutline& outline, const CRect& area);

// Up to distractorCount centres in the area (2000 attempts in all), each farther than the
// diagonal of the dot size from every outline point and every centre placed before.
std::vector<CPoint> PlaceDistractors(int distractorCount, const CRect& area, CSize dotSize, const DotOutline& outline);
