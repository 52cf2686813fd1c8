// Where the lesson screen puts things in each world (Home, City, World), in design units.
#pragma once

#include "platform/mfc/Rect.h"
#include "platform/win/WinTypes.h"

namespace lessonlayout {

struct Layout {
    CRect subtitleBox;  // left, top, then width and height in right and bottom
    int barWidth;
    CPoint cursorStart;
    CPoint microphone;
    CPoint speakerPicture;
    CRect speakerArea;
    CRect microphoneArea;
    CRect television;
    CPoint phrasePicture;
    CRect phrasePictureArea;
    CPoint studioPlay, studioRecord, studioStop, studioForward, studioBackward;
    CPoint studioBackground;
    CRect teacherWave;
    CRect childWave;
    CRect childZone;
    CRect teacherZone;
    CPoint studioAvatar;
    CRect studioSubtitleArea;
    CPoint studioRolePicture;
    CPoint translation;
};

inline const Layout kLayouts[3] = {
    {CRect(149, 572, 505, 157), 562, CPoint(33, 3), CPoint(777, 273), CPoint(33, 600), CRect(33, 600, 133, 700),
     CRect(33, 594, 133, 694), CRect(58, 67, 621, 521), CPoint(79, 433), CRect(79, 433, 220, 550), CPoint(266, 420),
     CPoint(381, 420), CPoint(496, 420), CPoint(150, 671), CPoint(150, 594), CPoint(41, 49),
     CRect(210, 116, 603, 226), CRect(210, 282, 603, 394), CRect(91, 292, 184, 383), CRect(96, 118, 191, 220),
     CPoint(81, 281), CRect(220, 571, 654, 730), CPoint(89, 122), CPoint(634, 29)},
    {CRect(371, 472, 432, 80), 521, CPoint(276, 444), CPoint(272, 472), CPoint(272, 472), CRect(272, 472, 351, 551),
     CRect(272, 472, 351, 551), CRect(273, 9, 801, 441), CPoint(268, 321), CRect(268, 321, 439, 460),
     CPoint(526, 359), CPoint(593, 360), CPoint(660, 360), CPoint(371, 521), CPoint(371, 475), CPoint(255, 0),
     CRect(392, 9, 802, 156), CRect(392, 157, 802, 304), CRect(273, 163, 385, 309), CRect(272, 9, 384, 156),
     CPoint(259, 169), CRect(413, 472, 798, 549), CPoint(292, 45), CPoint(561, 589)},
    {CRect(343, 637, 459, 85), 565, CPoint(239, 609), CPoint(14, 12), CPoint(239, 637), CRect(239, 637, 323, 720),
     CRect(239, 637, 323, 720), CRect(240, 129, 805, 585), CPoint(276, 131), CRect(276, 131, 447, 270),
     CPoint(487, 174), CPoint(591, 174), CPoint(695, 174), CPoint(344, 682), CPoint(344, 639), CPoint(217, 103),
     CRect(380, 282, 800, 426), CRect(380, 435, 800, 579), CRect(257, 441, 356, 576), CRect(257, 289, 355, 420),
     CPoint(232, 451), CRect(393, 637, 802, 722), CPoint(255, 304), CPoint(951, 494)},
};

// Television, Play, Studio, Dialogue, Replay, Generik.
inline const CPoint kModePositions[3][6] = {
    {CPoint(825, 562), CPoint(740, 564), CPoint(748, 518), CPoint(816, 503), CPoint(867, 510), CPoint(939, 716)},
    {CPoint(273, 679), CPoint(273, 567), CPoint(328, 567), CPoint(273, 623), CPoint(328, 623), CPoint(693, 567)},
    {CPoint(920, 292), CPoint(828, 213), CPoint(827, 289), CPoint(844, 364), CPoint(876, 443), CPoint(886, 593)},
};

inline const CPoint kVideoPositions[3][6] = {
    {CPoint(849, 658), CPoint(899, 644), CPoint(943, 623), CPoint(876, 694), CPoint(926, 680), CPoint(970, 671)},
    {CPoint(748, 567), CPoint(693, 619), CPoint(748, 619), CPoint(693, 672), CPoint(748, 672), CPoint(0, 0)},
    {CPoint(856, 635), CPoint(914, 637), CPoint(970, 637), CPoint(856, 687), CPoint(916, 690), CPoint(972, 688)},
};

inline const CPoint kRoleSlots[3][6] = {
    {CPoint(732, 54), CPoint(847, 54), CPoint(732, 159), CPoint(847, 159), CPoint(732, 264), CPoint(847, 264)},
    {CPoint(55, 70), CPoint(131, 70), CPoint(55, 146), CPoint(131, 146), CPoint(55, 222), CPoint(131, 222)},
    {CPoint(518, 20), CPoint(604, 20), CPoint(690, 20), CPoint(775, 20), CPoint(861, 20), CPoint(948, 20)},
};

inline const CPoint kStarPoints[3] = {CPoint(214, 334), CPoint(696, 723), CPoint(762, 723)};

struct Branch {
    CPoint point;
    CSize size;
};
inline const Branch kBranches[8] = {
    {CPoint(17, 587), CSize(215, 99)}, {CPoint(32, 529), CSize(196, 91)}, {CPoint(50, 471), CSize(161, 87)},
    {CPoint(59, 419), CSize(141, 77)}, {CPoint(70, 377), CSize(124, 61)}, {CPoint(79, 317), CSize(102, 67)},
    {CPoint(87, 272), CSize(87, 51)},  {CPoint(94, 232), CSize(72, 41)},
};

// Small and large avatar scales.
inline const float kAvatarScales[3][2] = {{0.12f, 0.14f}, {0.2f, 0.4f}, {0.15f, 0.2f}};
// Avatar origins from the drawing point (small, large), head and accessory offsets.
inline const CPoint kSmallAvatarOrigins[3] = {CPoint(20, 5), CPoint(20, 0), CPoint(10, 10)};
inline const CPoint kLargeAvatarOrigins[3] = {CPoint(20, 5), CPoint(20, 2), CPoint(20, 10)};
inline const CPoint kHeadOffsets[3] = {CPoint(142, 156), CPoint(76, 23), CPoint(120, -38)};
inline const CPoint kAccessoryOffsets[3] = {CPoint(177, 224), CPoint(54, 0), CPoint(144, 183)};

inline const COLORREF kWaveColours[3] = {RGB(255, 80, 0), RGB(200, 0, 192), RGB(252, 166, 0)};
inline const CRect kSavedStudioAreas[3] = {CRect(10, 30, 676, 748), CRect(259, 0, 820, 564),
                                           CRect(221, 113, 830, 750)};

}  // namespace lessonlayout
