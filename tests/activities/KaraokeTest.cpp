// The karaoke screen on the headless desktop: a recording captured from the headless
// microphone, muted, scored by a recognizer of the tests and stored; leaving mid-song;
// the recognizer's language; the studio's thresholds; the recordings' names.
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "../app/FakeRecognition.h"
#include "../app/ScreenTestSupport.h"
#include "activities/Karaoke.h"
#include "content/History.h"
#include "media/CtrlStoringFile.h"
#include "platform/audio/AudioDevice.h"

using namespace screentest;

namespace {

const int kGarage = 7;
const int kSeconds = 2;
// Three sentences: blocks 10..19, 21..29 and 35..50 of the timeline.
const char* const kSentences =
    "[Sentence#1]\nEnglish=One\nPhon=w V n\nPhReco=one\nStart=233\nEnd=465\nCdStart=2\nCdEnd=2\n"
    "[Sentence#2]\nEnglish=Two\nPhon=t u:\nPhReco=two\nStart=488\nEnd=697\nCdStart=2\nCdEnd=2\n"
    "[Sentence#3]\nEnglish=Three\nPhon=T r i:\nPhReco=three\nStart=813\nEnd=1185\nCdStart=2\nCdEnd=2\n";

class Karaoke : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        WriteCommonSounds();
        WriteText(File("main", "Karaoke/karaoke.ini"),
                  "[PLACE#garage]\nFILE=clip.mpg\nORIG22=song.wav\nORIGFIL22=fil.wav\nORIGREMIX22=remix.wav\n"
                  "LONGFIL11=2\nNBSTROPHES=3\nDEBREEL=0\n");
        WriteText(File("main", "Karaoke/Karaokegarage.ini"), kSentences);
        WriteWave(File("main", "Karaoke/_Sound/fil.wav"), 100);
        g_currentPlace = kGarage;
        g_history.SetChild(CChildProfile("Ann", 1, 2, 3));
        g_history.Reset();
        g_storedSpeechSize = 0;
        g_speechQuota = 30000000;
        SetGlobalRecognizer(&m_recognizer);
        m_recognizer.engine = 5;
        CCursor::Show();
    }
    void TearDown() override
    {
        delete m_karaoke;
        m_karaoke = nullptr;
        SetGlobalRecognizer(nullptr);
        HeadlessAudioReset();
        ScreenTest::TearDown();
    }

    CKaraoke* Open()
    {
        m_karaoke = new CKaraoke(nullptr, SCREEN_KARAOKE, "karaoke");
        m_karaoke->LoadScreen();
        return m_karaoke;
    }
    void Click(CImageButton* button)
    {
        m_karaoke->OnCommand(MAKEWPARAM(CImageButton::GetCommandID(), 0x202), LPARAM(button->GetId()));
    }
    // Moves the microphone on by 'samples' at 22050 Hz and hands what arrived to the screen.
    void Capture(size_t samples)
    {
        HeadlessAudioAdvance(DWORD(samples * 2));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Pump();
    }
    // Feeds the whole song and runs until the recording ends; FALSE when it never does.
    bool SingTheSong(const std::vector<short>& voice, bool cursorHidden = false)
    {
        const WAVEFORMATEX format{1, 1, 22050, 44100, 2, 16, 0};
        HeadlessAudioFeedCapture(&format, voice.data(), DWORD(voice.size() * 2));
        Click(m_karaoke->m_pBtnRecord);
        // Buffers that arrive while the cursor is hidden are kept all the same.
        if (cursorHidden)
            CCursor::Hide();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (m_karaoke->m_bRecording && std::chrono::steady_clock::now() < deadline)
            Capture(2064);
        return !m_karaoke->m_bRecording;
    }
    static std::vector<short> Voice(size_t count)
    {
        std::vector<short> v(count);
        unsigned seed = 11;
        for (short& s : v)
            s = short(rand_r(&seed) % 16001 - 8000);
        return v;
    }
    std::string RecordingPath() const { return m_dir + "/hd/_SpeechChild/garageKara_Ann123.wav"; }
    static std::vector<short> ReadSamples(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<short> samples;
        for (size_t i = 44; i + 1 < bytes.size(); i += 2)
            samples.push_back(short((unsigned char)bytes[i] | (bytes[i + 1] << 8)));
        return samples;
    }
    static long FileSize(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        return in ? long(in.tellg()) : -1;
    }

    CFakeRecognition m_recognizer;
    CKaraoke* m_karaoke = nullptr;
};

// The headless microphone: its clock moves only when the test moves it.
class KaraokeCapture : public Karaoke {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AudioSelectBackend(AUDIO_BACKEND_HEADLESS));
        HeadlessAudioReset();
        Karaoke::SetUp();
    }
    void TearDown() override
    {
        Karaoke::TearDown();
        AudioSelectBackend(AUDIO_BACKEND_DEFAULT);
    }
};

TEST_F(KaraokeCapture, ARecordingIsCapturedMutedScoredAndStored)
{
    struct Case {
        ASRHANDLE engine;
        std::vector<short> notes;
        int stored;
        bool cursorHidden;
    };
    // The mean of the sentence notes, in whole numbers; without a kit nothing is judged.
    const Case cases[] = {{5, {12, 4, 0}, 5, false}, {5, {20, 20, 20}, 20, true}, {0, {12, 4, 0}, 0, false}};
    for (const Case& c : cases) {
        g_history.Reset();
        m_recognizer.engine = c.engine;
        m_recognizer.karaokeNotes = c.notes;
        m_recognizer.calls.clear();
        Open();
        ASSERT_TRUE(m_karaoke->IsPlayable());
        const std::vector<short> voice = Voice(kSeconds * 22050 + 22050);
        ASSERT_TRUE(SingTheSong(voice, c.cursorHidden)) << "the recording never ended";
        CCursor::Show();
        EXPECT_EQ(m_karaoke->m_hWaveIn, nullptr);
        EXPECT_EQ(FileSize(RecordingPath()), 44 + kSeconds * 44100);
        EXPECT_EQ(g_history.GetKaraokeLastScore(kGarage), c.stored) << c.engine;
        EXPECT_EQ(m_recognizer.karaokeNotes.size(), c.engine ? 0u : 3u);

        // Inside the first sentence the file holds what the microphone heard, and the ring
        // the half-band decimation of it (one sample later: the ring's read lag).
        const std::vector<short> file = ReadSamples(RecordingPath());
        ASSERT_EQ(file.size(), size_t(kSeconds) * 22050);
        for (size_t i = 512 * 11; i < 512 * 19; ++i)
            ASSERT_EQ(file[i], voice[i]) << i;
        const double taps[9] = {0.00938715, -0.07065183, 0.06942827, 0.4899808, 1.0,
                                0.4899808,  0.06942827,  -0.07065183, 0.00938715};
        float gain = 0;
        for (double t : taps)
            gain += float(t);
        for (size_t block = 11; block < 19; ++block) {
            for (size_t k = 0; k < 256; ++k) {
                double acc = 0;
                for (int t = -4; t <= 4; ++t) {
                    const long i = long(block * 516 + 2 * k) + t;
                    acc += voice[size_t(i)] * taps[4 + t];
                }
                const int expected = int(acc / gain);
                ASSERT_NEAR(m_karaoke->m_pSongSamples[block * 256 + k + 1], expected, 1) << block << " " << k;
            }
        }
        // The gap between sentences 1 and 2 (block 20) is silent in its middle.
        EXPECT_EQ(file[512 * 20 + 200], 0);
        delete m_karaoke;
        m_karaoke = nullptr;
        HeadlessAudioReset();
    }
}

TEST_F(KaraokeCapture, LeavingMidSongClosesTheCaptureAndStoresNothing)
{
    enum How { kStopButton, kNavigator, kCloseButton };
    for (How how : {kStopButton, kNavigator, kCloseButton}) {
        std::remove(RecordingPath().c_str());
        g_history.Reset();
        m_recognizer.karaokeNotes = {15, 15, 15};
        Open();
        const WAVEFORMATEX format{1, 1, 22050, 44100, 2, 16, 0};
        const std::vector<short> voice = Voice(22050);
        HeadlessAudioFeedCapture(&format, voice.data(), DWORD(voice.size() * 2));
        Click(m_karaoke->m_pBtnRecord);
        ASSERT_NE(m_karaoke->m_hWaveIn, nullptr) << how;
        EXPECT_FALSE(g_directSound.IsConnected()) << "no button sound is recorded";
        for (int i = 0; i < 10; ++i)
            Capture(2064);
        if (how == kStopButton)
            Click(m_karaoke->m_pBtnStop);
        else if (how == kNavigator)
            m_karaoke->StopAll(1);
        if (how != kCloseButton) {
            EXPECT_EQ(m_karaoke->m_hWaveIn, nullptr) << how;
            EXPECT_FALSE(m_karaoke->m_bRecording) << how;
            EXPECT_TRUE(g_directSound.IsConnected()) << how;
        }
        delete m_karaoke;
        m_karaoke = nullptr;
        // Buffers handed back at the close must not reach a screen that is gone.
        Capture(2064);
        EXPECT_EQ(g_history.GetKaraokeLastScore(kGarage), 0) << how;
        // Stop writes what was sung, at the song's length; leaving writes nothing.
        EXPECT_EQ(FileSize(RecordingPath()), how == kStopButton ? 44 + kSeconds * 44100 : -1) << how;
        ConnectDirectSound();
        HeadlessAudioReset();
    }
}

TEST_F(Karaoke, AnAmericanSettingIsBritishInsideAndRestoredAfter)
{
    struct Case {
        int configured;
        std::vector<int> calls;
    };
    const Case cases[] = {{1, {0, 1}}, {0, {}}};
    for (const Case& c : cases) {
        m_recognizer.SetConfiguredLanguage(c.configured);
        m_recognizer.languages.clear();
        Open();
        delete m_karaoke;
        m_karaoke = nullptr;
        EXPECT_EQ(m_recognizer.languages, c.calls) << c.configured;
        EXPECT_EQ(m_recognizer.currentLanguage, c.configured);
    }
}

TEST_F(Karaoke, AnInvalidSongRefusesEverySongCommand)
{
    WriteText(File("main", "Karaoke/karaoke.ini"), "[PLACE#garage]\nLONGFIL11=2\nNBSTROPHES=0\n");
    Open();
    EXPECT_FALSE(m_karaoke->IsPlayable());
    for (CImageButton* button : {m_karaoke->m_pBtnPlay, m_karaoke->m_pBtnRecord, m_karaoke->m_pBtnListen,
                                 m_karaoke->m_pBtnStudio}) {
        Click(button);
        EXPECT_FALSE(m_karaoke->m_bPlaying || m_karaoke->m_bRecording || m_karaoke->m_bListening ||
                     m_karaoke->m_bStudioMode);
        EXPECT_EQ(m_karaoke->m_hWaveIn, nullptr);
    }
}

TEST_F(Karaoke, StudioRecordingsAreStoredFromEightAndPraisedFromEleven)
{
    WriteWave(File("main", "Karaoke/_SpeechTeach/garageSO1.wav"), 200);
    struct Case {
        short note;
        int stored;
        bool good;
    };
    const Case cases[] = {{7, 0, false}, {8, 8, false}, {10, 10, false}, {11, 11, true}, {19, 19, true}};
    Open();
    Click(m_karaoke->m_pBtnStudio);
    ASSERT_TRUE(m_karaoke->m_bStudioMode);
    for (const Case& c : cases) {
        g_history.Reset();
        m_recognizer.karaokeNotes.clear();
        // The child's answer comes while the turn listens.
        PostAction([this, c] { m_recognizer.Answer(0, c.note); });
        m_karaoke->m_bStudioRecordBusy = FALSE;
        Click(m_karaoke->m_pBtnStudioRecord);
        EXPECT_EQ(g_history.GetKaraokeLastScore(kGarage), c.stored) << c.note;
        EXPECT_TRUE(m_karaoke->m_bGaugePending);
        // The same answer in a feedback turn of its own: good from 11.
        PostAction([this, c] { m_recognizer.Answer(0, c.note); });
        BYTE stop = 0;
        EXPECT_EQ(bool(m_karaoke->ListenWithFeedback("one", stop, 9000)), c.good) << c.note;
    }
}

TEST_F(Karaoke, TheFilteredSongIsTheHardDiskCopyWhenThereIsOne)
{
    // The content holds fil.wav (SetUp). A copy on the hard disk is taken first, and
    // neither counts again against the recordings.
    Open();
    EXPECT_NE(std::string(LPCSTR(m_karaoke->m_strFilteredWave)).find("Karaoke"), std::string::npos);
    delete m_karaoke;
    m_karaoke = nullptr;
    WriteWave(File("hd", "_SpeechChild/fil.wav"), 50);
    g_storedSpeechSize = 1234;
    Open();
    const std::string used = LPCSTR(m_karaoke->m_strFilteredWave);
    EXPECT_NE(used.find("_SpeechChild"), std::string::npos) << used;
    EXPECT_EQ(g_storedSpeechSize, 1234u);
}

TEST_F(Karaoke, AProgressFileBodyOutsideTheSixBodiesShowsTheFirst)
{
    for (const char* name : {"Body1", "Body3", "Head", "Accessory"})
        WritePicture(File("hd", std::string("Identification/_Image/") + name + ".bmp"), 40, 60, RGB(200, 40, 40));
    struct Case {
        BYTE body;
        bool shown;
    };
    // Body 2 is "Body3"; 5 is "Body6", which this folder lacks; 9 and 255 come from no menu.
    const Case cases[] = {{2, true}, {5, false}, {9, true}, {255, true}};
    for (const Case& c : cases) {
        g_history.SetChild(CChildProfile("Ann", c.body, 1, 2));
        Open();
        EXPECT_EQ(m_karaoke->m_imgBody.IsOpen(), c.shown) << int(c.body);
        delete m_karaoke;
        m_karaoke = nullptr;
    }
}

TEST_F(Karaoke, AnEmptyOrMissingTeacherLineDrawsAndPlaysNothing)
{
    // Sentence 1 has an empty recording (a header and no sample), sentence 2 none at all.
    WriteWave(File("main", "Karaoke/_SpeechTeach/garageSO1.wav"), 0);
    Open();
    Click(m_karaoke->m_pBtnStudio);
    ASSERT_TRUE(m_karaoke->m_bStudioMode);
    EXPECT_EQ(m_karaoke->m_dwSentenceMs, 0u);
    EXPECT_FALSE(IsSpeechPlaying());
    Click(m_karaoke->m_pBtnStudioForward);
    EXPECT_EQ(m_karaoke->m_nStudioSentence, 1);
    EXPECT_EQ(m_karaoke->m_dwSentenceMs, 0u);
    EXPECT_FALSE(IsSpeechPlaying());
    // The last sentence has no next one; the first none before it.
    Click(m_karaoke->m_pBtnStudioForward);
    Click(m_karaoke->m_pBtnStudioForward);
    EXPECT_EQ(m_karaoke->m_nStudioSentence, 2);
    Click(m_karaoke->m_pBtnStudioStop);
    EXPECT_FALSE(m_karaoke->m_bStudioMode);
    EXPECT_EQ(m_recognizer.calls.back(), "Undefine");
}

TEST_F(Karaoke, RecordingsCarryTheChildsFileNameAndTheSentenceNumber)
{
    Open();
    struct Case {
        int index;
        const char* teacher;
        const char* child;
    };
    const Case cases[] = {{0, "garageSO1", "garageKaraSC1_Ann123"}, {9, "garageSO10", "garageKaraSC10_Ann123"}};
    for (const Case& c : cases) {
        const std::string teacher = LPCSTR(m_karaoke->GetTeacherSentenceFile(c.index));
        const std::string child = LPCSTR(m_karaoke->GetChildSentenceFile(c.index));
        EXPECT_EQ(teacher.substr(teacher.size() - std::string(c.teacher).size()), c.teacher);
        EXPECT_NE(teacher.find("_SpeechTeach"), std::string::npos);
        EXPECT_EQ(child.substr(child.size() - std::string(c.child).size()), c.child);
        EXPECT_NE(child.find("_SpeechChild"), std::string::npos);
    }
    // A child whose name would leave the folder keeps its recordings inside it.
    g_history.SetChild(CChildProfile("..\\..\\x", 0, 0, 0));
    const std::string escaped = LPCSTR(m_karaoke->GetRecordingFile());
    EXPECT_EQ(escaped.find(".."), std::string::npos) << escaped;
}

}  // namespace
