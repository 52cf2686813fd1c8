// The dot-to-dot game in tovi under Xvfb: a child who has finished the game three times in
// the bedroom (so its rounds have distractor dots) opens it there with its letter key, its
// labels numbers, clicks one distractor and then joins the picture's dots in the order of
// their labels (at the first game level the labels run along the outline); the word's
// picture, the score gauge at 9 and the child's progress file follow. The dots are found
// where the course's picture files put them, fitted into the drawing area as the game fits
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "ToviRun.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "display/Medium.h"
#include "platform/win/Path.h"

namespace {

using namespace tovirun;
using Point = ScreenPoint;

// The dots of a picture file (marks in ascending index order) fitted into the Home's
// drawing area (300, 20)-(900, 620): scaled by the side with less spare room, centred.
std::vector<Point> FittedDots(const std::string& file)
{
    const std::string bytes = ReadAll(file);
    auto dword = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    if (bytes.size() < 15)
        return {};
    const uint32_t points = dword(7);
    std::vector<Point> outline;
    for (uint32_t i = 0; i < points; ++i) {
        const uint32_t w = dword(11 + 4 * i);
        outline.push_back({int(w & 0xFFFF), int(w >> 16)});
    }
    const size_t marksAt = 11 + 4 * points;
    const uint32_t marks = dword(marksAt);
    std::vector<int> indices;
    for (uint32_t i = 0; i < marks; ++i)
        indices.push_back(uint8_t(bytes[marksAt + 4 + 3 * i]) | uint8_t(bytes[marksAt + 5 + 3 * i]) << 8);
    std::sort(indices.begin(), indices.end());
    int minX = 99999, minY = 99999, maxX = 0, maxY = 0;
    for (const Point& p : outline) {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    const int ew = maxX - minX, eh = maxY - minY, aw = 600, ah = 600;
    const double k = aw - ew < ah - eh ? double(aw) / ew : double(ah) / eh;
    const int ox = int((aw - ew * k) / 2), oy = int((ah - eh * k) / 2);
    std::vector<Point> dots;
    for (int i : indices)
        dots.push_back({300 + int((outline[size_t(i)].x - minX) * k) + ox, 20 + int((outline[size_t(i)].y - minY) * k) + oy});
    return dots;
}

class ToviRun : public tovirun::ToviProgramTest {
protected:
    // Centres of the dots and distractors on the drawing sheet: blobs of pixels that are
    // none of the sheet's night blue, the track's sand or the sheet's frame.
    std::vector<Point> FindBlobs()
    {
        return ToviProgramTest::FindBlobs(216, 14, 904, 640, 2, [](const unsigned char* p) {
            return !Near(p, 40, 52, 110, 30) && !Near(p, 225, 200, 150, 20) && !Near(p, 200, 170, 120, 20);
        }, 60);
    }

    // Three finished plays of the dot-to-dot game (2) at game level 1 in the bedroom (3).
    void WriteThreePlays()
    {
        CMedium::SetHardDiskPath(WinPathFromHost(HardDisk(1)).c_str());
        g_history.SetChild(CChildProfile("Zoe", 0, 0, 0));
        for (int i = 0; i < 3; ++i)
            g_history.AddPlay(3, 2, 1);
        ASSERT_TRUE(g_history.Save());
    }
};

bool Close(const Point& a, const Point& b)
{
    return std::abs(a.x - b.x) <= 8 && std::abs(a.y - b.y) <= 8;
}

TEST_F(ToviRun, DotToDotJoinedDotByDotEndsOnTheGauge)
{
    WriteThreePlays();
    // Numbers only, from 15 to 30: ten labels reach past 20, where the course has no
    // recording of the whole number and the number speaker joins its pieces in its file.
    const std::string ini = m_course + "/D/Exercise/DotToDot/DotToDot.ini";
    std::string text = ReadAll(ini);
    const std::pair<const char*, const char*> edits[] = {
        {"SERIE2=2", ""}, {"SERIE3=3", ""}, {"PREMIER=1", "PREMIER=15"}, {"DERNIER=20", "DERNIER=30"}};
    for (const auto& [from, to] : edits) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, std::string(from).size(), to);
    }
    WriteAll(ini, text);
    ASSERT_NO_FATAL_FAILURE(ToTheBedroom());
    // The game's key; a key pressed while the mascot still greets the child is not taken,
    // so it is pressed again until the sheet comes.
    ASSERT_TRUE(RetryUntil(
        [&] {
            Key("y");
            // The pointer away from the sheet: the sheet's night blue comes up.
            Shell("xdotool mousemove 1010 10");
        },
        [&] {
            // Night blue at most of five points: a dot may stand on any one of them.
            if (!Grab())
                return false;
            const std::pair<int, int> points[] = {{560, 300}, {400, 150}, {700, 150}, {400, 450}, {700, 450}};
            int blue = 0;
            for (const auto& [x, y] : points)
                blue += Near(At(x, y), 40, 52, 110, 10);
            return blue >= 3;
        }))
        << "no dot-to-dot sheet";
    // The picture of the round: the bedroom word whose fitted dots all show, and the
    // distractors beside them, once the sheet has its dots.
    std::vector<Point> dots, distractors;
    const bool drawn = Eventually(
        [&] {
            if (!Grab())
                return false;
            const std::vector<Point> blobs = FindBlobs();
            dots.clear();
            for (const char* word : {"bed", "teddy", "ball", "book", "clock"}) {
                const std::vector<Point> fitted =
                    FittedDots(m_course + "/D/Exercise/DotToDot/_Image/" + word + ".dtd");
                const bool shown = !fitted.empty() && std::all_of(fitted.begin(), fitted.end(), [&](const Point& d) {
                    return std::any_of(blobs.begin(), blobs.end(), [&](const Point& b) { return Close(b, d); });
                });
                if (shown)
                    dots = fitted;
            }
            distractors.clear();
            for (const Point& b : blobs)
                if (std::none_of(dots.begin(), dots.end(), [&](const Point& d) { return Close(b, d); }))
                    distractors.push_back(b);
            return dots.size() == 10u && !distractors.empty();
        },
        Alive());
    ASSERT_TRUE(drawn) << "no picture of the bedroom's words with its distractors shows";
    // The third play on: five labels outside the run, placed where the sheet has room.
    ASSERT_LE(distractors.size(), 5u);

    // A click the game gets while it still speaks is dropped: each is given until the
    // game answers it, with its reproach or its praise.
    ASSERT_TRUE(ClickUntilTraced(distractors[0].x, distractors[0].y, "_Sound\\bad")) << "the distractor was not taken";
    for (const Point& d : dots)
        ASSERT_TRUE(ClickUntilTraced(d.x, d.y, "_Sound\\good")) << "a dot was not taken";
    // The gauge's card over the track, at 9: the distractor was one mistake.
    EXPECT_TRUE(ShowsAt(420, 600, 255, 223, 175, 14)) << "no gauge after the last dot";
    EXPECT_TRUE(Eventually([this] { return TraceCount("JaugeVeryGood") > 0; }, Alive())) << "no gauge of 9";
    // A joined number was said through the number speaker's file in the child's speech
    // folder.
    EXPECT_GT(FileSize(HardDisk(1) + "/_SpeechChild/DotToDotSynthese.wav"), 44);

    // The gauge's ball, then the menu back to the bedroom, which keeps the progress: a
    // fourth play, scored 9.
    ASSERT_TRUE(NextGameFromTheGauge(598, 600)) << "the gauge stays";
    ASSERT_TRUE(BackToThePlace(HardDisk(1) + "/Home/bedroom/_Image/bedroom.png", 740)) << "not back in the bedroom";
    ASSERT_TRUE(g_history.Load());
    EXPECT_EQ(g_history.GetPlayCount(3, 2, 1), 4);
    EXPECT_EQ(g_history.GetLastScore(3, 2, 1), 9);
}

}  // namespace
