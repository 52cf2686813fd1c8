#include "content/MascotManager.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "app/services/Trace.h"
#include "content/CourseLevel.h"
#include "content/CurrentPlace.h"
#include "content/History.h"
#include "content/Lesson.h"
#include "content/Mascot.h"
#include "content/Tables.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "media/SoundChannels.h"
#include "platform/ui/Input.h"
#include "platform/win/Kernel.h"

IMPLEMENT_DYNAMIC(CMascotManager, CObject)

CMascotManager g_mascotManager;
int g_summaryShowCount = 0;

namespace {

MascotScreenHooks s_hooks = {nullptr, nullptr};

const char kAnimations[] = "_Animation";
const char kSpeech[] = "_SpeechLoc";
const char kEveryDisc[] = "_CD123";

// The disc of the course level.
CString DiscSuffix()
{
    switch (GetCourseLevel()) {
    case 1:
        return "_CD1";
    case 2:
        return "_CD2";
    case 3:
        return "_CD3";
    default:
        return "";
    }
}

CString LanguageSuffix()
{
    return "_" + GetLocalLanguage();
}

CString MascotPath(const char* folder, const CString& name)
{
    return CMedium::FindMediaFile(GetDataPath(AREA_MASCOT, folder, name));
}

// The path when that file exists, else empty.
CString Existing(const char* folder, const CString& name)
{
    const CString path = MascotPath(folder, name);
    TraceDebug("Find Ani recherche %s\n", static_cast<const char*>(path));
    return IsFile(path) ? path : CString();
}

bool EndsWith(const CString& text, const char* end)
{
    const int length = int(std::strlen(end));
    return text.GetLength() >= length && text.Right(length) == end;
}

bool KeyPressed()
{
    const SHORT escape = GetAsyncKeyState(VK_ESCAPE);
    const SHORT space = GetAsyncKeyState(VK_SPACE);
    return escape != 0 || space != 0;
}

// Waits while a speech channel plays; TRUE when the child interrupted.
BOOL WaitForSpeech()
{
    while (IsSpeechPlaying()) {
        Sleep(100);
        if (KeyPressed())
            return TRUE;
    }
    return FALSE;
}

CString Other(const CString& speaker)
{
    return speaker == "Pe" ? CString("Pr") : CString("Pe");
}

}  // namespace

CMascotManager::CMascotManager()
    : m_level(0), m_helpKaraokeStudio(0), m_helpLessonStudio(0), m_targetGame(-1), m_targetPlace(-1),
      m_targetLevel(-1), m_targetSummary(FALSE), m_targetVideo(FALSE), m_commentGrade(-1), m_runningGag(-1),
      m_gagPart(0), m_gagCount(0), m_screen(nullptr)
{
    std::memset(m_screenTable, 0, sizeof m_screenTable);
    std::memset(m_actionTable, 0, sizeof m_actionTable);
    std::memset(m_counters, 0, sizeof m_counters);
    std::memset(m_helpByKind, 0, sizeof m_helpByKind);
    std::memset(m_helpByGame, 0, sizeof m_helpByGame);
    std::memset(m_helpByPlace, 0, sizeof m_helpByPlace);
}

CMascotManager::~CMascotManager() = default;

void CMascotManager::SetScreenHooks(const MascotScreenHooks* hooks)
{
    s_hooks = hooks ? *hooks : MascotScreenHooks{nullptr, nullptr};
}

MascotScreenHooks CMascotManager::GetScreenHooks()
{
    return s_hooks;
}

void CMascotManager::Start(int level)
{
    m_level = level;
    Init();
}

BOOL CMascotManager::Init()
{
    Reset();
    CString path = CMedium::MakeMainPath("\\Mascot\\Mascot.ini");
    if (!IsFile(path))
        path = CMedium::MakeLessonPath("\\Mascot\\Mascot.ini");
    CIniReader reader(path);
    if (!reader.Exists()) {
        TraceDebug("CMascotManager::Init() : pas de fichier Mascot.ini\n");
        return FALSE;
    }
    InitScreenTable();
    InitEventTable();
    LoadGags(reader);
    return TRUE;
}

BOOL CMascotManager::Reset()
{
    std::memset(m_counters, 0, sizeof m_counters);
    std::memset(m_helpByKind, 0, sizeof m_helpByKind);
    std::memset(m_helpByGame, 0, sizeof m_helpByGame);
    std::memset(m_helpByPlace, 0, sizeof m_helpByPlace);
    m_helpKaraokeStudio = m_helpLessonStudio = 0;
    m_targetGame = m_targetPlace = m_targetLevel = -1;
    m_targetSummary = m_targetVideo = FALSE;
    m_commentGrade = -1;
    return TRUE;
}

void CMascotManager::InitScreenTable()
{
    // Rows: screen kinds 0..12; columns: events 0..10.
    static const int kTable[13][11] = {
        {1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0},  // home
        {1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0},  // place
        {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},  // exercise menu
        {1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0},  // game
        {1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0},  // lesson
        {1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0},  // karaoke
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // credits
        {1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0},  // identification
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // introduction
        {1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0},  // summary
        {1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0},  // dictionary index
        {1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0},  // dictionary
        {1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0},  // dictionary studio
    };
    std::memcpy(m_screenTable, kTable, sizeof m_screenTable);
}

void CMascotManager::InitEventTable()
{
    std::memset(m_actionTable, 0, sizeof m_actionTable);
    m_actionTable[EVT_HELP][ACT_HELP] = 1;
    m_actionTable[EVT_SHOW][ACT_HELP] = 1;
    m_actionTable[EVT_SHOW][ACT_GAG] = 1;
    m_actionTable[EVT_SHOW][ACT_DIAG] = 1;
    m_actionTable[EVT_LEAVE][ACT_GAG] = 1;
    m_actionTable[4][2] = 1;
    m_actionTable[5][5] = 1;
    m_actionTable[EVT_HELLO][ACT_HI] = 1;
    m_actionTable[EVT_GOODBYE][ACT_BYE] = 1;
    m_actionTable[EVT_SCORE][ACT_COMMENT_BAD] = 1;
    m_actionTable[EVT_SCORE][ACT_GAG] = 1;
    m_actionTable[EVT_SCORE][ACT_DIAG] = 1;
    m_actionTable[EVT_SCORE][ACT_COMMENT_GOOD] = 1;
    m_actionTable[9][ACT_HELP] = 1;
    m_actionTable[10][ACT_COMMENT_BAD] = 1;
}

BOOL CMascotManager::LoadGags(CIniReader& reader)
{
    m_gagCount = 0;
    m_runningGag = -1;
    m_gagPart = 0;
    m_gags.clear();
    m_gagPartCounts.clear();
    int n = 1;
    for (;; ++n) {
        CString section;
        section.Format("Gag%d", n);
        MascotGag gag;
        int k = 1;
        for (;; ++k) {
            CString key, value;
            key.Format("Anm%d", k);
            if (!reader.ReadString(section, key, value, "", 1))
                break;
            if (k == 1)
                gag.Anm1 = value;
            else if (k == 2)
                gag.Anm2 = value;
            else if (k == 3)
                gag.Anm3 = value;
        }
        if (k == 1)
            break;
        m_gags.push_back(gag);
        m_gagPartCounts.push_back(k - 1);
    }
    m_gagCount = n - 1;
    return TRUE;
}

const MascotGag* CMascotManager::GetGag(int index) const
{
    return index >= 0 && index < int(m_gags.size()) ? &m_gags[size_t(index)] : nullptr;
}

BOOL CMascotManager::Intervene(CScreen* screen, CString topic, int event, int level, int kind, int score)
{
    m_screen = screen;
    // Kinds and events outside the table (the score gauge reports for its game) get no reaction.
    if (kind < 0 || kind >= 13 || event < 0 || event >= 11 || !m_screenTable[kind][event])
        return FALSE;
    const int action = FindAction(event, topic, kind, level, score);
    CArray<CString, CString> speech;
    const CString name = FindAni(screen, topic, action, level, kind, &speech);
    TraceDebug("*** MASCOTTES : strAni = %s\n", static_cast<const char*>(name));
    if (name.IsEmpty())
        return FALSE;

    const BOOL cursorWasVisible = CCursor::IsVisible();
    if (cursorWasVisible)
        CCursor::Hide();
    // Keys pressed before the mascot came do not interrupt it.
    GetAsyncKeyState(VK_ESCAPE);
    GetAsyncKeyState(VK_SPACE);
    BOOL interrupted = FALSE;

    if (EndsWith(name, "anm")) {
        const BOOL transition = action != ACT_COMMENT_GOOD && action != ACT_COMMENT_BAD && action != ACT_BYE;
        interrupted = PlayAni(name, "", transition, 1);
    } else if (EndsWith(name, "wav") || EndsWith(name, "mp3")) {
        PlaySpeech(name, FALSE);
        interrupted = WaitForSpeech();
    } else if (name == "Array") {
        for (int i = 0; i < speech.GetSize() && !interrupted; ++i) {
            // A numbered dialogue may open with an animation.
            if (EndsWith(speech[i], "anm")) {
                interrupted = PlayAni(speech[i], "", FALSE, 1);
            } else {
                PlaySpeech(speech[i], FALSE);
                interrupted = WaitForSpeech();
            }
        }
    }

    if (interrupted)
        StopAllSpeech();
    if (cursorWasVisible)
        CCursor::Show();
    if (s_hooks.startTimers)
        s_hooks.startTimers(screen);
    return TRUE;
}

DWORD* CMascotManager::HelpSlot(const CString& topic, int kind, int level)
{
    if (kind == 3) {
        const int id = GetExerciseId(topic);
        if (level >= 0 && level < 4)
            return &m_helpByGame[id][level];
    } else if (kind == 1) {
        if (g_currentPlace >= 0 && g_currentPlace < 24)
            return &m_helpByPlace[g_currentPlace];
    } else if (kind == 5 && level == 0) {
        return &m_helpKaraokeStudio;
    } else if (kind == 4 && level == 0) {
        return &m_helpLessonStudio;
    }
    return &m_helpByKind[kind >= 0 && kind < 14 ? kind : 0];
}

int CMascotManager::FindAction(int event, CString topic, int kind, int level, int score)
{
    if (event < 0 || event >= 11)
        return NO_ACTION;
    const int* row = m_actionTable[event];
    int count = 0;
    for (int a = 0; a < 10; ++a)
        if (row[a])
            ++count;
    const bool help = row[ACT_HELP], bad = row[ACT_COMMENT_BAD], gag = row[ACT_GAG], diag = row[ACT_DIAG],
               good = row[ACT_COMMENT_GOOD], hi = row[ACT_HI], bye = row[ACT_BYE];
    TraceDebug("*** MASCOTTES *** : FindAction - ");

    if (hi) {
        TraceDebug("ACT_HI\n");
        return ACT_HI;
    }
    if (bye) {
        TraceDebug("ACT_BYE\n");
        return ACT_BYE;
    }

    if (help) {
        DWORD* slot = HelpSlot(topic, kind, level);
        if (*slot == 0 || count == 1) {
            // 0 means "not given yet": a tick count of 0 must not read as that.
            *slot = std::max<DWORD>(GetTickCount(), 1);
            m_runningGag = -1;
            TraceDebug("ACT_HELP\n");
            return ACT_HELP;
        }
        TraceDebug("(ACT_HELP étudié mais écarté) ");
    }

    if (m_runningGag != -1) {
        if (gag) {
            m_counters[ACT_GAG] = 0;
            TraceDebug("ACT_GAG : continuation du gag n°%d\n", m_runningGag);
            return ACT_GAG;
        }
        TraceDebug("(ACT_GAG en cours étudié mais écarté) ");
    }

    if (good || bad) {
        if (score >= 8 && good) {
            if (m_counters[ACT_COMMENT_GOOD] >= 3) {
                m_counters[ACT_COMMENT_GOOD] = 0;
                if (score == 8 || score == 9)
                    m_commentGrade = 3;
                else if (score == 10)
                    m_commentGrade = 4;
                TraceDebug("ACT_COMMENT_GOOD\n");
                return ACT_COMMENT_GOOD;
            }
            ++m_counters[ACT_COMMENT_GOOD];
            TraceDebug("\t+++ compteur ACT_GOOD =%d\n", int(m_counters[ACT_COMMENT_GOOD]));
        }
        if (score != -1 && score <= 3 && bad) {
            if (m_counters[ACT_COMMENT_BAD] >= 3) {
                m_counters[ACT_COMMENT_BAD] = 0;
                if (score == 1)
                    m_commentGrade = 1;
                else if (score == 2 || score == 3)
                    m_commentGrade = 2;
                TraceDebug("ACT_COMMENT_BAD\n");
                return ACT_COMMENT_BAD;
            }
            ++m_counters[ACT_COMMENT_BAD];
            TraceDebug("\t+++ compteur ACT_BAD =%d\n", int(m_counters[ACT_COMMENT_BAD]));
        }
    }

    if (diag) {
        if (m_counters[ACT_DIAG] < 6) {
            ++m_counters[ACT_DIAG];
            TraceDebug("\t+++ compteur ACT_DIAG =%d\n", int(m_counters[ACT_DIAG]));
        } else if (kind == 0) {
            if (FindGlobalDiagnosis()) {
                m_counters[ACT_DIAG] = 0;
                TraceDebug("ACT_DIAG\n");
                return ACT_DIAG;
            }
        } else if (kind == 3 && level < 3) {
            const int place = g_currentPlace;
            const int id = GetExerciseId(topic);
            const int played = g_history.GetPlayCount(place, id, level);
            const int playedAbove = g_history.GetPlayCount(place, id, level + 1);
            const int last = g_history.GetLastScore(place, id, level);
            if (last > 6 && played > 5 && played > 3 * playedAbove) {
                m_targetLevel = level + 1;
                m_counters[ACT_DIAG] = 0;
                TraceDebug("ACT_DIAG\n");
                return ACT_DIAG;
            }
        }
    }

    if (gag && event == EVT_SHOW) {
        if (m_counters[ACT_GAG] >= 4) {
            m_counters[ACT_GAG] = 0;
            TraceDebug("ACT_GAG\n");
            return ACT_GAG;
        }
        ++m_counters[ACT_GAG];
        TraceDebug("\t+++ compteur ACT_GAG =%d\n", int(m_counters[ACT_GAG]));
    }

    TraceDebug("NO_ACTION\n");
    return NO_ACTION;
}

BOOL CMascotManager::FindGlobalDiagnosis()
{
    const int first = g_history.GetFirstPlace();
    const int last = g_history.GetLastPlace();
    const int span = last - first;
    const int places = last - first + 1;
    if (places <= 0)
        return FALSE;

    std::vector<int> placeSums;
    int gameSum[16] = {0};
    int maxPlace = 0, minPlace = 10000, allPlaces = 0, lessonSum = 0, lessonCount = 0;
    for (int p = first; p <= last; ++p) {
        int placeSum = 0;
        for (int id = 1; id <= 15; ++id) {
            const int mark = g_history.GetExerciseScore(p, id);
            placeSum += mark;
            gameSum[id] += mark;
        }
        const int row = p - first;
        if (row >= 0 && row < 9) {
            for (int lesson = 0; lesson < 45; ++lesson) {
                if (g_lessonVideos[row][lesson].IsEmpty())
                    continue;
                const int mark = g_history.GetLessonScore(lesson);
                placeSum += mark;
                lessonSum += mark;
                ++lessonCount;
            }
        }
        placeSums.push_back(placeSum);
        maxPlace = std::max(maxPlace, placeSum);
        minPlace = std::min(minPlace, placeSum);
        allPlaces += placeSum;
    }

    int allGames = 0;
    for (int id = 0; id < 16; ++id)
        allGames += gameSum[id];
    allGames /= 16;
    lessonCount = span > 0 ? lessonCount / span : 0;
    // Fewer lesson videos than places (no lesson list at all, say) give no video score:
    // the video check is left out then.
    const bool haveVideoScore = lessonCount > 0;
    const int videoScore = haveVideoScore ? lessonSum / lessonCount : 0;
    const int globalScore = allPlaces / (lessonCount + 16);

    const int start = RandomInRange(0, 3);
    for (int k = 0; k < 4; ++k) {
        const int check = (start + k) % 4;
        switch (check) {
        case 0:
            if (maxPlace > 50 && maxPlace - minPlace > 3 * minPlace) {
                int position = RandomInRange(0, places - 1);
                for (int step = 0; step < places && placeSums[size_t(position)] != minPlace; ++step)
                    position = (position + 1) % places;
                m_targetPlace = first + position;
                TraceDebug("ACT_DIAG - PLACE : DiagnoIndex=%d, MaxScore=%d, MinScore=%d, Place=%d\n", check,
                           maxPlace, minPlace, m_targetPlace);
                return TRUE;
            }
            break;
        case 1:
            if (haveVideoScore && allGames > 3 * span && allGames > 3 * videoScore) {
                m_targetVideo = TRUE;
                TraceDebug("ACT_DIAG - VIDEO : DiagnoIndex=%d, AllGamesScore=%d, GlobalVideoScore=%d\n", check,
                           allGames, videoScore);
                return TRUE;
            }
            break;
        case 2:
            if (allGames > 3 * span) {
                int maxGame = 0, minGame = 10000;
                for (int id = 0; id < 16; ++id) {
                    maxGame = std::max(maxGame, gameSum[id]);
                    if (gameSum[id] > 0)
                        minGame = std::min(minGame, gameSum[id]);
                }
                if (maxGame > 3 * minGame) {
                    int id = RandomInRange(0, 15);
                    for (int step = 0; step < 16; ++step, id = id % 15 + 1) {
                        if (id != 0 && 3 * gameSum[id] < maxGame) {
                            m_targetGame = id;
                            TraceDebug("ACT_DIAG - GAME : DiagnoIndex=%d, AllGamesScore=%d, MaxGlobalScore=%d, "
                                       "MinGlobalScore=%d, Game=%g, GlobalGameScore[Game]=%d\n",
                                       check, allGames, maxGame, minGame, double(id), gameSum[id]);
                            return TRUE;
                        }
                    }
                }
            }
            break;
        default:
            if (globalScore > 3 * span && g_summaryShowCount == 0) {
                m_targetSummary = TRUE;
                TraceDebug("ACT_DIAG - SUMMARY : DiagnoIndex=%d, GlobalVideoAndGamesScore=%d, Summary=%d\n", check,
                           globalScore, g_summaryShowCount);
                return TRUE;
            }
            break;
        }
    }
    return FALSE;
}

CString CMascotManager::MakeTopic(CString prefix, CString name, int kind)
{
    if (name == "market" && kind == 3)
        name = "MarketGame";
    return prefix + name;
}

CString CMascotManager::FindAni(CScreen*, CString topic, int action, int level, int kind,
                                CArray<CString, CString>* speech)
{
    CString base;
    switch (action) {
    case ACT_HELP: {
        CString helpTopic = topic;
        if (kind == 3 && level != 0)
            helpTopic.Format("%s_Mode%d", static_cast<const char*>(topic), level);
        else if ((kind == 4 || kind == 5) && level == 0)
            helpTopic.Format("%sStudio", static_cast<const char*>(topic));
        base = MakeTopic("Help", helpTopic, kind);
        break;
    }
    case ACT_HI:
        base = "FirstWelcome";
        break;
    case ACT_BYE:
        base = "GoodBye";
        break;
    case ACT_DIAG: {
        CString word;
        if (m_targetGame != -1)
            word = GetExerciseName(m_targetGame);
        if (m_targetLevel == 2)
            word = "understand";
        else if (m_targetLevel == 3)
            word = "speak";
        if (m_targetPlace != -1)
            word = GetPlaceName(m_targetPlace);
        if (m_targetSummary)
            word = "summary";
        if (m_targetVideo)
            word = "video";
        m_targetGame = m_targetPlace = m_targetLevel = -1;
        m_targetSummary = m_targetVideo = FALSE;
        base = "DiagnoGoto" + word;
        break;
    }
    case ACT_COMMENT_GOOD:
        if (m_commentGrade == 3)
            base = "good";
        else if (m_commentGrade == 4)
            base = "verygood";
        m_commentGrade = -1;
        break;
    case ACT_COMMENT_BAD:
        if (m_commentGrade == 1)
            base = "verybad";
        else if (m_commentGrade == 2)
            base = "bad";
        m_commentGrade = -1;
        break;
    case ACT_GAG:
        return FindGagFile();
    default:
        return CString();
    }
    if (base.IsEmpty())
        return CString();
    return FindByName(base, speech);
}

CString CMascotManager::FindGagFile()
{
    const CString language = LanguageSuffix();
    auto file = [&](const CString& name) { return MascotPath(kAnimations, name + language + ".anm"); };
    if (m_runningGag == -1) {
        // No gag in the ini file: there is nothing to play.
        if (m_gags.empty())
            return CString();
        const int g = RandomInRange(0, int(m_gags.size()) - 1);
        if (m_gagPartCounts[size_t(g)] > 1) {
            m_runningGag = g;
            m_gagPart = 1;
        }
        return file(m_gags[size_t(g)].Anm1);
    }
    const size_t g = size_t(m_runningGag);
    if (g >= m_gags.size()) {
        m_runningGag = -1;
        m_gagPart = 0;
        return CString();
    }
    if (m_gagPart == 1) {
        if (m_gagPartCounts[g] > 2) {
            m_gagPart = 2;
        } else {
            m_runningGag = -1;
            m_gagPart = 0;
        }
        return file(m_gags[g].Anm2);
    }
    if (m_gagPart == 2) {
        m_runningGag = -1;
        m_gagPart = 0;
        return file(m_gags[g].Anm3);
    }
    return CString();
}

CString CMascotManager::FindByName(const CString& base, CArray<CString, CString>* speech)
{
    const CString disc = DiscSuffix();
    const CString language = LanguageSuffix();
    CString path;

    // A dialogue: the parts that follow the first, the voices taking turns.
    auto dialogue = [&](const CString& first, CString speaker, const CString& suffix) {
        if (speech) {
            speech->RemoveAll();
            speech->Add(first);
            for (int k = 2;; ++k) {
                speaker = Other(speaker);
                CString part;
                part.Format("%s_%d", static_cast<const char*>(base), k);
                const CString next = Existing(kSpeech, speaker + "_" + part + suffix + language + ".mp3");
                if (next.IsEmpty())
                    break;
                speech->Add(next);
            }
        }
        return CString("Array");
    };

    if (!(path = Existing(kAnimations, base + disc + language + ".anm")).IsEmpty())
        return path;
    if (!(path = Existing(kAnimations, base + kEveryDisc + language + ".anm")).IsEmpty())
        return path;
    for (const char* speaker : {"Pr", "Pe"}) {
        const CString prefix = CString(speaker) + "_" + base;
        if (!(path = Existing(kSpeech, prefix + disc + language + ".mp3")).IsEmpty())
            return path;
        if (!(path = Existing(kSpeech, prefix + kEveryDisc + language + ".mp3")).IsEmpty())
            return path;
        if (!(path = Existing(kSpeech, prefix + "_1" + disc + language + ".mp3")).IsEmpty())
            return dialogue(path, speaker, disc);
        if (!(path = Existing(kSpeech, prefix + "_1" + kEveryDisc + language + ".mp3")).IsEmpty())
            return dialogue(path, speaker, kEveryDisc);
    }
    return FindVariant(base, speech);
}

CString CMascotManager::FindVariant(const CString& base, CArray<CString, CString>* speech)
{
    const CString disc = DiscSuffix();
    const CString language = LanguageSuffix();
    const char* b = base;

    struct Candidate {
        const char* folder;
        const char* speaker;  // empty: an animation
        bool everyDisc;
        bool dialogue;
    };
    static const Candidate kCandidates[12] = {
        {kAnimations, "", false, false}, {kAnimations, "", true, false}, {kSpeech, "Pr", false, false},
        {kSpeech, "Pr", true, false},    {kSpeech, "Pe", false, false},  {kSpeech, "Pe", true, false},
        {kAnimations, "", false, true},  {kAnimations, "", true, true},  {kSpeech, "Pr", false, true},
        {kSpeech, "Pr", true, true},     {kSpeech, "Pe", false, true},   {kSpeech, "Pe", true, true},
    };

    int maxN = 10;
    for (;;) {
        const int k = maxN > 1 ? RandomInRange(1, maxN) : 1;
        for (const Candidate& c : kCandidates) {
            const CString suffix = c.everyDisc ? CString(kEveryDisc) : disc;
            const bool animation = c.speaker[0] == 0;
            CString name;
            name.Format(c.dialogue ? "%s_n%d_1%s%s" : "%s_n%d%s%s", b, k, static_cast<const char*>(suffix),
                        static_cast<const char*>(language));
            name = (animation ? CString() : CString(c.speaker) + "_") + name + (animation ? ".anm" : ".mp3");
            const CString found = Existing(c.folder, name);
            if (found.IsEmpty())
                continue;
            if (!c.dialogue)
                return found;
            if (speech) {
                speech->RemoveAll();
                // A dialogue found as an animation opens with that animation.
                speech->Add(found);
                CString speaker = Other(c.speaker);
                for (int j = 2;; ++j) {
                    CString part;
                    part.Format("%s_%s_n%d_%d%s", static_cast<const char*>(speaker), b, k, j,
                                static_cast<const char*>(suffix));
                    const CString next = Existing(kSpeech, part + language + ".mp3");
                    if (next.IsEmpty())
                        break;
                    speech->Add(next);
                    speaker = Other(speaker);
                }
            }
            return "Array";
        }
        maxN = k - 1;
        if (maxN < 1)
            return CString();
    }
}

BOOL CMascotManager::PlayAni(CString animation, CString speech, BOOL transition, int)
{
    TraceDebug("*** MASCOTTES : PlayAni : %s + speech %s\n", static_cast<const char*>(animation),
               static_cast<const char*>(speech));
    CMascot mascot;
    const int width = GetScreenWidth(), height = GetScreenHeight();
    CRect rect(0, 0, width, height);
    std::unique_ptr<CDirectDrawSurface> saved;
    if (transition && g_pDirectDraw && width > 0 && height > 0) {
        // The transition works on the back buffer: keep the screen's picture to put back.
        CDirectDraw::CreateBackBuffer();
        try {
            saved.reset(new CDirectDrawSurface(width, height, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY,
                                               DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH));
            saved->BltFastRestore(0, 0, GetBackBuffer(), &rect, DDBLTFAST_WAIT);
        } catch (const CDirectXError&) {
            saved.reset();
        }
        if (s_hooks.playTransition)
            s_hooks.playTransition(TRUE);
    }
    StopAllSoundEffects();
    mascot.Play(animation, 0, 0, TRUE, FALSE);
    if (saved) {
        CDirectDraw::SelectBackBuffer();
        GetBackBuffer()->BltFastRestore(0, 0, saved.get(), &rect, DDBLTFAST_WAIT);
        CDirectDraw::UpdateScreenRect(nullptr);
        CDirectDraw::SelectPrimary();
    }
    return mascot.WasInterrupted();
}

void CMascotManager::PlayPrompt(const char* prefix)
{
    PlaySpeech(MascotPath(kSpeech, CString(prefix) + GetLocalLanguage() + ".mp3"), FALSE);
}

void CMascotManager::PlayQuitPrompt()
{
    PlayPrompt("Pr_Quit_CD123_");
}

void CMascotManager::PlayInsertGameDiscPrompt()
{
    PlayPrompt("Pe_InsertGame_CD123_");
}

void CMascotManager::PlayInsertLessonDiscPrompt()
{
    PlayPrompt("Pe_InsertLesson_CD123_");
}
