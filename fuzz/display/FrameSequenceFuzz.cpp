// Parses the input as a frame-sequence text, then plays it as an animation does: the
// main phase for a while, an ending with or without continuing to the end, a replay.
// The first byte picks the picture's frame count and where the ending starts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "display/FrameSequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    int control = data[0];
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CFrameSequence sequence;
    sequence.SetFrameCount(control & 0x3F);
    sequence.SetText(text.c_str());
    for (int round = 0; round < 2; ++round) {
        sequence.Restart();
        int steps = 0;
        while (steps < (control >> 2) + 3 && sequence.Step())
            ++steps;
        sequence.StartEnding(round == 0 ? (control & 0x40) != 0 : TRUE);
        // Every ending is bounded: R by the list, Z by one step, P by the frame count.
        for (int i = 0; i < 70000 && sequence.Step(); ++i)
            if (i == 69999)
                __builtin_trap();
        (void)sequence.IndexOf(sequence.GetFrame());
    }
    sequence.Rewind();
    sequence.Step();
    return 0;
}
