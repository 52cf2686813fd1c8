// The story-board game's content: the boards of StoryBoard.ini for one place (three to five
// pictures, each with the teacher's sentence and its text), the file names of a board's
// pictures and sentences, which boards a new board plays and lends pawns from, and the
// pawns in their display order.
#pragma once

#include <functional>
#include <vector>

#include "platform/mfc/String.h"

// One board: up to five pictures, their sentences and texts (full paths without
// extension; entries past the board's picture count stay empty).
struct CStoryBoardRecord {
    CString strVideo;
    CString strImg[5];
    CString strSnd[5];
    CString strTxt[5];
};

// One pawn: a picture of a board.
struct CStoryBoardPawn {
    int nBoard;
    int nImage;
};

// The board played and the two that lend extra pawns, as indices of the place's boards.
struct StoryBoardChoice {
    int good;
    int bad1;
    int bad2;
};

// Pictures per board by course level: 3, 4, 5 (3 for any other level).
int StoryPicturesPerBoard(int level);
// Extra pawns by course level and sub-level (0 for any other value).
int StoryExtraPawns(int level, int subLevel);

// The file names of a picture of section n: "SB<n>_<name>" for a board's own pictures (a
// name "S0?r..." or "s0?r..."), the name itself otherwise; the sentence adds "_" and the
// accent suffix.
void StoryFileNames(int section, CString name, CString accentSuffix, CString* picture, CString* sentence);

// The game folder's path of a file of a kind ("_Image", "_SpeechTeach").
typedef std::function<CString(CString kind, CString name)> StoryPathOf;

// Section "StoryBoard#n" into the record when its Area is the place (letter case aside);
// 'more' becomes false when the Area is missing or empty. Names with a path separator or
// ".." count as missing.
bool ReadStoryBoard(CString iniPath, int section, CString place, int pictures, int accent, const StoryPathOf& pathOf,
                    CStoryBoardRecord& record, bool& more);
// Every board of the place, sections 1, 2, 3... up to the first without an Area. False
// when fewer than three belong to the place.
bool ReadStoryBoards(CString iniPath, CString place, int pictures, int accent, const StoryPathOf& pathOf,
                     std::vector<CStoryBoardRecord>& boards);

// The boards of a new board among 'count' (at least 3): the one after the last played
// (a random one when last is -1), and two others; last becomes the one played.
StoryBoardChoice ChooseStoryBoards(int count, int& last);
// A random order of 0 .. n - 1: each value put at a random place, or the next free one.
std::vector<int> StoryShuffle(int n);
// The story's pictures and the lent ones (consecutive pictures of each lending board from
// a random one, wrapping; the first lends the smaller half), in a random display order.
std::vector<CStoryBoardPawn> BuildStoryPawns(const StoryBoardChoice& choice, int pictures, int extra);
