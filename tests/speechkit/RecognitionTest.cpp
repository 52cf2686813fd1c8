// Recognition end to end: words spoken by espeak-ng in a British and an American voice,
// converted by sox to the program's 11,025 Hz 16-bit mono, fed to the kit in buffers of
// the program's capture size (440 bytes), judged with the classic note scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KitSession.h"
#include "SpokenWords.h"

namespace {

const char* const kWords[] = {"red",   "blue",  "green", "yellow", "orange", "cat",  "dog",
                              "pig",   "horse", "fish",  "apple",  "house",  "car",  "ball",
                              "tree",  "25",    "7",     "A",      "B",      "H"};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];

struct Voice {
    const char* espeak;     // espeak-ng voice
    const char* user;       // kit user
    const char* language;   // kit language
};

class CRecognitionSession {
public:
    CRecognitionSession(CKitLoader& loader, const Voice& voice) : m_api(loader)
    {
        m_listener.api = &m_api;
        EXPECT_EQ(m_api.dbOpen(CKitLoader::kDatabaseName, &m_db), ASR_OK);
        EXPECT_EQ(m_api.create(m_db, "Win32", 0, &CKitListener::OnError, &CKitListener::OnState,
                               &CKitListener::OnNotify, &m_listener, &m_engine),
                  ASR_OK);
        // The program's settings: tolerance 100 x 1.5, accuracy 50 x 39 + 100, 500 ms.
        const int32_t tolerance = 150, accuracy = 2050, reaction = 500;
        m_api.setParam(m_engine, ASR_PARAM_TOLERANCE, &tolerance, 4);
        m_api.setParam(m_engine, ASR_PARAM_ACCURACY, &accuracy, 4);
        m_api.setParam(m_engine, ASR_PARAM_REACTION_TIME, &reaction, 4);
        EXPECT_EQ(m_api.userCreate(m_db, voice.user), ASR_OK);
        EXPECT_EQ(m_api.attachLanguage(m_db, voice.user, 0, voice.language), ASR_OK);
        EXPECT_EQ(m_api.selectLanguage(m_db, voice.user, voice.language, 1), ASR_OK);
        EXPECT_EQ(m_api.ctxCreate(m_db, voice.user, voice.language, "Isolated Words", "Course"), ASR_OK);
        ASR_HANDLE edit = 0;
        EXPECT_EQ(m_api.ctxOpen(m_db, voice.user, "Course", 1, &edit), ASR_OK);
        for (const char* w : kWords)
            EXPECT_EQ(m_api.addWord(edit, 0, "Word", w, 0, 0, nullptr, 0), ASR_OK);
        EXPECT_EQ(m_api.ctxClose(edit, 1), ASR_OK);
        EXPECT_EQ(m_api.ctxOpen(m_db, voice.user, "Course", 0, &m_ctx), ASR_OK);
        ASR_CONTEXT_ENTRY entry{m_ctx, ""};
        EXPECT_EQ(m_api.activate(m_engine, &entry, 1, 0), ASR_OK);
    }
    ~CRecognitionSession()
    {
        m_api.activate(m_engine, nullptr, 0, 0);
        m_api.ctxClose(m_ctx, 0);
        m_api.release(m_engine);
        m_api.dbClose(m_db);
    }

    // One listening turn on the wave-input path; the best hypothesis, or none.
    bool Listen(const std::string& activeWords, const std::vector<int16_t>& speech, KitHypothesis& best)
    {
        EXPECT_EQ(m_api.setActiveWords(m_engine, m_ctx, 0, 0, activeWords.c_str()), ASR_OK);
        const ASR_WAVE_FORMAT f = ProgramFormat();
        EXPECT_EQ(m_api.setMode(m_engine, ASR_MODE_WAVE_INPUT, 0), ASR_OK);
        EXPECT_EQ(m_api.acqOpen(m_engine, &f, 0), ASR_OK);
        EXPECT_EQ(m_api.start(m_engine, 0, 0), ASR_OK);
        m_listener.notifications.clear();
        const std::vector<int16_t> audio = Padded(speech, 5512, 11025);
        for (size_t off = 0; off < audio.size(); off += 220) {
            const size_t n = std::min<size_t>(220, audio.size() - off);
            EXPECT_EQ(m_api.feed(m_engine, audio.data() + off, static_cast<uint32_t>(n * 2)), ASR_OK);
            if (!m_listener.Results().empty())
                break;
        }
        EXPECT_EQ(m_api.stop(m_engine), ASR_OK);
        EXPECT_EQ(m_api.acqEnd(m_engine), ASR_OK);
        const auto results = m_listener.Results();
        if (results.empty())
            return false;
        // The first hypothesis that is not a rejection marker, as the recognizer reads it.
        for (const auto& h : results.front().hypotheses) {
            if (h.text != ASR_REJECT_TEXT && h.text != ASR_NOSPEECH_TEXT) {
                best = h;
                return true;
            }
        }
        return false;
    }

    CKitApi m_api;
    CKitListener m_listener;
    ASR_HANDLE m_db = 0, m_engine = 0, m_ctx = 0;
};

void RunVoice(const Voice& voice)
{
    CKitLoader loader;
    ASSERT_TRUE(loader.Load());
    CRecognitionSession session(loader, voice);

    const char* const variants[] = {"", "-s 140 -p 70"};
    int trials = 0, accepted = 0, refused = 0;
    for (int v = 0; v < 2; ++v) {
        for (int i = 0; i < kWordCount; ++i) {
            const std::vector<int16_t> speech = Speak(loader.Root(), voice.espeak, kWords[i], variants[v]);
            ASSERT_FALSE(speech.empty()) << kWords[i];
            // The active list: the word and four others, different for every trial.
            std::string active = kWords[i];
            std::vector<int> others;
            for (int k = 1; others.size() < 4; ++k)
                others.push_back((i + k * (3 + v * 4)) % kWordCount);
            for (int o : others)
                active += std::string("|") + kWords[o];
            KitHypothesis best;
            const bool heard = session.Listen(active, speech, best);
            ++trials;
            // Right word expected: accepted when it comes back with a passing note.
            const bool pass = heard && best.text == kWords[i] && ClassicNote(best.score) >= 11;
            accepted += pass;
            // Another word of the list expected: refused unless that word passes.
            const char* other = kWords[others[0]];
            const bool wronglyPassed = heard && best.text == other && ClassicNote(best.score) >= 11;
            refused += !wronglyPassed;
            if (!pass)
                printf("  %s %s%s: heard %s score %d\n", voice.espeak, kWords[i],
                       v ? " (slow, high)" : "", heard ? best.text.c_str() : "nothing", best.score);
        }
    }
    printf("%s: accepted %d of %d, refused %d of %d\n", voice.espeak, accepted, trials, refused, trials);
    EXPECT_GE(accepted * 10, trials * 9);
    EXPECT_GE(refused * 10, trials * 9);
}

}  // namespace

TEST(Recognition, BritishVoiceRightWordsPassOthersAreRefused)
{
    RunVoice(Voice{"en-gb", "GB", "British English"});
}

TEST(Recognition, AmericanVoiceRightWordsPassOthersAreRefused)
{
    RunVoice(Voice{"en-us", "US", "American English"});
}
