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
// to.rate, less the half length of the interpolating filter: a windowed sinc (Kaiser)
// whose pass band ends at 92% of the lower rate's half and which takes out what lies
// above that half (by about 80 dB), so nothing folds back into the band. The delay (32
// zero crossings of the filter, about 3 ms at 11,025 Hz) spares any look-ahead: after n
// input frames exactly ceil(n x to.rate / from.rate) output frames have come out, the
// same however the input was split; frames before the first one repeat it. Equal rates
// convert frame by frame. Stereo to mono averages the two sides; 8-bit samples are
// unsigned.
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
    float Input(int64_t frame, int channel) const;
    void Emit(const float* frame, std::vector<BYTE>& out) const;
    void MakeFilter();

    PcmSpec m_from;
    PcmSpec m_to;
    uint64_t m_inFrames = 0;   // input frames received
    uint64_t m_outFrames = 0;  // output frames produced
    uint64_t m_historyBase = 0;  // input frame held at m_history[0]
    std::vector<float> m_history;  // held input frames, m_to.channels values each
    // The filter: m_phases sets of m_taps coefficients, one set per position of an output
    // frame between two input frames; m_half input frames of delay.
    std::vector<float> m_filter;
    uint64_t m_phases = 0;
    int m_taps = 0;
    int m_half = 0;
};

}  // namespace audio
