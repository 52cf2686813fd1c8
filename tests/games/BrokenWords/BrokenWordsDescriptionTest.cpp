#include "games/BrokenWords/BrokenWordsDescription.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/Communs/TempFolder.h"

namespace {

// A track the reader accepts: 34 dead-end segments, with 'line' in place of segment
// 'number' and no key from 'stop' on.
std::string Track(int number = 0, const std::string& line = "", int stop = 35)
{
    std::string text = "[Segments]\n";
    for (int n = 1; n < stop; ++n) {
        std::string value = n == number ? line
                                        : "(0,0) (10,0) 0 0(" + std::to_string(n) + "," + std::to_string(n) +
                                              ") 0(" + std::to_string(n) + "," + std::to_string(n) + ")";
        text += "Segment" + std::to_string(n) + "=" + value + "\n";
    }
    return text;
}

// A group of three two-part words of the circus.
const char* kCircusGroup =
    "[Group#1]\nArea=Circus\nDifficulty=1\n"
    "Word#1_Language=UK+US\nWord#1_WordPNG=clown\nWord#1_Part#1=clo\nWord#1_Part#2=wn\n"
    "Word#2_Language=UK+US\nWord#2_WordPNG=lion\nWord#2_Part#1=li\nWord#2_Part#2=on\n"
    "Word#3_Language=UK+US\nWord#3_WordPNG=tiger\nWord#3_Part#1=ti\nWord#3_Part#2=ger\n";

class BrokenWordsDescriptionTest : public ::testing::Test {
protected:
    BOOL Read(const std::string& text, int accent = 0, const char* place = "circus")
    {
        folder.Write("BrokenWords.ini", text);
        return ReadBrokenWordsDescription(folder.Win("BrokenWords.ini").c_str(), place, accent, description);
    }
    TempFolder folder;
    BrokenWordsDescription description;
};

TEST_F(BrokenWordsDescriptionTest, GroupsOfThePlaceAreReadUntilOneLacksItsDifficulty)
{
    const std::string text = std::string(kCircusGroup) +
                             "[Group#2]\nArea=park\nDifficulty=1\n"
                             "[Group#3]\nArea=CIRCUS\nDifficulty=2\nWord#1_Language=UK+US\nWord#1_WordPNG=seal\n"
                             "[Group#4]\nArea=circus\n"
                             "[Group#5]\nArea=circus\nDifficulty=1\n" +
                             "[Timer]\nGameTime=0\n" + Track();
    ASSERT_TRUE(Read(text));
    ASSERT_EQ(description.groups.size(), 2u);
    EXPECT_EQ(description.groups[0]->difficulty, 1);
    EXPECT_EQ(description.groups[1]->difficulty, 2);
    ASSERT_EQ(description.groups[1]->words.size(), 1u);
    EXPECT_EQ(description.groups[1]->words[0]->picture, "seal");
    EXPECT_EQ(description.gameTime, 0);
    EXPECT_EQ(description.segments.size(), 34u);
}

TEST_F(BrokenWordsDescriptionTest, WordsFollowTheirLanguageAndTheAccent)
{
    const std::string words =
        "Word#4_Language=uk+us\nWord#4_WordPNG=bear\nWord#4_Part#1=be\n"
        "Word#5_Language=UK_US\nWord#5_WordPNG_UK=tap\nWord#5_WordPNG_US=faucet\n"
        "Word#5_Part#1_UK=t\nWord#5_Part#2_UK=ap\nWord#5_Part#1PHON_UK=t1\nWord#5_Part#2PHON_UK=ap1\n"
        "Word#5_Part#1_US=fau\nWord#5_Part#2_US=cet\nWord#5_Part#2PHON_US=set\n"
        "Word#6_Language=UK+US\nWord#6_Part#1=ze\nWord#6_Part#2=bra\n"
        "Word#7_Language=UK+US\nWord#7_WordPNG=horse\n";
    struct Case {
        int accent;
        const char* picture;
        const char* parts[2];
        const char* phonetics[2];
    };
    const Case cases[] = {
        {0, "tap", {"t", "ap"}, {"t1", "ap1"}},
        {1, "faucet", {"fau", "cet"}, {"", "set"}},
    };
    for (const auto& c : cases) {
        description = BrokenWordsDescription();
        ASSERT_TRUE(Read(std::string(kCircusGroup) + words + Track(), c.accent));
        const auto& group = *description.groups[0];
        // The small-letter Language gives an empty word; the word without its picture ends
        // the words, so horse is never read.
        ASSERT_EQ(group.words.size(), 5u) << c.accent;
        EXPECT_EQ(group.words[3]->picture, "");
        EXPECT_TRUE(group.words[3]->parts.empty());
        const BrokenWord& word = *group.words[4];
        EXPECT_EQ(word.picture, c.picture);
        ASSERT_EQ(word.parts.size(), 2u);
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(word.parts[p], c.parts[p]) << c.accent;
            EXPECT_EQ(word.phonetics[p], c.phonetics[p]) << c.accent;
        }
        // Only words of two or three parts can ride in a round.
        EXPECT_EQ(group.playable.size(), 4u);
    }
}

TEST_F(BrokenWordsDescriptionTest, SharedWordReadsThePhoneticsOfTheAccent)
{
    const std::string text = std::string(kCircusGroup) + "Word#1_Part#1PHON_UK=k l @U\nWord#1_Part#1PHON_US=k l oU\n" +
                             Track();
    ASSERT_TRUE(Read(text, 1));
    EXPECT_EQ(description.groups[0]->words[0]->phonetics[0], "k l oU");
    EXPECT_EQ(description.groups[0]->words[0]->phonetics[1], "");
}

// Files no round or wagon can be played from.
TEST_F(BrokenWordsDescriptionTest, UnplayableFilesFailTheRead)
{
    const std::string twoWords =
        "[Group#1]\nArea=circus\nDifficulty=1\n"
        "Word#1_Language=UK+US\nWord#1_WordPNG=clown\nWord#1_Part#1=clo\nWord#1_Part#2=wn\n"
        "Word#2_Language=UK+US\nWord#2_WordPNG=lion\nWord#2_Part#1=li\nWord#2_Part#2=on\n"
        "Word#3_Language=UK+US\nWord#3_WordPNG=x\nWord#3_Part#1=a\nWord#3_Part#2=b\nWord#3_Part#3=c\n"
        "Word#3_Part#4=d\n";
    struct Case {
        const char* what;
        std::string text;
        const char* place;
    };
    const Case cases[] = {
        {"no group of the place", std::string(kCircusGroup) + Track(), "park"},
        {"no place", std::string(kCircusGroup) + Track(), ""},
        {"two playable words", twoWords + Track(), "circus"},
        {"33 segments", std::string(kCircusGroup) + Track(0, "", 34), "circus"},
        {"segment 3 missing", std::string(kCircusGroup) + Track(3, ""), "circus"},
        {"ten numbers", std::string(kCircusGroup) + Track(5, "(0,0) (10,0) 0 0(5,5) 0(5"), "circus"},
        {"next past the track", std::string(kCircusGroup) + Track(5, "(0,0) (10,0) 0 0(5,35) 0(5,5)"), "circus"},
        {"next zero", std::string(kCircusGroup) + Track(5, "(0,0) (10,0) 0 0(0,5) 0(5,5)"), "circus"},
        {"switch 11", std::string(kCircusGroup) + Track(5, "(0,0) (10,0) 0 11(5,5) 0(5,5)"), "circus"},
        {"picture 6", std::string(kCircusGroup) + Track(5, "(0,0) (10,0) 6 0(5,5) 0(5,5)"), "circus"},
    };
    for (const auto& c : cases) {
        description = BrokenWordsDescription();
        EXPECT_FALSE(Read(c.text, 0, c.place)) << c.what;
    }
    EXPECT_FALSE(ReadBrokenWordsDescription(folder.Win("Missing.ini").c_str(), "circus", 0, description));
}

TEST_F(BrokenWordsDescriptionTest, SegmentLineGivesItsFieldsAndDropsATwelfthNumber)
{
    for (const char* line : {"(10,20) (30,40) 3 2(5,6) 7(8,9)", "(10,20) (30,40) 3 2(5,6) 7(8,9) 99"}) {
        description = BrokenWordsDescription();
        ASSERT_TRUE(Read(std::string(kCircusGroup) + Track(4, line))) << line;
        const TrackSegment& s = *description.segments[3];
        const int got[] = {s.start.x, s.start.y, s.end.x, s.end.y, s.frame, s.startSwitch, s.startNext,
                           s.startNextSwitched, s.endSwitch, s.endNext, s.endNextSwitched, s.number};
        const int want[] = {10, 20, 30, 40, 3, 2, 5, 6, 7, 8, 9, 4};
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(got[i], want[i]) << line << " " << i;
        EXPECT_FALSE(s.occupied);
    }
    description = BrokenWordsDescription();
    ASSERT_TRUE(Read(std::string(kCircusGroup) + Track()));
    EXPECT_EQ(description.gameTime, 1);
}

}  // namespace
