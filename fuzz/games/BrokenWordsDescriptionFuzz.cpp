// A BrokenWords description file from outside: the first byte picks the accent, the rest
// is the file. What the reader accepts is then played: a round of the first playable
// group's words parked on the game's candidate segments, every wagon driven both ways with
// the switches thrown by the input. Nothing may read out of bounds or loop without end.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "games/BrokenWords/BrokenWordsDescription.h"
#include "games/BrokenWords/WagonTrack.h"

namespace {

struct NoEvents : IWagonStepEvents {
    void OnEnterWordTrack(int) override {}
    void OnArrive(int, int) override {}
    void OnWordComplete(int) override {}
    void OnWagonMoved() override {}
};

const int kCandidates[] = {1, 6, 2, 8, 3, 10, 4, 12, 15};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const std::string path = "/tmp/fuzz-brokenwords-" + std::to_string(getpid()) + ".ini";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    BrokenWordsDescription description;
    const BOOL read = ReadBrokenWordsDescription(path.c_str(), "circus", data[0] % 3, description);
    if (!read)
        return 0;
    const WordGroup* group = nullptr;
    for (const auto& g : description.groups)
        if (IsPlayableGroup(*g) && !group)
            group = g.get();
    if (!group)
        __builtin_trap();  // the reader said a round could be played

    std::vector<int> counts;
    std::vector<int> parking;
    for (int w = 0; w < kRoundWordCount; ++w) {
        const BrokenWord* word = group->playable[w];
        counts.push_back(int(word->parts.size()));
        for (size_t p = 0; p < word->parts.size(); ++p)
            parking.push_back(kCandidates[parking.size()]);
    }
    CWagonTrack track;
    track.SetSegments(std::move(description.segments));
    track.StartRound(counts, parking);
    NoEvents events;
    for (int wagon = 0; wagon < track.GetWagonCount(); ++wagon) {
        track.m_nSelectedWagon = wagon;
        for (int direction : {WAGON_TOWARD_START, WAGON_TOWARD_END}) {
            track.StartWagon(wagon, direction);
            for (int step = 0; step < 400; ++step) {
                if (step % 50 == 0)
                    track.ThrowSwitch(data[step % size] % kTrackSwitchCount);
                track.StepWagon(events);
            }
        }
    }
    return 0;
}
