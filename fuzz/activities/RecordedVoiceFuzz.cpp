// Any bytes as a recorded voice (a WAVE or MP3 file): the teacher's and the child's traces
// only ever point at samples the voice has, and an unreadable voice gives an empty trace.
#include <cstdint>

#include "../media/FuzzFile.h"
#include "activities/VoiceTrace.h"
#include "media/SoundChannels.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzFile wave(".wav"), mp3(".mp3");
    static const bool codec = (LoadMp3Codec(), true);
    (void)codec;
    if (size > 200000)
        return 0;
    for (FuzzFile* file : {&wave, &mp3}) {
        const CString path = file->Write(data, size);
        for (BOOL child : {FALSE, TRUE}) {
            VoiceTrace trace;
            const BOOL loaded = LoadVoiceTrace(path, child ? 11025 : 22050, child, trace);
            Check(loaded == !trace.samples.empty());
            Check(trace.points >= 0 && trace.first >= 0);
            if (trace.points > 0)
                Check(size_t(trace.first) + size_t(trace.points - 1) * size_t(trace.step) < trace.samples.size());
        }
        file->Remove();
    }
    return 0;
}
