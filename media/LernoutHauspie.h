// CLernoutHauspie: the recognizer over the speech kit. It prepares the kit's installation
// (registry values and ini file), opens the kit's database, creates one engine, keeps one
// kit user per course language ("GB", "US"), turns each vocabulary into a context of
// isolated words, feeds the engine the child's voice and turns each engine result into
// the recognized word's index and a note from 0 to 20.
//
// Audio path (LernoutHauspieAudio.cpp): wave input at 11,025 Hz, 16-bit mono in 50
// buffers of 20 ms; the driver's thread only posts each filled buffer to the main window,
// which hands it back to BufferProcessing on the main thread. A 9-second ring keeps the
// latest sound, so that an utterance can be saved from 0.4 s before the engine heard it.
// With a DirectSound capture source the timer thread hands copies of its data to the main
// thread the same way; the kit is only ever called on the main thread.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "media/Recognition.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/File.h"

class CLernoutHauspie : public CRecognition {
    DECLARE_DYNAMIC(CLernoutHauspie)
public:
    // Buffers and ring of the wave-input path.
    static const int kWaveBufferCount = 50;
    static const DWORD kWaveBufferBytes = 440;
    static const DWORD kRingSamples = 99225;  // 9 s
    static const DWORD kPreRollSamples = 4411;
    static const DWORD kTailSamples = 2204;   // dropped from an utterance's end

    CLernoutHauspie();
    ~CLernoutHauspie() override;
    CLernoutHauspie(const CLernoutHauspie&) = delete;
    CLernoutHauspie& operator=(const CLernoutHauspie&) = delete;

    BOOL Connect(CString applicationName, HWND mainWindow, WORD commandId, int language) override;
    BOOL Disconnect() override;
    ASRHANDLE* GetEngineHandle(ASRHANDLE& handle) override;
    void SetKaraokeMode(BOOL on) override;
    BOOL GetKaraokeMode() override;
    BOOL SetActiveWords(CString words) override;
    BOOL Define(CRecognitionVocabulary* words, CRecognitionVocabulary* transcriptions) override;
    BOOL Undefine(CRecognitionVocabulary* vocabulary) override;
    BOOL IsDefined(CRecognitionVocabulary* vocabulary) override;
    BOOL Enable(CRecognitionVocabulary* vocabulary) override;
    BOOL Disable(CRecognitionVocabulary* vocabulary) override;
    BOOL QueryVocabulary(CRecognitionVocabulary* vocabulary) override;
    BOOL SetTolerance(short value) override;
    BOOL SetAccuracy(short value) override;
    BOOL SetReacTime(short value) override;
    void Init() override;
    BOOL SetLanguage(int language) override;
    void SetAudioSource(CDirectSoundCapture* source) override;
    BOOL StartListening() override;
    BOOL Listening() override;
    BOOL StopListening() override;
    void OnNotifyCommand(LPARAM parameter) override;
    void BufferProcessing(WAVEHDR* header) override;
    BOOL IsReady() override;
    void OnCommand(LPARAM parameter) override;

    // The two note scales, from the kit's raw score.
    static short ClassicNote(int rawScore);
    static short KaraokeNote(int rawScore);
    // The raw score the last note was made from (for diagnostics and tools).
    short GetRawScore() const { return m_rawScore; }
    CString GetEngineState() const { return m_engineState; }
    CString GetSignalQuality() const { return m_signalQuality; }
    ASRRESULT GetLastResult() const { return m_lastResult; }

    // Kit callbacks: plain functions that reach the instance through s_pInstance.
    static void EngineStateCallback(ASRHANDLE engine, INT32 state, void* userData);
    static INT32 EngineNotifyCallback(ASRHANDLE data, void* userData, WORD code, INT32 p1, INT32 p2);
    static INT32 EngineErrorCallback(ASRHANDLE handle, WORD code, INT32 parameter);
    // Wave-in callback, on the audio driver's thread.
    static void CALLBACK WaveDataIn(HWAVEIN device, UINT message, DWORD_PTR instance, DWORD_PTR header,
                                    DWORD_PTR parameter);
    // Capture-source callback, on the source's timer thread.
    static int CaptureDataCallback(void* instance, void* part1, DWORD length1, void* part2, DWORD length2);

protected:
    // The folder the kit and its files are found in: the program's own (a Windows-form
    // path ending in a backslash).
    virtual CString GetProgramDirectory() const;

private:
    void CreateEngine();
    BOOL LangageChoice();
    CString CreateUser(const CString& user);
    BOOL UserExists(const CString& user);
    void PrepareKitIni();
    void CollectDatabaseFiles(const CString& folder);
    void ApplyEngineSettings();
    void UseLanguage(int language, CString& user, CString& languageName, ASRHANDLE*& activeContext,
                     CString*& contextName);
    INT32 ResultProcessing(ASRHANDLE data, CRecognitionVocabulary* vocabulary);
    INT32 ProcessSignalQuality(ASRHANDLE data);
    void OnEngineState(INT32 state);

    // Audio path.
    BOOL StartRecognizer();
    void StopRecognizer();
    BOOL BeginRecording();
    BOOL OpenWaveIn(const WAVEFORMATEX& format);
    BOOL WaveAddBuffers(HWAVEIN device);
    void CloseWaveIn();
    void EndRecording();
    void ExtractRecording();
    BOOL StoringWaveFile();
    // 'noRoom' tells whether a failure was the disk's lack of room.
    BOOL WriteRecordFile(const CString& name, DWORD& fileLength, bool& noRoom);
    static BOOL WriteHeaderWave(CFile& file, DWORD dataLength, const WAVEFORMATEX& format, DWORD& fileLength,
                                bool* noRoom = nullptr);
    BOOL IsOwnHeader(const WAVEHDR* header) const;
    void RemoveQueuedBuffers();
    void FeedCapturedBlocks();

    static CLernoutHauspie* s_pInstance;

    CStringArray m_databaseFiles;
    CString m_databaseName;
    CString m_currentUser;
    CString m_currentLanguageName;
    CString m_lastContextName;
    CString m_britishUser;
    CString m_britishLanguageName;
    CString m_britishContextName;
    CString m_americanUser;
    CString m_americanLanguageName;
    CString m_americanContextName;
    CString m_contextType;
    CString m_signalQuality;
    ASRRESULT m_lastResult;
    ASRHANDLE m_database;
    ASRHANDLE m_engine;
    ASRHANDLE m_workingContext;
    ASRHANDLE m_britishActiveContext;
    ASRHANDLE m_americanActiveContext;
    WAVEFORMATEX m_captureFormat;
    WAVEFORMATEX m_waveInFormat;
    INT32 m_engineTolerance;
    HWND m_hMainWnd;

    // Wave input and recording.
    BYTE m_busy;
    DWORD m_samplesAcquired;
    HWAVEIN m_hWaveIn;
    std::unique_ptr<WAVEHDR[]> m_pHeaders;
    std::unique_ptr<BYTE[]> m_pBufferData;
    WORD m_preRoll;
    std::unique_ptr<SHORT[]> m_pRing;
    DWORD m_recordLength;
    DWORD m_recordStart;
    DWORD m_writePosition;
    BOOL m_recordingActive;

    BOOL m_recognizerStarted;
    CString m_recordFile;
    INT32 m_recognitionMode;
    int m_currentLanguage;
    CString m_britishG2PKey;
    CString m_americanG2PKey;
    BOOL m_bound;
    CString m_engineState;
    CRecognitionVocabulary* m_pCurrentVocabulary;
    CDirectSoundCapture* m_pCaptureSource;
    BYTE m_recordFileExisted;
    ULONGLONG m_formerSize;
    short m_rawScore;
    // Which of the engine settings were given, so that a new engine gets them again.
    BOOL m_toleranceSet;
    BOOL m_accuracySet;
    BOOL m_reactionTimeSet;

    // Data of the capture source, copied on its timer thread and fed on the main thread.
    std::mutex m_captureLock;
    std::vector<std::vector<BYTE>> m_capturedBlocks;
    BOOL m_captureNoticePosted;  // under m_captureLock
    WAVEHDR m_captureNotice;     // the buffer pointer that announces waiting blocks
};
