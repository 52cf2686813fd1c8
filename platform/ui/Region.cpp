#include "platform/ui/Region.h"

#include "platform/ui/Rect.h"

namespace ui {

// The parts of 'from' outside 'cut', as up to four disjoint rectangles.
static void AppendDifference(const RECT& from, const RECT& cut, std::vector<RECT>& out)
{
    RECT overlap;
    if (!IntersectRect(&overlap, &from, &cut)) {
        out.push_back(from);
        return;
    }
    if (from.top < overlap.top)
        out.push_back(RECT{from.left, from.top, from.right, overlap.top});
    if (overlap.bottom < from.bottom)
        out.push_back(RECT{from.left, overlap.bottom, from.right, from.bottom});
    if (from.left < overlap.left)
        out.push_back(RECT{from.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < from.right)
        out.push_back(RECT{overlap.right, overlap.top, from.right, overlap.bottom});
}

void Region::Add(const RECT& rect)
{
    if (IsRectEmpty(&rect))
        return;
    // Keep the rectangles disjoint: add only what the region does not hold yet.
    std::vector<RECT> pieces{rect};
    for (const RECT& have : m_rects) {
        std::vector<RECT> next;
        for (const RECT& piece : pieces)
            AppendDifference(piece, have, next);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::Subtract(const RECT& rect)
{
    if (IsRectEmpty(&rect))
        return;
    std::vector<RECT> next;
    for (const RECT& have : m_rects)
        AppendDifference(have, rect, next);
    m_rects.swap(next);
}

RECT Region::Bounds() const
{
    RECT bounds{0, 0, 0, 0};
    for (const RECT& have : m_rects)
        UnionRect(&bounds, &bounds, &have);
    return bounds;
}

}  // namespace ui
