// The DirectSound capture source on the headless microphone: it hands over exactly what
// was captured, in order, in two parts when the range wraps, on one periodic timer.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "SpeechTestSupport.h"
#include "media/DirectSoundCapture.h"
#include "platform/ui/Desktop.h"

using namespace speechtest;

namespace {

struct Delivery {
    DWORD length1;
    DWORD length2;
};

struct Sink {
    std::mutex lock;
    std::vector<int16_t> samples;
    std::vector<Delivery> deliveries;

    static int Receive(void* context, void* part1, DWORD length1, void* part2, DWORD length2)
    {
        Sink* sink = static_cast<Sink*>(context);
        std::lock_guard<std::mutex> guard(sink->lock);
        const int16_t* a = static_cast<const int16_t*>(part1);
        const int16_t* b = static_cast<const int16_t*>(part2);
        sink->samples.insert(sink->samples.end(), a, a + length1 / 2);
        if (length2)
            sink->samples.insert(sink->samples.end(), b, b + length2 / 2);
        sink->deliveries.push_back({length1, length2});
        return 0;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return deliveries.size();
    }
};

// Samples that tell every position apart.
std::vector<int16_t> Ramp(size_t count)
{
    std::vector<int16_t> ramp(count);
    for (size_t i = 0; i < count; ++i)
        ramp[i] = int16_t((i * 7 + 3) % 30011 - 15000);
    return ramp;
}

class DirectSoundCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AudioSelectBackend(AUDIO_BACKEND_HEADLESS));
        HeadlessAudioReset();
        const WAVEFORMATEX format = CHeadlessCapture::SpeechFormat();
        ASSERT_TRUE(m_source.Open(&Sink::Receive, &m_sink, &format, 1));
    }
    void TearDown() override
    {
        m_source.Close();
        HeadlessAudioReset();
    }
    // Moves the microphone on by 'samples' capture samples (4 output frames each).
    void Capture(DWORD samples)
    {
        std::vector<SHORT> scratch(samples * 4 * 2);
        HeadlessAudioRender(scratch.data(), samples * 4);
    }

    Sink m_sink;
    CDirectSoundCapture m_source;
};

}  // namespace

TEST_F(DirectSoundCaptureTest, HandsOverOnlyWhatWasCapturedInOrder)
{
    const std::vector<int16_t> heard = Ramp(11025);
    m_source.Start();
    CHeadlessCapture::Feed(heard);
    Capture(1100);
    m_source.ReadCaptured();
    ASSERT_EQ(m_sink.deliveries.size(), 1u);
    EXPECT_EQ(m_sink.deliveries[0].length1, 2200u);
    EXPECT_EQ(m_sink.deliveries[0].length2, 0u);
    // Nothing new: no delivery, not a whole buffer of old sound.
    m_source.ReadCaptured();
    EXPECT_EQ(m_sink.deliveries.size(), 1u);
    Capture(1000);
    m_source.ReadCaptured();
    ASSERT_EQ(m_sink.deliveries.size(), 2u);
    EXPECT_EQ(m_sink.samples, std::vector<int16_t>(heard.begin(), heard.begin() + 2100));
}

TEST_F(DirectSoundCaptureTest, ARangePastTheEndComesInTwoParts)
{
    const std::vector<int16_t> heard = Ramp(2 * 11025);
    m_source.Start();
    CHeadlessCapture::Feed(heard);
    Capture(8820);  // 0.8 s of the 1 s buffer
    m_source.ReadCaptured();
    Capture(4410);
    m_source.ReadCaptured();
    ASSERT_EQ(m_sink.deliveries.size(), 2u);
    EXPECT_EQ(m_sink.deliveries[1].length1, 22050u - 17640u);
    EXPECT_EQ(m_sink.deliveries[1].length2, 8820u - (22050u - 17640u));
    EXPECT_EQ(m_sink.samples, std::vector<int16_t>(heard.begin(), heard.begin() + 13230));
}

TEST_F(DirectSoundCaptureTest, OneTimerReadsEveryHalfSecondAndStopEndsIt)
{
    HeadlessAdvanceClock(0);  // the multimedia timers follow the headless clock from here
    CHeadlessCapture::Feed(Ramp(3 * 11025));
    m_source.Start();
    // 50 ms steps; a second Start after 250 ms must not add a timer of another phase.
    for (int step = 1; step <= 20; ++step) {
        Capture(551);
        HeadlessAdvanceClock(50);
        if (step == 5)
            m_source.Start();
    }
    EXPECT_EQ(m_sink.Count(), 2u);
    m_source.Stop();
    for (int step = 0; step < 20; ++step) {
        Capture(551);
        HeadlessAdvanceClock(50);
    }
    EXPECT_EQ(m_sink.Count(), 2u);
}

TEST(DirectSoundCaptureClosed, StartAndReadWithoutABufferDoNothing)
{
    CDirectSoundCapture source;
    EXPECT_FALSE(source.IsOpen());
    source.Start();
    source.ReadCaptured();
    source.Stop();
    source.Close();
}
