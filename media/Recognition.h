// The recognizer interface every screen uses to hear the child, the vocabularies it is
// given, and the one global recognizer.
//
// A turn: Define and Enable a vocabulary, StartListening, pump messages (the captured
// buffers reach the recognizer through the main window's queue) until HasResult or a
// time-out, StopListening, read GetWordIndex and GetNote, then Disable and Undefine.
// All operations run on the main thread; nothing throws across this interface.
#pragma once

#include <mutex>

#include "platform/audio/Wave.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

#include "media/SpeechKitApi.h"

class CDirectSoundCapture;

// The index of "no word".
#define RECOGNITION_NO_WORD ((WORD)0xFFFF)

// Told of listening events; every notification is optional.
class CRecognitionListener {
public:
    virtual ~CRecognitionListener() = default;
    virtual void OnReserved() {}
    virtual void OnListeningStarted() {}
    virtual void OnEngineRunning() {}
    // A result on the classic scale was processed; the index may be RECOGNITION_NO_WORD.
    virtual void OnWordRecognized(WORD wordIndex) { (void)wordIndex; }
};

// A named list of words; the name becomes the engine context's. Words keep the order in
// which they were added; a word may occur twice (only its first occurrence is defined).
class CRecognitionVocabulary : public CObject {
    DECLARE_DYNAMIC(CRecognitionVocabulary)
public:
    explicit CRecognitionVocabulary(CString name);

    // FALSE, list unchanged, when memory runs out.
    BOOL Add(CString word);
    // Moves to the first word; FALSE for an empty list.
    BOOL First();
    // Copies the word at the position and moves on; FALSE, out unchanged, past the end.
    BOOL Next(CString& word);
    int GetCount() const { return m_words.GetCount(); }
    CString GetName() const { return m_name; }
    void RemoveAll();

private:
    CString m_name;
    CStringList m_words;
    POSITION m_position;
};

class CRecognition : public CObject {
    DECLARE_DYNAMIC(CRecognition)
public:
    CRecognition();
    ~CRecognition() override = default;

    // Language 1 is American English, any other value British English.
    virtual BOOL Connect(CString applicationName, HWND mainWindow, WORD commandId, int language) = 0;
    virtual BOOL Disconnect() = 0;
    // The kit's engine handle, for code that drives the kit directly.
    virtual ASRHANDLE* GetEngineHandle(ASRHANDLE& handle) = 0;
    // One-shot: the next result is scored on the karaoke scale, which clears the flag.
    virtual void SetKaraokeMode(BOOL on) = 0;
    virtual BOOL GetKaraokeMode() = 0;
    // Restricts recognition to the text (words of the active context joined by '|').
    virtual BOOL SetActiveWords(CString words) = 0;
    virtual BOOL Define(CRecognitionVocabulary* words, CRecognitionVocabulary* transcriptions) = 0;
    virtual BOOL Undefine(CRecognitionVocabulary* vocabulary) = 0;
    virtual BOOL IsDefined(CRecognitionVocabulary* vocabulary) = 0;
    virtual BOOL Enable(CRecognitionVocabulary* vocabulary) = 0;
    virtual BOOL Disable(CRecognitionVocabulary* vocabulary) = 0;
    virtual BOOL QueryVocabulary(CRecognitionVocabulary* vocabulary) = 0;
    virtual BOOL SetTolerance(short value) = 0;
    virtual BOOL SetAccuracy(short value) = 0;
    virtual BOOL SetReacTime(short value) = 0;
    virtual void Init() = 0;
    // FALSE when the language is the current one already.
    virtual BOOL SetLanguage(int language) = 0;
    // Null means wave input.
    virtual void SetAudioSource(CDirectSoundCapture* source) = 0;
    virtual void SetListener(CRecognitionListener* listener);
    // The next turn also writes the utterance to name + ".wav"; an empty name leaves an
    // earlier request in force.
    virtual BOOL SetRecordFile(CString name);
    virtual BOOL StartListening() = 0;
    virtual BOOL Listening() = 0;
    virtual BOOL StopListening() = 0;
    virtual void OnNotifyCommand(LPARAM parameter) = 0;
    // A filled capture buffer, handed over by the main window on the main thread.
    virtual void BufferProcessing(WAVEHDR* header) = 0;
    virtual void ClearRecordFile();
    virtual BOOL IsReady() = 0;
    virtual void OnCommand(LPARAM parameter) = 0;

    BOOL HasSpeechStarted() const { return m_speechStarted; }
    // The word-recognized flag: a result matched one of the active words.
    BOOL HasResult() const { return m_wordRecognized; }
    WORD GetWordIndex() const { return m_wordIndex; }
    short GetNote() const { return m_note; }
    // The language given to Connect (0 British, 1 American).
    int GetLanguage() const { return m_language; }
    // The text of the hypothesis last compared with the words.
    CString GetRecognizedText() const { return m_recognizedText; }

protected:
    short m_tolerance;
    short m_accuracy;
    short m_reactionTime;
    BYTE m_connected;
    BYTE m_listening;
    BYTE m_speechStarted;
    BYTE m_resultArrived;
    BYTE m_wordRecognized;
    BYTE m_recordToFile;
    CString m_recordFileName;
    CRecognitionListener* m_pListener;
    BOOL m_karaokeMode;
    CString m_recognizedText;
    WORD m_wordIndex;
    short m_note;
    int m_language;
};

// One 2-second one-shot at a time: OnTimer runs on the multimedia-timer thread when it
// elapses. Start and Stop may be called from any thread, from OnTimer too (Stop there does
// not wait for itself). Stop returns once no OnTimer of this object runs or is to come.
// A subclass whose OnTimer uses its own members stops the timer in its own destructor:
// by the time the base destructor runs, those members are gone.
class COneShotTimer {
public:
    COneShotTimer() = default;
    COneShotTimer(const COneShotTimer&) = delete;
    COneShotTimer& operator=(const COneShotTimer&) = delete;
    virtual ~COneShotTimer();

    virtual void OnTimer() = 0;
    // Starts the timer unless one is running; TRUE when this call started it.
    virtual BOOL Start();
    void Stop();

private:
    static void CALLBACK Elapsed(UINT id, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2);

    std::mutex m_lock;
    // The timer last started: its callback may still be in flight after it elapsed.
    UINT m_timerId = 0;
    // Started and not yet elapsed.
    bool m_running = false;
};

// The recognizer of the program; null when speech is off. Start-up sets it.
extern CRecognition* g_pRecognizer;
void SetGlobalRecognizer(CRecognition* recognizer);

// WM_COMMAND ids under which the recognizer's notifications and the captured buffers
// reach the main window; 0 until start-up sets them. Written once, before the recognizer
// is connected, and read by the capture's own thread afterwards.
void SetRecognizerCommandId(WORD id);
void SetWaveInCommandId(WORD id);
WORD GetRecognizerCommandId();
WORD GetWaveInCommandId();
