#include "content/History.h"

#include <algorithm>

#include "app/services/Globals.h"
#include "content/CourseLevel.h"
#include "content/Vocabulary.h"

IMPLEMENT_DYNAMIC(CHistory, CObject)

CHistory g_history;

namespace {

const int kLessonCount = 45;
const int kPartCount = 6;
const int kLevelCount = 4;
const DWORD kPointsCap = 100;
const DWORD kTotalCap = 20;

int ClampMark(DWORD value)
{
    if (value < 1)
        return 1;
    if (value > 10)
        return 10;
    return int(value);
}

bool IsLevelIndex(int level)
{
    return level >= 0 && level < kLevelCount;
}

bool IsLesson(int lesson)
{
    return lesson >= 0 && lesson < kLessonCount;
}

// Shared by lesson parts and karaoke: a record scored 0 counts as not yet scored.
void AddTowardsTotal(DWORD previous, DWORD& total, int score)
{
    if (total >= kTotalCap)
        return;
    if (previous == 0)
        total += DWORD(score);
    else
        total += DWORD(score / 3);
}

void ClearExercise(CExerciseRecord& record)
{
    for (int i = 0; i < kLevelCount; ++i) {
        record.m_playCount[i] = 0;
        record.m_playDate[i] = CHistory::GetNeverDate();
        record.m_lastScore[i] = 0;
    }
    record.m_points = 0;
    record.m_lastLevel = 1;
}

// The exercise lists of the place grade, by world.
const int kWorld1First[] = {1, 2, 4, 5};
const int kWorld1Second[] = {3, 6};
const int kWorld2First[] = {1, 2, 4, 5, 9, 3, 6, 8};
const int kWorld2Second[] = {12, 10, 11};
const int kWorld3First[] = {2, 4, 5, 9, 3, 6, 8};
const int kWorld3Second[] = {12, 10, 11, 13};

}  // namespace

CExerciseRecords::CExerciseRecords()
{
    Clear(9, 15);
}

void CExerciseRecords::Clear(int rows, int slots)
{
    for (int row = 0; row < rows && row < 9; ++row)
        for (int slot = 0; slot < slots && slot < 15; ++slot)
            ClearExercise(m_records[row][slot]);
}

CLessonRecords::CLessonRecords()
{
    Clear();
}

void CLessonRecords::Clear()
{
    for (CLessonRecord& record : m_records) {
        for (DWORD& score : record.m_partScore)
            score = 0;
        record.m_total = 0;
        record.m_date = CHistory::GetNeverDate();
    }
}

CKaraokeRecords::CKaraokeRecords()
{
    Clear();
}

void CKaraokeRecords::Clear()
{
    for (CKaraokeRecord& record : m_records) {
        record.m_lastScore = 0;
        record.m_total = 0;
        record.m_date = CHistory::GetNeverDate();
    }
}

CHistory::CHistory() : m_firstUseDate(GetNeverDate()), m_lastSaveDate(GetNeverDate()), m_position(0) {}

CHistory::~CHistory() = default;

COleDateTime CHistory::GetNeverDate()
{
    static const COleDateTime s_never(100, 1, 1, 0, 0, 0);
    return s_never;
}

CExerciseRecord* CHistory::FindExercise(int place, int exerciseId)
{
    return const_cast<CExerciseRecord*>(static_cast<const CHistory*>(this)->FindExercise(place, exerciseId));
}

const CExerciseRecord* CHistory::FindExercise(int place, int exerciseId) const
{
    const CourseRanges ranges = GetCourseRanges();
    if (place < ranges.firstPlace || place > ranges.lastPlace)
        return nullptr;
    if (exerciseId < ranges.firstExercise || exerciseId > ranges.lastExercise)
        return nullptr;
    return &m_exercises.m_records[place - ranges.firstPlace][exerciseId - ranges.firstExercise];
}

CKaraokeRecord* CHistory::FindKaraoke(int place)
{
    return const_cast<CKaraokeRecord*>(static_cast<const CHistory*>(this)->FindKaraoke(place));
}

const CKaraokeRecord* CHistory::FindKaraoke(int place) const
{
    const CourseRanges ranges = GetCourseRanges();
    if (place < ranges.firstPlace || place > ranges.lastPlace)
        return nullptr;
    return &m_karaoke.m_records[place - ranges.firstPlace];
}

int CHistory::GetPlayCount(int place, int exerciseId, int level) const
{
    const CExerciseRecord* record = FindExercise(place, exerciseId);
    if (!record || !IsLevelIndex(level))
        return 0;
    return int(record->m_playCount[level]);
}

void CHistory::AddPlay(int place, int exerciseId, int level)
{
    CExerciseRecord* record = FindExercise(place, exerciseId);
    if (record && IsLevelIndex(level))
        ++record->m_playCount[level];
}

void CHistory::SetPlayDate(int place, int exerciseId, int level)
{
    CExerciseRecord* record = FindExercise(place, exerciseId);
    if (record && IsLevelIndex(level))
        record->m_playDate[level] = COleDateTime::GetCurrentTime();
}

COleDateTime CHistory::GetPlayDate(int place, int exerciseId, int level) const
{
    const CExerciseRecord* record = FindExercise(place, exerciseId);
    if (!record || !IsLevelIndex(level))
        return GetNeverDate();
    return record->m_playDate[level];
}

void CHistory::SetScore(int place, int exerciseId, int level, int score)
{
    CExerciseRecord* record = FindExercise(place, exerciseId);
    if (!record || !IsLevelIndex(level))
        return;
    record->m_lastScore[level] = DWORD(score);
    // The play that crosses 100 is added whole; nothing is added after it.
    if (record->m_points < kPointsCap)
        record->m_points += DWORD(score) * DWORD(level);
    record->m_lastLevel = DWORD(level);
}

int CHistory::GetLastScore(int place, int exerciseId, int level) const
{
    const CExerciseRecord* record = FindExercise(place, exerciseId);
    if (!record || !IsLevelIndex(level))
        return 0;
    return int(record->m_lastScore[level]);
}

int CHistory::GetLastLevel(int place, int exerciseId) const
{
    const CExerciseRecord* record = FindExercise(place, exerciseId);
    if (!record)
        return 1;
    return int(record->m_lastLevel);
}

int CHistory::GetExerciseScore(int place, int exerciseId) const
{
    const CExerciseRecord* record = FindExercise(place, exerciseId);
    if (!record)
        return 1;
    return ClampMark(record->m_points / 10);
}

int CHistory::GetTotalPlayCount(int exerciseId, int level) const
{
    const CourseRanges ranges = GetCourseRanges();
    int total = 0;
    for (int place = ranges.firstPlace; place <= ranges.lastPlace; ++place)
        total += GetPlayCount(place, exerciseId, level);
    return total;
}

void CHistory::SetLessonScore(int lesson, int part, int score)
{
    if (!IsLesson(lesson) || part < 0 || part >= kPartCount)
        return;
    CLessonRecord& record = m_lessons.m_records[lesson];
    const DWORD previous = record.m_partScore[part];
    record.m_partScore[part] = DWORD(score);
    AddTowardsTotal(previous, record.m_total, score);
}

int CHistory::GetLessonScore(int lesson) const
{
    if (!IsLesson(lesson))
        return 1;
    return ClampMark(m_lessons.m_records[lesson].m_total / 2);
}

void CHistory::SetLessonDate(int lesson)
{
    if (IsLesson(lesson))
        m_lessons.m_records[lesson].m_date = COleDateTime::GetCurrentTime();
}

int CHistory::GetLessonPartScore(int lesson, int part) const
{
    if (!IsLesson(lesson) || part < 0 || part >= kPartCount)
        return 0;
    return int(m_lessons.m_records[lesson].m_partScore[part]);
}

COleDateTime CHistory::GetLessonDate(int lesson) const
{
    if (!IsLesson(lesson))
        return GetNeverDate();
    return m_lessons.m_records[lesson].m_date;
}

void CHistory::SetKaraokeScore(int place, int score)
{
    CKaraokeRecord* record = FindKaraoke(place);
    if (!record)
        return;
    const DWORD previous = record->m_lastScore;
    record->m_lastScore = DWORD(score);
    AddTowardsTotal(previous, record->m_total, score);
}

int CHistory::GetKaraokeScore(int place) const
{
    const CKaraokeRecord* record = FindKaraoke(place);
    if (!record)
        return 1;
    return ClampMark(record->m_total / 2);
}

void CHistory::SetKaraokeDate(int place)
{
    if (CKaraokeRecord* record = FindKaraoke(place))
        record->m_date = COleDateTime::GetCurrentTime();
}

int CHistory::GetKaraokeLastScore(int place) const
{
    const CKaraokeRecord* record = FindKaraoke(place);
    return record ? int(record->m_lastScore) : 0;
}

COleDateTime CHistory::GetKaraokeDate(int place) const
{
    const CKaraokeRecord* record = FindKaraoke(place);
    return record ? record->m_date : GetNeverDate();
}

int CHistory::GetPlaceGrade(int place) const
{
    const int exercises = GetPlaceExerciseGrade(place);
    int grade = GetPlaceVocabularyGrade(place) != 2 ? 1 : 2;
    if (exercises >= 2)
        ++grade;
    if (exercises >= 3)
        ++grade;
    return grade;
}

int CHistory::GetPlaceExerciseGrade(int place) const
{
    const int* first = nullptr;
    const int* second = nullptr;
    int firstCount = 0;
    int secondCount = 0;
    switch (GetCurrentWorld()) {
    case 1:
        first = kWorld1First, firstCount = int(std::size(kWorld1First));
        second = kWorld1Second, secondCount = int(std::size(kWorld1Second));
        break;
    case 2:
        first = kWorld2First, firstCount = int(std::size(kWorld2First));
        second = kWorld2Second, secondCount = int(std::size(kWorld2Second));
        break;
    case 3:
        first = kWorld3First, firstCount = int(std::size(kWorld3First));
        second = kWorld3Second, secondCount = int(std::size(kWorld3Second));
        break;
    default:
        return 1;
    }
    int minimum = 10;
    int sum = 0;
    int grade = 1;
    for (int i = 0; i < firstCount; ++i) {
        const int mark = GetExerciseScore(place, first[i]);
        sum += mark;
        minimum = std::min(minimum, mark);
    }
    if (minimum >= 3 && sum / firstCount >= 5) {
        grade = 2;
        for (int i = 0; i < secondCount; ++i) {
            const int mark = GetExerciseScore(place, second[i]);
            sum += mark;
            minimum = std::min(minimum, mark);
        }
        if (minimum >= 3 && sum / (firstCount + secondCount) >= 5)
            grade = 3;
    }
    return grade;
}

int CHistory::GetPlaceVocabularyGrade(int place) const
{
    CArray<CString, CString> families;
    int minimum = 10;
    if (g_vocabulary.GetFamilies(families)) {
        for (int i = 0; i < families.GetSize(); ++i) {
            const CString& family = families[i];
            if (g_vocabulary.IsFamilyInPlace(family, place) && g_vocabulary.GetFamilyDifficulty(family) == 1)
                minimum = std::min(minimum, GetFamilyScore(family));
        }
    }
    return minimum < 5 ? 1 : 2;
}

BOOL CHistory::IsExerciseLocked(int, int) const
{
    return FALSE;
}

int CHistory::GetWordScore(CString, int) const
{
    return 0;
}

BOOL CHistory::IsFamilyDone(CString, int) const
{
    return FALSE;
}

int CHistory::GetFamilyScore(CString) const
{
    return 0;
}

int CHistory::GetFirstPlace() const
{
    return GetCourseRanges().firstPlace;
}

int CHistory::GetLastPlace() const
{
    return GetCourseRanges().lastPlace;
}

void CHistory::SetChild(const CChildProfile& child)
{
    m_child = child;
}

CChildProfile CHistory::GetChild() const
{
    return m_child;
}

void CHistory::ClearRecords()
{
    const CourseRanges ranges = GetCourseRanges();
    m_exercises.Clear(ranges.lastPlace - ranges.firstPlace + 1, ranges.lastExercise - ranges.firstExercise + 1);
    m_lessons.Clear();
    m_karaoke.Clear();
}

BOOL CHistory::Reset()
{
    ClearRecords();
    return TRUE;
}
