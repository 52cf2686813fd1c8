#include "ChoosingTestSupport.h"
#include "content/MascotManager.h"
#include "content/Tables.h"
#include "content/Vocabulary.h"
#include "display/Animation.h"
#include "display/Image.h"
#include "display/ImageButton.h"
#include "screens/NavigationScreens.h"
#include "screens/Summary.h"

using namespace choosingtest;

namespace {

// The summary with its rectangles and pictures open to the test.
class CTestSummary : public CSummary {
public:
    CTestSummary() : CSummary(nullptr, SCREEN_SUMMARY, "summary") {}
    using CSummary::m_bOverview;
    using CSummary::m_placeAnimations;
    using CSummary::m_placeImages;
    using CSummary::m_placeRects;
    CImage* Background() { return m_pBackground; }
};

const COLORREF kMapColour = RGB(90, 160, 90);
const int kPlaceWidth = 60, kPlaceHeight = 40;
// Bases of the pictures' frame colours.
const int kPlaceBase = 0, kGaugeBase = 6, kTooltipBase = 7;

struct Marks {
    int exercise;  // every exercise of the place, 0: none set
    int oneExercise;
    int lesson;     // every lesson
    int oneLesson;
    int karaoke;
};

class SummaryTest : public ChoosingTest {
protected:
    void SetUp() override
    {
        ChoosingTest::SetUp();
        RegisterNavigationScreens();
        g_summaryShowCount = 0;
    }

    void TearDown() override
    {
        g_summaryShowCount = 0;
        ChoosingTest::TearDown();
    }

    // The summary's folder for a world: its description with [main], the map and every
    // picture the screen opens.
    void WriteSummary(int world, bool withIni = true)
    {
        UseWorld(world);
        if (withIni)
            WriteText(File("main", "Summary/Summary.ini"),
                      "[BACKGROUND]\nFILE=map\n[main]\nHomeUK=My places\nHomeUS=My places US\n"
                      "gardenUK=The garden\nflatUK=The flat\nflatUS=The flat US\nwaterUS=The sea\n");
        WritePicture(File("main", "Summary/_Image/map.bmp"), 1024, 768, kMapColour);
        const int frames = world == 1 ? 4 : 5;
        for (int i = 0; i < CSummary::GetPlaceCount(); ++i) {
            static const char* const kPictures[3][9] = {
                {"Garden", "LivingRoom", "Kitchen", "BedRoom", "BathRoom", "Library", "Garage"},
                {"LeisurePark", "Flat", "Circus", "Park", "School", "Garage", "Hair", "Market", "Restaurant"},
                {"desert", "forest", "ice", "jungle", "mountain", "savanna", "town", "water"},
            };
            WriteSheet(File("main", std::string("Summary/_Image/") + kPictures[world - 1][i] + ".bmp"), kPlaceWidth,
                       kPlaceHeight, frames, false, kPlaceBase);
            if (world == 1)
                WriteSheet(File("main", std::string("Summary/_Image/") + kPictures[0][i] + "Anim.bmp"), 30, 20, 2,
                           false, 9);
        }
        WriteSheet(File("main", "Summary/_Image/tooltip.bmp"), 120, 40, 1, false, kTooltipBase);
        WriteSheet(File("main", "Summary/_Image/karaoke.bmp"), 60, 50, 1, false, 8);
        WriteSheet(File("main", "Summary/_Image/exercice.bmp"), 80, 60, 1, false, 10);
        WriteSheet(File("main", "Summary/_Image/video.bmp"), 90, 80, 1, false, 11);
        WriteSheet(File("main", "Summary/_Image/IconesExos.bmp"), 50, 40, world == 1 ? 7 : 14, false, 12);
        WriteSheet(File("main", "Summary/_Image/jauge.bmp"), 30, 20, world == 1 ? 8 : world == 2 ? 11 : 10, false,
                   kGaugeBase);
        // The mask: half-transparent red in the lower left corner, nothing elsewhere.
        picturetest::WritePng32(File("main", "Summary/_Image/Mask.png"), 1024, 768, [](int x, int y) {
            return x < 100 && y > 700 ? picturetest::Rgba{255, 0, 0, 128} : picturetest::Rgba{0, 0, 0, 0};
        });
        WriteWave(File("main", "Summary/_Sound/Affich.wav"));
    }

    // A summary as the navigator builds, loads and shows it.
    CTestSummary* Open()
    {
        CTestSummary* summary = new CTestSummary;
        summary->LoadScreen();
        g_pCurrentScreen = summary;
        summary->Start();
        return summary;
    }

    // Marks of a place of the current world.
    static void Give(const CString& place, const Marks& marks)
    {
        const int p = GetPlaceIndex(place);
        for (int k = 0; k < CSummary::GetExerciseCount(); ++k) {
            const int e = CSummary::GetPlaceExercise(k, place);
            const int mark = k == 0 && marks.oneExercise ? marks.oneExercise : marks.exercise;
            if (e && mark)
                g_history.SetScore(p, e, 1, mark * 10);
        }
        for (int j = 0; j < CSummary::GetLessonCount(place); ++j) {
            const int mark = j == 0 && marks.oneLesson ? marks.oneLesson : marks.lesson;
            if (mark)
                g_history.SetLessonScore(CSummary::GetLessonRecord(j, place), 0, mark * 2);
        }
        if (marks.karaoke)
            g_history.SetKaraokeScore(p, marks.karaoke * 2);
    }

    static int Count(DWORD ms)
    {
        int count = 0;
        for (DWORD s : Sleeps())
            count += s == ms ? 1 : 0;
        return count;
    }
};

// ---------------------------------------------------------------------------------------
// Tables

TEST_F(SummaryTest, PlacesOfEachWorldInMapOrder)
{
    const std::vector<std::vector<std::string>> places = {
        {"garden", "livingroom", "kitchen", "bedroom", "bathroom", "library", "garage"},
        {"leisurepark", "flat", "circus", "park", "school", "garage", "hair", "market", "restaurant"},
        {"desert", "forest", "ice", "jungle", "mountain", "savanna", "town", "water"},
    };
    for (int world = 1; world <= 3; ++world) {
        SetCurrentWorld(world);
        ASSERT_EQ(CSummary::GetPlaceCount(), int(places[size_t(world - 1)].size()));
        for (int i = 0; i < CSummary::GetPlaceCount(); ++i) {
            EXPECT_EQ(CSummary::GetPlaceName(i), places[size_t(world - 1)][size_t(i)].c_str());
            EXPECT_EQ(CSummary::GetPlaceIndexByName(places[size_t(world - 1)][size_t(i)].c_str()), i);
        }
        EXPECT_EQ(CSummary::GetPlaceName(CSummary::GetPlaceCount()), "");
        EXPECT_EQ(CSummary::GetPlaceIndexByName("nowhere"), -1);
    }
}

TEST_F(SummaryTest, ExerciseListsIconFramesAndLessonsFollowTheTables)
{
    struct Case {
        int world;
        const char* place;
        std::vector<int> exercises;
        int lessons;
        int firstRecord;
    };
    const Case cases[] = {
        {1, "garden", {1, 2, 4, 5, 3, 6, 7}, 5, 15},
        {1, "garage", {1, 2, 4, 5, 3, 6, 7}, 5, 10},
        {1, "livingroom", {1, 2, 4, 5, 3, 6, 7}, 5, 30},
        {2, "flat", {1, 4, 5, 3, 10, 9, 8, 12, 13, 6, 14}, 5, 4},
        {2, "garage", {1, 4, 5, 3, 10, 9, 8, 12, 13, 6, 14}, 4, 9},
        {2, "school", {1, 4, 5, 3, 10, 9, 11, 12, 13, 6, 14}, 4, 34},
        {3, "desert", {4, 5, 3, 9, 12, 13, 6, 7, 15}, 5, 0},
        {3, "water", {2, 4, 5, 3, 10, 9, 12, 13, 6}, 5, 35},
    };
    for (const Case& c : cases) {
        SetCurrentWorld(c.world);
        std::vector<int> exercises;
        for (int k = 0; k < CSummary::GetExerciseCount(); ++k)
            exercises.push_back(CSummary::GetPlaceExercise(k, c.place));
        EXPECT_EQ(exercises, c.exercises) << c.place;
        EXPECT_EQ(CSummary::GetPlaceExercise(CSummary::GetExerciseCount(), c.place), 0);
        EXPECT_EQ(CSummary::GetLessonCount(c.place), c.lessons) << c.place;
        EXPECT_EQ(CSummary::GetLessonRecord(2, c.place), c.firstRecord + 2) << c.place;
    }
    // Icon frames: Home 0 OddOneOut ... 6 MagicSpell; City's Dance is frame 0; World has
    // no ColorMe.
    SetCurrentWorld(1);
    const int home[15] = {1, 5, 4, 0, 3, 2, 6, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int id = 1; id <= 15; ++id)
        EXPECT_EQ(CSummary::GetExerciseIconFrame(id), home[id - 1]) << id;
    SetCurrentWorld(2);
    EXPECT_EQ(CSummary::GetExerciseIconFrame(8), 0);
    EXPECT_EQ(CSummary::GetExerciseIconFrame(14), 13);
    EXPECT_EQ(CSummary::GetExerciseIconFrame(15), -1);
    SetCurrentWorld(3);
    EXPECT_EQ(CSummary::GetExerciseIconFrame(1), -1);
    EXPECT_EQ(CSummary::GetExerciseIconFrame(7), 0);
    EXPECT_EQ(CSummary::GetExerciseIconFrame(15), 13);
    EXPECT_EQ(CSummary::GetExerciseIconFrame(0), -1);
}

TEST_F(SummaryTest, MarksGiveTheGaugeFrames)
{
    CSummary summary(nullptr, SCREEN_SUMMARY, "summary");
    const int frames[12] = {-1, 0, 1, 2, 3, 3, 4, 4, 5, 6, 7, -1};
    for (int mark = 0; mark <= 11; ++mark)
        EXPECT_EQ(summary.GetGaugeFrame(mark), frames[mark]) << mark;
}

// ---------------------------------------------------------------------------------------
// Place levels

TEST_F(SummaryTest, PlaceLevelsFromTheMarks)
{
    struct Case {
        int world;
        const char* place;
        Marks marks;
        int level;
    };
    const Case cases[] = {
        {1, "garden", {0, 0, 0, 0, 0}, 0},
        // A 2 anywhere earns the first point, once.
        {1, "garden", {0, 2, 0, 0, 0}, 1},
        {1, "garden", {0, 0, 0, 3, 0}, 1},
        {1, "garden", {0, 0, 0, 0, 4}, 1},
        // Every exercise at 3 (S = 21 = 3 x 7) and one lesson at 2.
        {1, "garden", {3, 0, 0, 2, 0}, 2},
        {1, "garden", {6, 0, 0, 0, 0}, 3},
        {1, "garden", {5, 0, 0, 0, 0}, 2},
        // Every lesson at 5 (L = 25 = 5 x 5 lessons).
        {1, "garden", {0, 0, 5, 0, 0}, 2},
        {1, "garden", {0, 0, 4, 0, 0}, 1},
        {1, "garden", {0, 0, 0, 0, 5}, 2},
        {1, "garden", {10, 0, 10, 0, 10}, 5},
        // City: eleven exercises, S = 66 for an average of 6; the flat has five lessons.
        {2, "flat", {6, 0, 0, 0, 0}, 3},
        {2, "garage", {0, 0, 5, 0, 0}, 2},
        {3, "water", {0, 0, 0, 0, 4}, 1},
        {3, "water", {9, 0, 9, 0, 9}, 5},
    };
    for (const Case& c : cases) {
        UseWorld(c.world);
        Give(c.place, c.marks);
        CSummary summary(nullptr, SCREEN_SUMMARY, "summary");
        EXPECT_EQ(summary.ComputePlaceLevel(CSummary::GetPlaceIndexByName(c.place)), c.level)
            << c.place << " " << c.marks.exercise << c.marks.oneExercise << c.marks.lesson << c.marks.oneLesson
            << c.marks.karaoke;
        // The others never played.
        const int other = CSummary::GetPlaceIndexByName(c.place) == 0 ? 1 : 0;
        EXPECT_EQ(summary.ComputePlaceLevel(other), 0);
    }
}

// ---------------------------------------------------------------------------------------
// The map

TEST_F(SummaryTest, EveryDrawingGrowsThePlacesToTheirLevelAndCountsItself)
{
    WriteSummary(1);
    Give("garden", {3, 0, 0, 2, 0});    // level 2
    Give("kitchen", {10, 0, 10, 0, 10});  // level 5
    CTestSummary* summary = Open();
    EXPECT_EQ(g_summaryShowCount, 1);
    // The accent is American until the vocabulary says otherwise.
    EXPECT_EQ(summary->GetTitle(), "My places US");
    EXPECT_EQ(Count(200), 4);
    ASSERT_EQ(summary->GetPlaceLevels().size(), 7u);
    EXPECT_EQ(summary->GetPlaceLevels()[0], 2);
    EXPECT_EQ(summary->GetPlaceLevels()[2], 5);
    // The garden at (484, 234) on frame 2, the living room on frame 0; the kitchen is
    // left to its animation, which shows frame 2 under it.
    EXPECT_EQ(ShownAt(484 + 30, 234 + 20), Stored(FrameColour(2, kPlaceBase)));
    EXPECT_EQ(ShownAt(310 + 30, 429 + 20), Stored(FrameColour(0, kPlaceBase)));
    EXPECT_EQ(ShownAt(574 + 5, 427 + 35), Stored(FrameColour(2, kPlaceBase)));
    EXPECT_TRUE(summary->m_placeAnimations[2]->IsPlaying());
    EXPECT_FALSE(summary->m_placeAnimations[0]->IsPlaying());
    // A repaint counts again and replays the growth.
    Sleeps().clear();
    summary->DrawScreen();
    EXPECT_EQ(g_summaryShowCount, 2);
    EXPECT_EQ(Count(200), 4);
}

TEST_F(SummaryTest, CityAndWorldGrowInFiveSteps)
{
    for (int world : {2, 3}) {
        WriteSummary(world);
        Give(world == 2 ? "flat" : "water", {10, 0, 10, 0, 10});
        Sleeps().clear();
        CTestSummary* summary = Open();
        EXPECT_EQ(Count(200), 5);
        const int index = CSummary::GetPlaceIndexByName(world == 2 ? "flat" : "water");
        EXPECT_EQ(summary->GetPlaceLevels()[size_t(index)], 5);
        // Level 5 stays on the last frame, 4.
        const CPoint at = summary->m_placeImages[size_t(index)]->GetPosition(true);
        EXPECT_EQ(ShownAt(at.x + 30, at.y + 20), Stored(FrameColour(4, kPlaceBase)));
        delete summary;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(SummaryTest, TheFlatsAndTheHairdressersHotRectanglesAreMoved)
{
    WriteSummary(2);
    CTestSummary* summary = Open();
    // The flat at (170, 44) reaches 30 lower; the hairdresser's at (155, 200) starts 30
    // lower.
    EXPECT_EQ(summary->m_placeRects[1], CRect(170, 44, 230, 114));
    EXPECT_EQ(summary->m_placeRects[6], CRect(155, 230, 215, 240));
    EXPECT_EQ(summary->m_placeRects[0], CRect(408, 74, 468, 114));
    EXPECT_EQ(summary->GetPlaceButtons()[1]->GetRect(TRUE), CRect(170, 44, 230, 114));
    EXPECT_EQ(summary->GetPlaceTexts()[1], "The flat US");
    EXPECT_EQ(summary->GetPlaceTexts()[0], "");
}

TEST_F(SummaryTest, BritishSpeechReadsTheBritishTexts)
{
    WriteSummary(1);
    g_vocabulary.Load((m_dir + "/none").c_str(), 0);
    CTestSummary summary;
    EXPECT_TRUE(summary.LoadScreen());
    EXPECT_EQ(summary.GetTitle(), "My places");
    EXPECT_EQ(summary.GetPlaceTexts()[0], "The garden");
    g_vocabulary.Load((m_dir + "/none").c_str(), 1);
}

TEST_F(SummaryTest, WithoutItsIniTheSummaryKeepsItsPicturesAndHasNoTexts)
{
    WriteSummary(1, false);
    CTestSummary summary;
    EXPECT_FALSE(summary.LoadScreen());
    EXPECT_EQ(summary.GetPlaceButtons().size(), 7u);
    EXPECT_TRUE(summary.GetTitle().IsEmpty());
    EXPECT_TRUE(summary.GetPlaceTexts().empty());
}

// ---------------------------------------------------------------------------------------
// Tooltips

TEST_F(SummaryTest, TooltipsStayFivePixelsInsideTheScreen)
{
    WriteSummary(1);
    CTestSummary summary;
    summary.LoadScreen();
    struct Case {
        CRect place;
        CRect tooltip;  // grown by 4 on each side
    };
    // The tooltip is 120 x 40, centred on the place's bottom-right corner.
    const Case cases[] = {
        {{400, 300, 500, 400}, {436, 376, 564, 424}},
        {{900, 300, 1000, 400}, {895, 376, 1023, 424}},
        {{400, 700, 500, 760}, {436, 719, 564, 767}},
        {{0, 300, 30, 400}, {1, 376, 129, 424}},
        {{400, 0, 500, 10}, {436, 1, 564, 49}},
        {{990, 750, 1024, 768}, {895, 719, 1023, 767}},
    };
    for (const Case& c : cases) {
        summary.m_placeRects[0] = c.place;
        EXPECT_EQ(summary.GetTooltipRect(0), c.tooltip) << c.place.left << "," << c.place.top;
    }
}

TEST_F(SummaryTest, PointingShowsTheTooltipAndStopsTheAnimations)
{
    WriteSummary(1);
    Give("kitchen", {10, 0, 10, 0, 10});
    CTestSummary* summary = Open();
    const WORD kitchen = summary->GetPlaceButtons()[2]->GetId();
    ASSERT_TRUE(summary->m_placeAnimations[2]->IsPlaying());
    summary->OnCommand(MAKEWPARAM(1965, BUTTON_NOTIFY_ENTER), kitchen);
    const CRect tip = summary->GetTooltipRect(2);
    EXPECT_EQ(ShownAt(tip.left + 8, tip.top + 8), Stored(FrameColour(0, kTooltipBase)));
    EXPECT_FALSE(summary->m_placeAnimations[2]->IsPlaying());
    summary->OnCommand(MAKEWPARAM(1965, BUTTON_NOTIFY_LEAVE), kitchen);
    EXPECT_NE(ShownAt(tip.left + 8, tip.top + 8), Stored(FrameColour(0, kTooltipBase)));
    // On the map as first shown they stay stopped.
    EXPECT_FALSE(summary->m_placeAnimations[2]->IsPlaying());
    // While the cursor is hidden nothing is taken.
    CCursor::Hide();
    summary->OnCommand(MAKEWPARAM(1965, BUTTON_NOTIFY_ENTER), kitchen);
    EXPECT_NE(ShownAt(tip.left + 8, tip.top + 8), Stored(FrameColour(0, kTooltipBase)));
    CCursor::Show();
}

// ---------------------------------------------------------------------------------------
// Details

TEST_F(SummaryTest, ANeverPlayedPlaceShowsEveryGaugeAtItsFirstFrame)
{
    WriteSummary(1);
    CTestSummary* summary = Open();
    const WORD garden = summary->GetPlaceButtons()[0]->GetId();
    Sleeps().clear();
    summary->OnCommand(MAKEWPARAM(1965, BUTTON_NOTIFY_CLICK), garden);
    EXPECT_FALSE(summary->IsOverview());
    EXPECT_TRUE(CCursor::IsVisible());
    EXPECT_EQ(summary->GetKaraokeScore(), 1);
    EXPECT_EQ(summary->GetLessonScores(), std::vector<int>(5, 1));
    EXPECT_EQ(summary->GetExerciseScores(), std::vector<int>(7, 1));
    // Home: ColorMe's icon frame is 1, DotToDot's 5, OddOneOut's 0, ...
    EXPECT_EQ(summary->GetExerciseIconFrames(), (std::vector<int>{1, 5, 0, 3, 4, 2, 6}));
    EXPECT_EQ(summary->GetLessonThumbnails().size(), 5u);
    // The karaoke gauge at (293, 28), the first lesson's at (126, 28), the first
    // exercise's at (23 + 103, 619 + 7): all on frame 0.
    const DWORD first = Stored(FrameColour(0, kGaugeBase));
    EXPECT_EQ(ShownAt(293 + 15, 28 + 10), first);
    EXPECT_EQ(ShownAt(126 + 15, 28 + 10), first);
    EXPECT_EQ(ShownAt(126 + 15, 28 + 4 * 110 + 10), first);
    EXPECT_EQ(ShownAt(23 + 103 + 15, 619 + 7 + 10), first);
    EXPECT_EQ(ShownAt(23 + 6 * 140 + 103 + 15, 619 + 7 + 10), first);
    // Ten gauge steps of 100 ms.
    EXPECT_GE(Count(100), 9);
}

TEST_F(SummaryTest, MarksEndOnTheirGaugeFrames)
{
    WriteSummary(1);
    Give("garden", {4, 9, 6, 10, 3});
    CTestSummary* summary = Open();
    summary->OnCommand(MAKEWPARAM(1965, BUTTON_NOTIFY_CLICK), summary->GetPlaceButtons()[0]->GetId());
    EXPECT_EQ(summary->GetKaraokeScore(), 3);
    EXPECT_EQ(summary->GetLessonScores(), (std::vector<int>{10, 6, 6, 6, 6}));
    EXPECT_EQ(summary->GetExerciseScores(), (std::vector<int>{9, 4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(ShownAt(293 + 15, 28 + 10), Stored(FrameColour(2, kGaugeBase)));
    EXPECT_EQ(ShownAt(126 + 15, 28 + 10), Stored(FrameColour(7, kGaugeBase)));
    EXPECT_EQ(ShownAt(126 + 15, 28 + 110 + 10), Stored(FrameColour(4, kGaugeBase)));
    EXPECT_EQ(ShownAt(23 + 103 + 15, 619 + 7 + 10), Stored(FrameColour(6, kGaugeBase)));
    EXPECT_EQ(ShownAt(23 + 140 + 103 + 15, 619 + 7 + 10), Stored(FrameColour(3, kGaugeBase)));
}

TEST_F(SummaryTest, TheMaskIsMergedIntoTheMapOnceAndNotInWorld)
{
    WriteSummary(1);
    CTestSummary* summary = Open();
    ImgBitmap* map = summary->Background()->GetImg(0);
    ASSERT_NE(map, nullptr);
    const COLORREF before = ::GetPixel(map->GetMemoryDC()->m_hDC, 50, 720);
    summary->OnCommand(MAKEWPARAM(1965, BUTTON_NOTIFY_CLICK), summary->GetPlaceButtons()[0]->GetId());
    const COLORREF once = ::GetPixel(map->GetMemoryDC()->m_hDC, 50, 720);
    EXPECT_NE(once, before);
    EXPECT_GT(GetRValue(once), GetRValue(before));
    summary->OnCommand(MAKEWPARAM(1965, BUTTON_NOTIFY_CLICK), summary->GetPlaceButtons()[1]->GetId());
    EXPECT_EQ(::GetPixel(map->GetMemoryDC()->m_hDC, 50, 720), once);
    // Elsewhere the map is as it was.
    EXPECT_EQ(::GetPixel(map->GetMemoryDC()->m_hDC, 500, 300), before);
    delete summary;
    g_pCurrentScreen = nullptr;

    WriteSummary(3);
    CTestSummary* world = Open();
    ImgBitmap* worldMap = world->Background()->GetImg(0);
    world->OnCommand(MAKEWPARAM(1965, BUTTON_NOTIFY_CLICK), world->GetPlaceButtons()[0]->GetId());
    EXPECT_EQ(::GetPixel(worldMap->GetMemoryDC()->m_hDC, 50, 720), before);
}

TEST_F(SummaryTest, AfterTheFirstDetailsThePlaceAnimationsComeBack)
{
    WriteSummary(1);
    Give("kitchen", {10, 0, 10, 0, 10});
    CTestSummary* summary = Open();
    const WORD kitchen = summary->GetPlaceButtons()[2]->GetId();
    summary->OnCommand(MAKEWPARAM(1965, BUTTON_NOTIFY_ENTER), kitchen);
    summary->OnCommand(MAKEWPARAM(1965, BUTTON_NOTIFY_CLICK), kitchen);
    EXPECT_FALSE(summary->m_placeAnimations[2]->IsPlaying());
    summary->OnCommand(MAKEWPARAM(1965, BUTTON_NOTIFY_LEAVE), kitchen);
    EXPECT_TRUE(summary->m_placeAnimations[2]->IsPlaying());
    // The framework's timer start after a repaint starts them too.
    summary->StopPlaceAnimations();
    summary->StartTimers(0);
    EXPECT_TRUE(summary->m_placeAnimations[2]->IsPlaying());
}

TEST_F(SummaryTest, ACityPerfectMarkFlashesThreeTimes)
{
    WriteSummary(2);
    const int p = GetPlaceIndex("flat");
    g_history.SetScore(p, CSummary::GetPlaceExercise(3, "flat"), 1, 100);
    CTestSummary* summary = Open();
    Sleeps().clear();
    summary->OnCommand(MAKEWPARAM(1965, BUTTON_NOTIFY_CLICK), summary->GetPlaceButtons()[1]->GetId());
    EXPECT_EQ(summary->GetExerciseScores()[3], 10);
    // 3 x 4 flashes of 100 ms, besides the ten steps.
    EXPECT_GE(Count(100), 12 + 9);
    EXPECT_LE(Count(100), 12 + 10);
    // The column ends on frame 7: X = 3 + 92.5 x 3 = 280.5, gauge at (280 + 61, 648 - 17).
    EXPECT_EQ(ShownAt(280 + 61 + 15, 648 - 17 + 10), Stored(FrameColour(7, kGaugeBase)));
}

TEST_F(SummaryTest, ClicksAndKeysOnTheMapDoNothing)
{
    WriteSummary(1);
    CTestSummary* summary = Open();
    Built().clear();
    summary->OnChar('a', 1, 0);
    summary->OnLButtonUp(0, CPoint(500, 300));
    EXPECT_TRUE(Built().empty());
    EXPECT_TRUE(summary->IsOverview());
    EXPECT_EQ(g_pCurrentScreen, summary);
}

}  // namespace
