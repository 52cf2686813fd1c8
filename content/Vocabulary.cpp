#include "content/Vocabulary.h"

#include <vector>

#include "app/services/DataPath.h"
#include "app/services/Helpers.h"
#include "app/services/IniReader.h"
#include "content/CourseLevel.h"
#include "content/History.h"
#include "content/Tables.h"
#include "display/Medium.h"
#include "media/SoundChannels.h"
#include "media/SyntheseNumber.h"
#include "platform/win/Crt.h"

IMPLEMENT_DYNAMIC(CVocabulary, CObject)

CVocabulary g_vocabulary;

namespace {

const int kAsWritten = 0;
const int kLowerCase = 1;

int GlobalAccent()
{
    return g_vocabulary.GetAccent();
}

CString Numbered(const char* format, int n)
{
    CString text;
    text.Format(format, n);
    return text;
}

}  // namespace

CVocabulary::CVocabulary() : m_accent(1), m_letterCount(0) {}

CVocabulary::~CVocabulary() = default;

BOOL CVocabulary::Load(CString folder, int accent)
{
    // The accent holds even when the file does not: the recordings follow the profile.
    m_accent = accent != 0 ? 1 : 0;
    // The spoken numbers choose their recordings by this accent.
    SetNumberAccentSource(&GlobalAccent);

    const int level = GetCourseLevel();
    CString fileName;
    fileName.Format(level == 3 ? "%s\\vocabulary_1.ini" : "%s\\vocabulary.ini", LPCSTR(folder));
    CIniReader reader(CMedium::MakeHardDiskPath(fileName));
    int fileLevel = 0;
    if (!reader.ReadInt("Main", "CDLevel", fileLevel, 0) || fileLevel != level)
        return FALSE;

    for (PlaceFamilies& entry : m_placeFamilies) {
        entry.m_place = 0;
        entry.m_families.RemoveAll();
    }

    m_letters.RemoveAll();
    for (int n = 1;; ++n) {
        CString key;
        key.Format("%s%d", "LETTRE", n);
        CString letter;
        if (!reader.ReadString("ALPHABET", key, letter, "", kAsWritten))
            break;
        m_letters.Add(letter);
    }
    m_letterCount = m_letters.GetSize();

    m_placePictures.RemoveAll();
    m_placeEnglishNames.RemoveAll();
    for (int n = 1;; ++n) {
        const CString section = Numbered("Place%d", n);
        CString picture;
        if (!reader.ReadString(section, "NamePNG", picture, "", kLowerCase))
            break;
        m_placePictures.Add(picture);
        CString name;
        reader.ReadString(section, m_accent == 0 ? "NameUK" : "NameUS", name, "", kAsWritten);
        m_placeEnglishNames.Add(name);
    }

    m_familyPictures.RemoveAll();
    m_familyEnglishNames.RemoveAll();
    m_familyLocalNames.RemoveAll();
    m_familyDifficulties.RemoveAll();
    m_wordPictures.RemoveAll();
    m_wordArticles.RemoveAll();
    m_wordEnglishNames.RemoveAll();
    m_wordLocalNames.RemoveAll();
    m_wordFamilies.RemoveAll();
    LoadFamilies(reader, 1);
    return TRUE;
}

BOOL CVocabulary::LoadSecondary(CString folder)
{
    CString fileName;
    fileName.Format("%s\\vocabulary_2.ini", LPCSTR(folder));
    CIniReader reader(fileName);
    LoadFamilies(reader, 49);
    return TRUE;
}

void CVocabulary::LoadFamilies(CIniReader& reader, int first)
{
    const char* englishKey = m_accent == 0 ? "NameUK" : "NameUS";
    const char* wordEnglishFormat = m_accent == 0 ? "Word%dUK" : "Word%dUS";
    for (int n = first;; ++n) {
        const CString section = Numbered("Family%d", n);
        CString picture;
        if (!reader.ReadString(section, "NamePNG", picture, "", kAsWritten))
            break;
        m_familyPictures.Add(picture);
        const int position = m_familyPictures.GetSize() - 1;
        int difficulty = 2;
        reader.ReadInt(section, "Difficulty", difficulty, 2);
        m_familyDifficulties.Add(difficulty);

        CString placeWord;
        reader.ReadString(section, "Place", placeWord, "", kAsWritten);
        FilePlace(position, placeWord);

        CString text;
        reader.ReadString(section, englishKey, text, "", kAsWritten);
        m_familyEnglishNames.Add(text);
        reader.ReadString(section, "NameLoc", text, "", kAsWritten);
        m_familyLocalNames.Add(text);

        for (int w = 1;; ++w) {
            CString wordPicture;
            if (!reader.ReadString(section, Numbered("Word%dPNG", w), wordPicture, "", kAsWritten))
                break;
            m_wordPictures.Add(wordPicture);
            // The family's position, not its section number: a missing section must not
            // move every later word into the wrong family.
            m_wordFamilies.Add(position);
            reader.ReadString(section, Numbered(wordEnglishFormat, w), text, "", kAsWritten);
            m_wordEnglishNames.Add(text);
            reader.ReadString(section, Numbered("Word%dLoc", w), text, "", kAsWritten);
            m_wordLocalNames.Add(text);
            reader.ReadString(section, Numbered("Word%dArticle", w), text, "", kAsWritten);
            m_wordArticles.Add(text);
        }
    }
}

void CVocabulary::FilePlace(int position, const CString& placeWord)
{
    // A family without a known place is in no list: filed under a free entry, it would
    // be handed to whichever place takes that entry next.
    const int place = GetPlaceIndex(placeWord);
    if (place == 0)
        return;
    for (PlaceFamilies& entry : m_placeFamilies) {
        if (entry.m_place == place) {
            entry.m_families.Add(position);
            return;
        }
        if (entry.m_place == 0) {
            entry.m_place = place;
            entry.m_families.Add(position);
            return;
        }
    }
    // More places than entries: the family is in no list.
}

int CVocabulary::FindFamily(const CString& picture) const
{
    for (int i = 0; i < m_familyPictures.GetSize(); ++i)
        if (m_familyPictures[i] == picture)
            return i;
    return -1;
}

int CVocabulary::FindWord(const CString& picture) const
{
    for (int i = 0; i < m_wordPictures.GetSize(); ++i)
        if (m_wordPictures[i] == picture)
            return i;
    return -1;
}

CString CVocabulary::GetEnglishName(CString picture) const
{
    const int word = FindWord(picture);
    if (word >= 0)
        return m_wordEnglishNames[word];
    const int family = FindFamily(picture);
    return family >= 0 ? m_familyEnglishNames[family] : CString();
}

CString CVocabulary::GetLocalName(CString picture) const
{
    const int word = FindWord(picture);
    if (word >= 0)
        return m_wordLocalNames[word];
    const int family = FindFamily(picture);
    return family >= 0 ? m_familyLocalNames[family] : CString();
}

CString CVocabulary::GetArticle(CString picture) const
{
    const int word = FindWord(picture);
    return word >= 0 ? m_wordArticles[word] : CString();
}

CString CVocabulary::GetImagePath(CString picture) const
{
    return GetDataPath(AREA_VOCABULARY, "_Image", picture);
}

CString CVocabulary::GetSpeechPath(CString picture) const
{
    CString name;
    name.Format(m_accent == 0 ? "%s_UK" : "%s_US", LPCSTR(picture));
    return GetDataPath(AREA_VOCABULARY, "_SpeechTeach", name);
}

BOOL CVocabulary::ImageExists(CString picture) const
{
    return IsFile(CMedium::MakeMainPath(GetDataPath(AREA_VOCABULARY, "_Image", picture + ".png")));
}

CString CVocabulary::GetPlaceEnglishName(CString picture) const
{
    for (int i = 0; i < m_placePictures.GetSize() && i < 10; ++i)
        if (m_placePictures[i] == picture)
            return m_placeEnglishNames[i];
    return "?";
}

BOOL CVocabulary::IsFamilyInPlace(CString picture, int place) const
{
    if (place == 0)
        return FALSE;
    for (const PlaceFamilies& entry : m_placeFamilies) {
        if (entry.m_place != place)
            continue;
        for (int i = 0; i < entry.m_families.GetSize(); ++i)
            if (m_familyPictures[entry.m_families[i]] == picture)
                return TRUE;
        return FALSE;
    }
    return FALSE;
}

int CVocabulary::GetFamilyDifficulty(CString picture) const
{
    const int family = FindFamily(picture);
    return family >= 0 ? m_familyDifficulties[family] : 0;
}

BOOL CVocabulary::GetFamilies(CArray<CString, CString>& out) const
{
    out.Copy(m_familyPictures);
    return !out.IsEmpty();
}

BOOL CVocabulary::GetWords(CArray<CString, CString>& out) const
{
    out.Copy(m_wordPictures);
    return !out.IsEmpty();
}

BOOL CVocabulary::GetArticles(CArray<CString, CString>& out) const
{
    out.Copy(m_wordArticles);
    return !out.IsEmpty();
}

BOOL CVocabulary::GetPlaceFamilies(int place, CArray<CString, CString>& out, BOOL skipDone) const
{
    out.RemoveAll();
    if (m_familyPictures.IsEmpty())
        return FALSE;
    if (place == 0)
        return TRUE;
    for (const PlaceFamilies& entry : m_placeFamilies) {
        if (entry.m_place != place)
            continue;
        for (int i = 0; i < entry.m_families.GetSize(); ++i) {
            const CString& family = m_familyPictures[entry.m_families[i]];
            if (skipDone && g_history.IsFamilyDone(family, place))
                continue;
            out.Add(family);
        }
        break;
    }
    return TRUE;
}

BOOL CVocabulary::GetFamilyWords(CString family, CArray<CString, CString>& out) const
{
    out.RemoveAll();
    if (m_wordPictures.IsEmpty())
        return FALSE;
    int position = -1;
    for (int i = 0; i < m_familyPictures.GetSize(); ++i)
        if (m_familyPictures[i] == family)
            position = i;
    if (position < 0)
        return FALSE;
    for (int i = 0; i < m_wordPictures.GetSize(); ++i)
        if (m_wordFamilies[i] == position)
            out.Add(m_wordPictures[i]);
    return !out.IsEmpty();
}

BOOL CVocabulary::IsWordInFamily(CString word, CString family) const
{
    for (int i = 0; i < m_wordPictures.GetSize(); ++i) {
        if (m_wordPictures[i] != word)
            continue;
        const int position = m_wordFamilies[i];
        if (m_familyPictures[position] == family)
            return TRUE;
    }
    return FALSE;
}

BOOL CVocabulary::PickWords(const CArray<CString, CString>& list, int n, int context, CArray<CString, CString>& out,
                            int wLow, int wMid, int wHigh) const
{
    out.RemoveAll();
    const int count = list.GetSize();
    if (n < 0 || n > count)
        return FALSE;
    out.SetSize(n);

    std::vector<int> cumulative(static_cast<size_t>(count));
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const int score = g_history.GetWordScore(list[i], context);
        const int weight = score < 1 ? wLow : (score > 5 ? wHigh : wMid);
        total += weight;
        cumulative[size_t(i)] = total;
    }

    for (int k = 0; k < n; ++k) {
        // Weights are positive for every caller; a list that runs dry draws nothing.
        if (total <= 0) {
            out.RemoveAll();
            return FALSE;
        }
        const int r = rand() % total + 1;
        int j = 0;
        while (j < count - 1 && r > cumulative[size_t(j)])
            ++j;
        out[k] = list[j];
        const int below = j > 0 ? cumulative[size_t(j - 1)] : 0;
        const int weight = cumulative[size_t(j)] - below;
        cumulative[size_t(j)] = below;
        for (int i = j + 1; i < count; ++i)
            cumulative[size_t(i)] -= weight;
        total -= weight;
    }
    return TRUE;
}

CString CVocabulary::GetLetter(int n) const
{
    if (n < 1 || n > m_letters.GetSize())
        return "";
    return m_letters[n - 1];
}

void CVocabulary::SayWord(CString name, CImageButton* button) const
{
    PlaySpeechAndWait(GetSpeechPath(name) + ".mp3", button);
}
