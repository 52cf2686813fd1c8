// The speech-kit recognizer: its note scales, the kit's installation it prepares, the
// contexts it defines, and what it does without a kit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "SpeechTestSupport.h"
#include "media/LernoutHauspie.h"
#include "platform/win/Registry.h"

using namespace speechtest;

namespace {

struct ScoreCase {
    int raw;
    short note;
};

// Every boundary of the classic table: up to 100 -> 4, 101..3000 -> 6, ..5400 -> 8,
// ..6220 -> 10, ..7040 -> 12, ..7860 -> 14, ..8680 -> 16, ..9500 -> 18, ..10000 -> 20.
const ScoreCase kClassic[] = {
    {-5, 4},    {0, 4},     {100, 4},   {101, 6},   {3000, 6},  {3001, 8},   {5400, 8},
    {5401, 10}, {6220, 10}, {6221, 12}, {7040, 12}, {7041, 14}, {7860, 14},  {7861, 16},
    {8680, 16}, {8681, 18}, {9500, 18}, {9501, 20}, {10000, 20}, {10001, 20}, {32767, 20},
};

// Karaoke: s <= 10 -> 2; s > 8000 -> 20; s <= 4000 -> 4 + trunc((s - 11) x 7.999 / 3989);
// else 12 + trunc((s - 4001) x 7.999 / 3999). Interior values worked out by hand:
// 2000 -> 4 + trunc(3.988) = 7, 2006 -> 4 + trunc(4.000) = 8, 6000 -> 12 + trunc(3.998) = 15.
const ScoreCase kKaraoke[] = {
    {-1, 2},    {0, 2},     {10, 2},    {11, 4},    {2000, 7},  {2006, 8},   {4000, 11},
    {4001, 12}, {6000, 15}, {8000, 19}, {8001, 20}, {10000, 20},
};

}  // namespace

TEST(LernoutHauspieScale, ClassicNotesAtEveryBoundary)
{
    for (const ScoreCase& c : kClassic)
        EXPECT_EQ(CLernoutHauspie::ClassicNote(c.raw), c.note) << c.raw;
}

TEST(LernoutHauspieScale, KaraokeNotesAtEveryBoundary)
{
    for (const ScoreCase& c : kKaraoke)
        EXPECT_EQ(CLernoutHauspie::KaraokeNote(c.raw), c.note) << c.raw;
}

TEST(LernoutHauspieScale, NoteElevenNeedsARawScoreAbove6220)
{
    // The games accept from note 11: a raw score of 6220 does not reach it, 6221 does.
    EXPECT_LT(CLernoutHauspie::ClassicNote(6220), 11);
    EXPECT_GE(CLernoutHauspie::ClassicNote(6221), 11);
}

// Without the kit's library the recognizer stays usable as an object and every
// operation says that it failed.
TEST(LernoutHauspieWithoutKit, ConnectAndEveryOperationFail)
{
    CRegistryRoot registry;
    CTempFolder program("speech-nokit");
    ASSERT_TRUE(AudioSelectBackend(AUDIO_BACKEND_HEADLESS));
    CTestMainWindow window;
    CTestRecognizer recognizer(program.Win());
    SetGlobalRecognizer(&recognizer);
    EXPECT_FALSE(recognizer.Connect("Tovi", window.Handle(), 1964, 0));

    CRecognitionVocabulary words("Words");
    words.Add("cat");
    EXPECT_FALSE(recognizer.Define(&words, nullptr));
    EXPECT_FALSE(recognizer.Enable(&words));
    EXPECT_FALSE(recognizer.SetActiveWords("cat"));
    EXPECT_FALSE(recognizer.SetTolerance(100));
    EXPECT_FALSE(recognizer.SetAccuracy(50));
    EXPECT_FALSE(recognizer.SetReacTime(500));
    recognizer.Init();
    EXPECT_FALSE(recognizer.StartListening());
    EXPECT_FALSE(recognizer.IsListening());
    CHeadlessCapture capture;
    for (int i = 0; i < 10; ++i)
        capture.Advance();
    CTestMainWindow::PumpUntil(0);
    EXPECT_EQ(CTestMainWindow::Buffers(), 0);
    EXPECT_FALSE(recognizer.HasResult());
    EXPECT_EQ(recognizer.GetWordIndex(), 0xFFFF);
    EXPECT_FALSE(recognizer.Undefine(&words));
    EXPECT_FALSE(recognizer.Disconnect());
}

class LernoutHauspie : public CConnectedRecognizerTest {
protected:
    std::string Database() const { return ReadFileBytes(m_program / "Asr1600/Mic1600/speechkit.db"); }
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(LernoutHauspie, ConnectWritesTheKitsIniAndPointsTheRegistryAtTheProgram)
{
    const std::string ini = ReadFileBytes(m_program / "Asr1600/asrapi.ini");
    const std::string folder = std::string(m_program.Win() + "Asr1600\\Mic1600");
    EXPECT_NE(ini.find("[Databases]"), std::string::npos);
    EXPECT_NE(ini.find("NbrOfDatabases=1"), std::string::npos);
    EXPECT_NE(ini.find("DBDir1Name=ASR1600 - Office"), std::string::npos);
    EXPECT_NE(ini.find("DBDir1=" + folder), std::string::npos);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\L&H\\ASR\\V3.1.3", 0, KEY_READ, &key), ERROR_SUCCESS);
    char value[512] = {};
    DWORD size = sizeof(value) - 1;
    EXPECT_EQ(RegQueryValueExA(key, "directory", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(std::string(value), std::string(m_program.Win() + "Asr1600\\"));

    // Shut-down unbinds the kit and gives the values back: this one had none before.
    m_recognizer->Disconnect();
    m_recognizer.reset();
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\L&H\\ASR\\V3.1.3", 0, KEY_READ, &key), ERROR_SUCCESS);
    size = sizeof(value);
    EXPECT_NE(RegQueryValueExA(key, "directory.backup", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_FALSE(IsAsrApiBound());
}

TEST_F(LernoutHauspie, ARightIniIsLeftAloneAndAWrongOneRewritten)
{
    const std::string path = m_program / "Asr1600/asrapi.ini";
    const std::string right = ReadFileBytes(path);
    m_recognizer.reset();

    // Right already: a comment of the installer's survives.
    WriteFileBytes(path, "; kept\r\n" + right);
    auto second = std::make_unique<CTestRecognizer>(m_program.Win());
    SetGlobalRecognizer(second.get());
    ASSERT_TRUE(second->Connect("Tovi", m_window.Handle(), 1964, 0));
    second.reset();
    EXPECT_EQ(ReadFileBytes(path), "; kept\r\n" + right);

    // Naming another folder, and read-only: rewritten.
    WriteFileBytes(path, "[Databases]\r\nNbrOfDatabases=1\r\nDBDir1Name=ASR1600 - Office\r\nDBDir1=C:\\Elsewhere\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    auto third = std::make_unique<CTestRecognizer>(m_program.Win());
    SetGlobalRecognizer(third.get());
    ASSERT_TRUE(third->Connect("Tovi", m_window.Handle(), 1964, 1));
    third.reset();
    const std::string rewritten = ReadFileBytes(path);
    EXPECT_NE(rewritten.find("DBDir1=" + std::string(m_program.Win() + "Asr1600\\Mic1600")), std::string::npos);
    EXPECT_EQ(rewritten.find("Elsewhere"), std::string::npos);
}

TEST_F(LernoutHauspie, DefineEnableUndefine)
{
    CRecognitionVocabulary words("Animals");
    for (const char* w : {"cat", "dog", "cat"})
        words.Add(w);
    EXPECT_FALSE(m_recognizer->IsDefined(&words));
    ASSERT_TRUE(m_recognizer->Define(&words, nullptr));
    EXPECT_TRUE(m_recognizer->IsDefined(&words));
    // The duplicate became one word of the context.
    const std::string db = Database();
    EXPECT_EQ(Count(db, "\tAnimals\tWord\tcat\t"), 1u);
    EXPECT_EQ(Count(db, "\tAnimals\tWord\tdog\t"), 1u);
    EXPECT_TRUE(m_recognizer->Enable(&words));
    EXPECT_TRUE(m_recognizer->SetActiveWords("dog"));
    EXPECT_FALSE(m_recognizer->SetActiveWords("horse"));
    // Defined already: refused without touching the context.
    EXPECT_FALSE(m_recognizer->Define(&words, nullptr));
    EXPECT_TRUE(m_recognizer->Disable(&words));
    EXPECT_TRUE(m_recognizer->Undefine(&words));
    EXPECT_FALSE(m_recognizer->IsDefined(&words));
    EXPECT_FALSE(m_recognizer->Undefine(&words));

    CRecognitionVocabulary empty("Empty");
    EXPECT_FALSE(m_recognizer->Define(&empty, nullptr));
    EXPECT_FALSE(m_recognizer->IsDefined(&empty));

    // A context the kit will not create: nothing is opened or added.
    CRecognitionVocabulary unnamed("");
    unnamed.Add("cat");
    EXPECT_FALSE(m_recognizer->Define(&unnamed, nullptr));
}

TEST_F(LernoutHauspie, TranscriptionsGoWithTheirWordsFirstOneWinning)
{
    CRecognitionVocabulary words("Said"), transcriptions("SaidPhon");
    for (const char* w : {"tomato", "potato", "tomato"})
        words.Add(w);
    for (const char* t : {"t @ m A: t @U", "p @ t eI t @U", "t @ m eI t @U"})
        transcriptions.Add(t);
    ASSERT_TRUE(m_recognizer->Define(&words, &transcriptions));
    const std::string db = Database();
    EXPECT_EQ(Count(db, "\tSaid\tWord\ttomato\t"), 1u);
    EXPECT_NE(db.find("t @ m A: t @U"), std::string::npos);
    EXPECT_EQ(db.find("t @ m eI t @U"), std::string::npos);
    EXPECT_TRUE(m_recognizer->Undefine(&words));
}

TEST_F(LernoutHauspie, AFailedWordRemovesItsContextSoTheNextDefinitionWorks)
{
    CRecognitionVocabulary words("Game");
    words.Add("cat");
    words.Add("!!");  // nothing that can be said
    EXPECT_FALSE(m_recognizer->Define(&words, nullptr));
    EXPECT_FALSE(m_recognizer->IsDefined(&words));
    EXPECT_EQ(Database().find("\tGame\t"), std::string::npos);

    words.RemoveAll();
    words.Add("cat");
    EXPECT_TRUE(m_recognizer->Define(&words, nullptr));
    EXPECT_TRUE(m_recognizer->Undefine(&words));
}

TEST_F(LernoutHauspie, EngineSettingsAreSentAsTheirEngineValues)
{
    struct Case {
        short tolerance, toleranceSent, accuracy, accuracySent, reaction;
    };
    // Tolerance x 1.5 truncated, accuracy x 39 + 100, the reaction time as it is.
    const Case cases[] = {{100, 150, 50, 2050, 500}, {33, 49, 0, 100, 150}, {1, 1, 1, 139, 3000}};
    for (const Case& c : cases) {
        EXPECT_TRUE(m_recognizer->SetTolerance(c.tolerance));
        EXPECT_TRUE(m_recognizer->SetAccuracy(c.accuracy));
        EXPECT_TRUE(m_recognizer->SetReacTime(c.reaction));
        EXPECT_EQ(m_recognizer->Tolerance(), c.toleranceSent);
        EXPECT_EQ(m_recognizer->Accuracy(), c.accuracySent);
        EXPECT_EQ(m_recognizer->ReactionTime(), c.reaction);
    }
    ASRHANDLE engine = 0;
    EXPECT_EQ(m_recognizer->GetEngineHandle(engine), &engine);
    EXPECT_NE(engine, 0u);
}

TEST_F(LernoutHauspie, SetLanguageOnlyWhenItChanges)
{
    ASRHANDLE before = 0, after = 0;
    m_recognizer->GetEngineHandle(before);
    EXPECT_FALSE(m_recognizer->SetLanguage(0));
    m_recognizer->GetEngineHandle(after);
    EXPECT_EQ(before, after);
    EXPECT_TRUE(m_recognizer->SetLanguage(1));
    EXPECT_EQ(m_recognizer->GetLanguage(), 0);  // the configured language stays
    EXPECT_FALSE(m_recognizer->SetLanguage(1));
    m_recognizer->Init();
    CRecognitionVocabulary words("Words");
    words.Add("tomato");
    ASSERT_TRUE(m_recognizer->Define(&words, nullptr));
    // Defined for the American user now.
    EXPECT_NE(Database().find("C\tUS\tWords\tAmerican English"), std::string::npos);
    EXPECT_TRUE(m_recognizer->Undefine(&words));
    EXPECT_TRUE(m_recognizer->SetLanguage(0));
}

TEST_F(LernoutHauspie, DisconnectTwiceOnlyTheFirstDoesAnything)
{
    EXPECT_TRUE(m_recognizer->Disconnect());
    EXPECT_FALSE(m_recognizer->Disconnect());
}
