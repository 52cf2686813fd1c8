#include "games/Dictation/Dictation.h"

#include "app/services/DataPath.h"
#include "app/services/IniReader.h"
#include "content/CurrentPlace.h"
#include "content/Tables.h"
#include "content/Vocabulary.h"
#include "display/Animation.h"
#include "display/Medium.h"

IMPLEMENT_DYNAMIC(CDictation, CGameScreen)

namespace {

// A value counts only when it is not empty; sentence keys keep their case.
bool ReadPresent(CIniReader& ini, const CString& section, const CString& key, CString& out)
{
    return ini.ReadString(section, key, out, "", 0) && !out.IsEmpty();
}

// Positions of the layout, design units.
const CRect kShutterRect(166, 80, 166 + 463, 80 + 230);
const CPoint kLights[kDictationLines] = {{551, 380}, {603, 380}, {654, 380}};
const int kModelTop = 95;
const int kAnswerTop = 499;
const int kLineStep = 66;

}  // namespace

CString GetDictationAccentSuffix(int accent)
{
    if (accent == 0)
        return "uk";
    if (accent == 1)
        return "US";
    return "";
}

BOOL ReadDictations(CIniReader& ini, CString place, CString accentSuffix,
                    std::vector<std::unique_ptr<CDictationText>>& out)
{
    for (int n = 1;; ++n) {
        CString section;
        section.Format("Dictation#%d", n);
        CString area;
        if (!ini.ReadString(section, "Area", area, "", 1) || area.IsEmpty())
            break;
        if (area != place)
            continue;
        int difficulty = 0;
        if (!ini.ReadInt(section, "Difficulty", difficulty, 0))
            break;
        std::unique_ptr<CDictationText> dictation(new CDictationText);
        dictation->nDifficulty = difficulty;
        for (int m = 1;; ++m) {
            CString key, text;
            key.Format("Sentence#%d_Text1%s", m, static_cast<LPCSTR>(accentSuffix));
            if (!ReadPresent(ini, section, key, text))
                break;
            std::unique_ptr<CDictationSentence> sentence(new CDictationSentence);
            const char* zero = n < 10 ? "0" : "";
            sentence->strSound.Format("D%s%ds%d_%s", zero, n, m, static_cast<LPCSTR>(accentSuffix));
            sentence->strSlowSound.Format("D%s%ds%d_slow_%s", zero, n, m, static_cast<LPCSTR>(accentSuffix));
            for (int k = 1;; ++k) {
                key.Format("Sentence#%d_Text%d%s", m, k, static_cast<LPCSTR>(accentSuffix));
                if (!ReadPresent(ini, section, key, text))
                    break;
                sentence->texts.Add(text);
            }
            dictation->sentences.push_back(std::move(sentence));
        }
        // A round shows and asks three sentences: a shorter dictation cannot be played.
        if (dictation->sentences.size() < size_t(kDictationLines))
            continue;
        out.push_back(std::move(dictation));
    }
    return out.empty() ? FALSE : TRUE;
}

BOOL IsRightAnswer(const CDictationSentence& sentence, CString typed)
{
    for (INT_PTR i = 0; i < sentence.texts.GetSize(); ++i) {
        if (sentence.texts[i] == typed)
            return TRUE;
    }
    return FALSE;
}

CDictationText* ChooseDictation(CRandomDraw<CDictationText*>& draw, const CDictationText* previous, int subLevel)
{
    const bool easyOnly = subLevel == 1;
    // The draw may hold one usable dictation only: then it may come again, and at worst
    // one of another difficulty.
    return draw.DrawPreferred(previous,
                              [easyOnly](const CDictationText* d) { return !easyOnly || d->nDifficulty == 1; });
}

CDictation::CDictation(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name),
      m_pCurrent(nullptr),
      m_pPrevious(nullptr),
      m_nLine(0),
      m_bTyping(FALSE),
      m_rectShutter(kShutterRect),
      m_ptShutter(0, 0),
      m_bShutterClosed(TRUE)
{
    m_bAlarmWhileStarting = TRUE;
    for (int i = 0; i < kDictationLines; ++i)
        m_ptLights[i] = kLights[i];
}

CDictation::~CDictation()
{
    for (auto& animation : m_gameAnimations) {
        if (animation)
            RemoveAnimation(animation.get());
    }
}

BOOL CDictation::ReadDescription()
{
    CIniReader ini(GetDescriptionPath());
    if (!ReadGameTime(ini))
        return FALSE;
    m_dictations.clear();
    m_bagDictations.Clear();
    if (!ReadDictations(ini, GetPlaceName(g_currentPlace), GetDictationAccentSuffix(g_vocabulary.GetAccent()),
                        m_dictations))
        return FALSE;
    for (auto& dictation : m_dictations)
        m_bagDictations.Add(dictation.get());
    return TRUE;
}

BOOL CDictation::Load()
{
    if (!ReadDescription())
        return FALSE;
    const CString own = GetScreenPath("##", "");
    m_imgLights.Load(GetScreenPath("_Image", "Lights"), 0, 0, 2, true, 2, 2, 1);
    m_imgLights.ForgetBackground();
    m_imgShutter.Load(GetScreenPath("_Image", "Shutter"), 0, 0, 2, false, 1, 1, 1);

    m_btnShutterArea.CreateArea(this, m_rectShutter.Width(), m_rectShutter.Height(), m_rectShutter.left,
                                m_rectShutter.top, NextButtonId());
    m_btnReturn.Create(this, own, "BtnReturn", 891, 455, NextButtonId(), 3, 0, FALSE);

    struct AnimationPlace {
        const char* name;
        int x, y, frames;
        const char* script;
    };
    static const AnimationPlace kAnimations[3] = {
        {"Ani1", 890, 334, 8, nullptr}, {"Ani2", 683, 0, 8, nullptr}, {"BombFlame", 245, 735, 3, "*(1-3)"}};
    for (int i = 0; i < 3; ++i) {
        const AnimationPlace& a = kAnimations[i];
        m_gameAnimations[i].reset(
            new CAnimation(GetScreenPath("_Image", a.name), a.x, a.y, a.frames, 1, 10, 2, TRUE, TRUE));
        if (a.script)
            m_gameAnimations[i]->SetScript(a.script);
        AddAnimation(m_gameAnimations[i].get());
    }

    for (int i = 0; i < kDictationLines; ++i)
        m_modelLines[i].reset(new CEditButton(this, own, "Band", 176, kModelTop + kLineStep * i, NextButtonId(), 1,
                                              0, 10, 5));
    for (int i = 0; i < kDictationLines; ++i)
        m_answerLines[i].reset(new CEditButton(this, own, "Band", 437, kAnswerTop + kLineStep * i, NextButtonId(),
                                               1, 0, 10, 5));
    m_btnRobot.Create(this, GetDataPath(AREA_COMMON, "##", ""), "BtnRobotDef", 16, 53, NextButtonId(), 3, 0, FALSE);

    // The listening picture is one frame per row, as every game has it.
    LoadListenImage(14, 49);
    CRect listen(14, 49, 14 + 110, 49 + 108);
    CMedium::ScaleRect(&listen);
    m_listenImage.FitToRect(listen);

    UpdateSubLevel();
    NewRound();
    m_bBusy = FALSE;
    return TRUE;
}
