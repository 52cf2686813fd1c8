// Outside input for the word search. The first byte chooses: even, the input is a
// "Words.ini" read as the game reads it; odd, it is up to eight English names (split at
// line ends) that the game's word filter judges, those it takes laid in the grid at every
// sub-level in the City and the World. A grid built must read each word from its place in
// a direction of its sub-level and world, through cells that list it, with letters a..z.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../../FuzzInput.h"
#include "app/services/IniReader.h"
#include "games/Words/WordsGrid.h"

namespace {

using fuzzinput::Check;

void Description(const uint8_t* data, size_t size)
{
    CIniReader ini(fuzzinput::WriteInput(data, size, "Words.ini").c_str());
    int gameTime = 1;
    ini.ReadInt("Timer", "GameTime", gameTime, 1);
}

bool Allowed(int direction, int subLevel, int world)
{
    if (subLevel == 1)
        return world == 2 ? direction == 0 || direction == 2 : direction <= 2;
    return world == 2 ? direction <= 2 : direction >= 0 && direction < 8;
}

void Grid(const uint8_t* data, size_t size)
{
    std::vector<CString> words;
    std::string name;
    for (size_t i = 0; i <= size && words.size() < size_t(kWordsCount); ++i) {
        if (i < size && data[i] != '\n') {
            name += char(data[i]);
            continue;
        }
        const CString english(name.c_str());
        if (IsWordsWord(english)) {
            Check(english.GetLength() >= 1 && english.GetLength() <= kWordsLongest);
            words.push_back(english);
        }
        name.clear();
    }
    for (int subLevel = 1; subLevel <= 3; ++subLevel)
        for (int world = 2; world <= 3; ++world) {
            WordsGrid grid;
            WordsPlacement placement;
            if (!BuildWordsGrid(words, subLevel, world, grid, &placement))
                continue;
            Check(words.size() == size_t(kWordsCount));
            for (int x = 0; x < kWordsSide; ++x)
                for (int y = 0; y < kWordsSide; ++y)
                    Check(grid.letters[x][y] >= 'a' && grid.letters[x][y] <= 'z');
            for (int w = 0; w < kWordsCount; ++w) {
                Check(Allowed(placement.direction[w], subLevel, world));
                int dx = 0, dy = 0;
                GetWordsDirection(placement.direction[w], dx, dy);
                for (int k = 0; k < words[size_t(w)].GetLength(); ++k) {
                    const int x = placement.x[w] + k * dx, y = placement.y[w] + k * dy;
                    Check(x >= 0 && x < kWordsSide && y >= 0 && y < kWordsSide);
                    Check(grid.letters[x][y] == BYTE(words[size_t(w)][k]));
                    Check(IsWordInCell(grid, x, y, w));
                }
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] % 2 == 0)
        Description(data + 1, size - 1);
    else
        Grid(data + 1, size - 1);
    return 0;
}
