#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/FrameSequence.h"
#include "platform/win/Crt.h"

namespace {

std::vector<int> Frames(int from, int to)
{
    std::vector<int> v;
    if (to >= from)
        for (int f = from; f <= to; ++f)
            v.push_back(f);
    else
        for (int f = from; f >= to; --f)
            v.push_back(f);
    return v;
}

std::vector<int> Times(const std::vector<int>& group, int count)
{
    std::vector<int> v;
    for (int i = 0; i < count; ++i)
        v.insert(v.end(), group.begin(), group.end());
    return v;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// The list a sequence walks, read back through its steps: the frame after parsing,
// then the frame of each step of the main phase until it ends or loops back.
std::vector<int> ListOf(CFrameSequence& s)
{
    std::vector<int> v;
    if (s.GetLength() == 0)
        return v;
    s.Restart();
    v.push_back(s.GetFrame());
    for (int i = 1; i < s.GetLength(); ++i) {
        EXPECT_TRUE(s.Step());
        v.push_back(s.GetFrame());
    }
    return v;
}

struct ParseCase {
    const char* text;
    std::vector<int> frames;  // 0-based
};

}  // namespace

TEST(FrameSequence, TextsGiveTheirFrameLists)
{
    const ParseCase cases[] = {
        {"1-11", Frames(0, 10)},
        {"17-1", Frames(16, 0)},
        {"4-4", {3}},
        {"1-3,5(4-10),4-7", Join({Frames(0, 2), Times(Frames(3, 9), 5), Frames(3, 6)})},
        {"1-5,25(6),5-1", Join({Frames(0, 4), Times({5}, 25), Frames(4, 0)})},
        {"2(1-12)", Times(Frames(0, 11), 2)},
        {"1(2,3)", {1, 2}},
        {"3, 3(4,5,6,5)", Join({{2}, Times({3, 4, 5, 4}, 3)})},
        {"3,\t3(4, 5,6,5 )", Join({{2}, Times({3, 4, 5, 4}, 3)})},
        {"2(1,2(3))", {0, 2, 2, 0, 2, 2}},
        {"*(2, 2(1)),P", {1, 0, 0}},
        {"*(1-3),P3", {0, 1, 2}},
        {"*(12,11,10,9,8,7,6,5,4,3,2,1)", Frames(11, 0)},
        {"1,2,,3", {0, 1, 2}},
        {"1-3,-5", {0, 1, 2}},              // an item that is no item ends the list
        {"2,1-,4", {1}},                    // a run without its end is a syntax error
        {"1,2(3", {0, 2}},                  // a group without its ')' keeps what it appended
        {"5(1)x,3", {0, 0, 0, 0, 0}},       // any other character ends the list
        {"1,Z3,5", {0}},                    // an ending letter ends the list
        {"2,R", {1}},
        {"*1,2", {}},                       // "*" without "("
        {"32767,1", {32766, 0}},
        {"", {}},
    };
    for (const auto& c : cases) {
        CFrameSequence s;
        s.SetText(c.text);
        EXPECT_EQ(s.GetLength(), int(c.frames.size())) << c.text;
        EXPECT_EQ(ListOf(s), c.frames) << c.text;
    }
}

TEST(FrameSequence, NumbersOutsideTheLanguageAreRefused)
{
    // Frame 0 would wrap to 0xFFFF, and frames run from 1 to 32767; a random repeat
    // whose upper bound is below its lower one (b = a - 1 would divide by zero).
    const ParseCase cases[] = {
        {"0", {}},
        {"1,0,2", {0}},
        {"2,0-3,4", {1}},
        {"2,3-0", {1}},
        {"32768", {}},
        {"1,99999999999999999999,2", {0}},
        {"3?2(1),2", {}},
        {"1,3?2(1),2", {0}},
        {"5?1(1)", {}},
    };
    for (const auto& c : cases) {
        CFrameSequence s;
        s.SetText(c.text);
        EXPECT_EQ(ListOf(s), c.frames) << c.text;
    }
}

TEST(FrameSequence, RepeatsAreCappedAndNestingIsLimited)
{
    CFrameSequence s;
    s.SetText("2,300(300(1)),3");
    EXPECT_LE(s.GetLength(), CFrameSequence::kMaxLength);
    EXPECT_GT(s.GetLength(), 60000);
    std::vector<int> all = ListOf(s);
    EXPECT_EQ(all.front(), 1);
    EXPECT_EQ(all.back(), 0);  // the frame after the refused repeat is never read

    s.SetText("65536(1)");
    EXPECT_EQ(s.GetLength(), 65536);
    s.SetText("4000000000(1-2)");
    EXPECT_LE(s.GetLength(), CFrameSequence::kMaxLength);
    s.SetText("100000(),1");  // an empty group repeated adds nothing, however often
    EXPECT_EQ(s.GetLength(), 1);

    std::string deep;
    for (int i = 0; i < 10; ++i)
        deep += "1(";
    deep += "2";
    for (int i = 0; i < 10; ++i)
        deep += ")";
    s.SetText(deep.c_str());
    EXPECT_EQ(ListOf(s), std::vector<int>({1}));

    std::string tooDeep;
    for (int i = 0; i < 5000; ++i)
        tooDeep += "1(";
    tooDeep += "2";
    s.SetText(tooDeep.c_str());
    EXPECT_EQ(s.GetLength(), 0);
}

TEST(FrameSequence, SetTextAnswersTheCleanedLength)
{
    CFrameSequence s;
    EXPECT_EQ(s.SetText("3, 3(4,5,6,5)"), 12);
    EXPECT_EQ(s.SetText("\t1 - 3 \t"), 3);
    EXPECT_EQ(s.SetText(""), 0);
    EXPECT_EQ(s.GetLength(), 0);
}

TEST(FrameSequence, RandomRepeatDrawsItsCountAtEachRestart)
{
    for (unsigned seed : {1u, 7u, 12345u}) {
        srand(seed);
        int expected = (2 + rand() % 3) * 11;
        srand(seed);
        CFrameSequence s;
        s.SetText("2?4(1-10,1)");
        EXPECT_EQ(s.GetLength(), expected) << seed;
    }
    srand(99);
    CFrameSequence s;
    s.SetText("2?4(1-10,1)");
    bool seen[5] = {};
    for (int i = 0; i < 60; ++i) {
        s.Restart();
        ASSERT_TRUE(s.GetLength() == 22 || s.GetLength() == 33 || s.GetLength() == 44) << s.GetLength();
        seen[s.GetLength() / 11] = true;
    }
    EXPECT_TRUE(seen[2] && seen[3] && seen[4]);

    // A random repeat between fixed parts: 1, 2, then 2..5,4..2 three or four times, 2, 1.
    srand(3);
    int count = 3 + rand() % 2;
    srand(3);
    s.SetText("1-2,3?4(2-5,4-2),2-1");
    EXPECT_EQ(ListOf(s), Join({Frames(0, 1), Times(Join({Frames(1, 4), Frames(3, 1)}), count), Frames(1, 0)}));
}

TEST(FrameSequence, PlainSequenceEndsAndStartsAgainFromItsSecondEntry)
{
    CFrameSequence s;
    s.SetText("1-3");
    s.Restart();
    EXPECT_EQ(s.GetFrame(), 0);
    EXPECT_TRUE(s.Step());
    EXPECT_EQ(s.GetFrame(), 1);
    EXPECT_TRUE(s.Step());
    EXPECT_EQ(s.GetFrame(), 2);
    EXPECT_FALSE(s.Step());
    EXPECT_EQ(s.GetFrame(), 2);  // the last frame stays
    EXPECT_TRUE(s.Step());       // back at position 0: the next step shows the second entry
    EXPECT_EQ(s.GetFrame(), 1);
}

TEST(FrameSequence, EmptyListEndsAtOnce)
{
    CFrameSequence s;
    s.SetText("");
    s.Restart();
    EXPECT_EQ(s.GetFrame(), 0);
    EXPECT_FALSE(s.Step());
    s.SetText("1,*()");  // a loop that added nothing has nothing to go back to
    s.Restart();
    EXPECT_FALSE(s.Step());
    EXPECT_EQ(s.GetFrame(), 0);
}

TEST(FrameSequence, PlayToTheEndJumpsThenShowsTheLastFrameOnceMore)
{
    CFrameSequence s;
    s.SetFrameCount(3);
    s.SetText("*(1-3),P3");
    s.Restart();
    std::vector<int> frames = {s.GetFrame()};
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(s.Step());
        frames.push_back(s.GetFrame());
    }
    EXPECT_EQ(frames, std::vector<int>({0, 1, 2, 0, 1, 2, 0, 1}));
    s.StartEnding(TRUE);
    EXPECT_TRUE(s.Step());
    EXPECT_EQ(s.GetFrame(), 2);
    EXPECT_TRUE(s.Step());
    EXPECT_EQ(s.GetFrame(), 2);
    EXPECT_FALSE(s.Step());

    s.Restart();  // clears the reached-last flag; the main phase loops again
    EXPECT_TRUE(s.Step());
    s.StartEnding(FALSE);
    EXPECT_FALSE(s.Step());
}

TEST(FrameSequence, PlayToTheEndWithoutJumpRunsFrameByFrame)
{
    CFrameSequence s;
    s.SetFrameCount(5);
    s.SetText("*(2, 2(1)),P");
    s.Restart();
    std::vector<int> frames = {s.GetFrame()};
    for (int i = 0; i < 5; ++i) {
        s.Step();
        frames.push_back(s.GetFrame());
    }
    EXPECT_EQ(frames, std::vector<int>({1, 0, 0, 1, 0, 0}));
    s.StartEnding(TRUE);
    std::vector<int> ending;
    while (s.Step())
        ending.push_back(s.GetFrame());
    EXPECT_EQ(ending, std::vector<int>({1, 2, 3, 4, 4}));
}

TEST(FrameSequence, PlayToTheEndStopsOnFramesPastThePicture)
{
    // Counting on from a frame past the last one (or with no frame count) would only
    // wrap round through 65535: such an ending shows its frame once and stops.
    CFrameSequence s;
    s.SetFrameCount(3);
    s.SetText("*(9),P");
    s.Restart();
    s.StartEnding(TRUE);
    EXPECT_TRUE(s.Step());
    EXPECT_EQ(s.GetFrame(), 8);
    EXPECT_FALSE(s.Step());

    CFrameSequence none;
    none.SetText("*(1),P");
    none.Restart();
    none.StartEnding(TRUE);
    EXPECT_TRUE(none.Step());
    EXPECT_FALSE(none.Step());
}

TEST(FrameSequence, WalkBackReturnsToTheTarget)
{
    CFrameSequence s;
    s.SetText("*(1-5),R1");
    s.Restart();
    for (int i = 0; i < 3; ++i)
        s.Step();
    EXPECT_EQ(s.GetFrame(), 3);
    s.StartEnding(FALSE);
    std::vector<int> back;
    while (s.Step())
        back.push_back(s.GetFrame());
    EXPECT_EQ(back, std::vector<int>({2, 1, 0}));

    // The target is the first occurrence of the frame in the list built so far.
    s.SetText("*(1-5),R3");
    s.Restart();
    for (int i = 0; i < 4; ++i)
        s.Step();
    s.StartEnding(FALSE);
    back.clear();
    while (s.Step())
        back.push_back(s.GetFrame());
    EXPECT_EQ(back, std::vector<int>({3, 2}));
}

TEST(FrameSequence, HoldShowsItsFrameForOneStep)
{
    CFrameSequence s;
    s.SetText("*(1-5),Z4");
    s.Restart();
    s.Step();
    s.StartEnding(FALSE);
    EXPECT_TRUE(s.Step());
    EXPECT_EQ(s.GetFrame(), 3);
    EXPECT_FALSE(s.Step());

    s.SetText("*(1-5),Z2");
    s.Restart();
    s.Step();  // frame 1 is showing already
    s.StartEnding(FALSE);
    EXPECT_FALSE(s.Step());
}

TEST(FrameSequence, RewindGoesToPictureFrameZeroAndLeavesTheMainPhase)
{
    CFrameSequence s;
    s.SetText("5,6,7");
    s.Restart();
    s.Step();
    s.Rewind();
    EXPECT_EQ(s.GetFrame(), 0);  // frame 0 of the picture, not the first listed
    EXPECT_FALSE(s.Step());      // no ending: over
    s.Restart();
    EXPECT_TRUE(s.Step());
    EXPECT_EQ(s.GetFrame(), 5);
}

TEST(FrameSequence, IndexOfFindsTheFirstOccurrence)
{
    CFrameSequence s;
    s.SetText("5,3,5");
    EXPECT_EQ(s.IndexOf(4), 0);
    EXPECT_EQ(s.IndexOf(2), 1);
    EXPECT_EQ(s.IndexOf(9), 0);
    s.SetText("1-20");
    EXPECT_EQ(s.IndexOf(13), 13);
}
