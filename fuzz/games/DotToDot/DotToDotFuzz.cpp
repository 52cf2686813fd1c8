// The input is a file of the kind the target names. Whatever it holds, the reader must not
// crash, and what it accepts must build a round whose labels stay in their range and whose
// points lie in the drawing area.
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "fuzz/FuzzInput.h"
#include "games/DotToDot/DotToDotData.h"
#include "games/DotToDot/DotToDotRules.h"
#include "platform/win/Crt.h"
#include "platform/win/Path.h"

namespace {

using fuzzinput::Check;

#if defined(FUZZ_DOTTODOT_DESCRIPTION)
void CheckRun(int first, int last, int n, int step, int distractors)
{
    step = FitRunStep(n, step, first, last);
    const int start = DrawRunStart(first, last, n, step);
    std::vector<int> labels, others;
    MakeLabelRun(first, last, n, step, start, distractors, labels, others);
    Check(labels.size() <= size_t(n < 0 ? 0 : n));
    for (int v : labels)
        Check(v >= first && v <= last);
    for (int v : others)
        Check(v >= first && v <= last);
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& input = fuzzinput::WriteInput(data, size, "DotToDot.ini");
    const CString path = WinPathFromHost(input).c_str();
    srand(1);
#if defined(FUZZ_DOTTODOT_FILE)
    DotOutline outline;
    DotMarks marks;
    DotPictures pictures;
    if (ReadDotToDotFile(path, outline, marks, pictures)) {
        ThinDots(kDotToDotTrackSlots, int(outline.size()), marks);
        Check(marks.size() <= size_t(kDotToDotTrackSlots));
        for (const auto& mark : marks)
            Check(mark.first + 1u < outline.size());
        FitOutline(outline, CRect(320, 20, 840, 520));
    }
#elif defined(FUZZ_DOTTODOT_DESCRIPTION)
    DotToDotDescription d;
    if (ReadDotToDotDescription(path, d)) {
        Check(d.maxDots >= 1 && d.maxDots <= kDotToDotTrackSlots && d.maxStep >= 1 && !d.series.empty());
        const int n = int(std::min<long long>(d.maxDots, (long long)d.last - d.first + 1));
        CheckRun(d.first, d.last, n, d.maxStep, 10);
        CheckRun(d.first, d.last, n, 1, 5);
        CheckRun(1, 26, std::min(d.maxDots, 26), 2, 10);
    }
#elif defined(FUZZ_DOTTODOT_METAFILE)
    DotOutline outline;
    ImportOutlineFromMetafile(path, outline);
    Check(outline.size() <= size);
#endif
    return 0;
}
