// The summary screen: its tables, its loading, the place levels and the map's growth.
#include "screens/Summary.h"

#include "app/ScreenWait.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "app/services/IniReader.h"
#include "content/History.h"
#include "content/MascotManager.h"
#include "content/Tables.h"
#include "content/Vocabulary.h"
#include "display/Animation.h"
#include "display/DirectDraw.h"
#include "display/Image.h"
#include "display/ImageButton.h"
#include "display/Medium.h"
#include "display/Text.h"
#include "platform/gdi/Gdi.h"

IMPLEMENT_DYNAMIC(CSummary, CScreen)

namespace {

const DWORD kGrowthStepMs = 200;

struct SummaryPlace {
    const char* name;
    const char* picture;
    CPoint position;
    const char* animation;  // Home only
    CPoint animationPosition;
};

const SummaryPlace kHomePlaces[] = {
    {"garden", "Garden", {484, 234}, "GardenAnim", {732, 258}},
    {"livingroom", "LivingRoom", {310, 429}, "LivingRoomAnim", {350, 467}},
    {"kitchen", "Kitchen", {574, 427}, "KitchenAnim", {616, 435}},
    {"bedroom", "BedRoom", {301, 281}, "BedRoomAnim", {379, 320}},
    {"bathroom", "BathRoom", {466, 324}, "BathRoomAnim", {492, 339}},
    {"library", "Library", {609, 324}, "LibraryAnim", {625, 332}},
    {"garage", "Garage", {745, 379}, "GarageAnim", {772, 446}},
};
const SummaryPlace kCityPlaces[] = {
    {"leisurepark", "LeisurePark", {408, 74}, nullptr, {0, 0}},
    {"flat", "Flat", {170, 44}, nullptr, {0, 0}},
    {"circus", "Circus", {620, 49}, nullptr, {0, 0}},
    {"park", "Park", {712, 154}, nullptr, {0, 0}},
    {"school", "School", {387, 194}, nullptr, {0, 0}},
    {"garage", "Garage", {684, 277}, nullptr, {0, 0}},
    {"hair", "Hair", {155, 200}, nullptr, {0, 0}},
    {"market", "Market", {453, 438}, nullptr, {0, 0}},
    {"restaurant", "Restaurant", {660, 420}, nullptr, {0, 0}},
};
const SummaryPlace kWorldPlaces[] = {
    {"desert", "desert", {253, 397}, nullptr, {0, 0}},
    {"forest", "forest", {587, 80}, nullptr, {0, 0}},
    {"ice", "ice", {253, 132}, nullptr, {0, 0}},
    {"jungle", "jungle", {758, 293}, nullptr, {0, 0}},
    {"mountain", "mountain", {790, 91}, nullptr, {0, 0}},
    {"savanna", "savanna", {340, 235}, nullptr, {0, 0}},
    {"town", "town", {602, 224}, nullptr, {0, 0}},
    {"water", "water", {545, 445}, nullptr, {0, 0}},
};

struct Decoration {
    const char* name;
    CPoint position;
    int frames;
    const char* script;
};
const Decoration kCityDecorations[] = {
    {"mushroom", {913, 481}, 9, "*(1-6)"}, {"musik1", {904, 156}, 7, "*(1-7)"}, {"musik2", {960, 350}, 7, "*(1-7)"},
    {"musik2", {954, 158}, 7, "*(1-7)"},   {"musik3", {909, 246}, 7, "*(1-7)"}, {"musik3", {909, 350}, 7, "*(1-7)"},
    {"musik4", {960, 241}, 7, "*(1-7)"},
};

// The exercises of a place, by position (progress identifiers).
struct PlaceExercises {
    const char* place;  // null: every place of the world
    int ids[11];
};
const PlaceExercises kHomeExercises[] = {
    {nullptr, {1, 2, 4, 5, 3, 6, 7}},
};
const PlaceExercises kCityExercises[] = {
    {"leisurepark", {1, 4, 5, 3, 10, 9, 12, 13, 6, 7, 14}}, {"flat", {1, 4, 5, 3, 10, 9, 8, 12, 13, 6, 14}},
    {"circus", {1, 2, 4, 5, 3, 10, 9, 8, 12, 13, 6}},       {"park", {1, 2, 4, 5, 3, 10, 9, 12, 13, 6, 7}},
    {"school", {1, 4, 5, 3, 10, 9, 11, 12, 13, 6, 14}},     {"garage", {1, 4, 5, 3, 10, 9, 8, 12, 13, 6, 14}},
    {"hair", {1, 2, 4, 5, 3, 10, 9, 12, 13, 6, 7}},         {"market", {1, 2, 4, 5, 3, 10, 9, 11, 12, 13, 6}},
    {"restaurant", {1, 4, 5, 3, 10, 9, 11, 12, 13, 6, 7}},
};
const PlaceExercises kWorldExercises[] = {
    {"desert", {4, 5, 3, 9, 12, 13, 6, 7, 15}},   {"forest", {4, 5, 3, 10, 9, 8, 12, 13, 6}},
    {"ice", {4, 5, 3, 9, 11, 12, 13, 6, 15}},     {"jungle", {2, 4, 5, 3, 9, 12, 13, 6, 14}},
    {"mountain", {4, 5, 3, 9, 12, 13, 6, 7, 14}}, {"savanna", {4, 5, 3, 9, 11, 12, 13, 6, 7}},
    {"town", {4, 5, 3, 9, 8, 12, 13, 6, 14}},     {"water", {2, 4, 5, 3, 10, 9, 12, 13, 6}},
};

// The frame of "IconesExos" of each exercise identifier 1..15, per world; -1: none.
//                             ids: 1   2   3   4   5   6   7   8   9  10  11  12  13  14  15
const int kHomeIconFrames[15] = {1, 5, 4, 0, 3, 2, 6, -1, -1, -1, -1, -1, -1, -1, -1};
const int kCityIconFrames[15] = {6, 10, 9, 5, 8, 7, 11, 0, 2, 4, 12, 1, 3, 13, -1};
const int kWorldIconFrames[15] = {-1, 7, 10, 12, 9, 11, 0, 5, 6, 2, 3, 1, 4, 8, 13};

template <size_t N>
const SummaryPlace* PlaceAt(const SummaryPlace (&table)[N], int index)
{
    return index >= 0 && index < int(N) ? &table[index] : nullptr;
}

const SummaryPlace* FindSummaryPlace(int index)
{
    switch (GetCurrentWorld()) {
    case 1:
        return PlaceAt(kHomePlaces, index);
    case 2:
        return PlaceAt(kCityPlaces, index);
    case 3:
        return PlaceAt(kWorldPlaces, index);
    default:
        return nullptr;
    }
}

template <size_t N>
const PlaceExercises* FindExercises(const PlaceExercises (&table)[N], const CString& place)
{
    for (const PlaceExercises& row : table)
        if (!row.place || place.CompareNoCase(row.place) == 0)
            return &row;
    return nullptr;
}

CString AccentSuffix()
{
    return g_vocabulary.GetAccent() == 0 ? "UK" : "US";
}

}  // namespace

int CSummary::GetPlaceCount()
{
    switch (GetCurrentWorld()) {
    case 1:
        return int(sizeof kHomePlaces / sizeof kHomePlaces[0]);
    case 2:
        return int(sizeof kCityPlaces / sizeof kCityPlaces[0]);
    case 3:
        return int(sizeof kWorldPlaces / sizeof kWorldPlaces[0]);
    default:
        return 0;
    }
}

CString CSummary::GetPlaceName(int index)
{
    const SummaryPlace* place = FindSummaryPlace(index);
    return place ? CString(place->name) : CString();
}

int CSummary::GetPlaceIndexByName(CString name)
{
    for (int i = 0; i < GetPlaceCount(); ++i)
        if (GetPlaceName(i) == name)
            return i;
    return -1;
}

int CSummary::GetExerciseCount()
{
    switch (GetCurrentWorld()) {
    case 1:
        return 7;
    case 2:
        return 11;
    case 3:
        return 9;
    default:
        return 0;
    }
}

int CSummary::GetPlaceExercise(int position, CString place)
{
    if (position < 0 || position >= GetExerciseCount())
        return 0;
    const PlaceExercises* row = nullptr;
    switch (GetCurrentWorld()) {
    case 1:
        row = FindExercises(kHomeExercises, place);
        break;
    case 2:
        row = FindExercises(kCityExercises, place);
        break;
    case 3:
        row = FindExercises(kWorldExercises, place);
        break;
    default:
        break;
    }
    return row ? row->ids[position] : 0;
}

int CSummary::GetExerciseIconFrame(int exerciseId)
{
    if (exerciseId < 1 || exerciseId > 15)
        return -1;
    switch (GetCurrentWorld()) {
    case 1:
        return kHomeIconFrames[exerciseId - 1];
    case 2:
        return kCityIconFrames[exerciseId - 1];
    case 3:
        return kWorldIconFrames[exerciseId - 1];
    default:
        return -1;
    }
}

int CSummary::GetLessonCount(CString place)
{
    return GetPlaceLessonCount(GetCurrentWorld(), GetPlaceIndex(place));
}

int CSummary::GetLessonRecord(int lesson, CString place)
{
    return GetPlaceFirstLessonRecord(GetCurrentWorld(), GetPlaceIndex(place)) + lesson;
}

int CSummary::GetGaugeFrame(int mark) const
{
    return mark >= 1 && mark <= 10 ? m_gaugeFrames[mark - 1] : -1;
}

int CSummary::GetTitleSize()
{
    static const int kSizes[3][3] = {{70, 60, 46}, {66, 54, 40}, {62, 46, 34}};
    const int world = GetCurrentWorld();
    if (world < 1 || world > 3)
        return kSizes[0][0];
    const int width = GetScreenWidth();
    return kSizes[width == 640 ? 2 : width == 800 ? 1 : 0][world - 1];
}

int CSummary::GetTooltipSize()
{
    static const int kSizes[3][3] = {{32, 32, 24}, {28, 28, 20}, {24, 24, 18}};
    const int world = GetCurrentWorld();
    if (world < 1 || world > 3)
        return kSizes[0][0];
    const int width = GetScreenWidth();
    return kSizes[width == 640 ? 2 : width == 800 ? 1 : 0][world - 1];
}

CSummary::CSummary(CScreen* parent, int kind, CString name)
    : CScreen(parent, kind, name, ""),
      m_pTooltip(nullptr),
      m_pKaraokeIcon(nullptr),
      m_pExerciseIcon(nullptr),
      m_pVideoIcon(nullptr),
      m_pMask(nullptr),
      m_pExerciseIcons(nullptr),
      m_pGauge(nullptr),
      m_karaokeScore(1),
      m_bOverview(true),
      m_gaugeFrames{0, 1, 2, 3, 3, 4, 4, 5, 6, 7},
      m_rowOffsetA{0, 0, 0, 0, 0},
      m_rowOffsetB{0, 0, 0, 0, 0}
{
    if (GetCurrentWorld() == 3) {
        const int a[5] = {0, 50, 0, 50, 0}, b[5] = {0, 115, 0, 115, 0};
        for (int i = 0; i < 5; ++i) {
            m_rowOffsetA[i] = a[i];
            m_rowOffsetB[i] = b[i];
        }
    }
}

CSummary::~CSummary()
{
    DeleteAll(m_placeButtons);
    for (std::vector<CAnimation*>* list : {&m_placeAnimations, &m_decorations}) {
        for (CAnimation* animation : *list) {
            animation->EndAndWait();
            RemoveAnimation(animation);
            delete animation;
        }
        list->clear();
    }
    DeleteAll(m_placeImages);
    DeleteAll(m_lessonThumbnails);
    for (CImage** picture : {&m_pKaraokeIcon, &m_pExerciseIcon, &m_pVideoIcon, &m_pGauge, &m_pMask,
                             &m_pExerciseIcons, &m_pTooltip}) {
        delete *picture;
        *picture = nullptr;
    }
}

BOOL CSummary::Load()
{
    const int world = GetCurrentWorld();
    const int frames = world == 1 ? 4 : 5;
    for (int i = 0; i < GetPlaceCount(); ++i) {
        const SummaryPlace* place = FindSummaryPlace(i);
        m_placeImages.push_back(new CImage(GetScreenPath("_Image", place->picture), place->position.x,
                                           place->position.y, 2, false, frames, 1, 1));
        if (world == 1) {
            CAnimation* animation = new CAnimation(GetScreenPath("_Image", place->animation),
                                                   place->animationPosition.x, place->animationPosition.y, 2, 1,
                                                   5, 2, 1, 1);
            animation->SetScript("*(1-2)");
            AddAnimation(animation);
            m_placeAnimations.push_back(animation);
        }
        m_placeNames.push_back(place->name);
    }
    if (world == 2) {
        for (const Decoration& decoration : kCityDecorations) {
            CAnimation* animation = new CAnimation(GetScreenPath("_Image", decoration.name), decoration.position.x,
                                                   decoration.position.y, decoration.frames, 1, 5, 2, 1, 1);
            animation->SetScript(decoration.script);
            AddAnimation(animation);
            m_decorations.push_back(animation);
        }
    }

    auto open = [this](const char* name, int frames, int mode, bool saveBackground) {
        return new CImage(GetScreenPath("_Image", name), 0, 0, mode, saveBackground, frames, 1, 1);
    };
    m_pTooltip = open("tooltip", 1, 2, true);
    if (world != 1)
        m_pKaraokeIcon = open("karaoke", 1, 2, false);
    m_pExerciseIcon = open("exercice", 1, 2, false);
    m_pVideoIcon = open("video", 1, 2, false);
    if (world != 3)
        m_pMask = open("Mask", 1, 2, false);
    m_pExerciseIcons = open("IconesExos", world == 1 ? 7 : 14, world == 2 ? 0 : 2, false);
    m_pGauge = open("jauge", world == 1 ? 8 : world == 2 ? 11 : 10, 2, true);

    const int count = int(m_placeImages.size());
    m_placeRects.resize(size_t(count));
    m_placeButtons.resize(size_t(count), nullptr);
    for (int i = 0; i < count; ++i) {
        CRect r = m_placeImages[size_t(i)]->GetRect(true);
        int d = 30;
        CMedium::ScaleYInPlace(&d);
        if (m_placeNames[size_t(i)] == "flat")
            r.bottom += d;
        if (m_placeNames[size_t(i)] == "hair")
            r.top += d;
        m_placeRects[size_t(i)] = r;
        CMedium::UnscaleRect(&r);
        ++m_lastButtonId;
        CImageButton* button = new CImageButton(this, r.Width(), r.Height(), r.left, r.top, WORD(m_lastButtonId));
        m_placeButtons[size_t(i)] = button;
        button->Activate();
    }

    const CString file = CMedium::MakeMainPath("\\Summary\\Summary.ini");
    if (!IsFile(file))
        return FALSE;
    CIniReader ini(file);
    const CString suffix = AccentSuffix();
    ini.ReadString("main", "Home" + suffix, m_title, "", 0);
    m_placeTexts.assign(m_placeNames.size(), CString());
    for (size_t i = 0; i < m_placeNames.size(); ++i)
        ini.ReadString("main", m_placeNames[i] + suffix, m_placeTexts[i], "", 0);
    return TRUE;
}

int CSummary::ComputePlaceLevel(int index)
{
    const CString name = GetPlaceName(index);
    const int place = GetPlaceIndex(name);
    int level = 0;
    bool exerciseCounted = false, lessonCounted = false;
    int exercises = 0, lessons = 0;
    for (int k = 0; k < GetExerciseCount(); ++k) {
        const int exercise = GetPlaceExercise(k, name);
        if (exercise == 0)
            continue;
        const int score = g_history.GetExerciseScore(place, exercise);
        if (!exerciseCounted && score > 1) {
            ++level;
            exerciseCounted = true;
        }
        exercises += score;
    }
    const int lessonCount = GetLessonCount(name);
    for (int j = 0; j < lessonCount; ++j) {
        const int score = g_history.GetLessonScore(GetLessonRecord(j, name));
        if (!exerciseCounted && !lessonCounted && score > 1) {
            ++level;
            lessonCounted = true;
        }
        lessons += score;
    }
    const int karaoke = g_history.GetKaraokeScore(place);
    if (!exerciseCounted && !lessonCounted && karaoke > 1)
        ++level;
    const int c = GetExerciseCount();
    if (exercises >= 3 * c)
        ++level;
    if (exercises >= 6 * c)
        ++level;
    if (lessons >= 5 * lessonCount)
        ++level;
    if (karaoke >= 5)
        ++level;
    return level;
}

void CSummary::DrawScreen()
{
    const int world = GetCurrentWorld();
    const int steps = world == 1 ? 4 : 5;
    CScreen::DrawScreen();
    m_placeLevels.resize(m_placeImages.size());
    for (size_t i = 0; i < m_placeLevels.size(); ++i)
        m_placeLevels[i] = ComputePlaceLevel(int(i));
    for (int s = 0; s < steps; ++s) {
        for (size_t i = 0; i < m_placeImages.size(); ++i) {
            if (m_placeLevels[i] < s || (world == 1 && m_placeLevels[i] > 3))
                continue;
            CDirectDraw::SelectBackBuffer();
            m_placeImages[i]->Draw(-1, -1, s);
            CDirectDraw::SelectPrimary();
            CDirectDraw::UpdateScreenRect(&m_placeRects[i]);
        }
        ScreenSleep(kGrowthStepMs);
    }
    if (world == 1)
        StartPlaceAnimations();
    ++g_summaryShowCount;
}

void CSummary::DrawSpecific()
{
    static const CRect kTitleRects[3] = {{385, 28, 847, 122}, {404, 10, 658, 50}, {340, 14, 670, 84}};
    static const int kStyles[3] = {0, 0, 1};
    static const COLORREF kColours[3] = {RGB(150, 0, 0), RGB(255, 255, 180), RGB(150, 0, 0)};
    const int world = GetCurrentWorld();
    if (world < 1 || world > 3 || m_title.IsEmpty())
        return;
    CRect rect = kTitleRects[world - 1];
    CMedium::ScaleRect(&rect);
    WriteText(m_title, rect, GetTitleSize(), kStyles[world - 1], kColours[world - 1]);
}

void CSummary::WriteText(const CString& text, const CRect& rect, int size, int style, COLORREF colour)
{
    CDirectDrawSurface* target = GetTargetSurface();
    if (!target || text.IsEmpty())
        return;
    HDC dc = nullptr;
    try {
        dc = target->GetDC();
    } catch (const CDirectXError&) {
        return;
    }
    if (!dc)
        return;
    CFont* font = CText::GetFont(size, style, 0, 0, nullptr);
    HGDIOBJ previous = font ? ::SelectObject(dc, font->m_hObject) : nullptr;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextAlign(dc, 0);
    ::SetTextColor(dc, colour);
    RECT box = rect;
    ::DrawTextA(dc, text, text.GetLength(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_EXTERNALLEADING);
    if (previous)
        ::SelectObject(dc, previous);
    target->ReleaseDC(dc);
}

void CSummary::StopAll(int unused)
{
    CScreen::StopAll(unused);
    for (CAnimation* animation : m_placeAnimations)
        animation->EndAndWait();
    for (CAnimation* animation : m_decorations)
        animation->EndAndWait();
}

BOOL CSummary::StartTimers(int unused)
{
    CScreen::StartTimers(unused);
    if (!m_bOverview)
        StartPlaceAnimations();
    return TRUE;
}

void CSummary::StartPlaceAnimations()
{
    const int world = GetCurrentWorld();
    if (world == 1) {
        for (size_t i = 0; i < m_placeAnimations.size() && i < m_placeLevels.size(); ++i) {
            if (m_placeLevels[i] < 4 || m_placeAnimations[i]->IsPlaying())
                continue;
            CDirectDraw::SelectBackBuffer();
            m_placeImages[i]->Draw(-1, -1, 2);
            CDirectDraw::SelectPrimary();
            CDirectDraw::UpdateScreenRect(&m_placeRects[i]);
            m_placeAnimations[i]->Play();
        }
    } else if (world == 2) {
        for (CAnimation* animation : m_decorations)
            animation->Play();
    }
}

void CSummary::StopPlaceAnimations()
{
    for (CAnimation* animation : m_placeAnimations)
        animation->Stop();
    for (CAnimation* animation : m_decorations)
        animation->Stop();
}

void CSummary::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags;
    (void)point;
}

void CSummary::OnChar(UINT character, UINT repeatCount, UINT flags)
{
    (void)character;
    (void)repeatCount;
    (void)flags;
}
