// The odd-one-out board by the profile's LEVEL, design units.
#pragma once

#include "platform/mfc/Rect.h"

struct OddOneOutLayout {
    CPoint listen;
    CPoint robot;
    CPoint dustbin;
    const char* presenter;
    // The presenter's images, and the first one of its second phase.
    int presenterImages;
    int presenterSplit;
    CPoint presenterAt;
    CSize presenterSize;
    CRect showSlot;
    CSize slot;
    // Where the picture slot lies in its frame.
    CPoint slotOffset;
    // Frames top to bottom; the fourth only in the City and the World.
    CPoint left[4];
    CPoint right[4];
    CRect firstArea;
    CRect secondArea;
};

const OddOneOutLayout& GetOddOneOutLayout(int look);
