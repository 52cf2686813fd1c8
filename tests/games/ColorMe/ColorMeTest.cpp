// The colouring game: its description reader and small rules, and pictures played on the
// headless desktop at the three game levels (fills, refusals, the selection, the spoken
// colour, looks at the model, the time-up's reveal).
#include "../GameTestSupport.h"

#include <cmath>

#include "app/services/IniReader.h"
#include "games/ColorMe/ColorMe.h"

using namespace gametest;

namespace {

const COLORREF kRed = RGB(255, 33, 26);
const COLORREF kBlue = RGB(0, 140, 255);
const COLORREF kPaper = RGB(255, 246, 215);
const COLORREF kGrey = RGB(128, 128, 128);

class ColorMeReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/colorme-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    std::vector<std::unique_ptr<ColorPicture>> Read(const std::string& text, const char* place, int maxColours = 10)
    {
        screentest::WriteText(m_dir + "/ColorMe.ini", text);
        CIniReader ini((m_dir + "/ColorMe").c_str());
        std::vector<std::unique_ptr<ColorPicture>> out;
        m_result = ReadColorPictures(ini, place, maxColours, out);
        return out;
    }

    std::string m_dir;
    BOOL m_result = FALSE;
};

TEST_F(ColorMeReader, RegionsAreTwoNumbersAndAWord)
{
    const struct {
        const char* value;
        BOOL ok;
        int x, y;
        const char* word;
    } cases[] = {
        {"10 20 red", TRUE, 10, 20, "red"},
        {"  -5\t7 blue trailing", TRUE, -5, 7, "blue"},
        {"10 20", FALSE, 0, 0, ""},
        {"ten 20 red", FALSE, 0, 0, ""},
        {"10 red", FALSE, 0, 0, ""},
        {"", FALSE, 0, 0, ""},
        {"99999999999 1 red", FALSE, 0, 0, ""},
    };
    for (const auto& c : cases) {
        int x = 0, y = 0;
        CString word;
        EXPECT_EQ(ParseColorRegion(c.value, x, y, word), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(x, c.x) << c.value;
            EXPECT_EQ(y, c.y) << c.value;
            EXPECT_STREQ(word, c.word) << c.value;
        }
    }
    // A word longer than 255 characters is cut there, never written past.
    int x = 0, y = 0;
    CString word;
    ASSERT_TRUE(ParseColorRegion(CString(("1 2 " + std::string(400, 'q')).c_str()), x, y, word));
    EXPECT_EQ(word.GetLength(), 255);
}

TEST_F(ColorMeReader, ThePlacesPicturesWithTheirZonesColoursAndBlanks)
{
    const auto read = Read("[Timer]\nGameTime=45\n"
                           "[IMAGE#1]\nPLACE=Garden\nNAME=Tree\nDifficulty=1\n"
                           "REGION1=10 20 Green\nREGION2=30 40 brown\nREGION3=5 5 blank\nREGION4=50 60 green\n"
                           "REGION5=1 1 silver\nREGION6=oops\nREGION7=70 80 red\nREGION9=1 1 blue\n"
                           "[IMAGE#2]\nPLACE=kitchen\nNAME=cup\nDifficulty=1\nREGION1=1 1 red\n"
                           "[IMAGE#3]\nPLACE=garden\nNAME=sun\nDifficulty=2\nREGION1=3 4 yellow\n"
                           "[IMAGE#4]\nPLACE=garden\nNAME=empty\nDifficulty=1\nREGION1=3 4 blank\n"
                           "[IMAGE#5]\nNAME=after\nDifficulty=1\nREGION1=3 4 red\n"
                           "[IMAGE#6]\nPLACE=garden\nNAME=never\nDifficulty=1\nREGION1=3 4 red\n",
                           "garden");
    EXPECT_TRUE(m_result);
    // The kitchen's picture is skipped, the zoneless one left out, the PLACE-less one ends
    // the list.
    ASSERT_EQ(read.size(), 2u);
    const ColorPicture& tree = *read[0];
    EXPECT_STREQ(tree.name, "tree");
    EXPECT_EQ(tree.difficulty, 1);
    // The unknown colour and the value that does not parse are left out; REGION8 ends the zones.
    ASSERT_EQ(tree.zones.size(), 4u);
    EXPECT_EQ(tree.zones[2].x, 50);
    EXPECT_EQ(tree.zones[2].y, 60);
    EXPECT_STREQ(tree.zones[3].colour, "red");
    ASSERT_EQ(tree.colours.GetSize(), 3);
    EXPECT_STREQ(tree.colours[0], "green");
    EXPECT_STREQ(tree.colours[1], "brown");
    EXPECT_STREQ(tree.colours[2], "red");
    ASSERT_EQ(tree.blankPoints.size(), 1u);
    EXPECT_EQ(tree.blankPoints[0], CPoint(5, 5));
    EXPECT_STREQ(read[1]->name, "sun");
    EXPECT_EQ(read[1]->difficulty, 2);
}

TEST_F(ColorMeReader, PicturesThatCannotMakeARoundAreRefused)
{
    std::string nine = "[IMAGE#1]\nPLACE=garden\nNAME=many\nDifficulty=1\n";
    const char* colours[] = {"black", "pink", "blue", "green", "yellow", "orange", "red", "white", "purple"};
    for (int i = 0; i < 9; ++i)
        nine += "REGION" + std::to_string(i + 1) + "=" + std::to_string(i) + " 1 " + colours[i] + "\n";
    // Nine colours fit the ten slots of the City, not the eight of Home.
    EXPECT_EQ(Read(nine, "garden", 10).size(), 1u);
    EXPECT_EQ(Read(nine, "garden", 8).size(), 0u);
    EXPECT_FALSE(m_result);
    // A missing NAME ends the list; nothing for the place fails the read.
    EXPECT_EQ(Read("[IMAGE#1]\nPLACE=garden\nDifficulty=1\nREGION1=1 1 red\n"
                   "[IMAGE#2]\nPLACE=garden\nNAME=b\nDifficulty=1\nREGION1=1 1 red\n",
                   "garden")
                  .size(),
              0u);
    EXPECT_EQ(Read("[IMAGE#1]\nPLACE=kitchen\nNAME=b\nDifficulty=1\nREGION1=1 1 red\n", "garden").size(), 0u);
    EXPECT_FALSE(m_result);
}

TEST(ColorMeRules, TheColourButtonsStandCentredInTheRowOfSlots)
{
    const struct {
        int count;
        int first, last;
    } cases[] = {{1, 2, 2}, {4, 2, 5}, {5, 1, 5}, {6, 1, 6}, {7, 0, 6}, {10, 0, 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetPaletteSlot(0, c.count), c.first) << c.count;
        EXPECT_EQ(GetPaletteSlot(c.count - 1, c.count), c.last) << c.count;
    }
    EXPECT_EQ(FindColor("RED"), 6);
    EXPECT_EQ(FindColor("brown"), 9);
    EXPECT_EQ(FindColor("blank"), -1);
}

TEST(ColorMeRules, TheCityTimerFrameStaysOnItsTenFrames)
{
    // 9 x (1 - left / (G - 1)), truncated, within 0..9; a length of 1 or less divides by 1.
    const struct {
        int left, gameTime, frame;
    } cases[] = {{59, 60, 0}, {30, 60, 4}, {1, 60, 8}, {0, 60, 9}, {-1, 60, 9}, {4, 5, 0},
                 {2, 5, 4},   {-1, 5, 9},  {0, 1, 9},  {-1, 1, 9},  {0, 0, 9},   {-1, 0, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(GetCityTimerFrame(c.left, c.gameTime), c.frame) << c.left << " of " << c.gameTime;
}

TEST(ColorMeRules, ThePictureDrawRepeatsOrTakesAnyDifficultyOnlyWhenItMust)
{
    ColorPicture easy, hard, other;
    easy.difficulty = 1;
    other.difficulty = 1;
    hard.difficulty = 2;
    {
        ShuffleBag<ColorPicture*> bag;
        bag.Add(&easy);
        bag.Add(&hard);
        bag.Add(&other);
        const ColorPicture* previous = nullptr;
        for (int i = 0; i < 40; ++i) {
            ColorPicture* chosen = ChooseColorPicture(bag, previous, 1);
            ASSERT_NE(chosen, previous);
            ASSERT_EQ(chosen->difficulty, 1);
            previous = chosen;
        }
    }
    ShuffleBag<ColorPicture*> single;
    single.Add(&hard);
    EXPECT_EQ(ChooseColorPicture(single, &hard, 1), &hard);
    ShuffleBag<ColorPicture*> empty;
    EXPECT_EQ(ChooseColorPicture(empty, nullptr, 2), nullptr);
}

// A picture of three zones side by side in a black frame on white paper: A red, B blue,
// C red (the table's colours), with paper all around.
const int kFileWidth = 120;
const int kFileHeight = 80;
const CPoint kSeedA(26, 40), kSeedB(60, 40), kSeedC(92, 40);

class CTestColorMe : public CColorMe {
public:
    CTestColorMe() : CColorMe(nullptr, SCREEN_GAME, "ColorMe") {}
    using CScreen::m_level;
};

class ColorMeGame : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        g_currentPlace = 4;  // garden
        const std::string dir = "Exercise/ColorMe/";
        WriteText(File("main", dir + "ColorMe.ini"),
                  "[Timer]\nGameTime=60\n"
                  "[IMAGE#1]\nPLACE=garden\nNAME=flowers\nDifficulty=1\n"
                  "REGION1=26 40 red\nREGION2=60 40 blue\nREGION3=92 40 red\nREGION4=5 75 blank\n");
        picturetest::WriteBmp24(File("main", dir + "_Image/flowers.bmp"), kFileWidth, kFileHeight, [](int x, int y) {
            const bool frame = (x >= 10 && x <= 109 && (y == 10 || y == 69)) ||
                               (y >= 10 && y <= 69 && (x == 10 || x == 43 || x == 76 || x == 109));
            return frame ? RGB(0, 0, 0) : RGB(255, 255, 255);
        });
        picturetest::WriteBmp24(File("main", dir + "_Image/Curtain.bmp"), 172, 172,
                                [](int, int) { return RGB(150, 40, 60); });
        picturetest::WriteBmp24(File("main", dir + "_Image/red.bmp"), 64, 66, [](int, int) { return kRed; });
        picturetest::WriteBmp24(File("main", dir + "_Image/blue.bmp"), 64, 66, [](int, int) { return kBlue; });
        WriteSheet(File("main", dir + "_Image/Rainbow.bmp"), 60, 60, 3, false, 4);
        for (const char* sound : {"PaintOn", "CurtainUp", "CurtainDown", "PaintClick", "PaintMouseOver"})
            WriteWave(File("main", dir + "_Sound/" + sound + ".wav"));
        picturetest::WritePng32(File("hd", "Common/_Image/BtnRobotDef.png"), 60, 180,
                                [](int, int) { return picturetest::Rgba{90, 90, 200, 255}; });
    }

    std::unique_ptr<CTestColorMe> StartGame(int level, int plays = 0)
    {
        for (int i = 0; i < plays; ++i)
            g_history.AddPlay(4, 1, level);
        std::unique_ptr<CTestColorMe> game(new CTestColorMe);
        ClockDriver clock(5);
        EXPECT_TRUE(game->Start());
        game->m_level = level;
        game->UpdateSubLevel();
        game->StartRound();
        game->DrawScreen();
        return game;
    }

    // The displayed pixel over a pixel of the file.
    static CPoint Displayed(CColorMe& game, CPoint file)
    {
        CImage* picture = game.GetPicture();
        return CPoint(int(std::lround(double(file.x) * picture->GetWidth(true) / kFileWidth)),
                      int(std::lround(double(file.y) * picture->GetHeight(true) / kFileHeight)));
    }

    static COLORREF PaintedAt(CColorMe& game, CPoint file)
    {
        const CPoint at = Displayed(game, file);
        return CColorMe::PixelAt(game.GetPicture(), at.x, at.y);
    }

    static void ClickPicture(CColorMe& game, CPoint file)
    {
        ClockDriver clock(5);
        game.OnLButtonUp(0, game.PictureToClient(Displayed(game, file)));
    }

    static void Command(CColorMe& game, WORD event, WORD id)
    {
        ClockDriver clock(5);
        game.OnCommand(MAKEWPARAM(CImageButton::GetCommandID(), event), id);
    }

    // The colour button of a colour of the picture.
    static void ClickColour(CColorMe& game, const char* colour)
    {
        const ColorPicture* picture = game.GetCurrent();
        for (INT_PTR i = 0; i < picture->colours.GetSize(); ++i)
            if (picture->colours[i] == colour)
                Command(game, BUTTON_NOTIFY_CLICK, game.GetColorButton(int(i))->GetId());
    }
};

TEST_F(ColorMeGame, TheRoundStartsWithGreyZonesAndAColouredModel)
{
    std::unique_ptr<CTestColorMe> game = StartGame(1);
    ASSERT_NE(game->GetCurrent(), nullptr);
    EXPECT_EQ(game->GetColorButtonCount(), 2);
    for (CPoint seed : {kSeedA, kSeedB, kSeedC})
        EXPECT_EQ(PaintedAt(*game, seed), kGrey);
    // Paper around the frame and the blank point take the paper colour; the lines stay.
    EXPECT_EQ(PaintedAt(*game, CPoint(2, 2)), kPaper);
    EXPECT_EQ(PaintedAt(*game, CPoint(5, 75)), kPaper);
    const CPoint line = Displayed(*game, CPoint(43, 40));
    CString name;
    EXPECT_FALSE(game->GetColorAt(line.x, line.y, name));
    EXPECT_FALSE(game->GetColorAt(-1, 5, name));
    const CPoint b = Displayed(*game, kSeedB);
    ASSERT_TRUE(game->GetColorAt(b.x, b.y, name));
    EXPECT_STREQ(name, "Blue");
    EXPECT_EQ(CColorMe::PixelAt(game->GetSolution(), b.x, b.y), kBlue);
    EXPECT_TRUE(game->IsCurtainClosed());
}

TEST_F(ColorMeGame, AtLevelOneAChosenColourPaintsItsZonesOnly)
{
    std::unique_ptr<CTestColorMe> game = StartGame(1);
    // No colour yet: refused, a mistake at Home.
    ClickPicture(*game, kSeedA);
    EXPECT_EQ(game->GetMistakes(), 1);
    ClickColour(*game, "red");
    EXPECT_STREQ(game->GetBrush(), "red");
    // The blue zone with red: refused.
    ClickPicture(*game, kSeedB);
    EXPECT_EQ(game->GetMistakes(), 2);
    EXPECT_EQ(PaintedAt(*game, kSeedB), kGrey);
    // Both red zones without choosing red again; a painted zone is not painted twice.
    ClickPicture(*game, kSeedC);
    ClickPicture(*game, kSeedC);
    EXPECT_EQ(game->GetMistakes(), 3);
    ClickPicture(*game, kSeedA);
    EXPECT_EQ(game->GetZonesDone(), 2);
    EXPECT_EQ(PaintedAt(*game, kSeedA), kRed);
    EXPECT_EQ(PaintedAt(*game, kSeedC), kRed);
    ClickColour(*game, "blue");
    ClickPicture(*game, kSeedB);
    EXPECT_EQ(PaintedAt(*game, kSeedB), kBlue);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Shown(game->GetGauge()), 7);
    EXPECT_EQ(g_history.GetLastScore(4, 1, 1), 7);
}

TEST_F(ColorMeGame, AtLevelTwoTheSelectedZoneTakesTheMatchingPot)
{
    std::unique_ptr<CTestColorMe> game = StartGame(2);
    for (CPoint seed : {kSeedA, kSeedB, kSeedC})
        EXPECT_EQ(PaintedAt(*game, seed), kPaper);
    // A pot before any zone: the reproach only.
    ClickColour(*game, "red");
    EXPECT_EQ(game->GetMistakes(), 0);
    ClickPicture(*game, kSeedA);
    EXPECT_EQ(PaintedAt(*game, kSeedA), kGrey);
    EXPECT_STREQ(game->GetBrush(), "Red");
    // Another zone moves the selection, even one of the same colour.
    ClickPicture(*game, kSeedB);
    EXPECT_EQ(PaintedAt(*game, kSeedA), kPaper);
    EXPECT_EQ(PaintedAt(*game, kSeedB), kGrey);
    ClickPicture(*game, kSeedC);
    ClickPicture(*game, kSeedA);
    EXPECT_EQ(PaintedAt(*game, kSeedC), kPaper);
    EXPECT_EQ(PaintedAt(*game, kSeedA), kGrey);
    ClickPicture(*game, kSeedC);
    EXPECT_EQ(PaintedAt(*game, kSeedA), kPaper);
    // The wrong pot is a mistake, the right one paints the zone clicked last.
    ClickColour(*game, "blue");
    EXPECT_EQ(game->GetMistakes(), 1);
    ClickColour(*game, "red");
    EXPECT_EQ(PaintedAt(*game, kSeedC), kRed);
    EXPECT_EQ(PaintedAt(*game, kSeedA), kPaper);
    // A painted zone clicked again is a mistake and clears nothing else.
    ClickPicture(*game, kSeedC);
    EXPECT_EQ(game->GetMistakes(), 2);
    EXPECT_FALSE(game->IsSelected());
    // Passing over the curtain keeps the selected zone's colour.
    ClickPicture(*game, kSeedB);
    Command(*game, BUTTON_NOTIFY_ENTER, game->GetModelButton().GetId());
    ClickColour(*game, "blue");
    ClickPicture(*game, kSeedA);
    ClickColour(*game, "red");
    EXPECT_EQ(game->GetZonesDone(), 3);
    EXPECT_EQ(Shown(game->GetGauge()), 8);
}

TEST_F(ColorMeGame, AtLevelThreeFailedSpokenTurnsCostOneEachAndTheZoneIsPainted)
{
    UseRecognizer();
    std::unique_ptr<CTestColorMe> game = StartGame(3);
    EXPECT_EQ(game->GetColorButtonCount(), 0);
    // A heard at once; B never (three low notes); C at the second turn.
    AnswerNextTurns({{0, 15}, {0, 3}, {0, 5}, {1, 20}, {0, 4}, {0, 12}});
    ClickPicture(*game, kSeedA);
    EXPECT_STREQ(m_recognizer.definedWord, "Red");
    EXPECT_EQ(game->GetMistakes(), 0);
    ClickPicture(*game, kSeedB);
    EXPECT_EQ(game->GetMistakes(), 3);
    EXPECT_EQ(PaintedAt(*game, kSeedB), kBlue);
    ClickPicture(*game, kSeedC);
    EXPECT_EQ(PaintedAt(*game, kSeedC), kRed);
    EXPECT_EQ(Shown(game->GetGauge()), 6);
    EXPECT_EQ(g_history.GetLastScore(4, 1, 3), 6);
}

TEST_F(ColorMeGame, FromTheFourthLookTheModelCostsAMistake)
{
    std::unique_ptr<CTestColorMe> game = StartGame(1);
    const int expected[] = {0, 0, 0, 1, 2};
    for (int look : expected) {
        Command(*game, BUTTON_NOTIFY_CLICK, game->GetModelButton().GetId());
        EXPECT_EQ(game->GetMistakes(), look);
        EXPECT_TRUE(game->IsCurtainClosed());
    }
    EXPECT_EQ(game->GetModelLooks(), 5);
}

TEST_F(ColorMeGame, TheTimeUpRevealsTheZonesByTheirColourAndChargesTheShare)
{
    std::unique_ptr<CTestColorMe> game = StartGame(1, 7);
    ASSERT_TRUE(game->IsTimed());
    // C, the later red zone, painted: the booking takes A's entry.
    ClickColour(*game, "red");
    ClickPicture(*game, kSeedC);
    ASSERT_EQ(game->GetZonesDone(), 1);
    {
        ClockDriver clock(1);
        Tick(62);
    }
    EXPECT_EQ(PaintedAt(*game, kSeedA), kRed);
    EXPECT_EQ(PaintedAt(*game, kSeedB), kBlue);
    EXPECT_EQ(PaintedAt(*game, kSeedC), kRed);
    // Two of three zones open: trunc(20 / 3) = 6 mistakes.
    EXPECT_EQ(Shown(game->GetGauge()), 4);
}

TEST_F(ColorMeGame, InTheCityAPotIsCarriedToTheZonesAndBack)
{
    UseWorld(2);
    g_currentPlace = 8;  // circus
    const std::string dir = "Exercise/ColorMe/";
    WriteText(File("main", dir + "ColorMe.ini"),
              "[IMAGE#1]\nPLACE=circus\nNAME=flowers\nDifficulty=1\n"
              "REGION1=26 40 red\nREGION2=60 40 blue\nREGION3=92 40 red\n");
    // The City's pots: five frames each.
    WriteSheet(File("main", dir + "_Image/red.bmp"), 86, 127, 5, false, 1);
    WriteSheet(File("main", dir + "_Image/blue.bmp"), 86, 127, 5, false, 2);
    std::unique_ptr<CTestColorMe> game = StartGame(1);
    ASSERT_EQ(game->GetColorButtonCount(), 2);
    // No pot carried: the reproach only.
    ClickPicture(*game, kSeedA);
    EXPECT_EQ(game->GetMistakes(), 0);
    EXPECT_EQ(PaintedAt(*game, kSeedA), kGrey);
    ClickColour(*game, "red");
    EXPECT_TRUE(game->IsBrushLoaded());
    EXPECT_EQ(game->GetPickedPot(), 0);
    ClickPicture(*game, kSeedA);
    EXPECT_EQ(PaintedAt(*game, kSeedA), kRed);
    // The wrong zone with the red pot is refused without a mistake in the City.
    ClickPicture(*game, kSeedB);
    EXPECT_EQ(game->GetMistakes(), 0);
    // Over the model the pot goes back and the brush is empty.
    Command(*game, BUTTON_NOTIFY_ENTER, game->GetModelButton().GetId());
    EXPECT_FALSE(game->IsBrushLoaded());
    EXPECT_EQ(game->GetPickedPot(), -1);
    EXPECT_STREQ(game->GetBrush(), "");
    // A click beside the picture puts a carried pot back too.
    ClickColour(*game, "blue");
    {
        ClockDriver clock(5);
        const CRect painting = game->GetPaintingRect();
        game->OnLButtonUp(0, CPoint(painting.right + 20, painting.top + 5));
    }
    EXPECT_FALSE(game->IsBrushLoaded());
    EXPECT_EQ(game->GetPickedPot(), -1);
    ClickColour(*game, "blue");
    ClickPicture(*game, kSeedB);
    ClickColour(*game, "red");
    ClickPicture(*game, kSeedC);
    EXPECT_EQ(game->GetZonesDone(), 3);
    EXPECT_EQ(Shown(game->GetGauge()), 10);
    EXPECT_EQ(g_history.GetLastScore(8, 1, 1), 10);
}

TEST_F(ColorMeGame, TheCityCountdownRunsOnItsTimerAndEndsWithItsBang)
{
    UseWorld(2);
    g_currentPlace = 8;  // circus
    const std::string dir = "Exercise/ColorMe/";
    WriteText(File("main", dir + "ColorMe.ini"),
              "[Timer]\nGameTime=5\n[IMAGE#1]\nPLACE=circus\nNAME=flowers\nDifficulty=1\n"
              "REGION1=26 40 red\nREGION2=60 40 blue\nREGION3=92 40 red\n");
    WriteSheet(File("main", dir + "_Image/Timer.bmp"), 40, 40, 10, false, 3);
    WriteSheet(File("main", dir + "_Image/Boum.bmp"), 60, 50, 3, false, 5);
    for (int i = 0; i < 7; ++i)
        g_history.AddPlay(8, 1, 2);
    std::unique_ptr<CTestColorMe> game = StartGame(2);
    ASSERT_TRUE(game->IsTimed());
    ClickPicture(*game, kSeedB);
    ClickColour(*game, "blue");
    ASSERT_EQ(game->GetZonesDone(), 1);
    {
        ClockDriver clock(1);
        Tick(7);
    }
    // Both red zones revealed: trunc(20 / 3) = 6 mistakes.
    EXPECT_EQ(PaintedAt(*game, kSeedA), kRed);
    EXPECT_EQ(PaintedAt(*game, kSeedC), kRed);
    EXPECT_EQ(Shown(game->GetGauge()), 4);
}

TEST_F(ColorMeGame, NoPictureForThePlaceFailsTheLoad)
{
    g_currentPlace = 5;  // kitchen
    std::unique_ptr<CColorMe> game(new CColorMe(nullptr, SCREEN_GAME, "ColorMe"));
    EXPECT_FALSE(game->LoadScreen());
}

}  // namespace
