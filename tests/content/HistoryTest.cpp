#include "content/History.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "content/Vocabulary.h"
#include "tests/content/ProgressTestSupport.h"

namespace {

// The places and exercises each course level keeps records for.
struct LevelRange {
    int level;
    int firstPlace, lastPlace;
    int firstId, lastId;
};
const LevelRange kRanges[] = {
    {1, 1, 7, 1, 7},
    {2, 7, 15, 1, 14},
    {3, 16, 23, 2, 15},
};

// The bytes of the history as a file, for fields no query shows (points, totals).
std::string Snapshot(CHistory& history, const ContentTree& tree)
{
    EXPECT_TRUE(history.Write(tree.HisName("probe").c_str()));
    return tree.Folder().Read(tree.HisRelative("probe.his"));
}

uint32_t Points(const std::string& file, size_t record)
{
    return GetU32(file, HisExerciseOffset(0, record) + 64);
}

uint32_t LessonTotal(const std::string& file, int level, size_t lesson)
{
    return GetU32(file, HisLessonOffset(level, 0, lesson) + 24);
}

}  // namespace

TEST(History, ResetLeavesEveryRecordClearedAtEveryLevel)
{
    const COleDateTime never = CHistory::GetNeverDate();
    for (const LevelRange& r : kRanges) {
        ContentTree tree(r.level);
        CHistory history;
        history.AddPlay(r.firstPlace, r.firstId, 1);
        history.SetScore(r.lastPlace, r.lastId, 3, 10);
        history.SetLessonScore(44, 5, 12);
        history.SetKaraokeScore(r.lastPlace, 9);
        EXPECT_TRUE(history.Reset());
        EXPECT_EQ(history.GetFirstPlace(), r.firstPlace);
        EXPECT_EQ(history.GetLastPlace(), r.lastPlace);
        for (int place = r.firstPlace; place <= r.lastPlace; ++place) {
            for (int id = r.firstId; id <= r.lastId; ++id) {
                for (int level = 0; level <= 3; ++level) {
                    EXPECT_EQ(history.GetPlayCount(place, id, level), 0);
                    EXPECT_EQ(history.GetLastScore(place, id, level), 0);
                    EXPECT_EQ(history.GetPlayDate(place, id, level), never);
                }
                EXPECT_EQ(history.GetLastLevel(place, id), 1);
                EXPECT_EQ(history.GetExerciseScore(place, id), 1);
            }
            EXPECT_EQ(history.GetKaraokeScore(place), 1);
            EXPECT_EQ(history.GetKaraokeLastScore(place), 0);
            EXPECT_EQ(history.GetKaraokeDate(place), never);
        }
        for (int lesson = 0; lesson < 45; ++lesson) {
            EXPECT_EQ(history.GetLessonScore(lesson), 1);
            EXPECT_EQ(history.GetLessonDate(lesson), never);
            for (int part = 0; part < 6; ++part)
                EXPECT_EQ(history.GetLessonPartScore(lesson, part), 0);
        }
    }
}

TEST(History, NeverIsTheFirstOfJanuaryOfTheYear100)
{
    const COleDateTime never = CHistory::GetNeverDate();
    EXPECT_EQ(never.m_dt, -657434.0);
    EXPECT_EQ(never.GetYear(), 100);
    EXPECT_EQ(never.GetMonth(), 1);
    EXPECT_EQ(never.GetDay(), 1);
}

struct Play {
    int level;
    int score;
};
struct ScoreCase {
    std::vector<Play> plays;
    uint32_t points;
    int mark;
    int lastLevel;
};
// Points grow by score x level while they are below 100; the crossing play counts whole.
const ScoreCase kScores[] = {
    {{{1, 7}}, 7, 1, 1},
    {{{2, 10}}, 20, 2, 2},
    {{{1, 50}, {1, 45}, {3, 10}}, 125, 10, 3},
    {{{1, 50}, {1, 45}, {3, 10}, {2, 4}}, 125, 10, 2},
    {{{1, 99}, {1, 1}}, 100, 10, 1},
    {{{1, 99}, {1, 1}, {1, 5}}, 100, 10, 1},
    {{{1, 99}, {3, 8}}, 123, 10, 3},
    {{{1, 45}, {1, 4}}, 49, 4, 1},
};

TEST(History, ScoresAddUpToPointsThatStopGrowingFromOneHundred)
{
    ContentTree tree(1);
    for (const ScoreCase& c : kScores) {
        CHistory history;
        history.Reset();
        for (const Play& p : c.plays)
            history.SetScore(3, 2, p.level, p.score);
        const Play& last = c.plays.back();
        EXPECT_EQ(history.GetLastScore(3, 2, last.level), last.score);
        EXPECT_EQ(history.GetLastLevel(3, 2), c.lastLevel);
        EXPECT_EQ(history.GetExerciseScore(3, 2), c.mark) << c.points;
        // Place 3, exercise 2 at level 1: record (3 - 1) x 7 + (2 - 1).
        EXPECT_EQ(Points(Snapshot(history, tree), 15), c.points);
    }
}

struct LessonCase {
    std::vector<Play> scores;  // level stands for the part here
    uint32_t total;
    int mark;
};
// The first score of a part counts whole, later ones a third, while the total is below 20.
const LessonCase kLessons[] = {
    {{{0, 15}}, 15, 7},
    {{{0, 15}, {0, 9}}, 18, 9},
    {{{0, 15}, {0, 9}, {0, 9}}, 21, 10},
    {{{0, 15}, {0, 9}, {0, 9}, {0, 9}}, 21, 10},
    {{{2, 0}, {2, 12}}, 12, 6},
    {{{0, 19}, {1, 20}}, 39, 10},
    {{{0, 19}, {0, 20}}, 25, 10},
    {{{4, 1}, {5, 2}}, 3, 1},
};

TEST(History, LessonPartsAddToATotalMarkedByHalves)
{
    ContentTree tree(2);
    for (const LessonCase& c : kLessons) {
        CHistory history;
        history.Reset();
        for (const Play& s : c.scores)
            history.SetLessonScore(17, s.level, s.score);
        EXPECT_EQ(history.GetLessonPartScore(17, c.scores.back().level), c.scores.back().score);
        EXPECT_EQ(history.GetLessonScore(17), c.mark) << c.total;
        EXPECT_EQ(LessonTotal(Snapshot(history, tree), 2, 17), c.total);
    }
}

TEST(History, KaraokeScoresLikeALessonPartInThePlacesRow)
{
    struct Case {
        int level;
        int place;
        size_t row;
    };
    for (const Case& c : {Case{2, 7, 0}, Case{1, 7, 6}, Case{3, 23, 7}}) {
        ContentTree tree(c.level);
        CHistory history;
        history.Reset();
        history.SetKaraokeDate(c.place);
        history.SetKaraokeScore(c.place, 15);
        history.SetKaraokeScore(c.place, 9);
        EXPECT_EQ(history.GetKaraokeLastScore(c.place), 9);
        EXPECT_EQ(history.GetKaraokeScore(c.place), 9);
        EXPECT_NE(history.GetKaraokeDate(c.place), CHistory::GetNeverDate());
        const std::string file = Snapshot(history, tree);
        const size_t offset = HisKaraokeOffset(c.level, 0, c.row);
        EXPECT_EQ(GetU32(file, offset), 9u);
        EXPECT_EQ(GetU32(file, offset + 4), 18u);
        EXPECT_EQ(GetDate(file, offset + 8), history.GetKaraokeDate(c.place).m_dt);
    }
}

TEST(History, RecordsOutsideTheLevelsRangesAnswerAsClearedAndNeverChange)
{
    ContentTree tree(3);
    CHistory history;
    history.Reset();
    const std::string before = Snapshot(history, tree);
    // Level 3 has no record for exercise 1, nor for places of the other levels.
    history.AddPlay(16, 1, 1);
    history.SetScore(16, 1, 1, 10);
    history.SetPlayDate(16, 1, 1);
    history.AddPlay(15, 2, 1);
    history.AddPlay(24, 2, 1);
    history.AddPlay(0, 2, 1);
    history.AddPlay(16, 2, 4);
    history.AddPlay(16, 2, -1);
    history.SetScore(16, 16, 1, 10);
    history.SetLessonScore(45, 0, 10);
    history.SetLessonScore(-1, 0, 10);
    history.SetLessonScore(0, 6, 10);
    history.SetLessonDate(45);
    history.SetKaraokeScore(15, 10);
    history.SetKaraokeDate(24);
    EXPECT_EQ(history.GetPlayCount(16, 1, 1), 0);
    EXPECT_EQ(history.GetExerciseScore(16, 1), 1);
    EXPECT_EQ(history.GetLastLevel(16, 1), 1);
    EXPECT_EQ(history.GetPlayDate(16, 1, 1), CHistory::GetNeverDate());
    EXPECT_EQ(history.GetPlayCount(16, 2, 4), 0);
    EXPECT_EQ(history.GetLessonScore(45), 1);
    EXPECT_EQ(history.GetLessonPartScore(0, 6), 0);
    EXPECT_EQ(history.GetKaraokeScore(15), 1);
    std::string after = Snapshot(history, tree);
    // Only the last-save date differs.
    after.replace(8, 8, before.substr(8, 8));
    EXPECT_EQ(after, before);

    // Exercise 2 is the first slot at level 3.
    history.AddPlay(16, 2, 1);
    EXPECT_EQ(GetU32(Snapshot(history, tree), HisExerciseOffset(0, 0) + 16), 1u);
}

TEST(History, TotalPlayCountSumsThePlacesOfTheLevel)
{
    ContentTree tree(2);
    CHistory history;
    history.Reset();
    for (int place = 6; place <= 16; ++place)
        history.AddPlay(place, 9, 2);
    history.AddPlay(7, 9, 1);
    EXPECT_EQ(history.GetTotalPlayCount(9, 2), 9);
    EXPECT_EQ(history.GetTotalPlayCount(9, 1), 1);
    EXPECT_EQ(history.GetTotalPlayCount(15, 2), 0);
}

TEST(History, PlayDatesAreTheCurrentTime)
{
    ContentTree tree(1);
    CHistory history;
    history.Reset();
    const COleDateTime before = COleDateTime::GetCurrentTime();
    history.SetPlayDate(2, 3, 2);
    history.SetLessonDate(4);
    const COleDateTime after = COleDateTime::GetCurrentTime();
    EXPECT_GE(history.GetPlayDate(2, 3, 2), before);
    EXPECT_LE(history.GetPlayDate(2, 3, 2), after);
    EXPECT_EQ(history.GetPlayDate(2, 3, 1), CHistory::GetNeverDate());
    EXPECT_GE(history.GetLessonDate(4), before);
    EXPECT_LE(history.GetLessonDate(4), after);
}

TEST(History, ResetKeepsTheChild)
{
    ContentTree tree(1);
    CHistory history;
    history.SetChild(CChildProfile("Zoe", 2, 3, 4));
    history.Reset();
    const CChildProfile child = history.GetChild();
    EXPECT_EQ(child.m_name, "Zoe");
    EXPECT_EQ(child.m_body, 2);
    EXPECT_EQ(child.m_head, 3);
    EXPECT_EQ(child.m_accessory, 4);
}

TEST(History, TheCourseTracksNoWordsAndLocksNoExercise)
{
    CHistory history;
    EXPECT_FALSE(history.IsExerciseLocked(1, 1));
    EXPECT_EQ(history.GetWordScore("apple", 1), 0);
    EXPECT_FALSE(history.IsFamilyDone("fruit", 4));
    EXPECT_EQ(history.GetFamilyScore("fruit"), 0);
}

struct GradeCase {
    int world;
    std::vector<int> firstMarks;   // marks of the first list, in its order
    std::vector<int> secondMarks;  // marks of the second list
    int exerciseGrade;
};
// Marks are set as points of ten per mark. World 1 lists: 1 2 4 5 then 3 6; world 2:
// 1 2 4 5 9 3 6 8 then 12 10 11; world 3: 2 4 5 9 3 6 8 then 12 10 11 13.
const GradeCase kGrades[] = {
    {1, {1, 1, 1, 1}, {1, 1}, 1},
    {1, {5, 5, 5, 5}, {3, 6}, 2},      // 29 / 6 = 4
    {1, {3, 7, 5, 5}, {9, 9}, 3},      // 20 / 4 = 5, 38 / 6 = 6
    {1, {2, 10, 10, 10}, {10, 10}, 1}, // a mark below 3
    {1, {4, 4, 4, 7}, {10, 10}, 1},    // 19 / 4 = 4
    {1, {5, 5, 5, 5}, {2, 10}, 2},     // the minimum falls in the second list
    {2, {5, 5, 5, 5, 5, 5, 5, 5}, {5, 5, 5}, 3},
    {2, {5, 5, 5, 5, 5, 5, 5, 4}, {10, 10, 10}, 1},
    {3, {6, 6, 6, 6, 6, 6, 6}, {3, 3, 3, 3}, 2},  // 54 / 11 = 4
    {3, {6, 6, 6, 6, 6, 6, 6}, {4, 4, 4, 4}, 3},  // 58 / 11 = 5
};

TEST(History, PlaceGradeFollowsTheExerciseMarksOfTheWorld)
{
    const std::vector<int> firstLists[] = {{1, 2, 4, 5}, {1, 2, 4, 5, 9, 3, 6, 8}, {2, 4, 5, 9, 3, 6, 8}};
    const std::vector<int> secondLists[] = {{3, 6}, {12, 10, 11}, {12, 10, 11, 13}};
    const int places[] = {1, 9, 20};
    for (const GradeCase& c : kGrades) {
        ContentTree tree(c.world);
        CHistory history;
        history.Reset();
        const int place = places[c.world - 1];
        for (size_t i = 0; i < c.firstMarks.size(); ++i)
            history.SetScore(place, firstLists[c.world - 1][i], 1, c.firstMarks[i] * 10);
        for (size_t i = 0; i < c.secondMarks.size(); ++i)
            history.SetScore(place, secondLists[c.world - 1][i], 1, c.secondMarks[i] * 10);
        EXPECT_EQ(history.GetPlaceExerciseGrade(place), c.exerciseGrade) << c.world;
        // No family of difficulty 1 lies in these places: the vocabulary part is 2.
        EXPECT_EQ(history.GetPlaceVocabularyGrade(place), 2);
        EXPECT_EQ(history.GetPlaceGrade(place), 2 + (c.exerciseGrade >= 2) + (c.exerciseGrade >= 3));
    }
}

TEST(History, PlaceWithAnEasyFamilyHasTheLowVocabularyGrade)
{
    ContentTree tree(1);
    tree.Folder().Write("Vocabulary/vocabulary.ini",
                        "[Main]\r\nCDLevel=1\r\n"
                        "[Family1]\r\nNamePNG=fruit\r\nDifficulty=1\r\nPlace=garden\r\n"
                        "[Family2]\r\nNamePNG=tools\r\nPlace=kitchen\r\n");
    ASSERT_TRUE(g_vocabulary.Load("\\Vocabulary", 0));
    CHistory history;
    history.Reset();
    // The family score is always 0: below 5.
    EXPECT_EQ(history.GetPlaceVocabularyGrade(4), 1);
    EXPECT_EQ(history.GetPlaceGrade(4), 1);
    EXPECT_EQ(history.GetPlaceVocabularyGrade(5), 2);
    EXPECT_EQ(history.GetPlaceGrade(5), 2);
}
