#include "media/Recognition.h"

#include <new>

#include "app/services/Trace.h"
#include "platform/ui/Timer.h"

IMPLEMENT_DYNAMIC(CRecognitionVocabulary, CObject)
IMPLEMENT_DYNAMIC(CRecognition, CObject)

CRecognition* g_pRecognizer = nullptr;

namespace {

WORD s_recognizerCommandId = 0;
WORD s_waveInCommandId = 0;

}  // namespace

void SetGlobalRecognizer(CRecognition* recognizer)
{
    g_pRecognizer = recognizer;
}

void SetRecognizerCommandId(WORD id)
{
    s_recognizerCommandId = id;
}

void SetWaveInCommandId(WORD id)
{
    s_waveInCommandId = id;
}

WORD GetRecognizerCommandId()
{
    return s_recognizerCommandId;
}

WORD GetWaveInCommandId()
{
    return s_waveInCommandId;
}

CRecognitionVocabulary::CRecognitionVocabulary(CString name) : m_name(name), m_words(10), m_position(nullptr)
{
}

BOOL CRecognitionVocabulary::Add(CString word)
{
    try {
        m_words.AddTail(word);
    } catch (const std::bad_alloc&) {
        TOVI_TRACE(2, "Memory exception in CRecognitionVocabulary::Add\n");
        return FALSE;
    }
    return TRUE;
}

BOOL CRecognitionVocabulary::First()
{
    m_position = m_words.GetHeadPosition();
    return m_position != nullptr;
}

BOOL CRecognitionVocabulary::Next(CString& word)
{
    if (!m_position)
        return FALSE;
    word = m_words.GetNext(m_position);
    return TRUE;
}

void CRecognitionVocabulary::RemoveAll()
{
    m_words.RemoveAll();
    m_position = nullptr;
}

CRecognition::CRecognition()
    : m_tolerance(0),
      m_accuracy(0),
      m_reactionTime(0),
      m_connected(0),
      m_listening(0),
      m_speechStarted(0),
      m_resultArrived(0),
      m_wordRecognized(0),
      m_recordToFile(0),
      m_pListener(nullptr),
      m_karaokeMode(FALSE),
      m_wordIndex(RECOGNITION_NO_WORD),
      m_note(0),
      m_language(0)
{
}

void CRecognition::SetListener(CRecognitionListener* listener)
{
    m_pListener = listener;
}

BOOL CRecognition::SetRecordFile(CString name)
{
    m_recordFileName = name;
    if (!name.IsEmpty())
        m_recordToFile = 1;
    return TRUE;
}

void CRecognition::ClearRecordFile()
{
    m_recordToFile = 0;
}

COneShotTimer::~COneShotTimer()
{
    Stop();
}

BOOL COneShotTimer::Start()
{
    UINT elapsed;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_running)
            return FALSE;
        elapsed = m_timerId;
        m_timerId = 0;
    }
    // The timer that elapsed may still be in its callback: let it end first, so that Stop
    // only ever has one timer to wait for.
    if (elapsed)
        timeKillEvent(elapsed);
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_running)
        return FALSE;
    // Held while the timer is set: its callback cannot see the object before the id is kept.
    const UINT id = timeSetEvent(2000, 500, Elapsed, reinterpret_cast<DWORD_PTR>(this), TIME_ONESHOT);
    if (!id)
        return FALSE;
    m_timerId = id;
    m_running = true;
    return TRUE;
}

void COneShotTimer::Stop()
{
    // An OnTimer in flight may start the next timer while we wait for it: that one goes too.
    for (;;) {
        UINT id;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            id = m_timerId;
            m_timerId = 0;
            m_running = false;
        }
        if (!id)
            return;
        // Waits for a callback in flight, unless this is that callback.
        timeKillEvent(id);
    }
}

void CALLBACK COneShotTimer::Elapsed(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto* timer = reinterpret_cast<COneShotTimer*>(user);
    {
        // A one-shot runs once: from here on a new Start may set the next one.
        std::lock_guard<std::mutex> lock(timer->m_lock);
        timer->m_running = false;
    }
    timer->OnTimer();
}
