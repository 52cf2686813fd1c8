// The software mixer behind every sound output: voices mixed into 44100 Hz stereo 16-bit
// for the output device of the backend. Inside platform/audio only.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/PcmConvert.h"

namespace audio {

constexpr DWORD kOutputRate = 44100;
constexpr int kOutputChannels = 2;

// One source mixed by the engine. Mix runs with the engine lock held, on the device's
// thread; everything that changes a voice takes the same lock.
class Voice {
public:
    virtual ~Voice() = default;
    // Adds the voice's next 'frames' frames to 'mix' (left, right interleaved, in 16-bit
    // sample units).
    virtual void Mix(float* mix, DWORD frames) = 0;
};

// Gain of a volume in hundredths of a decibel; -10000 and below is silence.
float GainFromHundredthsDb(LONG volume);

class Engine {
public:
    static Engine& Get();

    std::recursive_mutex& Mutex() { return m_mutex; }

    // Adds or removes a voice (the engine does not own it). Remove returns once no
    // mixing of the voice is under way.
    void Add(Voice* voice);
    void Remove(Voice* voice);

    // Called by the output device for its next 'frames' frames.
    void Render(SHORT* out, DWORD frames);

private:
    std::recursive_mutex m_mutex;
    std::vector<Voice*> m_voices;
    std::vector<float> m_mix;
};

// A voice over a block of PCM in its own format: the sound of a DirectSound buffer and of
// the simple sound calls. Volume, pan, loop, position and notifications as DirectSound
// has them. Every method takes the engine lock.
class BufferVoice : public Voice {
public:
    struct Notification {
        DWORD offset;  // byte, or DSBPN_OFFSETSTOP
        HANDLE event;
    };

    BufferVoice(const PcmSpec& spec, DWORD bytes);

    BYTE* Data() { return m_data.data(); }
    DWORD Bytes() const { return (DWORD)m_data.size(); }
    const PcmSpec& Spec() const { return m_spec; }

    void Play(bool loop);
    // Stops where it is; signals the stop notifications when it was playing.
    void Stop();
    bool IsPlaying() const;
    bool IsLooping() const;
    // Play and write cursors in bytes.
    void GetCursors(DWORD* play, DWORD* write) const;
    void SetPosition(DWORD byte);
    void SetVolume(LONG volume);
    void SetPan(LONG pan);
    void SetNotifications(std::vector<Notification> notifications);

    void Mix(float* mix, DWORD frames) override;

private:
    template <int Bits, int Channels>
    DWORD MixFrames(float* mix, DWORD frames);
    void StopLocked(bool rewind);
    void NotifyPassed(DWORD fromFrame, DWORD toFrame);
    void UpdateGains();

    std::vector<BYTE> m_data;
    PcmSpec m_spec;
    DWORD m_frames;
    uint64_t m_position = 0;  // frames, 32.32 fixed point
    uint64_t m_step;          // buffer frames per output frame, 32.32
    bool m_playing = false;
    bool m_looping = false;
    LONG m_volume = 0;
    LONG m_pan = 0;
    float m_gainLeft = 1.0f;
    float m_gainRight = 1.0f;
    std::vector<Notification> m_notifications;
};

}  // namespace audio
