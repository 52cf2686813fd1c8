#include "games/DotToDot/DotToDot.h"

#include "app/ToviAccess.h"
#include "app/Tovi.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "content/CurrentPlace.h"
#include "content/Vocabulary.h"
#include "display/Medium.h"
#include "media/SyntheseNumber.h"

IMPLEMENT_DYNAMIC(CDotToDot, CGameScreen)

namespace {

struct DotToDotLayout {
    CRect panel;
    CRect listen;
    CPoint familyAt;
    CSize familySize;
    CRect drawingArea;
    const char* dot;
    const char* hover;
    const char* joined;
    const char* marker;
    int dotFrames, hoverFrames, joinedFrames, markerFrames;
};

const DotToDotLayout kLayouts[3] = {
    {CRect(55, 77, 269, 277), CRect(40, 62, 269, 277), CPoint(890, 638), CSize(147, 147), CRect(300, 20, 900, 620),
     "Stars1-12", "StarsBig1-4", "SmallStars", "LightAlphabet", 12, 4, 1, 1},
    {CRect(82, 60, 250, 210), CRect(73, 57, 256, 222), CPoint(912, 629), CSize(82, 79), CRect(320, 20, 840, 520),
     "ballonnormal", "ballonmouseover", "ballonpetit", "halo", 8, 8, 8, 1},
    {CRect(15, 15, 155, 155), CRect(5, 1, 160, 156), CPoint(873, 623), CSize(113, 113), CRect(225, 20, 800, 550),
     "Shells", "MouseOverShells", "SmallShells", "Lights", 3, 3, 3, 3},
};

const CPoint kSlots2[kDotToDotTrackSlots] = {{353, 647}, {384, 677}, {424, 662}, {431, 617}, {459, 587},
                                             {494, 591}, {537, 584}, {575, 591}, {594, 628}, {630, 641}};
const CPoint kSlots3[kDotToDotTrackSlots] = {{101, 695}, {173, 675}, {244, 717}, {316, 711}, {389, 720},
                                             {462, 703}, {535, 710}, {607, 723}, {680, 715}, {752, 680}};

struct CandidatePlaces {
    int place;
    std::vector<int> candidates;
};

const CandidatePlaces kCandidates[] = {
    {8, {8, 15}},   {10, {10, 7, 9}}, {12, {12, 14}}, {13, {13, 11}}, {21, {21, 17, 16, 22}}, {23, {23, 18, 19, 20}},
};

int ProfileLevel()
{
    CTovi* tovi = GetTovi();
    const int level = tovi ? tovi->GetLevel() : GetCurrentWorld();
    return level >= 1 && level <= 3 ? level : 1;
}

const DotToDotLayout& Layout(int look)
{
    return kLayouts[look - 1];
}

}  // namespace

CDotToDot::CDotToDot(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name),
      m_nNextDot(0),
      m_nSeries(2),
      m_nActiveCD(0),
      m_nFirst(0),
      m_nLast(0),
      m_nMaxDots(0),
      m_nMaxStep(0),
      m_nLook(ProfileLevel())
{
    m_nGameTime = 1;
    m_bBusy = TRUE;
    for (int i = 0; i < kDotToDotTrackSlots; ++i) {
        m_trackPositions[i] =
            m_nLook == 1 ? CPoint(150 + 50 * i, 709) : m_nLook == 2 ? kSlots2[i] : kSlots3[i];
        CMedium::ScalePoint(&m_trackPositions[i]);
    }
    m_pNumberSpeaker = MakeNumberSpeaker("DotToDotSynthese.wav");
}

CDotToDot::~CDotToDot() = default;

void CDotToDot::OnChar(UINT, UINT, UINT)
{
}

BOOL CDotToDot::ReadDescription()
{
    DotToDotDescription description;
    description.gameTime = m_nGameTime;
    if (!ReadDotToDotDescription(GetDescriptionPath(), description))
        return FALSE;
    m_nGameTime = description.gameTime;
    m_nActiveCD = description.activeCD;
    m_series = description.series;
    m_nFirst = description.first;
    m_nLast = description.last;
    m_nMaxDots = description.maxDots;
    m_nMaxStep = description.maxStep;
    return TRUE;
}

CRect CDotToDot::PanelRect() const
{
    CRect panel = Layout(m_nLook).panel;
    CMedium::ScaleRect(&panel);
    return panel;
}

BOOL CDotToDot::Load()
{
    if (!ReadDescription())
        return FALSE;
    const DotToDotLayout& layout = Layout(m_nLook);
    LoadListenImage(layout.listen.left, layout.listen.top);
    CRect listen = layout.listen;
    CMedium::ScaleRect(&listen);
    m_listenImage.FitToRect(listen);

    int place = g_currentPlace;
    if (GetCurrentWorld() != 1) {
        for (const CandidatePlaces& c : kCandidates)
            if (c.place == g_currentPlace)
                place = c.candidates[size_t(RandomInRange(0, int(c.candidates.size()) - 1))];
        // Another place of these worlds keeps its own families.
    }
    CArray<CString, CString> families;
    if (!g_vocabulary.GetPlaceFamilies(place, families, TRUE) || families.GetSize() == 0)
        return FALSE;
    m_familyBag.Clear();
    for (INT_PTR i = 0; i < families.GetSize(); ++i)
        m_familyBag.Add(families[i]);

    m_familyAt = layout.familyAt;
    m_familyButton.CreateArea(this, layout.familySize.cx, layout.familySize.cy, layout.familyAt.x, layout.familyAt.y,
                              NextButtonId());

    struct Picture {
        CImage* image;
        const char* name;
        int frames;
        int scale;
    };
    const Picture pictures[] = {{&m_dotPicture, layout.dot, layout.dotFrames, 1},
                                {&m_hoverPicture, layout.hover, layout.hoverFrames, 1},
                                {&m_joinedPicture, layout.joined, layout.joinedFrames, 1},
                                {&m_trackMarker, layout.marker, layout.markerFrames, 3}};
    for (const Picture& p : pictures)
        if (!p.image->Load(GetScreenPath("_Image", p.name), 0, 0, 2, false, p.frames, 1, p.scale))
            return FALSE;

    const CSize marker = m_trackMarker.GetSize(true);
    int top = m_trackPositions[0].y, bottom = m_trackPositions[0].y;
    for (const CPoint& slot : m_trackPositions) {
        top = std::min(top, int(slot.y));
        bottom = std::max(bottom, int(slot.y));
    }
    m_trackArea = CRect(m_trackPositions[0].x - marker.cx / 2, top - marker.cy / 2,
                        m_trackPositions[kDotToDotTrackSlots - 1].x + marker.cx / 2 + 10, bottom + marker.cy / 2);

    CRect robot = layout.panel;
    if (GetCurrentWorld() == 2)
        robot.OffsetRect(10, 10);
    else if (GetCurrentWorld() == 3) {
        robot.top += 6;
        robot.bottom -= 6;
        robot.OffsetRect(3, 0);
    }
    m_robotButton.CreateWithSounds(this, GetDataPath(AREA_COMMON, "##", ""), "BtnRobotDef", robot, NextButtonId(), 3,
                                   0);
    m_drawingArea = layout.drawingArea;
    CMedium::ScaleRect(&m_drawingArea);

    UpdateSubLevel();
    NewRound();
    // No round could be built from any picture of the place.
    if (m_dots.empty())
        return FALSE;
    m_bBusy = FALSE;
    return TRUE;
}
