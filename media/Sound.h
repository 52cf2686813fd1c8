// CSound: one sound of the program, an MP3 or WAVE file found by name, decoded to PCM,
// copied whole into a DirectSound buffer and played once or looping. Without a
// DirectSound device it plays its file through PlaySound. The same class decodes files
// for the parts that work on samples: after DecodeFile the PCM block, its format and
// its size are theirs to read, to shorten and to write out with SaveAsWave.
#pragma once

#include <vector>

#include "display/Medium.h"
#include "platform/audio/DirectSound.h"
#include "platform/audio/MMTypes.h"

class CSound : public CMedium {
public:
    CSound();
    // Opens at once; no caller uses this form.
    CSound(CString name, DWORD streamSeconds);
    ~CSound() override;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Finds the file (".mp3"/".wav" given, or a stem: the WAVE file first) and fills
    // the buffer. Streamed playback (streamSeconds above 0) is not available.
    BOOL Open(CString name, DWORD streamSeconds = 0);
    void Play(BOOL loop);
    void Stop();
    // At most 10 s.
    void Wait();
    BOOL IsPlaying();
    void PlayAndWait(BOOL loop);
    void Pause();
    // Mean absolute sample at the play cursor.
    int GetAmplitude();

    // Level 0 as created, 1 -10 dB, 2 -13 dB, 3 -5 dB.
    void SetVolumeLevel(int level);
    int GetVolumeLevel() const { return m_volumeLevel; }

    // The music's cursors, kept by the sound registry.
    void SavePosition();
    void RestorePosition();

    // Decoding without playing.
    void DecodeFile(CString path);
    BOOL Decode();
    BOOL OpenSource();
    // Converts the whole input from the source format to the PCM format, collecting
    // everything the codec gives.
    BOOL Convert(const BYTE* input, DWORD inputSize, std::vector<BYTE>& output, DWORD* sourceLeft,
                 DWORD* produced);
    void FreeBuffers();
    BOOL SaveAsWave(CString path);

    // The decoded PCM: its rate and channels are those of the file unless a decode
    // format was asked for; always 16 bits from MP3.
    void SetDecodeFormat(DWORD samplesPerSec, WORD channels);
    BYTE* GetPcmData() { return m_pcm.empty() ? nullptr : m_pcm.data(); }
    DWORD GetPcmSize() const { return m_pcmSize; }
    // Shortens the PCM (never lengthens it).
    void SetPcmSize(DWORD bytes);
    const WAVEFORMATEX* GetPcmFormat() const;
    DWORD GetPcmFormatSize() const { return DWORD(m_pcmFormat.size()); }

    int GetDuration() const { return m_duration; }
    void SetRange(int startMs, int endMs);
    void SetRangeFraction(float start, float end);
    int GetRangeStart() const { return m_rangeStart; }
    int GetRangeEnd() const { return m_rangeEnd; }
    int GetRangeLength() const { return m_rangeEnd - m_rangeStart; }
    DWORD GetRangeStartByte() const;
    DWORD GetRangeBytes() const;
    float GetSourceBytesPerSecond() const { return m_sourceBytesPerSecond; }
    DWORD GetPcmBytesPerSecond() const;
    float GetExpansionRatio() const;
    BOOL IsSourcePcm() const;
    BOOL IsSourceMp3() const;
    CString GetExtension() const { return m_extension; }
    IDirectSoundBuffer* GetBuffer() const { return m_pBuffer; }

    void ReleaseInterfaces();

private:
    void Init();
    BOOL CreateBuffer(const WAVEFORMATEX* format, DWORD bytes);
    BOOL ConvertPcm();
    void ClearDecoding();

    IDirectSoundBuffer* m_pBuffer = nullptr;
    DWORD m_bufferSize = 0;
    DWORD m_dataSize = 0;
    int m_volumeLevel = 0;
    HANDLE m_finished = nullptr;
    CString m_extension;

    DWORD m_fileSize = 0;
    DWORD m_formatSize = 0;
    DWORD m_sourceDataSize = 0;
    DWORD m_sourceDataOffset = 0;
    int m_duration = 0;
    float m_sourceBytesPerSecond = 0.0f;
    std::vector<BYTE> m_sourceFormat;
    std::vector<BYTE> m_pcmFormat;
    std::vector<BYTE> m_pcm;
    DWORD m_pcmSize = 0;
    int m_rangeStart = 0;
    int m_rangeEnd = 0;

    DWORD m_decodeRate = 0;
    WORD m_decodeChannels = 0;
};
