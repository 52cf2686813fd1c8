// The stepping rule of movements along timed paths: the position follows the clock
// linearly over each segment, but no step is larger than the step limits, so a path that
// is too fast falls behind the clock instead of jumping.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "platform/mfc/Rect.h"

// Where a segment from 'start' by 'delta' stands after 'elapsed' ms of 'duration'
// (elapsed at most duration; a segment without duration is at its end at once).
inline CPoint PathPosition(CPoint start, CPoint delta, long long elapsed, int duration)
{
    if (duration <= 0)
        return start + delta;
    elapsed = std::min<long long>(elapsed, duration);
    return CPoint(start.x + int(delta.x * elapsed / duration), start.y + int(delta.y * elapsed / duration));
}

// A step shortened along its own direction to the limits (each at least 1).
inline CPoint LimitPathStep(CPoint step, int maxStepX, int maxStepY)
{
    if (std::abs(step.x) <= maxStepX && std::abs(step.y) <= maxStepY)
        return step;
    if (static_cast<long long>(std::abs(step.x)) * maxStepY <= static_cast<long long>(std::abs(step.y)) * maxStepX) {
        const int dy = step.y < 0 ? -maxStepY : maxStepY;
        return CPoint(int(static_cast<long long>(dy) * step.x / step.y), dy);
    }
    const int dx = step.x < 0 ? -maxStepX : maxStepX;
    return CPoint(dx, int(static_cast<long long>(dx) * step.y / step.x));
}

// The area a step redraws: the picture's rectangles before and after it.
inline CRect MovedArea(CPoint previous, CPoint current, CSize size)
{
    return CRect(std::min(previous.x, current.x), std::min(previous.y, current.y),
                 std::max(previous.x, current.x) + size.cx, std::max(previous.y, current.y) + size.cy);
}
