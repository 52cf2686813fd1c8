#include "media/Recognition.h"

#include <new>

#include "app/Trace.h"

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
