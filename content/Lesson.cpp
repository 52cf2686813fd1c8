#include "content/Lesson.h"

#include <cctype>

#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "app/services/IniReader.h"
#include "content/CourseLevel.h"
#include "content/Tables.h"
#include "display/Medium.h"
#include "platform/win/Profile.h"

IMPLEMENT_DYNAMIC(CCharacter, CObject)
IMPLEMENT_DYNAMIC(CCue, CObject)
IMPLEMENT_DYNAMIC(CLesson, CObject)

CString g_lessonVideos[9][45];

namespace {

const int kRows = 9;
const int kColumns = 45;
const int kAsWritten = 0;
const int kLowerCase = 1;
const int kFramesPerSecond = 25;
// The video table's values are read with a buffer of this size.
const DWORD kTableValueSize = 256;

// The value of the leading decimal digits; 0 when there are none.
int LeadingNumber(const CString& text)
{
    int value = 0;
    for (int i = 0; i < text.GetLength() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

CString Numbered(const char* format, int n)
{
    CString text;
    text.Format(format, n);
    return text;
}

// The row of a place in the video table; outside 0..8 for places of other levels.
int VideoRow(const CString& place)
{
    return GetPlaceIndex(place) - GetCourseRanges().firstPlace;
}

}  // namespace

CCharacter::CCharacter(int id, CString name, int role) : m_id(id), m_name(name), m_role(role) {}

CCue::CCue(int sequence, int cue, CCharacter* speaker, CString english, CString local, CString time,
           BYTE recognition, int englishFromUS, CString phonetic, int end)
    : m_sequence(sequence),
      m_cue(cue),
      m_speaker(speaker),
      m_english(english),
      m_local(local),
      m_phonetic(phonetic),
      m_recognition(recognition),
      m_englishFromUS(englishFromUS),
      m_end(end)
{
    time.Trim();
    m_minutes = LeadingNumber(time.Left(2));
    m_seconds = LeadingNumber(time.Mid(3, 2));
    m_frames = LeadingNumber(time.Right(2));
    m_startFrame = (m_minutes * 60 + m_seconds) * kFramesPerSecond + m_frames;
}

CString CCue::NumberedName(char kind) const
{
    const int speaker = m_speaker ? m_speaker->GetId() : 0;
    CString name;
    name.Format("S%02dR%1d%c%1d", m_sequence + 1, m_cue + 1, kind, speaker + 1);
    return name;
}

CString CCue::GetSoundName() const
{
    return NumberedName('A');
}

CString CCue::GetLocalSoundName() const
{
    return NumberedName('L');
}

CLesson::CLesson(int number, CString folder, BOOL credits)
    : m_number(number), m_activeCount(0), m_sequenceCount(0)
{
    bool useLocal = false;
    if (!credits) {
        m_folder.Format("%s\\%d", LPCSTR(folder), number);
        const int slash = folder.ReverseFind('\\');
        const CString place = slash < 0 ? folder : folder.Mid(slash + 1);
        const CString video = GetVideoName(place, number - 1);
        m_mainFile = m_folder + "\\" + video + ".ini";
        m_localFile = m_folder + "\\" + video + "_" + GetLocalLanguage() + ".ini";
        if (!IsFile(m_mainFile))
            return;
        useLocal = IsFile(m_localFile);
    } else {
        m_folder = folder + "\\" + "credit.ini";
        m_mainFile = m_folder;
    }

    CIniReader local(useLocal ? m_localFile : CString());
    CIniReader main(m_mainFile);
    int tape = 0;
    main.ReadInt("MAIN", Numbered("TAPE#%d", 1), tape, 0);

    for (int i = 1;; ++i) {
        const CString section = Numbered("CHARACTER#%d", i);
        CString name;
        if (!main.ReadString(section, "NAMEPNG", name, "", kAsWritten))
            break;
        CString role;
        main.ReadString(section, "ROLE", role, "passive", kLowerCase);
        CCharacter* character = new CCharacter(i - 1, name, role == "active" ? 1 : 0);
        // A later section of the same name takes the name; both stay in the list.
        m_characterMap.SetAt(name, character);
        m_characters.Add(character);
        if (character->GetRole() == 1)
            ++m_activeCount;
    }

    for (int j = 1;; ++j) {
        const CString section = Numbered("SEQUENCE#%d", j);
        for (int k = 1;; ++k) {
            CString speakerName;
            if (!main.ReadString(section, Numbered("SPEAKER#%d", k), speakerName, "", kAsWritten)) {
                if (k == 1)
                    return;
                ++m_sequenceCount;
                break;
            }
            int englishFromUS = 0;
            CString english;
            if (!main.ReadString(section, Numbered("ENGLISHUK#%d", k), english, "", kAsWritten)) {
                main.ReadString(section, Numbered("ENGLISHUS#%d", k), english, "", kAsWritten);
                englishFromUS = 1;
            }
            CString phonetic;
            main.ReadString(section, Numbered("PHON#%d", k), phonetic, "", kAsWritten);
            CString localLine;
            if (useLocal)
                local.ReadString(section, Numbered("LOC#%d", k), localLine, "", kAsWritten);
            else
                main.ReadString(section, Numbered("FRENCH#%d", k), localLine, "", kAsWritten);
            CString time;
            main.ReadString(section, Numbered("TIME#%d", k), time, "", kLowerCase);
            int end = 0;
            main.ReadInt(section, Numbered("END#%d", k), end, 0);
            bool recognition = true;
            main.ReadBool(section, Numbered("RECOGNITION#%d", k), recognition, true);

            CCharacter* speaker = nullptr;
            if (!m_characterMap.Lookup(speakerName, speaker))
                continue;
            if (speaker->GetRole() == 0)
                recognition = false;
            m_cues.Add(new CCue(j - 1, k - 1, speaker, english, localLine, time, recognition ? 1 : 0, englishFromUS,
                                phonetic, end));
        }
    }
}

CLesson::~CLesson()
{
    for (int i = 0; i < m_cues.GetSize(); ++i)
        delete m_cues[i];
    for (int i = 0; i < m_characters.GetSize(); ++i)
        delete m_characters[i];
}

CCharacter* CLesson::GetCharacter(int i) const
{
    return i >= 0 && i < m_characters.GetSize() ? m_characters[i] : nullptr;
}

CCue* CLesson::GetCue(int i) const
{
    return i >= 0 && i < m_cues.GetSize() ? m_cues[i] : nullptr;
}

BOOL CLesson::LoadVideoTable()
{
    CIniReader reader(CMedium::MakeHardDiskPath(CString("\\") + "Common") + "\\" + "lesson.ini");
    if (!reader.Exists())
        return FALSE;
    for (auto& row : g_lessonVideos)
        for (CString& entry : row)
            entry.Empty();

    const int firstPlace = GetCourseRanges().firstPlace;
    char value[kTableValueSize];
    for (int a = 1;; ++a) {
        const CString section = Numbered("Area#%d", a);
        if (GetPrivateProfileStringA(section, "Area", "", value, kTableValueSize, reader.GetPath()) == 0)
            break;
        const int row = GetPlaceIndex(value) - firstPlace;
        for (int v = 1;; ++v) {
            if (GetPrivateProfileStringA(section, Numbered("Video#%d", v), "", value, kTableValueSize,
                                         reader.GetPath()) == 0)
                break;
            if (row >= 0 && row < kRows && v <= kColumns)
                g_lessonVideos[row][v - 1] = value;
        }
    }
    return TRUE;
}

CString CLesson::GetVideoName(CString place, int n)
{
    const int row = VideoRow(place);
    if (row < 0 || row >= kRows || n < 0 || n >= kColumns)
        return "";
    return g_lessonVideos[row][n];
}

CString CLesson::GetLessonFilePath(CString place, CString video, CString subfolder, CString file)
{
    const int row = VideoRow(place);
    CString number;
    if (row >= 0 && row < kRows && !video.IsEmpty())
        for (int column = 0; column < kColumns; ++column)
            if (g_lessonVideos[row][column] == video)
                number.Format("%d", column + 1);
    return "\\" + CMedium::MakeLessonPath("Lesson") + "\\" + place + "\\" + number + "\\" + subfolder + "\\" + file;
}
