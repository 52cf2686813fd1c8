// The dictation: its description reader, the exact answers, the choice of the round's
// dictation, and rounds played on the headless desktop (typing, wrong and right lines,
// the spoken repetition, the time-up).
#include "../GameTestSupport.h"

#include <set>

#include "app/services/IniReader.h"
#include "content/Vocabulary.h"
#include "games/Dictation/Dictation.h"

using namespace gametest;

namespace {

std::string Path(const char* dir, const char* name)
{
    return std::string(dir) + "/" + name;
}

// Sentence keys of one dictation of three sentences, British spellings unless told.
std::string Sentences(const char* a, const char* b, const char* c, const std::string& suffix = "uk")
{
    return "Sentence#1_Text1" + suffix + "=" + a + "\nSentence#2_Text1" + suffix + "=" + b + "\nSentence#3_Text1" +
           suffix + "=" + c + "\n";
}

class DictationReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/dictation-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    // Reads a description of these lines for the place and the suffix.
    std::vector<std::unique_ptr<CDictationText>> Read(const std::string& text, const char* place,
                                                      const char* suffix, BOOL* result = nullptr)
    {
        screentest::WriteText(Path(m_dir.c_str(), "Dictation.ini"), text);
        CIniReader ini(Path(m_dir.c_str(), "Dictation").c_str());
        std::vector<std::unique_ptr<CDictationText>> out;
        const BOOL ok = ReadDictations(ini, place, suffix, out);
        if (result)
            *result = ok;
        return out;
    }

    std::string m_dir;
};

TEST_F(DictationReader, ThePlacesDictationsAreReadWithTheirSoundNames)
{
    const std::string text = "[Timer]\nGameTime=90\n"
                             "[Dictation#1]\nArea=Garden\nDifficulty=1\n" +
                             Sentences("I like cats.", "The sun is hot.", "A red ball.") +
                             "Sentence#1_Text2uk=I like cats\n"
                             "[Dictation#2]\nArea=bedroom\nDifficulty=1\n" +
                             Sentences("a", "b", "c") +
                             "[Dictation#3]\nArea=garden\nDifficulty=2\n" +
                             Sentences("One.", "Two.", "Three.") + "Sentence#4_Text1uk=Four.\n";
    const auto read = Read(text, "garden", "uk");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->nDifficulty, 1);
    EXPECT_EQ(read[1]->nDifficulty, 2);
    ASSERT_EQ(read[0]->sentences.size(), 3u);
    const CDictationSentence& first = *read[0]->sentences[0];
    ASSERT_EQ(first.texts.GetSize(), 2);
    EXPECT_STREQ(first.texts[0], "I like cats.");
    EXPECT_STREQ(first.texts[1], "I like cats");
    EXPECT_STREQ(first.strSound, "D01s1_uk");
    EXPECT_STREQ(first.strSlowSound, "D01s1_slow_uk");
    // The second kept dictation is section 3: its sounds carry 03; a fourth sentence is read.
    ASSERT_EQ(read[1]->sentences.size(), 4u);
    EXPECT_STREQ(read[1]->sentences[1]->strSound, "D03s2_uk");
    EXPECT_STREQ(read[1]->sentences[1]->strSlowSound, "D03s2_slow_uk");
}

TEST_F(DictationReader, TheListEndsAndShortDictationsAreLeftOut)
{
    struct Case {
        const char* name;
        std::string text;
        const char* place;
        const char* suffix;
        size_t kept;
        const char* firstSound;  // of the first kept dictation's first sentence
    };
    const Case cases[] = {
        {"a gap in the numbering ends it",
         "[Dictation#1]\nArea=garden\nDifficulty=1\n" + Sentences("a", "b", "c") +
             "[Dictation#3]\nArea=garden\nDifficulty=1\n" + Sentences("d", "e", "f"),
         "garden", "uk", 1, "D01s1_uk"},
        {"no Difficulty ends it there",
         "[Dictation#1]\nArea=garden\nDifficulty=1\n" + Sentences("a", "b", "c") +
             "[Dictation#2]\nArea=garden\n" + Sentences("d", "e", "f") + "[Dictation#3]\nArea=garden\nDifficulty=1\n" +
             Sentences("g", "h", "i"),
         "garden", "uk", 1, "D01s1_uk"},
        {"two sentences are too few",
         "[Dictation#1]\nArea=garden\nDifficulty=1\nSentence#1_Text1uk=a\nSentence#2_Text1uk=b\n"
         "[Dictation#2]\nArea=garden\nDifficulty=1\n" +
             Sentences("d", "e", "f"),
         "garden", "uk", 1, "D02s1_uk"},
        {"an empty first spelling ends the sentences",
         "[Dictation#1]\nArea=garden\nDifficulty=1\nSentence#1_Text1uk=a\nSentence#2_Text1uk=\nSentence#3_Text1uk=c\n",
         "garden", "uk", 0, nullptr},
        {"American keys in any case",
         "[Dictation#12]\nArea=garden\nDifficulty=1\n"
         "[Dictation#1]\nArea=garden\nDifficulty=1\nsentence#1_text1us=Color.\nSENTENCE#2_TEXT1US=b\n"
         "Sentence#3_Text1US=c\nSentence#1_Text1uk=Colour.\n",
         "garden", "US", 1, "D01s1_US"},
        {"no place matches nothing", "[Dictation#1]\nArea=garden\nDifficulty=1\n" + Sentences("a", "b", "c"), "", "uk",
         0, nullptr},
    };
    for (const Case& c : cases) {
        BOOL ok = TRUE;
        const auto read = Read(c.text, c.place, c.suffix, &ok);
        EXPECT_EQ(read.size(), c.kept) << c.name;
        EXPECT_EQ(ok != FALSE, c.kept > 0) << c.name;
        if (c.firstSound && !read.empty()) {
            EXPECT_STREQ(read[0]->sentences[0]->strSound, c.firstSound) << c.name;
        }
    }
    // The American reading takes the American spelling.
    const auto american = Read(cases[4].text, "garden", "US");
    ASSERT_EQ(american.size(), 1u);
    EXPECT_STREQ(american[0]->sentences[0]->texts[0], "Color.");
}

TEST(DictationAnswer, OnlyAnAcceptedSpellingByteForByteIsRight)
{
    CDictationSentence one;
    one.texts.Add("I like cats.");
    CDictationSentence two;
    two.texts.Add("I like cats.");
    two.texts.Add("I like cats");
    struct Case {
        const char* typed;
        bool rightWithOne;
        bool rightWithTwo;
    };
    const Case cases[] = {
        {"I like cats.", true, true},  {"I like cats", false, true},   {"i like cats.", false, false},
        {"I like  cats.", false, false}, {" I like cats.", false, false}, {"I like cats. ", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsRightAnswer(one, c.typed) != FALSE, c.rightWithOne) << "'" << c.typed << "'";
        EXPECT_EQ(IsRightAnswer(two, c.typed) != FALSE, c.rightWithTwo) << "'" << c.typed << "'";
    }
}

TEST(DictationChoice, NoRepeatAndEasyOnlyAtSubLevelOneWithBoundedFallbacks)
{
    CDictationText easy1, easy2, hard1, hard2;
    easy1.nDifficulty = easy2.nDifficulty = 1;
    hard1.nDifficulty = hard2.nDifficulty = 2;
    for (unsigned seed : {1u, 99u}) {
        srand(seed);
        CRandomDraw<CDictationText*> draw;
        for (CDictationText* d : {&hard1, &easy1, &hard2, &easy2})
            draw.Add(d);
        for (int subLevel = 1; subLevel <= 3; ++subLevel) {
            const CDictationText* previous = nullptr;
            std::set<const CDictationText*> seen;
            for (int round = 0; round < 60; ++round) {
                const CDictationText* chosen = ChooseDictation(draw, previous, subLevel);
                ASSERT_NE(chosen, nullptr);
                EXPECT_NE(chosen, previous) << "sub-level " << subLevel;
                if (subLevel == 1) {
                    EXPECT_EQ(chosen->nDifficulty, 1);
                }
                seen.insert(chosen);
                previous = chosen;
            }
            EXPECT_EQ(seen.size(), subLevel == 1 ? 2u : 4u);
        }
    }

    // One dictation only: it comes again. No easy one at sub-level 1: another one comes.
    CRandomDraw<CDictationText*> single;
    single.Add(&easy1);
    EXPECT_EQ(ChooseDictation(single, &easy1, 1), &easy1);
    CRandomDraw<CDictationText*> hardOnly;
    hardOnly.Add(&hard1);
    hardOnly.Add(&hard2);
    EXPECT_EQ(ChooseDictation(hardOnly, &hard1, 1), &hard2);
    CRandomDraw<CDictationText*> empty;
    EXPECT_EQ(ChooseDictation(empty, nullptr, 2), nullptr);
}

// The game on the headless desktop, in the World's ice field (the progress record keeps
// the dictation at course level 3 only), with the pictures and sounds of its folder; the
// vocabulary's accent is the American one until a vocabulary is loaded.
class DictationGame : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        UseWorld(3);
        g_currentPlace = 16;  // ice
        const std::string dir = "Exercise/Dictation/";
        WriteText(File("main", dir + "Dictation.ini"),
                  "[Timer]\nGameTime=60\n"
                  "[Dictation#1]\nArea=ice\nDifficulty=1\n" +
                      Sentences("I like cats.", "Go home.", "A red ball.", "US") + "Sentence#3_Text2US=A red ball\n");
        // Buttons and lines take PNG pictures.
        Png(File("main", dir + "_Image/Band.png"), 400, 50, 1);
        Png(File("main", dir + "_Image/BtnReturn.png"), 80, 80, 3);
        Png(File("hd", "Common/_Image/BtnRobotDef.png"), 60, 60, 3);
        WritePicture(File("main", dir + "_Image/Shutter.bmp"), 463, 230, RGB(120, 100, 80));
        WriteSheet(File("main", dir + "_Image/Lights.bmp"), 40, 40, 2, true, 3);
        for (const char* ani : {"Ani1", "Ani2"})
            WriteSheet(File("main", dir + "_Image/" + ani + ".bmp"), 60, 60, 8, false, 5);
        WriteSheet(File("main", dir + "_Image/BombFlame.bmp"), 40, 30, 3, false, 6);
        for (const char* sound : {"Shutter", "Alarm", "Ani1", "Ani2"})
            WriteWave(File("main", dir + "_Sound/" + sound + ".wav"));
        for (int s = 1; s <= 3; ++s)
            for (const char* form : {"D01s%d_US", "D01s%d_slow_US"}) {
                char name[32];
                std::snprintf(name, sizeof name, form, s);
                WriteWave(File("main", dir + "_SpeechTeach/" + name + ".wav"));
            }
    }

    // Frames stacked, one colour each.
    static void Png(const std::string& path, int w, int h, int frames)
    {
        picturetest::WritePng32(path, w, h * frames, [h](int, int y) {
            const COLORREF c = FrameColour(y / h, 2);
            return picturetest::Rgba{GetRValue(c), GetGValue(c), GetBValue(c), 255};
        });
    }

    // The game at that game level, loaded, shown and through its presentation.
    std::unique_ptr<CDictation> StartGame(int level, int plays = 0)
    {
        for (int i = 0; i < plays; ++i)
            g_history.AddPlay(16, 15, level);
        std::unique_ptr<CDictation> game(new CDictation(nullptr, SCREEN_GAME, "Dictation"));
        {
            ClockDriver clock(5);
            EXPECT_TRUE(game->Start());
            game->m_level = level;
            game->UpdateSubLevel();
            game->NewRound();
            game->DrawScreen();
        }
        return game;
    }

    // Types the text into the line being answered, then Enter.
    static void Answer(CDictation& game, const std::string& text)
    {
        ClockDriver clock(5);
        for (char c : text)
            game.OnChar(UINT(BYTE(c)), 1, 0);
        game.OnChar(13, 1, 0);
    }
};

TEST_F(DictationGame, ThreeRightLinesGiveTenAndWrongOnesCostOneEach)
{
    std::unique_ptr<CDictation> game = StartGame(1);
    ASSERT_NE(game->GetCurrent(), nullptr);
    EXPECT_TRUE(game->IsShutterClosed());
    // The models were written in white under the shutter.
    EXPECT_STREQ(game->GetModelLine(0)->GetText(), "I like cats.");
    EXPECT_EQ(game->GetModelLine(2)->GetTextColor(), RGB(255, 255, 255));

    struct Step {
        const char* typed;
        int line;      // after the answer
        int mistakes;  // after the answer
    };
    const Step steps[] = {
        {"I like cats", 0, 1},   // no full stop
        {"i like cats.", 0, 2},  // small i
        {"I like cats.", 1, 2},
        {"Go home.", 2, 2},
        {"A red ball", 3, 2},  // the second spelling
    };
    for (const Step& s : steps) {
        Answer(*game, s.typed);
        EXPECT_EQ(game->GetLine(), s.line) << s.typed;
        EXPECT_EQ(game->GetMistakes(), s.mistakes) << s.typed;
        // A wrong line is emptied for typing again.
        if (s.line == 0) {
            EXPECT_STREQ(game->GetAnswerLine(0)->GetText(), "") << s.typed;
        }
    }
    EXPECT_EQ(Shown(game->GetGauge()), 8);
    EXPECT_EQ(g_history.GetLastScore(16, 15, 1), 8);
    // Enter after the third line judges nothing.
    Answer(*game, "");
    EXPECT_EQ(game->GetLine(), 3);
    EXPECT_EQ(game->GetMistakes(), 2);
}

TEST_F(DictationGame, ALineBeginsWithItsFirstKeyThatIsNeitherSpaceNorEscape)
{
    std::unique_ptr<CDictation> game = StartGame(1);
    CEditButton* line = game->GetAnswerLine(0);
    for (UINT key : {32u, 27u})
        game->OnChar(key, 1, 0);
    EXPECT_FALSE(line->IsInputEnabled());
    EXPECT_STREQ(line->GetText(), "");
    game->OnChar('I', 1, 0);
    EXPECT_TRUE(line->IsInputEnabled());
    EXPECT_EQ(line->GetTextColor(), RGB(255, 255, 255));
    EXPECT_STREQ(line->GetText(), "I");
}

TEST_F(DictationGame, AtLevelThreeEveryFailedSpokenTryIsAMistake)
{
    struct Case {
        const char* name;
        std::vector<std::pair<WORD, short>> answers;
        int mistakes;
    };
    const Case cases[] = {
        {"heard at once", {{0, 15}}, 0},
        {"heard at the second try", {{0, 4}, {0, 15}}, 1},
        {"never heard", {{1, 20}, {0, 2}, {0, 10}}, 3},
    };
    UseRecognizer();
    for (const Case& c : cases) {
        g_history.Reset();
        std::unique_ptr<CDictation> game = StartGame(3);
        AnswerNextTurns(c.answers);
        Answer(*game, "I like cats.");
        EXPECT_EQ(game->GetLine(), 1) << c.name;
        EXPECT_EQ(game->GetMistakes(), c.mistakes) << c.name;
        EXPECT_STREQ(m_recognizer.definedWord, "I like cats.") << c.name;
    }
}

TEST_F(DictationGame, TheTimeUpWritesTheMissingLinesAndCountsTheirShare)
{
    // Seven plays at game level 1: sub-level 3, timed. Line 0 done, then the time runs out.
    std::unique_ptr<CDictation> game = StartGame(1, 7);
    ASSERT_TRUE(game->IsTimed());
    Answer(*game, "I like cats.");
    ASSERT_EQ(game->GetLine(), 1);
    {
        ClockDriver clock(1);
        Tick(61);
    }
    EXPECT_STREQ(game->GetAnswerLine(1)->GetText(), "Go home.");
    EXPECT_STREQ(game->GetAnswerLine(2)->GetText(), "A red ball.");
    // trunc(2 x 10 / 3) = 6 mistakes: the score 4.
    EXPECT_EQ(game->GetMistakes(), 6);
    EXPECT_EQ(Shown(game->GetGauge()), 4);
    EXPECT_FALSE(game->IsShutterClosed());
}

}  // namespace
