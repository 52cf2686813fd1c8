// CSound: one sound of the program, an MP3 or WAVE file found by name, decoded to PCM,
// copied whole into a DirectSound buffer and played once or looping. Without a
// DirectSound device it plays its file through PlaySound. The same class decodes files
// for the parts that work on samples: after DecodeFile the PCM block, its format and
// its size are theirs to read, to shorten and to write out with SaveAsWave.
//
// A sound opened with stream seconds above 0 is streamed instead: a multimedia stream
// decodes the file as it plays into a looping ring of that many seconds, which a
// periodic multimedia timer refills behind the play cursor and stops once the whole
// sound has played. Stop, a new Open and the destructor end that timer before they
// return; no refill runs after them.
#pragma once

#include <mutex>
#include <vector>

#include "display/Medium.h"
#include "platform/audio/DirectSound.h"
#include "platform/audio/MMTypes.h"

struct IAMMultiMediaStream;
struct IMediaStream;
struct IStreamSample;
struct IAudioMediaStream;
struct IAudioData;

class CSound : public CMedium {
public:
    CSound();
    // Opens at once; no caller uses this form.
    CSound(CString name, DWORD streamSeconds);
    ~CSound() override;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Finds the file (".mp3"/".wav" given, or a stem: the WAVE file first) and fills
    // the buffer; with streamSeconds above 0, opens the file as a stream and leaves the
    // buffer (of that many seconds) to Play.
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
    BOOL IsStreamed() const { return m_pMultiMediaStream != nullptr; }
    // Streamed sounds: bytes of the whole sound, bytes of the ring.
    DWORD GetDataSize() const { return m_dataSize; }
    DWORD GetBufferSize() const { return m_bufferSize; }

    void ReleaseInterfaces();

private:
    void Init();
    BOOL CreateBuffer(const WAVEFORMATEX* format, DWORD bytes);
    BOOL ConvertPcm();
    void ClearDecoding();

    BOOL OpenStream(DWORD streamSeconds);
    void PlayStream();
    void ReleaseBuffer();
    // The next 'bytes' of the stream into the ring from the last play cursor on; what
    // the stream does not fill is silence. With the stream lock held, or no timer.
    void RefillStream(DWORD bytes);
    void FillFromStream(void* part, DWORD bytes);
    // True when a timer was running. Returns once no tick of it runs any more.
    bool KillPollTimer();
    void OnPollTimer(UINT id);
    void EndStreamLocked();
    static void CALLBACK PollTimerProc(UINT id, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                       DWORD_PTR reserved2);

    IAMMultiMediaStream* m_pMultiMediaStream = nullptr;
    IMediaStream* m_pAudioStream = nullptr;
    IStreamSample* m_pStreamSample = nullptr;
    IAudioMediaStream* m_pAudioMediaStream = nullptr;
    IAudioData* m_pAudioData = nullptr;
    IDirectSoundBuffer* m_pBuffer = nullptr;
    DWORD m_bufferSize = 0;
    DWORD m_lastPlayCursor = 0;
    DWORD m_dataSize = 0;
    DWORD m_bytesPlayed = 0;
    // The timer's ticks run on the timer thread: the timer id, the ring's cursors and
    // ending the play are changed under this lock.
    std::mutex m_streamMutex;
    UINT m_pollTimer = 0;
    WAVEFORMATEX m_streamFormat = {};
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
