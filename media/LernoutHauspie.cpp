#include "media/LernoutHauspie.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Communs/Classes/FileHelpers.h"
#include "Communs/Classes/IniFile.h"
#include "app/services/Trace.h"
#include "media/DirectSoundCapture.h"
#include "platform/mfc/FileFind.h"

IMPLEMENT_DYNAMIC(CLernoutHauspie, CRecognition)

CLernoutHauspie* CLernoutHauspie::s_pInstance = nullptr;

namespace {

const char kDatabaseName[] = "ASR1600 - Office";
const char kContextType[] = "Isolated Words";
const char kBritishPrefix[] = "([L=Eng,C=GB,T=\"Pm(L&H+)\"]";
const char kAmericanPrefix[] = "([L=Eng,C=USA,T=\"Pm(L&H+)\"]";

// Engine parameters.
const INT32 kParamAccuracy = 0;
const INT32 kParamTolerance = 2;
const INT32 kParamReactionTime = 4;

// The classic scale: note 4 + i for the first threshold i that the raw score does not pass.
const WORD kScoreThresholds[17] = {100,  100,  3000, 3000, 5400, 5400, 6220, 6220, 7040,
                                   7040, 7860, 7860, 8680, 8680, 9500, 9500, 10000};

const char* const kStateNames[10] = {"Boot", "Empty Idle", "Empty", "Mute", "Idle",
                                     "Sleep", "Run", "Recover", "Prompt", "Processing"};
const char* const kQualityNames[6] = {"BADSNR", "OVERLOAD", "TOOQUIET", "NOSIGNAL", "GARBLEDSOUND", "POORMIC"};

bool IsAmerican(int language)
{
    return language == 1;
}

WAVEFORMATEX SpeechFormat()
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 11025;
    format.nAvgBytesPerSec = 22050;
    format.nBlockAlign = 2;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    return format;
}

// Names of a database list: each NUL-terminated, ended by an empty one.
bool ListHolds(const std::vector<char>& list, const CString& name)
{
    size_t position = 0;
    while (position < list.size() && list[position] != 0) {
        const size_t end = std::find(list.begin() + position, list.end(), '\0') - list.begin();
        if (CString(list.data() + position, int(end - position)) == name)
            return true;
        position = end + 1;
    }
    return false;
}

}  // namespace

#define LH_TRACE(...) TOVI_TRACE(2, __VA_ARGS__)

CLernoutHauspie::CLernoutHauspie()
    : m_databaseName(kDatabaseName),
      m_britishUser("GB"),
      m_britishLanguageName("British English"),
      m_americanUser("US"),
      m_americanLanguageName("American English"),
      m_contextType(kContextType),
      m_lastResult(0),
      m_database(0),
      m_engine(0),
      m_workingContext(0),
      m_britishActiveContext(0),
      m_americanActiveContext(0),
      m_captureFormat(SpeechFormat()),
      m_waveInFormat(SpeechFormat()),
      m_engineTolerance(150),
      m_hMainWnd(nullptr),
      m_busy(0),
      m_samplesAcquired(0),
      m_hWaveIn(nullptr),
      m_preRoll(WORD(kPreRollSamples)),
      m_recordLength(0),
      m_recordStart(0),
      m_writePosition(0),
      m_recordingActive(FALSE),
      m_recognizerStarted(FALSE),
      m_recordFile("toviWave.wav"),
      m_recognitionMode(0),
      m_currentLanguage(0),
      m_bound(FALSE),
      m_pCurrentVocabulary(nullptr),
      m_pCaptureSource(nullptr),
      m_recordFileExisted(0),
      m_formerSize(0),
      m_rawScore(0),
      m_toleranceSet(FALSE),
      m_accuracySet(FALSE),
      m_reactionTimeSet(FALSE),
      m_captureNoticePosted(FALSE),
      m_captureNotice{}
{
    // The wave-in format's bits per sample are set when wave input opens.
    m_waveInFormat.wBitsPerSample = 0;
    m_pBufferData.reset(new (std::nothrow) BYTE[kWaveBufferCount * kWaveBufferBytes]());
    m_pHeaders.reset(new (std::nothrow) WAVEHDR[kWaveBufferCount]());
    if (!m_pHeaders)
        m_pBufferData.reset();
    s_pInstance = this;
}

CLernoutHauspie::~CLernoutHauspie()
{
    // Shut-down may come in the middle of a turn: neither the driver nor the capture
    // source may call back into a recognizer that is gone.
    if (m_pCaptureSource)
        m_pCaptureSource->Stop();
    CloseWaveIn();
    if (m_bound) {
        Disconnect();
        UnbindAsrApi(1600);
    }
    if (!m_britishG2PKey.IsEmpty() || !m_americanG2PKey.IsEmpty()) {
        RestoreCommonValues();
        RestoreG2PValues(m_britishG2PKey, m_americanG2PKey);
    }
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

CString CLernoutHauspie::GetProgramDirectory() const
{
    return GetModuleDirectory(nullptr);
}

BOOL CLernoutHauspie::Connect(CString, HWND mainWindow, WORD, int language)
{
    m_hMainWnd = mainWindow;
    if (m_connected) {
        LH_TRACE("Connect : Engine is Already Connected %d", 0);
    } else {
        const CString directory = GetProgramDirectory();
        CreateKitKeys();
        SetupCommonValues(directory);
        SetupG2PValues(directory, m_britishG2PKey, m_americanG2PKey);

        const CString databaseFolder = directory + "Asr1600\\Mic1600";
        m_databaseFiles.RemoveAll();
        CollectDatabaseFiles(databaseFolder);

        const CString iniPath = directory + "Asr1600\\asrapi.ini";
        CIniFile ini;
        const bool loaded = ini.Load(iniPath);
        const bool right = loaded && ini.GetLong("Databases", "NbrOfDatabases") > 0 &&
                           ini.GetString("Databases", "DBDir1Name") == m_databaseName &&
                           ini.GetString("Databases", "DBDir1") == databaseFolder && DirectoryExists(databaseFolder);
        if (!right) {
            const DWORD attributes = GetFileAttributesA(iniPath);
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
                SetFileAttributesA(iniPath, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
            CString count;
            count.Format("%ld", 1L);
            ini.SetString("Databases", "NbrOfDatabases", count);
            ini.SetString("Databases", "DBDir1Name", m_databaseName);
            ini.SetString("Databases", "DBDir1", databaseFolder);
            ini.Save(iniPath);
        }

        if (!BindAsrApi(directory, 1600)) {
            LH_TRACE("Connect : Impossible to load the DLL %d", 1600);
            return FALSE;
        }
        m_connected = 1;
        m_bound = TRUE;
        CreateEngine();
    }
    m_language = language;
    m_currentLanguage = language;
    return LangageChoice();
}

void CLernoutHauspie::CollectDatabaseFiles(const CString& folder)
{
    CFileFind finder;
    BOOL more = finder.FindFile(AddTrailingBackslash(folder) + "*.*");
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        const CString path = finder.GetFilePath();
        if (finder.IsDirectory()) {
            CollectDatabaseFiles(path);
            continue;
        }
        m_databaseFiles.Add(path);
        // The kit rewrites its files: a copy from a disc must not stay read-only.
        const DWORD attributes = GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesA(path, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    }
}

void CLernoutHauspie::CreateEngine()
{
    m_lastResult = AsrDbOpen(m_databaseName, &m_database);
    m_lastResult = AsrRecCreate(m_database, "Win32", 0, EngineErrorCallback, EngineStateCallback,
                                EngineNotifyCallback, this, &m_engine);
    m_engineTolerance = 150;
    struct Parameter {
        INT32 id;
        INT32 value;
    };
    // In this order; 13 only for the office database.
    static const Parameter kDefaults[] = {{0, 600}, {2, 150}, {9, 10}, {13, 0}, {6, 1200}, {4, 500}, {3, 30},
                                          {8, 40},  {12, 0},  {1, 0},  {5, 0},  {11, 2000}, {7, 0}};
    for (const Parameter& p : kDefaults) {
        if (p.id == 13 && m_databaseName != kDatabaseName)
            continue;
        AsrRecSetParam(m_engine, p.id, &p.value, 4);
    }
}

// A new engine starts from the creation defaults: it gets the settings given so far again.
void CLernoutHauspie::ApplyEngineSettings()
{
    if (m_accuracySet) {
        const INT32 value = m_accuracy;
        AsrRecSetParam(m_engine, kParamAccuracy, &value, 4);
    }
    if (m_toleranceSet) {
        const INT32 value = m_tolerance;
        AsrRecSetParam(m_engine, kParamTolerance, &value, 4);
    }
    if (m_reactionTimeSet) {
        const INT32 value = m_reactionTime;
        AsrRecSetParam(m_engine, kParamReactionTime, &value, 4);
    }
    if (m_pCaptureSource) {
        m_lastResult = AsrRecSetMode(m_engine, ASRMODE_CAPTURE_SOURCE, 0);
        m_recognitionMode = ASRMODE_CAPTURE_SOURCE;
    }
}

BOOL CLernoutHauspie::LangageChoice()
{
    CString user;
    if (IsAmerican(m_currentLanguage)) {
        m_currentLanguageName = m_americanLanguageName;
        user = m_americanUser;
    } else {
        m_currentLanguageName = m_britishLanguageName;
        user = m_britishUser;
    }
    m_contextType = kContextType;
    m_currentUser = CreateUser(user);
    if (!m_currentUser.IsEmpty() && !m_contextType.IsEmpty()) {
        m_lastContextName = "CtxTemp";
        return TRUE;
    }
    LH_TRACE("LangageChoice : Echec sur CreateUser : %s", user.GetString());
    return FALSE;
}

CString CLernoutHauspie::CreateUser(const CString& user)
{
    m_currentLanguageName = IsAmerican(m_currentLanguage) ? m_americanLanguageName : m_britishLanguageName;
    if (UserExists(user))
        return user;
    m_lastResult = AsrUserCreate(m_database, user);
    if (m_lastResult == 0)
        m_lastResult = AsrUserAttachLanguage(m_database, user, 0, m_currentLanguageName);
    if (m_lastResult == 0)
        m_lastResult = AsrUserSelectLanguage(m_database, user, m_currentLanguageName, 1);
    if (m_lastResult == 0)
        return user;
    if (UserExists(user))
        AsrUserDelete(m_database, user);
    LH_TRACE("ERREUR : creation user %s", user.GetString());
    return CString();
}

BOOL CLernoutHauspie::UserExists(const CString& user)
{
    DWORD size = 0;
    if (AsrDbInfo(m_database, ASRINFO_USERS, nullptr, &size) != 0)
        return FALSE;
    std::vector<char> list(size + 1, 0);
    if (AsrDbInfo(m_database, ASRINFO_USERS, list.data(), &size) != 0)
        return FALSE;
    return ListHolds(list, user);
}

BOOL CLernoutHauspie::Disconnect()
{
    if (!m_connected) {
        LH_TRACE("Disconnect : Engine is Already Disconnected");
        return FALSE;
    }
    AsrRecActivateContexts(m_engine, nullptr, 0, 0);
    AsrCtxClose(m_britishActiveContext, 0);
    AsrCtxDelete(m_database, m_britishUser, m_britishContextName);
    AsrCtxClose(m_americanActiveContext, 0);
    AsrCtxDelete(m_database, m_americanUser, m_americanContextName);
    AsrUserDelete(m_database, m_britishUser);
    AsrUserDelete(m_database, m_americanUser);
    AsrEndAcquisition(m_engine);
    AsrRecRelease(m_engine);
    m_lastResult = AsrDbClose(m_database);
    m_connected = 0;
    return m_lastResult == 0;
}

ASRHANDLE* CLernoutHauspie::GetEngineHandle(ASRHANDLE& handle)
{
    handle = m_engine;
    return &handle;
}

void CLernoutHauspie::SetKaraokeMode(BOOL on)
{
    m_karaokeMode = on;
}

BOOL CLernoutHauspie::GetKaraokeMode()
{
    return m_karaokeMode;
}

void CLernoutHauspie::UseLanguage(int language, CString& user, CString& languageName, ASRHANDLE*& activeContext,
                                  CString*& contextName)
{
    if (IsAmerican(language)) {
        user = m_americanUser;
        languageName = m_americanLanguageName;
        activeContext = &m_americanActiveContext;
        contextName = &m_americanContextName;
    } else {
        user = m_britishUser;
        languageName = m_britishLanguageName;
        activeContext = &m_britishActiveContext;
        contextName = &m_britishContextName;
    }
}

BOOL CLernoutHauspie::SetActiveWords(CString words)
{
    CString user, languageName, *contextName = nullptr;
    ASRHANDLE* activeContext = nullptr;
    UseLanguage(m_currentLanguage, user, languageName, activeContext, contextName);
    m_workingContext = *activeContext;
    m_lastResult = AsrRecSetActiveWords(m_engine, m_workingContext, 0, 0, words);
    if (m_lastResult != 0) {
        LH_TRACE("Erreur sur asrRecSetActiveWords = %d", int(m_lastResult));
        return FALSE;
    }
    return TRUE;
}

BOOL CLernoutHauspie::Define(CRecognitionVocabulary* words, CRecognitionVocabulary* transcriptions)
{
    if (!words)
        return FALSE;
    CString user, languageName, *contextName = nullptr;
    ASRHANDLE* activeContext = nullptr;
    UseLanguage(m_currentLanguage, user, languageName, activeContext, contextName);
    m_currentUser = user;
    m_currentLanguageName = languageName;
    const CString name = words->GetName();

    if (IsDefined(words)) {
        LH_TRACE("Define : Vocabulary is already Defined %s", name.GetString());
        return FALSE;
    }
    if (words->GetCount() == 0) {
        LH_TRACE("Define : Vocabulary is Empty %s", name.GetString());
        return FALSE;
    }

    // Each word once, with the transcription of its first occurrence.
    std::vector<std::pair<CString, CString>> kept;
    words->First();
    if (transcriptions)
        transcriptions->First();
    CString word;
    while (words->Next(word)) {
        CString transcription;
        if (transcriptions && !transcriptions->Next(transcription))
            transcription.Empty();
        bool seen = false;
        for (const auto& k : kept)
            if (k.first == word) {
                seen = true;
                break;
            }
        if (!seen)
            kept.emplace_back(word, transcription);
    }

    m_lastResult = AsrCtxCreate(m_database, user, languageName, kContextType, name);
    if (m_lastResult != 0) {
        LH_TRACE("Erreur sur asrCtxCreate = %d %s", int(m_lastResult), name.GetString());
        return FALSE;
    }
    m_lastResult = AsrCtxOpen(m_database, user, name, 1, &m_workingContext);
    if (m_lastResult != 0) {
        AsrCtxDelete(m_database, user, name);
        return FALSE;
    }

    const CString prefix = IsAmerican(m_currentLanguage) ? kAmericanPrefix : kBritishPrefix;
    for (const auto& k : kept) {
        if (!transcriptions) {
            m_lastResult = AsrCtxAddWordEx(m_workingContext, 0, "Word", k.first, 0, 0, nullptr, 0);
        } else {
            const CString text = prefix + k.second + ")";
            m_lastResult = AsrCtxAddWordEx(m_workingContext, 0, "Word", k.first, 0, 0, text, text.GetLength() + 1);
        }
        if (m_lastResult != 0 && m_lastResult != ASRERR_WORD_EXISTS) {
            LH_TRACE("BUG_RECO_DEFINE sur Vocab = %s Transcip = %s, AsrCtxAddWordEx = %d", k.first.GetString(),
                     k.second.GetString(), int(m_lastResult));
            AsrCtxClose(m_workingContext, 0);
            // A context left behind would make every later definition of this
            // vocabulary fail as "already defined".
            AsrCtxDelete(m_database, user, name);
            return FALSE;
        }
    }

    m_pCurrentVocabulary = words;
    m_lastContextName = name;
    AsrCtxClose(m_workingContext, 1);
    m_lastResult = AsrCtxOpen(m_database, user, name, 0, &m_workingContext);
    if (m_lastResult != 0) {
        AsrCtxDelete(m_database, user, name);
        m_pCurrentVocabulary = nullptr;
        return FALSE;
    }
    *activeContext = m_workingContext;
    *contextName = name;
    return TRUE;
}

BOOL CLernoutHauspie::Undefine(CRecognitionVocabulary* vocabulary)
{
    if (!vocabulary)
        return FALSE;
    CString user, languageName, *contextName = nullptr;
    ASRHANDLE* activeContext = nullptr;
    UseLanguage(m_currentLanguage, user, languageName, activeContext, contextName);
    m_currentUser = user;
    m_workingContext = *activeContext;
    AsrRecActivateContexts(m_engine, nullptr, 0, 0);
    AsrCtxClose(m_workingContext, 0);
    m_lastResult = AsrCtxDelete(m_database, user, vocabulary->GetName());
    // Results are matched against the current vocabulary: never against one that may be
    // deleted now.
    if (vocabulary == m_pCurrentVocabulary)
        m_pCurrentVocabulary = nullptr;
    if (m_lastResult != 0) {
        LH_TRACE("Error on Undefine : asrCtxDelete = %d", int(m_lastResult));
        return FALSE;
    }
    return TRUE;
}

BOOL CLernoutHauspie::IsDefined(CRecognitionVocabulary* vocabulary)
{
    if (!vocabulary)
        return FALSE;
    DWORD size = 0;
    m_lastResult = AsrDbInfo(m_database, ASRINFO_CONTEXTS, nullptr, &size);
    if (m_lastResult != 0)
        return FALSE;
    std::vector<char> list(size + 1, 0);
    m_lastResult = AsrDbInfo(m_database, ASRINFO_CONTEXTS, list.data(), &size);
    if (m_lastResult != 0)
        return FALSE;
    return ListHolds(list, vocabulary->GetName());
}

BOOL CLernoutHauspie::Enable(CRecognitionVocabulary*)
{
    CString user, languageName, *contextName = nullptr;
    ASRHANDLE* activeContext = nullptr;
    UseLanguage(m_currentLanguage, user, languageName, activeContext, contextName);
    m_workingContext = *activeContext;
    const ASRCONTEXTENTRY entry = {m_workingContext, ""};
    m_lastResult = AsrRecActivateContexts(m_engine, &entry, 1, 0);
    if (m_lastResult != 0) {
        LH_TRACE("Enable : Context Activation failed = %d", int(m_lastResult));
        return FALSE;
    }
    return TRUE;
}

BOOL CLernoutHauspie::Disable(CRecognitionVocabulary*)
{
    m_lastResult = AsrRecActivateContexts(m_engine, nullptr, 0, 0);
    return m_lastResult == 0;
}

BOOL CLernoutHauspie::QueryVocabulary(CRecognitionVocabulary*)
{
    return TRUE;
}

BOOL CLernoutHauspie::SetTolerance(short value)
{
    m_tolerance = short(value * 1.5);
    m_toleranceSet = TRUE;
    const INT32 sent = m_tolerance;
    m_lastResult = AsrRecSetParam(m_engine, kParamTolerance, &sent, 4);
    if (m_lastResult != 0) {
        LH_TRACE("SetTolerance failed = %d", int(m_lastResult));
        return FALSE;
    }
    return TRUE;
}

BOOL CLernoutHauspie::SetAccuracy(short value)
{
    m_accuracy = short(value * 39 + 100);
    m_accuracySet = TRUE;
    const INT32 sent = m_accuracy;
    m_lastResult = AsrRecSetParam(m_engine, kParamAccuracy, &sent, 4);
    if (m_lastResult != 0) {
        LH_TRACE("SetAccuracy failed = %d", int(m_lastResult));
        return FALSE;
    }
    return TRUE;
}

BOOL CLernoutHauspie::SetReacTime(short value)
{
    m_reactionTime = value;
    m_reactionTimeSet = TRUE;
    const INT32 sent = m_reactionTime;
    m_lastResult = AsrRecSetParam(m_engine, kParamReactionTime, &sent, 4);
    if (m_lastResult != 0) {
        LH_TRACE("SetReacTime failed = %d", int(m_lastResult));
        return FALSE;
    }
    return TRUE;
}

void CLernoutHauspie::Init()
{
    CRecognitionVocabulary* vocabulary = new CRecognitionVocabulary("Init");
    vocabulary->Add("king");
    Define(vocabulary, nullptr);
    Enable(vocabulary);
    Undefine(vocabulary);
    delete vocabulary;
}

BOOL CLernoutHauspie::SetLanguage(int language)
{
    if (IsAmerican(language) == IsAmerican(m_currentLanguage))
        return FALSE;
    m_currentLanguage = language;
    AsrRecActivateContexts(m_engine, nullptr, 0, 0);
    if (!IsAmerican(language)) {
        AsrCtxClose(m_americanActiveContext, 0);
        AsrCtxDelete(m_database, m_americanUser, m_americanContextName);
    } else {
        AsrCtxClose(m_britishActiveContext, 0);
        AsrCtxDelete(m_database, m_britishUser, m_britishContextName);
    }
    AsrEndAcquisition(m_engine);
    AsrRecRelease(m_engine);
    AsrDbClose(m_database);
    CreateEngine();
    ApplyEngineSettings();
    LangageChoice();
    return TRUE;
}

void CLernoutHauspie::SetAudioSource(CDirectSoundCapture* source)
{
    m_pCaptureSource = source;
    if (source) {
        source->Open(CaptureDataCallback, this, &m_captureFormat, 1);
        m_lastResult = AsrRecSetMode(m_engine, ASRMODE_CAPTURE_SOURCE, 0);
        m_recognitionMode = ASRMODE_CAPTURE_SOURCE;
    }
}

BOOL CLernoutHauspie::StartListening()
{
    if (Listening()) {
        m_listening = 1;
        if (m_pListener)
            m_pListener->OnListeningStarted();
    }
    return m_listening;
}

BOOL CLernoutHauspie::Listening()
{
    // A turn never reads the result of the turn before, whatever happens below.
    m_speechStarted = 0;
    m_resultArrived = 0;
    m_wordRecognized = 0;
    m_wordIndex = RECOGNITION_NO_WORD;
    m_note = 0;
    m_rawScore = 0;
    if (m_recordToFile && !m_recordFileName.IsEmpty()) {
        m_recordFileName += ".wav";
        m_recordFile = m_recordFileName;
    }
    if (!m_pCaptureSource)
        return StartRecognizer();
    {
        std::lock_guard<std::mutex> lock(m_captureLock);
        m_capturedBlocks.clear();
    }
    m_lastResult = AsrRecAcqOpen(m_engine, &m_captureFormat, 0);
    m_lastResult = AsrRecStart(m_engine, 0, 0);
    const ASRRESULT started = m_lastResult;
    m_pCaptureSource->Start();
    return started == 0;
}

BOOL CLernoutHauspie::StopListening()
{
    BOOL stopped;
    if (m_pCaptureSource) {
        m_pCaptureSource->Stop();
        // What the source captured before it stopped still belongs to this turn.
        FeedCapturedBlocks();
        m_lastResult = AsrEndAcquisition(m_engine);
        m_lastResult = AsrStopRecognizer(m_engine);
        stopped = m_lastResult == 0;
    } else {
        StopRecognizer();
        stopped = TRUE;
    }
    if (stopped)
        m_listening = 0;
    if (m_recordToFile) {
        m_recordFileName.Empty();
        m_recordFile.Empty();
    }
    return stopped;
}

void CLernoutHauspie::OnNotifyCommand(LPARAM)
{
}

BOOL CLernoutHauspie::IsReady()
{
    return TRUE;
}

void CLernoutHauspie::OnCommand(LPARAM)
{
}

short CLernoutHauspie::ClassicNote(int rawScore)
{
    if (rawScore < 0)
        rawScore = 0;
    for (int i = 0; i < 17; ++i)
        if (rawScore <= kScoreThresholds[i])
            return short(4 + i);
    // A score past the top of the scale is the best there is, not the worst.
    return 20;
}

short CLernoutHauspie::KaraokeNote(int rawScore)
{
    if (rawScore < 0)
        rawScore = 0;
    if (rawScore <= 10)
        return 2;
    if (rawScore > 8000)
        return 20;
    if (rawScore <= 4000)
        return short(4 + int((rawScore - 11) * 7.999 / 3989));
    return short(12 + int((rawScore - 4001) * 7.999 / 3999));
}

void CLernoutHauspie::EngineStateCallback(ASRHANDLE, INT32 state, void*)
{
    if (s_pInstance)
        s_pInstance->OnEngineState(state);
}

void CLernoutHauspie::OnEngineState(INT32 state)
{
    m_engineState = state >= 0 && state <= 9 ? kStateNames[state] : "Unknown Status";
    if (state == ASRSTATE_SLEEP) {
        m_recordingActive = FALSE;
        m_recordStart = 0;
        m_writePosition = 0;
    } else if (state == ASRSTATE_RUN) {
        m_wordIndex = RECOGNITION_NO_WORD;
        m_note = 0;
        m_speechStarted = 1;
        m_recordingActive = TRUE;
        m_recordStart =
            m_samplesAcquired >= m_preRoll ? (m_writePosition + kRingSamples - m_preRoll) % kRingSamples : 0;
        if (m_pListener)
            m_pListener->OnEngineRunning();
    }
}

INT32 CLernoutHauspie::EngineNotifyCallback(ASRHANDLE data, void*, WORD code, INT32, INT32)
{
    if (!s_pInstance) {
        AsrResultFree(data);
        return 0;
    }
    if (code == ASRNOTIFY_RESULT) {
        s_pInstance->m_resultArrived = 1;
        return s_pInstance->ResultProcessing(data, s_pInstance->m_pCurrentVocabulary);
    }
    if (code == ASRNOTIFY_SIGNAL_QUALITY)
        return s_pInstance->ProcessSignalQuality(data);
    AsrResultFree(data);
    return 0;
}

INT32 CLernoutHauspie::EngineErrorCallback(ASRHANDLE handle, WORD code, INT32 parameter)
{
    char text[256] = {};
    DWORD size = sizeof(text);
    return AsrErrorText(handle, code, parameter, text, &size);
}

INT32 CLernoutHauspie::ResultProcessing(ASRHANDLE data, CRecognitionVocabulary* vocabulary)
{
    m_wordRecognized = 0;
    m_wordIndex = RECOGNITION_NO_WORD;
    m_note = 0;
    m_recognizedText.Empty();

    BYTE header[ASRHEADER_SIZE] = {};
    DWORD size = sizeof(header);
    m_lastResult = AsrResultData(data, ASRITEM_HEADER, nullptr, 0, header, &size);
    if (m_lastResult != 0) {
        LH_TRACE("ResultProcessing error = %d", int(m_lastResult));
        AsrResultFree(data);
        return 0;
    }
    const WORD count = WORD(header[ASRHEADER_COUNT_OFFSET] | (header[ASRHEADER_COUNT_OFFSET + 1] << 8));

    int score = 0;
    for (WORD k = 0; k < count; ++k) {
        const ASRHYPOTHESISKEY key = {k, 0, 0};
        DWORD needed = 0;
        m_lastResult = AsrResultData(data, ASRITEM_HYPOTHESIS, &key, sizeof(key), nullptr, &needed);
        if (m_lastResult != 0) {
            AsrResultFree(data);
            return 0;
        }
        std::vector<BYTE> record(needed + 1, 0);
        DWORD got = needed;
        m_lastResult = AsrResultData(data, ASRITEM_HYPOTHESIS, &key, sizeof(key), record.data(), &got);
        if (m_lastResult != 0) {
            AsrResultFree(data);
            return 0;
        }
        if (got > needed)
            got = needed;
        if (got > ASRHYPOTHESIS_TEXT_OFFSET) {
            const char* text = reinterpret_cast<const char*>(record.data() + ASRHYPOTHESIS_TEXT_OFFSET);
            const CString hypothesis(text, int(strnlen(text, got - ASRHYPOTHESIS_TEXT_OFFSET)));
            if (hypothesis != "###" && hypothesis != "---") {
                score = SHORT(record[ASRHYPOTHESIS_SCORE_OFFSET] | (record[ASRHYPOTHESIS_SCORE_OFFSET + 1] << 8));
                m_recognizedText = hypothesis;
            }
        }
        if (vocabulary && !m_recognizedText.IsEmpty() && vocabulary->First()) {
            CString word;
            WORD index = 0;
            bool matched = false;
            while (vocabulary->Next(word)) {
                if (word == m_recognizedText) {
                    matched = true;
                    break;
                }
                ++index;
            }
            if (matched) {
                m_wordIndex = index;
                m_wordRecognized = 1;
                break;
            }
        }
    }
    AsrResultFree(data);

    if (score < 0)
        score = 0;
    m_rawScore = short(score);
    if (!m_karaokeMode) {
        m_note = ClassicNote(score);
        LH_TRACE("Classique_Reco %s Note %2d", m_recognizedText.GetString(), int(m_note));
        if (m_pListener)
            m_pListener->OnWordRecognized(m_wordIndex);
    } else {
        m_note = KaraokeNote(score);
        m_karaokeMode = FALSE;
        LH_TRACE("Karaoke_Reco %s Note = %2d", m_recognizedText.GetString(), int(m_note));
    }
    return 0;
}

INT32 CLernoutHauspie::ProcessSignalQuality(ASRHANDLE data)
{
    DWORD size = 0;
    INT32 code = -1;
    if (AsrResultData(data, ASRITEM_HEADER, nullptr, 0, nullptr, &size) == 0 && size >= 2) {
        std::vector<BYTE> block(size, 0);
        if (AsrResultData(data, ASRITEM_HEADER, nullptr, 0, block.data(), &size) == 0 && size >= 2)
            code = SHORT(block[0] | (block[1] << 8));
    }
    m_signalQuality = code >= 0 && code <= 5 ? kQualityNames[code] : "?????????";
    AsrResultFree(data);
    return code;
}
