// The recognizer interface's own behaviour and the vocabularies.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "SpeechTestSupport.h"
#include "media/Recognition.h"
#include "platform/ui/Desktop.h"

using namespace speechtest;

TEST(RecognitionVocabulary, KeepsWordsInOrderWithDuplicates)
{
    CRecognitionVocabulary vocabulary("Colours");
    EXPECT_EQ(vocabulary.GetName(), "Colours");
    EXPECT_EQ(vocabulary.GetCount(), 0);
    EXPECT_FALSE(vocabulary.First());
    for (const char* w : {"red", "blue", "red"})
        EXPECT_TRUE(vocabulary.Add(w));
    EXPECT_EQ(vocabulary.GetCount(), 3);

    ASSERT_TRUE(vocabulary.First());
    CString word;
    std::vector<std::string> read;
    while (vocabulary.Next(word))
        read.push_back(word.GetString());
    EXPECT_EQ(read, (std::vector<std::string>{"red", "blue", "red"}));
    // Past the end the out text is left as it was.
    word = "unchanged";
    EXPECT_FALSE(vocabulary.Next(word));
    EXPECT_EQ(word, "unchanged");

    vocabulary.RemoveAll();
    EXPECT_EQ(vocabulary.GetCount(), 0);
    EXPECT_FALSE(vocabulary.First());
    EXPECT_FALSE(vocabulary.Next(word));
}

TEST(RecognitionVocabulary, RunTimeClassNames)
{
    CRecognitionVocabulary vocabulary("v");
    EXPECT_STREQ(vocabulary.GetRuntimeClass()->m_lpszClassName, "CRecognitionVocabulary");
    CTestRecognizer recognizer("");
    EXPECT_TRUE(recognizer.IsKindOf(RUNTIME_CLASS(CRecognition)));
    EXPECT_STREQ(RUNTIME_CLASS(CRecognition)->m_lpszClassName, "CRecognition");
    EXPECT_EQ(RUNTIME_CLASS(CRecognition)->m_wSchema, 0xFFFFu);
}

TEST(Recognition, BeforeListeningThereIsNoWordAndNoNote)
{
    CTestRecognizer recognizer("");
    EXPECT_EQ(recognizer.GetWordIndex(), 0xFFFF);
    EXPECT_EQ(short(recognizer.GetWordIndex()), -1);
    EXPECT_EQ(recognizer.GetNote(), 0);
    EXPECT_FALSE(recognizer.HasResult());
    EXPECT_FALSE(recognizer.HasSpeechStarted());
    EXPECT_FALSE(recognizer.GetKaraokeMode());
}

TEST(Recognition, EmptyRecordFileNameKeepsAnEarlierRequest)
{
    CTestRecognizer recognizer("");
    EXPECT_TRUE(recognizer.SetRecordFile(""));
    EXPECT_FALSE(recognizer.IsRecordingToFile());
    EXPECT_TRUE(recognizer.SetRecordFile("take1"));
    EXPECT_TRUE(recognizer.IsRecordingToFile());
    EXPECT_TRUE(recognizer.SetRecordFile(""));
    EXPECT_TRUE(recognizer.IsRecordingToFile());
    recognizer.ClearRecordFile();
    EXPECT_FALSE(recognizer.IsRecordingToFile());
}

TEST(Recognition, KaraokeModeIsKeptUntilCleared)
{
    CTestRecognizer recognizer("");
    recognizer.SetKaraokeMode(TRUE);
    EXPECT_TRUE(recognizer.GetKaraokeMode());
    recognizer.SetKaraokeMode(FALSE);
    EXPECT_FALSE(recognizer.GetKaraokeMode());
}

namespace {

// Counts its elapses; what OnTimer does besides is up to the test.
class CCountingTimer : public COneShotTimer {
public:
    ~CCountingTimer() override { Stop(); }
    void OnTimer() override
    {
        ++m_count;
        if (m_onTimer)
            m_onTimer(*this);
    }
    int Count() const { return m_count; }
    std::function<void(CCountingTimer&)> m_onTimer;

private:
    std::atomic<int> m_count{0};
};

class OneShotTimer : public ::testing::Test {
protected:
    // The timers follow the headless clock from here: every wait below is the clock's.
    void SetUp() override { HeadlessAdvanceClock(0); }
};

}  // namespace

TEST_F(OneShotTimer, FiresOnceAfterTwoSecondsAndCanBeStartedAgain)
{
    CCountingTimer timer;
    ASSERT_TRUE(timer.Start());
    HeadlessAdvanceClock(1999);
    EXPECT_EQ(timer.Count(), 0);
    HeadlessAdvanceClock(1);
    EXPECT_EQ(timer.Count(), 1);
    HeadlessAdvanceClock(10000);
    EXPECT_EQ(timer.Count(), 1);  // one-shot
    // Once it has elapsed nothing runs, so a new Start sets the next one.
    ASSERT_TRUE(timer.Start());
    HeadlessAdvanceClock(2000);
    EXPECT_EQ(timer.Count(), 2);
}

TEST_F(OneShotTimer, StartWhileOneRunsKeepsTheFirstDueTime)
{
    CCountingTimer timer;
    ASSERT_TRUE(timer.Start());
    HeadlessAdvanceClock(1500);
    EXPECT_FALSE(timer.Start());
    HeadlessAdvanceClock(500);
    EXPECT_EQ(timer.Count(), 1);
    HeadlessAdvanceClock(5000);
    EXPECT_EQ(timer.Count(), 1);
}

TEST_F(OneShotTimer, StopAndDestructionKillTheTimer)
{
    CCountingTimer timer;
    ASSERT_TRUE(timer.Start());
    HeadlessAdvanceClock(1000);
    timer.Stop();
    HeadlessAdvanceClock(5000);
    EXPECT_EQ(timer.Count(), 0);
    timer.Stop();  // nothing to stop
    ASSERT_TRUE(timer.Start());
    HeadlessAdvanceClock(2000);
    EXPECT_EQ(timer.Count(), 1);

    // The callback must never reach a destroyed object.
    auto* counted = new std::atomic<int>(0);
    {
        CCountingTimer doomed;
        doomed.m_onTimer = [counted](CCountingTimer&) { ++*counted; };
        ASSERT_TRUE(doomed.Start());
        HeadlessAdvanceClock(1000);
    }
    HeadlessAdvanceClock(5000);
    EXPECT_EQ(counted->load(), 0);
    delete counted;
}

TEST_F(OneShotTimer, StopOrStartFromInsideOnTimer)
{
    // Stop there must not wait for the callback it is called from.
    CCountingTimer stopping;
    stopping.m_onTimer = [](CCountingTimer& self) { self.Stop(); };
    ASSERT_TRUE(stopping.Start());
    HeadlessAdvanceClock(2000);
    EXPECT_EQ(stopping.Count(), 1);
    ASSERT_TRUE(stopping.Start());
    HeadlessAdvanceClock(2000);
    EXPECT_EQ(stopping.Count(), 2);

    // Starting again from OnTimer chains the next elapse.
    CCountingTimer chaining;
    chaining.m_onTimer = [](CCountingTimer& self) {
        if (self.Count() < 3) {
            EXPECT_TRUE(self.Start());
        }
    };
    ASSERT_TRUE(chaining.Start());
    HeadlessAdvanceClock(6000);
    EXPECT_EQ(chaining.Count(), 3);
    HeadlessAdvanceClock(6000);
    EXPECT_EQ(chaining.Count(), 3);
}

TEST_F(OneShotTimer, StopWaitsForAnOnTimerInFlight)
{
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> finished{false};
    CCountingTimer timer;
    timer.m_onTimer = [&](CCountingTimer& self) {
        SetEvent(entered);
        WaitForSingleObject(release, 30000);
        self.Start();  // a restart racing with Stop is stopped as well
        finished = true;
    };
    ASSERT_TRUE(timer.Start());
    // The clock only moves on once the callback has run: move it from another thread.
    std::thread clock([] { HeadlessAdvanceClock(2000); });
    ASSERT_EQ(WaitForSingleObject(entered, 30000), WAIT_OBJECT_0);
    // OnTimer runs and the timer counts as elapsed already: Stop must still wait for it.
    bool finishedWhenStopped = false;
    std::thread stopper([&] {
        timer.Stop();
        finishedWhenStopped = finished;
    });
    Sleep(20);  // lets Stop reach its wait; the result does not depend on it
    SetEvent(release);
    stopper.join();
    clock.join();
    EXPECT_TRUE(finishedWhenStopped);
    HeadlessAdvanceClock(5000);
    EXPECT_EQ(timer.Count(), 1);
    CloseHandle(entered);
    CloseHandle(release);
}
