// The spot-the-differences game in tovi under Xvfb: a fresh child opens it in the bedroom
// with its letter key; the right picture is the left one darkened to half, but for three
// patches. The test finds them by comparing both pictures on a screenshot, checks the lit
// spot under the pointer, clicks the three, sees the gauge, goes back to the bedroom and
// reads the play and its score in the child's progress. A child with seven plays gets four
// differences against a clock (cut to three seconds in the course copy) and finds none: the
// spot lights the dark picture until the time is up, then the score is 1 (and so for any
// further board the way out has to start).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "ToviRun.h"
#include "app/services/Globals.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "display/Medium.h"
#include "platform/win/Path.h"

namespace {

using namespace tovirun;

struct Point {
    int x, y;
};

// The Home's pictures at LEVEL 1 (design units, the window's pixels here).
const int kLeft = 135, kRight = 579, kTop = 59, kWidth = 315, kHeight = 455;

class ToviRun : public tovirun::ToviProgramTest {
protected:
    // Where the right picture is not the left one at half brightness: cells of 6 pixels
    // joined into groups, the groups' centres.
    std::vector<Point> Differences()
    {
        const int cell = 6, w = kWidth / cell, h = kHeight / cell;
        std::vector<char> differs(size_t(w) * size_t(h), 0);
        for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < w; ++gx)
                for (int dy = 0; dy < cell; dy += 2)
                    for (int dx = 0; dx < cell; dx += 2) {
                        const int x = gx * cell + dx, y = gy * cell + dy;
                        const unsigned char* left = At(kLeft + x, kTop + y);
                        const unsigned char* right = At(kRight + x, kTop + y);
                        for (int k = 0; k < 3; ++k)
                            if (std::abs(2 * int(right[k]) - int(left[k])) > 60)
                                differs[size_t(gy) * w + gx] = 1;
                    }
        std::vector<Point> centres;
        std::vector<char> seen(differs.size(), 0);
        for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < w; ++gx) {
                if (!differs[size_t(gy) * w + gx] || seen[size_t(gy) * w + gx])
                    continue;
                std::vector<Point> stack = {{gx, gy}};
                seen[size_t(gy) * w + gx] = 1;
                long sx = 0, sy = 0, n = 0;
                while (!stack.empty()) {
                    const Point c = stack.back();
                    stack.pop_back();
                    sx += c.x, sy += c.y, ++n;
                    for (int ny = c.y - 2; ny <= c.y + 2; ++ny)
                        for (int nx = c.x - 2; nx <= c.x + 2; ++nx) {
                            if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                                continue;
                            const size_t i = size_t(ny) * w + nx;
                            if (differs[i] && !seen[i]) {
                                seen[i] = 1;
                                stack.push_back({nx, ny});
                            }
                        }
                }
                if (n >= 8)
                    centres.push_back({kRight + int(cell * sx / n) + cell / 2, kTop + int(cell * sy / n) + cell / 2});
            }
        return centres;
    }

    // A marker of the panel at the Home's right edge: a yellow disc, or the panel's sand.
    bool ShowsMarker(int i) { return Near(At(907 + 8, 150 + 95 * i + 32), 248, 200, 80, 45); }

    // From the bedroom's door to the game, its frames and its markers up to 'markers'.
    void OpenInTheBedroom(int markers)
    {
        ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/_Image/home.png", 690)) << "no home screen";
        Click(320, 370);
        ASSERT_TRUE(ShowsPicture(Bedroom(), 740)) << "no bedroom";
        // A key pressed while the mascot still greets the child is not taken: pressed again
        // until the game's frames and its markers show, the pointer away from the pictures.
        bool shown = false;
        for (int attempt = 0; attempt < 6 && !shown; ++attempt) {
            Key("t");
            Move(1010, 740);
            shown = Eventually(
                [&] { return Grab() && Near(At(kLeft - 5, 300), 120, 80, 50, 12) && ShowsMarker(markers - 1); }, 20);
        }
        ASSERT_TRUE(shown) << "no spot-the-differences screen with " << markers << " markers";
        if (markers < 4) {
            EXPECT_FALSE(ShowsMarker(markers));
        }
    }

    // The pointer near the right picture's lower left corner: there the picture is as bright
    // as the left one, and 150 pixels higher, out of the spot, much darker than its twin.
    bool ShowsSpotUnderThePointer()
    {
        const int x = 8, y = kHeight - 8, far = kHeight - 158;
        Move(kRight + x, kTop + y);
        return Eventually(
            [&] {
                if (!Grab())
                    return false;
                const unsigned char* left = At(kLeft + x, kTop + y);
                const unsigned char* leftFar = At(kLeft + x, kTop + far);
                const unsigned char* rightFar = At(kRight + x, kTop + far);
                const int lit = leftFar[0] + leftFar[1] + leftFar[2], dark = rightFar[0] + rightFar[1] + rightFar[2];
                return Near(At(kRight + x, kTop + y), left[0], left[1], left[2], 16) && dark * 10 < lit * 7;
            },
            Alive());
    }

    std::string Bedroom() const { return HardDisk(1) + "/Home/bedroom/_Image/bedroom.png"; }

    // The gauge's next board, then the menu's way back to the bedroom, which keeps the
    // child's progress.
    void BackToTheBedroom()
    {
        Click(600, 603);
        bool back = false;
        for (int attempt = 0; attempt < 3 && !back; ++attempt) {
            // The menu opens while the pointer rests in the lower left corner.
            Move(300, 400);
            ASSERT_TRUE(Grab());
            const unsigned char* was = At(82, 707);
            const int r = was[0], g = was[1], b = was[2];
            Move(110, 755);
            Eventually([&] { return Grab() && !Near(At(82, 707), r, g, b, 20); }, 10);
            Click(82, 707);
            back = ShowsPicture(Bedroom(), 740);
        }
        ASSERT_TRUE(back) << "not back in the bedroom";
    }

    // The child's plays of the game (3) at game level 1 in the bedroom (3), as saved.
    int SavedPlays(int* lastScore = nullptr)
    {
        SetCurrentWorld(1);
        CHistory history;
        if (!history.Read((HardDisk(1) + "/Identification/_File/Zoe000").c_str()))
            return -1;
        if (lastScore)
            *lastScore = history.GetLastScore(3, 3, 1);
        return history.GetPlayCount(3, 3, 1);
    }

    void ExpectProgress(int plays, int score)
    {
        int last = -1;
        EXPECT_EQ(SavedPlays(&last), plays);
        EXPECT_EQ(last, score);
    }

    // After a time-out the menu stays shut until the next board, which runs against the
    // clock as well: from each gauge the next board and at once the menu's way out, until
    // the progress is saved with at least 'plays' plays.
    void LeaveAfterTimeUps(int plays)
    {
        bool left = false;
        for (int attempt = 0; attempt < 4 && !left; ++attempt) {
            ASSERT_TRUE(ShowsAt(420, 600, 255, 223, 175, 14)) << "no gauge";
            Click(600, 603);
            for (int i = 0; i < 8 && !left; ++i) {
                Move(300, 400);
                Move(110, 755);
                left = Eventually([&] { return SavedPlays() >= plays; }, 2);
                if (!left) {
                    Click(82, 707);
                    left = Eventually([&] { return SavedPlays() >= plays; }, 2);
                }
            }
        }
        ASSERT_TRUE(left) << "the game was never left";
    }
};

TEST_F(ToviRun, SpotTheDifferencesFoundInTheBedroomEndOnTheGauge)
{
    Start(1);
    ToIdentification();
    Identify(1, "Zoe");
    OpenInTheBedroom(3);

    std::vector<Point> found;
    ASSERT_TRUE(Eventually(
        [&] {
            found = Grab() ? Differences() : std::vector<Point>();
            return found.size() == 3;
        },
        Alive()))
        << found.size() << " differences seen";

    EXPECT_TRUE(ShowsSpotUnderThePointer()) << "no light spot at the pointer";

    // Each difference found takes one marker away (praise and the object's name first).
    for (int i = 0; i < 3; ++i) {
        Click(found[size_t(i)].x, found[size_t(i)].y);
        ASSERT_TRUE(Eventually([&] { return Grab() && !ShowsMarker(2 - i); }, Alive()))
            << "difference " << i << " not taken";
    }
    ASSERT_TRUE(ShowsAt(420, 600, 255, 223, 175, 14)) << "no gauge after the last difference";
    BackToTheBedroom();
    ExpectProgress(1, 10);
}

// Seven earlier plays: four differences against a clock of three seconds. Nothing is
// found; the game shows them all and the score is 1.
TEST_F(ToviRun, SpotTheDifferencesTimeUpShowsTheRestAndScoresOne)
{
    CMedium::SetHardDiskPath(WinPathFromHost(HardDisk(1)).c_str());
    g_history.SetChild(CChildProfile("Zoe", 0, 0, 0));
    for (int i = 0; i < 7; ++i)
        g_history.AddPlay(3, 3, 1);
    ASSERT_TRUE(g_history.Save());
    const std::string ini = m_course + "/D/Exercise/SpotTheDifferences/SpotTheDifferences.ini";
    std::string text = ReadAll(ini);
    const size_t at = text.find("GameTime=");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, text.find_first_of("\r\n", at) - at, "GameTime=3");
    WriteAll(ini, text);

    Start(1);
    ToIdentification();
    Identify(1, "Zoe");
    OpenInTheBedroom(4);
    // Before the time is up: the lit spot under the pointer in the dark picture.
    EXPECT_TRUE(ShowsSpotUnderThePointer()) << "no light spot at the pointer in the dark picture";
    ASSERT_TRUE(ShowsAt(420, 600, 255, 223, 175, 14)) << "no gauge after the time-out";
    LeaveAfterTimeUps(8);
    // Each board that ran out, this one and any the way out had to start, scores 1.
    int last = -1;
    EXPECT_GE(SavedPlays(&last), 8);
    EXPECT_EQ(last, 1);
}

}  // namespace
