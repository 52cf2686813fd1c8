// The crossword of a Scrabble round without the screen: which English words may enter it,
// the letters two words share, the search for the five-word figure and the grid it makes.
//
// The figure: A across; B and C down, each crossing A, C right of B with a free column
// between them; D across on B two rows or more above A; E across on C two rows or more
// below A; all within 10 x 10 cells.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

const int kScrabbleWords = 5;
const int kScrabbleSide = 10;
const int kScrabbleCells = kScrabbleSide * kScrabbleSide;
// A grid cell outside the crossword, and a cell byte naming no word.
const BYTE kScrabbleNoCell = '*';

// For every ordered pair (i, j) of words: (position in i) | (position in j) << 8 for each
// pair of positions holding the same letter, positions of i ascending, then those of j.
struct ScrabbleCrossings {
    std::vector<WORD> lists[kScrabbleWords][kScrabbleWords];
};

// The arrangement found: the word indices A..E and the positions of their crossings.
struct ScrabbleLayout {
    BYTE a, b, c, d, e;
    BYTE pAB;  // in A, with B
    BYTE pAC;  // in A, with C
    BYTE qDB;  // in B, with D
    BYTE qAB;  // in B, with A
    BYTE qAC;  // in C, with A
    BYTE qCE;  // in C, with E
    BYTE pDB;  // in D, with B
    BYTE pEC;  // in E, with C
};

// The grid of a round. grid, cellWords and revealed are indexed column first
// (column x 10 + row).
struct ScrabbleBoard {
    BYTE grid[kScrabbleCells];
    // The word of each cell, and at a crossing the other one; kScrabbleNoCell for none.
    BYTE cellWords[kScrabbleCells][2];
    // 1 on the first and the last cell of every word.
    int revealed[kScrabbleCells];
};

// At most ten characters, each one of "a".."z" (an empty text passes: it crosses nothing).
BOOL IsScrabbleWord(const CString& english);

void FindScrabbleCrossings(const std::vector<CString>& words, ScrabbleCrossings& out);

// The first arrangement in search order (A, then B and its crossings, C, D, E); FALSE when
// the five words make none.
BOOL FindScrabbleLayout(const std::vector<CString>& words, const ScrabbleCrossings& crossings, ScrabbleLayout& out);

// The figure centred on the grid, words written in the order D, B, A, C, E.
void BuildScrabbleBoard(const std::vector<CString>& words, const ScrabbleLayout& layout, ScrabbleBoard& out);

// The cell of grid index column x 10 + row holding a letter, listed row by row.
inline BOOL IsScrabbleLetterCell(const ScrabbleBoard& board, int column, int row)
{
    return board.grid[column * kScrabbleSide + row] != kScrabbleNoCell ? TRUE : FALSE;
}

// The last free cell (row by row, left to right) holding the letter: the lowest, then the
// rightmost. FALSE with -1, -1 when there is none. placed is row first (row x 10 + column).
BOOL FindFreeScrabbleCell(const ScrabbleBoard& board, const std::vector<BYTE>& placed, BYTE letter, int& column,
                          int& row);

// Every run of two letters or more across and down, sorted: a figure whose words touch
// nowhere but at their crossings reads exactly its five words.
std::vector<std::string> ReadScrabbleRuns(const ScrabbleBoard& board);

// How many distractors a crossword of that many cells takes from that many candidates.
int ScrabbleDistractorCount(int cells, int candidates);

// 10 - mistakes, halved toward zero when the child completed fewer than three words.
int ScrabbleRawScore(int mistakes, int childWords);

class CIniReader;
// The first character of [ALPHABET] LETTRE1, LETTRE2 ..., lower-cased, up to the first
// missing or empty value.
void ReadScrabbleAlphabet(CIniReader& ini, std::vector<BYTE>& out);
