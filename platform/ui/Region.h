// A region as a list of disjoint rectangles: the update region of a window and the parts a
// window uncovers.
#pragma once

#include <vector>

#include "platform/win/WinTypes.h"

namespace ui {

class Region {
public:
    bool IsEmpty() const { return m_rects.empty(); }
    void Clear() { m_rects.clear(); }
    void Add(const RECT& rect);
    void Subtract(const RECT& rect);
    // The bounding rectangle; empty (0, 0, 0, 0) for an empty region.
    RECT Bounds() const;
    const std::vector<RECT>& Rects() const { return m_rects; }

private:
    std::vector<RECT> m_rects;
};

}  // namespace ui
