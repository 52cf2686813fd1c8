// DirectSound capture: a ring buffer filled by a capture stream of the backend.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/Backend.h"
#include "platform/audio/DirectSound.h"
#include "platform/audio/WaveCommon.h"

namespace audio {
namespace {

class CaptureBuffer final : public IDirectSoundCaptureBuffer, public CaptureSink {
public:
    CaptureBuffer(const PcmSpec& spec, DWORD bytes) : m_spec(spec), m_ring(bytes, SilenceByte(spec))
    {
        BeginUse();
    }

    bool Open()
    {
        m_stream = OpenCaptureStream(m_spec, this);
        return m_stream != nullptr;
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return DSERR_INVALIDPARAM;
        *object = nullptr;
        if (!(iid == IID_IDirectSoundCaptureBuffer))
            return DSERR_NOINTERFACE;
        *object = static_cast<IDirectSoundCaptureBuffer*>(this);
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

    HRESULT GetCaps(LPDSCBCAPS caps) override
    {
        if (!caps || caps->dwSize != sizeof(DSCBCAPS))
            return DSERR_INVALIDPARAM;
        caps->dwFlags = 0;
        caps->dwBufferBytes = (DWORD)m_ring.size();
        caps->dwReserved = 0;
        return DS_OK;
    }
    // The sound is in the buffer as soon as the cursors pass it: both give the end of
    // what was written.
    HRESULT GetCurrentPosition(LPDWORD captureCursor, LPDWORD readCursor) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (captureCursor)
            *captureCursor = m_write;
        if (readCursor)
            *readCursor = m_write;
        return DS_OK;
    }
    HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override
    {
        const WAVEFORMATEX f = FormatFromPcmSpec(m_spec);
        if (!format) {
            if (!written)
                return DSERR_INVALIDPARAM;
            *written = sizeof(WAVEFORMATEX);
            return DS_OK;
        }
        const DWORD n = std::min<DWORD>(size, sizeof(WAVEFORMATEX));
        std::memcpy(format, &f, n);
        if (written)
            *written = n;
        return DS_OK;
    }
    HRESULT GetStatus(LPDWORD status) override
    {
        if (!status)
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(m_mutex);
        *status = (m_capturing ? DSCBSTATUS_CAPTURING : 0) | (m_capturing && m_looping ? DSCBSTATUS_LOOPING : 0);
        return DS_OK;
    }
    HRESULT Initialize(void*, LPCDSCBUFFERDESC) override { return DSERR_ALREADYINITIALIZED; }
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2, LPDWORD bytes2,
                 DWORD flags) override
    {
        if (!part1 || !bytes1)
            return DSERR_INVALIDPARAM;
        const DWORD size = (DWORD)m_ring.size();
        if (flags & DSCBLOCK_ENTIREBUFFER) {
            offset = 0;
            bytes = size;
        }
        if (offset >= size || bytes == 0 || bytes > size)
            return DSERR_INVALIDPARAM;
        const DWORD first = std::min(bytes, size - offset);
        if (first < bytes && (!part2 || !bytes2))
            return DSERR_INVALIDPARAM;
        *part1 = m_ring.data() + offset;
        *bytes1 = first;
        if (part2)
            *part2 = first < bytes ? m_ring.data() : nullptr;
        if (bytes2)
            *bytes2 = bytes - first;
        return DS_OK;
    }
    HRESULT Start(DWORD flags) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_looping = (flags & DSCBSTART_LOOPING) != 0;
            if (m_capturing)
                return DS_OK;
            m_capturing = true;
        }
        return m_stream->Start() ? DS_OK : DSERR_GENERIC;
    }
    HRESULT Stop() override
    {
        m_stream->Stop();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_capturing = false;
        return DS_OK;
    }
    HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override
    {
        const BYTE* begin = m_ring.data();
        const BYTE* end = begin + m_ring.size();
        auto inside = [&](LPVOID p, DWORD n) {
            const BYTE* b = static_cast<const BYTE*>(p);
            return !p ? n == 0 : (b >= begin && b <= end && n <= (DWORD)(end - b));
        };
        if (!part1 || !inside(part1, bytes1) || !inside(part2, bytes2))
            return DSERR_INVALIDPARAM;
        return DS_OK;
    }

    void OnCaptured(const BYTE* data, DWORD bytes) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const DWORD size = (DWORD)m_ring.size();
        while (m_capturing && bytes > 0) {
            const DWORD n = std::min(bytes, size - m_write);
            std::memcpy(m_ring.data() + m_write, data, n);
            data += n;
            bytes -= n;
            m_write += n;
            if (m_write == size) {
                m_write = 0;
                // A buffer that does not loop is full: capturing ends.
                if (!m_looping)
                    m_capturing = false;
            }
        }
    }

private:
    ~CaptureBuffer()
    {
        m_stream.reset();
        EndUse();
    }

    PcmSpec m_spec;
    std::vector<BYTE> m_ring;
    std::unique_ptr<CaptureStream> m_stream;
    std::atomic<ULONG> m_refs{1};
    std::mutex m_mutex;
    DWORD m_write = 0;
    bool m_capturing = false;
    bool m_looping = false;
};

class CaptureObject final : public IDirectSoundCapture {
public:
    CaptureObject() { BeginUse(); }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return DSERR_INVALIDPARAM;
        *object = nullptr;
        if (!(iid == IID_IDirectSoundCapture))
            return DSERR_NOINTERFACE;
        *object = static_cast<IDirectSoundCapture*>(this);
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

    HRESULT CreateCaptureBuffer(LPCDSCBUFFERDESC desc, LPDIRECTSOUNDCAPTUREBUFFER* buffer, void* outer) override
    {
        if (outer)
            return DSERR_NOAGGREGATION;
        if (!desc || !buffer || desc->dwSize < 20 || !desc->lpwfxFormat)
            return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        PcmSpec spec;
        if (!PcmSpecFromFormat(desc->lpwfxFormat, &spec, kMinWaveRate, kMaxWaveRate, false))
            return DSERR_BADFORMAT;
        const DWORD bytes = desc->dwBufferBytes - desc->dwBufferBytes % spec.BlockAlign();
        if (bytes == 0 || desc->dwBufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        auto* created = new CaptureBuffer(spec, bytes);
        if (!created->Open()) {
            created->Release();
            return DSERR_NODRIVER;
        }
        *buffer = created;
        return DS_OK;
    }
    HRESULT GetCaps(LPDSCCAPS caps) override
    {
        if (!caps || caps->dwSize != sizeof(DSCCAPS))
            return DSERR_INVALIDPARAM;
        caps->dwFlags = 0;
        caps->dwFormats = kAllWaveFormats;
        caps->dwChannels = 2;
        return DS_OK;
    }
    HRESULT Initialize(LPCGUID) override { return DSERR_ALREADYINITIALIZED; }

private:
    ~CaptureObject() { EndUse(); }

    std::atomic<ULONG> m_refs{1};
};

}  // namespace
}  // namespace audio

using namespace audio;

HRESULT DirectSoundCaptureCreate(LPCGUID, LPDIRECTSOUNDCAPTURE* capture, void* outer)
{
    if (outer)
        return DSERR_NOAGGREGATION;
    if (!capture)
        return DSERR_INVALIDPARAM;
    *capture = nullptr;
    if (CaptureDeviceCount() <= 0)
        return DSERR_NODRIVER;
    *capture = new CaptureObject;
    return DS_OK;
}
