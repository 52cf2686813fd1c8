// A video's sound track streamed through the layer's mixer: a looping DirectSound buffer
// of one second on a DirectSound object of its own (the program's object may come and go
// while a video plays), refilled ahead of its play cursor. Inside platform/video only;
// used by the decode thread alone once made.
#pragma once

#include <deque>
#include <memory>

#include "platform/audio/DirectSound.h"
#include "platform/video/MediaFile.h"

namespace video {

class SoundTrack {
public:
    // Null when there is no output device.
    static std::unique_ptr<SoundTrack> Create(int rate, int channels);
    ~SoundTrack();
    SoundTrack(const SoundTrack&) = delete;
    SoundTrack& operator=(const SoundTrack&) = delete;

    // Sound to play after what is queued.
    void Queue(SoundChunk chunk);
    // What is queued and not yet played, in 100-ns units.
    MediaTime Queued() const;
    // Takes account of what was played and writes queued sound into the free part of the
    // buffer. True when it wrote anything.
    bool Pump();
    // Everything queued has been played.
    bool Idle() const { return m_pending.empty() && m_queuedBytes == 0; }

    void Start();
    void Pause();
    // Forgets everything queued; the buffer stands silent at its start.
    void Flush();

private:
    SoundTrack() = default;
    void WriteAt(DWORD offset, const BYTE* data, DWORD bytes);

    IDirectSound* m_sound = nullptr;
    IDirectSoundBuffer* m_buffer = nullptr;
    DWORD m_size = 0;
    DWORD m_block = 0;
    DWORD m_bytesPerSecond = 0;
    bool m_playing = false;
    DWORD m_writeAt = 0;      // where the next sound goes
    DWORD m_queuedBytes = 0;  // written and not yet played
    DWORD m_lastPlay = 0;
    std::deque<SoundChunk> m_pending;
    size_t m_pendingOffset = 0;  // samples of the first chunk already written
    size_t m_pendingSamples = 0;
};

}  // namespace video
