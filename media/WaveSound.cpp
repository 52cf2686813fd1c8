#include "media/WaveSound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Communs/Classes/FileHelpers.h"
#include "app/services/Helpers.h"
#include "media/Conversions.h"
#include "media/IntonationAnalysis.h"
#include "media/Mp3Frame.h"
#include "media/TimeStretch.h"
#include "platform/audio/Acm.h"
#include "platform/audio/Mmio.h"
#include "platform/mfc/File.h"
#include "platform/ui/Timer.h"
#include "platform/win/Kernel.h"
#include "platform/win/Module.h"

IMPLEMENT_DYNAMIC(CWaveSound, CObject)
IMPLEMENT_DYNAMIC(CWaveOutPlayer, CObject)

namespace {

bool s_codecInstalled = false;
const DWORD kLargeFile = 1048576;
const char kUndersized[] = "Buffer undersized or Data not available";

void PutLE(BYTE* at, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = BYTE(value >> (8 * i));
}

void CALLBACK PollTimer(HWND, UINT, UINT_PTR, DWORD)
{
    GetWaveOutPlayer().Poll();
}

}  // namespace

// CWaveSound

CWaveSound::CWaveSound(CString fileName) : m_fileName(fileName)
{
    Load();
    SetRange(0.0f, 1.0f);
}

CWaveSound::~CWaveSound()
{
    CWaveOutPlayer& player = GetWaveOutPlayer();
    if (player.GetCurrent() == this)
        player.Stop();
}

bool CWaveSound::FindSoundFile(CString& name)
{
    CString stem = name;
    if (stem.GetLength() >= 4 && stem[stem.GetLength() - 4] == '.')
        stem = stem.Left(stem.GetLength() - 4);
    for (const char* extension : {".wav", ".kvd"})
        if (IsFile(stem + extension)) {
            name = stem + extension;
            return true;
        }
    return false;
}

bool CWaveSound::Fail()
{
    m_inputFormat.clear();
    m_outputFormat.clear();
    m_flags |= WAVESOUND_ERROR;
    return false;
}

bool CWaveSound::Load()
{
    if (!IsFile(m_fileName) && m_fileName.GetLength() >= 4) {
        const CString kvd = m_fileName.Left(m_fileName.GetLength() - 4) + ".KVD";
        if (IsFile(kvd))
            m_fileName = kvd;
    }
    if (!IsFile(m_fileName))
        return Fail();
    DWORD chunkSize = 0;
    if (HasFileExtension(m_fileName, ".kvd")) {
        const MPEGLAYER3WAVEFORMAT f = FixedMp3Format();
        m_inputFormat.assign(reinterpret_cast<const BYTE*>(&f), reinterpret_cast<const BYTE*>(&f) + sizeof(f));
    } else {
        HMMIO file = mmioOpenA(m_fileName.GetBuffer(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
        m_fileName.ReleaseBuffer();
        if (!file)
            return Fail();
        bool ok = false;
        MMCKINFO riff = {}, chunk = {};
        riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
        if (mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR) {
            chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
            // A format record is at most 18 bytes and 65,535 extra ones.
            if (mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR &&
                chunk.cksize <= sizeof(WAVEFORMATEX) + 65535) {
                chunkSize = chunk.cksize;
                m_inputFormat.assign(std::max<size_t>(chunk.cksize, sizeof(WAVEFORMATEX)), 0);
                if (mmioRead(file, reinterpret_cast<HPSTR>(m_inputFormat.data()), LONG(chunk.cksize)) ==
                        LONG(chunk.cksize) &&
                    mmioAscend(file, &chunk, 0) == MMSYSERR_NOERROR) {
                    chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
                    if (mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR) {
                        m_dataLength = chunk.cksize;
                        m_dataOffset = chunk.dwDataOffset;
                        ok = true;
                    }
                }
            }
        }
        mmioClose(file, 0);
        if (!ok)
            return Fail();
        WAVEFORMATEX* input = reinterpret_cast<WAVEFORMATEX*>(m_inputFormat.data());
        if (input->wFormatTag == WAVE_FORMAT_PCM)
            input->cbSize = 0;
    }
    m_outputFormat = m_inputFormat;
    m_fileLength = GetFileLength(m_fileName);
    // A chunk that says more than the file holds gets what it holds.
    m_dataOffset = std::min(m_dataOffset, m_fileLength);
    m_dataLength = std::min(m_dataLength, m_fileLength - m_dataOffset);
    const WAVEFORMATEX* input = reinterpret_cast<const WAVEFORMATEX*>(m_inputFormat.data());
    if (input->wFormatTag == WAVE_FORMAT_PCM) {
        m_headerLength = chunkSize;
        // Every channel counts, so that stereo files last as long as they play.
        m_bytesPerSecond = float(input->nSamplesPerSec) * float(input->nChannels) * float(input->wBitsPerSample) / 8.0f;
    } else if (input->wFormatTag == WAVE_FORMAT_MPEGLAYER3) {
        if (!s_codecInstalled)
            return Fail();
        m_headerLength = 0;
        if (m_fileLength <= kLargeFile) {
            m_dataOffset = 0;
            m_dataLength = m_fileLength > 384 ? m_fileLength - 384 : 0;
        } else {
            m_dataOffset = 576;
            m_dataLength = m_fileLength - 960;
        }
        m_bytesPerSecond = float(input->nAvgBytesPerSec);
        WAVEFORMATEX* output = reinterpret_cast<WAVEFORMATEX*>(m_outputFormat.data());
        output->wFormatTag = WAVE_FORMAT_PCM;
        output->nBlockAlign = WORD(2 * output->nChannels);
        output->nAvgBytesPerSec = output->nSamplesPerSec * output->nBlockAlign;
        output->cbSize = 0;
        output->wBitsPerSample = 16;
    } else {
        m_bytesPerSecond = 0.0f;
        m_duration = 0;
        return Fail();
    }
    if (m_bytesPerSecond <= 0.0f)
        return Fail();
    m_duration = std::min<DWORD>(ToDword(double(m_dataLength) * 1000.0 / m_bytesPerSecond), 0x7FFFFFFF);
    m_flags |= WAVESOUND_LOADED;
    return true;
}

const WAVEFORMATEX* CWaveSound::GetOutputFormat() const
{
    return m_outputFormat.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(m_outputFormat.data());
}

DWORD CWaveSound::GetOutputRate() const
{
    const WAVEFORMATEX* f = GetOutputFormat();
    return f ? f->nSamplesPerSec : 0;
}

bool CWaveSound::IsPcm() const
{
    return !m_inputFormat.empty() &&
           reinterpret_cast<const WAVEFORMATEX*>(m_inputFormat.data())->wFormatTag == WAVE_FORMAT_PCM;
}

bool CWaveSound::IsMp3() const
{
    return !m_inputFormat.empty() &&
           reinterpret_cast<const WAVEFORMATEX*>(m_inputFormat.data())->wFormatTag == WAVE_FORMAT_MPEGLAYER3;
}

DWORD CWaveSound::GetRangeStartByte() const
{
    const float rate = float(ToDword(m_bytesPerSecond));
    return m_dataOffset + (ToDword(float(m_rangeStart) / 1000.0f * rate) & ~DWORD(1));
}

DWORD CWaveSound::GetRangeBytes() const
{
    const float rate = float(ToDword(m_bytesPerSecond));
    return ToDword(float(m_rangeEnd - m_rangeStart) / 1000.0f * rate) & ~DWORD(1);
}

DWORD CWaveSound::GetOutputBytesPerSecond() const
{
    const WAVEFORMATEX* f = GetOutputFormat();
    return f ? f->nAvgBytesPerSec : 0;
}

float CWaveSound::GetOutputRatio() const
{
    return m_bytesPerSecond > 0.0f ? float(GetOutputBytesPerSecond()) / m_bytesPerSecond : 0.0f;
}

void CWaveSound::FreeDecoded()
{
    m_decoded.clear();
    m_decoded.shrink_to_fit();
    m_flags &= ~WAVESOUND_DECODED;
}

bool CWaveSound::Decode()
{
    if (!(m_flags & WAVESOUND_LOADED) || m_inputFormat.empty())
        return false;
    DWORD count = GetRangeBytes();
    DWORD start = GetRangeStartByte();
    if (IsMp3()) {
        count += 384;
        start = start > m_dataOffset + 192 ? start - 192 : m_dataOffset;
    }
    start = std::min(start, m_fileLength);
    count = std::min(count, m_fileLength - start);
    auto fail = [this]() {
        m_decoded.clear();
        return false;
    };

    std::vector<BYTE> input;
    {
        CFile file;
        if (!file.Open(m_fileName, CFile::modeRead | CFile::shareDenyNone))
            return fail();
        try {
            if (file.Seek(LONG(start), CFile::begin) != LONG(start))
                return fail();
            input.resize(count);
            input.resize(file.Read(input.data(), count));
        } catch (CFileException* e) {
            e->Delete();
            return fail();
        }
    }
    if (input.empty())
        return fail();

    if (IsPcm()) {
        m_decoded.swap(input);
    } else {
        WAVEFORMATEX* source = reinterpret_cast<WAVEFORMATEX*>(m_inputFormat.data());
        WAVEFORMATEX* output = reinterpret_cast<WAVEFORMATEX*>(m_outputFormat.data());
        if (acmStreamOpen(nullptr, nullptr, source, output, nullptr, 0, 0, ACM_STREAMOPENF_QUERY) != MMSYSERR_NOERROR)
            return fail();
        HACMSTREAM stream = nullptr;
        if (acmStreamOpen(&stream, nullptr, source, output, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) !=
            MMSYSERR_NOERROR)
            return fail();
        m_decoded.assign(std::max<size_t>(size_t(double(count) * GetOutputRatio() * 1.1), 4096), 0);
        ACMSTREAMHEADER header = {};
        header.cbStruct = sizeof(header);
        header.pbSrc = input.data();
        header.cbSrcLength = DWORD(input.size());
        header.pbDst = m_decoded.data();
        header.cbDstLength = DWORD(m_decoded.size());
        bool ok = acmStreamPrepareHeader(stream, &header, 0) == MMSYSERR_NOERROR;
        DWORD total = 0;
        while (ok) {
            ok = acmStreamConvert(stream, &header, 0) == MMSYSERR_NOERROR;
            total += header.cbDstLengthUsed;
            if (!ok || header.cbDstLengthUsed < header.cbDstLength)
                break;
            // Everything the codec gives is kept; what did not fit waits in the stream.
            m_decoded.resize(m_decoded.size() * 2);
            header.pbSrc = nullptr;
            header.cbSrcLength = 0;
            header.pbDst = m_decoded.data() + total;
            header.cbDstLength = DWORD(m_decoded.size()) - total;
        }
        acmStreamUnprepareHeader(stream, &header, 0);
        acmStreamClose(stream, 0);
        if (!ok || total == 0)
            return fail();
        m_decoded.resize(total);
    }

    if (m_speed != 1.0f) {
        CTimeStretch stretch(1.0 / m_speed);
        const int samples = int(m_decoded.size() / 2);
        std::vector<short> stretched(size_t(stretch.GetOutputLength(samples)));
        const int made = stretch.Process(reinterpret_cast<const short*>(m_decoded.data()), stretched.data(),
                                         samples, true);
        if (made <= 0 || made > int(stretched.size()))
            return fail();
        m_decoded.assign(reinterpret_cast<const BYTE*>(stretched.data()),
                         reinterpret_cast<const BYTE*>(stretched.data()) + size_t(made) * 2);
    }
    m_flags |= WAVESOUND_DECODED;
    return true;
}

bool CWaveSound::Play(bool wait)
{
    return GetWaveOutPlayer().Play(this, wait);
}

bool CWaveSound::StopAll()
{
    CWaveOutPlayer& player = GetWaveOutPlayer();
    return player.GetCurrent() ? player.Stop() : false;
}

bool CWaveSound::TogglePauseAll()
{
    CWaveOutPlayer& player = GetWaveOutPlayer();
    return player.GetCurrent() ? player.TogglePause() : false;
}

int CWaveSound::GetPositionMs() const
{
    const CWaveOutPlayer& player = GetWaveOutPlayer();
    const DWORD rate = GetOutputRate();
    if (!player.GetCurrent() || rate == 0)
        return 0;
    return int(m_rangeStart) + ToInt(double(player.GetPositionSamples()) * 1000.0 / rate * m_speed);
}

bool CWaveSound::SetSpeed(float speed)
{
    if (speed < 0.5f || speed > 1.0f)
        return false;
    m_speed = speed;
    return true;
}

void CWaveSound::SetSpeedLevel(int level)
{
    level = std::clamp(level, 0, 7);
    m_speed = float(15 + level) / 22.0f;
}

bool CWaveSound::SetRange(float from, float to)
{
    return SetRangeMs(ToInt(float(m_duration) * from), ToInt(float(m_duration) * to));
}

bool CWaveSound::SetRangeMs(int from, int to)
{
    if (m_flags & WAVESOUND_DECODED)
        return false;
    const int duration = int(m_duration);
    int start = std::clamp(from, 0, duration);
    int end = to < 0 ? duration : std::min(to, duration);
    if (end < start) {
        start = 0;
        end = duration;
    }
    m_rangeStart = DWORD(start);
    m_rangeEnd = DWORD(end);
    return true;
}

bool CWaveSound::SaveAsWave(CString fileName)
{
    if (!(m_flags & WAVESOUND_LOADED) || !(m_flags & WAVESOUND_DECODED) || m_outputFormat.empty())
        return false;
    const DWORD formatSize = DWORD(m_outputFormat.size());
    const DWORD dataSize = DWORD(m_decoded.size());
    BYTE header[20];
    std::memcpy(header, "RIFF", 4);
    PutLE(header + 4, formatSize + dataSize + 20);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutLE(header + 16, formatSize);
    BYTE data[8];
    std::memcpy(data, "data", 4);
    PutLE(data + 4, dataSize);
    CFile file;
    try {
        if (!file.Open(fileName, CFile::modeCreate | CFile::modeWrite))
            return false;
        file.Write(header, sizeof(header));
        file.Write(m_outputFormat.data(), formatSize);
        file.Write(data, sizeof(data));
        if (dataSize)
            file.Write(m_decoded.data(), dataSize);
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        return false;
    }
    return true;
}

void CWaveSound::GetInfoText(char* buffer, int size) const
{
    if (!buffer || size <= int(sizeof(kUndersized) - 1))
        return;
    if (!m_inputFormat.empty()) {
        const WAVEFORMATEX* f = reinterpret_cast<const WAVEFORMATEX*>(m_inputFormat.data());
        const int written = std::snprintf(
            buffer, size_t(size),
            "wFormatTag = %d\nnChannels = %d\nnSamplesPerSec = %d\nnAvgBytesPerSec = %d\nnBlockAlign = %d\n"
            "wBitsPerSample = %d\ncbSize = %d\n\nFileLength = %d octects\nHeaderLength = %d octets\n"
            "DataLength = %d octets\nDataOffset = %d octets\nDataDuration_ms = %d ms\nReal Rate( bps) = %d bps",
            int(f->wFormatTag), int(f->nChannels), int(f->nSamplesPerSec), int(f->nAvgBytesPerSec),
            int(f->nBlockAlign), int(f->wBitsPerSample), int(f->cbSize), int(m_fileLength), int(m_headerLength),
            int(m_dataLength), int(m_dataOffset), int(m_duration), ToInt(m_bytesPerSecond));
        if (written >= 0 && written < size)
            return;
    }
    std::snprintf(buffer, size_t(size), "%s", kUndersized);
}

bool CWaveSound::Analyse(unsigned char* energy, unsigned char* pitch, int n, int fill, int scale)
{
    if (n > 0) {
        if (energy)
            std::memset(energy, fill, size_t(n));
        if (pitch)
            std::memset(pitch, fill, size_t(n));
    }
    Decode();
    if (!(m_flags & WAVESOUND_DECODED))
        return false;
    bool result = false;
    {
        CIntonationAnalysis analysis(int(GetOutputRate()), reinterpret_cast<const short*>(m_decoded.data()),
                                     int(m_decoded.size() / 2), nullptr, nullptr);
        if (energy)
            result = analysis.GetEnergyCurve(energy, n, scale);
        if (pitch)
            result = analysis.GetPitchCurve(pitch, n, scale);
    }
    FreeDecoded();
    return result;
}

// CWaveOutPlayer

CWaveOutPlayer::CWaveOutPlayer()
{
    std::memset(&m_header, 0, sizeof(m_header));
    m_timer = SetTimer(nullptr, 0, 100, PollTimer);
}

CWaveOutPlayer::~CWaveOutPlayer()
{
    Stop();
    if (m_timer)
        KillTimer(nullptr, m_timer);
}

CWaveOutPlayer& GetWaveOutPlayer()
{
    // Never destroyed: sounds may still be released while the program ends.
    static CWaveOutPlayer* player = new CWaveOutPlayer;
    return *player;
}

bool CWaveOutPlayer::Play(CWaveSound* sound, bool wait)
{
    Stop();
    if (!sound || !sound->IsPlayable())
        return false;
    sound->Decode();
    const WAVEFORMATEX* format = sound->GetOutputFormat();
    for (int attempt = 0; attempt < 10; ++attempt) {
        m_lastResult = waveOutOpen(&m_device, WAVE_MAPPER, format, 0, 0, CALLBACK_NULL);
        if (m_lastResult == MMSYSERR_NOERROR)
            break;
        m_device = nullptr;
        if (attempt < 9)
            Sleep(200);
    }
    m_current = sound;
    m_lastPosition = 0;
    std::memset(&m_header, 0, sizeof(m_header));
    m_header.lpData = reinterpret_cast<LPSTR>(const_cast<BYTE*>(sound->GetDecodedData()));
    m_header.dwBufferLength = sound->GetDecodedSize();
    m_lastResult = waveOutPrepareHeader(m_device, &m_header, sizeof(m_header));
    m_lastResult = waveOutWrite(m_device, &m_header, sizeof(m_header));
    sound->ClearFlags(WAVESOUND_PAUSED);
    sound->SetFlags(WAVESOUND_PLAYING);
    if (!wait)
        return true;
    for (;;) {
        Sleep(100);
        Poll();
        if (sound->GetFlags() & WAVESOUND_ERROR)
            return false;
        if (!(sound->GetFlags() & WAVESOUND_PLAYING))
            return true;
    }
}

bool CWaveOutPlayer::Stop()
{
    if (m_current) {
        m_current->ClearFlags(WAVESOUND_PLAYING);
        if (m_device) {
            waveOutReset(m_device);
            waveOutUnprepareHeader(m_device, &m_header, sizeof(m_header));
            waveOutClose(m_device);
            m_device = nullptr;
        }
        m_current->FreeDecoded();
        m_current = nullptr;
    }
    return true;
}

bool CWaveOutPlayer::TogglePause()
{
    if (!m_current || !(m_current->GetFlags() & WAVESOUND_PLAYING))
        return false;
    if (m_current->GetFlags() & WAVESOUND_PAUSED) {
        m_lastResult = waveOutRestart(m_device);
        if (m_lastResult != MMSYSERR_NOERROR) {
            m_current->SetFlags(WAVESOUND_ERROR);
            return false;
        }
        m_current->ClearFlags(WAVESOUND_PAUSED);
    } else {
        m_lastResult = waveOutPause(m_device);
        if (m_lastResult != MMSYSERR_NOERROR) {
            m_current->SetFlags(WAVESOUND_ERROR);
            return false;
        }
        m_current->SetFlags(WAVESOUND_PAUSED);
    }
    return true;
}

DWORD CWaveOutPlayer::GetPositionSamples() const
{
    if (!m_current || !(m_current->GetFlags() & WAVESOUND_PLAYING) || !m_device)
        return 0;
    MMTIME time = {};
    time.wType = TIME_SAMPLES;
    if (waveOutGetPosition(m_device, &time, sizeof(time)) != MMSYSERR_NOERROR || time.wType != TIME_SAMPLES)
        return 0;
    return time.u.sample;
}

void CWaveOutPlayer::Poll()
{
    if (!m_current || (m_current->GetFlags() & WAVESOUND_PAUSED))
        return;
    const DWORD position = GetPositionSamples();
    if (position == m_lastPosition) {
        Stop();
        return;
    }
    m_lastPosition = position;
}

bool InitSoundModule()
{
    static HMODULE s_library = nullptr;
    static HACMDRIVERID s_driver = nullptr;
    if (s_codecInstalled)
        return true;
    if (!s_library)
        s_library = LoadLibraryA("kvd.dll");
    if (!s_library)
        return true;
    FARPROC entry = GetProcAddress(s_library, "DriverProc");
    if (entry &&
        acmDriverAddA(&s_driver, s_library, reinterpret_cast<LPARAM>(entry), 0, ACM_DRIVERADDF_FUNCTION) ==
            MMSYSERR_NOERROR)
        s_codecInstalled = true;
    return true;
}
