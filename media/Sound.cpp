#include "media/Sound.h"

#include <algorithm>
#include <cstring>

#include "Communs/Classes/FileHelpers.h"
#include "app/services/Helpers.h"
#include "app/services/Trace.h"
#include "media/Conversions.h"
#include "media/DirectSoundDevice.h"
#include "media/Mp3Frame.h"
#include "media/SoundChannels.h"
#include "platform/audio/Acm.h"
#include "platform/audio/Mmio.h"
#include "platform/audio/PlaySound.h"
#include "platform/mfc/File.h"
#include "platform/ui/Timer.h"
#include "platform/video/MultiMediaStream.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel.h"

namespace {

const DWORD kBufferFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GLOBALFOCUS |
                           DSBCAPS_GETCURRENTPOSITION2;
const DWORD kStreamBufferFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
const DWORD kWaitMs = 10000;
// Wide characters the stream takes for a path.
const size_t kMaxStreamPath = 1000;
const UINT kPollResolutionMs = 100;
const LONGLONG kStreamUnits = 10000000;  // 100-ns units in a second
// Volume of each level, in hundredths of a decibel from the buffer as created.
const LONG kLevelVolume[4] = {0, -1000, -1300, -500};
// The bytes of a file looked at for its first MPEG frame.
const DWORD kHeaderScan = 65536;
// A format record is at most 18 bytes and 65,535 extra ones; a larger "fmt " chunk is
// not a sound file.
const DWORD kMaxFormatChunk = sizeof(WAVEFORMATEX) + 65535;

DWORD EvenBelow(DWORD value)
{
    return value & ~DWORD(1);
}

// The first bytes of a file, for its frame header.
std::vector<BYTE> ReadHead(const CString& path, DWORD bytes)
{
    std::vector<BYTE> head;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return head;
    try {
        head.resize(bytes);
        head.resize(file.Read(head.data(), bytes));
    } catch (CFileException* e) {
        e->Delete();
        head.clear();
    }
    return head;
}

void PutLE(BYTE* at, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = BYTE(value >> (8 * i));
}

}  // namespace

CSound::CSound() : CMedium("")
{
    Init();
}

CSound::CSound(CString name, DWORD streamSeconds) : CMedium("")
{
    Init();
    Open(name, streamSeconds);
}

CSound::~CSound()
{
    Stop();
    ReleaseInterfaces();
    if (m_finished)
        CloseHandle(m_finished);
}

void CSound::Init()
{
    m_finished = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    m_pBuffer = nullptr;
    m_bufferSize = 0;
    m_dataSize = 0;
    m_volumeLevel = 0;
}

void CSound::ReleaseInterfaces()
{
    // No tick may find the interfaces gone.
    if (KillPollTimer())
        SetEvent(m_finished);
    if (m_pAudioData) {
        m_pAudioData->Release();
        m_pAudioData = nullptr;
    }
    if (m_pStreamSample) {
        m_pStreamSample->Release();
        m_pStreamSample = nullptr;
    }
    if (m_pAudioStream) {
        m_pAudioStream->Release();
        m_pAudioStream = nullptr;
    }
    if (m_pAudioMediaStream) {
        m_pAudioMediaStream->Release();
        m_pAudioMediaStream = nullptr;
    }
    if (m_pMultiMediaStream) {
        m_pMultiMediaStream->Release();
        m_pMultiMediaStream = nullptr;
    }
    ReleaseBuffer();
}

void CSound::ReleaseBuffer()
{
    if (m_pBuffer) {
        m_pBuffer->Release();
        m_pBuffer = nullptr;
    }
}

BOOL CSound::Open(CString name, DWORD streamSeconds)
{
    if (name.IsEmpty())
        return FALSE;
    Stop();
    // Nothing of a former file may play for this one, nor its stream go on.
    ReleaseInterfaces();
    m_extension.Empty();
    m_name = name;
    if (HasFileExtension(name, ".mp3") || HasFileExtension(name, ".wav")) {
        m_extension = HasFileExtension(name, ".mp3") ? ".mp3" : ".wav";
        m_path = FindMediaFile(name);
    } else {
        const CString wave = FindMediaFile(name + ".wav");
        if (IsFile(wave)) {
            m_path = wave;
            m_extension = ".wav";
        } else {
            m_path = FindMediaFile(name + ".mp3");
            m_extension = ".mp3";
        }
    }
    if (!IsFile(m_path))
        return FALSE;
    IDirectSound* directSound = GetDirectSound();
    if (!directSound)
        return TRUE;  // PlaySound plays the file

    m_volumeLevel = 0;
    if (streamSeconds > 0)
        return OpenStream(streamSeconds);
    if (m_extension == ".mp3") {
        Decode();
        if (m_pcmSize == 0 || m_pcmFormat.empty()) {
            FreeBuffers();
            TOVI_TRACE(2, "Unload : %s", (LPCSTR)m_path);
            return FALSE;
        }
        const WAVEFORMATEX* format = GetPcmFormat();
        if (!CreateBuffer(format, m_pcmSize)) {
            FreeBuffers();
            return FALSE;
        }
        void* part1 = nullptr;
        void* part2 = nullptr;
        DWORD bytes1 = 0, bytes2 = 0;
        if (FAILED(m_pBuffer->Lock(0, 0, &part1, &bytes1, &part2, &bytes2, DSBLOCK_ENTIREBUFFER))) {
            FreeBuffers();
            ReleaseInterfaces();
            return FALSE;
        }
        std::memcpy(part1, m_pcm.data(), std::min(bytes1, m_pcmSize));
        m_pBuffer->Unlock(part1, bytes1, part2, bytes2);
        FreeBuffers();
        return TRUE;
    }

    HMMIO file = mmioOpenA(m_path.GetBuffer(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    m_path.ReleaseBuffer();
    if (!file)
        return FALSE;
    BOOL result = FALSE;
    MMCKINFO riff = {};
    MMCKINFO chunk = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    std::vector<BYTE> format;
    if (mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR) {
        chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
        if (mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR && chunk.cksize <= kMaxFormatChunk) {
            format.assign(std::max<size_t>((chunk.cksize + 3) & ~DWORD(3), sizeof(WAVEFORMATEX)), 0);
            const LONG wanted = LONG(chunk.cksize);
            if (mmioRead(file, reinterpret_cast<HPSTR>(format.data()), wanted) == wanted &&
                reinterpret_cast<WAVEFORMATEX*>(format.data())->wFormatTag == WAVE_FORMAT_PCM &&
                mmioAscend(file, &chunk, 0) == MMSYSERR_NOERROR) {
                chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
                if (mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR) {
                    // A chunk that says more than the file holds gets what it holds.
                    const LONG end = mmioSeek(file, 0, SEEK_END);
                    mmioSeek(file, LONG(chunk.dwDataOffset), SEEK_SET);
                    if (end >= 0 && DWORD(end) >= chunk.dwDataOffset)
                        chunk.cksize = std::min<DWORD>(chunk.cksize, DWORD(end) - chunk.dwDataOffset);
                    result = TRUE;
                }
            }
        }
    }
    if (result) {
        result = FALSE;
        if (CreateBuffer(reinterpret_cast<WAVEFORMATEX*>(format.data()), chunk.cksize)) {
            void* part1 = nullptr;
            void* part2 = nullptr;
            DWORD bytes1 = 0, bytes2 = 0;
            if (SUCCEEDED(m_pBuffer->Lock(0, 0, &part1, &bytes1, &part2, &bytes2, DSBLOCK_ENTIREBUFFER))) {
                mmioRead(file, static_cast<HPSTR>(part1), LONG(bytes1));
                m_pBuffer->Unlock(part1, bytes1, part2, bytes2);
                result = TRUE;
            } else {
                // A buffer that cannot be filled would play noise or nothing.
                ReleaseInterfaces();
            }
        }
    }
    mmioClose(file, 0);
    return result;
}

BOOL CSound::CreateBuffer(const WAVEFORMATEX* format, DWORD bytes)
{
    IDirectSound* directSound = GetDirectSound();
    if (!directSound || !format)
        return FALSE;
    std::vector<BYTE> copy(reinterpret_cast<const BYTE*>(format),
                           reinterpret_cast<const BYTE*>(format) + sizeof(WAVEFORMATEX));
    DSBUFFERDESC desc = {};
    desc.dwSize = 36;
    desc.dwFlags = kBufferFlags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = reinterpret_cast<WAVEFORMATEX*>(copy.data());
    if (FAILED(directSound->CreateSoundBuffer(&desc, &m_pBuffer, nullptr))) {
        m_pBuffer = nullptr;
        return FALSE;
    }
    m_bufferSize = bytes;
    m_dataSize = bytes;

    IDirectSoundNotify* notify = nullptr;
    if (SUCCEEDED(m_pBuffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)))) {
        DSBPOSITIONNOTIFY position = {DSBPN_OFFSETSTOP, m_finished};
        notify->SetNotificationPositions(1, &position);
        notify->Release();
    }
    return TRUE;
}

void CSound::Play(BOOL loop)
{
    if (!GetDirectSound()) {
        if (!m_path.IsEmpty())
            PlaySoundA(m_path, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
        return;
    }
    if (m_pMultiMediaStream) {
        PlayStream();
        return;
    }
    if (!m_pBuffer)
        return;
    ResetEvent(m_finished);
    // A buffer of a released device no longer plays; it must not count as playing.
    if (FAILED(m_pBuffer->Play(0, 0, loop ? DSBPLAY_LOOPING : 0)))
        SetEvent(m_finished);
}

void CSound::Stop()
{
    // The poll timer goes whatever became of the device: it must not outlive the sound.
    if (KillPollTimer())
        SetEvent(m_finished);
    if (!GetDirectSound()) {
        // Only a sound that was opened to play can be the one PlaySound plays.
        if (!m_extension.IsEmpty())
            PlaySoundA("", nullptr, SND_PURGE);
        return;
    }
    if (m_pBuffer) {
        m_pBuffer->Stop();
        m_pBuffer->SetCurrentPosition(0);
    }
    SetEvent(m_finished);
    // Play makes a new ring.
    if (m_pMultiMediaStream)
        ReleaseBuffer();
}

// Streamed playback

BOOL CSound::OpenStream(DWORD streamSeconds)
{
    const std::u32string characters = Cp1252ToUnicode(std::string(LPCSTR(m_path)));
    // A path is taken whole or not at all: cut short it could name another file.
    if (characters.size() >= kMaxStreamPath)
        return FALSE;
    const std::wstring path(characters.begin(), characters.end());
    STREAM_TIME duration = 0;
    if (FAILED(AMMultiMediaStreamCreate(IID_IAMMultiMediaStream, reinterpret_cast<void**>(&m_pMultiMediaStream))) ||
        FAILED(m_pMultiMediaStream->Initialize(STREAMTYPE_READ, AMMSF_NOGRAPHTHREAD, nullptr)) ||
        FAILED(m_pMultiMediaStream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, 0, nullptr)) ||
        FAILED(m_pMultiMediaStream->OpenFile(path.c_str(), AMMSF_RUN)) ||
        FAILED(m_pMultiMediaStream->GetMediaStream(MSPID_PrimaryAudio, &m_pAudioStream)) ||
        FAILED(m_pAudioStream->QueryInterface(IID_IAudioMediaStream, reinterpret_cast<void**>(&m_pAudioMediaStream))) ||
        FAILED(m_pAudioMediaStream->GetFormat(&m_streamFormat)) ||
        FAILED(AMAudioDataCreate(IID_IAudioData, reinterpret_cast<void**>(&m_pAudioData))) ||
        FAILED(m_pAudioData->SetFormat(&m_streamFormat)) ||
        FAILED(m_pAudioMediaStream->CreateSample(m_pAudioData, 0, &m_pStreamSample)) ||
        FAILED(m_pMultiMediaStream->GetDuration(&duration)) || m_streamFormat.nAvgBytesPerSec == 0) {
        ReleaseInterfaces();
        return FALSE;
    }
    const ULONGLONG rate = m_streamFormat.nAvgBytesPerSec;
    const ULONGLONG units = ULONGLONG(std::max<STREAM_TIME>(duration, 0));
    const ULONGLONG data = units / kStreamUnits * rate + units % kStreamUnits * rate / kStreamUnits;
    const ULONGLONG ring = rate * streamSeconds;
    // Seconds beyond what a buffer holds must not wrap round to a small ring.
    if (ring > DSBSIZE_MAX) {
        ReleaseInterfaces();
        return FALSE;
    }
    m_dataSize = DWORD(std::min<ULONGLONG>(data, 0xFFFFFFFFull));
    m_bufferSize = DWORD(ring);
    m_lastPlayCursor = 0;
    m_bytesPlayed = 0;
    return TRUE;
}

void CSound::PlayStream()
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    if (m_pollTimer) {
        // Still running (or paused): it goes on from where it stands.
        ResetEvent(m_finished);
        if (!m_pBuffer || FAILED(m_pBuffer->Play(0, 0, DSBPLAY_LOOPING)))
            SetEvent(m_finished);
        return;
    }
    // No tick runs from here on until the new timer starts.
    ReleaseBuffer();
    SetEvent(m_finished);
    if (FAILED(m_pMultiMediaStream->Seek(0)))
        return;
    m_lastPlayCursor = 0;
    m_bytesPlayed = 0;
    IDirectSound* directSound = GetDirectSound();
    std::vector<BYTE> format(reinterpret_cast<const BYTE*>(&m_streamFormat),
                             reinterpret_cast<const BYTE*>(&m_streamFormat) + sizeof(WAVEFORMATEX));
    DSBUFFERDESC desc = {};
    desc.dwSize = 36;
    desc.dwFlags = kStreamBufferFlags;
    desc.dwBufferBytes = m_bufferSize;
    desc.lpwfxFormat = reinterpret_cast<WAVEFORMATEX*>(format.data());
    if (!directSound || FAILED(directSound->CreateSoundBuffer(&desc, &m_pBuffer, nullptr))) {
        m_pBuffer = nullptr;
        return;
    }
    // The new ring keeps the level the sound was given.
    if (m_volumeLevel > 0 && m_volumeLevel < 4)
        m_pBuffer->SetVolume(kLevelVolume[m_volumeLevel]);
    RefillStream(m_bufferSize);
    ResetEvent(m_finished);
    if (FAILED(m_pBuffer->Play(0, 0, DSBPLAY_LOOPING))) {
        SetEvent(m_finished);
        ReleaseBuffer();
        return;
    }
    const ULONGLONG ringMs = ULONGLONG(m_bufferSize) * 1000 / m_streamFormat.nAvgBytesPerSec;
    const UINT period = UINT(std::clamp<ULONGLONG>(ringMs / 2, 1, 1000000));
    m_pollTimer = timeSetEvent(period, kPollResolutionMs, PollTimerProc, reinterpret_cast<DWORD_PTR>(this),
                               TIME_PERIODIC);
    if (!m_pollTimer) {
        // A ring that is never refilled would repeat its first seconds for ever.
        m_pBuffer->Stop();
        SetEvent(m_finished);
        ReleaseBuffer();
    }
}

void CSound::RefillStream(DWORD bytes)
{
    if (!m_pBuffer || bytes == 0)
        return;
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    if (FAILED(m_pBuffer->Lock(m_lastPlayCursor, bytes, &part1, &bytes1, &part2, &bytes2, 0)))
        return;
    FillFromStream(part1, bytes1);
    FillFromStream(part2, bytes2);
    m_pBuffer->Unlock(part1, bytes1, part2, bytes2);
}

void CSound::FillFromStream(void* part, DWORD bytes)
{
    if (!part || bytes == 0)
        return;
    DWORD filled = 0;
    if (SUCCEEDED(m_pAudioData->SetBuffer(bytes, static_cast<BYTE*>(part), 0))) {
        if (SUCCEEDED(m_pStreamSample->Update(0, nullptr, nullptr, 0)))
            m_pAudioData->GetInfo(nullptr, nullptr, &filled);
        // The ring's memory is the buffer's again once unlocked.
        m_pAudioData->SetBuffer(0, nullptr, 0);
    }
    filled = std::min(filled, bytes);
    std::memset(static_cast<BYTE*>(part) + filled, 0, bytes - filled);
}

bool CSound::KillPollTimer()
{
    UINT id = 0;
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        id = m_pollTimer;
        m_pollTimer = 0;
    }
    // Waits for a tick in flight; it finds the timer gone and does nothing.
    if (id)
        timeKillEvent(id);
    // A tick that ended the play by itself holds the lock until it is done.
    std::lock_guard<std::mutex> lock(m_streamMutex);
    return id != 0;
}

void CALLBACK CSound::PollTimerProc(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    reinterpret_cast<CSound*>(user)->OnPollTimer(id);
}

void CSound::OnPollTimer(UINT id)
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    if (id != m_pollTimer || !m_pBuffer)
        return;
    DWORD play = 0, write = 0;
    if (FAILED(m_pBuffer->GetCurrentPosition(&play, &write)) || play >= m_bufferSize) {
        // The device went: the ring plays no more.
        EndStreamLocked();
        return;
    }
    const DWORD played = play >= m_lastPlayCursor ? play - m_lastPlayCursor : m_bufferSize - m_lastPlayCursor + play;
    m_bytesPlayed = played > 0xFFFFFFFFu - m_bytesPlayed ? 0xFFFFFFFFu : m_bytesPlayed + played;
    if (m_bytesPlayed < m_dataSize)
        RefillStream(played);
    else
        EndStreamLocked();
    m_lastPlayCursor = play;
}

// On the timer thread: the ring stops and stays until the main thread plays, stops or
// releases the sound, so that no call of the main thread finds its buffer gone.
void CSound::EndStreamLocked()
{
    m_pBuffer->Stop();
    m_pBuffer->SetCurrentPosition(0);
    SetEvent(m_finished);
    timeKillEvent(m_pollTimer);  // from its own tick: returns at once
    m_pollTimer = 0;
}

void CSound::Wait()
{
    if (GetDirectSound())
        WaitForSingleObject(m_finished, kWaitMs);
}

BOOL CSound::IsPlaying()
{
    return GetDirectSound() && WaitForSingleObject(m_finished, 0) != WAIT_OBJECT_0;
}

void CSound::PlayAndWait(BOOL loop)
{
    if (!GetDirectSound()) {
        if (!m_path.IsEmpty())
            PlaySoundA(m_path, nullptr, SND_FILENAME | SND_NODEFAULT);
        return;
    }
    Play(loop);
    Wait();
}

void CSound::Pause()
{
    if (m_pBuffer)
        m_pBuffer->Stop();
}

int CSound::GetAmplitude()
{
    if (!m_pBuffer)
        return 0;
    DWORD play = 0, write = 0;
    if (FAILED(m_pBuffer->GetCurrentPosition(&play, &write)))
        return 0;
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    if (FAILED(m_pBuffer->Lock(play & ~DWORD(1), 400, &part1, &bytes1, &part2, &bytes2, 0)))
        return 0;
    long long sum = 0;
    DWORD count = 0;
    auto add = [&](const void* part, DWORD bytes) {
        const BYTE* p = static_cast<const BYTE*>(part);
        for (DWORD i = 0; p && i + 1 < bytes; i += 2) {
            sum += std::abs(int(short(p[i] | (p[i + 1] << 8))));
            ++count;
        }
    };
    add(part1, bytes1);
    add(part2, bytes2);
    m_pBuffer->Unlock(part1, bytes1, part2, bytes2);
    return count ? int(sum / count) : 0;
}

void CSound::SetVolumeLevel(int level)
{
    if (level == m_volumeLevel || level < 0 || level > 3 || m_volumeLevel < 0 || m_volumeLevel > 3 || !m_pBuffer)
        return;
    LONG volume = 0;
    if (FAILED(m_pBuffer->GetVolume(&volume)))
        return;
    volume += kLevelVolume[level] - kLevelVolume[m_volumeLevel];
    volume = std::clamp<LONG>(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
    m_pBuffer->SetVolume(volume);
    m_volumeLevel = level;
}

void CSound::SavePosition()
{
    if (m_pBuffer)
        m_pBuffer->GetCurrentPosition(&g_musicPosition[0], &g_musicPosition[1]);
}

void CSound::RestorePosition()
{
    if (m_pBuffer)
        m_pBuffer->SetCurrentPosition(g_musicPosition[0]);
}

// Decoding

void CSound::SetDecodeFormat(DWORD samplesPerSec, WORD channels)
{
    m_decodeRate = samplesPerSec;
    m_decodeChannels = channels;
}

const WAVEFORMATEX* CSound::GetPcmFormat() const
{
    return m_pcmFormat.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(m_pcmFormat.data());
}

void CSound::SetPcmSize(DWORD bytes)
{
    m_pcmSize = std::min<DWORD>(bytes, DWORD(m_pcm.size()));
}

void CSound::ClearDecoding()
{
    m_fileSize = 0;
    m_formatSize = 0;
    m_sourceDataSize = 0;
    m_sourceDataOffset = 0;
    m_duration = 0;
    m_sourceBytesPerSecond = 0.0f;
    m_sourceFormat.clear();
    m_pcmFormat.clear();
    m_rangeStart = 0;
    m_rangeEnd = 0;
}

void CSound::FreeBuffers()
{
    m_sourceFormat.clear();
    m_pcmFormat.clear();
    m_pcm.clear();
    m_pcm.shrink_to_fit();
    m_pcmSize = 0;
}

void CSound::DecodeFile(CString path)
{
    m_path = path;
    Decode();
}

BOOL CSound::OpenSource()
{
    ClearDecoding();
    if (!IsFile(m_path)) {
        const CString mp3 = m_path.Left(std::max(m_path.GetLength() - 4, 0)) + ".mp3";
        if (!IsFile(mp3))
            return FALSE;
        m_path = mp3;
    }
    {
        CFile file;
        if (!file.Open(m_path, CFile::modeRead | CFile::shareDenyNone))
            return FALSE;
        m_fileSize = file.GetLength();
    }

    DWORD formatChunkSize = 0;
    if (HasFileExtension(m_path, ".mp3")) {
        MPEGLAYER3WAVEFORMAT f = FixedMp3Format();
        m_sourceFormat.assign(reinterpret_cast<BYTE*>(&f), reinterpret_cast<BYTE*>(&f) + sizeof(f));
    } else {
        HMMIO file = mmioOpenA(m_path.GetBuffer(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
        m_path.ReleaseBuffer();
        if (!file)
            return FALSE;
        bool ok = false;
        MMCKINFO riff = {};
        MMCKINFO chunk = {};
        riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
        if (mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR) {
            chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
            if (mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR && chunk.cksize <= kMaxFormatChunk) {
                formatChunkSize = chunk.cksize;
                m_sourceFormat.assign(std::max<size_t>(chunk.cksize, sizeof(WAVEFORMATEX)), 0);
                const LONG wanted = LONG(chunk.cksize);
                if (mmioRead(file, reinterpret_cast<HPSTR>(m_sourceFormat.data()), wanted) == wanted &&
                    mmioAscend(file, &chunk, 0) == MMSYSERR_NOERROR) {
                    chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
                    if (mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR) {
                        m_sourceDataOffset = std::min(chunk.dwDataOffset, m_fileSize);
                        m_sourceDataSize = std::min(chunk.cksize, m_fileSize - m_sourceDataOffset);
                        ok = true;
                    }
                }
            }
        }
        mmioClose(file, 0);
        if (!ok) {
            m_sourceFormat.clear();
            return FALSE;
        }
        WAVEFORMATEX* source = reinterpret_cast<WAVEFORMATEX*>(m_sourceFormat.data());
        if (source->wFormatTag == WAVE_FORMAT_PCM)
            source->cbSize = 0;
    }
    WAVEFORMATEX* source = reinterpret_cast<WAVEFORMATEX*>(m_sourceFormat.data());

    if (source->wFormatTag == WAVE_FORMAT_PCM) {
        m_formatSize = formatChunkSize;
        // Bytes per second count every channel, so that a stereo file lasts as long as it plays.
        m_sourceBytesPerSecond = float(source->nSamplesPerSec) * float(source->nChannels) *
                                 float(source->wBitsPerSample) / 8.0f;
        m_pcmFormat = m_sourceFormat;
        if (m_sourceBytesPerSecond <= 0.0f) {
            FreeBuffers();
            return FALSE;
        }
        m_duration = ToInt(double(m_sourceDataSize) * 1000.0 / m_sourceBytesPerSecond);
        if (m_decodeRate || m_decodeChannels) {
            WAVEFORMATEX* pcm = reinterpret_cast<WAVEFORMATEX*>(m_pcmFormat.data());
            if (m_decodeRate)
                pcm->nSamplesPerSec = m_decodeRate;
            if (m_decodeChannels)
                pcm->nChannels = m_decodeChannels;
            pcm->wBitsPerSample = 16;
            pcm->nBlockAlign = WORD(pcm->nChannels * 2);
            pcm->nAvgBytesPerSec = pcm->nSamplesPerSec * pcm->nBlockAlign;
        }
        return TRUE;
    }

    if (source->wFormatTag == WAVE_FORMAT_MPEGLAYER3) {
        if (!g_mp3CodecReady) {
            FreeBuffers();
            return FALSE;
        }
        // The stream's own rate and channels, as the codec will decode them.
        const std::vector<BYTE> head = ReadHead(m_path, kHeaderScan);
        MP3_STREAM_INFO info;
        if (FindMp3StreamInfo(head.data(), DWORD(head.size()), &info)) {
            source->nSamplesPerSec = info.samplesPerSec;
            source->nChannels = info.channels;
            source->nAvgBytesPerSec = info.bitRate / 8;
        }
        m_formatSize = 0;
        m_sourceDataOffset = 0;
        m_sourceDataSize = m_fileSize > 384 ? m_fileSize - 384 : 0;
        m_sourceBytesPerSecond = float(source->nAvgBytesPerSec);
        m_duration = m_sourceBytesPerSecond > 0.0f
                         ? ToInt(double(m_sourceDataSize) * 1000.0 / m_sourceBytesPerSecond)
                         : 0;
        m_pcmFormat = m_sourceFormat;
        WAVEFORMATEX* pcm = reinterpret_cast<WAVEFORMATEX*>(m_pcmFormat.data());
        pcm->wFormatTag = WAVE_FORMAT_PCM;
        if (m_decodeRate)
            pcm->nSamplesPerSec = m_decodeRate;
        if (m_decodeChannels)
            pcm->nChannels = m_decodeChannels;
        pcm->nBlockAlign = WORD(pcm->nChannels * 2);
        pcm->nAvgBytesPerSec = pcm->nSamplesPerSec * pcm->nBlockAlign;
        pcm->cbSize = 0;
        pcm->wBitsPerSample = 16;
        return TRUE;
    }

    m_sourceBytesPerSecond = 0.0f;
    m_duration = 0;
    FreeBuffers();
    return FALSE;
}

void CSound::SetRange(int startMs, int endMs)
{
    int start = std::clamp(startMs, 0, std::max(m_duration, 0));
    int end = endMs < 0 ? m_duration : std::min(endMs, m_duration);
    if (end < start) {
        start = 0;
        end = m_duration;
    }
    m_rangeStart = start;
    m_rangeEnd = end;
}

void CSound::SetRangeFraction(float start, float end)
{
    SetRange(ToInt(float(m_duration) * start), ToInt(float(m_duration) * end));
}

DWORD CSound::GetRangeStartByte() const
{
    const float rate = float(ToDword(m_sourceBytesPerSecond));
    const float seconds = float(m_rangeStart) / 1000.0f;
    return m_sourceDataOffset + EvenBelow(ToDword(seconds * rate));
}

DWORD CSound::GetRangeBytes() const
{
    const float rate = float(ToDword(m_sourceBytesPerSecond));
    const float seconds = float(m_rangeEnd - m_rangeStart) / 1000.0f;
    return EvenBelow(ToDword(seconds * rate));
}

DWORD CSound::GetPcmBytesPerSecond() const
{
    const WAVEFORMATEX* pcm = GetPcmFormat();
    return pcm ? pcm->nAvgBytesPerSec : 0;
}

float CSound::GetExpansionRatio() const
{
    return m_sourceBytesPerSecond > 0.0f ? float(GetPcmBytesPerSecond()) / m_sourceBytesPerSecond : 0.0f;
}

BOOL CSound::IsSourcePcm() const
{
    return !m_sourceFormat.empty() &&
           reinterpret_cast<const WAVEFORMATEX*>(m_sourceFormat.data())->wFormatTag == WAVE_FORMAT_PCM;
}

BOOL CSound::IsSourceMp3() const
{
    return !m_sourceFormat.empty() &&
           reinterpret_cast<const WAVEFORMATEX*>(m_sourceFormat.data())->wFormatTag == WAVE_FORMAT_MPEGLAYER3;
}

BOOL CSound::Decode()
{
    m_pcm.clear();
    m_pcmSize = 0;
    if (!OpenSource())
        return FALSE;
    SetRangeFraction(0.0f, 1.0f);
    DWORD length = GetRangeBytes();
    DWORD offset = GetRangeStartByte();
    const bool mp3 = IsSourceMp3();
    const bool whole = m_rangeStart == 0 && m_rangeEnd == m_duration;
    if (whole && !mp3) {
        // Whole milliseconds would leave the last fraction of one out.
        offset = m_sourceDataOffset;
        length = m_sourceDataSize;
    }
    if (mp3) {
        if (whole) {
            // The whole file: the codec finds its frames, and the last ones count too.
            offset = 0;
            length = m_fileSize;
        } else {
            length += 384;
            offset = offset > m_sourceDataOffset + 192 ? offset - 192 : m_sourceDataOffset;
        }
    }
    if (offset > m_fileSize)
        offset = m_fileSize;
    length = std::min(length, m_fileSize - offset);

    const double expected = double(length) * double(GetExpansionRatio()) * 1.1;
    const DWORD capacity = ToDword(std::min(expected, double(0x7FFFFFFF)));

    auto fail = [this]() {
        m_pcm.clear();
        m_pcm.shrink_to_fit();
        m_pcmSize = 0;
        return FALSE;
    };

    std::vector<BYTE> input;
    {
        CFile file;
        if (!file.Open(m_path, CFile::modeRead | CFile::shareDenyNone))
            return fail();
        try {
            if (file.Seek(LONG(offset), CFile::begin) != LONG(offset))
                return fail();
            input.resize(length);
            input.resize(file.Read(input.data(), length));
        } catch (CFileException* e) {
            e->Delete();
            return fail();
        }
    }

    if (!mp3) {
        if (input.empty())
            return fail();
        const WAVEFORMATEX* source = reinterpret_cast<const WAVEFORMATEX*>(m_sourceFormat.data());
        const WAVEFORMATEX* pcm = GetPcmFormat();
        if (source->nSamplesPerSec == pcm->nSamplesPerSec && source->nChannels == pcm->nChannels &&
            source->wBitsPerSample == pcm->wBitsPerSample) {
            m_pcm.swap(input);
            m_pcmSize = DWORD(m_pcm.size());
            return TRUE;
        }
        m_pcm.assign(std::max<DWORD>(capacity, 4096), 0);
        DWORD produced = 0;
        if (!Convert(input.data(), DWORD(input.size()), m_pcm, nullptr, &produced) || produced == 0)
            return fail();
        m_pcmSize = produced;
        return TRUE;
    }

    TOVI_TRACE(2, "Fich: %s", (LPCSTR)m_path);
    WAVEFORMATEX* source = reinterpret_cast<WAVEFORMATEX*>(m_sourceFormat.data());
    WAVEFORMATEX* pcm = reinterpret_cast<WAVEFORMATEX*>(m_pcmFormat.data());
    if (acmStreamOpen(nullptr, nullptr, source, pcm, nullptr, 0, 0, ACM_STREAMOPENF_QUERY) != MMSYSERR_NOERROR) {
        TOVI_TRACE(2, "CAN_CONVERT  %s", (LPCSTR)m_path);
        return fail();
    }
    if (input.empty())
        return fail();
    m_pcm.assign(std::max<DWORD>(capacity, 4096), 0);
    DWORD produced = 0;
    if (!Convert(input.data(), DWORD(input.size()), m_pcm, nullptr, &produced) || produced == 0) {
        TOVI_TRACE(2, "ConverLoadedFormatToReplayWithCodec = %d", 0);
        return fail();
    }
    TOVI_TRACE(2, "Res_Convert = %d", 1);
    m_pcmSize = produced;
    // The length is what the codec gave, not what the bit rate promised.
    if (pcm->nAvgBytesPerSec)
        m_duration = ToInt(double(m_pcmSize) * 1000.0 / pcm->nAvgBytesPerSec);
    SetRange(0, m_duration);
    return TRUE;
}

BOOL CSound::Convert(const BYTE* input, DWORD inputSize, std::vector<BYTE>& output, DWORD* sourceLeft,
                     DWORD* produced)
{
    if (sourceLeft)
        *sourceLeft = 0;
    if (produced)
        *produced = 0;
    if (!input || !inputSize || m_sourceFormat.empty() || m_pcmFormat.empty())
        return FALSE;
    if (output.empty())
        output.resize(4096);
    HACMSTREAM stream = nullptr;
    if (acmStreamOpen(&stream, nullptr, reinterpret_cast<WAVEFORMATEX*>(m_sourceFormat.data()),
                      reinterpret_cast<WAVEFORMATEX*>(m_pcmFormat.data()), nullptr, 0, 0,
                      ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR)
        return FALSE;

    ACMSTREAMHEADER header = {};
    header.cbStruct = sizeof(header);
    header.pbSrc = const_cast<BYTE*>(input);
    header.cbSrcLength = inputSize;
    header.pbDst = output.data();
    header.cbDstLength = DWORD(output.size());
    if (acmStreamPrepareHeader(stream, &header, 0) != MMSYSERR_NOERROR) {
        acmStreamClose(stream, 0);
        return FALSE;
    }
    DWORD total = 0;
    DWORD used = 0;
    bool ok = true;
    for (bool first = true;; first = false) {
        if (acmStreamConvert(stream, &header, 0) != MMSYSERR_NOERROR) {
            ok = false;
            break;
        }
        if (first)
            used = header.cbSrcLengthUsed;
        total += header.cbDstLengthUsed;
        if (header.cbDstLengthUsed < header.cbDstLength)
            break;
        // The block is full: what did not fit waits in the stream.
        if (output.size() > 0x3FFFFFFF) {
            ok = false;
            break;
        }
        output.resize(output.size() * 2);
        header.pbSrc = nullptr;
        header.cbSrcLength = 0;
        header.pbDst = output.data() + total;
        header.cbDstLength = DWORD(output.size()) - total;
    }
    acmStreamUnprepareHeader(stream, &header, 0);
    acmStreamClose(stream, 0);
    if (!ok)
        return FALSE;
    if (sourceLeft)
        *sourceLeft = inputSize - used;
    if (produced)
        *produced = total;
    return TRUE;
}

BOOL CSound::SaveAsWave(CString path)
{
    if (m_pcmFormat.empty())
        return FALSE;
    const DWORD formatSize = DWORD(m_pcmFormat.size());
    const DWORD dataSize = std::min<DWORD>(m_pcmSize, DWORD(m_pcm.size()));
    BYTE header[28];
    std::memcpy(header, "RIFF", 4);
    PutLE(header + 4, dataSize + formatSize + 20);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutLE(header + 16, formatSize);
    BYTE data[8];
    std::memcpy(data, "data", 4);
    PutLE(data + 4, dataSize);
    CFile file;
    try {
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
            return FALSE;
        file.Write(header, 20);
        file.Write(m_pcmFormat.data(), formatSize);
        file.Write(data, 8);
        if (dataSize)
            file.Write(m_pcm.data(), dataSize);
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        return FALSE;
    }
    return TRUE;
}
