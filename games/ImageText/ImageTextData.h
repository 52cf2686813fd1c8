// The picture-and-text game's content: boards of sentence records, read from the
// description file (World) or made from a place's word families (City), and the rules
// that choose a round's board and sentences from them. No screen here, so that the
// tests and the fuzzer reach the rules directly.
#pragma once

#include <memory>
#include <vector>

#include "games/RandomDraw.h"
#include "platform/mfc/String.h"

class CIniReader;

struct ImageTextSentence {
    CString Text;
    CString Picture;
    CString Sound;
};

struct ImageTextBoard {
    int Difficulty = 1;
    CString Name;
    std::vector<ImageTextSentence> Sentences;
    // City: the family's words that have a picture, each once.
    std::vector<CString> Words;
    // Indices into Sentences.
    RandomBag<int> Bag;

    void AddSentence(const ImageTextSentence& sentence);
};

typedef std::vector<std::unique_ptr<ImageTextBoard>> ImageTextBoards;

// "IT_B<board>S<sentence>_UK" (accent 0) or "_US", each number at least two digits.
CString ImageTextSoundName(int board, int sentence, int accent);

// The boards of sections Board1, Board2, ... whose Area is the place: a board of another
// place is skipped, a missing Area or Difficulty ends the list; sentences run until a text
// of the accent or a picture is missing.
void ReadImageTextBoards(CIniReader& ini, const CString& place, int accent, ImageTextBoards& boards);

// The items of a round: 6, one less at the first sub-level.
int ImageTextItemCount(int subLevel);

// Whether the board holds n different sentences to pair (City: n different words).
bool ImageTextBoardCanFill(const ImageTextBoard& board, int n, bool city);

// The board of the next round: one that can fill it, never the current one and at the first
// sub-level of the required difficulty; those two rules give way, the current board's first,
// only when no other board qualifies. -1 when no board can fill the round.
int ChooseImageTextBoard(const ImageTextBoards& boards, int current, int subLevel, int requiredDifficulty, int n,
                         bool city);

// n different sentences of the board from its bag, as indices into its Sentences; City: one
// for each of the words given. Empty when the board cannot give them.
std::vector<int> DrawImageTextSentences(ImageTextBoard& board, int n);
std::vector<int> DrawImageTextSentencesForWords(ImageTextBoard& board, const std::vector<CString>& words);
