// Outside input for the Scrabble game. The first byte chooses: even, the input is a
// "ScrabbleGame.ini" whose alphabet is read; odd, it is five words (split at line ends, each
// cut to the word filter's rule or dropped) put through the crossword search. A figure
// found must stay in the grid, its words touching only at their crossings.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/services/IniReader.h"
#include "games/ScrabbleGame/ScrabbleCrossword.h"

namespace {

void Alphabet(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/fuzz-scrabble-" + std::to_string(getpid()) + ".ini";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    CIniReader ini(path.c_str());
    std::vector<BYTE> alphabet;
    ReadScrabbleAlphabet(ini, alphabet);
    if (alphabet.size() > size)
        __builtin_trap();
}

void Crossword(const uint8_t* data, size_t size)
{
    std::vector<CString> words;
    std::vector<std::string> sorted;
    std::string word;
    for (size_t i = 0; i <= size && words.size() < 5; ++i) {
        if (i < size && data[i] != '\n') {
            word += char('a' + data[i] % 26);
            continue;
        }
        if (word.size() > 10)
            word.resize(10);
        if (word.size() >= 2 && IsScrabbleWord(word.c_str())) {
            words.push_back(word.c_str());
            sorted.push_back(word);
        }
        word.clear();
    }
    if (words.size() < 5)
        return;
    ScrabbleCrossings crossings;
    FindScrabbleCrossings(words, crossings);
    ScrabbleLayout layout;
    if (!FindScrabbleLayout(words, crossings, layout))
        return;
    ScrabbleBoard board;
    BuildScrabbleBoard(words, layout, board);
    std::sort(sorted.begin(), sorted.end());
    if (ReadScrabbleRuns(board) != sorted)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] % 2 == 0)
        Alphabet(data + 1, size - 1);
    else
        Crossword(data + 1, size - 1);
    return 0;
}
