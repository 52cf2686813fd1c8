// BrokenWords: construction, the description file and the loading of its fixed layout.
#include "games/BrokenWords/BrokenWords.h"

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "content/CourseLevel.h"
#include "content/CurrentPlace.h"
#include "content/Tables.h"
#include "content/Vocabulary.h"
#include "display/Animation.h"
#include "display/Medium.h"

IMPLEMENT_DYNAMIC(CBrokenWords, CGameScreen)

namespace {

// Positions of course levels 2 and 3 (design units); course level 1 has none.
struct SwitchPlace {
    CPoint picture[2];
    CPoint button[2];
};
const SwitchPlace kSwitchPlaces[kTrackSwitchCount] = {
    {{{619, 146}, {614, 62}}, {{584, 90}, {744, 104}}},   {{{619, 312}, {614, 229}}, {{584, 256}, {744, 271}}},
    {{{619, 479}, {614, 396}}, {{582, 423}, {744, 438}}}, {{{618, 646}, {614, 562}}, {{583, 590}, {744, 604}}},
    {{{498, 317}, {454, 269}}, {{498, 261}, {411, 355}}}, {{{496, 484}, {454, 434}}, {{496, 428}, {402, 438}}},
    {{{431, 650}, {448, 653}}, {{431, 594}, {402, 604}}}, {{{240, 150}, {259, 153}}, {{240, 85}, {135, 104}}},
    {{{241, 400}, {259, 402}}, {{241, 344}, {135, 355}}}, {{{240, 646}, {234, 562}}, {{202, 590}, {135, 604}}},
};
// Switch picture kinds and frame counts: the City's, then the World's.
const int kSwitchKinds[2][kTrackSwitchCount] = {{1, 1, 1, 1, 3, 3, 2, 2, 2, 1}, {1, 1, 1, 1, 2, 2, 3, 3, 3, 1}};
const int kSwitchFrames[2][kTrackSwitchCount] = {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2, 1, 1, 1, 2}};

const CPoint kBarrierPlaces[kRoundWordCount][2] = {{{3, 36}, {0, 42}}, {{3, 286}, {0, 290}}, {{3, 530}, {0, 542}}};
const CRect kWordRects[kRoundWordCount][2] = {
    {CRect(44, 40, 44 + 159, 40 + 42), CRect(51, 45, 51 + 164, 45 + 28)},
    {CRect(44, 286, 44 + 159, 286 + 42), CRect(51, 296, 51 + 164, 296 + 28)},
    {CRect(44, 524, 44 + 159, 524 + 42), CRect(51, 545, 51 + 164, 545 + 28)},
};
struct DrivingButton {
    const char* name;
    CPoint place[2];
};
const DrivingButton kDrivingButtons[3] = {
    {"Forward", {{566, 195}, {561, 186}}}, {"Backward", {{469, 195}, {455, 186}}}, {"Stop", {{521, 196}, {508, 186}}}};
const CRect kListenRects[2] = {CRect(457, 15, 457 + 109, 15 + 109), CRect(452, 2, 452 + 121, 2 + 133)};
const int kPartSegments[] = {1, 6, 2, 8, 3, 10, 4, 12, 15};

struct Decoration {
    const char* name;
    CPoint place;
    int frames;
    const char* script;
};
const Decoration kDecorations[3] = {
    {"Ani1", {197, 176}, 3, "1-3,2,1"}, {"Ani2", {61, 438}, 4, "1-4,3,2,1"}, {"Ani3", {564, 532}, 4, "1-4,3,2,1"}};

// The column of the course level's positions; -1 at course level 1, which has none.
int LayoutColumn()
{
    const int level = GetCourseLevel();
    return level == 2 || level == 3 ? level - 2 : -1;
}

CPoint At(const CPoint (&places)[2], int column)
{
    return column < 0 ? CPoint(0, 0) : places[column];
}

}  // namespace

CBrokenWords::CBrokenWords(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name),
      m_pCurrentGroup(nullptr),
      m_nSwitchKind{},
      m_nSwitchFrames{},
      m_nMoveTimer(0),
      m_nAnimationCountdown(40),
      m_nFloatFrame(0)
{
    m_bAlarmWhileStarting = TRUE;
}

CBrokenWords::~CBrokenWords()
{
    KillMoveTimer();
    for (CAnimation* animation : m_decorations) {
        RemoveAnimation(animation);
        delete animation;
    }
    m_decorations.clear();
}

int CBrokenWords::GetWorld() const
{
    return GetCurrentWorld();
}

BOOL CBrokenWords::ReadDescription()
{
    const CString path = GetDescriptionPath();
    BrokenWordsDescription description;
    description.gameTime = m_nGameTime;
    const BOOL read = ReadBrokenWordsDescription(path, GetPlaceName(g_currentPlace), g_vocabulary.GetAccent(),
                                                 description);
    m_groups = std::move(description.groups);
    m_track.SetSegments(std::move(description.segments));
    m_nGameTime = description.gameTime;
    if (!read)
        return FALSE;
    for (const auto& group : m_groups) {
        // Only groups that can give a round go into the draw.
        if (!IsPlayableGroup(*group))
            continue;
        for (BrokenWord* word : group->playable)
            group->wordBag.Add(word);
        m_groupBag.Add(group.get());
    }
    return TRUE;
}

BOOL CBrokenWords::Load()
{
    if (!ReadDescription())
        return FALSE;
    const int column = LayoutColumn();
    // Worlds other than the World take the City's switches.
    const int worldRow = GetWorld() == 3 ? 1 : 0;
    for (int i = 0; i < kTrackSwitchCount; ++i) {
        m_nSwitchKind[i] = kSwitchKinds[worldRow][i];
        m_nSwitchFrames[i] = kSwitchFrames[worldRow][i];
    }

    for (int i = 0; i < kTrackSwitchCount; ++i) {
        CString name;
        name.Format("Switch%d", m_nSwitchKind[i]);
        const CPoint at = At(kSwitchPlaces[i].picture, column);
        auto picture = std::make_unique<CImage>();
        if (!picture->Load(GetScreenPath("_Image", name), at.x, at.y, 2, true, m_nSwitchFrames[i], 1, 1))
            return FALSE;
        m_switchImages.push_back(std::move(picture));
    }
    for (int i = 0; i < kTrackSwitchCount; ++i) {
        const CPoint at = At(kSwitchPlaces[i].button, column);
        auto picture = std::make_unique<CImage>();
        if (!picture->Load(GetScreenPath("_Image", "SwitchBtn"), at.x, at.y, 2, true, 4, 1, 1))
            return FALSE;
        auto button = std::make_unique<CImageButton>();
        const CSize size = picture->GetSize(false);
        button->CreateArea(this, size.cx, size.cy, at.x, at.y, NextButtonId());
        m_switchButtonImages.push_back(std::move(picture));
        m_switchButtons.push_back(std::move(button));
    }
    for (int w = 0; w < kRoundWordCount; ++w) {
        const CPoint at = At(kBarrierPlaces[w], column);
        auto picture = std::make_unique<CImage>();
        if (!picture->Load(GetScreenPath("_Image", "Barrier"), at.x, at.y, 2, true, 2, 1, 1))
            return FALSE;
        m_barrierImages.push_back(std::move(picture));
    }
    for (int w = 0; w < kRoundWordCount; ++w)
        m_wordRects.push_back(column < 0 ? CRect(0, 0, 0, 0) : kWordRects[w][column]);

    // Every wagon shows one of these six pictures; a round could not draw one that is missing.
    for (int n = 1; n <= kWagonFrameCount; ++n) {
        CString name;
        name.Format("Sprite%d", n);
        CImage probe;
        if (!probe.Open(GetScreenPath("_Image", name), 1, 1, 1))
            return FALSE;
    }

    CImageButton* driving[3] = {&m_forwardButton, &m_backwardButton, &m_stopButton};
    for (int b = 0; b < 3; ++b) {
        const CPoint at = At(kDrivingButtons[b].place, column);
        driving[b]->Create(this, GetScreenPath("##", ""), kDrivingButtons[b].name, at.x, at.y, NextButtonId(), 4, 0,
                           0);
    }
    m_partSegments.assign(std::begin(kPartSegments), std::end(kPartSegments));

    LoadListenImage(0, 0);
    CRect listen = column < 0 ? CRect(0, 0, 0, 0) : kListenRects[column];
    CMedium::ScaleRect(&listen);
    m_listenImage.FitToRect(listen);

    if (GetWorld() == 2) {
        m_treeImage.Load(GetScreenPath("_Image", "Tree"), 425, 82, 2, false, 1, 1, 1);
        for (const Decoration& d : kDecorations) {
            auto* animation = new CAnimation(GetScreenPath("_Image", d.name), d.place.x, d.place.y, d.frames, 1, 5,
                                             2, 1, 1);
            AddAnimation(animation);
            animation->SetScript(d.script);
            m_decorations.push_back(animation);
        }
    }

    UpdateSubLevel();
    NewRound();
    m_bBusy = FALSE;
    return TRUE;
}
