#include "app/services/DataPath.h"
#include "display/Animation.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "games/MagicSpell/MagicSpell.h"

namespace {

struct KindPlace {
    const char* strip;
    int frames;
    CPoint stripAt;
    CRect button;
    CPoint origin;
};

const KindPlace kWorldKinds[4] = {
    {"animonstre", 13, CPoint(52, 416), CRect(40, 392, 169, 562), CPoint(131, 529)},
    {"animoumoute", 6, CPoint(112, 236), CRect(107, 216, 243, 338), CPoint(135, 527)},
    {"aniglue", 6, CPoint(263, 392), CRect(276, 289, 449, 562), CPoint(323, 527)},
    {"anipieuvre", 6, CPoint(434, 418), CRect(510, 417, 726, 562), CPoint(533, 527)},
};
const KindPlace kCityKinds[3] = {
    {"anidragon", 10, CPoint(5, 408), CRect(0, 462, 50, 567), CPoint(58, 422)},
    {"aniglups", 7, CPoint(297, 437), CRect(276, 658, 571, 767), CPoint(349, 437)},
    {"anispider", 16, CPoint(0, 0), CRect(460, 0, 660, 50), CPoint(673, 182)},
};
const KindPlace kHomeKinds[2] = {
    {"spider", 8, CPoint(89, 0), CRect(88, 37, 251, 252), CPoint(18, 145)},
    {"snake", 7, CPoint(773, 0), CRect(790, 0, 1023, 290), CPoint(732, 172)},
};
const CSize kCityKindSizes[3] = {CSize(211, 205), CSize(277, 320), CSize(358, 361)};

const CPoint kWorldSlots[7] = {{208, 87}, {325, 23}, {350, 134}, {484, 37}, {528, 215}, {631, 33}, {643, 149}};
const CPoint kCitySlots[6] = {{8, 182}, {178, 182}, {347, 182}, {515, 182}, {681, 182}, {851, 182}};
const CPoint kCityHomes[6] = {{39, 280}, {209, 280}, {378, 280}, {546, 280}, {712, 280}, {882, 280}};
const CPoint kCityChains[6] = {{-86, 0}, {84, 0}, {251, 0}, {420, 0}, {587, 0}, {757, 0}};
const CPoint kHomeSlots[4] = {{180, 402}, {369, 430}, {547, 427}, {725, 398}};
const CRect kBalloonRects[4] = {CRect(180, 400, 342, 631), CRect(364, 427, 532, 636), CRect(545, 425, 710, 695),
                                CRect(718, 391, 886, 718)};

// Robot button and listening picture by world 1..3.
const CRect kRobotRects[3] = {CRect(CPoint(17, 335), CSize(135, 135)), CRect(CPoint(51, 12), CSize(160, 160)),
                              CRect(CPoint(20, 30), CSize(100, 100))};
const CPoint kListenAt[3] = {CPoint(11, 321), CPoint(56, 19), CPoint(10, 10)};

}  // namespace

bool CMagicSpell::OpenInto(std::vector<std::unique_ptr<CImage>>& list, const char* name, CPoint at, int frames,
                           bool saveBackground)
{
    std::unique_ptr<CImage> picture(new CImage);
    if (!picture->Load(GetScreenPath("_Image", name), at.x, at.y, 2, saveBackground, frames, 1, 1))
        return false;
    list.push_back(std::move(picture));
    return true;
}

void CMagicSpell::CreateKindButton(const CRect& designRect)
{
    std::unique_ptr<CImageButton> button(new CImageButton);
    button->CreateArea(this, designRect.Width(), designRect.Height(), designRect.left, designRect.top,
                       NextButtonId());
    m_kindButtons.push_back(std::move(button));
}

bool CMagicSpell::LoadWorldScenery()
{
    m_nSlotCount = 7;
    m_nKindCount = 4;
    m_elfFaceImage.Load(GetScreenPath("_Image", "LutinFace"), 796, 60, 2, true, 1, 1, 1);
    m_elfProfileImage.Load(GetScreenPath("_Image", "LutinProfil"), 786, 60, 2, true, 1, 1, 1);
    m_guideRect = CRect(784, 162, 942, 396);
    m_guideButton.CreateArea(this, m_guideRect.Width(), m_guideRect.Height(), m_guideRect.left, m_guideRect.top,
                             NextButtonId());
    CMedium::ScaleRect(&m_guideRect);
    for (int s = 0; s < m_nSlotCount; ++s) {
        m_slotPoints[s] = kWorldSlots[s];
        m_monsterHomePoints[s] = kWorldSlots[s];
        if (!OpenInto(m_cubeImages, "Cube", kWorldSlots[s], 1, true) ||
            !OpenInto(m_slotPictures, "Cube_enfonce", kWorldSlots[s], 1, false))
            return false;
    }
    for (int k = 0; k < m_nKindCount; ++k) {
        m_kindOrigins[k] = kWorldKinds[k].origin;
        m_kindStripPoints[k] = kWorldKinds[k].stripAt;
        if (!OpenInto(m_kindStrips, kWorldKinds[k].strip, kWorldKinds[k].stripAt, kWorldKinds[k].frames, true))
            return false;
    }
    for (int k = 0; k < m_nKindCount; ++k)
        CreateKindButton(kWorldKinds[k].button);
    return true;
}

bool CMagicSpell::LoadCityScenery()
{
    m_nSlotCount = 6;
    m_nKindCount = 3;
    m_traceImage.Load(GetScreenPath("_Image", "Trace"), 560, 0, 2, true, 1, 1, 1);
    m_chainImage.Load(GetScreenPath("_Image", "Chain"), 0, 0, 2, true, 1, 1, 1);
    m_boxImage.Load(GetScreenPath("_Image", "Box"), 0, 0, 2, true, 1, 1, 1);
    for (int s = 0; s < m_nSlotCount; ++s) {
        m_slotPoints[s] = kCitySlots[s];
        m_monsterHomePoints[s] = kCityHomes[s];
        m_chainPoints[s] = kCityChains[s];
    }
    for (int k = 0; k < m_nKindCount; ++k)
        m_kindOrigins[k] = kCityKinds[k].origin;
    for (int s = 0; s < m_nSlotCount; ++s) {
        if (!OpenInto(m_slotPictures, "ChainBox", kCitySlots[s], 1, true))
            return false;
    }
    for (int k = 0; k < m_nKindCount; ++k) {
        m_kindStripPoints[k] = kCityKinds[k].stripAt;
        if (!OpenInto(m_kindStrips, kCityKinds[k].strip, kCityKinds[k].stripAt, kCityKinds[k].frames, true))
            return false;
        m_kindRects[k] = CRect(kCityKinds[k].stripAt, kCityKindSizes[k]);
        CMedium::ScaleRect(&m_kindRects[k]);
    }
    for (int k = 0; k < m_nKindCount; ++k)
        CreateKindButton(kCityKinds[k].button);
    m_pSympaAnimation.reset(new CAnimation(GetScreenPath("_Image", "AniSympa"), 867, 447, 5, 1, 5, 2, 1, 1));
    AddAnimation(m_pSympaAnimation.get());
    m_guideRect = CRect(866, 450, 980, 650);
    m_guideButton.CreateArea(this, m_guideRect.Width(), m_guideRect.Height(), m_guideRect.left, m_guideRect.top,
                             NextButtonId());
    CMedium::ScaleRect(&m_guideRect);
    return true;
}

bool CMagicSpell::LoadHomeScenery()
{
    m_nSlotCount = 4;
    m_nKindCount = 2;
    m_clownImage.Load(GetScreenPath("_Image", "Clown"), 862, 540, 2, true, 3, 1, 1);
    const CRect screen(0, 0, GetScreenWidth(), GetScreenHeight());
    const CRect clown = m_clownImage.GetRect(true);
    m_guideRect.IntersectRect(&clown, &screen);
    CRect design = m_guideRect;
    CMedium::UnscaleRect(&design);
    m_guideButton.CreateArea(this, design.Width(), design.Height(), design.left, design.top, NextButtonId());
    m_blowBalloonImage.Load(GetScreenPath("_Image", "BlowBaloon"), 732, 172, 2, true, 4, 1, 1);
    for (int s = 0; s < m_nSlotCount; ++s) {
        m_slotPoints[s] = kHomeSlots[s];
        m_monsterHomePoints[s] = kHomeSlots[s] + CPoint(30, 30);
    }
    for (int k = 0; k < m_nKindCount; ++k)
        m_kindOrigins[k] = kHomeKinds[k].origin;
    for (int s = 0; s < m_nSlotCount; ++s) {
        CString name;
        name.Format("Baloon%d", s + 1);
        if (!OpenInto(m_slotPictures, name, kHomeSlots[s], 3, true))
            return false;
    }
    for (int s = 0; s < 4; ++s) {
        m_balloonRects[s] = kBalloonRects[s];
        CMedium::ScaleRect(&m_balloonRects[s]);
    }
    for (int k = 0; k < m_nKindCount; ++k) {
        m_kindStripPoints[k] = kHomeKinds[k].stripAt;
        if (!OpenInto(m_kindStrips, kHomeKinds[k].strip, kHomeKinds[k].stripAt, kHomeKinds[k].frames, true))
            return false;
    }
    for (int k = 0; k < m_nKindCount; ++k)
        CreateKindButton(kHomeKinds[k].button);
    return true;
}

void CMagicSpell::LoadRobotAndListening()
{
    const int w = m_nWorld - 1;
    m_robotButton.CreateWithSounds(this, GetDataPath(AREA_COMMON, "##", ""), "BtnRobotDef", kRobotRects[w],
                                   NextButtonId(), 3, 0);
    LoadListenImage(kListenAt[w].x, kListenAt[w].y);
}

void CMagicSpell::DrawSpecific()
{
    if (m_level == 2)
        m_robotButton.DrawOffscreen();
    if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
    if (m_nWorld == 3)
        m_elfFaceImage.Draw(-1, -1, 0);
    else if (m_nWorld == 1)
        m_clownImage.Draw(-1, -1, 0);
    // Once the round has begun the spider and the snake wait at the top.
    if (m_nWorld == 1 && m_bIntroPlayed) {
        m_kindStrips[0]->Draw(48, 0, 1);
        m_kindStrips[1]->Draw(830, 0, 1);
    }
    for (int i = 0; i < m_nMonsterCount && i < int(m_monsterPictures.size()); ++i) {
        // A later paint shows each slot as the round has left it.
        const SlotState state = m_slotStates[i];
        if (state == SLOT_TAKEN) {
            if (m_nWorld == 1)
                m_slotPictures[size_t(i)]->Draw(-1, -1, 2);
            else if (m_nWorld == 2)
                m_chainImage.Draw(m_slotPoints[i].x, m_slotPoints[i].y, 0);
            if (m_level != 2 || m_nWorld == 1)
                m_monsterPictures[size_t(i)]->Draw(-1, -1, 0);
            continue;
        }
        m_slotPictures[size_t(i)]->Draw(-1, -1, 0);
        m_monsterPictures[size_t(i)]->Draw(-1, -1, 0);
    }
}

void CMagicSpell::TurnElf(bool towardsMonsters)
{
    CImage& from = towardsMonsters ? m_elfFaceImage : m_elfProfileImage;
    CImage& to = towardsMonsters ? m_elfProfileImage : m_elfFaceImage;
    CDirectDraw::SelectBackBuffer();
    from.RestoreBackground();
    to.Draw(-1, -1, 0);
    CRect both;
    const CRect a = from.GetRect(true), b = to.GetRect(true);
    both.UnionRect(&a, &b);
    Present(both);
}

void CMagicSpell::Pause()
{
    CScreen::Pause();
    m_robotButton.Deactivate();
    m_guideButton.Deactivate();
    for (auto& button : m_kindButtons)
        button->Deactivate();
    if (m_pSympaAnimation)
        m_pSympaAnimation->EndAndWait();
}

void CMagicSpell::Resume()
{
    CScreen::Resume();
    if (m_level == 2)
        m_robotButton.Activate();
    m_guideButton.Activate();
    for (auto& button : m_kindButtons)
        button->Activate();
}
