// The memory game in tovi under Xvfb: a new child opens it in the bedroom with its letter
// key and plays it at game level 1 as a child with a good memory does: the cards are
// found on the screen by their cloudy covers, each card turned is remembered by its face,
// and a pair seen is taken at once. The wrong tries are counted; the gauge's grade and the
// progress file then hold 10 less the wrong tries beyond half the pairs.
#include <map>

#include "../../support/ToviRun.h"
#include "app/services/Globals.h"
#include "content/History.h"

namespace {

using namespace tovirun;

// The Home's grid: five columns of 129 x 154 cards from x 255 with gaps of 20, four rows
// from y 0; the cover lies 13, 9 into its card, 103 x 136.
struct Card {
    int x, y;
};
const int kColumns = 5, kRows = 4;
Card Corner(int place)
{
    return {255 + 149 * (place % kColumns), 174 * (place / kColumns)};
}
// The cover's sky, below its question mark and clear of its clouds.
const int kSkyX = 13 + 51, kSkyY = 9 + 100;
const int kSky[3] = {110, 170, 235};
// The board between the cards: its shade where two gaps cross.
const int kBoard[3] = {204, 170, 127};

class MemoryGameRun : public ToviProgramTest {
protected:
    bool Covered(const Card& c) const { return Near(At(c.x + kSkyX, c.y + kSkyY), kSky[0], kSky[1], kSky[2], 12); }

    // 8 x 8 colours over the cover's area: the face of a card turned up.
    std::vector<int> Face(const Card& c) const
    {
        std::vector<int> face;
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                const unsigned char* p = At(c.x + 21 + 12 * i, c.y + 17 + 16 * j);
                face.insert(face.end(), {p[0], p[1], p[2]});
            }
        return face;
    }

    static bool SameFace(const std::vector<int>& a, const std::vector<int>& b)
    {
        if (a.size() != b.size() || a.empty())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i] - b[i]) > 10)
                return false;
        return true;
    }

    // Clicks the card until its face shows (a click while the mascot or a speech holds
    // the game may be dropped; a second click on a turned card changes nothing), then
    // reads it.
    std::vector<int> Turn(const Card& c)
    {
        for (int attempt = 0; attempt < 4; ++attempt) {
            Click(c.x + 64, c.y + 77);
            // The pointer's picture away from the board.
            Move(1000, 740);
            if (Eventually([&] { return Grab() && !Covered(c); }, 15))
                return Face(c);
            if (!Alive()())
                break;
        }
        ADD_FAILURE() << "the card at " << c.x << "," << c.y << " never turned";
        return {};
    }
};

TEST_F(MemoryGameRun, APlayWithAGoodMemoryEndsOnTheGaugeAndInTheProgress)
{
    Start(1);
    ToIdentification();
    Identify(1, "Zoe");
    ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/_Image/home.png", 690)) << "no home screen";
    Click(320, 370);
    ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/bedroom/_Image/bedroom.png", 740)) << "no bedroom";
    // The game's key, again while the mascot still greets the child, until the board shows.
    bool board = false;
    for (int attempt = 0; attempt < 6 && !board; ++attempt) {
        Key("r");
        Move(1000, 740);
        board = Eventually([&] { return Grab() && Near(At(394, 164), kBoard[0], kBoard[1], kBoard[2], 10); }, 10);
    }
    ASSERT_TRUE(board) << "no memory board";

    std::vector<Card> cards;
    ASSERT_TRUE(Eventually(
        [&] {
            if (!Grab())
                return false;
            cards.clear();
            for (int place = 0; place < kColumns * kRows; ++place)
                if (Covered(Corner(place)))
                    cards.push_back(Corner(place));
            // The bedroom's family has five words: five pairs at the first sub-level.
            return cards.size() == 10;
        },
        Alive()))
        << cards.size() << " cards";

    std::map<size_t, std::vector<int>> seen;
    std::vector<bool> found(cards.size(), false);
    int wrong = 0;
    auto seenPartner = [&](size_t card) -> int {
        for (const auto& s : seen)
            if (s.first != card && !found[s.first] && SameFace(s.second, seen[card]))
                return int(s.first);
        return -1;
    };
    auto nextUnseen = [&](size_t besides) -> int {
        for (size_t i = 0; i < cards.size(); ++i)
            if (!found[i] && !seen.count(i) && i != besides)
                return int(i);
        return -1;
    };
    for (int tries = 0; tries < 20 && std::count(found.begin(), found.end(), true) < int(cards.size()); ++tries) {
        // A pair already seen first.
        int first = -1, second = -1;
        for (const auto& s : seen)
            if (!found[s.first] && seenPartner(s.first) >= 0) {
                first = int(s.first);
                second = seenPartner(s.first);
                break;
            }
        if (first < 0) {
            first = nextUnseen(cards.size());
            ASSERT_GE(first, 0) << "no card left to turn";
            seen[size_t(first)] = Turn(cards[size_t(first)]);
            ASSERT_FALSE(HasFailure());
            second = seenPartner(size_t(first));
        } else {
            Turn(cards[size_t(first)]);
        }
        if (second < 0) {
            second = nextUnseen(size_t(first));
            ASSERT_GE(second, 0) << "no second card";
        }
        seen[size_t(second)] = Turn(cards[size_t(second)]);
        ASSERT_FALSE(HasFailure());
        if (SameFace(seen[size_t(first)], seen[size_t(second)])) {
            found[size_t(first)] = found[size_t(second)] = true;
            continue;
        }
        ++wrong;
        // Both turn back after a while.
        ASSERT_TRUE(Eventually(
            [&] { return Grab() && Covered(cards[size_t(first)]) && Covered(cards[size_t(second)]); }, Alive()))
            << "the wrong pair never turned back";
    }
    ASSERT_EQ(std::count(found.begin(), found.end(), true), int(cards.size()));

    // Five pairs: two wrong tries are forgiven.
    const int score = std::max(1, 10 - std::max(0, wrong - 2));
    const char* const grades[10] = {"JaugeBad", "JaugeBad",  "JaugePass", "JaugePass",     "JaugeOK",
                                    "JaugeOK",  "JaugeGood", "JaugeGood", "JaugeVeryGood", "JaugeExcellent"};
    EXPECT_TRUE(Eventually([&] { return Trace().find(grades[score - 1]) != std::string::npos; }, Alive()))
        << "no gauge at " << score << " after " << wrong << " wrong tries";

    // The gauge's ball brings a new board (its covers come back); then the menu's way back
    // to the bedroom, which keeps the progress.
    bool again = false;
    for (int attempt = 0; attempt < 3 && !again; ++attempt) {
        Click(598, 600);
        Move(1000, 740);
        again = Eventually(
            [&] {
                if (!Grab() || !Near(At(394, 164), kBoard[0], kBoard[1], kBoard[2], 10))
                    return false;
                int covered = 0;
                for (int place = 0; place < kColumns * kRows; ++place)
                    covered += Covered(Corner(place)) ? 1 : 0;
                return covered >= 2;
            },
            20);
    }
    ASSERT_TRUE(again) << "no new board from the gauge";
    const std::string bedroom = HardDisk(1) + "/Home/bedroom/_Image/bedroom.png";
    bool back = false;
    for (int attempt = 0; attempt < 3 && !back; ++attempt) {
        Move(300, 400);
        Move(110, 755);
        // The menu's panel over the table's lower edge.
        Eventually([&] { return Grab() && !Near(At(140, 712), 241, 202, 153, 8); }, 10);
        Click(82, 707);
        back = Eventually([&] { return Grab() && !Near(At(394, 164), kBoard[0], kBoard[1], kBoard[2], 10); }, 20) &&
               ShowsPicture(bedroom, 740);
    }
    ASSERT_TRUE(back) << "not back in the bedroom";

    SetCurrentWorld(1);
    CHistory history;
    ASSERT_TRUE(history.Read((HardDisk(1) + "/Identification/_File/Zoe000").c_str()));
    const int bedroomPlace = 3, memory = 5;
    EXPECT_EQ(history.GetPlayCount(bedroomPlace, memory, 1), 1);
    EXPECT_EQ(history.GetLastScore(bedroomPlace, memory, 1), score);
}

}  // namespace
