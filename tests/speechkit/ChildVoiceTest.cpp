// Voices the acoustic model never learnt from: a child's higher formants are met by the
// warp search, the speaker's factor carries over to the next turn, and a mispronounced
// sound costs in proportion. The child-like voice is an espeak-ng voice raised by sox
// (every frequency, formants with the pitch, as a shorter vocal tract does).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KitLoader.h"
#include "SpokenWords.h"
#include "speechkit/Engine.h"
#include "speechkit/Recognizer.h"

using namespace speechkit;

namespace {

class ChildVoice : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string message;
        s_recognizer = TakeRecognizer(&message).release();
        ASSERT_NE(s_recognizer, nullptr) << message;
    }
    static void TearDownTestSuite()
    {
        GiveBackRecognizer(std::unique_ptr<CRecognizer>(s_recognizer));
        s_recognizer = nullptr;
    }
    void SetUp() override
    {
        m_folder = MakeFolder();
        ASSERT_FALSE(m_folder.empty());
    }
    void TearDown() override { RemoveFolder(m_folder); }

    static std::string MakeFolder()
    {
        const char* tmp = getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/childvoice-XXXXXX";
        return mkdtemp(templ.data()) ? templ : "";
    }
    static void RemoveFolder(const std::string& folder)
    {
        unlink((folder + "/say.wav").c_str());
        unlink((folder + "/say11.wav").c_str());
        unlink((folder + "/child.wav").c_str());
        unlink((folder + "/phonemes.txt").c_str());
        rmdir(folder.c_str());
    }

    // The espeak-ng voice as it says the text, raised by 'cents' when not 0.
    std::vector<int16_t> Say(const char* voice, const char* text, int cents = 0, const char* options = "")
    {
        std::vector<int16_t> speech = Speak(m_folder, voice, text, options);
        if (cents == 0 || speech.empty())
            return Padded(speech, 2756, 2756);
        const std::string raise = "sox -R '" + m_folder + "/say11.wav' '" + m_folder + "/child.wav' pitch " +
                                  std::to_string(cents) + " 2>/dev/null";
        if (system(raise.c_str()) != 0)
            return {};
        return Padded(ReadWave(m_folder + "/child.wav"), 2756, 2756);
    }

    // espeak-ng's phonemes of a word said by the voice (read from a file: they hold quotes).
    std::vector<int16_t> SayPhonemes(const char* voice, const std::string& phonemes)
    {
        const std::string text = m_folder + "/phonemes.txt", raw = m_folder + "/say.wav", wav = m_folder + "/say11.wav";
        CKitLoader::WriteFile(text, "[[" + phonemes + "]]");
        const std::string say = std::string("espeak-ng -v ") + voice + " -f '" + text + "' -w '" + raw + "' 2>/dev/null";
        const std::string convert = "sox -R '" + raw + "' -r 11025 -b 16 -c 1 '" + wav + "' 2>/dev/null";
        unlink(wav.c_str());
        if (system(say.c_str()) != 0 || system(convert.c_str()) != 0)
            return {};
        return Padded(ReadWave(wav), 2756, 2756);
    }

    static std::vector<Candidate> Words(const std::vector<std::string>& words, Accent accent)
    {
        std::vector<Candidate> out;
        for (const auto& w : words)
            out.push_back(Candidate{w, "", accent, ""});
        s_recognizer->Prepare(out);
        return out;
    }

    static UtteranceResult Hear(const std::vector<int16_t>& audio, const std::vector<Candidate>& words,
                                double* speaker = nullptr)
    {
        return s_recognizer->Recognize(audio.data(), audio.size(), 11025, words, 150, speaker);
    }

    static int16_t ScoreOf(const UtteranceResult& r, const std::string& word)
    {
        for (const auto& h : r.hypotheses)
            if (h.text == word)
                return h.score;
        return 0;
    }

    static CRecognizer* s_recognizer;
    std::string m_folder;
};

CRecognizer* ChildVoice::s_recognizer = nullptr;

}  // namespace

TEST_F(ChildVoice, TheWarpSearchLowersAChildsFrequenciesAndLeavesAnAdultsAlone)
{
    const std::vector<Candidate> words = Words({"elephant", "butterfly", "kangaroo"}, Accent::British);
    for (const char* word : {"elephant", "butterfly"}) {
        double adult = 0, child = 0;
        const UtteranceResult a = Hear(Say("en-gb", word), words, &adult);
        // 400 cents put every frequency 26 % higher: the way back is a factor below 1.
        const UtteranceResult c = Hear(Say("en-gb", word, 400, "-p 75"), words, &child);
        EXPECT_GE(a.warp, 0.95) << word;
        EXPECT_LE(a.warp, 1.05) << word;
        EXPECT_LT(c.warp, 1.0) << word;
        EXPECT_LT(c.warp, a.warp) << word;
        EXPECT_EQ(adult, a.warp);
        EXPECT_EQ(child, c.warp);
        ASSERT_FALSE(c.hypotheses.empty());
        EXPECT_EQ(c.hypotheses.front().text, word);
    }
}

TEST_F(ChildVoice, TheSpeakersFactorIsWhereTheNextTurnStarts)
{
    EXPECT_EQ(CRecognizer::WarpFactors(0).size(), 7u);
    EXPECT_EQ(CRecognizer::WarpFactors(0).front(), kWarpLowest);
    const std::vector<double> near = CRecognizer::WarpFactors(0.85);
    ASSERT_EQ(near.size(), 3u);
    EXPECT_NEAR(near[0], 0.80, 1e-9);
    EXPECT_NEAR(near[2], 0.90, 1e-9);
    EXPECT_EQ(CRecognizer::WarpFactors(kWarpHighest).size(), 2u);

    // Through an engine, as the program's turns go: the factor outlives a turn.
    std::string message;
    std::unique_ptr<CRecognizer> recognizer = TakeRecognizer(&message);
    ASSERT_TRUE(recognizer) << message;
    CEngineCallbacks cb;
    std::vector<double> warps;
    CKitEngine engine(1, std::move(recognizer), cb);
    engine.SetObserver([&](const std::vector<Candidate>&, const UtteranceResult& r) { warps.push_back(r.warp); });
    CKitEngine::ActiveContext ctx;
    ctx.id = 1;
    ctx.language = "British English";
    ctx.words = {CKitWord{"Word", "kangaroo", ""}, CKitWord{"Word", "butterfly", ""}};
    engine.Activate({ctx});
    ASR_WAVE_FORMAT f{1, 1, 11025, 22050, 2};
    engine.OpenAcquisition(f, 0);
    const std::vector<int16_t> first = Say("en-gb", "kangaroo", 400, "-p 75");
    ASSERT_FALSE(first.empty());
    const std::vector<int16_t> second = Say("en-gb", "butterfly", 400, "-p 75");
    for (const auto* audio : {&first, &second}) {
        engine.Start();
        engine.Feed(audio->data(), audio->size());
        engine.EndOfAudio();
        engine.Stop();
    }
    ASSERT_EQ(warps.size(), 2u);
    EXPECT_LE(warps[0], 0.90);
    EXPECT_LE(std::abs(warps[1] - warps[0]), kWarpStep * 1.01);
    EXPECT_EQ(engine.SpeakerWarp(), warps[1]);
    engine.ForgetSpeaker();
    EXPECT_EQ(engine.SpeakerWarp(), 0);
    GiveBackRecognizer(engine.TakeRecognizer());
}

TEST_F(ChildVoice, OneReplacedSoundScoresBelowTheWordAndAboveAnotherWord)
{
    struct Case {
        const char* word;
        const char* clean;     // espeak-ng's phonemes of the word
        const char* replaced;  // one of them changed
        const char* other;     // a wrong word said instead
    };
    // Each sound is replaced by one of another manner (a stop for a fricative or a nasal):
    // at 11,025 Hz two fricatives such as "f" and "s" differ above the band and would not tell.
    const Case cases[] = {
        {"elephant", "'ElIf@nt", "'ElIp@nt", "umbrella"},
        {"crocodile", "kr'0k@daIl", "kr'0s@daIl", "camel"},
        {"banana", "b@n'A:n@", "b@d'A:n@", "pyjamas"},
    };
    for (const Case& c : cases) {
        const std::vector<Candidate> word = Words({c.word}, Accent::British);
        const int16_t clean = ScoreOf(Hear(SayPhonemes("en-gb", c.clean), word), c.word);
        const int16_t replaced = ScoreOf(Hear(SayPhonemes("en-gb", c.replaced), word), c.word);
        const int16_t other = ScoreOf(Hear(Say("en-gb", c.other), word), c.word);
        EXPECT_LT(replaced, clean) << c.word << " " << replaced << " " << clean << " " << other;
        EXPECT_GT(replaced, other) << c.word;
        // No cliff: the word with one sound wrong is still judged, not thrown out.
        EXPECT_GT(replaced, 0) << c.word;
    }
}

TEST_F(ChildVoice, ARightWordRankedFirstWithAMarginIsAcceptedInAnUnusualVoice)
{
    // espeak-ng variants the confidence was never tuned on: Klatt voices, a man's, and
    // women's and a man's raised as a child's (formants 19 to 26 % higher).
    struct Case {
        const char* voice;
        int cents;
        const char* options;
        const char* word;
    };
    const Case cases[] = {
        {"en+klatt3", 0, "", "crocodile"},
        {"en+klatt", 0, "", "butterfly"},
        {"en+edward", 0, "", "elephant"},
        {"en+steph2", 350, "-p 75", "kangaroo"},
        {"en+steph2", 350, "-p 75", "elephant"},
        {"en+anika", 300, "-p 70", "banana"},
        {"en+m3", 400, "-p 75", "kangaroo"},
    };
    const std::vector<Candidate> words =
        Words({"elephant", "butterfly", "kangaroo", "crocodile", "umbrella", "banana"}, Accent::British);
    for (const Case& c : cases) {
        const UtteranceResult r = Hear(Say(c.voice, c.word, c.cents, c.options), words);
        ASSERT_GE(r.hypotheses.size(), 2u) << c.voice;
        ASSERT_EQ(r.hypotheses[0].text, c.word) << c.voice;
        EXPECT_GT(r.hypotheses[0].score, 6220) << c.voice << " " << c.word;
        // The margin: the next word is far behind.
        EXPECT_GT(r.hypotheses[0].score, r.hypotheses[1].score + 3000) << c.voice << " " << c.word;
    }
}

TEST_F(ChildVoice, AFillerAloneIsRejected)
{
    // Said on its own, a filler is no answer from the list, whoever says it: the kit marks it
    // as rejected, or scores it where listening live rejects it (note 8 or below, 5,400).
    const std::vector<Candidate> words =
        Words({"elephant", "butterfly", "kangaroo", "crocodile", "umbrella", "banana"}, Accent::British);
    const char* const fillers[] = {"um", "er", "hmm"};
    for (const char* voice : {"en-gb", "en+f4"})
        for (const char* filler : fillers) {
            const UtteranceResult r = Hear(Say(voice, filler), words);
            ASSERT_FALSE(r.hypotheses.empty());
            const Hypothesis& h = r.hypotheses.front();
            EXPECT_TRUE(h.rejection || h.score <= 5400) << voice << " " << filler << ": " << h.text << " " << h.score;
        }
    // Those a filler fits better than any word of the list carry the marker alone.
    const UtteranceResult um = Hear(Say("en-gb", "um"), words);
    ASSERT_EQ(um.hypotheses.size(), 1u);
    EXPECT_TRUE(um.hypotheses.front().rejection);
}

TEST(Calibration, TheCurveNeverTurnsBack)
{
    // Worse on any measure never scores higher; further ahead of the other words never lower;
    // a voice the loop itself fits worse never makes the same distances count more.
    constexpr double kLoop = -25;  // a usual loop score per frame
    for (bool alone : {true, false}) {
        int16_t last = 10001;
        for (double d = -5; d <= 300; d += 0.5) {
            const int16_t s = CRecognizer::ScoreFromFit(d, d / 2, 5, alone, kLoop);
            EXPECT_LE(s, last) << d;
            last = s;
        }
        for (double mean = -5; mean <= 200; mean += 0.5)
            EXPECT_GE(CRecognizer::ScoreFromFit(10, mean, 5, alone, kLoop),
                      CRecognizer::ScoreFromFit(10, mean + 0.5, 5, alone, kLoop));
        last = -1;
        for (double loop = 0; loop >= -200; loop -= 0.5) {
            const int16_t s = CRecognizer::ScoreFromFit(20, 15, 5, alone, loop);
            EXPECT_GE(s, last) << loop;
            last = s;
        }
    }
    int16_t last = -1;
    for (double margin = -60; margin <= 60; margin += 0.5) {
        const int16_t s = CRecognizer::ScoreFromFit(15, 10, margin, false, kLoop);
        EXPECT_GE(s, last) << margin;
        last = s;
    }
    // A close fit passes on the classic scale, a far one is refused, alone or in a list.
    EXPECT_GT(CRecognizer::ScoreFromFit(5, 3, 20, false, kLoop), 6220);
    EXPECT_GT(CRecognizer::ScoreFromFit(5, 3, 0, true, kLoop), 6220);
    EXPECT_LT(CRecognizer::ScoreFromFit(150, 80, -20, false, kLoop), 1000);
    EXPECT_LT(CRecognizer::ScoreFromFit(150, 80, 0, true, kLoop), 1000);
}
