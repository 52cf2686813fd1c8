// The first MPEG frame header of any bytes, after an ID3v2 tag of any size.
#include <cstdint>

#include "media/Mp3Frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MP3_STREAM_INFO info;
    if (FindMp3StreamInfo(data, DWORD(size), &info)) {
        if (info.frameOffset >= size || info.samplesPerSec < 8000 || info.samplesPerSec > 48000 ||
            (info.channels != 1 && info.channels != 2))
            __builtin_trap();
    }
    return 0;
}
