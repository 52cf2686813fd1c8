#include "games/SpotTheDifferences/SpotRules.h"

#include <algorithm>
#include <cstdio>

#include "app/services/Helpers.h"
#include "games/ContentNames.h"
#include "display/Medium.h"
#include "platform/win/Profile.h"

namespace {

const int kMaxObjects = 99;
const DWORD kNameBufferSize = 128;

bool Holds(CRect bounds, CPoint point)
{
    return point.x >= bounds.left && point.x < bounds.right && point.y >= bounds.top && point.y < bounds.bottom;
}

bool IsWhole(CRect bounds, CRect object)
{
    return Holds(bounds, object.TopLeft()) && Holds(bounds, object.BottomRight());
}

// Keeps the view in the bounds along one axis: moved to the low bound when it starts
// before it, then cut (when it moved) or moved back to the high bound when it ends after.
void KeepInBounds(LONG& low, LONG& high, LONG lowBound, LONG highBound)
{
    bool moved = false;
    if (low < lowBound) {
        high += lowBound - low;
        low = lowBound;
        moved = true;
    }
    if (high > highBound) {
        if (moved) {
            high = highBound;
        } else {
            low -= high - highBound;
            high = highBound;
        }
    }
}

// One search from one seed, as long as the view can still change. TRUE when it found
// the series.
bool SearchFrom(CRect bounds, CRect* view, const std::vector<CRect>& objects, int count, int seed,
                const std::vector<int>& previous, bool wantNew, std::vector<int>* chosen)
{
    CRect v = *view;
    if (v.Width() <= 0 || v.Height() <= 0)
        return false;
    const double aspect = double(v.Height()) / double(v.Width());
    const CRect& r = objects[size_t(seed)];
    const int dy = r.bottom - RandomBelow(v.Height());
    const int dx = r.right - RandomBelow(v.Width());
    v.OffsetRect(dx, dy);
    KeepInBounds(v.left, v.right, bounds.left, bounds.right);
    KeepInBounds(v.top, v.bottom, bounds.top, bounds.bottom);
    // Every step but the ones at full width widens the view by one pixel; past the
    // bounds' width and height nothing changes any more.
    const long steps = long(bounds.Width()) + long(bounds.Height()) + 2;
    std::vector<int> list;
    for (long step = 0; step < steps; ++step) {
        const int a = RandomBelow(2);
        const int b = RandomBelow(2);
        if (a == 1) {
            if (v.left > bounds.left)
                --v.left;
            else if (v.right < bounds.right)
                ++v.right;
        } else {
            if (v.right < bounds.right)
                ++v.right;
            else if (v.left > bounds.left)
                --v.left;
        }
        const int h = int(double(v.Width()) * aspect);
        if (b == 1) {
            if (v.top + h <= bounds.bottom)
                v.bottom = v.top + h;
            else if (v.bottom - h >= bounds.top)
                v.top = v.bottom - h;
        } else {
            if (v.bottom - h >= bounds.top)
                v.top = v.bottom - h;
            else if (v.top + h <= bounds.bottom)
                v.bottom = v.top + h;
        }
        list.clear();
        bool isNew = !wantNew;
        for (size_t i = 0; i < objects.size(); ++i) {
            if (!IsWhole(v, objects[i]))
                continue;
            if (previous.empty() || std::find(previous.begin(), previous.end(), int(i)) == previous.end())
                isNew = true;
            list.push_back(int(i));
            if (int(list.size()) == count && isNew) {
                *view = v;
                *chosen = list;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::vector<SpotObject> ReadSpotObjects(CString path)
{
    std::vector<SpotObject> objects;
    for (int number = 1; number <= kMaxObjects; ++number) {
        CString section;
        section.Format("OBJECT#%d", number);
        char rect[kNameBufferSize] = {};
        if (GetPrivateProfileStringA(section, "Rect", "", rect, kNameBufferSize, path) == 0)
            break;
        int left = 0, top = 0, right = 0, bottom = 0;
        if (std::sscanf(rect, "%d %d %d %d", &left, &top, &right, &bottom) != 4)
            break;
        char name[kNameBufferSize] = {};
        GetPrivateProfileStringA(section, "Name", "", name, kNameBufferSize, path);
        SpotObject object;
        object.name = name;
        if (!IsPlainName(object.name))
            object.name.Empty();
        object.rect = CRect(left, top, right, bottom);
        objects.push_back(object);
    }
    return objects;
}

CString SpotPatchName(CString title, int number)
{
    CString name;
    name.Format("%s_%s%d.png", LPCSTR(title), number < 10 ? "0" : "", number);
    return name;
}

int CountWholeObjects(CRect bounds, const std::vector<CRect>& objects)
{
    return int(std::count_if(objects.begin(), objects.end(), [&](const CRect& r) { return IsWhole(bounds, r); }));
}

int ChooseSpotView(CRect bounds, CRect* view, const std::vector<CRect>& objects, int count, int seed,
                   const std::vector<int>& previous, std::vector<int>* chosen)
{
    if (count <= 0 || objects.empty() || CountWholeObjects(bounds, objects) < count)
        return 0;
    if (seed < 0 || seed >= int(objects.size()))
        seed = 0;
    std::vector<int> seeds{seed};
    for (int i = 0; i < int(objects.size()); ++i)
        if (i != seed)
            seeds.push_back(i);
    for (bool wantNew : {true, false}) {
        for (int s : seeds)
            if (SearchFrom(bounds, view, objects, count, s, previous, wantNew, chosen))
                return count;
        if (previous.empty())
            break;
    }
    return 0;
}

CRect SpotToPanel(CRect objectRect, CRect view, int panelHeight)
{
    if (panelHeight <= 0 || view.Height() <= 0)
        return CRect(0, 0, 0, 0);
    const double s = double(view.Height()) / double(panelHeight);
    objectRect.OffsetRect(-view.left, -view.top);
    return CRect(RoundToInt(objectRect.left / s), RoundToInt(objectRect.top / s), RoundToInt(objectRect.right / s),
                 RoundToInt(objectRect.bottom / s));
}

int SpotHit(CPoint point, const std::vector<int>& differences, const std::vector<CRect>& objects, CRect view,
            int panelHeight)
{
    for (int index : differences) {
        if (index < 0 || index >= int(objects.size()))
            continue;
        const CRect panel = SpotToPanel(objects[size_t(index)], view, panelHeight);
        if (Holds(panel, point))
            return index;
    }
    return -1;
}
