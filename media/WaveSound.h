// CWaveSound: a self-contained sound beside CSound: a PCM WAVE file, an MP3-in-WAVE file
// or a raw MP3 file ".kvd", of which a time range is decoded to 16-bit PCM (optionally
// slowed down) and played in one buffer through the wave-out device. One player owns the
// device and the sound playing and checks every 100 ms whether it has ended.
#pragma once

#include <vector>

#include "platform/audio/MMTypes.h"
#include "platform/audio/Wave.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

#define WAVESOUND_VALID 0x00000001
#define WAVESOUND_LOADED 0x00000010
#define WAVESOUND_DECODED 0x00000100
#define WAVESOUND_PLAYING 0x00001000
#define WAVESOUND_PAUSED 0x00010000
#define WAVESOUND_ERROR 0x10000000

class CWaveSound : public CObject {
    DECLARE_DYNAMIC(CWaveSound)
public:
    explicit CWaveSound(CString fileName);
    ~CWaveSound() override;
    CWaveSound(const CWaveSound&) = delete;
    CWaveSound& operator=(const CWaveSound&) = delete;

    // "x.wav", then "x.kvd", for a name with or without its extension.
    static bool FindSoundFile(CString& name);

    bool Load();
    bool Decode();
    // The decoded data goes; the formats stay, so that the sound can play again.
    void FreeDecoded();
    bool Play(bool wait);
    static bool StopAll();
    static bool TogglePauseAll();

    int GetPositionMs() const;
    bool SetSpeed(float speed);
    void SetSpeedLevel(int level);
    float GetSpeed() const { return m_speed; }
    bool SetRange(float from, float to);
    bool SetRangeMs(int from, int to);
    bool SaveAsWave(CString fileName);
    void GetInfoText(char* buffer, int size) const;
    // Energy and pitch curves of the decoded range (either may be null).
    bool Analyse(unsigned char* energy, unsigned char* pitch, int n, int fill, int scale);

    DWORD GetFlags() const { return m_flags; }
    void SetFlags(DWORD flags) { m_flags |= flags; }
    void ClearFlags(DWORD flags) { m_flags &= ~flags; }
    bool IsValid() const { return (m_flags & WAVESOUND_VALID) && !(m_flags & WAVESOUND_ERROR); }
    bool IsPlayable() const { return IsValid() && (m_flags & WAVESOUND_LOADED); }

    int GetDuration() const { return int(m_duration); }
    int GetRangeStart() const { return int(m_rangeStart); }
    int GetRangeEnd() const { return int(m_rangeEnd); }
    int GetRangeLength() const { return int(m_rangeEnd - m_rangeStart); }
    int GetBytesPerSecond() const { return int(m_bytesPerSecond); }
    DWORD GetOutputRate() const;
    CString GetFileName() const { return m_fileName; }
    bool IsPcm() const;
    bool IsMp3() const;
    DWORD GetRangeStartByte() const;
    DWORD GetRangeBytes() const;
    DWORD GetOutputBytesPerSecond() const;
    float GetOutputRatio() const;
    DWORD GetDataOffset() const { return m_dataOffset; }
    DWORD GetDataLength() const { return m_dataLength; }
    const WAVEFORMATEX* GetOutputFormat() const;
    const BYTE* GetDecodedData() const { return m_decoded.empty() ? nullptr : m_decoded.data(); }
    DWORD GetDecodedSize() const { return DWORD(m_decoded.size()); }

private:
    bool Fail();

    CString m_fileName;
    DWORD m_flags = WAVESOUND_VALID;
    DWORD m_fileLength = 0;
    DWORD m_headerLength = 0;
    DWORD m_dataLength = 0;
    DWORD m_dataOffset = 0;
    DWORD m_duration = 0;
    float m_bytesPerSecond = 0.0f;
    std::vector<BYTE> m_inputFormat;
    std::vector<BYTE> m_outputFormat;
    std::vector<BYTE> m_decoded;
    float m_speed = 1.0f;
    DWORD m_rangeStart = 0;
    DWORD m_rangeEnd = 0;
};

class CWaveOutPlayer : public CObject {
    DECLARE_DYNAMIC(CWaveOutPlayer)
public:
    CWaveOutPlayer();
    ~CWaveOutPlayer() override;
    CWaveOutPlayer(const CWaveOutPlayer&) = delete;
    CWaveOutPlayer& operator=(const CWaveOutPlayer&) = delete;

    bool Play(CWaveSound* sound, bool wait);
    bool Stop();
    bool TogglePause();
    DWORD GetPositionSamples() const;
    // Ends the sound when its position stood still since the last call.
    void Poll();
    CWaveSound* GetCurrent() const { return m_current; }
    MMRESULT GetLastResult() const { return m_lastResult; }

private:
    HWAVEOUT m_device = nullptr;
    WAVEHDR m_header;
    MMRESULT m_lastResult = 0;
    CWaveSound* m_current = nullptr;
    DWORD m_lastPosition = 0;
    UINT_PTR m_timer = 0;
};

// The one player, made at its first use on the thread that then polls it.
CWaveOutPlayer& GetWaveOutPlayer();

// Adds the MP3 codec for these sounds; always true.
bool InitSoundModule();
