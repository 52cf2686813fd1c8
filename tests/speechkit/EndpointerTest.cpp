// Where speech starts and ends, on signals made in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "speechkit/Endpointer.h"

using speechkit::CEndpointer;

namespace {

constexpr unsigned kRate = 11025;

// Quiet line, a tone from 'from' to 'to' seconds, quiet line, 'length' seconds in all.
std::vector<int16_t> Tone(double from, double to, double length, double amplitude, double noise = 20)
{
    std::vector<int16_t> s(static_cast<size_t>(length * kRate));
    uint32_t seed = 5;
    for (size_t i = 0; i < s.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        double v = (static_cast<int>((seed >> 16) % 2001) - 1000) * noise / 1000.0;
        const double t = static_cast<double>(i) / kRate;
        if (t >= from && t < to)
            v += amplitude * std::sin(2 * 3.14159265 * 220 * t);
        s[i] = static_cast<int16_t>(std::lround(v));
    }
    return s;
}

struct Found {
    int starts = 0, ends = 0;
    double start = -1, end = -1, endReportedAt = -1;
};

Found Detect(const std::vector<int16_t>& s, unsigned reactionMs)
{
    CEndpointer ep(kRate);
    ep.SetReactionMs(reactionMs);
    Found f;
    const size_t len = ep.FrameLength();
    for (size_t off = 0; off + len <= s.size(); off += len) {
        const auto e = ep.Feed(s.data() + off);
        if (e == CEndpointer::Event::Start) {
            ++f.starts;
            f.start = ep.StartFrame() / 100.0;
        } else if (e == CEndpointer::Event::End) {
            ++f.ends;
            f.end = ep.EndFrame() / 100.0;
            f.endReportedAt = static_cast<double>(off + len) / kRate;
        }
    }
    return f;
}

}  // namespace

TEST(Endpointer, ToneIsFoundWithItsEdgesAndEndsAfterTheReactionTime)
{
    const Found f = Detect(Tone(0.5, 0.9, 2.5, 3000), 500);
    EXPECT_EQ(f.starts, 1);
    EXPECT_EQ(f.ends, 1);
    EXPECT_NEAR(f.start, 0.5, 0.02);
    EXPECT_NEAR(f.end, 0.9, 0.02);
    EXPECT_NEAR(f.endReportedAt, 1.4, 0.03);
    // A shorter reaction time ends sooner.
    EXPECT_NEAR(Detect(Tone(0.5, 0.9, 2.5, 3000), 200).endReportedAt, 1.1, 0.03);
}

TEST(Endpointer, BlipsAndQuietLinesDoNotStartSpeech)
{
    EXPECT_EQ(Detect(Tone(0.5, 0.55, 2.0, 8000), 500).starts, 0);  // 50 ms click
    EXPECT_EQ(Detect(Tone(0, 0, 2.0, 0), 500).starts, 0);          // line noise only
    EXPECT_EQ(Detect(Tone(0.5, 1.0, 2.0, 30, 0), 500).starts, 0);  // far below the minimum level
}

TEST(Endpointer, NoisyLineRaisesTheFloor)
{
    // Steady hiss (RMS about 580) for a second: the tone must stand out from it, not from
    // silence. A tone at the hiss's own level is not speech, one 20 dB above it is.
    EXPECT_EQ(Detect(Tone(1.0, 1.5, 3.0, 800, 1000), 500).starts, 0);
    const Found f = Detect(Tone(1.0, 1.5, 3.0, 8000, 1000), 500);
    EXPECT_EQ(f.starts, 1);
    EXPECT_NEAR(f.start, 1.0, 0.03);
}

TEST(Endpointer, WholeBufferSearchSpansPausesInsideASentence)
{
    // Two "words" 300 ms apart with a 500 ms reaction time are one stretch of speech.
    std::vector<int16_t> s = Tone(0.4, 0.8, 3.0, 3000);
    const std::vector<int16_t> second = Tone(1.1, 1.6, 3.0, 3000);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(std::clamp(s[i] + second[i], -32768, 32767));
    size_t begin = 0, end = 0;
    ASSERT_TRUE(CEndpointer::FindSpeech(s.data(), s.size(), kRate, 500, &begin, &end));
    EXPECT_NEAR(begin / double(kRate), 0.4, 0.02);
    EXPECT_NEAR(end / double(kRate), 1.6, 0.02);
    std::vector<int16_t> quiet = Tone(0, 0, 1.0, 0);
    EXPECT_FALSE(CEndpointer::FindSpeech(quiet.data(), quiet.size(), kRate, 500, &begin, &end));
}

TEST(Endpointer, VoiceIsPeriodicNoiseIsNot)
{
    const std::vector<int16_t> tone = Tone(0, 1.0, 1.0, 3000);
    EXPECT_GT(speechkit::CountVoicedFrames(tone.data(), tone.size(), kRate), 80u);
    const std::vector<int16_t> hiss = Tone(0, 0, 1.0, 0, 8000);
    EXPECT_LT(speechkit::CountVoicedFrames(hiss.data(), hiss.size(), kRate), 4u);
}
