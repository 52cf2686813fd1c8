#include "games/Words/WordsGrid.h"

#include <cstring>

#include "app/services/Helpers.h"

namespace {

const int kMiddle = kWordsWorkSide / 2;

// Positions holding the same letter: (position in w, position in p).
struct Crossing {
    int inWord;
    int inOther;
};

struct WorkArea {
    BYTE letters[kWordsWorkSide][kWordsWorkSide];
    BYTE words[kWordsWorkSide][kWordsWorkSide][kWordsCount];
    int startX[kWordsCount], startY[kWordsCount], direction[kWordsCount];
    int minX, maxX, minY, maxY;
    int lastDirection;
};

bool Inside(int x, int y)
{
    return x >= 0 && x < kWordsWorkSide && y >= 0 && y < kWordsWorkSide;
}

// The span rule: the cell stays within one 10 x 10 square with everything placed.
bool WithinSpan(const WorkArea& area, int x, int y)
{
    return area.maxX - x < kWordsSide && x - area.minX < kWordsSide && area.maxY - y < kWordsSide &&
           y - area.minY < kWordsSide;
}

// Start and end keep the span; every cell lies in the work area and is free, or with
// sharing allowed already holds the same letter.
bool Fits(const WorkArea& area, const CString& word, int sx, int sy, int direction, bool share)
{
    int dx = 0, dy = 0;
    GetWordsDirection(direction, dx, dy);
    const int length = word.GetLength();
    const int ex = sx + (length - 1) * dx, ey = sy + (length - 1) * dy;
    if (!Inside(sx, sy) || !Inside(ex, ey) || !WithinSpan(area, sx, sy) || !WithinSpan(area, ex, ey))
        return false;
    for (int k = 0; k < length; ++k) {
        const BYTE cell = area.letters[sx + k * dx][sy + k * dy];
        if (cell != kWordsEmpty && (!share || cell != BYTE(word[k])))
            return false;
    }
    return true;
}

void Place(WorkArea& area, const CString& word, int w, int sx, int sy, int direction)
{
    int dx = 0, dy = 0;
    GetWordsDirection(direction, dx, dy);
    const int length = word.GetLength();
    for (int k = 0; k < length; ++k) {
        const int x = sx + k * dx, y = sy + k * dy;
        area.letters[x][y] = BYTE(word[k]);
        BYTE* slots = area.words[x][y];
        int slot = 0;
        while (slot < kWordsCount - 1 && slots[slot] != kWordsEmpty)
            ++slot;
        slots[slot] = BYTE(w);
    }
    const int ex = sx + (length - 1) * dx, ey = sy + (length - 1) * dy;
    for (int x : {sx, ex}) {
        if (x < area.minX)
            area.minX = x;
        if (x > area.maxX)
            area.maxX = x;
    }
    for (int y : {sy, ey}) {
        if (y < area.minY)
            area.minY = y;
        if (y > area.maxY)
            area.maxY = y;
    }
    area.startX[w] = sx;
    area.startY[w] = sy;
    area.direction[w] = direction;
    area.lastDirection = direction;
}

// The next direction of the cycle after d at the sub-level, in the world.
int NextDirection(int d, int subLevel, bool city)
{
    d = (d + 1) % 8;
    if (subLevel == 1) {
        if (d > 2)
            d = 0;
        if (city && d == 1)
            d = 2;
    } else if (city && d > 2) {
        d = 0;
    }
    return d;
}

bool PlaceByCrossing(WorkArea& area, const std::vector<CString>& words,
                     const std::vector<Crossing> (&crossings)[kWordsCount][kWordsCount], int w, int direction)
{
    int dx = 0, dy = 0;
    GetWordsDirection(direction, dx, dy);
    for (int p = 0; p < w; ++p) {
        int pdx = 0, pdy = 0;
        GetWordsDirection(area.direction[p], pdx, pdy);
        for (const Crossing& c : crossings[w][p]) {
            const int sx = area.startX[p] + c.inOther * pdx - c.inWord * dx;
            const int sy = area.startY[p] + c.inOther * pdy - c.inWord * dy;
            if (Fits(area, words[size_t(w)], sx, sy, direction, true)) {
                Place(area, words[size_t(w)], w, sx, sy, direction);
                return true;
            }
        }
    }
    return false;
}

bool PlaceFreely(WorkArea& area, const CString& word, int w, int direction)
{
    for (int sx = 0; sx < kWordsWorkSide; ++sx)
        for (int sy = 0; sy < kWordsWorkSide; ++sy)
            if (Fits(area, word, sx, sy, direction, false)) {
                Place(area, word, w, sx, sy, direction);
                return true;
            }
    return false;
}

}  // namespace

BOOL IsWordsWord(const CString& english)
{
    const int length = english.GetLength();
    if (length < 1 || length > kWordsLongest)
        return FALSE;
    for (int i = 0; i < length; ++i)
        if (english[i] < 'a' || english[i] > 'z')
            return FALSE;
    return TRUE;
}

void GetWordsDirection(int direction, int& dx, int& dy)
{
    static const int steps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    const int d = direction & 7;
    dx = steps[d][0];
    dy = steps[d][1];
}

BOOL BuildWordsGrid(const std::vector<CString>& words, int subLevel, int world, WordsGrid& grid,
                    WordsPlacement* placement)
{
    if (words.size() != size_t(kWordsCount))
        return FALSE;
    for (const CString& word : words)
        if (!IsWordsWord(word))
            return FALSE;
    const bool city = world == 2;

    WorkArea area;
    std::memset(area.letters, kWordsEmpty, sizeof area.letters);
    std::memset(area.words, kWordsEmpty, sizeof area.words);
    std::memset(area.startX, 0, sizeof area.startX);
    std::memset(area.startY, 0, sizeof area.startY);
    std::memset(area.direction, 0, sizeof area.direction);

    // (position in i, position in j) for every pair of words with the same letter, by the
    // lower-numbered word's position first.
    std::vector<Crossing> crossings[kWordsCount][kWordsCount];
    for (int i = 0; i < kWordsCount; ++i)
        for (int j = i + 1; j < kWordsCount; ++j)
            for (int a = 0; a < words[size_t(i)].GetLength(); ++a)
                for (int b = 0; b < words[size_t(j)].GetLength(); ++b)
                    if (words[size_t(i)][a] == words[size_t(j)][b]) {
                        crossings[i][j].push_back({a, b});
                        crossings[j][i].push_back({b, a});
                    }

    const int first = kMiddle - words[0].GetLength() / 2;
    area.minX = area.maxX = first;
    area.minY = area.maxY = kMiddle;
    Place(area, words[0], 0, first, kMiddle, 0);

    for (int w = 1; w < kWordsCount; ++w) {
        const int last = area.lastDirection;
        int d = last;
        bool placed = false;
        // Each direction of the cycle once, the one used last coming last.
        for (int turn = 0; turn < 8 && !placed; ++turn) {
            d = NextDirection(d, subLevel, city);
            placed = PlaceByCrossing(area, words, crossings, w, d) || PlaceFreely(area, words[size_t(w)], w, d);
            if (d == last)
                break;
        }
        if (!placed)
            return FALSE;
    }

    for (int x = 0; x < kWordsSide; ++x)
        for (int y = 0; y < kWordsSide; ++y) {
            const BYTE letter = area.letters[area.minX + x][area.minY + y];
            grid.letters[x][y] = letter != kWordsEmpty ? letter : BYTE('a' + RandomBelow(26));
            std::memcpy(grid.cellWords[x][y], area.words[area.minX + x][area.minY + y], kWordsCount);
        }
    if (placement)
        for (int w = 0; w < kWordsCount; ++w) {
            placement->x[w] = area.startX[w] - area.minX;
            placement->y[w] = area.startY[w] - area.minY;
            placement->direction[w] = area.direction[w];
        }
    return TRUE;
}

BOOL IsWordInCell(const WordsGrid& grid, int column, int row, int word)
{
    if (column < 0 || column >= kWordsSide || row < 0 || row >= kWordsSide)
        return FALSE;
    for (BYTE slot : grid.cellWords[column][row])
        if (slot == BYTE(word))
            return TRUE;
    return FALSE;
}
