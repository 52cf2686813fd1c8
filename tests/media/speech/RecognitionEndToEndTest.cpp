// Recognition through the program's own path: words spoken by espeak-ng in a British and
// an American voice, made 11,025 Hz mono by sox, played into the headless microphone,
// captured by wave input, handed over through the main window's queue, recognized by the
// kit and judged as the games judge them (one expected word; the turn ends at the
// recognizer's result or after 5 s; accepted when the index is 0 and the note at least 11).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "SpeechTestSupport.h"
#include "media/DirectSoundCapture.h"
#include "platform/ui/Desktop.h"

using namespace speechtest;

namespace {

const char* const kWords[] = {"red",  "blue",  "green", "yellow", "orange", "cat", "dog",
                              "pig",  "horse", "fish",  "apple",  "house",  "car", "ball",
                              "tree", "25",    "7",     "A",      "B",      "H"};
const int kWordCount = sizeof kWords / sizeof kWords[0];

struct Rates {
    int trials = 0;
    int accepted = 0;
    int refused = 0;
};

class RecognitionEndToEnd : public CConnectedRecognizerTest {
protected:
    // Every word said twice (plain, then slower and higher): once when it is expected,
    // once while another word of the list is expected.
    Rates Measure(const char* voice)
    {
        const char* const variants[] = {"", "-s 140 -p 70"};
        Rates rates;
        for (int v = 0; v < 2; ++v) {
            for (int i = 0; i < kWordCount; ++i) {
                const std::vector<int16_t> speech = Speak(m_files.Path(), voice, kWords[i], variants[v]);
                EXPECT_FALSE(speech.empty()) << kWords[i];
                const std::vector<int16_t> heard = WithSilence(speech, 5512, 2 * 11025, uint32_t(i * 7 + v));
                ++rates.trials;
                const Turn right = ListenForWord(kWords[i], heard);
                rates.accepted += Accepted(right);
                const char* other = kWords[(i + 1 + 3 * v) % kWordCount];
                const Turn wrong = ListenForWord(other, heard);
                rates.refused += !Accepted(wrong);
                if (!Accepted(right) || Accepted(wrong))
                    printf("  %s \"%s\"%s: as itself index %d note %d (raw %d); as \"%s\" index %d note %d (raw %d)\n",
                           voice, kWords[i], v ? " slow, high" : "", short(right.index), right.note, right.raw,
                           other, short(wrong.index), wrong.note, wrong.raw);
            }
        }
        printf("%s: right word accepted %d of %d, other word refused %d of %d\n", voice, rates.accepted,
               rates.trials, rates.refused, rates.trials);
        return rates;
    }

    CTempFolder m_files{"speech-e2e"};
};

class AmericanRecognitionEndToEnd : public RecognitionEndToEnd {
protected:
    int Language() const override { return 1; }
};

}  // namespace

// The right word must pass 9 times in 10, and another word said instead be refused 9
// times in 10, though it is the only word listened for.
static void ExpectRates(const Rates& rates)
{
    EXPECT_GE(rates.accepted * 10, rates.trials * 9);
    EXPECT_GE(rates.refused * 10, rates.trials * 9);
}

TEST_F(RecognitionEndToEnd, BritishWordsRightOnesPassOthersAreRefused)
{
    ExpectRates(Measure("en-gb"));
}

TEST_F(AmericanRecognitionEndToEnd, AmericanWordsRightOnesPassOthersAreRefused)
{
    ExpectRates(Measure("en-us"));
}

TEST_F(RecognitionEndToEnd, SilenceGivesNoResultAndTheTurnTimesOut)
{
    const Turn turn = ListenForWord("cat", WithSilence({}, 0, 11025 * 6), 5000);
    EXPECT_FALSE(turn.hasResult);
    EXPECT_FALSE(Accepted(turn));
}

TEST_F(RecognitionEndToEnd, TheReactionTimeSurvivesALanguageSwitch)
{
    const std::vector<int16_t> heard = WithSilence(Speak(m_files.Path(), "en-gb", "apple"), 5512, 4 * 11025);
    // Three seconds of silence must pass before the answer counts as said; 2 s of
    // listening are not enough, in the new language's engine too.
    m_recognizer->SetReacTime(3000);
    ASSERT_TRUE(m_recognizer->SetLanguage(1));
    ASSERT_TRUE(m_recognizer->SetLanguage(0));
    m_recognizer->Init();
    EXPECT_FALSE(ListenForWord("apple", heard, 2000).hasResult);
    m_recognizer->SetReacTime(500);
    EXPECT_TRUE(ListenForWord("apple", heard, 2000).hasResult);
}

TEST_F(RecognitionEndToEnd, ATranscriptionGivenByTheGameIsUsed)
{
    const std::vector<int16_t> heard = WithSilence(Speak(m_files.Path(), "en-gb", "banana"), 5512, 2 * 11025);
    // A made-up word that only its transcription tells how to say.
    EXPECT_TRUE(Accepted(ListenForWord("zorbu", heard, 5000, "b @ n A: n @")));
    // And only the word it tells of.
    EXPECT_FALSE(Accepted(ListenForWord("zorbu", heard, 5000, "tS i: z")));
}

// The karaoke's use of the kit: a whole sentence handed over at once in mode 0, recognized
// at the end-of-audio call, scored on the karaoke scale for one result.
TEST_F(RecognitionEndToEnd, ASentenceIsRecognizedAtTheEndOfTheAudioOnTheKaraokeScale)
{
    const char* const sentences[] = {"the cat sat on the mat", "my house has a red door"};
    CRecognitionVocabulary words("Song");
    for (const char* s : sentences)
        words.Add(s);
    ASSERT_TRUE(m_recognizer->Define(&words, nullptr));
    ASSERT_TRUE(m_recognizer->Enable(&words));
    ASRHANDLE engine = 0;
    m_recognizer->GetEngineHandle(engine);
    const WAVEFORMATEX format = CHeadlessCapture::SpeechFormat();
    EXPECT_EQ(AsrRecSetMode(engine, ASRMODE_WHOLE_AUDIO, 0), ASR_SUCCESS);
    EXPECT_EQ(AsrRecAcqOpen(engine, &format, 1), ASR_SUCCESS);
    ASSERT_NE(GetAsrEntry(55), nullptr);

    short notes[2][2] = {};
    for (int said = 0; said < 2; ++said) {
        const std::vector<int16_t> heard = WithSilence(Speak(m_files.Path(), "en-gb", sentences[said]), 2205, 2205);
        for (int expected = 0; expected < 2; ++expected) {
            m_recognizer->SetKaraokeMode(TRUE);
            EXPECT_TRUE(m_recognizer->SetActiveWords(sentences[expected]));
            EXPECT_EQ(AsrRecStart(engine, 0, 0), ASR_SUCCESS);
            EXPECT_EQ(AsrRecAcqWaveBuffer(engine, heard.data(), DWORD(heard.size() * 2)), ASR_SUCCESS);
            EXPECT_EQ(AsrRecAcqEnd(engine), ASR_SUCCESS);
            EXPECT_FALSE(m_recognizer->GetKaraokeMode()) << "one result, scored on the karaoke scale";
            notes[said][expected] = m_recognizer->GetNote();
            EXPECT_EQ(notes[said][expected], CLernoutHauspie::KaraokeNote(m_recognizer->GetRawScore()));
            EXPECT_EQ(AsrStopRecognizer(engine), ASR_SUCCESS);
        }
    }
    printf("karaoke notes: said 0 -> %d/%d, said 1 -> %d/%d\n", notes[0][0], notes[0][1], notes[1][0], notes[1][1]);
    // The sentence sung passes; the other one scores below it.
    EXPECT_GE(notes[0][0], 12);
    EXPECT_GE(notes[1][1], 12);
    EXPECT_LT(notes[0][1], notes[0][0]);
    EXPECT_LT(notes[1][0], notes[1][1]);

    // Back to the recognizer's own capture, as the karaoke leaves the engine.
    EXPECT_EQ(AsrEndAcquisition(engine), ASR_SUCCESS);
    EXPECT_EQ(AsrRecAcqOpen(engine, &format, 0), ASR_SUCCESS);
    EXPECT_EQ(AsrRecSetMode(engine, ASRMODE_WAVE_INPUT, 0), ASR_SUCCESS);
    m_recognizer->Disable(&words);
    m_recognizer->Undefine(&words);
    const std::vector<int16_t> heard = WithSilence(Speak(m_files.Path(), "en-gb", "orange"), 5512, 2 * 11025);
    EXPECT_TRUE(Accepted(ListenForWord("orange", heard)));
}

// A DirectSound capture source instead of wave input: its timer thread copies the sound
// and the main thread feeds the kit.
TEST_F(RecognitionEndToEnd, ACaptureSourceFeedsTheKitThroughTheMainThread)
{
    // Each sound is first heard through wave input: the capture source must bring the kit
    // the same answer (the kit keeps the speaker's warp between turns and the buffers come in
    // other sizes, so the note itself may move).
    const char* const said[] = {"horse", "green"};
    std::vector<int16_t> heard[2];
    Turn wave[2];
    for (int i = 0; i < 2; ++i) {
        heard[i] = WithSilence(Speak(m_files.Path(), "en-gb", said[i]), 5512, 3 * 11025);
        wave[i] = ListenForWord(said[i], heard[i]);
        ASSERT_TRUE(wave[i].hasResult) << said[i];
        EXPECT_EQ(wave[i].index, 0) << said[i];
        HeadlessAudioReset();
    }
    EXPECT_TRUE(Accepted(wave[0]));

    HeadlessAdvanceClock(0);  // the source's timer follows the headless clock
    CDirectSoundCapture source;
    m_recognizer->SetAudioSource(&source);
    ASSERT_TRUE(source.IsOpen());

    for (int i = 0; i < 2; ++i) {
        const char* word = said[i];
        CRecognitionVocabulary words("ListenWords");
        words.Add(word);
        ASSERT_TRUE(m_recognizer->Define(&words, nullptr));
        ASSERT_TRUE(m_recognizer->Enable(&words));
        ASSERT_TRUE(m_recognizer->StartListening());
        CHeadlessCapture::Feed(heard[i]);
        for (DWORD t = 0; t < 5000 && !m_recognizer->HasResult(); t += 20) {
            m_capture.Advance();
            HeadlessAdvanceClock(20);
            CTestMainWindow::PumpUntil(0);
        }
        EXPECT_TRUE(m_recognizer->StopListening());
        EXPECT_TRUE(m_recognizer->HasResult()) << word;
        EXPECT_EQ(m_recognizer->GetWordIndex(), 0) << word;
        // Judged as through wave input: the same word, passing or not alike.
        EXPECT_EQ(m_recognizer->GetNote() >= 11, wave[i].note >= 11)
            << word << ": capture note " << m_recognizer->GetNote() << ", wave input note " << wave[i].note;
        m_recognizer->Disable(&words);
        m_recognizer->Undefine(&words);
        HeadlessAudioReset();
    }
    m_recognizer->SetAudioSource(nullptr);
    source.Close();
}

// The tool hears a WAVE file of another rate as the program would, from its own folder.
TEST(RecognizeTool, PrintsTheRecognizedWordOfAWaveFile)
{
    CRegistryRoot registry;
    CTempFolder program("speech-tool");
    ASSERT_TRUE(CopyKit(program.Path(), "asr32313.so"));
    std::filesystem::create_directories(program / "Asr1600");
    std::error_code error;
    ASSERT_TRUE(std::filesystem::copy_file(std::string(TOVI_BINARY_DIR) + "/bin/recognize", program / "recognize",
                                           error));
    const std::string raw = program / "say.wav", wave = program / "apple16k.wav";
    ASSERT_EQ(system(("espeak-ng -v en-gb -w '" + raw + "' apple 2>/dev/null").c_str()), 0);
    ASSERT_EQ(system(("sox -R '" + raw + "' -r 16000 '" + wave + "' 2>/dev/null").c_str()), 0);

    // The kit's PocketSphinx leaks a little per utterance; the leak checker of a sanitizer
    // build is told so, as in this program.
    WriteFileBytes(program / "lsan.supp", "leak:libpocketsphinx.so\nleak:libsphinxbase.so\n");
    auto run = [&](const std::string& arguments, std::string& out) {
        const std::string command = "LSAN_OPTIONS=print_suppressions=0:suppressions='" +
                                    (program / "lsan.supp") + "' '" + (program / "recognize") +
                                    "' " + arguments + " 2>&1";
        out.clear();
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return -1;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    ASSERT_EQ(run("'" + wave + "' orange apple", out), 0) << out;
    // The result line; a sanitizer build may add its own report after it.
    const size_t at = out.rfind("index=");
    ASSERT_NE(at, std::string::npos) << out;
    const std::string last = out.substr(at);
    unsigned index = 0;
    char word[64] = {};
    int score = 0, note = 0;
    ASSERT_EQ(sscanf(last.c_str(), "index=%u word=%63s raw=%d note=%d", &index, word, &score, &note), 4) << out;
    EXPECT_EQ(index, 1u);
    EXPECT_STREQ(word, "apple");
    EXPECT_EQ(note, CLernoutHauspie::ClassicNote(score));
    EXPECT_GE(note, 11);

    EXPECT_EQ(run("--us '" + wave + "' apple", out), 0) << out;
    EXPECT_NE(out.find("word=apple"), std::string::npos) << out;
    EXPECT_EQ(run("'" + (program / "missing.wav") + "' apple", out), 1);
    EXPECT_NE(out.find("missing.wav"), std::string::npos) << out;
    EXPECT_EQ(run("'" + wave + "'", out), 2);
}
