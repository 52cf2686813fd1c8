// The program's 11,025 Hz audio at the model's 16 kHz.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "speechkit/Resampler.h"

using speechkit::ResampleToModel;

namespace {

std::vector<int16_t> Sine(double hz, unsigned rate, double seconds, double amplitude)
{
    std::vector<int16_t> s(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * 3.14159265358979 * hz * i / rate)));
    return s;
}

// Amplitude of one frequency in the middle of the signal (correlation with a sine and a cosine).
double Level(const std::vector<int16_t>& s, double hz, unsigned rate)
{
    double c = 0, q = 0;
    const size_t from = s.size() / 4, to = 3 * s.size() / 4;
    for (size_t i = from; i < to; ++i) {
        c += s[i] * std::cos(2 * 3.14159265358979 * hz * i / rate);
        q += s[i] * std::sin(2 * 3.14159265358979 * hz * i / rate);
    }
    return 2 * std::sqrt(c * c + q * q) / (to - from);
}

}  // namespace

TEST(Resampler, ToneKeepsItsPitchLevelAndLength)
{
    const auto in = Sine(1000, 11025, 1.0, 10000);
    for (float extension : {0.0f, 0.5f}) {
        const auto out = ResampleToModel(in.data(), in.size(), 11025, extension);
        EXPECT_NEAR(static_cast<double>(out.size()), 16000.0, 2.0);
        EXPECT_NEAR(Level(out, 1000, 16000), 10000, 300);
        EXPECT_LT(Level(out, 1500, 16000), 100);
    }
}

TEST(Resampler, ExtensionMirrorsTheUpperBandAboveTheProgramsHalfRate)
{
    // A 4 kHz tone: its mirror about 5,512.5 Hz is at 7,025 Hz, present only when asked for.
    const auto in = Sine(4000, 11025, 1.0, 10000);
    const auto plain = ResampleToModel(in.data(), in.size(), 11025, 0.0f);
    const auto extended = ResampleToModel(in.data(), in.size(), 11025, 0.5f);
    EXPECT_LT(Level(plain, 7025, 16000), 200);
    EXPECT_NEAR(Level(extended, 7025, 16000), 5000, 800);
    EXPECT_NEAR(Level(extended, 4000, 16000), 10000, 800);
}

TEST(Resampler, HigherRatesAreBandLimitedToTheModels)
{
    const auto in = Sine(7000, 44100, 1.0, 10000);
    const auto out = ResampleToModel(in.data(), in.size(), 44100, 0.5f);
    EXPECT_NEAR(static_cast<double>(out.size()), 16000.0, 2.0);
    EXPECT_NEAR(Level(out, 7000, 16000), 10000, 600);
    const auto high = Sine(12000, 44100, 1.0, 10000);  // would fold to 4 kHz
    EXPECT_LT(Level(ResampleToModel(high.data(), high.size(), 44100, 0.5f), 4000, 16000), 100);
    EXPECT_TRUE(ResampleToModel(nullptr, 0, 11025, 0.5f).empty());
}
