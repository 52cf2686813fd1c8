// What the compression manager asks of a codec library through its driver procedure.
// Shared by the manager (Acm.cpp) and the codec libraries built here; nothing else.
//
// Lifetime messages, in this order: DRV_LOAD, DRV_ENABLE, DRV_OPEN (its result is the
// driver id passed back with every later message; 0 refuses), and at removal DRV_CLOSE,
// DRV_DISABLE, DRV_FREE. A codec decodes to 16-bit PCM at the stream's own rate and
// channel count; the manager converts that to what the caller asked for.
#pragma once

#include "platform/audio/Acm.h"

#define DRV_LOAD 0x0001
#define DRV_ENABLE 0x0002
#define DRV_OPEN 0x0003
#define DRV_CLOSE 0x0004
#define DRV_DISABLE 0x0005
#define DRV_FREE 0x0006

// param1: CODEC_STREAM*. Answers MMSYSERR_NOERROR when the codec decodes the source
// format, else ACMERR_NOTPOSSIBLE. With ACM_STREAMOPENF_QUERY in 'flags' nothing is opened.
#define CODECM_STREAM_OPEN 0x6100
// param1: CODEC_STREAM*.
#define CODECM_STREAM_CLOSE 0x6101
// param1: CODEC_STREAM*, param2: CODEC_CONVERT*. Takes all the source given, fills the
// destination with decoded PCM and keeps what does not fit for the next call (call again
// with no source to drain it). The output of one call is all in one format, reported in
// 'format' when 'formatKnown' is set.
#define CODECM_STREAM_CONVERT 0x6102
// param1: CODEC_STREAM*. Forgets the state: the next source starts a new stream.
#define CODECM_STREAM_RESET 0x6103

struct CODEC_STREAM {
    DWORD cbStruct;
    const WAVEFORMATEX* source;
    DWORD flags;
    DWORD_PTR codecData;  // the codec's own, set by CODECM_STREAM_OPEN
};

struct CODEC_CONVERT {
    DWORD cbStruct;
    const BYTE* source;
    DWORD sourceLength;
    DWORD sourceUsed;
    BYTE* destination;
    DWORD destinationLength;
    DWORD destinationUsed;
    BOOL formatKnown;
    WAVEFORMATEX format;
};
