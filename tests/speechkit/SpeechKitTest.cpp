// The kit's entry points as the program's recognizer calls them: the exported table, the
// order of a listening turn, whole-sentence recognition, bad handles and error statuses.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "KitFixture.h"
#include "SpokenWords.h"

namespace {

typedef int32_t (*AnyEntry)(ASR_HANDLE, ASR_HANDLE, ASR_HANDLE, ASR_HANDLE);

std::vector<int> Without(std::vector<int> states, int state)
{
    states.erase(std::remove(states.begin(), states.end(), state), states.end());
    return states;
}

// Keeps the handle of the last result so that a test reads it after the callback.
ASR_HANDLE g_lastResult = 0;
int32_t KeepResult(ASR_HANDLE data, void* user, uint16_t code, int32_t p1, int32_t p2)
{
    if (code == ASR_NOTIFY_RESULT)
        g_lastResult = data;
    return CKitListener::OnNotify(data, user, code, p1, p2);
}

// Releases its engine when speech starts.
CKitApi* g_releaseApi = nullptr;
int g_releaseCalls = 0;
void ReleaseOnRun(ASR_HANDLE engine, int32_t state, void*)
{
    if (state != ASR_STATE_RUN)
        return;
    ++g_releaseCalls;
    EXPECT_EQ(g_releaseApi->release(engine), ASR_OK);
    EXPECT_EQ(g_releaseApi->release(engine), ASR_ERR_HANDLE);
}

}  // namespace

TEST_F(KitTest, TableHoldsEveryOrdinalAndTheOnesOutsideTheContractFail)
{
    // 1..25, 28..99 and 110..119: 107 entries.
    EXPECT_EQ(m_loader.OrdinalCount(), 107u);
    for (int ord : {26, 27, 100, 109, 120})
        EXPECT_FALSE(m_loader.Has(ord)) << ord;
    for (int ord : {1, 2, 5, 10, 25, 28, 99, 110, 119}) {
        auto f = m_loader.Fn<AnyEntry>(ord);
        ASSERT_NE(f, nullptr) << ord;
        EXPECT_EQ(f(1, 2, 3, 4), ASR_ERR_UNSUPPORTED) << ord;
    }
}

TEST_F(KitTest, ListeningTurnReportsInOrderOnTheCallingThread)
{
    const ASR_HANDLE db = OpenDatabase();
    const std::thread::id caller = std::this_thread::get_id();
    const ASR_HANDLE engine = CreateEngine(db, m_listener);
    // Creation values the recognizer sends, in its order.
    const int32_t values[][2] = {{0, 600}, {2, 150}, {9, 10}, {13, 0}, {6, 1200}, {4, 500}, {3, 30},
                                 {8, 40},  {12, 0},  {1, 0},  {5, 0},  {11, 2000}, {7, 0}};
    for (const auto& v : values)
        EXPECT_EQ(m_api->setParam(engine, v[0], &v[1], 4), ASR_OK) << v[0];
    MakeUser(db, "GB", "British English");

    // The warm-up: a one-word vocabulary defined, enabled and removed.
    const ASR_HANDLE init = MakeContext(db, "GB", "British English", "Init", {"king"});
    Activate(engine, init);
    EXPECT_EQ(m_api->activate(engine, nullptr, 0, 0), ASR_OK);
    EXPECT_EQ(m_api->ctxClose(init, 0), ASR_OK);
    EXPECT_EQ(m_api->ctxDelete(db, "GB", "Init"), ASR_OK);

    const ASR_HANDLE ctx = MakeContext(db, "GB", "British English", "Colours", {"red", "green", "blue"});
    Activate(engine, ctx);
    OpenAndStart(engine, ASR_MODE_WAVE_INPUT);
    EXPECT_EQ(m_listener.states, std::vector<int>({ASR_STATE_SLEEP}));

    const std::vector<int16_t> speech = Speak(m_loader.Root(), "en-gb", "green");
    ASSERT_FALSE(speech.empty());
    Feed(engine, Padded(speech, 5512, 11025));
    const auto results = m_listener.Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(Without(m_listener.states, ASR_STATE_IDLE),
              std::vector<int>({ASR_STATE_SLEEP, ASR_STATE_RUN, ASR_STATE_PROCESSING}));
    const KitNotification& r = results.front();
    ASSERT_EQ(r.header.size(), 6u);
    uint16_t count;
    memcpy(&count, r.header.data() + 4, 2);
    EXPECT_EQ(count, r.hypotheses.size());
    ASSERT_FALSE(r.hypotheses.empty());
    EXPECT_EQ(r.hypotheses[0].text, "green");
    EXPECT_GE(ClassicNote(r.hypotheses[0].score), 12);
    EXPECT_EQ(std::this_thread::get_id(), caller);

    EXPECT_EQ(m_api->stop(engine), ASR_OK);
    EXPECT_EQ(m_listener.states.back(), ASR_STATE_IDLE);
    EXPECT_EQ(m_api->acqEnd(engine), ASR_OK);
    EXPECT_EQ(m_api->activate(engine, nullptr, 0, 0), ASR_OK);
    EXPECT_EQ(m_api->ctxClose(ctx, 0), ASR_OK);
    EXPECT_EQ(m_api->ctxDelete(db, "GB", "Colours"), ASR_OK);
    EXPECT_TRUE(m_api->Names(db, ASR_INFO_CONTEXTS).empty());
    EXPECT_EQ(m_api->userDelete(db, "GB"), ASR_OK);
    EXPECT_EQ(m_api->release(engine), ASR_OK);
    EXPECT_EQ(m_api->dbClose(db), ASR_OK);
}

TEST_F(KitTest, ResultDataHasTheScoreAndTheWordAtTheirOffsets)
{
    const ASR_HANDLE db = OpenDatabase();
    m_listener.freeData = false;
    ASR_HANDLE engine = 0;
    ASSERT_EQ(m_api->create(db, "Win32", 0, nullptr, nullptr, &KeepResult, &m_listener, &engine), ASR_OK);
    MakeUser(db, "US", "American English");
    Activate(engine, MakeContext(db, "US", "American English", "Pets", {"dog", "cat"}));
    OpenAndStart(engine, ASR_MODE_WAVE_INPUT);
    Feed(engine, Padded(Speak(m_loader.Root(), "en-us", "dog"), 5512, 11025));
    const ASR_HANDLE result = g_lastResult;
    ASSERT_NE(result, 0u);

    uint8_t header[6];
    uint32_t size = 0;
    EXPECT_EQ(m_api->resultData(result, ASR_ITEM_HEADER, nullptr, 0, nullptr, &size), ASR_OK);
    EXPECT_EQ(size, 6u);
    size = 5;
    EXPECT_EQ(m_api->resultData(result, ASR_ITEM_HEADER, nullptr, 0, header, &size), ASR_ERR_BUFFER_SIZE);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(m_api->resultData(result, ASR_ITEM_HEADER, nullptr, 0, header, &size), ASR_OK);
    uint16_t count;
    memcpy(&count, header + 4, 2);
    ASSERT_GE(count, 1);

    ASR_HYPOTHESIS_KEY key{0, 0, 0};
    size = 0;
    ASSERT_EQ(m_api->resultData(result, ASR_ITEM_HYPOTHESIS, &key, sizeof key, nullptr, &size), ASR_OK);
    std::vector<uint8_t> record(size, 0);
    ASSERT_EQ(m_api->resultData(result, ASR_ITEM_HYPOTHESIS, &key, sizeof key, record.data(), &size), ASR_OK);
    ASSERT_EQ(size, 20u + 4u);  // "dog" and its terminator after 20 bytes
    int16_t score;
    memcpy(&score, record.data() + 18, 2);
    EXPECT_GT(score, 6220);
    EXPECT_LE(score, 10000);
    EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + 20), "dog");

    key.index = count;
    EXPECT_EQ(m_api->resultData(result, ASR_ITEM_HYPOTHESIS, &key, sizeof key, nullptr, &size), ASR_ERR_NOT_FOUND);
    EXPECT_EQ(m_api->resultData(result, 7, nullptr, 0, nullptr, &size), ASR_ERR_ARGUMENT);
    EXPECT_EQ(m_api->resultFree(result), ASR_OK);
    EXPECT_EQ(m_api->resultFree(result), ASR_ERR_HANDLE);
    EXPECT_EQ(m_api->resultData(result, ASR_ITEM_HEADER, nullptr, 0, nullptr, &size), ASR_ERR_HANDLE);
    m_api->release(engine);
    m_api->dbClose(db);
}

TEST_F(KitTest, BadHandlesAreRefused)
{
    const ASR_HANDLE db = OpenDatabase();
    const ASR_HANDLE engine = CreateEngine(db, m_listener);
    MakeUser(db, "GB", "British English");
    const ASR_HANDLE ctx = MakeContext(db, "GB", "British English", "Words", {"one"});
    const ASR_WAVE_FORMAT f = ProgramFormat();
    const int32_t value = 1;
    int16_t samples[4] = {};
    uint32_t size = 0;
    char buffer[64];
    // Nothing, a made-up number, and a handle of another kind.
    for (ASR_HANDLE bad : {ASR_HANDLE(0), ASR_HANDLE(0x7777), ASR_HANDLE(0xFFFFFFFF)}) {
        EXPECT_EQ(m_api->dbClose(bad), ASR_ERR_HANDLE);
        EXPECT_EQ(m_api->userCreate(bad, "X"), ASR_ERR_HANDLE);
        EXPECT_EQ(m_api->dbInfo(bad, ASR_INFO_USERS, nullptr, &size), ASR_ERR_HANDLE);
        EXPECT_EQ(m_api->addWord(bad, 0, "Word", "two", 0, 0, nullptr, 0), ASR_ERR_HANDLE);
        EXPECT_EQ(m_api->ctxClose(bad, 1), ASR_ERR_HANDLE);
        EXPECT_EQ(m_api->setParam(bad, 0, &value, 4), ASR_ERR_HANDLE);
        EXPECT_EQ(m_api->acqOpen(bad, &f, 0), ASR_ERR_HANDLE);
        EXPECT_EQ(m_api->feed(bad, samples, sizeof samples), ASR_ERR_HANDLE);
        EXPECT_EQ(m_api->start(bad, 0, 0), ASR_ERR_HANDLE);
        EXPECT_EQ(m_api->endOfAudio(bad), ASR_ERR_HANDLE);
        EXPECT_EQ(m_api->stop(bad), ASR_ERR_HANDLE);
        EXPECT_EQ(m_api->release(bad), ASR_ERR_HANDLE);
        EXPECT_EQ(m_api->resultFree(bad), ASR_ERR_HANDLE);
        EXPECT_EQ(m_api->setActiveWords(engine, bad, 0, 0, "one"), ASR_ERR_HANDLE);
        ASR_CONTEXT_ENTRY entry{bad, ""};
        EXPECT_EQ(m_api->activate(engine, &entry, 1, 0), ASR_ERR_HANDLE);
    }
    size = sizeof buffer;
    EXPECT_EQ(m_api->errorText(0x7777, 2, 0, buffer, &size), ASR_ERR_HANDLE);
    // A handle of one kind where another is wanted.
    EXPECT_EQ(m_api->start(db, 0, 0), ASR_ERR_HANDLE);
    EXPECT_EQ(m_api->dbClose(engine), ASR_ERR_HANDLE);
    EXPECT_EQ(m_api->userCreate(ctx, "X"), ASR_ERR_HANDLE);
    EXPECT_EQ(m_api->addWord(db, 0, "Word", "two", 0, 0, nullptr, 0), ASR_ERR_HANDLE);
    // Closed handles are gone.
    EXPECT_EQ(m_api->ctxClose(ctx, 0), ASR_OK);
    EXPECT_EQ(m_api->ctxClose(ctx, 0), ASR_ERR_HANDLE);
    EXPECT_EQ(m_api->release(engine), ASR_OK);
    EXPECT_EQ(m_api->start(engine, 0, 0), ASR_ERR_HANDLE);
    EXPECT_EQ(m_api->dbClose(db), ASR_OK);
    EXPECT_EQ(m_api->userCreate(db, "X"), ASR_ERR_HANDLE);
}

TEST_F(KitTest, CallsOutOfOrderOrWithWrongValuesFail)
{
    ASR_HANDLE none = 0;
    EXPECT_EQ(m_api->dbOpen("No Such Database", &none), ASR_ERR_NOT_FOUND);
    EXPECT_EQ(m_api->dbOpen(nullptr, &none), ASR_ERR_ARGUMENT);
    const ASR_HANDLE db = OpenDatabase();
    const ASR_HANDLE engine = CreateEngine(db, m_listener);

    EXPECT_EQ(m_api->userCreate(db, ""), ASR_ERR_ARGUMENT);
    MakeUser(db, "GB", "British English");
    EXPECT_EQ(m_api->userCreate(db, "GB"), ASR_ERR_EXISTS);
    EXPECT_EQ(m_api->attachLanguage(db, "GB", 0, "Klingon"), ASR_ERR_LANGUAGE);
    EXPECT_EQ(m_api->attachLanguage(db, "Nobody", 0, "British English"), ASR_ERR_NOT_FOUND);
    EXPECT_EQ(m_api->selectLanguage(db, "GB", "American English", 1), ASR_ERR_LANGUAGE);
    EXPECT_EQ(m_api->ctxCreate(db, "GB", "American English", "Isolated Words", "X"), ASR_ERR_LANGUAGE);
    EXPECT_EQ(m_api->ctxCreate(db, "Nobody", "British English", "Isolated Words", "X"), ASR_ERR_NOT_FOUND);

    const ASR_HANDLE ctx = MakeContext(db, "GB", "British English", "Colours", {"red", "blue"});
    // A second create of an existing context.
    EXPECT_EQ(m_api->ctxCreate(db, "GB", "British English", "Isolated Words", "Colours"), ASR_ERR_EXISTS);
    ASR_HANDLE h = 0;
    EXPECT_EQ(m_api->ctxOpen(db, "GB", "Shapes", 0, &h), ASR_ERR_NOT_FOUND);
    // Words go into contexts opened for editing only; a word twice stays once.
    EXPECT_EQ(m_api->addWord(ctx, 0, "Word", "green", 0, 0, nullptr, 0), ASR_ERR_STATE);
    ASR_HANDLE edit = 0;
    ASSERT_EQ(m_api->ctxOpen(db, "GB", "Colours", 1, &edit), ASR_OK);
    EXPECT_EQ(m_api->addWord(edit, 0, "Word", "red", 0, 0, nullptr, 0), ASR_WORD_EXISTS);
    EXPECT_EQ(m_api->addWord(edit, 0, "Word", "?!", 0, 0, nullptr, 0), ASR_ERR_UNKNOWN_WORD);
    EXPECT_EQ(m_api->ctxClose(edit, 0), ASR_OK);

    const ASR_WAVE_FORMAT f = ProgramFormat();
    int16_t samples[220] = {};
    // Audio and starting need an open acquisition; starting needs active words.
    EXPECT_EQ(m_api->feed(engine, samples, sizeof samples), ASR_ERR_STATE);
    EXPECT_EQ(m_api->start(engine, 0, 0), ASR_ERR_STATE);
    EXPECT_EQ(m_api->acqEnd(engine), ASR_ERR_STATE);
    EXPECT_EQ(m_api->acqOpen(engine, &f, 0), ASR_OK);
    EXPECT_EQ(m_api->acqOpen(engine, &f, 0), ASR_ACQ_ALREADY_OPEN);
    EXPECT_EQ(m_api->start(engine, 0, 0), ASR_ERR_STATE);
    EXPECT_EQ(m_api->setActiveWords(engine, ctx, 0, 0, "red"), ASR_ERR_STATE);  // not active yet
    Activate(engine, ctx);
    EXPECT_EQ(m_api->setActiveWords(engine, ctx, 0, 0, "purple"), ASR_ERR_UNKNOWN_WORD);
    EXPECT_EQ(m_api->setActiveWords(engine, ctx, 0, 0, "red|purple"), ASR_ERR_UNKNOWN_WORD);
    EXPECT_EQ(m_api->setActiveWords(engine, ctx, 0, 0, "red|blue"), ASR_OK);
    EXPECT_EQ(m_api->setActiveWords(engine, ctx, 0, 0, "RED"), ASR_OK);
    EXPECT_EQ(m_api->endOfAudio(engine), ASR_ERR_STATE);  // not started
    EXPECT_EQ(m_api->feed(engine, samples, sizeof samples), ASR_OK);  // heard by nobody
    EXPECT_EQ(m_api->setMode(engine, 1, 0), ASR_ERR_ARGUMENT);
    const int32_t v = 5;
    EXPECT_EQ(m_api->setParam(engine, 14, &v, 4), ASR_ERR_ARGUMENT);
    EXPECT_EQ(m_api->setParam(engine, 0, &v, 2), ASR_ERR_ARGUMENT);
    EXPECT_EQ(m_api->setParam(engine, 0, nullptr, 4), ASR_ERR_ARGUMENT);

    ASR_WAVE_FORMAT stereo = f;
    stereo.channels = 2;
    EXPECT_EQ(m_api->acqOpen(engine, &stereo, 0), ASR_ERR_FORMAT);
    ASR_WAVE_FORMAT eightBit = f;
    eightBit.blockAlign = 1;
    EXPECT_EQ(m_api->acqOpen(engine, &eightBit, 0), ASR_ERR_FORMAT);
    EXPECT_EQ(m_api->dbInfo(db, 3, nullptr, nullptr), ASR_ERR_ARGUMENT);
    EXPECT_EQ(m_api->release(engine), ASR_OK);
    EXPECT_EQ(m_api->release(engine), ASR_ERR_HANDLE);
    m_api->dbClose(db);
}

TEST_F(KitTest, ErrorTextNamesTheCode)
{
    char buffer[256];
    uint32_t size = sizeof buffer;
    ASSERT_EQ(m_api->errorText(0, ASR_ERR_HANDLE, 0, buffer, &size), ASR_OK);
    EXPECT_STREQ(buffer, "Invalid handle");
    EXPECT_EQ(size, strlen(buffer) + 1);
    size = 3;
    EXPECT_EQ(m_api->errorText(0, ASR_ERR_HANDLE, 0, buffer, &size), ASR_ERR_BUFFER_SIZE);
    EXPECT_EQ(size, strlen("Invalid handle") + 1);
    size = sizeof buffer;
    ASSERT_EQ(m_api->errorText(0, 999, 0, buffer, &size), ASR_OK);
    EXPECT_STREQ(buffer, "Unknown error 999");
}

TEST_F(KitTest, WholeSentenceIsScoredWhenTheAudioEnds)
{
    // The karaoke: sentences as the context's words, one of them active, the sentence's
    // samples handed over at once, then the end of the audio.
    const ASR_HANDLE db = OpenDatabase();
    const ASR_HANDLE engine = CreateEngine(db, m_listener);
    MakeUser(db, "GB", "British English");
    const std::vector<std::string> song = {"twinkle twinkle little star",
                                           "how I wonder what you are",
                                           "up above the world so high"};
    const ASR_HANDLE ctx = MakeContext(db, "GB", "British English", "Song", song);
    Activate(engine, ctx);
    EXPECT_EQ(m_api->setMode(engine, ASR_MODE_WHOLE_AUDIO, 0), ASR_OK);
    const ASR_WAVE_FORMAT f = ProgramFormat();
    EXPECT_EQ(m_api->acqOpen(engine, &f, 1), ASR_OK);

    const std::vector<int16_t> sung = Padded(Speak(m_loader.Root(), "en-gb", song[1].c_str()), 2205, 4410);
    int scores[3] = {};
    for (int active = 0; active < 3; ++active) {
        EXPECT_EQ(m_api->setActiveWords(engine, ctx, 0, 0, song[active].c_str()), ASR_OK);
        m_listener.notifications.clear();
        m_listener.states.clear();
        EXPECT_EQ(m_api->start(engine, 0, 0), ASR_OK);
        EXPECT_EQ(m_api->feed(engine, sung.data(), static_cast<uint32_t>(sung.size() * 2)), ASR_OK);
        EXPECT_TRUE(m_listener.Results().empty());  // nothing before the end of the audio
        EXPECT_EQ(m_api->endOfAudio(engine), ASR_OK);
        const auto results = m_listener.Results();
        ASSERT_EQ(results.size(), 1u);
        ASSERT_FALSE(results[0].hypotheses.empty());
        // The sentence with its score, or a rejection when it cannot be aligned at all.
        const auto& h = results[0].hypotheses.back();
        if (h.text != ASR_REJECT_TEXT) {
            EXPECT_EQ(h.text, song[active]);
        }
        scores[active] = h.score;
        EXPECT_EQ(m_listener.states,
                  std::vector<int>({ASR_STATE_SLEEP, ASR_STATE_RUN, ASR_STATE_PROCESSING, ASR_STATE_IDLE}));
        EXPECT_EQ(m_api->stop(engine), ASR_OK);
    }
    // The sentence sung passes on the karaoke scale (above 4,000: note 12 or more); the
    // others stay well below it.
    EXPECT_GT(scores[1], 4000);
    EXPECT_LT(scores[0], 4001);
    EXPECT_LT(scores[2], 4001);
    m_api->release(engine);
    m_api->dbClose(db);
}

TEST_F(KitTest, EndOfAudioWithoutSpeechGivesTheNoSpeechMarker)
{
    const ASR_HANDLE db = OpenDatabase();
    const ASR_HANDLE engine = CreateEngine(db, m_listener);
    MakeUser(db, "US", "American English");
    Activate(engine, MakeContext(db, "US", "American English", "Numbers", {"25", "7"}));
    for (int mode : {ASR_MODE_WHOLE_AUDIO, ASR_MODE_WAVE_INPUT}) {
        m_listener.notifications.clear();
        OpenAndStart(engine, mode);
        std::vector<int16_t> quiet(11025, 0);
        AddLineNoise(quiet, 7);
        Feed(engine, quiet);
        EXPECT_EQ(m_api->endOfAudio(engine), ASR_OK);
        const auto results = m_listener.Results();
        ASSERT_EQ(results.size(), 1u) << mode;
        ASSERT_EQ(results[0].hypotheses.size(), 1u);
        EXPECT_EQ(results[0].hypotheses[0].text, ASR_NOSPEECH_TEXT);
        EXPECT_EQ(results[0].hypotheses[0].score, 0);
        EXPECT_EQ(m_listener.states.back(), ASR_STATE_IDLE);
        EXPECT_EQ(m_api->feed(engine, quiet.data(), 440), ASR_OK);  // after the end: ignored
        EXPECT_EQ(m_api->acqEnd(engine), ASR_OK);
    }
    m_api->release(engine);
    m_api->dbClose(db);
}

TEST_F(KitTest, SilenceAndNoiseAreNeverAccepted)
{
    const ASR_HANDLE db = OpenDatabase();
    const ASR_HANDLE engine = CreateEngine(db, m_listener);
    MakeUser(db, "GB", "British English");
    Activate(engine, MakeContext(db, "GB", "British English", "Animals", {"cat", "dog", "pig", "cow", "fish"}));
    OpenAndStart(engine, ASR_MODE_WAVE_INPUT);

    // A quiet line for three seconds, then bursts of loud hiss with quiet between.
    std::vector<int16_t> audio(3 * 11025, 0);
    AddLineNoise(audio, 1);
    for (int burst = 0; burst < 3; ++burst) {
        std::vector<int16_t> hiss(3300, 0);
        AddLineNoise(hiss, 100 + burst, 8000);
        audio.insert(audio.end(), hiss.begin(), hiss.end());
        std::vector<int16_t> gap(11025, 0);
        AddLineNoise(gap, 200 + burst);
        audio.insert(audio.end(), gap.begin(), gap.end());
    }
    Feed(engine, audio);
    for (const auto& r : m_listener.Results()) {
        for (const auto& h : r.hypotheses) {
            if (h.text != ASR_REJECT_TEXT && h.text != ASR_NOSPEECH_TEXT) {
                EXPECT_LT(ClassicNote(h.score), 11) << h.text;
            }
        }
    }
    m_api->release(engine);
    m_api->dbClose(db);
}

TEST_F(KitTest, PoorSoundIsReportedBeforeTheResult)
{
    const ASR_HANDLE db = OpenDatabase();
    const ASR_HANDLE engine = CreateEngine(db, m_listener);
    MakeUser(db, "US", "American English");
    Activate(engine, MakeContext(db, "US", "American English", "Food", {"apple", "banana"}));
    OpenAndStart(engine, ASR_MODE_WAVE_INPUT);

    // A dead line (exact zeros) for over two seconds.
    Feed(engine, std::vector<int16_t>(3 * 11025, 0));
    ASSERT_EQ(m_listener.notifications.size(), 1u);
    EXPECT_EQ(m_listener.notifications[0].code, ASR_NOTIFY_SIGNAL_QUALITY);
    uint16_t quality;
    memcpy(&quality, m_listener.notifications[0].header.data(), 2);
    EXPECT_EQ(quality, ASR_QUALITY_NOSIGNAL);

    // Speech far too loud: clipped.
    std::vector<int16_t> loud = Speak(m_loader.Root(), "en-us", "banana");
    for (auto& s : loud)
        s = static_cast<int16_t>(std::clamp(s * 12, -32768, 32767));
    m_listener.notifications.clear();
    Feed(engine, Padded(loud, 5512, 11025));
    ASSERT_GE(m_listener.notifications.size(), 2u);
    EXPECT_EQ(m_listener.notifications[0].code, ASR_NOTIFY_SIGNAL_QUALITY);
    memcpy(&quality, m_listener.notifications[0].header.data(), 2);
    EXPECT_EQ(quality, ASR_QUALITY_OVERLOAD);
    EXPECT_EQ(m_listener.notifications[1].code, ASR_NOTIFY_RESULT);
    m_api->release(engine);
    m_api->dbClose(db);
}

TEST_F(KitTest, CaptureSourceStartingBeforeEachDeliveryHearsOneUtterance)
{
    // The capture-source path starts the engine before every half second it hands over.
    const ASR_HANDLE db = OpenDatabase();
    const ASR_HANDLE engine = CreateEngine(db, m_listener);
    MakeUser(db, "US", "American English");
    Activate(engine, MakeContext(db, "US", "American English", "Toys", {"ball", "car", "tree"}));
    const ASR_WAVE_FORMAT f = ProgramFormat();
    EXPECT_EQ(m_api->setMode(engine, ASR_MODE_CAPTURE_SOURCE, 0), ASR_OK);
    EXPECT_EQ(m_api->acqOpen(engine, &f, 0), ASR_OK);
    const std::vector<int16_t> audio = Padded(Speak(m_loader.Root(), "en-us", "tree"), 5512, 11025);
    for (size_t off = 0; off < audio.size(); off += 5512) {
        EXPECT_EQ(m_api->start(engine, 0, 0), ASR_OK);
        const size_t n = std::min<size_t>(5512, audio.size() - off);
        EXPECT_EQ(m_api->feed(engine, audio.data() + off, static_cast<uint32_t>(n * 2)), ASR_OK);
    }
    EXPECT_EQ(std::count(m_listener.states.begin(), m_listener.states.end(), ASR_STATE_SLEEP), 1);
    const auto results = m_listener.Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].hypotheses[0].text, "tree");
    m_api->release(engine);
    m_api->dbClose(db);
}

TEST_F(KitTest, ReleasingTheEngineFromItsOwnCallbackIsSafe)
{
    const ASR_HANDLE db = OpenDatabase();
    g_releaseApi = m_api.get();
    ASR_HANDLE engine = 0;
    ASSERT_EQ(m_api->create(db, "Win32", 0, nullptr, &ReleaseOnRun, &CKitListener::OnNotify, &m_listener, &engine),
              ASR_OK);
    MakeUser(db, "GB", "British English");
    Activate(engine, MakeContext(db, "GB", "British English", "Colours", {"red", "blue"}));
    OpenAndStart(engine, ASR_MODE_WAVE_INPUT);
    const std::vector<int16_t> audio = Padded(Speak(m_loader.Root(), "en-gb", "blue"), 5512, 11025);
    // The buffer in which speech starts releases the engine; later buffers find it gone.
    size_t refused = 0;
    for (size_t off = 0; off < audio.size(); off += 220)
        refused += m_api->feed(engine, audio.data() + off, 440) == ASR_ERR_HANDLE;
    EXPECT_EQ(g_releaseCalls, 1);
    EXPECT_GT(refused, 0u);
    EXPECT_TRUE(m_listener.Results().empty());
    m_api->dbClose(db);
}
