// PCM formats and conversion between them (rate, channels, 8/16 bits), used by the
// compression manager and by the headless capture. Inside platform/audio only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/MMTypes.h"

namespace audio {

struct PcmSpec {
    DWORD rate = 0;
    WORD channels = 0;
    WORD bits = 0;

    WORD BlockAlign() const { return (WORD)(channels * bits / 8); }
    DWORD BytesPerSecond() const { return rate * BlockAlign(); }
    bool operator==(const PcmSpec& other) const
    {
        return rate == other.rate && channels == other.channels && bits == other.bits;
    }
    bool operator!=(const PcmSpec& other) const { return !(*this == other); }
};

// A PCM record with 1 or 2 channels, 8 or 16 bits and a rate in [minRate, maxRate].
// 'strict' also asks for the block align and bytes per second that follow from them.
bool PcmSpecFromFormat(const WAVEFORMATEX* format, PcmSpec* spec, DWORD minRate, DWORD maxRate, bool strict);
WAVEFORMATEX FormatFromPcmSpec(const PcmSpec& spec);
// The value of silence in one byte of that depth.
inline BYTE SilenceByte(const PcmSpec& spec) { return spec.bits == 8 ? 0x80 : 0x00; }

// Converts a stream of PCM frames. Output frame k stands for input time k x from.rate /
// to.rate: upsampling interpolates linearly between the input frames around the time one
// input frame earlier, downsampling averages the input over the output period that ends
// there. So the output follows the input with a delay of at most one input frame, needs
// no look-ahead, and after n input frames exactly ceil(n x to.rate / from.rate) output
// frames have come out, however the input was split. Equal rates convert frame by
// frame. Stereo to mono averages the two sides; 8-bit samples are unsigned.
class PcmConverter {
public:
    void Init(const PcmSpec& from, const PcmSpec& to);
    void Reset();
    const PcmSpec& From() const { return m_from; }
    const PcmSpec& To() const { return m_to; }

    // Converts the whole frames of 'bytes' and appends the result to 'out'; returns the
    // bytes taken (a trailing part frame is left to the caller).
    size_t Convert(const BYTE* in, size_t bytes, std::vector<BYTE>& out);
    // An upper bound of the output bytes that 'bytes' more input bytes give.
    size_t MaxOutputBytes(size_t bytes) const;
    // Input bytes that give about 'bytes' output bytes.
    size_t InputBytesFor(size_t bytes) const;

private:
    float Input(uint64_t frame, int channel) const;
    void Emit(const float* frame, std::vector<BYTE>& out) const;

    PcmSpec m_from;
    PcmSpec m_to;
    uint64_t m_inFrames = 0;   // input frames received
    uint64_t m_outFrames = 0;  // output frames produced
    uint64_t m_historyBase = 0;  // input frame held at m_history[0]
    std::vector<float> m_history;  // held input frames, m_to.channels values each
};

}  // namespace audio
