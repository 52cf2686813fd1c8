// The dot-to-dot screen on the headless desktop: a place with one word whose picture has
// ten dots, played by clicks on the dot buttons; scores from the mistakes, distractors,
// the countdown's finish and joined dots after a pause.
#include "../GameTestSupport.h"

#include <algorithm>

#include "content/Vocabulary.h"
#include "games/DotToDot/DotToDot.h"
#include "platform/win/Path.h"

using namespace gametest;

namespace {

// The game level is the level buttons' to set; this screen file has no menu.
class CTestDotToDot : public CDotToDot {
public:
    CTestDotToDot() : CDotToDot(nullptr, SCREEN_GAME, "DotToDot") {}
    using CScreen::m_level;
};

class DotToDotScreen : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        WriteText(File("main", "Exercise/DotToDot/DotToDot.ini"),
                  "[BACKGROUND]\nFILE=DotToDot\n[Timer]\nGameTime=60\n[CD_ACTIF]\nCD=1\n[SERIES]\nSERIE1=1\n"
                  "[NOMBRES]\nPREMIER=1\nDERNIER=20\n[ELEMENTS]\nNBR_MAX=10\n[INCREMENT]\nPAS_MAX=1\n");
        picturetest::WritePng32(File("main", "Exercise/DotToDot/_Image/DotToDot.png"), 1024, 768,
                                [](int, int) { return picturetest::Rgba{40, 50, 110, 255}; });
        const struct {
            const char* name;
            int frames;
        } sheets[] = {{"Stars1-12", 12}, {"StarsBig1-4", 4}, {"SmallStars", 1}, {"LightAlphabet", 1}};
        for (const auto& s : sheets)
            picturetest::WritePng32(File("main", std::string("Exercise/DotToDot/_Image/") + s.name + ".png"), 30,
                                    30 * s.frames, [](int, int) { return picturetest::Rgba{250, 220, 60, 255}; });
        // A square of 40 outline points and its closing point; a dot on every fourth point.
        DotOutline outline;
        for (int i = 0; i < 10; ++i)
            outline.push_back(CPoint(100 * i, 0));
        for (int i = 0; i < 10; ++i)
            outline.push_back(CPoint(1000, 100 * i));
        for (int i = 0; i < 10; ++i)
            outline.push_back(CPoint(1000 - 100 * i, 1000));
        for (int i = 0; i < 10; ++i)
            outline.push_back(CPoint(0, 1000 - 100 * i));
        outline.push_back(CPoint(0, 0));
        DotMarks marks;
        for (int i = 0; i < 10; ++i)
            marks[WORD(4 * i)] = 1;
        ASSERT_TRUE(WriteDotToDotFile(WinPathFromHost(File("main", "Exercise/DotToDot/_Image/sofa.dtd")).c_str(),
                                      outline, marks, DotPictures()));
        picturetest::WritePng32(File("main", "Vocabulary/_Image/sofa.png"), 176, 144,
                                [](int, int) { return picturetest::Rgba{200, 40, 40, 255}; });
        WriteText(File("main", "Vocabulary/vocabulary.ini"),
                  "[Main]\nCDLevel=1\n[ALPHABET]\nLETTRE1=a\nLETTRE2=b\nLETTRE3=c\n"
                  "[Place1]\nNamePNG=livingroom\nNameUK=living room\nNameUS=living room\n"
                  "[Family1]\nNamePNG=livingroom_things\nDifficulty=1\nPlace=livingroom\nNameUK=Room\nNameUS=Room\n"
                  "Word1PNG=sofa\nWord1UK=sofa\nWord1US=sofa\nWord1Loc=canape\nWord1Article=a\n");
        g_vocabulary.Load((m_dir + "/main/Vocabulary").c_str(), 0);
        g_currentPlace = 1;
    }

    // Plays at game level 1 in the living room before this game.
    static void Played(int count)
    {
        for (int i = 0; i < count; ++i)
            g_history.AddPlay(1, 2, 1);
    }

    std::unique_ptr<CDotToDot> StartGame()
    {
        std::unique_ptr<CDotToDot> game(new CDotToDot(nullptr, SCREEN_GAME, "DotToDot"));
        EXPECT_TRUE(game->Start());
        Pump();
        game->DrawScreen();
        return game;
    }

    static void Click(CDotToDot& game, CImageButton* button)
    {
        game.OnCommand(MAKEWPARAM(CImageButton::GetCommandID(), BUTTON_NOTIFY_CLICK), button->GetId());
    }

    static void Join(CDotToDot& game, int from, int to)
    {
        for (int i = from; i < to; ++i)
            Click(game, game.GetDotButton(i));
    }
};

TEST_F(DotToDotScreen, WrongClicksCostOnePointEach)
{
    const int wrong[][2] = {{0, 10}, {3, 7}, {12, 1}};
    for (const auto& c : wrong) {
        g_history.Reset();
        std::unique_ptr<CDotToDot> game = StartGame();
        ASSERT_EQ(game->GetDotCount(), 10);
        // Numbers from 1 to 20 by one: ten labels in run order, each in the range.
        for (int i = 0; i < 10; ++i) {
            EXPECT_GE(game->GetLabels()[size_t(i)], 1);
            EXPECT_LE(game->GetLabels()[size_t(i)], 20);
        }
        for (int k = 0; k < c[0]; ++k)
            Click(*game, game->GetDotButton(5));
        Join(*game, 0, 10);
        EXPECT_EQ(game->GetNextDot(), 10);
        EXPECT_EQ(Shown(game->GetGauge()), c[1]) << c[0] << " wrong clicks";
        EXPECT_EQ(g_history.GetPlayCount(1, 2, 1), 1);
        EXPECT_EQ(g_history.GetLastScore(1, 2, 1), c[1]);
    }
}

TEST_F(DotToDotScreen, DistractorsAtTheSecondSubLevelAreMistakes)
{
    Played(3);
    std::unique_ptr<CDotToDot> game = StartGame();
    EXPECT_EQ(game->GetSubLevel(), 2);
    // Five labels outside the run, each a distractor dot where the sheet has room.
    ASSERT_EQ(game->GetDistractorLabels().size(), 5u);
    for (int v : game->GetDistractorLabels())
        EXPECT_EQ(std::count(game->GetLabels().begin(), game->GetLabels().end(), v), 0) << v;
    ASSERT_GE(game->GetDistractorButtonCount(), 1);
    Click(*game, game->GetDistractorButton(0));
    Join(*game, 0, 10);
    EXPECT_EQ(Shown(game->GetGauge()), 9);
}

TEST_F(DotToDotScreen, TimeUpJoinsTheRestAndChargesItsShare)
{
    Played(7);
    std::unique_ptr<CDotToDot> game = StartGame();
    ASSERT_EQ(game->GetSubLevel(), 3);
    ASSERT_TRUE(game->IsTimed());
    Join(*game, 0, 4);
    Tick(62);
    // Six of ten labels joined by the game: trunc(10 x 6 / 10) = 6 mistakes.
    EXPECT_EQ(game->GetNextDot(), 10);
    EXPECT_EQ(Shown(game->GetGauge()), 4);
}

TEST_F(DotToDotScreen, AJoinedDotClickedAgainAfterAPauseIsWrong)
{
    std::unique_ptr<CDotToDot> game = StartGame();
    Join(*game, 0, 2);
    game->Pause();
    game->Resume();
    Click(*game, game->GetDotButton(0));
    EXPECT_EQ(game->GetNextDot(), 2);
    Join(*game, 2, 10);
    EXPECT_EQ(Shown(game->GetGauge()), 9);
}

TEST_F(DotToDotScreen, AFullRedrawStartsThePictureAgain)
{
    std::unique_ptr<CDotToDot> game = StartGame();
    Join(*game, 0, 3);
    EXPECT_EQ(game->GetNextDot(), 3);
    game->DrawScreen();
    EXPECT_EQ(game->GetNextDot(), 0);
}

TEST_F(DotToDotScreen, SpokenLabelsAtTheThirdLevelCostTheirFailedTries)
{
    UseRecognizer();
    // The first dot heard at once, the second never (three low notes), the others at once.
    std::vector<std::pair<WORD, short>> answers = {{0, 15}, {0, 5}, {0, 3}, {0, 8}};
    for (int i = 2; i < 10; ++i)
        answers.push_back({0, 15});
    AnswerNextTurns(answers);
    std::unique_ptr<CTestDotToDot> game(new CTestDotToDot);
    ASSERT_TRUE(game->Start());
    Pump();
    game->m_level = 3;
    game->StartRound();
    game->DrawScreen();
    Join(*game, 0, 2);
    // The dot is joined even when its label was never heard.
    EXPECT_EQ(game->GetNextDot(), 2);
    Join(*game, 2, 10);
    EXPECT_EQ(Shown(game->GetGauge()), 7);
}

TEST_F(DotToDotScreen, NoPictureInThePlaceFailsTheLoad)
{
    std::remove(File("main", "Exercise/DotToDot/_Image/sofa.dtd").c_str());
    std::unique_ptr<CDotToDot> game(new CDotToDot(nullptr, SCREEN_GAME, "DotToDot"));
    EXPECT_FALSE(game->LoadScreen());
}

}  // namespace
