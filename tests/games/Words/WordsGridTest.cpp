// The Words grid without the screen: which words enter it, the directions, the placements
// of one list of eight words worked out by hand from the placement rules, invariants over
// random lists, and lists that cannot be laid out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "games/Words/WordsGrid.h"

namespace {

std::vector<CString> List(const std::vector<std::string>& words)
{
    std::vector<CString> out;
    for (const std::string& w : words)
        out.push_back(w.c_str());
    return out;
}

const std::vector<std::string> kPark = {"dog", "bird", "frog", "snail", "rabbit", "hedgehog", "butterfly", "mouse"};

TEST(WordsGrid, OnlyPlainLowerCaseWordsOfTenLettersAtMostEnter)
{
    const struct {
        const char* text;
        bool in;
    } cases[] = {{"dog", true},        {"a", true},          {"butterfly", true},    {"watermelon", true},
                 {"", false},          {"caterpillar", false}, {"teddy bear", false}, {"merry-go-round", false},
                 {"Paris", false},     {"o'clock", false},   {"tree2", false}};
    for (const auto& c : cases)
        EXPECT_EQ(bool(IsWordsWord(c.text)), c.in) << c.text;
}

TEST(WordsGrid, EightDirectionsTurnClockwiseFromLeftToRight)
{
    const int steps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (int d = 0; d < 8; ++d) {
        int dx = 9, dy = 9;
        GetWordsDirection(d, dx, dy);
        EXPECT_EQ(dx, steps[d][0]) << d;
        EXPECT_EQ(dy, steps[d][1]) << d;
    }
}

// The park's eight animals. Word 0 "dog" goes along row 9 of the work area from column 8;
// "bird" crosses it with its d. In the City at sub-level 1 only across and down are
// tried (bird first down); in the World at sub-levels 2 and 3 the eight directions, bird
// first down to the right. Each picture row is a grid row, '.' a filler.
TEST(WordsGrid, TheParkAnimalsLieWhereTheRulesPutThem)
{
    const struct {
        int subLevel, world;
        int places[8][3];  // column, row, direction of each word
        const char* rows[10];
    } cases[] = {
        {1, 2,
         {{7, 9, 0}, {7, 6, 2}, {6, 8, 0}, {0, 0, 2}, {4, 6, 0}, {1, 0, 2}, {4, 1, 2}, {2, 2, 0}},
         {"sh........", "ne..b.....", "admouse...", "ig..t.....", "le..t.....", ".h..e.....", ".o..rabbit",
          ".g..f..i..", "....l.frog", "....y..dog"}},
        {2, 3,
         {{7, 5, 0}, {4, 2, 1}, {8, 3, 2}, {8, 0, 3}, {7, 2, 4}, {7, 8, 5}, {1, 9, 7}, {5, 0, 0}},
         {".....mouse", "g......n.y", ".otibbarl.", "..h..i.ff.", "...el.r.r.", "....ge.dog", "....td..g.",
          "...t..e...", "..u....h..", ".b........"}},
        {3, 3,
         {{7, 5, 0}, {4, 2, 1}, {8, 3, 2}, {8, 0, 3}, {7, 2, 4}, {7, 8, 5}, {1, 9, 7}, {5, 0, 0}},
         {".....mouse", "g......n.y", ".otibbarl.", "..h..i.ff.", "...el.r.r.", "....ge.dog", "....td..g.",
          "...t..e...", "..u....h..", ".b........"}},
    };
    for (const auto& c : cases) {
        WordsGrid grid;
        WordsPlacement placement;
        ASSERT_TRUE(BuildWordsGrid(List(kPark), c.subLevel, c.world, grid, &placement)) << c.subLevel;
        for (int w = 0; w < kWordsCount; ++w) {
            EXPECT_EQ(placement.x[w], c.places[w][0]) << c.subLevel << " word " << w;
            EXPECT_EQ(placement.y[w], c.places[w][1]) << c.subLevel << " word " << w;
            EXPECT_EQ(placement.direction[w], c.places[w][2]) << c.subLevel << " word " << w;
        }
        for (int row = 0; row < kWordsSide; ++row)
            for (int column = 0; column < kWordsSide; ++column) {
                const char expected = c.rows[row][column];
                const BYTE* slots = grid.cellWords[column][row];
                if (expected == '.') {
                    EXPECT_EQ(slots[0], kWordsEmpty) << column << "," << row;
                } else {
                    EXPECT_EQ(grid.letters[column][row], BYTE(expected)) << column << "," << row;
                    EXPECT_NE(slots[0], kWordsEmpty) << column << "," << row;
                }
                EXPECT_GE(grid.letters[column][row], 'a');
                EXPECT_LE(grid.letters[column][row], 'z');
            }
    }
}

TEST(WordsGrid, ACrossingCellListsBothWordsUnderOneLetter)
{
    WordsGrid grid;
    ASSERT_TRUE(BuildWordsGrid(List(kPark), 1, 2, grid));
    // dog's d is bird's last letter, at grid (7, 9).
    EXPECT_EQ(grid.letters[7][9], 'd');
    EXPECT_TRUE(IsWordInCell(grid, 7, 9, 0));
    EXPECT_TRUE(IsWordInCell(grid, 7, 9, 1));
    EXPECT_EQ(grid.cellWords[7][9][2], kWordsEmpty);
}

// Every word reads in its direction from its place, through cells that list it, and only
// through those; the directions are those of the sub-level and the world.
TEST(WordsGrid, RandomListsReadInAllowedDirections)
{
    srand(7);
    int built = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<CString> words;
        for (int w = 0; w < kWordsCount; ++w) {
            CString word;
            const int length = 1 + rand() % 10;
            for (int k = 0; k < length; ++k)
                word += char('a' + rand() % 8);
            words.push_back(word);
        }
        const int subLevel = 1 + round % 3, world = 2 + (round / 3) % 2;
        WordsGrid grid;
        WordsPlacement placement;
        if (!BuildWordsGrid(words, subLevel, world, grid, &placement))
            continue;
        ++built;
        int cellsListed[kWordsCount] = {};
        for (int x = 0; x < kWordsSide; ++x)
            for (int y = 0; y < kWordsSide; ++y)
                for (int w = 0; w < kWordsCount; ++w)
                    cellsListed[w] += IsWordInCell(grid, x, y, w) ? 1 : 0;
        for (int w = 0; w < kWordsCount; ++w) {
            const int d = placement.direction[w];
            const bool allowed = subLevel == 1 ? (world == 2 ? d == 0 || d == 2 : d <= 2) : (world == 2 ? d <= 2 : true);
            EXPECT_TRUE(allowed) << "sub-level " << subLevel << " world " << world << " direction " << d;
            int dx = 0, dy = 0;
            GetWordsDirection(d, dx, dy);
            for (int k = 0; k < words[size_t(w)].GetLength(); ++k) {
                const int x = placement.x[w] + k * dx, y = placement.y[w] + k * dy;
                ASSERT_TRUE(x >= 0 && x < kWordsSide && y >= 0 && y < kWordsSide) << "word " << w;
                EXPECT_EQ(grid.letters[x][y], BYTE(words[size_t(w)][k]));
                EXPECT_TRUE(IsWordInCell(grid, x, y, w));
            }
            EXPECT_EQ(cellsListed[w], words[size_t(w)].GetLength());
        }
    }
    EXPECT_GT(built, 100);
}

TEST(WordsGrid, ListsThatCannotBeLaidOutAreRefused)
{
    const std::vector<std::string> cases[] = {
        {"watermelon", "strawberry", "pineapples", "crocodiles", "butterfly", "helicopter", "blackboard",
         "television"},
        {"dog", "bird", "frog", "snail", "rabbit", "hedgehog", "butterfly"},
        {"dog", "bird", "frog", "snail", "rabbit", "hedgehog", "butterfly", "teddy bear"},
        {"dog", "bird", "frog", "snail", "rabbit", "hedgehog", "butterfly", ""},
    };
    for (const auto& words : cases)
        for (int subLevel = 1; subLevel <= 3; ++subLevel)
            for (int world : {2, 3}) {
                WordsGrid grid;
                EXPECT_FALSE(BuildWordsGrid(List(words), subLevel, world, grid)) << words[0] << " " << subLevel;
            }
}

}  // namespace
