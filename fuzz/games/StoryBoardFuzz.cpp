// The input is a StoryBoard.ini. The boards read for a place at each level keep their
// pictures and sentences inside the game's folders, and the boards and pawns of every
// new board at each sub-level stay within the boards read: the story's pictures once each,
// the lent ones from two other boards.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "games/StoryBoard/StoryBoardContent.h"

namespace {

using fuzzinput::Check;

CString PathOf(CString kind, CString name)
{
    return "G\\" + kind + "\\" + name;
}

// A file name of the game's folder: no separator, no way up.
void CheckInFolder(const CString& path, const char* kind)
{
    const CString folder = CString("G\\") + kind + "\\";
    Check(path.Left(folder.GetLength()) == folder);
    const CString name = path.Mid(folder.GetLength());
    Check(name.Find('\\') < 0 && name.Find('/') < 0 && name.Find("..") < 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& input = fuzzinput::WriteInput(data, size, "StoryBoard.ini");
    for (int level = 1; level <= 3; ++level) {
        std::vector<CStoryBoardRecord> boards;
        const int pictures = StoryPicturesPerBoard(level);
        const bool ok = ReadStoryBoards(input.c_str(), "forest", pictures, level % 2, PathOf, boards);
        Check(ok == (boards.size() >= 3));
        for (const CStoryBoardRecord& board : boards)
            for (int k = 0; k < 5; ++k) {
                Check(board.strImg[k].IsEmpty() == (k >= pictures));
                if (k < pictures) {
                    CheckInFolder(board.strImg[k], "_Image");
                    CheckInFolder(board.strSnd[k], "_SpeechTeach");
                }
            }
        if (!ok)
            continue;
        srand(unsigned(size));
        int last = -1;
        for (int subLevel = 1; subLevel <= 3; ++subLevel)
            for (int round = 0; round < 4; ++round) {
                const int previous = last;
                const StoryBoardChoice choice = ChooseStoryBoards(int(boards.size()), last);
                Check(previous < 0 || choice.good == (previous + 1) % int(boards.size()));
                Check(choice.bad1 != choice.good && choice.bad2 != choice.good && choice.bad2 != choice.bad1);
                const int extra = StoryExtraPawns(level, subLevel);
                const std::vector<CStoryBoardPawn> pawns = BuildStoryPawns(choice, pictures, extra);
                Check(int(pawns.size()) == pictures + extra);
                std::vector<int> seen(size_t(pictures), 0);
                for (const CStoryBoardPawn& pawn : pawns) {
                    Check(pawn.nImage >= 0 && pawn.nImage < pictures);
                    Check(pawn.nBoard == choice.good || pawn.nBoard == choice.bad1 || pawn.nBoard == choice.bad2);
                    if (pawn.nBoard == choice.good)
                        ++seen[size_t(pawn.nImage)];
                }
                for (int count : seen)
                    Check(count == 1);
            }
    }
    return 0;
}
