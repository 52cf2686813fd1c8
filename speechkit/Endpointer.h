// Finds where speech starts and ends in a stream of 16-bit samples, frame by frame (10 ms).
//
// The level of each frame is compared with a noise floor that follows the quiet parts of
// the signal: speech starts when most of 100 ms of frames stand 12 dB above the floor (and
// above an absolute minimum, so that a silent line never triggers), and ends after the
// reaction time of frames back near the floor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace speechkit {

class CEndpointer {
public:
    enum class Event { None, Start, End };

    explicit CEndpointer(unsigned rate = 11025);

    void Reset();
    void SetReactionMs(unsigned ms) { m_reactionMs = ms; }

    // Feeds one frame of FrameLength() samples. Start and End carry their frame numbers.
    Event Feed(const int16_t* frame);
    size_t FrameLength() const { return m_frameLength; }

    bool InSpeech() const { return m_inSpeech; }
    // Frame numbers (from Reset) of the last start and end.
    size_t StartFrame() const { return m_startFrame; }
    size_t EndFrame() const { return m_endFrame; }
    size_t FramesSeen() const { return m_frames; }
    double NoiseFloorDb() const { return m_floorDb; }

    // Frame levels in dB (10·log10 of the mean square, +1 so that silence is 0).
    static double LevelDb(const int16_t* samples, size_t n);

    // Whole-buffer search: the first start and last end found in the samples, in samples.
    // False when there is no speech.
    static bool FindSpeech(const int16_t* samples, size_t n, unsigned rate, unsigned reactionMs,
                           size_t* begin, size_t* end);

private:
    unsigned m_rate;
    size_t m_frameLength;
    unsigned m_reactionMs = 500;
    size_t m_frames = 0;
    double m_floorDb = -1;
    bool m_inSpeech = false;
    size_t m_startFrame = 0, m_endFrame = 0;
    size_t m_quietRun = 0;
    std::vector<bool> m_recent;  // last 10 frames above the start threshold
    size_t m_recentPos = 0;
};

// Number of 30 ms windows (10 ms apart) that carry a voice (a periodic signal with a pitch
// between 70 and 500 Hz); noise, clicks and breath have next to none.
size_t CountVoicedFrames(const int16_t* samples, size_t n, unsigned rate);

}  // namespace speechkit
