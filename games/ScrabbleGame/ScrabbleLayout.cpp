#include "games/ScrabbleGame/ScrabbleLayout.h"

#include "content/CourseLevel.h"

namespace {

const ScrabbleScreenLayout kLayouts[3] = {
    {},
    {{{16, 200}, {16, 315}, {16, 430}, {16, 545}, {16, 660}},
     {100, 100},
     {{909, 250}, {909, 300}, {909, 350}, {909, 400}, {909, 450}},
     {168, 48},
     {20, 10},
     {161, 503},
     {741, 497},
     {486, 533},
     {646, 670, 646 + 132, 670 + 84},
     {490, 622, 490 + 100, 622 + 115},
     {878, 170, 878 + 62, 170 + 62},
     {30, 20},
     {260, 22},
     {505, 477},
     10,
     {650, 650},
     {725, 575},
     {370, 650},
     {296, 556},
     {740, 500},
     {290, 505},
     {500, 550}},
    {{{220, 640}, {314, 640}, {406, 640}, {498, 640}, {588, 640}},
     {76, 76},
     {{904, 204}, {904, 234}, {904, 264}, {904, 294}, {904, 324}},
     {152, 28},
     {23, 41},
     {763, 566},
     {763, 566},
     {0, 428},
     {780, 594, 780 + 144, 594 + 134},
     {70, 568, 70 + 194, 568 + 80},
     {870, 112, 870 + 62, 112 + 62},
     {30, 56},
     {254, 64},
     {508, 502},
     0,
     {820, 604},
     {815, 415},
     {820, 604},
     {820, 410},
     {0, 0},
     {0, 0},
     {94, 580}},
};

}  // namespace

int ScrabbleLook()
{
    const int level = GetCourseLevel();
    return level >= 1 && level <= 3 ? level : 1;
}

const ScrabbleScreenLayout& GetScrabbleLayout(int look)
{
    return kLayouts[look >= 1 && look <= 3 ? look - 1 : 0];
}

CSize ScrabbleCellSize(const ScrabbleScreenLayout& layout)
{
    return CSize((layout.gridExtent.cx - 9 * layout.gap) / 10, (layout.gridExtent.cy - 9 * layout.gap) / 10);
}

CRect ScrabbleCellRect(const ScrabbleScreenLayout& layout, int column, int row)
{
    const CSize cell = ScrabbleCellSize(layout);
    const CPoint corner(layout.gridOrigin.x + column * (cell.cx + layout.gap),
                        layout.gridOrigin.y + row * (cell.cy + layout.gap));
    return CRect(corner, cell);
}

int ScrabbleLetterFontSize(int screenWidth, int look)
{
    if (screenWidth == 640)
        return 30;
    if (screenWidth == 800)
        return 32;
    return look == 2 ? 36 : 34;
}

int ScrabbleLabelFontSize(int screenWidth, int look)
{
    const int base = screenWidth == 640 ? 16 : screenWidth == 800 ? 18 : 20;
    return look == 2 ? base + (screenWidth == 640 || screenWidth == 800 ? 2 : 4) : base;
}
