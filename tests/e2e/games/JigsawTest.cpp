// The jigsaw in the City, on tovi under Xvfb: a fresh child opens it in the circus with
// its letter key and, at the first game level, takes each slot's piece to the holes one
// after the other until it goes in; the whole picture and the gauge follow, and the
// child's progress holds one play scored ten minus the wrong tries.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../../support/ToviRun.h"
#include "app/services/Globals.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "display/Medium.h"

namespace {

using namespace tovirun;
using Point = ScreenPoint;

const int kCircus = 8;
const int kJigsaw = 9;

// The City's layout (design units = screen pixels at 1024 x 768).
const int kPlayLeft = 326, kPlayTop = 30, kPlayRight = 923, kPlayBottom = 527;
const int kSlotX[3] = {485, 600, 720};
const int kSlotY = 620;

class JigsawRun : public ToviProgramTest {
protected:
    // From the titles through the world's place to the game's board, by its letter key.
    void OpenIn(int level, const char* place)
    {
        ASSERT_NO_FATAL_FAILURE(ToPlace(level, place));
        // A key pressed while the mascot still greets the child is not taken: again until
        // the game's board shows.
        const std::string board =
            m_course + "/D/Level" + std::to_string(level) + "/Exercise/Jigsaw/_Image/Jigsaw.png";
        bool shown = false;
        for (int attempt = 0; attempt < 6 && !shown; ++attempt) {
            Key("s");
            shown = Eventually([&] { return Grab() && RowShows(board, 760); }, 15);
        }
        ASSERT_TRUE(shown) << "no jigsaw board";
    }

    // Row y of the screen shows the picture's row y (most of its points).
    bool RowShows(const std::string& file, int y)
    {
        const std::vector<unsigned char> row = PictureRow(file, y);
        return int(row.size() / 3) >= 1024 && RowMatch(row, 1024, 0, y) >= 80;
    }


    // The holes' centres: blobs of board pixels inside the play area.
    std::vector<Point> FindHoles()
    {
        return FindBlobs(kPlayLeft, kPlayTop, kPlayRight, kPlayBottom, 3, [](const unsigned char* p) {
            return Near(p, 120, 80, 50, 14) || Near(p, 96, 64, 40, 14);
        }, 80);
    }
};

TEST_F(JigsawRun, EveryPieceTakenToItsHoleEndsOnTheGauge)
{
    OpenIn(2, "circus");
    // The slots slide in one after the other.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    Move(1010, 10);

    // Each try ends with the reproach (wrong) or the piece put in (right), as the trace of
    // the sounds played shows.
    auto count = [this](const std::string& what) {
        const std::string trace = Trace();
        size_t n = 0;
        for (size_t at = trace.find(what); at != std::string::npos; at = trace.find(what, at + 1))
            ++n;
        return n;
    };
    const std::string bad = "_Sound\\bad", putIn = "Put-in.mp3", praise = "_Sound\\good";
    int wrong = 0;
    for (int placed = 0; placed < 6; ++placed) {
        // The first three slots used are dealt the pool's three other pieces; then the
        // slots empty one after the other.
        const int s = placed % 3;
        ASSERT_TRUE(Grab());
        const std::vector<Point> open = FindHoles();
        ASSERT_EQ(open.size(), size_t(6 - placed));
        bool in = false;
        for (size_t h = 0; h < open.size() && !in; ++h) {
            const size_t bad0 = count(bad), put0 = count(putIn), praise0 = count(praise);
            Click(kSlotX[s] + 40, kSlotY + 40);
            Click(open[h].x, open[h].y);
            Move(1010, 10);
            ASSERT_TRUE(Eventually([&] { return count(bad) > bad0 || count(putIn) > put0; }, 30))
                << "no answer to piece " << placed;
            in = count(putIn) > put0;
            if (!in) {
                ++wrong;
                continue;
            }
            // The praise and the word, then the next piece slides in.
            ASSERT_TRUE(Eventually([&] { return count(praise) > praise0; }, 30));
            std::this_thread::sleep_for(std::chrono::seconds(4));
        }
        ASSERT_TRUE(in) << "piece " << placed << " went into no hole";
    }
    // The gauge grows to the score's grade: 10 and 9 have their own, below two scores share one.
    const int score = std::max(1, 10 - wrong);
    const char* const grades[6] = {"JaugeBad", "JaugePass", "JaugeOK", "JaugeGood", "JaugeVeryGood", "JaugeExcellent"};
    const char* grade = grades[score == 10 ? 5 : score == 9 ? 4 : (score - 1) / 2];
    EXPECT_TRUE(Eventually([&] { return Trace().find(grade) != std::string::npos; }, 40)) << "no gauge of " << score;

    // The next board, then the game's menu and its stop button back to the circus, which
    // keeps the child's progress.
    Click(580, 625);
    std::this_thread::sleep_for(std::chrono::seconds(6));
    bool left = false;
    for (int attempt = 0; attempt < 4 && !left; ++attempt) {
        Move(110, 755);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // The stop item: the first of five on the menu's panel.
        const int gap = (480 - 72 * 5 - 10) / 6;
        Click(5 + 5 + gap + 36, 663 + 50);
        // The circus greets the child again.
        left = Eventually([&] { return count("circus_Let_s_UK") >= 2; }, 15);
    }
    ASSERT_TRUE(left) << "the menu's stop did not lead back to the circus";
    SetCurrentWorld(2);
    CMedium::SetHardDiskPath(HardDisk(2).c_str());
    g_history.SetChild(CChildProfile("Zoe", 0, 0, 0));
    ASSERT_TRUE(Eventually([&] { return g_history.Load() && g_history.GetPlayCount(kCircus, kJigsaw, 1) == 1; }, 20));
    EXPECT_EQ(g_history.GetLastScore(kCircus, kJigsaw, 1), score);
}

// In the World the round has eight holes in its larger play area, and four slots.
TEST_F(JigsawRun, TheWorldsRoundCutsEightHoles)
{
    OpenIn(3, "forest");
    Move(1010, 760);
    // The board is cut once its round is drawn: until then fewer holes show.
    std::vector<Point> holes;
    EXPECT_TRUE(Eventually([&] {
        if (!Grab())
            return false;
        holes = FindBlobs(74, 166, 693, 666, 3, [](const unsigned char* p) {
            return Near(p, 60, 50, 80, 14) || Near(p, 48, 40, 64, 14);
        }, 80);
        return holes.size() == 8u;
    }, Alive())) << holes.size() << " holes";
    // A piece fitted into each of the four slots: they no longer show the board's picture.
    const std::string board = m_course + "/D/Level3/Exercise/Jigsaw/_Image/Jigsaw.png";
    for (const Point& slot : std::vector<Point>{{760, 15}, {900, 115}, {760, 215}, {900, 315}}) {
        int differ = 0;
        for (int dy = -10; dy <= 10; dy += 10) {
            const int y = slot.y + 50 + dy;
            const std::vector<unsigned char> row = PictureRow(board, y);
            for (int dx = -20; dx <= 20; dx += 10) {
                const size_t x = size_t(slot.x + 55 + dx);
                if (!Near(At(int(x), y), row[3 * x], row[3 * x + 1], row[3 * x + 2], 16))
                    ++differ;
            }
        }
        EXPECT_GE(differ, 5) << "no piece in the slot at " << slot.x << "," << slot.y;
    }
}

}  // namespace
