// The jigsaw's rules without a screen: piece lines, the sections of a place, piece words,
// the window search on the program's rand() and the mapping into the play area.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/services/IniReader.h"
#include "games/Jigsaw/JigsawRules.h"
#include "platform/win/Crt.h"
#include "platform/win/Path.h"

namespace {

TEST(JigsawRules, PieceLinesNeedANameAndTwoNumbers)
{
    const struct {
        const char* value;
        BOOL ok;
        const char* name;
        int x, y;
    } cases[] = {
        {"apple1 10 20", TRUE, "apple1", 10, 20},
        {"pear  -5   7", TRUE, "pear", -5, 7},
        {"apple1 10", FALSE, "", 0, 0},
        {"apple1", FALSE, "", 0, 0},
        {"", FALSE, "", 0, 0},
        {"apple1 x 20", FALSE, "", 0, 0},
        // A name that would open a file outside the game's picture folder.
        {"..\\secret 1 2", FALSE, "", 0, 0},
        {"a/b 1 2", FALSE, "", 0, 0},
        {"c:pic 1 2", FALSE, "", 0, 0},
    };
    for (const auto& c : cases) {
        JigsawPieceEntry entry{"", 0, 0};
        EXPECT_EQ(ParseJigsawPiece(c.value, entry), c.ok) << c.value;
        if (c.ok) {
            EXPECT_STREQ(entry.name.GetString(), c.name);
            EXPECT_EQ(entry.x, c.x);
            EXPECT_EQ(entry.y, c.y);
        }
    }
    // Past 255 characters the name runs into the numbers.
    JigsawPieceEntry entry{"", 0, 0};
    EXPECT_FALSE(ParseJigsawPiece(CString(std::string(300, 'a').c_str()) + " 1 2", entry));
    EXPECT_TRUE(ParseJigsawPiece(CString(std::string(255, 'a').c_str()) + " 1 2", entry));
}

TEST(JigsawRules, PieceWordsAreCutBeforeTheFirstDigit)
{
    const struct {
        const char* name;
        const char* word;
    } cases[] = {{"apple1", "apple"}, {"ice2cream3", "ice"}, {"pear", "pear"}, {"7up", ""}, {"bus12", "bus"}};
    for (const auto& c : cases)
        EXPECT_STREQ(JigsawPieceWord(c.name).GetString(), c.word) << c.name;
}

TEST(JigsawRules, EveryMatchingSectionGivesItsPiecesUpToTheFirstGap)
{
    char pattern[] = "/tmp/jigsaw-ini-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/Jigsaw.ini";
    std::ofstream(path) << "[Place#1]\nName=Market\nPuzzle1=apple1 1 2\nPuzzle2=broken\nPuzzle3=pear2 3 4\n"
                           "Puzzle5=plum3 9 9\n"
                           "[Place#2]\nName=park\nPuzzle1=tree1 5 5\n"
                           "[Place#3]\nName=MARKET\nPuzzle1=bread4 7 8\n"
                           // No Place#4: the scan ends before this one.
                           "[Place#5]\nName=market\nPuzzle1=milk5 0 0\n";
    CIniReader ini(WinPathFromHost(path).c_str());
    const std::vector<JigsawPieceEntry> pieces = ReadJigsawPieces(ini, "market");
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_STREQ(pieces[0].name.GetString(), "apple1");
    EXPECT_STREQ(pieces[1].name.GetString(), "pear2");
    EXPECT_EQ(pieces[1].x, 3);
    EXPECT_STREQ(pieces[2].name.GetString(), "bread4");
    EXPECT_TRUE(ReadJigsawPieces(ini, "school").empty());
    std::system(("rm -rf '" + std::string(pattern) + "'").c_str());
}

// The program's rand() is the classic generator: after srand(1) it gives 41, 18467, 6334,
// 26500, 19169, 15724, 11478, 29358, ...
// With a 100 x 100 window: b = 41, a = 67, so the window starts at (183, 209) for a seed
// ending at (250, 250). Then (h, v) = (0, 0): right 284, top 208; (1, 0): left 182, top
// 207; (0, 0): right 285, top 206.
TEST(JigsawRules, TheWindowGrowsUntilItHoldsTheCountInListOrder)
{
    const std::vector<CRect> rects = {
        CRect(240, 240, 250, 250),  // the seed
        CRect(260, 260, 284, 280),  // its right edge on the window's edge after the first step
        CRect(190, 220, 200, 230),
        CRect(195, 215, 205, 225),
        CRect(900, 900, 910, 910),
    };
    const CRect bounds(0, 0, 1000, 1000);
    std::vector<int> chosen;

    srand(1);
    CRect window(0, 0, 100, 100);
    EXPECT_EQ(ChooseJigsawWindow(bounds, window, rects, 2, 0, chosen), 2);
    EXPECT_EQ(window, CRect(183, 208, 284, 309));
    EXPECT_EQ(chosen, (std::vector<int>{0, 2}));

    srand(1);
    window = CRect(0, 0, 100, 100);
    EXPECT_EQ(ChooseJigsawWindow(bounds, window, rects, 4, 0, chosen), 4);
    EXPECT_EQ(window, CRect(182, 206, 285, 309));
    EXPECT_EQ(chosen, (std::vector<int>{0, 1, 2, 3}));
}

TEST(JigsawRules, AWindowLargerThanThePictureIsThePicture)
{
    const std::vector<CRect> rects = {CRect(10, 10, 20, 20), CRect(30, 30, 40, 40)};
    std::vector<int> chosen;
    for (unsigned seed = 1; seed < 40; ++seed) {
        srand(seed);
        CRect window(0, 0, 597, 497);
        ASSERT_EQ(ChooseJigsawWindow(CRect(0, 0, 80, 60), window, rects, 2, int(seed % 2), chosen), 2) << seed;
        EXPECT_EQ(window, CRect(0, 0, 80, 60)) << seed;
    }
}

TEST(JigsawRules, AWindowThatStopsGrowingEndsTheSearch)
{
    // Two pieces and four wanted; a piece on the picture's right edge never comes inside.
    const std::vector<CRect> rects = {CRect(50, 50, 60, 60), CRect(280, 20, 300, 40)};
    std::vector<int> chosen;
    for (unsigned seed = 1; seed < 20; ++seed) {
        srand(seed);
        CRect window(0, 0, 100, 100);
        EXPECT_EQ(ChooseJigsawWindow(CRect(0, 0, 300, 200), window, rects, 4, 0, chosen), 1) << seed;
        EXPECT_EQ(chosen, std::vector<int>{0});
        EXPECT_EQ(window.Width(), 300);
    }
    CRect window(0, 0, 100, 100);
    EXPECT_EQ(ChooseJigsawWindow(CRect(0, 0, 300, 200), window, {}, 2, 0, chosen), 0);
}

TEST(JigsawRules, PictureRectanglesMapByTheWindowsWidth)
{
    // Window twice the play area's width: every coordinate halved, halves rounded away from 0.
    const CRect window(100, 50, 1294, 1044);
    EXPECT_EQ(MapJigsawRect(CRect(300, 150, 340, 190), window, 597), CRect(100, 50, 120, 70));
    EXPECT_EQ(MapJigsawRect(CRect(101, 51, 103, 53), window, 597), CRect(1, 1, 2, 2));
    EXPECT_EQ(MapJigsawRect(CRect(99, 49, 104, 54), window, 597), CRect(-1, -1, 2, 2));
}

}  // namespace
