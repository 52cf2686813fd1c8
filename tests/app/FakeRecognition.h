// A recognizer of the tests: it records the calls it gets and answers what the test
// tells it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "display/Cursor.h"
#include "media/DirectSoundDevice.h"
#include "media/Recognition.h"

namespace screentest {

// A recognizer that answers what the test tells it, when the test's message says so.
class CFakeRecognition : public CRecognition {
public:
    BOOL Connect(CString, HWND, WORD, int) override { return TRUE; }
    BOOL Disconnect() override { return TRUE; }
    ASRHANDLE* GetEngineHandle(ASRHANDLE& handle) override
    {
        handle = engine;
        return &handle;
    }
    // The karaoke flag: while it is set, the next of karaokeNotes is the result that the
    // end of the fed audio brings; without one the flag stays set (no result in time).
    void SetKaraokeMode(BOOL on) override
    {
        m_karaokeMode = on;
        calls.push_back(on ? "SetKaraokeMode on" : "SetKaraokeMode off");
    }
    BOOL GetKaraokeMode() override
    {
        if (m_karaokeMode && !karaokeNotes.empty()) {
            m_note = karaokeNotes.front();
            karaokeNotes.erase(karaokeNotes.begin());
            m_karaokeMode = FALSE;
        }
        return m_karaokeMode;
    }
    BOOL SetActiveWords(CString words) override
    {
        activeWords.push_back(static_cast<LPCSTR>(words));
        return TRUE;
    }
    BOOL Define(CRecognitionVocabulary* words, CRecognitionVocabulary* transcriptions) override
    {
        calls.push_back(transcriptions ? "Define with transcriptions" : "Define");
        if (words && words->First())
            words->Next(definedWord);
        if (transcriptions && transcriptions->First())
            transcriptions->Next(definedTranscription);
        return TRUE;
    }
    BOOL Undefine(CRecognitionVocabulary*) override
    {
        calls.push_back("Undefine");
        return TRUE;
    }
    BOOL IsDefined(CRecognitionVocabulary*) override { return TRUE; }
    BOOL Enable(CRecognitionVocabulary*) override
    {
        calls.push_back("Enable");
        return TRUE;
    }
    BOOL Disable(CRecognitionVocabulary*) override
    {
        calls.push_back("Disable");
        return TRUE;
    }
    BOOL QueryVocabulary(CRecognitionVocabulary*) override { return TRUE; }
    BOOL SetTolerance(short) override { return TRUE; }
    BOOL SetAccuracy(short) override { return TRUE; }
    BOOL SetReacTime(short) override { return TRUE; }
    void Init() override {}
    BOOL SetLanguage(int language) override
    {
        languages.push_back(language);
        const BOOL changed = language != currentLanguage;
        currentLanguage = language;
        return changed;
    }
    void SetConfiguredLanguage(int language)
    {
        m_language = language;
        currentLanguage = language;
    }
    void SetAudioSource(CDirectSoundCapture*) override {}
    BOOL StartListening() override
    {
        calls.push_back("StartListening");
        soundWhileListening = g_directSound.IsConnected();
        cursorWhileListening = CCursor::IsVisible();
        m_wordRecognized = 0;
        m_wordIndex = RECOGNITION_NO_WORD;
        m_note = 0;
        if (onStartListening)
            onStartListening();
        return TRUE;
    }
    BOOL Listening() override { return TRUE; }
    BOOL StopListening() override
    {
        calls.push_back("StopListening");
        return TRUE;
    }
    void OnNotifyCommand(LPARAM parameter) override { notifications.push_back(parameter); }
    void BufferProcessing(WAVEHDR* header) override { buffers.push_back(header); }
    BOOL IsReady() override { return TRUE; }
    void OnCommand(LPARAM) override {}

    // What a result of the speech kit leaves.
    void Answer(WORD index, short note)
    {
        m_wordIndex = index;
        m_note = note;
        m_wordRecognized = 1;
    }

    std::vector<std::string> calls;
    std::vector<LPARAM> notifications;
    std::vector<WAVEHDR*> buffers;
    CString definedWord;
    CString definedTranscription;
    // A connected engine's handle for code that drives the kit itself; 0 is no kit.
    ASRHANDLE engine = 0;
    std::vector<short> karaokeNotes;
    std::vector<std::string> activeWords;
    std::vector<int> languages;
    int currentLanguage = 0;
    BOOL soundWhileListening = TRUE;
    BOOL cursorWhileListening = TRUE;
    // Runs at every start of listening (a test that answers each turn in its turn).
    std::function<void()> onStartListening;
};

}  // namespace screentest
