// The letter grid of the Words game without the screen: which English words may enter it,
// the eight directions, and the placement of a board's eight words crossword-style in one
// 10 x 10 square, the free cells filled with random letters.
//
// Words are laid in a work area of 19 x 19 cells: word 0 along row 9, centred on column 9,
// each later word crossing an earlier one where a letter agrees, else in the first free
// place; the directions a word may take depend on the sub-level and the world.
#pragma once

#include <vector>

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

const int kWordsCount = 8;
const int kWordsSide = 10;
const int kWordsLongest = 10;
const int kWordsWorkSide = 19;
// An empty cell, and a slot of a cell's word list naming no word.
const BYTE kWordsEmpty = '*';

// 1 to 10 characters, each one of "a".."z".
BOOL IsWordsWord(const CString& english);

// The column and row steps of direction 0..7: 0 left to right, then a quarter turn
// clockwise every two steps (1 down to the right, 2 top to bottom ... 7 up to the right).
void GetWordsDirection(int direction, int& dx, int& dy);

// The grid of a board, column first: letters[column][row]; every cell lists the words
// through it in its first slots, the rest kWordsEmpty.
struct WordsGrid {
    BYTE letters[kWordsSide][kWordsSide];
    BYTE cellWords[kWordsSide][kWordsSide][kWordsCount];
};

// Where each word went, in the grid's coordinates (its first letter), and its direction.
struct WordsPlacement {
    int x[kWordsCount];
    int y[kWordsCount];
    int direction[kWordsCount];
};

// Lays the eight words (1..10 letters "a".."z" each) at the sub-level in the world (2 the
// City keeps every word straight across or down, and at sub-level 1 never diagonal).
// FALSE when some word finds no place, or a word is not one the grid takes; the outputs
// are then not to be used. The free cells take letters of rand().
BOOL BuildWordsGrid(const std::vector<CString>& words, int subLevel, int world, WordsGrid& grid,
                    WordsPlacement* placement = nullptr);

// Whether the cell's list names the word.
BOOL IsWordInCell(const WordsGrid& grid, int column, int row, int word);
