#include "games/DotToDot/DotToDotRules.h"

#include <algorithm>
#include <set>

#include "app/services/IniReader.h"
#include "platform/win/Crt.h"

BOOL ReadDotToDotDescription(const CString& path, DotToDotDescription& out)
{
    CIniReader ini(path);
    if (!ini.Exists())
        return FALSE;
    int gameTime = 0;
    if (ini.ReadInt("Timer", "GameTime", gameTime, 0))
        out.gameTime = gameTime;
    bool all = ini.ReadInt("CD_ACTIF", "CD", out.activeCD, 0);
    out.series.clear();
    for (int i = 1;; ++i) {
        CString key;
        key.Format("%s%d", "SERIE", i);
        int series = 0;
        if (!ini.ReadInt("SERIES", key, series, 0))
            break;
        // A series without a text of its own would show empty labels.
        if (series >= 1 && series <= 3)
            out.series.push_back(series);
    }
    all = ini.ReadInt("NOMBRES", "PREMIER", out.first, 0) && all;
    all = ini.ReadInt("NOMBRES", "DERNIER", out.last, 0) && all;
    all = ini.ReadInt("ELEMENTS", "NBR_MAX", out.maxDots, 0) && all;
    all = ini.ReadInt("INCREMENT", "PAS_MAX", out.maxStep, 0) && all;
    // More dots than track slots would be labelled past the track.
    out.maxDots = std::clamp(out.maxDots, 1, kDotToDotTrackSlots);
    // The step is drawn modulo PAS_MAX and the series from the list.
    return all && out.maxStep >= 1 && !out.series.empty() ? TRUE : FALSE;
}

int FitRunStep(int n, int step, int first, int last)
{
    step = std::max(step, 1);
    if (n > 1)
        step = int(std::max(1LL, std::min<long long>(step, ((long long)last - first) / (n - 1))));
    return step;
}

int DrawRunStart(int first, int last, int n, int step)
{
    const long long span = (long long)(n - 1) * step;
    // Offset 0 fits once the step is fitted, so the draws end; a run that cannot fit at all
    // starts at first.
    if (n <= 0 || first + span > last)
        return first;
    for (;;) {
        const long long s = first + (long long)rand() * n / 32767;
        if (s + span <= last)
            return int(s);
    }
}

void MakeLabelRun(int first, int last, int n, int step, int start, int distractorCount, std::vector<int>& labels,
                  std::vector<int>& distractors)
{
    const long long range = (long long)last - first + 1;
    if (range < 1 || n < 1)
        return;
    // The start counts from first twice, so one subtraction is not enough to come back.
    auto wrap = [&](long long v) { return v > last ? first + (v - first) % range : v; };
    std::set<long long> run;
    long long v = (long long)first + start;
    for (int i = 0; i < n; ++i) {
        v = wrap(v);
        labels.push_back(int(v));
        run.insert(v);
        v += step;
    }
    // With every value in the run no distractor could ever be found.
    if ((long long)run.size() >= range)
        return;
    while (int(distractors.size()) < distractorCount) {
        v = wrap(v + 1);
        if (!run.count(v))
            distractors.push_back(int(v));
    }
}

void ThinDots(int n, int pointCount, DotMarks& marks)
{
    // Such a mark would make the join loop run past the outline.
    for (auto it = marks.begin(); it != marks.end();)
        it = int(it->first) >= pointCount - 1 ? marks.erase(it) : std::next(it);
    std::vector<WORD> keys;
    for (const auto& mark : marks)
        keys.push_back(mark.first);
    const int count = int(keys.size());
    const int excess = count - n;
    if (excess < 1)
        return;
    const float ratio = float(count) / float(excess);
    for (int i = 0; i < excess; ++i)
        marks.erase(keys[size_t(float(i) * ratio)]);
}

void FitOutline(DotOutline& outline, const CRect& area)
{
    if (outline.empty())
        return;
    int minX = 99999, minY = 99999, maxX = 0, maxY = 0;
    for (const CPoint& p : outline) {
        minX = std::min(minX, int(p.x));
        minY = std::min(minY, int(p.y));
        maxX = std::max(maxX, int(p.x));
        maxY = std::max(maxY, int(p.y));
    }
    const int ew = maxX - minX, eh = maxY - minY;
    const int aw = area.Width(), ah = area.Height();
    double k = 1.0;
    // A flat outline is scaled by its other side; a single point is only centred.
    if (ew > 0 && (eh == 0 || aw - ew < ah - eh))
        k = double(aw) / ew;
    else if (eh > 0)
        k = double(ah) / eh;
    const int ox = int((aw - ew * k) / 2), oy = int((ah - eh * k) / 2);
    for (CPoint& p : outline)
        p = CPoint(area.left + int((p.x - minX) * k) + ox, area.top + int((p.y - minY) * k) + oy);
}

std::vector<CPoint> PlaceDistractors(int distractorCount, const CRect& area, CSize dotSize, const DotOutline& outline)
{
    std::vector<CPoint> placed;
    const long long d2 = (long long)dotSize.cx * dotSize.cx + (long long)dotSize.cy * dotSize.cy;
    srand(unsigned(time(nullptr)));
    auto farFrom = [d2](CPoint c, const std::vector<CPoint>& points) {
        for (const CPoint& p : points) {
            const long long dx = c.x - p.x, dy = c.y - p.y;
            if (dx * dx + dy * dy <= d2)
                return false;
        }
        return true;
    };
    for (int attempt = 0; attempt < 2000 && int(placed.size()) < distractorCount; ++attempt) {
        const CPoint c(area.left + int((long long)rand() * area.Width() / 32767),
                       area.top + int((long long)rand() * area.Height() / 32767));
        if (farFrom(c, outline) && farFrom(c, placed))
            placed.push_back(c);
    }
    return placed;
}
