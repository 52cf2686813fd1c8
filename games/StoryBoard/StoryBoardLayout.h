// Where the story-board game's scenes put things, by world (1 Home, 2 City, 3 World), in
// design units (1024 x 768).
#pragma once

#include "platform/mfc/Rect.h"

// The robot button and the listening picture.
const CPoint kStoryRobot[3] = {CPoint(833, 51), CPoint(45, 35), CPoint(83, 2)};
const CPoint kStoryListen[3] = {CPoint(831, 33), CPoint(35, 17), CPoint(75, 0)};

// Home: the caterpillar's head and tail, the body's slots and the move of an answer
// picture into its segment.
const CPoint kStoryHead(180, 180);
const CPoint kStoryTail(750, 300);
const CPoint kStoryHomeSlots[3] = {CPoint(310, 277), CPoint(458, 301), CPoint(613, 308)};
const CPoint kStoryHomeSlotOffset(15, 30);
const CSize kStoryTopLeafOffset(25, 50);
const CSize kStoryBottomLeafOffset(25, 75);

// City: the shooter, the shot ball's path, the balls' buttons and the slots.
const CPoint kStoryShooter(0, 439);
const CPoint kStoryShotPath[2] = {CPoint(356, 692), CPoint(1024, 692)};
const int kStoryShotMs[2] = {100, 1000};
const CPoint kStoryBalls[8] = {CPoint(211, 8),   CPoint(412, 8),   CPoint(613, 8),   CPoint(814, 8),
                               CPoint(101, 192), CPoint(304, 192), CPoint(508, 192), CPoint(713, 192)};
const CSize kStoryBallOffset(21, 34);
const CPoint kStoryCitySlots[4] = {CPoint(174, 374), CPoint(327, 374), CPoint(477, 374), CPoint(632, 374)};

// World: the bags, the pictures on them, the slots and the pistol.
const int kStoryBagDigits[10] = {1, 2, 3, 4, 5, 5, 4, 3, 1, 2};
const CPoint kStoryBags[10] = {CPoint(513, 278), CPoint(668, 300), CPoint(440, 416), CPoint(582, 433),
                               CPoint(779, 428), CPoint(386, 569), CPoint(686, 582), CPoint(863, 580),
                               CPoint(535, 593), CPoint(205, 589)};
const CPoint kStoryPicturePoints[10] = {CPoint(531, 311), CPoint(712, 334), CPoint(456, 458), CPoint(622, 459),
                                        CPoint(779, 467), CPoint(394, 632), CPoint(728, 633), CPoint(882, 632),
                                        CPoint(561, 640), CPoint(247, 635)};
const CPoint kStoryWorldSlots[5] = {CPoint(312, 166), CPoint(452, 165), CPoint(585, 165), CPoint(730, 166),
                                    CPoint(863, 166)};
const CRect kStoryBagArea(204, 280, 1024, 768);
const CPoint kStoryPistol(243, 511);
const char* const kStoryPistolScript = "1-6,23(6),6-1";

// The pictures' boxes: a pawn on a World bag, an answer in the City and in the World.
const CSize kStoryWorldPawn(141, 116);
const CSize kStoryAnswer[3] = {CSize(0, 0), CSize(134, 86), CSize(122, 107)};

// The most pawns a world's scene has places for.
inline int StoryPawnPlaces(int world)
{
    return world == 2 ? 8 : world == 3 ? 10 : 6;
}
