#include "media/Mp3Frame.h"

namespace {

struct FrameHeader {
    DWORD rate;
    WORD channels;
    DWORD bitRate;
    DWORD length;
};

const WORD kBitRates[2][3][15] = {
    // MPEG-1, layers I, II, III (kbit/s)
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    // MPEG-2 and 2.5
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
const DWORD kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

bool ReadHeader(const BYTE* p, FrameHeader* h)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layerBits = (p[1] >> 1) & 3;
    const int bitRateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3)
        return false;
    const int layer = 4 - layerBits;  // 1..3
    const bool mpeg1 = version == 3;
    const int rateRow = mpeg1 ? 0 : (version == 2 ? 1 : 2);
    const DWORD padding = (p[2] >> 1) & 1;
    h->rate = kRates[rateRow][rateIndex];
    h->bitRate = DWORD(kBitRates[mpeg1 ? 0 : 1][layer - 1][bitRateIndex]) * 1000;
    h->channels = ((p[3] >> 6) == 3) ? 1 : 2;
    if (layer == 1)
        h->length = (12 * h->bitRate / h->rate + padding) * 4;
    else if (layer == 3 && !mpeg1)
        h->length = 72 * h->bitRate / h->rate + padding;
    else
        h->length = 144 * h->bitRate / h->rate + padding;
    return h->length >= 4;
}

}  // namespace

BOOL FindMp3StreamInfo(const BYTE* data, DWORD size, MP3_STREAM_INFO* info)
{
    if (!data || !info)
        return FALSE;
    DWORD at = 0;
    if (size >= 10 && data[0] == 'I' && data[1] == 'D' && data[2] == '3') {
        const DWORD tag = (DWORD(data[6] & 0x7F) << 21) | (DWORD(data[7] & 0x7F) << 14) |
                          (DWORD(data[8] & 0x7F) << 7) | DWORD(data[9] & 0x7F);
        const DWORD footer = (data[5] & 0x10) ? 10 : 0;
        at = 10 + tag + footer;
    }
    for (; at < size && size - at >= 4; ++at) {
        FrameHeader h;
        if (!ReadHeader(data + at, &h))
            continue;
        const DWORD next = at + h.length;
        FrameHeader second;
        if (next < size && size - next >= 4 && (!ReadHeader(data + next, &second) || second.rate != h.rate))
            continue;
        info->samplesPerSec = h.rate;
        info->channels = h.channels;
        info->bitRate = h.bitRate;
        info->frameOffset = at;
        return TRUE;
    }
    return FALSE;
}

MPEGLAYER3WAVEFORMAT FixedMp3Format()
{
    MPEGLAYER3WAVEFORMAT f = {};
    f.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    f.wfx.nChannels = 1;
    f.wfx.nSamplesPerSec = 22050;
    f.wfx.nAvgBytesPerSec = 8000;
    f.wfx.nBlockAlign = 1;
    f.wfx.wBitsPerSample = 0;
    f.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    f.wID = MPEGLAYER3_ID_MPEG;
    f.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
    f.nBlockSize = 1;
    f.nFramesPerBlock = 1;
    f.nCodecDelay = 1393;
    return f;
}
