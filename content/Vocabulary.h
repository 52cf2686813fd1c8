// CVocabulary: the words the course teaches, grouped in families that belong to places,
// as the vocabulary files of the content describe them, and the letters of the
// alphabet. One instance, g_vocabulary, is filled at start-up and only read afterwards.
// Words and families are known by their picture names, compared exactly.
#pragma once

#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CIniReader;
class CImageButton;

// The families filed under one place, as positions in load order; place 0 is a free entry.
struct PlaceFamilies {
    int m_place = 0;
    CArray<int, int> m_families;
};

class CVocabulary : public CObject {
    DECLARE_DYNAMIC(CVocabulary)
public:
    CVocabulary();
    ~CVocabulary() override;
    CVocabulary(const CVocabulary&) = delete;
    CVocabulary& operator=(const CVocabulary&) = delete;

    // Reads "vocabulary.ini" of the folder ("vocabulary_1.ini" at course level 3), a
    // folder starting with a backslash being under the hard-disk root; accent 0 is
    // British, any other American. FALSE, changing nothing but the accent, when the
    // file is missing or made for another level.
    BOOL Load(CString folder, int accent);
    // Appends the families of the folder's "vocabulary_2.ini" (numbered from 49). TRUE.
    BOOL LoadSecondary(CString folder);

    // 0 British, 1 American.
    int GetAccent() const { return m_accent; }

    // The first word with the picture, else the first family; empty when none has it.
    CString GetEnglishName(CString picture) const;
    CString GetLocalName(CString picture) const;
    CString GetArticle(CString picture) const;
    // Root-relative paths without extension, in the vocabulary area.
    CString GetImagePath(CString picture) const;
    CString GetSpeechPath(CString picture) const;
    // Whether "<picture>.png" exists under the main content root.
    BOOL ImageExists(CString picture) const;
    // Among the first 10 places; "?" when none has the picture.
    CString GetPlaceEnglishName(CString picture) const;
    BOOL IsFamilyInPlace(CString picture, int place) const;
    // 0 when no family has the picture.
    int GetFamilyDifficulty(CString picture) const;

    // Lists in load order; FALSE (and an empty list) when there is nothing to list.
    BOOL GetFamilies(CArray<CString, CString>& out) const;
    BOOL GetWords(CArray<CString, CString>& out) const;
    BOOL GetArticles(CArray<CString, CString>& out) const;
    // The families of the place; FALSE only when there is no family at all (a place
    // without families gives TRUE and an empty list).
    BOOL GetPlaceFamilies(int place, CArray<CString, CString>& out, BOOL skipDone) const;
    // The words of the last family with the picture; TRUE when there is any.
    BOOL GetFamilyWords(CString family, CArray<CString, CString>& out) const;
    // Whether a word with that picture belongs to some family with that picture.
    BOOL IsWordInFamily(CString word, CString family) const;

    // Draws n different entries of the list, each weighted by the child's score for it
    // (wLow below 1, wHigh above 5, else wMid), with the program's rand. FALSE, out
    // empty, when the list has fewer than n entries.
    BOOL PickWords(const CArray<CString, CString>& list, int n, int context, CArray<CString, CString>& out,
                   int wLow, int wMid, int wHigh) const;

    // The alphabet of section "ALPHABET": letter n counted from 1, empty outside.
    int GetLetterCount() const { return m_letterCount; }
    CString GetLetter(int n) const;

    // Plays the teacher's recording of the picture name (a letter is said by its name)
    // and returns when it has finished; the button, or null, shows pressed meanwhile.
    void SayWord(CString name, CImageButton* button) const;

private:
    void LoadFamilies(CIniReader& reader, int first);
    void FilePlace(int position, const CString& placeWord);
    int FindFamily(const CString& picture) const;
    int FindWord(const CString& picture) const;

    int m_accent;
    CArray<CString, CString> m_familyPictures;
    CArray<CString, CString> m_familyEnglishNames;
    CArray<CString, CString> m_familyLocalNames;
    CArray<int, int> m_familyDifficulties;
    CArray<CString, CString> m_wordPictures;
    CArray<CString, CString> m_wordArticles;
    CArray<CString, CString> m_wordEnglishNames;
    CArray<CString, CString> m_wordLocalNames;
    CArray<CString, CString> m_placePictures;
    CArray<CString, CString> m_placeEnglishNames;
    // Per word: the load position of its family.
    CArray<int, int> m_wordFamilies;
    int m_letterCount;
    CArray<CString, CString> m_letters;
    PlaceFamilies m_placeFamilies[9];
};

extern CVocabulary g_vocabulary;
