#include "games/ColorMe/ColorMe.h"

#include <cctype>
#include <cstdlib>

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/IniReader.h"
#include "content/CourseLevel.h"
#include "content/CurrentPlace.h"
#include "content/Tables.h"
#include "display/Cursor.h"
#include "display/Medium.h"

IMPLEMENT_DYNAMIC(CColorMe, CGameScreen)

const ColorEntry kColorTable[kColorCount] = {
    {"Black", RGB(13, 13, 13)},    {"Pink", RGB(255, 183, 183)},   {"Blue", RGB(0, 140, 255)},
    {"Green", RGB(50, 181, 0)},    {"Yellow", RGB(255, 220, 10)},  {"Orange", RGB(255, 142, 8)},
    {"Red", RGB(255, 33, 26)},     {"White", RGB(245, 245, 245)},  {"Purple", RGB(150, 0, 150)},
    {"Brown", RGB(150, 80, 30)},
};

namespace {

// Layout of a course level, design units; any other level has every value 0.
struct ColorMeLayout {
    CRect painting;
    CRect model;
    CPoint listen;
    CPoint robot;
    CSize button;
    CPoint slots[kColorCount];
};

const ColorMeLayout kLayouts[2] = {
    {CRect(25, 105, 25 + 625, 105 + 595), CRect(761, 47, 761 + 172, 47 + 172), CPoint(773, 280), CPoint(776, 297),
     CSize(64, 66),
     {{731, 675}, {689, 613}, {724, 553}, {788, 509}, {853, 503}, {918, 529}, {917, 599}, {847, 575}, {0, 0},
      {0, 0}}},
    {CRect(36, 60, 36 + 550, 60 + 486), CRect(766, 54, 766 + 160, 54 + 163), CPoint(782, 288), CPoint(782, 300),
     CSize(86, 127),
     {{647, 452}, {719, 446}, {789, 452}, {864, 446}, {937, 452}, {647, 631}, {719, 624}, {789, 631}, {864, 624},
      {937, 631}}},
};

const ColorMeLayout& LayoutOf(int courseLevel)
{
    static const ColorMeLayout none = {};
    return courseLevel == 1 || courseLevel == 2 ? kLayouts[courseLevel - 1] : none;
}

// A new picture of the same pixels at the file size, drawn opaque; empty for an empty one.
CImage* CopyOf(CImage* picture)
{
    ImgBitmap* bitmap = picture ? picture->GetImg(0, nullptr) : nullptr;
    if (!bitmap)
        return new CImage;
    return new CImage(new ImgBitmap(*bitmap), 0, 0, 0, false, 1, 1, 2);
}

const COLORREF kPaper = RGB(255, 246, 215);
const COLORREF kHint = RGB(128, 128, 128);
const int kMaxWord = 255;

// One integer at p, after blanks; p moves past it.
bool ReadInteger(const char*& p, int& out)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    char* end = nullptr;
    const long value = std::strtol(p, &end, 10);
    if (end == p || value < -2147483647L - 1 || value > 2147483647L)
        return false;
    out = int(value);
    p = end;
    return true;
}

}  // namespace

int FindColor(const CString& name)
{
    for (int i = 0; i < kColorCount; ++i) {
        if (name.CompareNoCase(kColorTable[i].name) == 0)
            return i;
    }
    return -1;
}

BOOL ParseColorRegion(const CString& value, int& x, int& y, CString& word)
{
    const char* p = value;
    if (!ReadInteger(p, x) || !ReadInteger(p, y))
        return FALSE;
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* start = p;
    while (*p && !std::isspace(static_cast<unsigned char>(*p)) && p - start < kMaxWord)
        ++p;
    if (p == start)
        return FALSE;
    word = CString(start, int(p - start));
    return TRUE;
}

BOOL ReadColorPictures(CIniReader& ini, CString place, int maxColours,
                       std::vector<std::unique_ptr<ColorPicture>>& out)
{
    for (int n = 1;; ++n) {
        CString section;
        section.Format("IMAGE#%d", n);
        CString placeName;
        if (!ini.ReadString(section, "PLACE", placeName, "", 1) || placeName.IsEmpty())
            break;
        if (placeName != place)
            continue;
        std::unique_ptr<ColorPicture> picture(new ColorPicture);
        if (!ini.ReadString(section, "NAME", picture->name, "", 1) ||
            !ini.ReadInt(section, "Difficulty", picture->difficulty, 0))
            break;
        for (int k = 1;; ++k) {
            CString key, value;
            key.Format("REGION%d", k);
            if (!ini.ReadString(section, key, value, "", 1) || value.IsEmpty())
                break;
            int x = 0, y = 0;
            CString word;
            if (!ParseColorRegion(value, x, y, word))
                continue;
            if (word == "blank") {
                picture->blankPoints.push_back(CPoint(x, y));
                continue;
            }
            if (FindColor(word) < 0)
                continue;
            picture->zones.push_back({x, y, word});
            bool known = false;
            for (INT_PTR c = 0; c < picture->colours.GetSize(); ++c)
                known = known || picture->colours[c] == word;
            if (!known)
                picture->colours.Add(word);
        }
        // Nothing to paint, or more colour buttons than the palette holds: no round.
        if (picture->zones.empty() || picture->colours.GetSize() > maxColours)
            continue;
        out.push_back(std::move(picture));
    }
    return out.empty() ? FALSE : TRUE;
}

int GetPaletteSlot(int i, int count)
{
    if (count < 5)
        return i + 2;
    if (count <= 6)
        return i + 1;
    return i;
}

int GetUsablePaletteSlots(int courseLevel)
{
    return courseLevel == 1 ? 8 : kColorCount;
}

ColorPicture* ChooseColorPicture(ShuffleBag<ColorPicture*>& draw, const ColorPicture* previous, int subLevel)
{
    const bool easyOnly = subLevel == 1;
    // A place may hold a single usable picture: then it may come again, and at worst one
    // of another difficulty.
    return draw.DrawPreferred(previous,
                              [easyOnly](const ColorPicture* p) { return !easyOnly || p->difficulty == 1; });
}

int GetCityTimerFrame(int timeLeft, int gameTime)
{
    // The last frame is reached when the time is up, whatever the length; a countdown of
    // one second or less has no steps between.
    const int steps = gameTime - 1 < 1 ? 1 : gameTime - 1;
    const int frame = int(9.0 * (1.0 - double(timeLeft) / double(steps)));
    return frame < 0 ? 0 : frame > 9 ? 9 : frame;
}

CColorMe::CColorMe(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name),
      m_pCurrent(nullptr),
      m_pPrevious(nullptr),
      m_bCurtainClosed(FALSE),
      m_nBrushFrame(0),
      m_pCursorImage(nullptr),
      m_nPickedPot(-1),
      m_bBrushLoaded(FALSE),
      m_bListening(FALSE),
      m_bPainting(FALSE),
      m_potOffset(61, 9),
      m_bSelected(FALSE),
      m_crBackground(kPaper),
      m_crHint(kHint),
      m_nZonesDone(0),
      m_ptSelected(0, 0),
      m_nSelectedZone(-1),
      m_nModelLooks(0),
      m_bFinished(FALSE),
      m_nWorld(GetCurrentWorld()),
      m_nCourseLevel(GetCourseLevel())
{
    m_nGameTime = 1;
    m_bBusy = TRUE;
}

CColorMe::~CColorMe()
{
    // The cursor may still draw one of the game's pictures.
    ForgetBrushPictures();
}

void CColorMe::OnChar(UINT, UINT, UINT)
{
}

BOOL CColorMe::ReadDescription()
{
    CIniReader ini(GetDescriptionPath());
    if (!ReadGameTime(ini))
        return FALSE;
    m_pictures.clear();
    m_pictureBag.Clear();
    if (!ReadColorPictures(ini, GetPlaceName(g_currentPlace), GetUsablePaletteSlots(m_nCourseLevel), m_pictures))
        return FALSE;
    RandomShuffle(m_pictures.begin(), m_pictures.end());
    for (auto& picture : m_pictures)
        m_pictureBag.Add(picture.get());
    return TRUE;
}

BOOL CColorMe::Load()
{
    if (!ReadDescription())
        return FALSE;
    const ColorMeLayout& layout = LayoutOf(m_nCourseLevel);
    for (int i = 0; i < kColorCount; ++i)
        m_palette[i] = layout.slots[i];
    m_rcModel = layout.model;

    LoadListenImage(layout.listen.x, layout.listen.y);

    m_modelButton.CreateArea(this, m_rcModel.Width(), m_rcModel.Height(), m_rcModel.left, m_rcModel.top,
                             NextButtonId());
    m_modelButton.EnableClickSound(FALSE);
    m_modelButton.EnableHoverSound(FALSE);
    m_modelButton.Activate();

    m_pCurtain.reset(new CImage(GetScreenPath("_Image", "Curtain"), 0, 0, 2, false, 1, 1, 2));
    CMedium::ScaleRect(&m_rcModel);
    m_pCurtain->FitToRect(m_rcModel);

    m_robotButton.Create(this, GetDataPath(AREA_COMMON, "##", ""), "BtnRobotDef", layout.robot.x, layout.robot.y,
                         NextButtonId(), 3, 0, FALSE);

    CMedium::ScaleSize(&m_potOffset);
    m_rcPainting = layout.painting;
    CMedium::ScaleRect(&m_rcPainting);

    UpdateSubLevel();
    m_crBackground = kPaper;
    m_crHint = kHint;
    NewRound();
    m_bBusy = FALSE;
    return TRUE;
}

void CColorMe::NewRound()
{
    ResetRound();
    m_bFinished = FALSE;
    m_nZonesDone = 0;
    m_nSelectedZone = -1;
    m_bSelected = FALSE;
    m_strBrush.Empty();
    m_nModelLooks = 0;
    m_nPickedPot = -1;
    m_nBrushFrame = m_level == 1 ? 0 : 5;
    m_bBrushLoaded = FALSE;
    m_bListening = FALSE;
    m_bPainting = FALSE;

    m_pCurrent = ChooseColorPicture(m_pictureBag, m_pPrevious, m_subLevel);
    m_pPrevious = m_pCurrent;
    m_zoneDone.assign(m_pCurrent ? m_pCurrent->zones.size() : 0, 0);

    ForgetBrushPictures();
    // The picture is decoded once: the solution copies it with its paper filled, and the
    // model copies the solution.
    m_pPicture.reset(new CImage);
    if (m_pCurrent)
        m_pPicture->Load(GetScreenPath("_Image", m_pCurrent->name), 0, 0, 0, false, 1, 1, 2);
    if (m_pCurrent) {
        // Seeds are in pixels of the file: everything is filled before the fitting.
        FillAt(0, 0, m_pPicture.get(), m_crBackground);
        for (const CPoint& blank : m_pCurrent->blankPoints)
            FillAt(blank.x, blank.y, m_pPicture.get(), m_crBackground);
    }
    m_pSolution.reset(CopyOf(m_pPicture.get()));
    if (m_pCurrent) {
        for (const ColorZone& zone : m_pCurrent->zones) {
            FillAt(zone.x, zone.y, m_pPicture.get(), m_level == 1 ? m_crHint : m_crBackground);
            FillWithColor(zone.x, zone.y, m_pSolution.get(), zone.colour);
        }
    }
    m_pModel.reset(CopyOf(m_pSolution.get()));
    // Painted pixels keep their exact colours, and what the game writes into the two
    // stays: both hold their bitmap at the screen size from here on.
    for (CImage* exact : {m_pPicture.get(), m_pSolution.get()}) {
        exact->SetScaleMode(0);
        exact->FitToRect(m_rcPainting);
        exact->UseScreenSizedSheet();
    }
    CRect model = LayoutOf(m_nCourseLevel).model;
    model.DeflateRect(3, 3);
    CMedium::ScaleRect(&model);
    m_pModel->FitToRect(model);

    ArmCountdown();

    m_colorButtons.clear();
    m_swatches.clear();
    m_pRainbow.reset();
    if (m_level != 3 && m_pCurrent) {
        const ColorMeLayout& layout = LayoutOf(m_nCourseLevel);
        const int count = int(m_pCurrent->colours.GetSize());
        for (int i = 0; i < count; ++i) {
            const CPoint slot = m_palette[GetPaletteSlot(i, count)];
            std::unique_ptr<CImageButton> button(
                new CImageButton(this, layout.button.cx, layout.button.cy, slot.x, slot.y, NextButtonId()));
            button->SetClickSound(GetScreenPath("_Sound", "PaintClick"));
            button->SetHoverSound(GetScreenPath("_Sound", "PaintMouseOver"), FALSE);
            button->Activate();
            std::unique_ptr<CImage> swatch;
            if (m_nWorld == 1 || m_nWorld == 2) {
                const CString file = GetScreenPath("_Image", m_pCurrent->colours[i]);
                swatch.reset(m_nWorld == 1 ? new CImage(file, 0, 0, 2, false, 1, 1, 3)
                                           : new CImage(file, 0, 0, 2, true, 5, 1, 3));
                if (swatch->IsOpen()) {
                    const CRect rect = button->GetRect(TRUE);
                    swatch->FitToRect(rect);
                    swatch->SetPosition(rect.left, rect.top, TRUE, TRUE);
                } else {
                    swatch.reset();
                }
            }
            m_colorButtons.push_back(std::move(button));
            m_swatches.push_back(std::move(swatch));
        }
    } else if (m_level == 3) {
        m_pRainbow.reset(new CImage(GetScreenPath("_Image", "Rainbow"), 0, 0, 2, true, 3, 1, 1));
    }

    if (m_nWorld == 2 && m_level == 3)
        SetBrushFrame(2);
    else
        SetWorldCursor();
}
