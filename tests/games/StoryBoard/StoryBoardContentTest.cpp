// The boards of StoryBoard.ini for a place, the file names of their pictures and sentences,
// the boards a new board plays and lends from, and the pawns by level and sub-level.
#include "games/StoryBoard/StoryBoardContent.h"

#include "../TextFileTest.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace {

CString PathOf(CString kind, CString name)
{
    return "G\\" + kind + "\\" + name;
}

class StoryBoardFile : public TextFileTest {
protected:
    StoryBoardFile() : TextFileTest("StoryBoard.ini") {}
};

TEST_F(StoryBoardFile, ReadsThePlacesBoardsUpToTheFirstSectionWithoutArea)
{
    const CString path = Write(
        "[StoryBoard#1]\nArea=garden\nImg#1=a\n"
        "[StoryBoard#2]\nArea=kitchen\nImg#1=b\n"
        "[StoryBoard#3]\nArea=GARDEN\nImg#1=c\n"
        "[StoryBoard#4]\nArea=garden\nImg#1=d\n"
        "[StoryBoard#6]\nArea=garden\nImg#1=e\n");
    std::vector<CStoryBoardRecord> boards;
    // Section 2 is another place's; letter case aside, 3 is the garden's; 6 follows a gap.
    EXPECT_TRUE(ReadStoryBoards(path, "garden", 3, 0, PathOf, boards));
    ASSERT_EQ(boards.size(), 3u);
    EXPECT_EQ(boards[0].strImg[0], "G\\_Image\\a");
    EXPECT_EQ(boards[1].strImg[0], "G\\_Image\\c");
    EXPECT_EQ(boards[2].strImg[0], "G\\_Image\\d");
    // Two boards of the kitchen are not enough.
    EXPECT_FALSE(ReadStoryBoards(path, "kitchen", 3, 0, PathOf, boards));
    EXPECT_EQ(boards.size(), 1u);
    EXPECT_FALSE(ReadStoryBoards(path, "", 3, 0, PathOf, boards));
}

TEST_F(StoryBoardFile, NamesPicturesAndSentencesBySectionAndAccent)
{
    const CString path = Write(
        "[StoryBoard#7]\nArea=garden\nVideo=v1\nImg#1=s01r\nImg#2=apple\nImg#3=S02x\nImg#4=four\nImg#5=five\n"
        "EnglishUK#1=Look, colours!\nEnglishUS#1=Look, colors!\nEnglishUK#4=Four.\nEnglishUS#4=Four!\n"
        "Img#6=six\n");
    const struct {
        int pictures, accent;
        const char* sentence1;
        const char* text1;
    } cases[] = {{4, 1, "SB7_s01r_US", "Look, colors!"}, {5, 0, "SB7_s01r_UK", "Look, colours!"}};
    for (const auto& c : cases) {
        CStoryBoardRecord record;
        bool more = true;
        ASSERT_TRUE(ReadStoryBoard(path, 7, "garden", c.pictures, c.accent, PathOf, record, more));
        EXPECT_TRUE(more);
        EXPECT_EQ(record.strVideo, "v1");
        EXPECT_EQ(record.strImg[0], "G\\_Image\\SB7_s01r");
        EXPECT_EQ(record.strSnd[0], CString("G\\_SpeechTeach\\") + c.sentence1);
        EXPECT_EQ(record.strTxt[0], c.text1);
        EXPECT_EQ(record.strImg[1], "G\\_Image\\apple");
        EXPECT_EQ(record.strSnd[1], CString("G\\_SpeechTeach\\apple_") + (c.accent ? "US" : "UK"));
        // "S02x": the fourth character is no "r".
        EXPECT_EQ(record.strImg[2], "G\\_Image\\S02x");
        EXPECT_EQ(record.strTxt[3], c.accent ? "Four!" : "Four.");
        // Only the level's pictures are read.
        EXPECT_EQ(record.strImg[4].IsEmpty(), c.pictures == 4);
    }
    CStoryBoardRecord other;
    bool more = true;
    EXPECT_FALSE(ReadStoryBoard(path, 7, "kitchen", 3, 0, PathOf, other, more));
    EXPECT_TRUE(more);
    EXPECT_TRUE(other.strImg[0].IsEmpty());
    EXPECT_FALSE(ReadStoryBoard(path, 8, "garden", 3, 0, PathOf, other, more));
    EXPECT_FALSE(more);
}

TEST(StoryBoardNames, ABoardsOwnPicturesStartWithS0AndHaveRFourth)
{
    const struct {
        const char* name;
        const char* picture;
        const char* sentence;
    } cases[] = {{"s01r", "SB3_s01r", "SB3_s01r_UK"}, {"S09rose", "SB3_S09rose", "SB3_S09rose_UK"},
                 {"s0r", "s0r", "s0r_UK"},            {"s11r", "s11r", "s11r_UK"},
                 {"apple", "apple", "apple_UK"},       {"", "", "_UK"}};
    for (const auto& c : cases) {
        CString picture, sentence;
        StoryFileNames(3, c.name, "UK", &picture, &sentence);
        EXPECT_EQ(picture, c.picture) << c.name;
        EXPECT_EQ(sentence, c.sentence) << c.name;
    }
}

TEST(StoryBoardChoice, BoardsCycleFromARandomStartAndLendFromTwoOthers)
{
    std::srand(5);
    int last = -1;
    const StoryBoardChoice first = ChooseStoryBoards(3, last);
    EXPECT_EQ(last, first.good);
    int expected = first.good;
    for (int i = 0; i < 9; ++i) {
        const StoryBoardChoice c = ChooseStoryBoards(3, last);
        expected = (expected + 1) % 3;
        EXPECT_EQ(c.good, expected);
        // Three boards: the lenders are always the two others.
        EXPECT_EQ(std::set<int>({c.good, c.bad1, c.bad2}), (std::set<int>{0, 1, 2}));
    }
    for (int i = 0; i < 40; ++i) {
        const StoryBoardChoice c = ChooseStoryBoards(6, last);
        EXPECT_NE(c.bad1, c.good);
        EXPECT_NE(c.bad2, c.good);
        EXPECT_NE(c.bad2, c.bad1);
    }
}

TEST(StoryBoardPawns, ExtraPawnsByLevelAndSubLevel)
{
    const int table[3][3] = {{0, 2, 3}, {0, 2, 4}, {0, 3, 5}};
    for (int level = 1; level <= 3; ++level)
        for (int sub = 1; sub <= 3; ++sub)
            EXPECT_EQ(StoryExtraPawns(level, sub), table[level - 1][sub - 1]);
    EXPECT_EQ(StoryExtraPawns(0, 2), 0);
    EXPECT_EQ(StoryExtraPawns(2, 4), 0);
    EXPECT_EQ(StoryPicturesPerBoard(1), 3);
    EXPECT_EQ(StoryPicturesPerBoard(2), 4);
    EXPECT_EQ(StoryPicturesPerBoard(3), 5);
    EXPECT_EQ(StoryPicturesPerBoard(7), 3);
}

TEST(StoryBoardPawns, TheStoryOnceAndConsecutivePicturesOfEachLender)
{
    const StoryBoardChoice choice{4, 1, 2};
    const struct {
        int pictures, extra, fromBad1, fromBad2;
    } cases[] = {{3, 0, 0, 0}, {3, 2, 1, 1}, {3, 3, 1, 2}, {4, 4, 2, 2}, {5, 3, 1, 2}, {5, 5, 2, 3}};
    for (unsigned seed = 1; seed <= 20; ++seed)
        for (const auto& c : cases) {
            std::srand(seed);
            const std::vector<CStoryBoardPawn> pawns = BuildStoryPawns(choice, c.pictures, c.extra);
            ASSERT_EQ(int(pawns.size()), c.pictures + c.extra);
            std::vector<int> story, bad1, bad2;
            for (const CStoryBoardPawn& p : pawns) {
                ASSERT_GE(p.nImage, 0);
                ASSERT_LT(p.nImage, c.pictures);
                (p.nBoard == 4 ? story : p.nBoard == 1 ? bad1 : bad2).push_back(p.nImage);
            }
            std::sort(story.begin(), story.end());
            EXPECT_EQ(int(story.size()), c.pictures);
            for (int i = 0; i < int(story.size()); ++i)
                EXPECT_EQ(story[size_t(i)], i);
            EXPECT_EQ(int(bad1.size()), c.fromBad1);
            EXPECT_EQ(int(bad2.size()), c.fromBad2);
            // Consecutive from some picture, wrapping: each value the one before plus 1.
            for (const std::vector<int>* lent : {&bad1, &bad2}) {
                std::set<int> values(lent->begin(), lent->end());
                EXPECT_EQ(values.size(), lent->size());
                bool run = lent->empty();
                for (int start = 0; start < c.pictures && !run; ++start) {
                    std::set<int> expected;
                    for (int i = 0; i < int(lent->size()); ++i)
                        expected.insert((start + i) % c.pictures);
                    run = expected == values;
                }
                EXPECT_TRUE(run) << c.pictures << "+" << c.extra;
            }
        }
}

TEST(StoryBoardPawns, TheShuffleIsAnOrderOfAllPlaces)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::srand(seed);
        const int n = 1 + int(seed % 10);
        std::vector<int> order = StoryShuffle(n);
        std::sort(order.begin(), order.end());
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(order[size_t(i)], i);
    }
    EXPECT_TRUE(StoryShuffle(0).empty());
}

}  // namespace
