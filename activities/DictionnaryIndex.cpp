// The dictionary index: family places per world, the bubble and the family choice.
#include "activities/DictionnaryIndex.h"

#include "app/services/Globals.h"
#include "content/CourseLevel.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/Image.h"
#include "display/Text.h"
#include "display/ImageButton.h"
#include "display/Medium.h"
#include "media/SoundChannels.h"

IMPLEMENT_DYNAMIC(CDictionnaryIndex, CScreen)

namespace {

CString g_selectedFamily;
int g_selectedFamilyIndex = 0;

const int kPlaceCounts[3] = {31, 45, 52};

// One row of places: the first place, the x of each and the row's y.
struct Row {
    int first;
    int count;
    int xs[4];
    int y;
};

const Row kHomeRows[] = {
    {0, 3, {209, 307, 405}, 42},         {3, 4, {111, 209, 307, 405}, 206},   {7, 4, {111, 209, 307, 405}, 370},
    {11, 4, {111, 209, 307, 405}, 534},  {15, 4, {527, 625, 723, 821}, 42},   {19, 4, {527, 625, 723, 821}, 206},
    {23, 4, {527, 625, 723, 821}, 370},  {27, 4, {527, 625, 723, 821}, 534},
};

const Row kCityRows[] = {
    {0, 3, {192, 292, 392}, 31},        {3, 2, {292, 392}, 145},             {5, 4, {82, 186, 292, 392}, 258},
    {9, 4, {82, 186, 292, 392}, 372},   {13, 4, {82, 186, 292, 392}, 484},   {17, 4, {82, 186, 292, 392}, 598},
    {21, 4, {535, 638, 744, 848}, 31},  {25, 4, {535, 638, 744, 848}, 145},  {29, 4, {535, 638, 744, 848}, 258},
    {33, 4, {535, 638, 744, 848}, 372}, {37, 4, {535, 638, 744, 848}, 484},  {41, 4, {535, 638, 744, 848}, 598},
};

const CPoint kWorldPlaces[52] = {
    {285, 20},  {394, 21},  {285, 120}, {391, 121}, {70, 220},  {176, 220}, {285, 220}, {394, 221}, {70, 320},
    {176, 320}, {285, 320}, {394, 321}, {70, 420},  {176, 420}, {285, 420}, {394, 421}, {70, 520},  {176, 520},
    {285, 520}, {394, 521}, {70, 619},  {176, 619}, {285, 619}, {394, 620}, {535, 20},  {641, 20},  {750, 21},
    {857, 21},  {535, 120}, {641, 120}, {750, 121}, {857, 121}, {535, 220}, {641, 220}, {750, 221}, {857, 221},
    {535, 320}, {641, 320}, {750, 321}, {857, 321}, {535, 420}, {641, 420}, {750, 421}, {857, 421}, {535, 520},
    {641, 520}, {750, 521}, {857, 521}, {535, 619}, {641, 619}, {750, 620}, {857, 620},
};

const int kCityRowEnds[6] = {2, 4, 8, 12, 16, 20};
const int kCityFacing[6] = {21, 25, 29, 33, 37, 41};
const int kCityRightEdges[12] = {23, 24, 27, 28, 31, 32, 35, 36, 39, 40, 43, 44};
const int kWorldRowEnds[7] = {1, 3, 7, 11, 15, 19, 23};
const int kWorldFacing[7] = {24, 28, 32, 36, 40, 44, 48};
const int kWorldRightEdges[14] = {26, 27, 30, 31, 34, 35, 38, 39, 42, 43, 46, 47, 50, 51};

int ValidWorld(int world)
{
    return world >= 1 && world <= 3 ? world : 1;
}

// The bubble's text size by level, then by display width.
int BubbleFontSize()
{
    const int level = GetCourseLevel();
    const int width = GetScreenWidth();
    if (level == 2)
        return width == 640 ? 16 : 18 + (width == 800 ? 0 : 4);
    return width == 800 ? 16 : width == 640 ? 14 : 18;
}

}  // namespace

CDictionnaryIndex::CDictionnaryIndex(CScreen* owner, int kind, CString name)
    : CScreen(owner, kind, name, ""),
      m_world(ValidWorld(GetCurrentWorld())),
      m_buttonCount(0),
      m_pBubble(nullptr),
      m_familyCount(0)
{
    for (CImageButton*& button : m_familyButtons)
        button = nullptr;
}

CDictionnaryIndex::~CDictionnaryIndex()
{
    for (CImageButton*& button : m_familyButtons) {
        delete button;
        button = nullptr;
    }
    delete m_pBubble;
}

CString CDictionnaryIndex::GetSelectedFamily()
{
    return g_selectedFamily;
}

void CDictionnaryIndex::SetSelectedFamily(CString family)
{
    g_selectedFamily = family;
}

int CDictionnaryIndex::GetSelectedFamilyIndex()
{
    return g_selectedFamilyIndex;
}

void CDictionnaryIndex::SetSelectedFamilyIndex(int index)
{
    g_selectedFamilyIndex = index;
}

int CDictionnaryIndex::GetPlaceCount(int world)
{
    return kPlaceCounts[ValidWorld(world) - 1];
}

CPoint CDictionnaryIndex::GetPlace(int world, int place)
{
    world = ValidWorld(world);
    if (place < 0 || place >= GetPlaceCount(world))
        return CPoint(0, 0);
    if (world == 3)
        return kWorldPlaces[place];
    const Row* rows = world == 1 ? kHomeRows : kCityRows;
    const int rowCount = world == 1 ? int(sizeof(kHomeRows) / sizeof(Row)) : int(sizeof(kCityRows) / sizeof(Row));
    for (int r = 0; r < rowCount; ++r)
        if (place >= rows[r].first && place < rows[r].first + rows[r].count)
            return CPoint(rows[r].xs[place - rows[r].first], rows[r].y);
    return CPoint(0, 0);
}

int CDictionnaryIndex::GetFacingSlot(int world, int place)
{
    if (world == 2) {
        for (int i = 0; i < 6; ++i)
            if (kCityRowEnds[i] == place)
                return kCityFacing[i];
    } else if (world == 3) {
        for (int i = 0; i < 7; ++i)
            if (kWorldRowEnds[i] == place)
                return kWorldFacing[i];
    }
    return -1;
}

BOOL CDictionnaryIndex::IsRightEdgeSlot(int world, int place)
{
    const int* edges = world == 2 ? kCityRightEdges : world == 3 ? kWorldRightEdges : nullptr;
    const int count = world == 2 ? 12 : 14;
    if (!edges)
        return FALSE;
    for (int i = 0; i < count; ++i)
        if (edges[i] == place)
            return TRUE;
    return FALSE;
}

int CDictionnaryIndex::GetBubblePlace(int world, int place)
{
    int target = GetFacingSlot(world, place);
    if (target == -1)
        target = place + 1;
    if (IsRightEdgeSlot(world, place))
        target = place - 2;
    return target;
}

BOOL CDictionnaryIndex::Load()
{
    m_buttonSize = m_world == 1 ? CSize(89, 96) : CSize(95, 95);
    m_families.RemoveAll();
    g_vocabulary.GetFamilies(m_families);
    m_familyCount = m_families.GetSize();
    if (m_familyCount > 0)
        g_selectedFamily = m_families[0];
    // The book has a fixed number of places: families beyond them have no button.
    m_buttonCount = m_familyCount < GetPlaceCount(m_world) ? m_familyCount : GetPlaceCount(m_world);
    for (int k = 0; k < m_buttonCount; ++k) {
        const CPoint at = GetPlace(m_world, k);
        m_familyButtons[k] = new CImageButton(this, m_buttonSize.cx, m_buttonSize.cy, at.x, at.y,
                                              WORD(++m_lastButtonId));
    }
    if (m_world != 1) {
        m_pBubble = new CImage(GetScreenPath("_Image", "Bubble"), 0, 0, 2, true, 1, 1, 1);
        m_bubbleRect = m_pBubble->GetRect(true);
    }
    return TRUE;
}

BOOL CDictionnaryIndex::UnloadSpecific()
{
    return TRUE;
}

void CDictionnaryIndex::DrawSpecific()
{
    for (int k = 0; k < m_buttonCount; ++k)
        m_familyButtons[k]->Activate();
}

void CDictionnaryIndex::DrawScreen()
{
    CScreen::DrawScreen();
}

void CDictionnaryIndex::ShowBubble(int family)
{
    if (!m_pBubble || !m_pBubble->IsOpen())
        return;
    const int target = GetBubblePlace(m_world, family);
    const CPoint at = GetPlace(m_world, target);
    ShowImageAt(m_pBubble, at.x, at.y, 0, nullptr);
    // The place is in design units, so the bubble's size is taken in design units too.
    CRect text(at, m_pBubble->GetSize(false));
    text.InflateRect(-10, -10);
    m_bubbleTextRect = text;
    CMedium::ScaleRect(&text);
    DrawCentredText(GetBackBuffer(), g_vocabulary.GetEnglishName(m_families[family]), text, BubbleFontSize(),
                    RGB(0, 0, 0));
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&text);
}

BOOL CDictionnaryIndex::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CCursor::IsVisible())
        return TRUE;
    if (LOWORD(wParam) == CImageButton::GetCommandID()) {
        const WORD event = HIWORD(wParam);
        const WORD id = LOWORD(lParam);
        int family = -1;
        for (int k = 0; k < m_buttonCount; ++k)
            if (m_familyButtons[k]->GetId() == id)
                family = k;
        if (family >= 0 && event == BUTTON_NOTIFY_CLICK) {
            g_selectedFamilyIndex = family;
            g_selectedFamily = m_families[family];
            for (int k = 0; k < m_buttonCount; ++k)
                m_familyButtons[k]->Deactivate();
            GoTo("dictionnary dictionnary");
            return TRUE;
        }
        if (family >= 0 && event == BUTTON_NOTIFY_ENTER) {
            if (m_world != 1)
                ShowBubble(family);
            StopAllSoundEffects();
            StopAllSpeech();
            PlaySpeech(g_vocabulary.GetSpeechPath(m_families[family]), FALSE);
        } else if (family >= 0 && event == BUTTON_NOTIFY_LEAVE && m_world != 1) {
            EraseImage(m_pBubble, nullptr);
        }
    }
    return CScreen::OnCommand(wParam, lParam);
}
