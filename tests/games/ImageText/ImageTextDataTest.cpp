// The picture-and-text game's boards as read from the description file, the sound names
// of their sentences, and the rules that choose a round's board and sentences.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "../../app/ScreenTestSupport.h"
#include "app/services/IniReader.h"
#include "games/ImageText/ImageTextData.h"

namespace {

class ImageTextReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/imagetext-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    ImageTextBoards Read(const std::string& text, const char* place, int accent)
    {
        screentest::WriteText(m_dir + "/ImageText.ini", text);
        CIniReader ini((m_dir + "/ImageText").c_str());
        ImageTextBoards boards;
        ReadImageTextBoards(ini, place, accent, boards);
        return boards;
    }

    std::string m_dir;
};

std::string Board(int n, const char* area, const char* difficulty, int sentences)
{
    std::string text = "[Board" + std::to_string(n) + "]\nArea=" + area + "\n";
    if (difficulty)
        text += std::string("Difficulty=") + difficulty + "\n";
    for (int s = 1; s <= sentences; ++s) {
        const std::string k = "Sentence" + std::to_string(s);
        text += k + "UK=Colour " + std::to_string(s) + "\n" + k + "US=Color " + std::to_string(s) + "\n" + k +
                "PNG=Pic" + std::to_string(s) + "\n";
    }
    return text;
}

TEST_F(ImageTextReader, BoardsOfOtherPlacesAreSkippedAndAMissingDifficultyEndsTheList)
{
    // Board 2 belongs elsewhere: board 3 is still read. Board 4 has no difficulty: board 5
    // is never reached.
    const std::string text = "[Timer]\nGameTime=40\n" + Board(1, "Garden", "2", 3) + Board(2, "kitchen", "1", 2) +
                             Board(3, "garden", "1", 2) + Board(4, "garden", nullptr, 2) + Board(5, "garden", "1", 2);
    const ImageTextBoards boards = Read(text, "garden", 1);
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0]->Difficulty, 2);
    EXPECT_EQ(boards[1]->Difficulty, 1);
    ASSERT_EQ(boards[0]->Sentences.size(), 3u);
    EXPECT_STREQ(boards[0]->Sentences[1].Text, "Color 2");
    // Pictures are read lower-cased.
    EXPECT_STREQ(boards[0]->Sentences[1].Picture, "pic2");
    EXPECT_STREQ(boards[0]->Sentences[2].Sound, "IT_B01S03_US");
    EXPECT_STREQ(boards[1]->Sentences[0].Sound, "IT_B03S01_US");
    EXPECT_EQ(boards[0]->Bag.GetCount(), 3);

    EXPECT_TRUE(Read(Board(1, "kitchen", "1", 6), "garden", 0).empty());
}

TEST_F(ImageTextReader, ASentenceWithoutTextOrPictureEndsItsBoard)
{
    const std::string text = "[Board1]\nArea=ice\nDifficulty=1\nSentence1UK=A seal.\nSentence1PNG=seal\n"
                             "Sentence2UK=A fish.\nSentence3UK=A boat.\nSentence3PNG=boat\n"
                             "[Board2]\nArea=ice\nDifficulty=1\nSentence1US=Only American.\nSentence1PNG=seal\n";
    const ImageTextBoards boards = Read(text, "ice", 0);
    ASSERT_EQ(boards.size(), 2u);
    ASSERT_EQ(boards[0]->Sentences.size(), 1u);
    EXPECT_STREQ(boards[0]->Sentences[0].Sound, "IT_B01S01_UK");
    EXPECT_TRUE(boards[1]->Sentences.empty());
}

TEST(ImageTextSounds, NumbersHaveTwoDigitsAndTheAccentsSuffix)
{
    struct Case {
        int board, sentence, accent;
        const char* name;
    };
    const Case cases[] = {{12, 10, 1, "IT_B12S10_US"}, {1, 9, 1, "IT_B01S09_US"}, {1, 3, 0, "IT_B01S03_UK"},
                          {100, 7, 0, "IT_B100S07_UK"}};
    for (const Case& c : cases)
        EXPECT_STREQ(ImageTextSoundName(c.board, c.sentence, c.accent), c.name);
}

TEST(ImageTextRounds, FiveItemsAtTheFirstSubLevelSixAfter)
{
    EXPECT_EQ(ImageTextItemCount(1), 5);
    EXPECT_EQ(ImageTextItemCount(2), 6);
    EXPECT_EQ(ImageTextItemCount(3), 6);
}

std::unique_ptr<ImageTextBoard> MakeBoard(int difficulty, int sentences)
{
    auto board = std::make_unique<ImageTextBoard>();
    board->Difficulty = difficulty;
    for (int s = 0; s < sentences; ++s) {
        ImageTextSentence sentence;
        sentence.Text.Format("text %d", s);
        sentence.Picture.Format("word%d", s);
        board->AddSentence(sentence);
        board->Words.push_back(sentence.Picture);
    }
    return board;
}

TEST(ImageTextRounds, TheBoardDrawnIsNeverTheCurrentOneUnlessNothingElseFills)
{
    struct Case {
        std::vector<std::pair<int, int>> boards;  // difficulty, sentences
        int current;
        int subLevel;
        int required;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {{{1, 6}, {1, 6}, {2, 6}}, 0, 2, 1, {1, 2}},  // any other board
        {{{1, 6}, {1, 6}, {2, 6}}, 0, 1, 1, {1}},     // another of the difficulty asked
        {{{1, 6}, {2, 6}, {2, 6}}, 0, 1, 1, {0}},     // the only one of it, twice in a row
        {{{1, 6}, {2, 6}}, -1, 1, 2, {1}},            // the first round may take any of it
        {{{2, 6}, {2, 6}}, 1, 1, 1, {0}},             // no board of it: another board
        {{{1, 6}, {1, 4}}, 0, 2, 1, {0}},             // a board too thin to fill a round is skipped
        {{{1, 6}}, 0, 2, 1, {0}},                     // one board: it plays every round
        {{{1, 4}, {1, 5}}, -1, 2, 1, {}},             // none fills six
        {{{1, 4}, {1, 5}}, -1, 1, 1, {1}},            // five fill the first sub-level
    };
    for (const Case& c : cases) {
        ImageTextBoards boards;
        for (const auto& b : c.boards)
            boards.push_back(MakeBoard(b.first, b.second));
        for (unsigned seed = 1; seed <= 40; ++seed) {
            srand(seed);
            const int n = ImageTextItemCount(c.subLevel);
            const int chosen = ChooseImageTextBoard(boards, c.current, c.subLevel, c.required, n, false);
            if (c.allowed.empty())
                EXPECT_EQ(chosen, -1);
            else
                EXPECT_EQ(c.allowed.count(chosen), 1u) << chosen << " current " << c.current;
        }
    }
}

TEST(ImageTextRounds, SentencesAreDifferentAndTheBoardShowsThemAllBeforeRepeating)
{
    for (unsigned seed = 1; seed <= 50; ++seed) {
        srand(seed);
        auto board = MakeBoard(1, 12);
        std::set<int> seen;
        for (int round = 0; round < 2; ++round) {
            const std::vector<int> drawn = DrawImageTextSentences(*board, 6);
            ASSERT_EQ(drawn.size(), 6u);
            EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 6u);
            seen.insert(drawn.begin(), drawn.end());
        }
        EXPECT_EQ(seen.size(), 12u) << seed;
        // Rounds that straddle the bag's passes still take six different sentences.
        auto small = MakeBoard(1, 7);
        for (int round = 0; round < 10; ++round) {
            const std::vector<int> drawn = DrawImageTextSentences(*small, 6);
            EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 6u) << seed;
        }
    }
    auto thin = MakeBoard(1, 5);
    EXPECT_TRUE(DrawImageTextSentences(*thin, 6).empty());
}

TEST(ImageTextRounds, EachWordTakesItsOwnSentence)
{
    auto board = MakeBoard(1, 6);
    const std::vector<CString> words = {"WORD3", "word0", "word5"};
    const std::vector<int> drawn = DrawImageTextSentencesForWords(*board, words);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], 3);
    EXPECT_EQ(drawn[1], 0);
    EXPECT_EQ(drawn[2], 5);
    EXPECT_TRUE(DrawImageTextSentencesForWords(*board, {"nothing"}).empty());
    // A City board fills a round by its pictured words.
    EXPECT_TRUE(ImageTextBoardCanFill(*board, 6, true));
    board->Words.push_back("unpictured");
    board->Words.erase(board->Words.begin());
    EXPECT_FALSE(ImageTextBoardCanFill(*board, 6, true));
}

}  // namespace
