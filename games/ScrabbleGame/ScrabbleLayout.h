// Where the Scrabble game puts things, by the profile's LEVEL (design units; all zero at
// LEVEL 1, which has no such game), and the sizes of its letters and labels.
#pragma once

#include "platform/mfc/Rect.h"

struct ScrabbleScreenLayout {
    CPoint slots[5];
    CSize slotSize;
    CPoint labels[5];
    CSize labelSize;
    CPoint listen;
    CPoint ani1;
    CPoint ani2;
    CPoint drop;
    CRect pile;
    CRect dustbin;
    CRect family;
    CPoint robot;
    CPoint gridOrigin;
    CSize gridExtent;
    int gap;
    // Where the tiles go.
    CPoint childPile, childHand, robotPile, robotHand;
    CPoint childLaunch, robotLaunch;
    CPoint dustbinTarget;
};

// The profile's LEVEL held to 1..3.
int ScrabbleLook();
const ScrabbleScreenLayout& GetScrabbleLayout(int look);
// (extent - 9 x gap) / 10 each way.
CSize ScrabbleCellSize(const ScrabbleScreenLayout& layout);
// The design rectangle of the cell at (column, row).
CRect ScrabbleCellRect(const ScrabbleScreenLayout& layout, int column, int row);

// Font sizes by the screen's width and the LEVEL.
int ScrabbleLetterFontSize(int screenWidth, int look);
int ScrabbleLabelFontSize(int screenWidth, int look);
