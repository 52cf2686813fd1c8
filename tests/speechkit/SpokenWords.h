// Speech for the tests, made by independent tools: espeak-ng says the text, sox turns it
// into the program's format (11,025 Hz, 16-bit, mono).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "KitLoader.h"

// 16-bit mono samples of a RIFF WAVE file (the data chunk, wherever it is).
inline std::vector<int16_t> ReadWave(const std::string& path)
{
    const std::string data = CKitLoader::ReadFile(path);
    std::vector<int16_t> samples;
    size_t pos = 12;
    while (pos + 8 <= data.size()) {
        uint32_t size;
        memcpy(&size, data.data() + pos + 4, 4);
        if (data.compare(pos, 4, "data") == 0) {
            const size_t n = std::min<size_t>(size, data.size() - pos - 8) / 2;
            samples.resize(n);
            memcpy(samples.data(), data.data() + pos + 8, n * 2);
            break;
        }
        pos += 8 + size + (size & 1);
    }
    return samples;
}

// 'text' and 'options' are the tests' own fixed strings.
inline std::vector<int16_t> Speak(const std::string& folder, const char* voice, const char* text,
                                  const char* options = "")
{
    const std::string raw = folder + "/say.wav", wav = folder + "/say11.wav";
    const std::string say = std::string("espeak-ng -v ") + voice + " " + options + " -w '" + raw +
                            "' '" + text + "' 2>/dev/null";
    const std::string convert = "sox -R '" + raw + "' -r 11025 -b 16 -c 1 '" + wav + "' 2>/dev/null";
    if (system(say.c_str()) != 0 || system(convert.c_str()) != 0)
        return {};
    return ReadWave(wav);
}

// A quiet line: a little noise, as a microphone gives, from a fixed seed.
inline void AddLineNoise(std::vector<int16_t>& s, uint32_t seed, int amplitude = 20)
{
    for (auto& v : s) {
        seed = seed * 1103515245u + 12345u;
        const int noise = static_cast<int>((seed >> 16) % (2 * amplitude + 1)) - amplitude;
        v = static_cast<int16_t>(std::clamp(v + noise, -32768, 32767));
    }
}

// Silence, the speech, silence.
inline std::vector<int16_t> Padded(const std::vector<int16_t>& speech, size_t before, size_t after)
{
    std::vector<int16_t> audio(before, 0);
    audio.insert(audio.end(), speech.begin(), speech.end());
    audio.resize(audio.size() + after, 0);
    AddLineNoise(audio, static_cast<uint32_t>(speech.size()));
    return audio;
}
