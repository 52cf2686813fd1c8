// The simple sound calls: one WAVE file at a time as a voice of the engine.
#include "platform/audio/PlaySound.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/Acm.h"
#include "platform/audio/Backend.h"
#include "platform/audio/DirectSound.h"
#include "platform/audio/Engine.h"
#include "platform/audio/Mmio.h"
#include "platform/win/Kernel.h"

namespace audio {
namespace {

constexpr DWORD kMaxFormatBytes = 1024;

struct Player {
    std::mutex mutex;
    std::unique_ptr<BufferVoice> voice;
    HANDLE finished = nullptr;  // manual reset, signalled whenever nothing plays
};

Player& ThePlayer()
{
    static Player* player = [] {
        auto* p = new Player;
        p->finished = CreateEventA(nullptr, TRUE, TRUE, nullptr);
        return p;
    }();
    return *player;
}

void StopLocked(Player& p)
{
    if (p.voice) {
        p.voice->Stop();
        Engine::Get().Remove(p.voice.get());
        p.voice.reset();
    }
    SetEvent(p.finished);
}

// Decodes a compressed WAVE data chunk to 16-bit PCM through the compression manager.
bool DecodeCompressed(const std::vector<BYTE>& format, const std::vector<BYTE>& data, PcmSpec* spec,
                      std::vector<BYTE>* pcm)
{
    const auto* source = reinterpret_cast<const WAVEFORMATEX*>(format.data());
    PcmSpec target{source->nSamplesPerSec, (WORD)(source->nChannels == 2 ? 2 : 1), 16};
    if (target.rate < DSBFREQUENCY_MIN || target.rate > DSBFREQUENCY_MAX)
        return false;
    WAVEFORMATEX destination = FormatFromPcmSpec(target);
    HACMSTREAM stream = nullptr;
    if (acmStreamOpen(&stream, nullptr, const_cast<LPWAVEFORMATEX>(source), &destination, nullptr, 0, 0,
                      ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR)
        return false;
    std::vector<BYTE> input(data);
    std::vector<BYTE> chunk(1 << 18);
    ACMSTREAMHEADER header = {};
    header.cbStruct = sizeof(header);
    header.pbSrc = input.data();
    header.cbSrcLength = (DWORD)input.size();
    header.pbDst = chunk.data();
    header.cbDstLength = (DWORD)chunk.size();
    bool ok = acmStreamPrepareHeader(stream, &header, 0) == MMSYSERR_NOERROR;
    while (ok) {
        if (acmStreamConvert(stream, &header, 0) != MMSYSERR_NOERROR) {
            ok = false;
            break;
        }
        pcm->insert(pcm->end(), chunk.begin(), chunk.begin() + header.cbDstLengthUsed);
        const bool more = header.cbDstLengthUsed > 0;
        header.cbSrcLength = 0;
        if (!more)
            break;
    }
    header.cbSrcLength = (DWORD)input.size();
    acmStreamUnprepareHeader(stream, &header, 0);
    acmStreamClose(stream, 0);
    *spec = target;
    return ok && !pcm->empty();
}

bool LoadWave(LPCSTR path, PcmSpec* spec, std::vector<BYTE>* pcm)
{
    HMMIO file = mmioOpenA(path, nullptr, MMIO_READ | MMIO_ALLOCBUF);
    if (!file)
        return false;
    bool ok = false;
    std::vector<BYTE> format;
    std::vector<BYTE> data;
    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    MMCKINFO chunk = {};
    if (mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR) {
        chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
        if (mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR && chunk.cksize >= 14) {
            const DWORD want = std::min(chunk.cksize, kMaxFormatBytes);
            format.assign(std::max<DWORD>(want, sizeof(WAVEFORMATEX)), 0);
            if (mmioRead(file, reinterpret_cast<HPSTR>(format.data()), (LONG)want) == (LONG)want &&
                mmioAscend(file, &chunk, 0) == MMSYSERR_NOERROR) {
                chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
                if (mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR) {
                    const LONG here = mmioSeek(file, 0, SEEK_CUR);
                    const LONG end = mmioSeek(file, 0, SEEK_END);
                    mmioSeek(file, here, SEEK_SET);
                    data.resize(std::min<DWORD>(chunk.cksize, (DWORD)std::max<LONG>(end - here, 0)));
                    const LONG got = mmioRead(file, reinterpret_cast<HPSTR>(data.data()), (LONG)data.size());
                    ok = got > 0;
                    if (ok)
                        data.resize((size_t)got);
                }
            }
        }
    }
    mmioClose(file, 0);
    if (!ok)
        return false;
    auto* wfx = reinterpret_cast<WAVEFORMATEX*>(format.data());
    if (wfx->wFormatTag == WAVE_FORMAT_PCM) {
        // A 16-byte "fmt " chunk has no extra-size field.
        if (format.size() >= sizeof(WAVEFORMATEX))
            wfx->cbSize = 0;
        if (!PcmSpecFromFormat(wfx, spec, DSBFREQUENCY_MIN, DSBFREQUENCY_MAX, false))
            return false;
        *pcm = std::move(data);
        return pcm->size() >= spec->BlockAlign();
    }
    if (format.size() < sizeof(WAVEFORMATEX) + wfx->cbSize)
        wfx->cbSize = (WORD)(format.size() - sizeof(WAVEFORMATEX));
    return DecodeCompressed(format, data, spec, pcm);
}

BOOL PlayFile(LPCSTR name, DWORD flags)
{
    Player& p = ThePlayer();
    std::unique_lock<std::mutex> lock(p.mutex);
    if ((flags & SND_NOSTOP) && p.voice && p.voice->IsPlaying())
        return FALSE;
    StopLocked(p);

    PcmSpec spec;
    std::vector<BYTE> pcm;
    if (!LoadWave(name, &spec, &pcm) || !OpenOutput())
        return FALSE;
    p.voice = std::make_unique<BufferVoice>(spec, (DWORD)pcm.size());
    std::memcpy(p.voice->Data(), pcm.data(), p.voice->Bytes());
    p.voice->SetNotifications({{DSBPN_OFFSETSTOP, p.finished}});
    ResetEvent(p.finished);
    Engine::Get().Add(p.voice.get());
    const bool async = (flags & SND_ASYNC) != 0;
    p.voice->Play(async && (flags & SND_LOOP));
    if (async)
        return TRUE;

    BufferVoice* playing = p.voice.get();
    lock.unlock();
    WaitForSingleObject(p.finished, INFINITE);
    lock.lock();
    if (p.voice.get() == playing)
        StopLocked(p);
    return TRUE;
}

void StopSound()
{
    Player& p = ThePlayer();
    std::lock_guard<std::mutex> lock(p.mutex);
    StopLocked(p);
}

}  // namespace
}  // namespace audio

using namespace audio;

BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD flags)
{
    if ((flags & SND_PURGE) || !sound || !*sound) {
        StopSound();
        return TRUE;
    }
    if (flags & SND_MEMORY)
        return FALSE;
    if ((flags & SND_ALIAS) && !(flags & SND_FILENAME))
        return FALSE;
    return PlayFile(sound, flags);
}

BOOL sndPlaySoundA(LPCSTR sound, UINT flags)
{
    if (!sound || !*sound) {
        StopSound();
        return TRUE;
    }
    if (flags & SND_MEMORY)
        return FALSE;
    return PlayFile(sound, flags);
}
