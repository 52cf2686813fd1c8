// Lesson scripts: a lesson is a dialogue film whose characters speak numbered lines
// (cues), read from the lesson's ini file and its local-language companion. The lesson
// video table says which video, and so which files, is lesson n of a place; start-up
// reads it from the hard-disk copy's "Common\lesson.ini".
#pragma once

#include "platform/mfc/Array.h"
#include "platform/mfc/Map.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CCharacter : public CObject {
    DECLARE_DYNAMIC(CCharacter)
public:
    // id: the 0-based position of the character's section; role 1 active, 0 passive.
    CCharacter(int id, CString name, int role);

    int GetId() const { return m_id; }
    CString GetName() const { return m_name; }
    // The name is also the name of the character's picture.
    CString GetPictureName() const { return m_name; }
    int GetRole() const { return m_role; }

private:
    int m_id;
    CString m_name;
    int m_role;
};

class CCue : public CObject {
    DECLARE_DYNAMIC(CCue)
public:
    // time is "MM:SS:FF" (minutes, seconds, frames at 25 per second).
    CCue(int sequence, int cue, CCharacter* speaker, CString english, CString local, CString time,
         BYTE recognition, int englishFromUS, CString phonetic, int end);

    // "S%02dR%1dA%1d" and "S%02dR%1dL%1d": sequence, line and speaker counted from 1.
    CString GetSoundName() const;
    CString GetLocalSoundName() const;
    CCharacter* GetSpeaker() const { return m_speaker; }
    CString GetEnglish() const { return m_english; }
    CString GetLocal() const { return m_local; }
    CString GetPhon() const { return m_phonetic; }
    CString GetPhonetic() const { return m_phonetic; }
    // 1 when the English line exists only in American English.
    int IsEnglishFromUS() const { return m_englishFromUS; }
    BOOL IsAmericanOnly() const { return m_englishFromUS != 0; }
    BOOL IsRecognized() const { return m_recognition != 0; }
    int GetStartFrame() const { return m_startFrame; }
    // The line's length in frames from its start; 0 when not given.
    int GetEnd() const { return m_end; }
    int GetEndFrames() const { return m_end; }

private:
    CString NumberedName(char kind) const;

    int m_sequence;
    int m_cue;
    CCharacter* m_speaker;  // not owned
    CString m_english;
    CString m_local;
    CString m_phonetic;
    int m_minutes;
    int m_seconds;
    int m_frames;
    int m_startFrame;
    BYTE m_recognition;
    int m_englishFromUS;
    int m_end;
};

// Plain collections: they own nothing.
class CCharacterMap : public CMap<CString, LPCSTR, CCharacter*, CCharacter*> {
public:
    CCharacterMap() : CMap(10) {}
};
class CCharacterArray : public CArray<CCharacter*, CCharacter*> {};
class CCueArray : public CArray<CCue*, CCue*> {};

class CLesson : public CObject {
    DECLARE_DYNAMIC(CLesson)
public:
    // Reads lesson 'number' of the place whose lesson folder is 'folder' (its last
    // component is the place's name), or with 'credits' the folder's "credit.ini".
    // What cannot be read is simply absent.
    CLesson(int number, CString folder, BOOL credits);
    ~CLesson() override;
    CLesson(const CLesson&) = delete;
    CLesson& operator=(const CLesson&) = delete;

    // The lesson's number in its place, 0 for the credits.
    int GetNumber() const { return m_number; }
    int GetCharacterCount() const { return m_characters.GetSize(); }
    int GetActiveCharacterCount() const { return m_activeCount; }
    // Null outside the list.
    CCharacter* GetCharacter(int i) const;
    int GetSequenceCount() const { return m_sequenceCount; }
    int GetCueCount() const { return m_cues.GetSize(); }
    CCue* GetCue(int i) const;

    // FALSE, the table unchanged, when "lesson.ini" is missing.
    static BOOL LoadVideoTable();
    // The video of lesson n + 1 of the named place; empty outside the table.
    static CString GetVideoName(CString place, int n);
    // "\Lesson\<place>\<lesson number of the video>\<subfolder>\<file>", under the
    // lesson root once completed.
    static CString GetLessonFilePath(CString place, CString video, CString subfolder, CString file);

private:
    int m_number;
    CString m_folder;
    CString m_mainFile;
    CString m_localFile;
    CCharacterMap m_characterMap;
    CCharacterArray m_characters;
    int m_activeCount;
    int m_sequenceCount;
    CCueArray m_cues;
};

// Rows: place number minus the course level's first place; columns: lesson number - 1.
extern CString g_lessonVideos[9][45];
