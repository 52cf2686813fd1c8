#include "games/MagicSpell/MagicSpell.h"

#include <algorithm>

#include "Communs/Classes/FileHelpers.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/IniReader.h"
#include "content/CourseLevel.h"
#include "content/CurrentPlace.h"
#include "content/Tables.h"
#include "content/Vocabulary.h"
#include "display/Animation.h"
#include "display/Medium.h"
#include "media/CtrlStoringFile.h"

IMPLEMENT_DYNAMIC(CMagicSpell, CGameScreen)

namespace {

// An empty value counts as absent.
bool ReadPresent(CIniReader& ini, const CString& section, const CString& key, CString& out, int caseMode)
{
    return ini.ReadString(section, key, out, "", caseMode) && !out.IsEmpty();
}

void ReadNumbered(CIniReader& ini, const char* section, const char* key, CStringArray& out, const CString& suffix)
{
    for (int n = 1;; ++n) {
        CString name, value;
        name.Format("%s%d", key, n);
        if (!ReadPresent(ini, section, name, value, 0))
            break;
        out.Add(value + suffix);
    }
}

// The word box by the profile's LEVEL 1..3, design units.
const CSize kWordBoxes[3] = {CSize(100, 100), CSize(110, 102), CSize(92, 92)};
const CPoint kBubblePoints[3] = {CPoint(830, 390), CPoint(780, 270), CPoint(650, 50)};

}  // namespace

CArray<CString, CString> DistinctWords(const CMagicSpellGroup& group)
{
    CArray<CString, CString> distinct;
    for (INT_PTR i = 0; i < group.words.GetSize(); ++i) {
        bool seen = false;
        for (INT_PTR j = 0; j < distinct.GetSize() && !seen; ++j)
            seen = distinct[j] == group.words[i];
        if (!seen)
            distinct.Add(group.words[i]);
    }
    return distinct;
}

void ReadMagicSpellDescription(CIniReader& ini, CString place, int accent, CMagicSpellDescription& out)
{
    ReadNumbered(ini, "Sentences", "Sentence", out.sentences, "");
    ReadNumbered(ini, "Questions", "Question", out.questions, "");
    ReadNumbered(ini, "Replies", "Reply", out.replies, accent == 0 ? "_UK" : (accent == 1 ? "_US" : ""));
    for (int g = 1;; ++g) {
        CString section, area;
        section.Format("Group#%d", g);
        if (!ReadPresent(ini, section, "Area", area, 1))
            break;
        if (area != place)
            continue;
        CMagicSpellGroup group;
        for (int w = 1;; ++w) {
            CString key, word, plural;
            key.Format("Word#%dPNG", w);
            if (!ReadPresent(ini, section, key, word, 1))
                break;
            key.Format("Word#%dPluriel", w);
            ReadPresent(ini, section, key, plural, 1);
            group.words.Add(word);
            group.plurals.Add(plural);
        }
        out.groups.push_back(group);
    }
}

bool CanMakeMagicSpellRounds(const CMagicSpellDescription& description, int world)
{
    // Anything less leaves a monster without its words or a round without its monsters.
    const int kinds = magicspell::KindCountFor(world);
    if (description.sentences.GetSize() < kinds || description.questions.GetSize() < kinds ||
        description.replies.GetSize() < kinds)
        return false;
    return ChooseMagicSpellGroup(description, magicspell::MonsterCountFor(world, 3), -1) >= 0;
}

int ChooseMagicSpellGroup(const CMagicSpellDescription& description, int monsters, int previous)
{
    std::vector<int> usable;
    for (int g = 0; g < int(description.groups.size()); ++g) {
        if (DistinctWords(description.groups[size_t(g)]).GetSize() >= monsters)
            usable.push_back(g);
    }
    if (usable.empty())
        return -1;
    if (usable.size() > 1)
        usable.erase(std::remove(usable.begin(), usable.end(), previous), usable.end());
    return usable[size_t(rand() % int(usable.size()))];
}

namespace magicspell {

int SlotCountFor(int world)
{
    return world == 3 ? 7 : (world == 2 ? 6 : 4);
}

int KindCountFor(int world)
{
    return world == 3 ? 4 : (world == 2 ? 3 : 2);
}

int MonsterCountFor(int world, int subLevel)
{
    if (world == 3)
        return 2 * subLevel + 1;
    if (world == 2)
        return subLevel + 2;
    return subLevel == 1 ? 3 : 4;
}

}  // namespace magicspell

CMagicSpell::CMagicSpell(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name),
      m_nWorld(GetCurrentWorld()),
      m_nLook(1),
      m_synthesisFormat{},
      m_bToolTipShown(FALSE),
      m_nSlotCount(0),
      m_nCurrentMonster(-1),
      m_nMonsterCount(0),
      m_nKindCount(0),
      m_nLastKindDrawn(0),
      m_nClickedKind(-1),
      m_nServedCount(0),
      m_nPreviousKind(-1),
      m_nPreviousGroup(-1),
      m_bIntroPlayed(false)
{
    if (m_nWorld < 1 || m_nWorld > 3)
        m_nWorld = 1;
    const int look = GetCourseLevel();
    m_nLook = look >= 1 && look <= 3 ? look : 1;
    m_synthesisFormat.wFormatTag = 1;
    m_synthesisFormat.nChannels = 1;
    m_synthesisFormat.nSamplesPerSec = magicspell::kRate;
    m_synthesisFormat.nAvgBytesPerSec = 2 * magicspell::kRate;
    m_synthesisFormat.nBlockAlign = 2;
    m_synthesisPath = GetRecordingsFolder() + "\\MagicSpellSynthese.wav";
    if (FileExists(m_synthesisPath)) {
        // A leftover of an earlier game; it may have been left read-only.
        const DWORD attributes = GetFileAttributesA(m_synthesisPath);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesA(m_synthesisPath, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
        DeleteSynthesisFile();
    }
    m_nGameTime = 1;
    for (int i = 0; i < 7; ++i) {
        m_askedMarks[i] = -1;
        m_monsterKinds[i] = 0;
        m_slotStates[i] = SLOT_WHOLE;
    }
}

CMagicSpell::~CMagicSpell()
{
    DeleteSynthesisFile();
    if (m_pSympaAnimation)
        RemoveAnimation(m_pSympaAnimation.get());
}

void CMagicSpell::DeleteSynthesisFile()
{
    if (!FileExists(m_synthesisPath))
        return;
    CCtrlStoringFile().SubtractStoredSize(GetFileLength(m_synthesisPath));
    DeleteFileA(m_synthesisPath);
}

void CMagicSpell::OnChar(UINT, UINT, UINT)
{
}

BOOL CMagicSpell::UnloadSpecific()
{
    return TRUE;
}

void CMagicSpell::ReadDescription()
{
    CIniReader ini(GetDescriptionPath());
    ReadGameTime(ini);
    m_description = CMagicSpellDescription();
    ReadMagicSpellDescription(ini, GetPlaceName(g_currentPlace), g_vocabulary.GetAccent(), m_description);
}

BOOL CMagicSpell::Load()
{
    ReadDescription();
    if (!CanMakeMagicSpellRounds(m_description, m_nWorld))
        return FALSE;
    const int look = m_nLook - 1;
    m_bubbleImage.Load(GetScreenPath("_Image", "Bubble"), kBubblePoints[look].x, kBubblePoints[look].y, 2, true, 1,
                       1, 1);
    m_questionMarkImage.Load(GetScreenPath("_Image", "QuestionMark"), 0, 0, 2, false, 1, 1, 1);
    m_toolTipImage.Load(GetScreenPath("_Image", "ToolTip"), 0, 0, 2, true, 1, 1, 1);
    bool built = false;
    if (m_nWorld == 3)
        built = LoadWorldScenery();
    else if (m_nWorld == 2)
        built = LoadCityScenery();
    else
        built = LoadHomeScenery();
    if (!built)
        return FALSE;
    LoadRobotAndListening();
    UpdateSubLevel();
    NewRound();
    m_bBusy = FALSE;
    m_nPreviousGroup = -1;
    return TRUE;
}

void CMagicSpell::NewRound()
{
    ResetRound();
    ArmCountdown();
    ChooseWords();
}

void CMagicSpell::DeleteWordPictures()
{
    m_monsterPictures.clear();
    m_wordPictures.clear();
}

void CMagicSpell::ChooseWords()
{
    m_nMonsterCount = magicspell::MonsterCountFor(m_nWorld, m_subLevel);
    // Load made sure a group fills the largest round.
    const int r = ChooseMagicSpellGroup(m_description, m_nMonsterCount, m_nPreviousGroup);
    const CMagicSpellGroup& group = m_description.groups[size_t(r)];
    // Drawn among the distinct names: a group that lists a picture twice gives it once.
    CArray<CString, CString> picked;
    g_vocabulary.PickWords(DistinctWords(group), m_nMonsterCount, m_level, picked, 1, 4, 2);
    m_nPreviousGroup = r;
    for (int i = 0; i < m_nMonsterCount; ++i) {
        const CString name = picked[i];
        m_wordKeys[i] = name;
        m_englishNames[i] = g_vocabulary.GetEnglishName(name);
        m_articles[i] = g_vocabulary.GetArticle(name);
        m_plurals[i] = "";
        for (INT_PTR j = 0; j < group.words.GetSize(); ++j) {
            if (group.words[j] == name) {
                m_plurals[i] = group.plurals[j];
                break;
            }
        }
        m_slotStates[i] = SLOT_WHOLE;
    }
    DeleteWordPictures();
    CRect box(CPoint(0, 0), kWordBoxes[m_nLook - 1]);
    CMedium::ScaleRect(&box);
    for (int i = 0; i < m_nMonsterCount; ++i) {
        m_wordPoints[i] = m_slotPoints[i];
        m_monsterPoints[i] = m_monsterHomePoints[i];
        const CString file = CMedium::MakeMainPath(g_vocabulary.GetImagePath(m_wordKeys[i]));
        // A word picture that does not open keeps its place in the round and draws nothing.
        std::unique_ptr<CImage> first(new CImage);
        first->Load(file, 0, 0, 2, false, 1, 1, 1);
        first->FitToRect(box);
        CPoint anchor = m_monsterPoints[i];
        if (m_nWorld == 3)
            anchor += CPoint(4, 4);
        CMedium::ScalePoint(&anchor);
        CPoint at(anchor.x + (box.Width() - first->GetWidth(true)) / 2,
                  anchor.y + (box.Height() - first->GetHeight(true)) / 2);
        first->SetPosition(at.x, at.y, true, true);
        m_monsterPoints[i] = first->GetPosition(false);
        m_monsterPictures.push_back(std::move(first));

        std::unique_ptr<CImage> second(new CImage);
        second->Load(file, 0, 0, 2, true, 1, 1, 1);
        second->FitToRect(box);
        CPoint start = m_wordPoints[i];
        CMedium::ScalePoint(&start);
        at = CPoint(start.x + (box.Width() - second->GetWidth(true)) / 2,
                    start.y + (box.Height() - second->GetHeight(true)) / 2);
        second->SetPosition(at.x, at.y, true, true);
        m_wordPoints[i] = at;
        m_wordPictures.push_back(std::move(second));
    }
    m_bIntroPlayed = false;
}
