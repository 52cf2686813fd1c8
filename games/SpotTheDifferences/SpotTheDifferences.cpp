#include "games/SpotTheDifferences/SpotTheDifferences.h"

#include "app/ToviAccess.h"
#include "app/Tovi.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "app/services/IniReader.h"
#include "content/CurrentPlace.h"
#include "content/Tables.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "img/AnyDecoder.h"
#include "img/Stream.h"
#include "platform/mfc/File.h"
#include "platform/mfc/WinApp.h"

IMPLEMENT_DYNAMIC(CSpotTheDifferences, CGameScreen)

namespace {

struct LevelLayout {
    CPoint listen;
    int listenBox;
    CPoint robot;
    CRect left;
    CRect right;
};

const LevelLayout kLevels[3] = {
    {CPoint(467, 526), 150, CPoint(500, 572), CRect(CPoint(135, 59), CSize(315, 455)),
     CRect(CPoint(579, 59), CSize(315, 455))},
    {CPoint(492, 68), 110, CPoint(484, 60), CRect(CPoint(87, 77), CSize(307, 460)),
     CRect(CPoint(675, 115), CSize(307, 460))},
    {CPoint(4, 0), 110, CPoint(1, 1), CRect(CPoint(172, 102), CSize(310, 460)),
     CRect(CPoint(560, 102), CSize(310, 460))},
};

struct WorldLayout {
    CSize robot;
    CRect panel;
    CPoint markers[4];
};

const WorldLayout kWorlds[3] = {
    {CSize(100, 100), CRect(CPoint(907, 150), CSize(101, 410)), {{907, 150}, {907, 245}, {907, 340}, {907, 435}}},
    {CSize(124, 124), CRect(CPoint(48, 574), CSize(285, 130)), {{48, 574}, {126, 574}, {189, 574}, {270, 574}}},
    {CSize(110, 106), CRect(CPoint(486, 607), CSize(383, 161)), {{486, 631}, {637, 607}, {572, 650}, {718, 642}}},
};

int ProfileLevel()
{
    CTovi* tovi = GetTovi();
    return tovi ? tovi->GetLevel() : GetCurrentWorld();
}

}  // namespace

// A picture read whole; pictures of another depth than 'depth' are converted to it, unless
// depth is 0. FALSE when the file does not open or decode.
static BOOL ReadWholePicture(CString path, ImgBitmap& picture, int depth)
{
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
            return FALSE;
        FileInputStream stream(&file);
        ImgBitmap decoded(FALSE);
        AnyDecoder().ReadAny(&decoded, &stream, nullptr);
        if (decoded.GetWidth() <= 0 || decoded.GetHeight() <= 0)
            return FALSE;
        if (depth == 0 || decoded.GetBitsPerPixel() == depth) {
            picture = decoded;
            return TRUE;
        }
        picture.Create(decoded.GetWidth(), decoded.GetHeight(), depth);
        const POINT origin{0, 0};
        const RECT whole{0, 0, decoded.GetWidth(), decoded.GetHeight()};
        picture.Blit(&origin, &decoded, &whole);
        return TRUE;
    } catch (const Img::Exception&) {
        return FALSE;
    }
}

CSpotTheDifferences::CSpotTheDifferences(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name),
      m_view(0, 0, 0, 0),
      m_spotFullSize(0, 0, 0, 0),
      m_spotRect(0, 0, 0, 0),
      m_nPerSeries(3),
      m_bClickInProgress(false),
      m_nLook(ProfileLevel()),
      m_nWorld(GetCurrentWorld())
{
    m_nGameTime = 1;
    m_bBusy = TRUE;
}

CSpotTheDifferences::~CSpotTheDifferences() = default;

void CSpotTheDifferences::OnChar(UINT, UINT, UINT)
{
}

BOOL CSpotTheDifferences::LoadPictures()
{
    const LevelLayout& level = kLevels[m_nLook - 1];
    const WorldLayout& world = kWorlds[m_nWorld - 1];
    if (m_nWorld == 1) {
        m_listenImage.Load(GetScreenPath("_Image", "Pero4TeteDifference"), level.listen.x, level.listen.y, 2, true, 4,
                           1, 1);
    } else {
        LoadListenImage(level.listen.x, level.listen.y);
        CRect box(level.listen, CSize(level.listenBox, level.listenBox));
        CMedium::ScaleRect(&box);
        m_listenImage.FitToRect(box);
    }
    m_robotButton.CreateWithSounds(this, GetDataPath(AREA_COMMON, "##", ""), "BtnRobotDef",
                                   CRect(level.robot, world.robot), NextButtonId(), 3, 0);

    m_leftRect = level.left;
    m_rightRect = level.right;
    CMedium::ScaleRect(&m_leftRect);
    CMedium::ScaleRect(&m_rightRect);
    CSize margin(20, 0);
    CMedium::ScaleSize(&margin);
    m_pointerZone = m_rightRect;
    m_pointerZone.InflateRect(margin.cx, margin.cy);

    const CString place = GetPlaceName(g_currentPlace);
    if (!ReadWholePicture(GetPlacePath("_Image", place + "Game.png"), m_gamePicture, 32))
        return FALSE;

    if (IsDark()) {
        m_pLitBackground = std::make_unique<CImage>();
        if (!m_pLitBackground->Load(GetScreenPath("_Image", "Bkgr.png"), 0, 0, 0, false, 1, 1, 1))
            return FALSE;
        m_pBrightCopy.reset(m_pLitBackground->CreateSurface(0));
        // The spot's light is its alpha: a picture without one cannot make it.
        if (!ReadWholePicture(GetScreenPath("_Image", "Spot.png"), m_spotOriginal, 0) ||
            m_spotOriginal.GetBitsPerPixel() != 32 || !m_pBrightCopy)
            return FALSE;
        m_spotFullSize = CRect(0, 0, m_spotOriginal.GetWidth(), m_spotOriginal.GetHeight());
    }

    m_markerPanel = world.panel;
    CMedium::ScaleRect(&m_markerPanel);
    m_markerPositions.assign(std::begin(world.markers), std::end(world.markers));
    for (size_t i = 0; i < m_markerPositions.size(); ++i) {
        CString name;
        name.Format("Picture%d", int(i + 1));
        auto marker = std::make_unique<CImage>();
        if (!marker->Load(GetScreenPath("_Image", name), m_markerPositions[i].x, m_markerPositions[i].y, 2, false, 1,
                          1, 1))
            return FALSE;
        m_markers.push_back(std::move(marker));
    }
    m_magicPicture.Load(GetScreenPath("_Image", "Magic"), 0, 0, 1, false, 1, 1, 1);
    if (m_nWorld == 1)
        m_lightPicture.Load(GetScreenPath("_Image", "Light"), 910, 60, 2, false, 1, 1, 1);
    return TRUE;
}

BOOL CSpotTheDifferences::LoadObjects()
{
    const CString title = GetPlaceName(g_currentPlace);
    const CString description = GetScreenPath("_Image", title + ".std");
    if (!IsFile(description))
        return FALSE;
    const std::vector<SpotObject> objects = ReadSpotObjects(description);
    for (size_t i = 0; i < objects.size(); ++i) {
        m_objectRects.push_back(objects[i].rect);
        m_objectNames.push_back(objects[i].name);
        m_seedDraw.Add(int(i));
        auto patch = std::make_unique<ImgBitmap>(FALSE);
        if (!ReadWholePicture(GetScreenPath("_Image", SpotPatchName(title, int(i) + 1)), *patch, 32)) {
            CString text;
            text.Format("Erreur lors du chargement de %s !!", LPCSTR(objects[i].name));
            AfxMessageBox(text, MB_OK);
            return FALSE;
        }
        m_patches.push_back(std::move(patch));
    }
    // A series of four differences needs four objects that lie wholly in the picture.
    const CRect bounds(0, 0, m_gamePicture.GetWidth(), m_gamePicture.GetHeight());
    return CountWholeObjects(bounds, m_objectRects) >= 4 ? TRUE : FALSE;
}

BOOL CSpotTheDifferences::Load()
{
    CIniReader ini(GetDescriptionPath());
    if (!ReadGameTime(ini))
        return FALSE;
    // The layout has no size outside the three course levels.
    if (m_nLook < 1 || m_nLook > 3 || m_nWorld < 1 || m_nWorld > 3)
        return FALSE;
    if (!LoadPictures() || !LoadObjects())
        return FALSE;
    UpdateSubLevel();
    NewRound();
    if (m_differences.empty())
        return FALSE;
    m_bBusy = FALSE;
    return TRUE;
}

void CSpotTheDifferences::NewRound()
{
    ResetRound();
    ArmCountdown();
    NewSeries();
}

void CSpotTheDifferences::NewSeries()
{
    m_nPerSeries = m_subLevel >= 2 ? 4 : 3;
    if (IsDark() && m_pLitBackground)
        m_pBrightCopy.reset(m_pLitBackground->CreateSurface(0));
    CRect view(0, 0, m_leftRect.Width(), m_leftRect.Height());
    const int seed = m_seedDraw.Draw();
    const CRect bounds(0, 0, m_gamePicture.GetWidth(), m_gamePicture.GetHeight());
    std::vector<int> chosen;
    if (ChooseSpotView(bounds, &view, m_objectRects, m_nPerSeries, seed, m_previousDifferences, &chosen) == 0) {
        // No window holds this many: the last series is played again.
        chosen = m_previousDifferences;
        view = m_view;
    }
    m_view = view;
    m_differences = chosen;
    m_previousDifferences = chosen;
    m_spotRect = CRect(0, 0, 0, 0);
}

CPoint CSpotTheDifferences::DifferenceCentre(int index) const
{
    CRect r = ToPanelRect(m_objectRects[size_t(index)]);
    r.OffsetRect(m_rightRect.TopLeft());
    return r.CenterPoint();
}
