// DirectSound objects and their buffers over the engine's buffer voices.
#include "platform/audio/DirectSound.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/audio/Backend.h"
#include "platform/audio/Engine.h"

namespace audio {
namespace {

class DirectSoundObject;

std::recursive_mutex& GraphMutex() { return Engine::Get().Mutex(); }

HRESULT CopyFormat(const WAVEFORMATEX& source, LPWAVEFORMATEX format, DWORD size, LPDWORD written)
{
    if (!format) {
        if (!written)
            return DSERR_INVALIDPARAM;
        *written = sizeof(WAVEFORMATEX);
        return DS_OK;
    }
    const DWORD n = std::min<DWORD>(size, sizeof(WAVEFORMATEX));
    std::memcpy(format, &source, n);
    if (written)
        *written = n;
    return DS_OK;
}

class SoundBuffer final : public IDirectSoundBuffer, public IDirectSoundNotify {
public:
    SoundBuffer(DirectSoundObject* owner, DWORD flags, const PcmSpec& spec, DWORD bytes)
        : m_owner(owner), m_flags(flags), m_voice(spec, bytes)
    {
        BeginUse();
        Engine::Get().Add(&m_voice);
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return DSERR_INVALIDPARAM;
        *object = nullptr;
        if (iid == IID_IDirectSoundBuffer)
            *object = static_cast<IDirectSoundBuffer*>(this);
        else if (iid == IID_IDirectSoundNotify && (m_flags & DSBCAPS_CTRLPOSITIONNOTIFY))
            *object = static_cast<IDirectSoundNotify*>(this);
        else
            return DSERR_NOINTERFACE;
        AddRef();
        return DS_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT GetCaps(LPDSBCAPS caps) override
    {
        if (!caps || caps->dwSize != sizeof(DSBCAPS))
            return DSERR_INVALIDPARAM;
        if (Lost())
            return DSERR_BUFFERLOST;
        caps->dwFlags = m_flags | DSBCAPS_LOCSOFTWARE;
        caps->dwBufferBytes = m_voice.Bytes();
        caps->dwUnlockTransferRate = 0;
        caps->dwPlayCpuOverhead = 0;
        return DS_OK;
    }
    HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        m_voice.GetCursors(play, write);
        return DS_OK;
    }
    HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        return CopyFormat(FormatFromPcmSpec(m_voice.Spec()), format, size, written);
    }
    HRESULT GetVolume(LPLONG volume) override
    {
        if (!volume)
            return DSERR_INVALIDPARAM;
        if (Lost())
            return DSERR_BUFFERLOST;
        if (!(m_flags & DSBCAPS_CTRLVOLUME))
            return DSERR_CONTROLUNAVAIL;
        std::lock_guard<std::recursive_mutex> lock(GraphMutex());
        *volume = m_volume;
        return DS_OK;
    }
    HRESULT GetPan(LPLONG pan) override
    {
        if (!pan)
            return DSERR_INVALIDPARAM;
        if (Lost())
            return DSERR_BUFFERLOST;
        if (!(m_flags & DSBCAPS_CTRLPAN))
            return DSERR_CONTROLUNAVAIL;
        std::lock_guard<std::recursive_mutex> lock(GraphMutex());
        *pan = m_pan;
        return DS_OK;
    }
    HRESULT GetStatus(LPDWORD status) override
    {
        if (!status)
            return DSERR_INVALIDPARAM;
        if (Lost()) {
            *status = DSBSTATUS_BUFFERLOST;
            return DS_OK;
        }
        *status = 0;
        if (m_voice.IsPlaying())
            *status |= DSBSTATUS_PLAYING;
        if (m_voice.IsLooping())
            *status |= DSBSTATUS_LOOPING;
        return DS_OK;
    }
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2, LPDWORD bytes2,
                 DWORD flags) override
    {
        if (!part1 || !bytes1)
            return DSERR_INVALIDPARAM;
        if (Lost())
            return DSERR_BUFFERLOST;
        const DWORD size = m_voice.Bytes();
        if (flags & DSBLOCK_ENTIREBUFFER) {
            offset = 0;
            bytes = size;
        } else if (flags & DSBLOCK_FROMWRITECURSOR) {
            m_voice.GetCursors(nullptr, &offset);
        }
        if (offset >= size || bytes == 0 || bytes > size)
            return DSERR_INVALIDPARAM;
        const DWORD first = std::min(bytes, size - offset);
        *part1 = m_voice.Data() + offset;
        *bytes1 = first;
        if (part2)
            *part2 = first < bytes ? m_voice.Data() : nullptr;
        if (bytes2)
            *bytes2 = bytes - first;
        if (first < bytes && (!part2 || !bytes2))
            return DSERR_INVALIDPARAM;
        return DS_OK;
    }
    HRESULT Play(DWORD, DWORD, DWORD flags) override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        m_voice.Play((flags & DSBPLAY_LOOPING) != 0);
        return DS_OK;
    }
    HRESULT SetCurrentPosition(DWORD position) override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        if (position >= m_voice.Bytes())
            return DSERR_INVALIDPARAM;
        m_voice.SetPosition(position);
        return DS_OK;
    }
    HRESULT SetFormat(LPCWAVEFORMATEX) override { return Lost() ? DSERR_BUFFERLOST : DSERR_INVALIDCALL; }
    HRESULT SetVolume(LONG volume) override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        if (!(m_flags & DSBCAPS_CTRLVOLUME))
            return DSERR_CONTROLUNAVAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::recursive_mutex> lock(GraphMutex());
        m_volume = volume;
        m_voice.SetVolume(volume);
        return DS_OK;
    }
    HRESULT SetPan(LONG pan) override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        if (!(m_flags & DSBCAPS_CTRLPAN))
            return DSERR_CONTROLUNAVAIL;
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::recursive_mutex> lock(GraphMutex());
        m_pan = pan;
        m_voice.SetPan(pan);
        return DS_OK;
    }
    HRESULT Stop() override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        m_voice.Stop();
        return DS_OK;
    }
    HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        const BYTE* begin = m_voice.Data();
        const BYTE* end = begin + m_voice.Bytes();
        auto inside = [&](LPVOID p, DWORD n) {
            const BYTE* b = static_cast<const BYTE*>(p);
            return !p ? n == 0 : (b >= begin && b <= end && n <= (DWORD)(end - b));
        };
        if (!part1 || !inside(part1, bytes1) || !inside(part2, bytes2))
            return DSERR_INVALIDPARAM;
        return DS_OK;
    }
    HRESULT Restore() override { return Lost() ? DSERR_BUFFERLOST : DS_OK; }

    HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        if (count > 0 && !positions)
            return DSERR_INVALIDPARAM;
        if (m_voice.IsPlaying())
            return DSERR_INVALIDCALL;
        std::vector<BufferVoice::Notification> list;
        for (DWORD i = 0; i < count; ++i) {
            const DSBPOSITIONNOTIFY& p = positions[i];
            if (!p.hEventNotify || (p.dwOffset != DSBPN_OFFSETSTOP && p.dwOffset >= m_voice.Bytes()))
                return DSERR_INVALIDPARAM;
            list.push_back({p.dwOffset, p.hEventNotify});
        }
        m_voice.SetNotifications(std::move(list));
        return DS_OK;
    }

    // The owner is going: the buffer stops (signalling its stop notifications) and
    // leaves the mix for good.
    void Lose()
    {
        std::lock_guard<std::recursive_mutex> lock(GraphMutex());
        m_voice.Stop();
        Engine::Get().Remove(&m_voice);
        m_owner = nullptr;
        m_lost = true;
    }

private:
    ~SoundBuffer();
    bool Lost() const
    {
        std::lock_guard<std::recursive_mutex> lock(GraphMutex());
        return m_lost;
    }

    DirectSoundObject* m_owner;  // null once lost
    DWORD m_flags;
    BufferVoice m_voice;
    std::atomic<ULONG> m_refs{1};
    bool m_lost = false;
    LONG m_volume = 0;
    LONG m_pan = 0;
};

class PrimaryBuffer final : public IDirectSoundBuffer {
public:
    PrimaryBuffer(DirectSoundObject* owner, DWORD flags) : m_owner(owner), m_flags(flags)
    {
        m_format = FormatFromPcmSpec(PcmSpec{kOutputRate, (WORD)kOutputChannels, 16});
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return DSERR_INVALIDPARAM;
        *object = nullptr;
        if (!(iid == IID_IDirectSoundBuffer))
            return DSERR_NOINTERFACE;
        *object = static_cast<IDirectSoundBuffer*>(this);
        AddRef();
        return DS_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override;

    HRESULT GetCaps(LPDSBCAPS caps) override
    {
        if (!caps || caps->dwSize != sizeof(DSBCAPS))
            return DSERR_INVALIDPARAM;
        if (Lost())
            return DSERR_BUFFERLOST;
        caps->dwFlags = m_flags | DSBCAPS_PRIMARYBUFFER | DSBCAPS_LOCSOFTWARE;
        caps->dwBufferBytes = kOutputRate / 10 * kOutputChannels * 2;
        caps->dwUnlockTransferRate = 0;
        caps->dwPlayCpuOverhead = 0;
        return DS_OK;
    }
    HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        if (play)
            *play = 0;
        if (write)
            *write = 0;
        return DS_OK;
    }
    HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        std::lock_guard<std::recursive_mutex> lock(GraphMutex());
        return CopyFormat(m_format, format, size, written);
    }
    HRESULT GetVolume(LPLONG volume) override
    {
        if (!volume)
            return DSERR_INVALIDPARAM;
        if (Lost())
            return DSERR_BUFFERLOST;
        if (!(m_flags & DSBCAPS_CTRLVOLUME))
            return DSERR_CONTROLUNAVAIL;
        *volume = m_volume;
        return DS_OK;
    }
    HRESULT GetPan(LPLONG pan) override
    {
        if (!pan)
            return DSERR_INVALIDPARAM;
        if (Lost())
            return DSERR_BUFFERLOST;
        if (!(m_flags & DSBCAPS_CTRLPAN))
            return DSERR_CONTROLUNAVAIL;
        *pan = m_pan;
        return DS_OK;
    }
    HRESULT GetStatus(LPDWORD status) override
    {
        if (!status)
            return DSERR_INVALIDPARAM;
        *status = Lost() ? DSBSTATUS_BUFFERLOST : (m_playing ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0);
        return DS_OK;
    }
    // Writing the primary buffer (DSSCL_WRITEPRIMARY) is not supported.
    HRESULT Lock(DWORD, DWORD, LPVOID*, LPDWORD, LPVOID*, LPDWORD, DWORD) override
    {
        return Lost() ? DSERR_BUFFERLOST : DSERR_INVALIDCALL;
    }
    HRESULT Play(DWORD, DWORD, DWORD flags) override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        if (!(flags & DSBPLAY_LOOPING))
            return DSERR_INVALIDPARAM;
        m_playing = true;
        return DS_OK;
    }
    HRESULT SetCurrentPosition(DWORD) override { return Lost() ? DSERR_BUFFERLOST : DSERR_INVALIDCALL; }
    HRESULT SetFormat(LPCWAVEFORMATEX format) override;
    HRESULT SetVolume(LONG volume) override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        if (!(m_flags & DSBCAPS_CTRLVOLUME))
            return DSERR_CONTROLUNAVAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
            return DSERR_INVALIDPARAM;
        m_volume = volume;
        return DS_OK;
    }
    HRESULT SetPan(LONG pan) override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        if (!(m_flags & DSBCAPS_CTRLPAN))
            return DSERR_CONTROLUNAVAIL;
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
            return DSERR_INVALIDPARAM;
        m_pan = pan;
        return DS_OK;
    }
    HRESULT Stop() override
    {
        if (Lost())
            return DSERR_BUFFERLOST;
        m_playing = false;
        return DS_OK;
    }
    HRESULT Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return Lost() ? DSERR_BUFFERLOST : DSERR_INVALIDCALL; }
    HRESULT Restore() override { return Lost() ? DSERR_BUFFERLOST : DS_OK; }

    void Lose()
    {
        std::lock_guard<std::recursive_mutex> lock(GraphMutex());
        m_owner = nullptr;
    }

private:
    ~PrimaryBuffer() = default;
    bool Lost() const
    {
        std::lock_guard<std::recursive_mutex> lock(GraphMutex());
        return m_owner == nullptr;
    }

    DirectSoundObject* m_owner;
    DWORD m_flags;
    std::atomic<ULONG> m_refs{1};
    WAVEFORMATEX m_format;
    LONG m_volume = 0;
    LONG m_pan = 0;
    bool m_playing = false;
};

class DirectSoundObject final : public IDirectSound {
public:
    DirectSoundObject() { BeginUse(); }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return DSERR_INVALIDPARAM;
        *object = nullptr;
        if (!(iid == IID_IDirectSound))
            return DSERR_NOINTERFACE;
        *object = static_cast<IDirectSound*>(this);
        AddRef();
        return DS_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, void* outer) override
    {
        if (outer)
            return DSERR_NOAGGREGATION;
        // The record without its last field, as older callers fill it, is accepted too.
        if (!desc || !buffer || desc->dwSize < 20)
            return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        std::lock_guard<std::recursive_mutex> lock(GraphMutex());
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat)
                return DSERR_INVALIDPARAM;
            if (!m_primary)
                m_primary = new PrimaryBuffer(this, desc->dwFlags);
            else
                m_primary->AddRef();
            *buffer = m_primary;
            return DS_OK;
        }
        PcmSpec spec;
        if (!desc->lpwfxFormat)
            return DSERR_INVALIDPARAM;
        if (!PcmSpecFromFormat(desc->lpwfxFormat, &spec, DSBFREQUENCY_MIN, DSBFREQUENCY_MAX, false))
            return DSERR_BADFORMAT;
        if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX ||
            desc->dwBufferBytes < spec.BlockAlign())
            return DSERR_INVALIDPARAM;
        auto* created = new SoundBuffer(this, desc->dwFlags, spec, desc->dwBufferBytes);
        m_buffers.push_back(created);
        *buffer = created;
        return DS_OK;
    }
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override
    {
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::recursive_mutex> lock(GraphMutex());
        m_window = window;
        m_level = level;
        return DS_OK;
    }
    HRESULT Initialize(LPCGUID) override { return DSERR_ALREADYINITIALIZED; }

    DWORD Level()
    {
        std::lock_guard<std::recursive_mutex> lock(GraphMutex());
        return m_level;
    }
    void Forget(SoundBuffer* buffer)
    {
        m_buffers.erase(std::remove(m_buffers.begin(), m_buffers.end(), buffer), m_buffers.end());
    }
    void ForgetPrimary() { m_primary = nullptr; }

private:
    ~DirectSoundObject()
    {
        {
            std::lock_guard<std::recursive_mutex> lock(GraphMutex());
            for (SoundBuffer* buffer : m_buffers)
                buffer->Lose();
            m_buffers.clear();
            if (m_primary)
                m_primary->Lose();
        }
        EndUse();
    }

    std::atomic<ULONG> m_refs{1};
    HWND m_window = nullptr;
    DWORD m_level = 0;
    std::vector<SoundBuffer*> m_buffers;
    PrimaryBuffer* m_primary = nullptr;
};

SoundBuffer::~SoundBuffer()
{
    {
        std::lock_guard<std::recursive_mutex> lock(GraphMutex());
        if (m_owner)
            m_owner->Forget(this);
        Engine::Get().Remove(&m_voice);
    }
    EndUse();
}

ULONG PrimaryBuffer::Release()
{
    const ULONG left = --m_refs;
    if (left == 0) {
        {
            std::lock_guard<std::recursive_mutex> lock(GraphMutex());
            if (m_owner)
                m_owner->ForgetPrimary();
        }
        delete this;
    }
    return left;
}

HRESULT PrimaryBuffer::SetFormat(LPCWAVEFORMATEX format)
{
    std::lock_guard<std::recursive_mutex> lock(GraphMutex());
    if (!m_owner)
        return DSERR_BUFFERLOST;
    if (m_owner->Level() < DSSCL_PRIORITY)
        return DSERR_PRIOLEVELNEEDED;
    PcmSpec spec;
    if (!PcmSpecFromFormat(format, &spec, DSBFREQUENCY_MIN, DSBFREQUENCY_MAX, false))
        return DSERR_BADFORMAT;
    m_format = FormatFromPcmSpec(spec);
    return DS_OK;
}

}  // namespace
}  // namespace audio

using namespace audio;

HRESULT DirectSoundCreate(LPCGUID, LPDIRECTSOUND* directSound, void* outer)
{
    if (outer)
        return DSERR_NOAGGREGATION;
    if (!directSound)
        return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    if (!OpenOutput())
        return DSERR_NODRIVER;
    *directSound = new DirectSoundObject;
    return DS_OK;
}
