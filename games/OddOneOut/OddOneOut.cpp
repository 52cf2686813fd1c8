#include "games/OddOneOut/OddOneOut.h"

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/IniReader.h"
#include "content/CurrentPlace.h"
#include "content/Tables.h"
#include "content/Vocabulary.h"
#include "display/Medium.h"
#include "games/OddOneOut/OddOneOutLayout.h"

IMPLEMENT_DYNAMIC(COddOneOut, CGameScreen)

namespace {

const OddOneOutLayout kLayouts[3] = {
    {CPoint(440, 35), CPoint(440, 45), CPoint(720, 596), "DuckPhoto", 7, 6, CPoint(374, 468), CSize(274, 300),
     CRect(435, 477, 585, 627), CSize(150, 150), CPoint(12, 11),
     {CPoint(91, 48), CPoint(91, 236), CPoint(91, 420), CPoint(0, 0)},
     {CPoint(764, 48), CPoint(764, 236), CPoint(764, 420), CPoint(0, 0)}, CRect(296, 256, 446, 406),
     CRect(576, 256, 726, 406)},
    {CPoint(426, 260), CPoint(440, 275), CPoint(905, 658), "anichef", 10, 5, CPoint(289, 455), CSize(240, 314),
     CRect(358, 492, 508, 642), CSize(174, 143), CPoint(0, 0),
     {CPoint(109, 79), CPoint(109, 248), CPoint(109, 415), CPoint(109, 584)},
     {CPoint(721, 79), CPoint(721, 248), CPoint(721, 415), CPoint(721, 584)}, CRect(321, 241, 406, 321),
     CRect(601, 394, 686, 474)},
    {CPoint(445, -8), CPoint(452, 10), CPoint(910, 631), "ArmAni", 4, 3, CPoint(423, 417), CSize(179, 262),
     CRect(448, 482, 594, 628), CSize(146, 146), CPoint(16, 18),
     {CPoint(41, 194), CPoint(238, 199), CPoint(10, 399), CPoint(192, 410)},
     {CPoint(644, 206), CPoint(835, 203), CPoint(664, 425), CPoint(841, 419)}, CRect(127, 17, 273, 163),
     CRect(750, 17, 896, 163)},
};

// A name from the description counts only when it is a plain picture name.
bool IsPlainName(const CString& name)
{
    return !name.IsEmpty() && name.Find('\\') < 0 && name.Find('/') < 0 && name.Find("..") < 0;
}

bool ReadName(CIniReader& ini, const CString& section, const CString& key, CString& out)
{
    return ini.ReadString(section, key, out, "", 1) && IsPlainName(out);
}

}  // namespace

const OddOneOutLayout& GetOddOneOutLayout(int look)
{
    return kLayouts[look >= 1 && look <= 3 ? look - 1 : 0];
}

std::vector<OddOneOutGroup> ReadOddOneOutGroups(CIniReader& ini, CString place)
{
    std::vector<OddOneOutGroup> groups;
    place.MakeLower();
    for (int n = 1;; ++n) {
        CString section, area;
        section.Format("Group#%d", n);
        if (!ini.ReadString(section, "Area", area, "", 1) || area.IsEmpty())
            break;
        if (area != place)
            continue;
        OddOneOutGroup group;
        if (!ReadName(ini, section, "Family1", group.first) || !ReadName(ini, section, "Family2", group.second))
            continue;
        for (int k = 1;; ++k) {
            CString key, word;
            key.Format("BadWord%dPNG", k);
            if (!ini.ReadString(section, key, word, "", 1) || word.IsEmpty())
                break;
            group.badWords.push_back(word);
        }
        for (int k = 1;; ++k) {
            CString key, family;
            key.Format("BadFamily%dPNG", k);
            if (!ini.ReadString(section, key, family, "", 1) || family.IsEmpty())
                break;
            group.badFamilies.push_back(family);
        }
        groups.push_back(group);
    }
    return groups;
}

CArray<CString, CString> UsableWords(const CString& family, const std::vector<CString>& bad)
{
    CArray<CString, CString> words, usable;
    g_vocabulary.GetFamilyWords(family, words);
    for (INT_PTR i = 0; i < words.GetSize(); ++i) {
        CString lower = words[i];
        lower.MakeLower();
        BOOL skip = !g_vocabulary.ImageExists(words[i]);
        for (const CString& b : bad)
            skip = skip || b == lower;
        for (INT_PTR k = 0; k < usable.GetSize() && !skip; ++k)
            skip = usable[k] == words[i];
        if (!skip)
            usable.Add(words[i]);
    }
    return usable;
}

COddOneOut::COddOneOut(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name, 0),
      m_nGroup(-1),
      m_nCurrentPicture(0),
      m_nPlacedCount(0),
      m_nGoodCount(0),
      m_nLook(GetCourseLevel()),
      m_nWorld(GetCurrentWorld())
{
    m_bBusy = TRUE;
    m_bAlarmWhileStarting = TRUE;
}

COddOneOut::~COddOneOut()
{
    for (CAnimation* animation : {m_pTireLeft.get(), m_pTireRight.get(), m_dustbin.GetAnimation()})
        if (animation)
            RemoveAnimation(animation);
}

void COddOneOut::OnChar(UINT, UINT, UINT)
{
}

BOOL COddOneOut::ReadDescription()
{
    CIniReader ini(GetDescriptionPath());
    if (!ReadGameTime(ini))
        return FALSE;
    const int frames = m_nWorld == 1 ? 3 : 4;
    // Only groups that can fill their columns: two pictured families, each with enough
    // words it may show.
    m_groups.clear();
    for (OddOneOutGroup& group : ReadOddOneOutGroups(ini, GetPlaceName(g_currentPlace))) {
        if (!g_vocabulary.ImageExists(group.first) || !g_vocabulary.ImageExists(group.second) ||
            UsableWords(group.first, group.badWords).GetSize() < frames ||
            UsableWords(group.second, group.badWords).GetSize() < frames)
            continue;
        m_groups.push_back(group);
    }
    return TRUE;
}

BOOL COddOneOut::Load()
{
    if (!ReadDescription())
        return FALSE;
    const OddOneOutLayout& layout = GetOddOneOutLayout(m_nLook);
    const CString own = GetScreenPath("##", "");
    LoadListenImage(layout.listen.x, layout.listen.y);
    m_robotButton.Create(this, GetDataPath(AREA_COMMON, "##", ""), "BtnRobotDef", layout.robot.x, layout.robot.y,
                         NextButtonId(), 3, 0, FALSE);
    m_dustbin.Create(this, own, "Trash", layout.dustbin.x, layout.dustbin.y, 4, 1, 3, NextButtonId(), 2, 0, nullptr);
    m_dustbin.SetScript("*(1,2(2)), P3");
    m_dustbin.SetClickSound(GetScreenPath("_Sound", "DustbinClose"));
    m_dustbin.SetHoverSound(GetScreenPath("_Sound", "DustbinOpen"), FALSE);
    if (m_dustbin.GetAnimation())
        AddAnimation(m_dustbin.GetAnimation());
    if (m_nWorld == 3) {
        m_smilePicture.Load(GetScreenPath("_Image", "Smile"), 485, 408, 2, true, 1, 1, 1);
        m_eyesPicture.Load(GetScreenPath("_Image", "Eyes"), 480, 382, 2, true, 1, 1, 1);
    }
    if (!m_presenterPicture.Load(GetScreenPath("_Image", layout.presenter), layout.presenterAt.x,
                                 layout.presenterAt.y, 2, true, layout.presenterImages, 1, 1))
        return FALSE;
    m_presenterRect = CRect(layout.presenterAt, layout.presenterSize);
    CMedium::ScaleRect(&m_presenterRect);
    m_showSlot = layout.showSlot;
    CMedium::ScaleRect(&m_showSlot);

    const int frames = m_nWorld == 1 ? 3 : 4;
    m_leftSlots.clear();
    m_rightSlots.clear();
    m_leftFrames.clear();
    m_rightFrames.clear();
    for (int column = 0; column < 2; ++column) {
        const CPoint* at = column == 0 ? layout.left : layout.right;
        auto& slots = column == 0 ? m_leftSlots : m_rightSlots;
        for (int k = 0; k < frames; ++k) {
            CRect slot(CPoint(at[k].x + layout.slotOffset.x, at[k].y + layout.slotOffset.y), layout.slot);
            CMedium::ScaleRect(&slot);
            slots.push_back(slot);
        }
    }
    for (int column = 0; column < 2; ++column) {
        const CPoint* at = column == 0 ? layout.left : layout.right;
        auto& buttons = column == 0 ? m_leftFrames : m_rightFrames;
        for (int k = 0; k < frames; ++k) {
            buttons.push_back(std::make_unique<CImageButton>());
            buttons.back()->Create(this, own, "Frame", at[k].x, at[k].y, NextButtonId(), 4, 0, FALSE);
            if (k < 3)
                buttons.back()->EnableClickSound(FALSE);
        }
    }
    for (CImageButton* area : {&m_firstFamilyArea, &m_secondFamilyArea}) {
        const CRect& rect = area == &m_firstFamilyArea ? layout.firstArea : layout.secondArea;
        area->CreateArea(this, rect.Width(), rect.Height(), rect.left, rect.top, NextButtonId());
        area->EnableClickSound(FALSE);
    }
    if (m_nWorld == 2) {
        const struct {
            std::unique_ptr<CAnimation>* animation;
            const char* name;
            int x, frames;
            const char* script;
        } city[] = {{&m_pBasculeLeft, "anibascule1", 65, 8, "1-8"},
                    {&m_pBasculeRight, "anibascule2", 719, 8, "1-8"},
                    {&m_pTireLeft, "anitire1", 285, 12, "*(12,11,10,9,8,7,6,5,4,3,2,1)"},
                    {&m_pTireRight, "anitire2", 572, 12, "*(12,11,10,9,8,7,6,5,4,3,2,1)"}};
        for (const auto& c : city) {
            c.animation->reset(new CAnimation(GetScreenPath("_Image", c.name), c.x, 19, c.frames, 1, 7, 2));
            (*c.animation)->SetScript(c.script);
        }
        AddAnimation(m_pTireLeft.get());
        AddAnimation(m_pTireRight.get());
    }

    CArray<CString, CString> families;
    if (!g_vocabulary.GetPlaceFamilies(g_currentPlace, families, TRUE) || families.GetSize() == 0)
        return FALSE;
    m_familyBag.Clear();
    for (INT_PTR i = 0; i < families.GetSize(); ++i)
        m_familyBag.Add(families[i]);
    UpdateSubLevel();
    NewRound();
    // No group of the place can fill its two columns: no round can be played.
    if (m_roundPictures.empty())
        return FALSE;
    m_bBusy = FALSE;
    return TRUE;
}

BOOL COddOneOut::UnloadSpecific()
{
    m_pFirstFamilyPicture.reset();
    m_pSecondFamilyPicture.reset();
    m_leftFrames.clear();
    m_rightFrames.clear();
    m_groups.clear();
    return TRUE;
}

void COddOneOut::DrawSpecific()
{
    for (auto* frames : {&m_leftFrames, &m_rightFrames})
        for (auto& frame : *frames)
            frame->DrawOffscreen();
    if (HasOddFamily())
        m_dustbin.DrawOffscreen();
    if (m_level == 2)
        m_robotButton.DrawOffscreen();
    if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
    m_presenterPicture.Draw(-1, -1, 0);
    for (CAnimation* tire : {m_pTireRight.get(), m_pTireLeft.get()})
        if (tire)
            tire->Draw(-1);
}

void COddOneOut::Pause()
{
    CScreen::Pause();
    m_firstFamilyArea.Deactivate();
    m_secondFamilyArea.Deactivate();
    m_robotButton.Deactivate();
    m_dustbin.Erase();
    m_dustbin.Deactivate();
    for (auto* frames : {&m_leftFrames, &m_rightFrames})
        for (auto& frame : *frames) {
            frame->Deactivate();
            frame->SetState(0, FALSE);
        }
}

void COddOneOut::Resume()
{
    CScreen::Resume();
    for (auto* frames : {&m_leftFrames, &m_rightFrames})
        for (auto& frame : *frames)
            frame->Activate();
    if (HasOddFamily())
        m_dustbin.Activate();
    m_firstFamilyArea.Activate();
    m_secondFamilyArea.Activate();
    if (m_level == 2)
        m_robotButton.Activate();
}
