// The memory game's sizes and positions by the profile's LEVEL, and its grid by world.
// Design units.
#pragma once

#include "platform/mfc/Rect.h"

struct MemoryLayout {
    const char* cardPicture;
    int cardFrames;
    CSize card;
    int firstX, gapX;
    int firstY, gapY;
    CRect family;
    CPoint listen;
    // Where the Home's cover and blank lie inside the card.
    CPoint coverOffset;
};

const int kMemoryRows = 4;

const MemoryLayout& GetMemoryLayout(int look);
// Home 5 columns, City and World 6.
int MemoryColumns(int world);
// The robot button, centred in its card.
CSize MemoryRobotSize(int world);
