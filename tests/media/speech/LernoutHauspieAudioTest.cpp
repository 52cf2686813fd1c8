// The recognizer's capture through wave input on the headless microphone: buffers go
// round, arrive in order, never leak from one turn into the next, and the utterance is
// saved as a RIFF WAVE file under the recordings quota.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SpeechTestSupport.h"
#include "display/Medium.h"
#include "media/CtrlStoringFile.h"

using namespace speechtest;

namespace {

uint32_t Dword(const std::string& bytes, size_t at)
{
    uint32_t v;
    memcpy(&v, bytes.data() + at, 4);
    return v;
}

uint16_t Word(const std::string& bytes, size_t at)
{
    uint16_t v;
    memcpy(&v, bytes.data() + at, 2);
    return v;
}

// A tone no speech contains, to tell one turn's sound from another's.
std::vector<int16_t> Tone(size_t samples)
{
    std::vector<int16_t> tone(samples);
    for (size_t i = 0; i < samples; ++i)
        tone[i] = int16_t(12000 * std::sin(2 * 3.14159265358979 * 1000.0 * double(i) / 11025.0));
    return tone;
}

// When the engine hears speech it lets many buffers arrive before it returns, as a
// listener that pumps messages would.
class CPumpingListener : public CRecognitionListener {
public:
    explicit CPumpingListener(CHeadlessCapture& capture) : m_capture(capture) {}
    void OnEngineRunning() override
    {
        if (m_done)
            return;
        m_done = true;
        for (int i = 0; i < 60; ++i) {
            m_capture.Advance();
            CTestMainWindow::PumpUntil(CTestMainWindow::Buffers() + 1);
        }
    }
    bool m_done = false;

private:
    CHeadlessCapture& m_capture;
};

class LernoutHauspieAudio : public CConnectedRecognizerTest {
protected:
    void SetUp() override
    {
        CConnectedRecognizerTest::SetUp();
        m_speech = Speak(m_files.Path(), "en-gb", "elephant");
        ASSERT_FALSE(m_speech.empty());
        g_storedSpeechSize = 0;
        g_speechQuota = 50000000;
    }

    // A turn that listens for 'steps' buffers of 'heard', whatever the recognizer hears.
    void Listen(const std::vector<int16_t>& heard, DWORD steps, const char* recordName = nullptr)
    {
        CRecognitionVocabulary words("Turn");
        words.Add("elephant");
        ASSERT_TRUE(m_recognizer->Define(&words, nullptr));
        ASSERT_TRUE(m_recognizer->Enable(&words));
        if (recordName)
            m_recognizer->SetRecordFile(RecordPath(recordName));
        ASSERT_TRUE(m_recognizer->StartListening());
        CHeadlessCapture::Feed(heard);
        for (DWORD i = 0; i < steps; ++i)
            m_capture.Step();
        EXPECT_TRUE(m_recognizer->StopListening());
        m_recognizer->Disable(&words);
        m_recognizer->Undefine(&words);
        m_recognizer->ClearRecordFile();
        HeadlessAudioReset();
    }
    CString RecordPath(const char* name) const { return CString(WinPathFromHost(m_files / name).c_str()); }

    CTempFolder m_files{"speech-audio"};
    std::vector<int16_t> m_speech;
};

}  // namespace

TEST_F(LernoutHauspieAudio, BuffersGoRoundAndTheUtteranceIsSavedInOrder)
{
    const std::vector<int16_t> heard = WithSilence(m_speech, 11025, 3 * 11025);
    // 150 buffers: each of the 50 goes round three times.
    const DWORD steps = 150;
    ASSERT_GT(heard.size(), steps * CHeadlessCapture::kStepSamples);
    Listen(heard, steps, "take");
    EXPECT_EQ(CTestMainWindow::Buffers(), long(steps));

    const std::string file = ReadFileBytes(m_files / "take.wav");
    ASSERT_GT(file.size(), 44u);
    EXPECT_EQ(file.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(Dword(file, 4), file.size() - 8);
    EXPECT_EQ(file.compare(8, 8, "WAVEfmt "), 0);
    EXPECT_EQ(Dword(file, 16), 16u);
    EXPECT_EQ(Word(file, 20), 1);       // PCM
    EXPECT_EQ(Word(file, 22), 1);       // mono
    EXPECT_EQ(Dword(file, 24), 11025u);
    EXPECT_EQ(Dword(file, 28), 22050u);
    EXPECT_EQ(Word(file, 32), 2);
    EXPECT_EQ(Word(file, 34), 16);
    EXPECT_EQ(file.compare(36, 4, "data"), 0);
    EXPECT_EQ(Dword(file, 40), file.size() - 44);
    EXPECT_EQ(g_storedSpeechSize, file.size());

    // The saved samples are one stretch of what was heard, holding the whole word.
    const std::vector<int16_t> saved = ReadWaveSamples(m_files / "take.wav");
    size_t at = 0;
    ASSERT_TRUE(IsContiguousPart(saved, heard, at));
    EXPECT_LE(at, 11025u);
    EXPECT_GE(at + saved.size(), 11025u + m_speech.size());
}

TEST_F(LernoutHauspieAudio, ReplacingARecordingCountsOnlyTheNewFile)
{
    const std::vector<int16_t> heard = WithSilence(m_speech, 11025, 3 * 11025);
    Listen(heard, 120, "take");
    const size_t first = ReadFileBytes(m_files / "take.wav").size();
    ASSERT_GT(first, 44u);
    Listen(heard, 140, "take");
    const size_t second = ReadFileBytes(m_files / "take.wav").size();
    ASSERT_GT(second, 44u);
    EXPECT_EQ(g_storedSpeechSize, second);
}

TEST_F(LernoutHauspieAudio, BuffersOfAClosedTurnNeverReachTheNext)
{
    // The first turn hears a tone; its last buffers are still posted when it stops.
    CRecognitionVocabulary words("Turn");
    words.Add("elephant");
    ASSERT_TRUE(m_recognizer->Define(&words, nullptr));
    ASSERT_TRUE(m_recognizer->Enable(&words));
    ASSERT_TRUE(m_recognizer->StartListening());
    CHeadlessCapture::Feed(Tone(11025));
    for (int i = 0; i < 20; ++i)
        m_capture.Advance();
    EXPECT_TRUE(m_recognizer->StopListening());
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, m_window.Handle(), WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
    m_recognizer->Disable(&words);
    m_recognizer->Undefine(&words);
    HeadlessAudioReset();

    const long before = CTestMainWindow::Buffers();
    const std::vector<int16_t> heard = WithSilence(m_speech, 11025, 3 * 11025);
    const DWORD steps = DWORD(heard.size() / CHeadlessCapture::kStepSamples) - 20;
    Listen(heard, steps, "second");
    EXPECT_EQ(CTestMainWindow::Buffers() - before, long(steps));
    const std::vector<int16_t> saved = ReadWaveSamples(m_files / "second.wav");
    size_t at = 0;
    EXPECT_TRUE(IsContiguousPart(saved, heard, at));
}

TEST_F(LernoutHauspieAudio, SpeechFromTheFirstBufferIsSavedFromTheStartUntrimmed)
{
    const std::vector<int16_t> heard = WithSilence(m_speech, 0, 3 * 11025);
    const DWORD steps = 100;
    Listen(heard, steps, "early");
    EXPECT_TRUE(m_recognizer->HasSpeechStarted());
    const std::vector<int16_t> saved = ReadWaveSamples(m_files / "early.wav");
    size_t at = 99;
    ASSERT_TRUE(IsContiguousPart(saved, heard, at));
    EXPECT_EQ(at, 0u);
    EXPECT_EQ(saved.size(), steps * CHeadlessCapture::kStepSamples);
}

TEST_F(LernoutHauspieAudio, ATurnWithNothingHeardKeepsThePreviousRecording)
{
    const std::vector<int16_t> heard = WithSilence(m_speech, 11025, 3 * 11025);
    Listen(heard, 120, "take");
    const std::string kept = ReadFileBytes(m_files / "take.wav");
    ASSERT_GT(kept.size(), 44u);
    const ULONGLONG stored = g_storedSpeechSize;

    Listen(heard, 0, "take");
    EXPECT_EQ(ReadFileBytes(m_files / "take.wav"), kept);
    EXPECT_EQ(g_storedSpeechSize, stored);
}

TEST_F(LernoutHauspieAudio, OnlyALackOfRoomCostsTheChildsOldestRecordings)
{
    // The child's recordings: an old large one and a recent small one.
    std::filesystem::create_directories(m_files / "hd/_SpeechChild");
    CMedium::SetHardDiskPath(WinPathFromHost(m_files / "hd").c_str());
    WriteFileBytes(m_files / "hd/_SpeechChild/old.wav", std::string(300000, '\0'));
    std::filesystem::last_write_time(m_files / "hd/_SpeechChild/old.wav",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    WriteFileBytes(m_files / "hd/_SpeechChild/recent.wav", std::string(100, '\0'));
    CCtrlStoringFile().ComputeStoredSize();
    const std::vector<int16_t> heard = WithSilence(m_speech, 11025, 3 * 11025);

    // A record file in a folder that is not there: nothing is written, nothing deleted.
    Listen(heard, 120, "missing/take");
    EXPECT_FALSE(std::filesystem::exists(m_files / "missing"));
    EXPECT_TRUE(std::filesystem::exists(m_files / "hd/_SpeechChild/old.wav"));
    EXPECT_TRUE(std::filesystem::exists(m_files / "hd/_SpeechChild/recent.wav"));
    EXPECT_EQ(g_storedSpeechSize, 300100u);

    // A full disk (a name that leads to /dev/full): the oldest goes and the second try
    // writes the take where the link was.
    std::filesystem::create_symlink("/dev/full", m_files / "hd/_SpeechChild/full.wav");
    Listen(heard, 120, "hd/_SpeechChild/full");
    EXPECT_FALSE(std::filesystem::exists(m_files / "hd/_SpeechChild/old.wav"));
    EXPECT_TRUE(std::filesystem::exists(m_files / "hd/_SpeechChild/recent.wav"));
    EXPECT_FALSE(std::filesystem::is_symlink(m_files / "hd/_SpeechChild/full.wav"));
    const size_t take = ReadFileBytes(m_files / "hd/_SpeechChild/full.wav").size();
    EXPECT_GT(take, 44u);
    EXPECT_EQ(g_storedSpeechSize, 100u + take);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    CMedium::SetHardDiskPath("");
}

TEST_F(LernoutHauspieAudio, ATurnWithoutSpeechKeepsThePreviousRecording)
{
    const std::vector<int16_t> heard = WithSilence(m_speech, 11025, 3 * 11025);
    Listen(heard, 120, "take");
    const std::string kept = ReadFileBytes(m_files / "take.wav");
    ASSERT_GT(kept.size(), 44u);
    const ULONGLONG stored = g_storedSpeechSize;

    // Two seconds of faint line noise: the engine hears no speech in it.
    std::vector<int16_t> noise(2 * 11025);
    unsigned seed = 5;
    for (int16_t& sample : noise) {
        seed = seed * 1103515245u + 12345u;
        sample = int16_t(int(seed >> 16 & 31) - 16);
    }
    Listen(noise, DWORD(noise.size() / CHeadlessCapture::kStepSamples), "take");
    EXPECT_FALSE(m_recognizer->HasSpeechStarted());
    EXPECT_TRUE(ReadFileBytes(m_files / "take.wav") == kept);
    EXPECT_EQ(g_storedSpeechSize, stored);
}

TEST_F(LernoutHauspieAudio, ARecordRequestServesOneTurn)
{
    const std::vector<int16_t> heard = WithSilence(m_speech, 11025, 3 * 11025);
    CRecognitionVocabulary words("Turn");
    words.Add("elephant");
    ASSERT_TRUE(m_recognizer->Define(&words, nullptr));
    ASSERT_TRUE(m_recognizer->Enable(&words));
    m_recognizer->SetRecordFile(RecordPath("once"));
    for (int turn = 0; turn < 2; ++turn) {
        ASSERT_TRUE(m_recognizer->StartListening());
        CHeadlessCapture::Feed(heard);
        for (int i = 0; i < 120; ++i)
            m_capture.Step();
        EXPECT_TRUE(m_recognizer->StopListening());
        HeadlessAudioReset();
        if (turn == 0)
            std::filesystem::remove(m_files / "once.wav");
    }
    m_recognizer->Disable(&words);
    m_recognizer->Undefine(&words);
    // The name is used up by the first turn; the second writes nowhere.
    EXPECT_FALSE(std::filesystem::exists(m_files / "once.wav"));
    EXPECT_FALSE(std::filesystem::exists(".wav"));
    EXPECT_FALSE(std::filesystem::exists("toviWave.wav"));
}

TEST_F(LernoutHauspieAudio, BuffersArrivingWhileBusyGoBackToTheDriver)
{
    CPumpingListener listener(m_capture);
    m_recognizer->SetListener(&listener);
    CRecognitionVocabulary words("Turn");
    words.Add("elephant");
    ASSERT_TRUE(m_recognizer->Define(&words, nullptr));
    ASSERT_TRUE(m_recognizer->Enable(&words));
    ASSERT_TRUE(m_recognizer->StartListening());
    CHeadlessCapture::Feed(WithSilence(m_speech, 11025, 6 * 11025));
    for (int i = 0; i < 100 && !listener.m_done; ++i)
        m_capture.Step();
    ASSERT_TRUE(listener.m_done);
    // More than all 50 buffers came in while the recognizer was busy; all of them still go
    // round: 100 ms of sound at once fills five.
    const long before = CTestMainWindow::Buffers();
    for (int i = 1; i <= 10; ++i) {
        for (int k = 0; k < 5; ++k)
            m_capture.Advance();
        CTestMainWindow::PumpUntil(before + 5 * i);
    }
    EXPECT_EQ(CTestMainWindow::Buffers() - before, 50);
    EXPECT_TRUE(m_recognizer->StopListening());
    m_recognizer->SetListener(nullptr);
    m_recognizer->Disable(&words);
    m_recognizer->Undefine(&words);
}
