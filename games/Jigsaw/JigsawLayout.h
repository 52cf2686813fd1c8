// Where the jigsaw's parts stand, in design coordinates, by the profile's LEVEL (2 or 3).
#pragma once

#include "platform/mfc/Rect.h"

struct JigsawLayout {
    CPoint listenAt;
    CSize listenSize;
    CRect robot;
    CRect playArea;
    CSize slotSize;
    CPoint slots[3];
    CPoint dropBox;
    int dropBoxFrames;
};

const JigsawLayout kJigsawLayouts[2] = {
    {CPoint(156, 15), CSize(115, 115), CRect(150, 18, 274, 142), CRect(326, 30, 923, 527), CSize(113, 120),
     {CPoint(485, 620), CPoint(600, 620), CPoint(720, 620)}, CPoint(835, 550), 6},
    {CPoint(0, 0), CSize(116, 110), CRect(4, 0, 132, 112), CRect(74, 166, 693, 666), CSize(110, 100),
     {CPoint(760, 15), CPoint(900, 115), CPoint(760, 215)}, CPoint(485, 0), 8},
};

// The World's fourth slot.
const CPoint kJigsawFourthSlot(900, 315);

struct JigsawCityScenery {
    CPoint robber1;
    CPoint robber2;
    CPoint shadows[3];
    CPoint animations[2];
    CRect belt;
};

const JigsawCityScenery kJigsawCity = {CPoint(46, 412),
                                       CPoint(832, 506),
                                       {CPoint(484, 735), CPoint(599, 735), CPoint(719, 735)},
                                       {CPoint(956, 423), CPoint(319, 558)},
                                       CRect(366, 610, 836, 735)};

const CPoint kJigsawJokeAt(485, 0);

// LEVEL 2 or 3.
inline const JigsawLayout& JigsawLayoutFor(int look)
{
    return kJigsawLayouts[look == 3 ? 1 : 0];
}
