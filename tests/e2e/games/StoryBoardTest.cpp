// The story-board game in the program tovi under Xvfb: the World's forest, the letter key
// "e", a fresh child's first board (game level 1, sub-level 1: the story's five pictures on
// five bags and nothing lent). The child points at each bag and hears its sentence, picks the
// pictures in the story's order, each bag going away as its picture lands in its slot, and
// the gauge shows the story told without a mistake: 10, its best grade.
#include <regex>

#include "../../support/ToviRun.h"

namespace {

using namespace tovirun;

// Where the first five bags stand, and a point of each that no other bag covers.
const ScreenPoint kBags[5] = {{513, 278}, {668, 300}, {440, 416}, {582, 433}, {779, 428}};
const int kInsideX = 75, kInsideY = 28;

class StoryBoardRun : public ToviProgramTest {
protected:
    // The picture (1..5) whose sentence the trace names last, 0 when none.
    int LastSentence()
    {
        static const std::regex sentence("SB[0-9]+_s0([1-5])r_UK");
        const std::string trace = Trace();
        int last = 0;
        for (auto it = std::sregex_iterator(trace.begin(), trace.end(), sentence); it != std::sregex_iterator(); ++it)
            last = std::stoi((*it)[1].str());
        return last;
    }
    size_t Sentences() { return TraceCount("_s0"); }
};

TEST_F(StoryBoardRun, TheStoryPickedInOrderFillsTheSlotsAndScoresTen)
{
    Start(3);
    ToIdentification();
    Identify(3, "Zoe");
    ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/World/_Image/world.png", 720)) << "no World panorama";
    // The forest's door at (260, 330) of the panorama's left end; a click while the mascot
    // still says hello is not taken.
    const std::vector<unsigned char> forest = PictureRow(HardDisk(1) + "/World/forest/_Image/forest.png", 250);
    ASSERT_TRUE(RetryUntil([&] { Click(260 + 75, 330 + 75); }, [&] { return ShowsRowNow(forest, 250); }))
        << "no forest";
    const std::string background = m_course + "/D/Level3/Exercise/StoryBoard/_Image/StoryBoard.png";
    ASSERT_TRUE(OpenGame("e", background, 120)) << "the key did not open the story board";

    // Each bag, pointed at, says its picture's sentence.
    int bagOf[6] = {-1, -1, -1, -1, -1, -1};
    for (int i = 0; i < 5; ++i) {
        const size_t before = Sentences();
        ASSERT_TRUE(RetryUntil(
            [&] {
                Move(40, 740);
                Move(kBags[i].x + kInsideX, kBags[i].y + kInsideY);
            },
            [&] { return Sentences() > before; }))
            << "bag " << i << " said nothing";
        const int picture = LastSentence();
        ASSERT_GT(picture, 0);
        ASSERT_EQ(bagOf[picture], -1) << "two bags of picture " << picture;
        bagOf[picture] = i;
    }

    // In the story's order; a picked bag leaves the background where it stood.
    for (int picture = 1; picture <= 5; ++picture) {
        const ScreenPoint at = {kBags[bagOf[picture]].x + kInsideX, kBags[bagOf[picture]].y + kInsideY};
        // Up and left of the pointer, which covers what lies under and right of it.
        const ScreenPoint seen = {at.x - 8, at.y - 8};
        const std::vector<unsigned char> row = PictureRow(background, seen.y);
        ASSERT_GE(row.size(), size_t(3 * 1024));
        const unsigned char* bare = &row[size_t(seen.x) * 3];
        ASSERT_TRUE(RetryUntil([&] { Click(at.x, at.y); },
                               [&] { return Grab() && Near(At(seen.x, seen.y), bare[0], bare[1], bare[2], 16); }))
            << "picture " << picture << " was not taken";
    }
    // The story told again, then the gauge's best grade.
    EXPECT_TRUE(Eventually([this] { return TraceCount("JaugeExcellent") > 0; }, Alive())) << "not a score of 10";
    EXPECT_TRUE(ShowsAt(512, 60, 255, 255, 255, 40)) << "no gauge";
}

}  // namespace
