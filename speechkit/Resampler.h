// Audio at the program's rate (11,025 Hz in practice) to the acoustic model's 16 kHz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace speechkit {

constexpr unsigned kModelRate = 16000;

// Windowed-sinc conversion of 16-bit mono audio from 'rateIn' (8,000..48,000) to 16 kHz.
// Audio below 16 kHz has nothing above its own half rate, where the model expects the
// friction of "s", "f" or "sh"; 'extension' (0..1) fills that band with a mirror image of
// the band just below, at that share of its level.
std::vector<int16_t> ResampleToModel(const int16_t* samples, size_t count, unsigned rateIn,
                                     float extension);

}  // namespace speechkit
