#include "games/Jigsaw/JigsawRules.h"

#include <cstdio>
#include <cstring>

#include "app/services/IniReader.h"
#include "display/Medium.h"
#include "platform/win/Crt.h"

BOOL ParseJigsawPiece(const CString& value, JigsawPieceEntry& entry)
{
    char name[256] = {};
    int x = 0, y = 0;
    if (std::sscanf(value.GetString(), "%255s %d %d", name, &x, &y) != 3)
        return FALSE;
    // The name opens a file of the game's picture folder: it must stay there.
    if (std::strpbrk(name, "\\/:") || std::strstr(name, ".."))
        return FALSE;
    entry.name = name;
    entry.x = x;
    entry.y = y;
    return TRUE;
}

std::vector<JigsawPieceEntry> ReadJigsawPieces(CIniReader& ini, const CString& place)
{
    std::vector<JigsawPieceEntry> pieces;
    for (int n = 1;; ++n) {
        CString section;
        section.Format("Place#%d", n);
        CString name;
        if (!ini.ReadString(section, "Name", name, "", 1))
            break;
        if (name != place)
            continue;
        for (int m = 1;; ++m) {
            CString key;
            key.Format("Puzzle%d", m);
            CString value;
            if (!ini.ReadString(section, key, value, "", 1))
                break;
            JigsawPieceEntry entry;
            if (ParseJigsawPiece(value, entry))
                pieces.push_back(entry);
        }
    }
    return pieces;
}

CString JigsawPieceWord(const CString& name)
{
    const int digit = name.FindOneOf("0123456789");
    return digit >= 0 ? name.Left(digit) : name;
}

namespace {

// Keeps [low, high) of one axis inside [min, max): a shift toward the inside, and an edge
// past the far side set onto it.
void KeepInside(LONG& low, LONG& high, LONG min, LONG max)
{
    bool shifted = false;
    if (low < min) {
        high += min - low;
        low = min;
        shifted = true;
    }
    if (high > max) {
        if (!shifted)
            low -= high - max;
        high = max;
        // A window larger than the picture would stick out on the near side now.
        if (low < min)
            low = min;
    }
}

void Widen(CRect& window, const CRect& bounds, bool leftFirst)
{
    const bool canLeft = window.left > bounds.left;
    const bool canRight = window.right < bounds.right;
    if (leftFirst ? canLeft : !canRight && canLeft)
        --window.left;
    else if (canRight)
        ++window.right;
}

void SetHeight(CRect& window, const CRect& bounds, int wanted, bool bottomFirst)
{
    const bool bottomFits = window.top + wanted <= bounds.bottom;
    const bool topFits = window.bottom - wanted >= bounds.top;
    if (bottomFirst ? bottomFits : !topFits && bottomFits)
        window.bottom = window.top + wanted;
    else if (topFits)
        window.top = window.bottom - wanted;
}

bool Inside(const CRect& window, const CRect& piece)
{
    return window.PtInRect(piece.TopLeft()) && window.PtInRect(piece.BottomRight());
}

}  // namespace

int ChooseJigsawWindow(const CRect& bounds, CRect& window, const std::vector<CRect>& rects, int count, int seed,
                       std::vector<int>& chosen)
{
    chosen.clear();
    const int width = window.Width(), height = window.Height();
    if (width <= 0 || height <= 0 || seed < 0 || seed >= int(rects.size()) || count <= 0)
        return 0;
    const double aspect = double(height) / double(width);
    const CRect& seedRect = rects[size_t(seed)];
    const int b = rand() % height;
    const int a = rand() % width;
    window = CRect(seedRect.right - a, seedRect.bottom - b, seedRect.right - a + width, seedRect.bottom - b + height);
    KeepInside(window.left, window.right, bounds.left, bounds.right);
    KeepInside(window.top, window.bottom, bounds.top, bounds.bottom);

    for (;;) {
        const CRect before = window;
        const bool h = rand() % 2 == 1;
        const bool v = rand() % 2 == 1;
        Widen(window, bounds, h);
        SetHeight(window, bounds, int(window.Width() * aspect), v);
        chosen.clear();
        for (size_t i = 0; i < rects.size(); ++i) {
            if (!Inside(window, rects[i]))
                continue;
            chosen.push_back(int(i));
            if (int(chosen.size()) == count)
                return count;
        }
        // Nothing grew: no later step can bring another piece in.
        if (window == before)
            return int(chosen.size());
    }
}

CRect MapJigsawRect(const CRect& rect, const CRect& window, int playAreaWidth)
{
    const double s = double(window.Width()) / double(playAreaWidth > 0 ? playAreaWidth : 1);
    CRect mapped = rect;
    mapped.OffsetRect(-window.left, -window.top);
    if (s <= 0)
        return mapped;
    return CRect(RoundToInt(mapped.left / s), RoundToInt(mapped.top / s), RoundToInt(mapped.right / s),
                 RoundToInt(mapped.bottom / s));
}
