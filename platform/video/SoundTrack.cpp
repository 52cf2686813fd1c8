#include "platform/video/SoundTrack.h"

#include <algorithm>
#include <cstring>

namespace video {

namespace {

// Silence laid ahead of the sound written last, so that a late refill plays nothing
// rather than what the buffer held a second ago.
constexpr DWORD kClearAheadMs = 250;

}  // namespace

std::unique_ptr<SoundTrack> SoundTrack::Create(int rate, int channels)
{
    std::unique_ptr<SoundTrack> track(new SoundTrack);
    if (FAILED(DirectSoundCreate(nullptr, &track->m_sound, nullptr)))
        return nullptr;
    track->m_sound->SetCooperativeLevel(nullptr, DSSCL_NORMAL);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(channels);
    format.nSamplesPerSec = DWORD(rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = WORD(channels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = format.nAvgBytesPerSec;
    desc.lpwfxFormat = &format;
    if (FAILED(track->m_sound->CreateSoundBuffer(&desc, &track->m_buffer, nullptr)))
        return nullptr;
    track->m_size = desc.dwBufferBytes;
    track->m_block = format.nBlockAlign;
    track->m_bytesPerSecond = format.nAvgBytesPerSec;
    track->Flush();
    return track;
}

SoundTrack::~SoundTrack()
{
    if (m_buffer) {
        m_buffer->Stop();
        m_buffer->Release();
    }
    if (m_sound)
        m_sound->Release();
}

void SoundTrack::Queue(SoundChunk chunk)
{
    if (chunk.samples.empty())
        return;
    m_pendingSamples += chunk.samples.size();
    m_pending.push_back(std::move(chunk));
}

MediaTime SoundTrack::Queued() const
{
    const ULONGLONG bytes = ULONGLONG(m_pendingSamples - m_pendingOffset) * 2 + m_queuedBytes;
    return MediaTime(bytes * ULONGLONG(kUnitsPerSecond) / m_bytesPerSecond);
}

void SoundTrack::WriteAt(DWORD offset, const BYTE* data, DWORD bytes)
{
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    if (bytes == 0 || FAILED(m_buffer->Lock(offset, bytes, &part1, &bytes1, &part2, &bytes2, 0)))
        return;
    if (data) {
        std::memcpy(part1, data, bytes1);
        if (part2)
            std::memcpy(part2, data + bytes1, bytes2);
    } else {
        std::memset(part1, 0, bytes1);
        if (part2)
            std::memset(part2, 0, bytes2);
    }
    m_buffer->Unlock(part1, bytes1, part2, bytes2);
}

bool SoundTrack::Pump()
{
    DWORD play = 0, write = 0;
    if (FAILED(m_buffer->GetCurrentPosition(&play, &write)))
        return false;
    const DWORD played = (play + m_size - m_lastPlay) % m_size;
    m_lastPlay = play;
    if (played > m_queuedBytes) {
        // It ran dry: go on from where the mixer reads next.
        m_queuedBytes = 0;
        m_writeAt = write - write % m_block;
    } else {
        m_queuedBytes -= played;
    }
    // One block stays free, so that a full buffer is not taken for an empty one.
    DWORD room = m_size - m_block - std::min(m_queuedBytes, m_size - m_block);
    bool wrote = false;
    while (room >= m_block && !m_pending.empty()) {
        SoundChunk& chunk = m_pending.front();
        const size_t left = chunk.samples.size() - m_pendingOffset;
        const DWORD bytes = DWORD(std::min<size_t>(left * 2, room - room % m_block));
        WriteAt(m_writeAt, reinterpret_cast<const BYTE*>(chunk.samples.data() + m_pendingOffset), bytes);
        m_writeAt = (m_writeAt + bytes) % m_size;
        m_queuedBytes += bytes;
        room -= bytes;
        m_pendingOffset += bytes / 2;
        wrote = wrote || bytes > 0;
        if (m_pendingOffset >= chunk.samples.size()) {
            m_pendingSamples -= chunk.samples.size();
            m_pendingOffset = 0;
            m_pending.pop_front();
        }
        if (bytes == 0)
            break;
    }
    const DWORD clear = std::min(room, m_bytesPerSecond * kClearAheadMs / 1000 / m_block * m_block);
    WriteAt(m_writeAt, nullptr, clear);
    return wrote;
}

void SoundTrack::Start()
{
    if (!m_playing && SUCCEEDED(m_buffer->Play(0, 0, DSBPLAY_LOOPING)))
        m_playing = true;
}

void SoundTrack::Pause()
{
    if (m_playing)
        m_buffer->Stop();
    m_playing = false;
}

void SoundTrack::Flush()
{
    Pause();
    m_buffer->SetCurrentPosition(0);
    WriteAt(0, nullptr, m_size);
    m_writeAt = 0;
    m_queuedBytes = 0;
    m_lastPlay = 0;
    m_pending.clear();
    m_pendingOffset = 0;
    m_pendingSamples = 0;
}

}  // namespace video
