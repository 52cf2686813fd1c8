// The rules of the spot-the-differences game that need no screen: the picture description
// (a profile file of OBJECT#n sections), the patch names, the search for a window on the
// picture that holds the differences of a series, and which difference a click hits.
#pragma once

#include <vector>

#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"

// One object of a picture description: its vocabulary picture name and its rectangle in
// picture pixels.
struct SpotObject {
    CString name;
    CRect rect;
};

// Objects 1 to 99 in order, up to the first whose "Rect" is missing, empty or holds fewer
// than four numbers. A name with a path separator or ".." counts as missing.
std::vector<SpotObject> ReadSpotObjects(CString path);

// The patch of object number n (from 1): the title, "_", the number on two digits at least,
// ".png".
CString SpotPatchName(CString title, int number);

// The window search. The view keeps its size and moves so that the seed object's
// bottom-right corner lies in it, then grows a pixel at a time, keeping its aspect, until
// the first 'count' objects lying wholly in it hold one that is not in 'previous'. Each try
// is bounded; when the seed cannot give such a view the other objects serve as seeds, and
// when none can the new object is no longer asked for. Returns the number chosen: 'count',
// or 0 when no view holds that many whole objects (view and chosen then as they were).
int ChooseSpotView(CRect bounds, CRect* view, const std::vector<CRect>& objects, int count, int seed,
                   const std::vector<int>& previous, std::vector<int>* chosen);

// An object rectangle in picture pixels to one relative to a panel's top-left, in screen
// pixels: the view's top-left taken off, each coordinate divided by view height / panel
// height, rounded half away from zero.
CRect SpotToPanel(CRect objectRect, CRect view, int panelHeight);

// The first of the differences (object indices, in list order) whose panel rectangle holds
// the point (relative to the panel's top-left); -1 when none does.
int SpotHit(CPoint point, const std::vector<int>& differences, const std::vector<CRect>& objects, CRect view,
            int panelHeight);

// Objects whose corners both lie in the bounds (left <= x < right, top <= y < bottom).
int CountWholeObjects(CRect bounds, const std::vector<CRect>& objects);
