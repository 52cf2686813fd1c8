// The Scrabble crossword without the screen: the word filter, the crossing lists, the
// figure's search and its grid, the free cell the robot takes, distractors and scores.
#include "games/ScrabbleGame/ScrabbleCrossword.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<CString> Words(std::initializer_list<const char*> list)
{
    std::vector<CString> out;
    for (const char* w : list)
        out.push_back(w);
    return out;
}

char At(const ScrabbleBoard& board, int column, int row)
{
    return char(board.grid[column * kScrabbleSide + row]);
}

int LetterCells(const ScrabbleBoard& board)
{
    return int(std::count_if(std::begin(board.grid), std::end(board.grid), [](BYTE b) { return b != '*'; }));
}

TEST(ScrabbleCrossword, TheWordFilterTakesLowerCaseWordsOfTenLettersAtMost)
{
    const struct {
        const char* text;
        BOOL ok;
    } cases[] = {{"banana", TRUE},      {"", TRUE},        {"strawberry", TRUE}, {"watermelon", TRUE},
                 {"blackberry", TRUE},  {"grapefruits", FALSE}, {"Apple", FALSE},  {"ice cream", FALSE},
                 {"merry-go-round", FALSE}, {"caf\xe9", FALSE}};
    for (const auto& c : cases)
        EXPECT_EQ(IsScrabbleWord(c.text), c.ok) << c.text;
}

TEST(ScrabbleCrossword, CrossingsListEveryPairOfEqualLettersBothWays)
{
    ScrabbleCrossings x;
    FindScrabbleCrossings(Words({"banana", "carrot", "cheese", "bread", "lemon"}), x);
    // banana / carrot: the a's of banana (1, 3, 5) with carrot's a (1).
    EXPECT_EQ(x.lists[0][1], (std::vector<WORD>{0x0101, 0x0103, 0x0105}));
    EXPECT_EQ(x.lists[1][0], (std::vector<WORD>{0x0101, 0x0301, 0x0501}));
    // cheese / lemon: e at 2, 3, 5 of cheese, e at 1 of lemon.
    EXPECT_EQ(x.lists[2][4], (std::vector<WORD>{0x0102, 0x0103, 0x0105}));
    EXPECT_TRUE(x.lists[0][0].empty());
    // cheese / bread: every e of cheese with the e of bread (2).
    EXPECT_EQ(x.lists[2][3], (std::vector<WORD>{0x0202, 0x0203, 0x0205}));
}

TEST(ScrabbleCrossword, TheMarketWordsMakeTheFirstFigureInSearchOrder)
{
    const std::vector<CString> words = Words({"banana", "carrot", "cheese", "bread", "lemon"});
    ScrabbleCrossings x;
    FindScrabbleCrossings(words, x);
    ScrabbleLayout l;
    ASSERT_TRUE(FindScrabbleLayout(words, x, l));
    // Worked by hand: A banana, B lemon (its n on banana's first n), C carrot (its a on
    // banana's last a), D cheese (its first e on lemon's e), E bread: its r on carrot's
    // first r stands beside lemon's end, so the second r.
    const int expected[13] = {0, 4, 1, 2, 3, 2, 5, 1, 4, 1, 3, 2, 1};
    const int got[13] = {l.a, l.b, l.c, l.d, l.e, l.pAB, l.pAC, l.qDB, l.qAB, l.qAC, l.qCE, l.pDB, l.pEC};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(got[i], expected[i]) << "byte " << i;

    ScrabbleBoard board;
    BuildScrabbleBoard(words, l, board);
    // 9 x 9 figure: left column 0, top row 0; A on row 4 from column 0, B down column 2,
    // C down column 5 from row 3, D on row 1, E on row 6 from column 4.
    const struct {
        int column, row;
        char letter;
        int first, second;
        int revealed;
    } cells[] = {{2, 1, 'e', 4, 2, 0}, {2, 4, 'n', 0, 4, 1}, {5, 4, 'a', 1, 0, 1}, {5, 6, 'r', 3, 1, 0},
                 {0, 1, 'c', 2, '*', 1}, {5, 1, 'e', 2, '*', 1}, {2, 0, 'l', 4, '*', 1}, {5, 8, 't', 1, '*', 1},
                 {8, 6, 'd', 3, '*', 1}, {4, 6, 'b', 3, '*', 1}, {3, 4, 'a', 0, '*', 0}, {9, 9, '*', '*', '*', 0}};
    for (const auto& c : cells) {
        const int i = c.column * kScrabbleSide + c.row;
        EXPECT_EQ(At(board, c.column, c.row), c.letter) << c.column << "," << c.row;
        EXPECT_EQ(board.cellWords[i][0], c.first) << c.column << "," << c.row;
        EXPECT_EQ(board.cellWords[i][1], c.second) << c.column << "," << c.row;
        EXPECT_EQ(board.revealed[i], c.revealed) << c.column << "," << c.row;
    }
    EXPECT_EQ(LetterCells(board), 24);
    EXPECT_EQ(ReadScrabbleRuns(board), (std::vector<std::string>{"banana", "bread", "carrot", "cheese", "lemon"}));
}

TEST(ScrabbleCrossword, WordsWithoutSharedLettersOrTooFewWordsMakeNoFigure)
{
    const std::vector<std::vector<CString>> lists = {Words({"abc", "def", "ghi", "jkl", "mno"}),
                                                     Words({"banana", "carrot", "cheese", "bread"}),
                                                     Words({"banana", "carrot", "cheese", "bread", ""})};
    for (const auto& words : lists) {
        ScrabbleCrossings x;
        FindScrabbleCrossings(words, x);
        ScrabbleLayout l;
        EXPECT_FALSE(FindScrabbleLayout(words, x, l)) << words.size();
    }
}

TEST(ScrabbleCrossword, AMainWordOfTenLettersFillsTheWidth)
{
    // B on the w of "watermelon", C on its n: the figure is ten columns wide and nine
    // rows high, at column 0 and row 0.
    const std::vector<CString> words = Words({"watermelon", "arrow", "north", "rat", "car"});
    ScrabbleCrossings x;
    FindScrabbleCrossings(words, x);
    ScrabbleLayout l;
    ASSERT_TRUE(FindScrabbleLayout(words, x, l));
    EXPECT_EQ(l.a, 0);
    EXPECT_EQ(l.pAB, 0);
    EXPECT_EQ(l.pAC, 9);
    ScrabbleBoard board;
    BuildScrabbleBoard(words, l, board);
    const char* row4 = "watermelon";
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(At(board, c, 4), row4[c]) << c;
    EXPECT_EQ(At(board, 0, 0), 'a');
    EXPECT_EQ(At(board, 2, 1), 't');
    EXPECT_EQ(At(board, 9, 8), 'h');
    EXPECT_EQ(At(board, 7, 6), 'c');
    EXPECT_EQ(ReadScrabbleRuns(board), (std::vector<std::string>{"arrow", "car", "north", "rat", "watermelon"}));
}

// Over random five-word lists: every figure found lies in the grid, its words touch only
// at their four crossings, and D and E stand two rows or more from A.
TEST(ScrabbleCrossword, FoundFiguresAreReadableAndSeparated)
{
    std::srand(7);
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<CString> words;
        for (int k = 0; k < 5; ++k) {
            CString w;
            const int length = 2 + std::rand() % 9;
            for (int i = 0; i < length; ++i)
                w += char('a' + std::rand() % 8);
            words.push_back(w);
        }
        ScrabbleCrossings x;
        FindScrabbleCrossings(words, x);
        ScrabbleLayout l;
        if (!FindScrabbleLayout(words, x, l))
            continue;
        ++found;
        ScrabbleBoard board;
        BuildScrabbleBoard(words, l, board);
        int letters = 0;
        std::vector<std::string> expected;
        for (const CString& w : words) {
            letters += w.GetLength();
            expected.push_back(LPCSTR(w));
        }
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(LetterCells(board), letters - 4) << round;
        ASSERT_EQ(ReadScrabbleRuns(board), expected) << round;
        ASSERT_GE(l.qAB - l.qDB, 2);
        ASSERT_GE(l.qCE - l.qAC, 2);
        ASSERT_GE(l.pAC - l.pAB, 2);
    }
    EXPECT_GT(found, 50);
}

TEST(ScrabbleCrossword, TheFreeCellIsTheLastInReadingOrder)
{
    const std::vector<CString> words = Words({"banana", "carrot", "cheese", "bread", "lemon"});
    ScrabbleCrossings x;
    FindScrabbleCrossings(words, x);
    ScrabbleLayout l;
    ASSERT_TRUE(FindScrabbleLayout(words, x, l));
    ScrabbleBoard board;
    BuildScrabbleBoard(words, l, board);
    std::vector<BYTE> placed(kScrabbleCells, 0);
    int column = 0, row = 0;
    // The a's: (1, 4), (3, 4), (5, 4) on banana and (7, 6) on bread.
    ASSERT_TRUE(FindFreeScrabbleCell(board, placed, 'a', column, row));
    EXPECT_EQ(column, 7);
    EXPECT_EQ(row, 6);
    placed[6 * 10 + 7] = 1;
    ASSERT_TRUE(FindFreeScrabbleCell(board, placed, 'a', column, row));
    EXPECT_EQ(column, 5);
    EXPECT_EQ(row, 4);
    EXPECT_FALSE(FindFreeScrabbleCell(board, placed, 'z', column, row));
    EXPECT_EQ(column, -1);
    EXPECT_EQ(row, -1);
}

TEST(ScrabbleCrossword, DistractorsAndScores)
{
    EXPECT_EQ(ScrabbleDistractorCount(27, 12), 9);
    EXPECT_EQ(ScrabbleDistractorCount(27, 5), 5);
    EXPECT_EQ(ScrabbleDistractorCount(24, 0), 0);
    const struct {
        int mistakes, childWords, raw;
    } scores[] = {{4, 3, 6}, {4, 2, 3}, {5, 2, 2}, {9, 0, 0}, {12, 5, -2}, {0, 5, 10}, {0, 0, 5}, {11, 1, 0}};
    for (const auto& s : scores)
        EXPECT_EQ(ScrabbleRawScore(s.mistakes, s.childWords), s.raw) << s.mistakes << " " << s.childWords;
}

}  // namespace
