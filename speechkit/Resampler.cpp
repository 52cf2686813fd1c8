#include "speechkit/Resampler.h"

#include <algorithm>
#include <cmath>

namespace speechkit {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Low-pass with cut-off 'fc' (Hz) at rate 'fs', 'taps' odd, Blackman window.
std::vector<double> LowPass(double fc, double fs, int taps)
{
    std::vector<double> h(taps);
    const int m = taps - 1;
    const double x = 2.0 * fc / fs;
    for (int i = 0; i < taps; ++i) {
        const double n = i - m / 2.0;
        const double s = n == 0 ? x : std::sin(kPi * x * n) / (kPi * n);
        const double w = 0.42 - 0.5 * std::cos(2 * kPi * i / m) + 0.08 * std::cos(4 * kPi * i / m);
        h[i] = s * w;
    }
    return h;
}

int16_t Clip(double v)
{
    return static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
}

}  // namespace

std::vector<int16_t> ResampleToModel(const int16_t* samples, size_t count, unsigned rateIn,
                                     float extension)
{
    if (count == 0 || rateIn == 0)
        return {};
    if (rateIn == kModelRate)
        return std::vector<int16_t>(samples, samples + count);

    // Stage 1, below the model's rate only: twice the rate with the spectrum's mirror image
    // kept, at 'extension' of its level, up to the model's band edge.
    std::vector<double> x;
    double rate = rateIn;
    if (rateIn < kModelRate) {
        const double g = std::clamp(static_cast<double>(extension), 0.0, 1.0);
        const double fs2 = 2.0 * rateIn;
        const int taps = 81;
        const std::vector<double> a = LowPass(0.49 * rateIn, fs2, taps);
        const std::vector<double> b = LowPass(std::min(7900.0, 0.98 * rateIn), fs2, taps);
        std::vector<double> h(taps);
        for (int i = 0; i < taps; ++i)
            h[i] = 2.0 * ((1.0 - g) * a[i] + g * b[i]);
        const long n2 = static_cast<long>(count) * 2;
        x.assign(n2, 0.0);
        const int half = taps / 2;
        for (long m = 0; m < n2; ++m) {
            // Only the even positions of the stuffed signal carry samples.
            double acc = 0;
            const long lo = std::max(0L, m - half), hi = std::min(n2 - 1, m + half);
            for (long j = lo + (lo & 1); j <= hi; j += 2)
                acc += h[m - j + half] * samples[j / 2];
            x[m] = acc;
        }
        rate = fs2;
    } else {
        x.assign(samples, samples + count);
    }

    // Stage 2: fractional conversion to the model's rate.
    const double step = rate / kModelRate;
    const double cut = std::min(1.0, 2.0 * 7900.0 / rate);  // of the input's half rate
    const int width = static_cast<int>(std::ceil(16.0 / cut));
    const size_t outCount = static_cast<size_t>(static_cast<double>(x.size()) / step);
    std::vector<int16_t> out(outCount);
    const long n = static_cast<long>(x.size());
    for (size_t i = 0; i < outCount; ++i) {
        const double t = i * step;
        const long c = static_cast<long>(std::floor(t));
        double acc = 0;
        for (long k = std::max(0L, c - width + 1); k <= std::min(n - 1, c + width); ++k) {
            const double d = t - k;
            const double s = d == 0 ? cut : std::sin(kPi * d * cut) / (kPi * d);
            const double w = 0.5 + 0.5 * std::cos(kPi * d / width);
            acc += x[k] * s * w;
        }
        out[i] = Clip(acc);
    }
    return out;
}

}  // namespace speechkit
