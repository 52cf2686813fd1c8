// The stream parameters of an MPEG audio file, read from its first frame header (after
// an ID3v2 tag when there is one). The codec decodes at these; the program asks for its
// own output format and the compression manager converts.
#pragma once

#include "platform/audio/MMTypes.h"
#include "platform/win/WinTypes.h"

struct MP3_STREAM_INFO {
    DWORD samplesPerSec;
    WORD channels;
    DWORD bitRate;      // bits per second of the first frame
    DWORD frameOffset;  // where the first frame starts
};

// Looks in the first bytes of a file. A frame counts when the next one follows it
// where its length says (or the data ends first). FALSE when no frame is found.
BOOL FindMp3StreamInfo(const BYTE* data, DWORD size, MP3_STREAM_INFO* info);

// The record the course's MP3 files are described with to the compression manager
// (22,050 Hz mono at 64 kbit/s); the codec reads the real parameters from the frames.
MPEGLAYER3WAVEFORMAT FixedMp3Format();
