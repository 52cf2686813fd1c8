// CHistory: what one child has done with the course, kept for the whole run in the
// global g_history: per place and exercise the plays, scores and points, per lesson the
// part scores, per place the karaoke, and who the child is. The child's ".his" file
// holds all of it (HistoryFile.cpp).
//
// The course level (the current world, fixed at start-up) decides which places and
// exercises have a record: level 1 places 1..7 and exercises 1..7, level 2 places 7..15
// and exercises 1..14, level 3 places 16..23 and exercises 2..15. A place or exercise
// outside them, a level outside 0..3, a lesson outside 0..44 or a part outside 0..5 has
// no record: queries answer as for a cleared one and updates change nothing.
#pragma once

#include <vector>

#include "content/ChildProfile.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/OleDateTime.h"
#include "platform/mfc/String.h"

// One exercise in one place; the four levels are indexed 0..3 (the games use 1..3).
struct CExerciseRecord {
    DWORD m_playCount[4];
    COleDateTime m_playDate[4];
    DWORD m_lastScore[4];
    DWORD m_points;     // accumulated score x level, no longer added to from 100 on
    DWORD m_lastLevel;  // 1 after a clear
};

struct CLessonRecord {
    DWORD m_partScore[6];
    DWORD m_total;
    COleDateTime m_date;
};

struct CKaraokeRecord {
    DWORD m_lastScore;
    DWORD m_total;
    COleDateTime m_date;
};

// 9 place rows x 15 exercise slots, addressed from the level's first place and id.
class CExerciseRecords {
public:
    CExerciseRecords();
    virtual ~CExerciseRecords() = default;
    // Clears rows 0..rows-1 and slots 0..slots-1.
    void Clear(int rows, int slots);

    CExerciseRecord m_records[9][15];
};

class CLessonRecords {
public:
    CLessonRecords();
    virtual ~CLessonRecords() = default;
    void Clear();

    CLessonRecord m_records[45];
};

// One record per place row.
class CKaraokeRecords {
public:
    CKaraokeRecords();
    virtual ~CKaraokeRecords() = default;
    void Clear();

    CKaraokeRecord m_records[9];
};

class CHistory : public CObject {
    DECLARE_DYNAMIC(CHistory)
public:
    CHistory();
    ~CHistory() override;
    CHistory(const CHistory&) = delete;
    CHistory& operator=(const CHistory&) = delete;

    // 1 January 100, 00:00:00: the date of what never happened.
    static COleDateTime GetNeverDate();

    // Exercises.
    int GetPlayCount(int place, int exerciseId, int level) const;
    void AddPlay(int place, int exerciseId, int level);
    void SetPlayDate(int place, int exerciseId, int level);
    COleDateTime GetPlayDate(int place, int exerciseId, int level) const;
    // Stores the level's last score, adds score x level to the points while they are
    // below 100, and makes the level the last one played.
    void SetScore(int place, int exerciseId, int level, int score);
    int GetLastScore(int place, int exerciseId, int level) const;
    int GetLastLevel(int place, int exerciseId) const;
    // points / 10 kept within 1..10.
    int GetExerciseScore(int place, int exerciseId) const;
    // The level's play count summed over every place of the course level.
    int GetTotalPlayCount(int exerciseId, int level) const;

    // Lessons.
    // The whole score the first time a part is scored (a part scored 0 counts as not
    // scored), a third of it afterwards, added while the total is below 20.
    void SetLessonScore(int lesson, int part, int score);
    // total / 2 kept within 1..10.
    int GetLessonScore(int lesson) const;
    void SetLessonDate(int lesson);
    int GetLessonPartScore(int lesson, int part) const;
    COleDateTime GetLessonDate(int lesson) const;

    // Karaoke, one record per place of the course level; scored as a lesson part.
    void SetKaraokeScore(int place, int score);
    int GetKaraokeScore(int place) const;
    void SetKaraokeDate(int place);
    int GetKaraokeLastScore(int place) const;
    COleDateTime GetKaraokeDate(int place) const;

    // Grades of a place, 1..4, from its exercise marks and its vocabulary.
    int GetPlaceGrade(int place) const;
    int GetPlaceExerciseGrade(int place) const;
    int GetPlaceVocabularyGrade(int place) const;

    // What the course does not track: every exercise is open, no word or family has a
    // score and none is done.
    BOOL IsExerciseLocked(int place, int exerciseId) const;
    int GetWordScore(CString word, int place) const;
    BOOL IsFamilyDone(CString family, int place) const;
    int GetFamilyScore(CString family) const;

    // The places of the course level.
    int GetFirstPlace() const;
    int GetLastPlace() const;

    void SetChild(const CChildProfile& child);
    CChildProfile GetChild() const;

    // Clears the records of the course level, the lessons and the karaoke; the child and
    // the two file dates stay. TRUE.
    BOOL Reset();

    // The child's file in the identification folder of the hard-disk copy. Load reads
    // it; a child without a readable file starts from cleared records and dates. Save
    // replaces it safely: on failure the previous file is left whole and FALSE returned.
    BOOL Load();
    BOOL Save();
    // The children of the files of the course level, in the folder's order; FALSE when
    // a file cannot be opened (those read before stay) or when there is none.
    BOOL ListChildren(CArray<CChildProfile, CChildProfile&>& children);
    // The file of the path without its ".his". Read refuses a file whose length does
    // not fit the course level, changing nothing.
    BOOL Write(CString name);
    BOOL Read(CString name);

    // The file name, without folder and extension, that the child's file has when no
    // other child's file is in the way: the name made safe for a file name, then the
    // body, head and accessory numbers.
    static CString GetFileBaseName(const CChildProfile& child);
    // The file name, without folder and extension, of the current child's file as it is
    // or will be written ("~2" and so on when another child's file had the name first).
    CString GetChildFileBase() const;

private:
    // The record of a place and exercise of the course level, or null.
    CExerciseRecord* FindExercise(int place, int exerciseId);
    const CExerciseRecord* FindExercise(int place, int exerciseId) const;
    CKaraokeRecord* FindKaraoke(int place);
    const CKaraokeRecord* FindKaraoke(int place) const;
    void ClearRecords();

    // The file of the child among the candidates: its own (the first whose head names
    // this child and whose length fits the level), else for writing the first candidate
    // holding this child in a damaged form, else the first free one.
    BOOL FindChildFile(const CChildProfile& child, BOOL forWriting, CString& name) const;

    // The field helpers move one field to or from the image of the file.
    void WriteInt(DWORD value);
    void WriteDate(const COleDateTime& date);
    void WriteByte(BYTE value);
    void WriteString(const CString& text);
    DWORD ReadInt();
    COleDateTime ReadDate();
    BYTE ReadByte();
    BOOL ReadString(CString& text);

    CExerciseRecords m_exercises;
    CLessonRecords m_lessons;
    CKaraokeRecords m_karaoke;
    COleDateTime m_firstUseDate;
    COleDateTime m_lastSaveDate;
    // The file's bytes while it is read or written; empty between those calls.
    std::vector<BYTE> m_image;
    size_t m_position;
    CChildProfile m_child;
};

extern CHistory g_history;
