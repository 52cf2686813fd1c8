// The input is an ImageText.ini. The boards read for a place carry sentences with their
// recordings named after board and sentence; the rounds drawn from them at each sub-level
// take a board that fills the round, never the previous one when another can, and as
// many different sentences as the round has items.
#include <cstdint>
#include <cstdlib>
#include <set>

#include "../media/FuzzFile.h"
#include "app/services/IniReader.h"
#include "games/ImageText/ImageTextData.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzFile file(".ini");
    const CString path = file.Write(data, size);
    srand(unsigned(size));
    for (int accent = 0; accent < 2; ++accent) {
        CIniReader ini(path);
        ImageTextBoards boards;
        ReadImageTextBoards(ini, "forest", accent, boards);
        for (const auto& board : boards)
            for (const ImageTextSentence& sentence : board->Sentences) {
                Check(!sentence.Text.IsEmpty() && !sentence.Picture.IsEmpty());
                Check(sentence.Sound.Find("IT_B") == 0 && sentence.Sound.Find(accent ? "_US" : "_UK") > 0);
            }
        for (int subLevel = 1; subLevel <= 3; ++subLevel) {
            const int n = ImageTextItemCount(subLevel);
            int fillers = 0;
            for (const auto& board : boards)
                fillers += ImageTextBoardCanFill(*board, n, false) ? 1 : 0;
            int current = -1;
            for (int round = 0; round < 6; ++round) {
                const int chosen = ChooseImageTextBoard(boards, current, subLevel, 1 + round % 2, n, false);
                Check((chosen >= 0) == (fillers > 0));
                if (chosen < 0)
                    break;
                if (fillers > 1 && subLevel > 1)
                    Check(chosen != current);
                const std::vector<int> drawn = DrawImageTextSentences(*boards[size_t(chosen)], n);
                Check(int(drawn.size()) == n);
                Check(std::set<int>(drawn.begin(), drawn.end()).size() == size_t(n));
                current = chosen;
            }
        }
    }
    file.Remove();
    return 0;
}
