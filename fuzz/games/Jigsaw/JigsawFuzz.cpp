// The input is a jigsaw description. Whatever it holds, the reader must not crash, every
// piece it gives has a name that stays in the picture folder, and the window search over
// those pieces ends inside the picture with only pieces wholly inside its window.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "fuzz/FuzzInput.h"
#include "app/services/IniReader.h"
#include "games/Jigsaw/JigsawRules.h"
#include "platform/win/Crt.h"
#include "platform/win/Path.h"

namespace {

using fuzzinput::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& input = fuzzinput::WriteInput(data, size, "Jigsaw.ini");
    CIniReader ini(WinPathFromHost(input).c_str());
    std::vector<CRect> rects;
    for (const char* place : {"market", "town"}) {
        for (const JigsawPieceEntry& piece : ReadJigsawPieces(ini, place)) {
            Check(!piece.name.IsEmpty() && piece.name.GetLength() <= 255);
            Check(!std::strpbrk(piece.name.GetString(), "\\/:") && !std::strstr(piece.name.GetString(), ".."));
            // Pieces of a small fixed size, as their shape pictures would give.
            if (rects.size() < 64)
                rects.push_back(CRect(piece.x % 4096, piece.y % 4096, piece.x % 4096 + 40, piece.y % 4096 + 30));
        }
    }
    if (rects.empty())
        return 0;
    const CRect bounds(0, 0, 200 + int(size % 1800), 150 + int(size % 1300));
    srand(unsigned(size));
    for (int seed = 0; seed < int(rects.size()) && seed < 4; ++seed) {
        CRect window(0, 0, 597, 497);
        std::vector<int> chosen;
        const int count = ChooseJigsawWindow(bounds, window, rects, 12, seed, chosen);
        Check(count == int(chosen.size()) && count <= 12);
        Check(window.left >= bounds.left && window.top >= bounds.top && window.right <= bounds.right &&
              window.bottom <= bounds.bottom);
        for (int i : chosen)
            Check(window.PtInRect(rects[size_t(i)].TopLeft()) && window.PtInRect(rects[size_t(i)].BottomRight()));
        const CRect mapped = MapJigsawRect(rects[size_t(seed)], window, 597);
        (void)mapped;
    }
    return 0;
}
