// The magic spell game on the headless desktop: its description file, content too thin
// for a round refused at load, whole rounds at Home played by clicks on the kinds, the
// replies, the countdown's finish and the kinds drawn across rounds.
#include "../GameTestSupport.h"

#include "app/services/IniReader.h"
#include "content/Vocabulary.h"
#include "games/MagicSpell/MagicSpell.h"

using namespace gametest;

namespace {

class CTestMagicSpell : public CMagicSpell {
public:
    CTestMagicSpell() : CMagicSpell(nullptr, SCREEN_GAME, "MagicSpell") {}
    using CScreen::m_level;
};

const char* const kKinds =
    "[Sentences]\nSentence1=I_want_the\nSentence2=I_like_the\n"
    "[Questions]\nQuestion1=Who_wants_the\nQuestion2=Who_likes_the\n"
    "[Replies]\nReply1=Thank_you\nReply2=Yummy\n";

// Home's bedroom (place 3): two groups of four words, the first with its plurals.
const char* const kBedroom =
    "[Group#1]\nArea=Bedroom\nWord#1PNG=bed\nWord#1Pluriel=0\nWord#2PNG=books\nWord#2Pluriel=1\n"
    "Word#3PNG=ball\nWord#4PNG=clock\nWord#4Pluriel=0\n"
    "[Group#2]\nArea=bedroom\nWord#1PNG=teddy\nWord#2PNG=bed\nWord#3PNG=lamp\nWord#4PNG=sock\n";

class MagicSpellScreen : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        picturetest::WritePng32(File("main", "Exercise/MagicSpell/_Image/MagicSpell.png"), 1024, 768,
                                [](int, int) { return picturetest::Rgba{250, 230, 240, 255}; });
        for (int s = 1; s <= 4; ++s)
            WriteSheet(Image("Baloon" + std::to_string(s)), 60, 80, 3, false, s);
        WriteSheet(Image("spider"), 40, 100, 8, false, 5);
        WriteSheet(Image("snake"), 40, 100, 7, false, 6);
        WriteSheet(Image("Clown"), 50, 60, 3, false, 7);
        File("hd", "_SpeechChild/x");
        g_currentPlace = 3;
    }

    std::string Image(const std::string& name) { return File("main", "Exercise/MagicSpell/_Image/" + name + ".bmp"); }

    void Describe(const std::string& text)
    {
        WriteText(File("main", "Exercise/MagicSpell/MagicSpell.ini"),
                  "[BACKGROUND]\nFILE=MagicSpell\n[Timer]\nGameTime=3\n" + text);
    }

    std::unique_ptr<CTestMagicSpell> StartGame(int level = 1)
    {
        std::unique_ptr<CTestMagicSpell> game(new CTestMagicSpell);
        EXPECT_TRUE(game->Start());
        Pump();
        if (level != 1) {
            game->m_level = level;
            game->StartRound();
        }
        game->DrawScreen();
        return game;
    }

    static void Click(CMagicSpell& game, int kind)
    {
        game.OnCommand(MAKEWPARAM(CImageButton::GetCommandID(), BUTTON_NOTIFY_CLICK), game.GetKindButton(kind)->GetId());
    }

    static std::string ReadBytes(const std::string& path)
    {
        std::string bytes;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            char buffer[256];
            size_t n = 0;
            while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
                bytes.append(buffer, n);
            fclose(f);
        }
        return bytes;
    }

    // Answers every asked monster, 'wrong' wrong clicks before the first answer.
    void Answer(CMagicSpell& game, int wrong, int count)
    {
        for (int n = 0; n < count && game.GetCurrentMonster() >= 0 && game.GetServedCount() < game.GetMonsterCount();
             ++n) {
            const int kind = game.GetMonsterKind(game.GetCurrentMonster());
            for (; wrong > 0; --wrong)
                Click(game, (kind + 1) % game.GetKindCount());
            Click(game, kind);
            m_lastKind = kind;
        }
    }

    int m_lastKind = -1;
};

TEST(MagicSpellDescription, GroupsOfThePlaceAndTheKindsEntries)
{
    char pattern[] = "/tmp/magicspell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/MagicSpell.ini";
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("[Sentences]\nSentence1=I_want\nSentence2=I_like\nSentence4=Skipped\n"
          "[Questions]\nQuestion1=Who_wants\n"
          "[Replies]\nReply1=Thanks\nReply2=\nReply3=Never\n"
          "[Group#1]\nArea=Garden\nWord#1PNG=Tree\nWord#1Pluriel=0\nWord#2PNG=sun\nWord#4PNG=bird\n"
          "[Group#2]\nArea=kitchen\nWord#1PNG=apple\n"
          "[Group#3]\nArea=garden\nWord#1PNG=flower\nWord#1Pluriel=1\n"
          "[Group#5]\nArea=garden\nWord#1PNG=late\n",
          f);
    fclose(f);
    for (int accent = 0; accent < 2; ++accent) {
        CIniReader ini(path.c_str());
        CMagicSpellDescription d;
        ReadMagicSpellDescription(ini, "garden", accent, d);
        ASSERT_EQ(d.sentences.GetSize(), 2);
        EXPECT_EQ(d.sentences[1], "I_like");
        ASSERT_EQ(d.questions.GetSize(), 1);
        ASSERT_EQ(d.replies.GetSize(), 1) << "an empty value ends the list";
        EXPECT_EQ(d.replies[0], accent == 0 ? "Thanks_UK" : "Thanks_US");
        // Group 4 has no Area: group 5 is never reached; the kitchen's is skipped.
        ASSERT_EQ(d.groups.size(), 2u);
        ASSERT_EQ(d.groups[0].words.GetSize(), 2) << "the words stop at the first missing number";
        EXPECT_EQ(d.groups[0].words[0], "tree");
        EXPECT_EQ(d.groups[0].plurals[0], "0");
        EXPECT_EQ(d.groups[0].plurals[1], "");
        EXPECT_EQ(d.groups[1].words[0], "flower");
        EXPECT_EQ(d.groups[1].plurals[0], "1");
    }
    std::system(("rm -rf '" + std::string(pattern) + "'").c_str());
}

TEST_F(MagicSpellScreen, ContentTooThinForARoundIsRefused)
{
    struct Case {
        const char* what;
        std::string ini;
        const char* missingPicture;
    };
    const Case cases[] = {
        {"no description", "", nullptr},
        {"no group of the place", kKinds + std::string("[Group#1]\nArea=garden\nWord#1PNG=a\nWord#2PNG=b\n"
                                                       "Word#3PNG=c\nWord#4PNG=d\n"),
         nullptr},
        {"three different words where four are needed",
         kKinds + std::string("[Group#1]\nArea=bedroom\nWord#1PNG=a\nWord#2PNG=b\nWord#3PNG=c\nWord#4PNG=a\n"),
         nullptr},
        {"a kind without its reply",
         std::string("[Sentences]\nSentence1=a\nSentence2=b\n[Questions]\nQuestion1=a\nQuestion2=b\n"
                     "[Replies]\nReply1=a\n") + kBedroom,
         nullptr},
        {"a balloon that does not open", kKinds + std::string(kBedroom), "Baloon3"},
        {"a kind's strip that does not open", kKinds + std::string(kBedroom), "snake"},
    };
    for (const Case& c : cases) {
        Describe(c.ini);
        if (c.missingPicture)
            std::remove(Image(c.missingPicture).c_str());
        std::unique_ptr<CTestMagicSpell> game(new CTestMagicSpell);
        EXPECT_FALSE(game->Load()) << c.what;
        if (c.missingPicture)
            WriteSheet(Image(c.missingPicture), 40, 100, 8, false, 1);
    }
}

TEST_F(MagicSpellScreen, ARoundScoresTenLessTheWrongClicks)
{
    Describe(kKinds + std::string(kBedroom));
    const int cases[][2] = {{0, 10}, {3, 7}, {12, 1}};  // wrong clicks, score
    for (const auto& c : cases) {
        g_history.Reset();
        std::unique_ptr<CTestMagicSpell> game = StartGame();
        ASSERT_EQ(game->GetMonsterCount(), 3) << "three words at the first sub-level";
        ASSERT_GE(game->GetCurrentMonster(), 0);
        Answer(*game, c[0], 3);
        EXPECT_EQ(game->GetServedCount(), 3);
        EXPECT_EQ(Shown(game->GetGauge()), c[1]) << c[0];
        EXPECT_EQ(g_history.GetPlayCount(3, 7, 1), 1);
        EXPECT_EQ(g_history.GetLastScore(3, 7, 1), c[1]);
        // The last reply was written in its kind's voice: the spider 24000 Hz, the snake 18000.
        const std::string written = ReadBytes(File("hd", "_SpeechChild/MagicSpellSynthese.wav"));
        ASSERT_GE(written.size(), 44u);
        const int rate = uint8_t(written[24]) | uint8_t(written[25]) << 8 | uint8_t(written[26]) << 16;
        const int bytesPerSecond = uint8_t(written[28]) | uint8_t(written[29]) << 8 | uint8_t(written[30]) << 16;
        EXPECT_EQ(rate, m_lastKind == 0 ? 24000 : 18000);
        EXPECT_EQ(bytesPerSecond, 2 * rate);
    }
}

TEST_F(MagicSpellScreen, KindZeroWithAPluralOrNoneSaysTakeThem)
{
    Describe(kKinds + std::string(kBedroom));
    for (int round = 0; round < 6; ++round) {
        std::unique_ptr<CTestMagicSpell> game = StartGame();
        for (int i = 0; i < game->GetMonsterCount(); ++i) {
            const CString plural = game->GetPlural(i);
            const int kind = game->GetMonsterKind(i);
            const CString accent = g_vocabulary.GetAccent() == 0 ? "_UK" : "_US";
            const CString expected =
                (kind == 0 && plural != "0" ? "Take_them" : (kind == 0 ? "Thank_you" : "Yummy")) + accent;
            EXPECT_EQ(game->GetReplyName(i), expected) << game->GetWordKey(i) << " " << kind;
            // The plural goes with the word in its group.
            if (game->GetWordKey(i) == "books") {
                EXPECT_EQ(plural, "1");
            }
        }
    }
}

TEST_F(MagicSpellScreen, KindsNeverRepeatAndGroupsAlternate)
{
    Describe(kKinds + std::string(kBedroom));
    std::unique_ptr<CTestMagicSpell> game = StartGame();
    int previousKind = -1;
    int previousGroup = -1;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < game->GetMonsterCount(); ++i) {
            EXPECT_NE(game->GetMonsterKind(i), previousKind) << round << " " << i;
            previousKind = game->GetMonsterKind(i);
        }
        // Two groups: from the third round on a round never takes the group before.
        if (round >= 2) {
            EXPECT_NE(game->GetPreviousGroup(), previousGroup) << round;
        }
        previousGroup = game->GetPreviousGroup();
        Answer(*game, 0, game->GetMonsterCount());
        game->StartRound();
        game->DrawScreen();
    }
}

TEST_F(MagicSpellScreen, TimeUpServesTheRestAndChargesItsShare)
{
    Describe(kKinds + std::string(kBedroom));
    for (int i = 0; i < 7; ++i)
        g_history.AddPlay(3, 7, 1);
    std::unique_ptr<CTestMagicSpell> game = StartGame();
    ASSERT_EQ(game->GetSubLevel(), 3);
    ASSERT_EQ(game->GetMonsterCount(), 4);
    Answer(*game, 0, 1);
    ASSERT_EQ(game->GetServedCount(), 1);
    // GameTime 3: the fourth tick ends the round; three of four left: trunc(30 / 4) = 7.
    Tick(3);
    EXPECT_EQ(Shown(game->GetGauge()), -1);
    Tick(1);
    EXPECT_EQ(game->GetServedCount(), 4);
    EXPECT_EQ(Shown(game->GetGauge()), 3);
}

TEST_F(MagicSpellScreen, InTheWorldATimeUpWithThreeOfSevenLeftCostsFour)
{
    SetCurrentWorld(3);
    g_currentPlace = 19;
    WriteSheet(Image("Cube"), 50, 50, 1, false, 1);
    WriteSheet(Image("Cube_enfonce"), 50, 50, 1, false, 2);
    const struct {
        const char* name;
        int frames;
    } strips[4] = {{"animonstre", 13}, {"animoumoute", 6}, {"aniglue", 6}, {"anipieuvre", 6}};
    for (const auto& strip : strips)
        WriteSheet(Image(strip.name), 60, 60, strip.frames, false, 3);
    std::string kinds = "[Sentences]\n", questions = "[Questions]\n", replies = "[Replies]\n", group = "[Group#1]\nArea=forest\n";
    for (int k = 1; k <= 4; ++k) {
        kinds += "Sentence" + std::to_string(k) + "=s" + std::to_string(k) + "\n";
        questions += "Question" + std::to_string(k) + "=q" + std::to_string(k) + "\n";
        replies += "Reply" + std::to_string(k) + "=r" + std::to_string(k) + "\n";
    }
    for (int w = 1; w <= 7; ++w)
        group += "Word#" + std::to_string(w) + "PNG=w" + std::to_string(w) + "\n";
    Describe(kinds + questions + replies + group);
    for (int i = 0; i < 7; ++i)
        g_history.AddPlay(19, 7, 1);
    std::unique_ptr<CTestMagicSpell> game = StartGame();
    ASSERT_EQ(game->GetWorld(), 3);
    ASSERT_EQ(game->GetMonsterCount(), 7);
    Answer(*game, 0, 4);
    ASSERT_EQ(game->GetServedCount(), 4);
    Tick(4);
    EXPECT_EQ(game->GetServedCount(), 7);
    EXPECT_EQ(Shown(game->GetGauge()), 6);
}

TEST_F(MagicSpellScreen, AKeyOrABusyGameChangesNothing)
{
    Describe(kKinds + std::string(kBedroom));
    std::unique_ptr<CTestMagicSpell> game = StartGame();
    const int asked = game->GetCurrentMonster();
    game->OnChar('a', 1, 0);
    CCursor::Hide();
    Click(*game, game->GetMonsterKind(asked));
    CCursor::Show();
    EXPECT_EQ(game->GetServedCount(), 0);
    EXPECT_EQ(game->GetCurrentMonster(), asked);
}

}  // namespace
