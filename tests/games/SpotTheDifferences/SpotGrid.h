// The objects of the spot-the-differences tests: a 3 x 4 grid of 150-pixel objects on a
// 960 x 1280 picture, each row and column shifted a little.
#pragma once

#include <vector>

#include "platform/mfc/Rect.h"

inline std::vector<CRect> SpotGrid()
{
    std::vector<CRect> objects;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            objects.push_back(CRect(CPoint(column * 320 + 40 + row * 20, row * 320 + 30 + column * 25), CSize(150, 150)));
    return objects;
}
