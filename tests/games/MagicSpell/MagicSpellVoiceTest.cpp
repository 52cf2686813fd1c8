// The monsters' speech chain on synthetic signals, and the small layout rules: voices,
// carrier names, tool tip placement, flights and round sizes.
#include <gtest/gtest.h>

#include <vector>

#include "games/MagicSpell/MagicSpell.h"

using namespace magicspell;

namespace {

// 'silence' zero samples, then 'tone' samples of +-amplitude changing sign every
// 'halfPeriod' samples.
std::vector<short> Onset(int silence, int tone, short amplitude, int halfPeriod)
{
    std::vector<short> s(size_t(silence), 0);
    for (int i = 0; i < tone; ++i)
        s.push_back((i / halfPeriod) % 2 ? short(-amplitude) : amplitude);
    return s;
}

struct TrimCase {
    const char* what;
    int silence, tone;
    short amplitude;
    int halfPeriod;
    bool voiced;
    int cutAt;  // -1: uncut
};

// Windows of 441 samples every 110; a window qualifies once its mean power reaches
// 10^(dB/10) with at most 100 sign changes, from 55 dB down to 11 dB.
const TrimCase kTrims[] = {
    // 1e6 power (60 dB): the window at 770 is the first with 139.5 of 441 samples in the
    // tone (mean 316228 at 55 dB).
    {"voiced onset", 1000, 2000, 1000, 50, true, 770},
    {"unvoiced onset near the start is clamped", 1000, 2000, 1000, 50, false, -1},
    // Onset 9790, less 4410 samples kept in front.
    {"unvoiced keeps 200 ms", 10000, 2000, 1000, 50, false, 9790 - 4410},
    // 10201 (40.1 dB): found only at 40 dB, by a window almost all tone: 1100.
    {"quiet word found at a lower level", 1000, 3000, 101, 50, true, 1100},
    // A sign change every sample: only windows with at most 101 tone samples are calm;
    // the one at 660 (101 samples, mean 229025) passes at 53 dB.
    {"too many sign changes", 1000, 3000, 1000, 1, true, 660},
    {"under one window: the last window is not tested", 0, 300, 1000, 50, true, -1},
    {"silence stays", 3000, 0, 0, 1, true, -1},
};

TEST(MagicSpellVoice, TrimCutsAtTheFirstLoudCalmWindow)
{
    for (const TrimCase& c : kTrims) {
        std::vector<short> s = Onset(c.silence, c.tone, c.amplitude, c.halfPeriod);
        const std::vector<short> original = s;
        int count = int(s.size());
        TrimLeadingSilence(s.data(), &count, c.voiced);
        const int cut = c.cutAt < 0 ? 0 : c.cutAt;
        ASSERT_EQ(count, int(original.size()) - cut) << c.what;
        for (int i = 0; i < count; i += 97)
            ASSERT_EQ(s[size_t(i)], original[size_t(i + cut)]) << c.what;
    }
    int none = 0;
    TrimLeadingSilence(nullptr, &none, true);
    EXPECT_EQ(none, 0);
}

TEST(MagicSpellVoice, InitialsDecideTheVoicedStart)
{
    EXPECT_FALSE(IsVoicedStart("sofa"));
    EXPECT_FALSE(IsVoicedStart("xylophone"));
    EXPECT_TRUE(IsVoicedStart("Sofa"));
    EXPECT_TRUE(IsVoicedStart("milk"));
    EXPECT_TRUE(IsVoicedStart(""));
}

TEST(MagicSpellVoice, FadesAreFiveMillisecondExponentials)
{
    // 110 samples; e^(-k / 27.5) at the end, e^((k - 110) / 27.5) at the start.
    std::vector<short> s(1000, 10000);
    FadeOutEnd(s.data(), 1000);
    EXPECT_EQ(s[889], 10000);
    EXPECT_EQ(s[890], 10000);
    EXPECT_EQ(s[940], 1623);
    EXPECT_EQ(s[999], 189);
    std::vector<short> t(1000, 10000);
    FadeInStart(t.data(), 1000);
    EXPECT_EQ(t[0], 183);
    EXPECT_EQ(t[50], 1128);
    EXPECT_EQ(t[109], 9642);
    EXPECT_EQ(t[110], 10000);
    // Shorter than the envelope: L = 2, e^(-4) and e^(-2).
    std::vector<short> u(2, -10000);
    FadeInStart(u.data(), 2);
    EXPECT_EQ(u[0], -183);
    EXPECT_EQ(u[1], -1353);
}

TEST(MagicSpellVoice, EchoRepeatsAtHalfStrengthAndClips)
{
    std::vector<short> s(6000, 0);
    s[0] = 20000;
    ApplyEcho(s.data(), 6000);
    EXPECT_EQ(s[2646], 10000);
    EXPECT_EQ(s[5292], 5000);
    EXPECT_EQ(s[1], 0);
    std::vector<short> loud(3000, 30000);
    ApplyEcho(loud.data(), 3000);
    EXPECT_EQ(loud[2645], 30000);
    EXPECT_EQ(loud[2646], 32767);
    std::vector<short> low(3000, -30000);
    ApplyEcho(low.data(), 3000);
    EXPECT_EQ(low[2646], -32768);
    std::vector<short> shorter(2646, 20000);
    ApplyEcho(shorter.data(), 2646);
    EXPECT_EQ(shorter[2645], 20000);
}

TEST(MagicSpellVoice, EachKindHasItsWorldsVoice)
{
    struct Case {
        int world, kind, rate;
        bool echo;
    };
    const Case cases[] = {{3, 0, 17000, true},  {3, 1, 18000, false}, {3, 2, 22050, true}, {3, 3, 24000, false},
                          {2, 0, 17000, true},  {2, 1, 18000, false}, {2, 2, 24000, false}, {2, 3, 22050, false},
                          {1, 0, 24000, false}, {1, 1, 18000, false}, {1, 2, 22050, false}, {0, 0, 22050, false}};
    for (const Case& c : cases) {
        const MonsterVoice v = GetMonsterVoice(c.world, c.kind);
        EXPECT_EQ(v.rate, c.rate) << c.world << " " << c.kind;
        EXPECT_EQ(v.echo, c.echo) << c.world << " " << c.kind;
    }
}

TEST(MagicSpellVoice, CarrierNamesFollowArticleAndAccent)
{
    EXPECT_EQ(CarrierFileName("Who_wants", "1", 0), "Who_wants_(ze)_UK.wav");
    EXPECT_EQ(CarrierFileName("Who_wants", "01", 0), "Who_wants_(zi)_UK.wav");
    EXPECT_EQ(CarrierFileName("Who_wants", "0", 1), "Who_wants_(zi)_US.wav");
    EXPECT_EQ(CarrierFileName("Who_wants", "", 1), "Who_wants_(zi)_US.wav");
}

TEST(MagicSpellLayout, ToolTipsStayOnTheScreen)
{
    const CSize tip(300, 90), screen(1024, 768);
    struct Case {
        CRect button;
        CPoint at;
    };
    const Case cases[] = {
        {CRect(40, 392, 169, 562), CPoint(169, 392)},
        {CRect(790, 0, 1023, 290), CPoint(490, 0)},      // right edge: to the left of the button
        {CRect(276, 700, 571, 767), CPoint(571, 610)},   // bottom edge: above its top
        {CRect(900, 700, 1000, 767), CPoint(600, 610)},  // both
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolTipOrigin(c.button, tip, screen), c.at) << c.button.left << "," << c.button.top;
}

TEST(MagicSpellLayout, FlightsFollowTheirCurves)
{
    // City parabola with its vertex at the end; World straight line; 10 steps.
    const CPoint s(100, 300), e(10, 100);
    EXPECT_EQ(FlightPoint(s, e, 0, 10, true), s);
    EXPECT_EQ(FlightPoint(s, e, 9, 10, true), e);
    // u = 3: x = 100 - 30 = 70; y = 60^2 * 200 / 90^2 + 100 = 188.9.
    EXPECT_EQ(FlightPoint(s, e, 3, 10, true), CPoint(70, 188));
    // The line: y = (70 - 10) * 200 / 90 + 100 = 233.3.
    EXPECT_EQ(FlightPoint(s, e, 3, 10, false), CPoint(70, 233));
    // From 20 to -80 in 4 steps, step 3 lies at -80: drawn at 0.
    EXPECT_EQ(FlightPoint(CPoint(20, 0), CPoint(-80, 100), 3, 4, false).x, 0);
    // Ends on one abscissa fly straight, evenly.
    EXPECT_EQ(FlightPoint(CPoint(50, 0), CPoint(50, 90), 1, 4, true), CPoint(50, 30));
}

TEST(MagicSpellLayout, RoundSizesByWorldAndSubLevel)
{
    const int expected[3][3] = {{3, 4, 4}, {3, 4, 5}, {3, 5, 7}};
    for (int world = 1; world <= 3; ++world) {
        for (int sub = 1; sub <= 3; ++sub)
            EXPECT_EQ(MonsterCountFor(world, sub), expected[world - 1][sub - 1]) << world << " " << sub;
        EXPECT_LE(MonsterCountFor(world, 3), SlotCountFor(world));
    }
    EXPECT_EQ(SlotCountFor(3), 7);
    EXPECT_EQ(KindCountFor(2), 3);
}

}  // namespace
