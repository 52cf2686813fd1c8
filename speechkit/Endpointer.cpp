#include "speechkit/Endpointer.h"

#include <algorithm>
#include <cmath>

namespace speechkit {

namespace {

constexpr double kStartAboveFloor = 12.0;  // dB
constexpr double kEndAboveFloor = 6.0;
constexpr double kMinStartDb = 36.0;       // about -54 dB of full scale
constexpr double kMinEndDb = 30.0;
constexpr size_t kWindow = 10;             // frames looked at for a start
constexpr size_t kNeeded = 8;              // of them loud enough

}  // namespace

CEndpointer::CEndpointer(unsigned rate)
    : m_rate(rate ? rate : 11025), m_frameLength(std::max(1u, m_rate / 100))
{
    Reset();
}

void CEndpointer::Reset()
{
    m_frames = 0;
    m_floorDb = -1;
    m_inSpeech = false;
    m_startFrame = m_endFrame = 0;
    m_quietRun = 0;
    m_recent.assign(kWindow, false);
    m_recentPos = 0;
}

double CEndpointer::LevelDb(const int16_t* samples, size_t n)
{
    if (n == 0)
        return 0;
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return 10.0 * std::log10(sum / n + 1.0);
}

CEndpointer::Event CEndpointer::Feed(const int16_t* frame)
{
    const double level = LevelDb(frame, m_frameLength);
    const size_t index = m_frames++;
    if (m_floorDb < 0)
        m_floorDb = level;
    const double startDb = std::max(m_floorDb + kStartAboveFloor, kMinStartDb);
    const double endDb = std::max(m_floorDb + kEndAboveFloor, kMinEndDb);

    if (!m_inSpeech) {
        // The floor falls quickly to quiet frames and rises slowly, so speech that goes
        // on does not lift it.
        if (level < m_floorDb)
            m_floorDb = 0.7 * m_floorDb + 0.3 * level;
        else if (level < startDb)
            m_floorDb += std::min(0.1, level - m_floorDb);
        m_recent[m_recentPos] = level >= startDb;
        m_recentPos = (m_recentPos + 1) % kWindow;
        const size_t loud = static_cast<size_t>(std::count(m_recent.begin(), m_recent.end(), true));
        if (loud >= kNeeded && index + 1 >= kNeeded) {
            // Speech began with the first loud frame of the window.
            size_t first = index + 1 >= kWindow ? index + 1 - kWindow : 0;
            for (size_t k = 0; k < kWindow; ++k) {
                const size_t pos = (m_recentPos + k) % kWindow;
                if (m_recent[pos])
                    break;
                ++first;
            }
            m_inSpeech = true;
            m_startFrame = std::min(first, index);
            m_quietRun = 0;
            m_recent.assign(kWindow, false);
            return Event::Start;
        }
        return Event::None;
    }

    if (level < endDb)
        ++m_quietRun;
    else
        m_quietRun = 0;
    if (m_quietRun * 10 >= m_reactionMs) {
        m_inSpeech = false;
        m_endFrame = index + 1 - m_quietRun;
        m_quietRun = 0;
        return Event::End;
    }
    return Event::None;
}

bool CEndpointer::FindSpeech(const int16_t* samples, size_t n, unsigned rate, unsigned reactionMs,
                             size_t* begin, size_t* end)
{
    CEndpointer ep(rate);
    ep.SetReactionMs(reactionMs);
    const size_t len = ep.FrameLength();
    bool found = false;
    size_t first = 0, last = 0;
    for (size_t off = 0; off + len <= n; off += len) {
        const Event e = ep.Feed(samples + off);
        if (e == Event::Start && !found) {
            found = true;
            first = ep.StartFrame() * len;
        } else if (e == Event::End) {
            last = ep.EndFrame() * len;
        }
    }
    if (!found)
        return false;
    if (ep.InSpeech())
        last = n;
    if (last <= first)
        last = n;
    *begin = first;
    *end = std::min(last, n);
    return true;
}

size_t CountVoicedFrames(const int16_t* samples, size_t n, unsigned rate)
{
    if (rate == 0)
        return 0;
    const size_t win = rate * 3 / 100, hop = rate / 100;
    const size_t minLag = rate / 500, maxLag = rate / 70;
    size_t voiced = 0;
    for (size_t off = 0; off + win + maxLag <= n; off += hop) {
        const int16_t* x = samples + off;
        double energy = 0;
        for (size_t i = 0; i < win; ++i)
            energy += static_cast<double>(x[i]) * x[i];
        if (energy / win < 1000.0)  // quieter than about -60 dB: not a voice
            continue;
        double best = 0;
        for (size_t lag = minLag; lag <= maxLag; ++lag) {
            double c = 0, e2 = 0;
            for (size_t i = 0; i < win; ++i) {
                c += static_cast<double>(x[i]) * x[i + lag];
                e2 += static_cast<double>(x[i + lag]) * x[i + lag];
            }
            const double r = c / std::sqrt(energy * e2 + 1.0);
            best = std::max(best, r);
        }
        if (best > 0.5)
            ++voiced;
    }
    return voiced;
}

}  // namespace speechkit
