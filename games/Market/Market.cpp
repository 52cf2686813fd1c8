#include "games/Market/Market.h"

#include <cstdlib>

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "app/services/IniReader.h"
#include "content/CurrentPlace.h"
#include "content/Tables.h"
#include "content/Vocabulary.h"
#include "display/Medium.h"
#include "media/SyntheseNumber.h"

IMPLEMENT_DYNAMIC(CMarket, CGameScreen)

namespace {

const char* const kSceneries[8] = {
    "le marche dans le glacier", "le marche dans la ville",   "le marche dans la montagne",
    "le marche dans la foret",   "le marche dans la savanne", "le marche dans la mer",
    "le marche dans le desert",  "le marche dans la jungle",
};

const int kFirstWorldPlace = 16;
const CPoint kSpriteHome(913, 610);
const CSize kProductBox(107, 86);

struct BagPath {
    std::vector<CPoint> points;
    CRect move;
};

const BagPath kBagPaths[4] = {
    {{{391, 13}, {404, 190}, {426, 367}, {426, 467}}, CRect(391, 13, 531, 506)},
    {{{650, 13}, {566, 25}, {465, 73}, {373, 171}, {317, 285}, {300, 386}, {300, 486}}, CRect(298, 13, 751, 487)},
    {{{327, 155}, {226, 190}, {185, 240}, {169, 330}, {169, 430}}, CRect(170, 156, 427, 440)},
    {{{600, 155}, {290, 164}, {200, 180}, {110, 222}, {60, 254}, {39, 295}, {39, 395}}, CRect(39, 154, 699, 396)},
};

const CRect kCityCompartments[4] = {CRect(425, 510, 525, 610), CRect(285, 498, 385, 598), CRect(170, 440, 270, 540),
                                    CRect(37, 400, 137, 500)};

CString ReadName(CIniReader& ini, const CString& section)
{
    CString name;
    ini.ReadString(section, "FILE", name, "", 1);
    return name;
}

CPoint ReadPoint(CIniReader& ini, const CString& section)
{
    int x = 0, y = 0;
    ini.ReadInt(section, "MX", x, 0);
    ini.ReadInt(section, "MY", y, 0);
    return CPoint(x, y);
}

CRect ReadRect(CIniReader& ini, const CString& section)
{
    int l = 0, t = 0, r = 0, b = 0;
    ini.ReadInt(section, "L", l, 0);
    ini.ReadInt(section, "T", t, 0);
    ini.ReadInt(section, "R", r, 0);
    ini.ReadInt(section, "B", b, 0);
    return CRect(l, t, r, b);
}

}  // namespace

CMarket::CMarket(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name),
      m_pVariant(GetMarketVariant(GetCurrentWorld())),
      m_nWorld(GetCurrentWorld()),
      m_nTarget(0),
      m_nPreviousTarget(0),
      m_nTotal(0),
      m_stock(),
      m_limits(),
      m_nAttempts(0),
      m_bPurchase(FALSE),
      m_bAlarmOn(FALSE),
      m_bRobotUsed(FALSE),
      m_nPreviousGroup(-1),
      m_nSirenId(-1)
{
    m_level = 1;
    m_bBusy = TRUE;
    if (m_nWorld == MARKET_WORLD) {
        const int place = GetPlaceIndex(GetPlaceName(g_currentPlace)) - kFirstWorldPlace;
        if (place >= 0 && place < 8) {
            CImage* scenery = new CImage();
            if (scenery->Load(GetScreenPath("_Image", kSceneries[place]), 0, 0, 0, false, 1, 1, 1)) {
                // LoadScreen keeps a background that is already there.
                m_pBackground = scenery;
                m_ownsBackground = TRUE;
            } else {
                delete scenery;
            }
        }
    }
    // The Home has no market: nothing to draw from there.
    if (m_pVariant) {
        int first = std::rand() % m_pVariant->targetRange;
        while (first < 10)
            first = std::rand() % m_pVariant->targetRange;
        m_nTarget = m_nPreviousTarget = first;
    }
    m_pNumberSpeaker = MakeNumberSpeaker("MarketSynthese.wav");
}

CMarket::~CMarket()
{
    RemoveAnimation(&m_alarm);
    RemoveAnimation(&m_bag);
}

void CMarket::OnChar(UINT, UINT, UINT)
{
}

BOOL CMarket::ReadDescription()
{
    CIniReader ini(GetDescriptionPath());
    if (!ReadGameTime(ini))
        return TRUE;
    const BOOL world = m_nWorld == MARKET_WORLD;
    const int places = m_pVariant->places;
    if (world) {
        m_coin.Load(GetScreenPath("_Image", ReadName(ini, "PIECE")), kSpriteHome.x, kSpriteHome.y, 2, false, 5, 5, 1);
        const CPoint till = ReadPoint(ini, "WHITERECT#15");
        m_till.Load(GetScreenPath("_Image", ReadName(ini, "WHITERECT#15")), till.x, till.y, 2, true, 1, 1, 1);
        CPoint offset(0, 25);
        CMedium::ScalePoint(&offset);
        CPoint tillAt = till;
        CMedium::ScalePoint(&tillAt);
        m_dropStart = tillAt + offset;
        m_spriteHome = kSpriteHome;
        CMedium::ScalePoint(&m_spriteHome);
        CPoint drop(0, 150);
        CMedium::ScalePoint(&drop);
        m_dropEnd = drop + CPoint(m_spriteHome.x, m_dropStart.y);
    } else {
        m_bag.Load(GetScreenPath("_Image", ReadName(ini, "PIECE")), 721, 406, 17, 17, 10, 2);
        AddAnimation(&m_bag);
        const CPoint blank = ReadPoint(ini, "WHITERECT#9");
        m_blank.Load(GetScreenPath("_Image", ReadName(ini, "WHITERECT#9")), blank.x, blank.y, 2, false, 1, 1, 1);
        for (int k = 0; k < 4; ++k) {
            m_bagPaths[k].clear();
            for (CPoint point : kBagPaths[k].points) {
                CMedium::ScalePoint(&point);
                m_bagPaths[k].push_back(point);
            }
            m_moveRects[k] = kBagPaths[k].move;
            CMedium::ScaleRect(&m_moveRects[k]);
        }
    }
    for (int k = 0; k < m_pVariant->kinds; ++k) {
        CString section;
        section.Format("WHITERECT#%d", places + k + 1);
        const CPoint at = ReadPoint(ini, section);
        m_compartments[k].Load(GetScreenPath("_Image", ReadName(ini, section)), at.x, at.y, 2, true, 1, 1, 1);
        if (world) {
            m_compartmentRects[k] = m_compartments[k].IsOpen() ? m_compartments[k].GetRect(true) : CRect();
        } else {
            m_compartmentRects[k] = kCityCompartments[k];
            CMedium::ScaleRect(&m_compartmentRects[k]);
        }
    }
    m_purseRect = ReadRect(ini, "RECTPORTEMONNAIE");
    m_saucerRect = ReadRect(ini, "RECTSOUCOUPE");
    if (world) {
        m_purseRect.left -= 60;
        m_purseRect.right -= 45;
        m_purseRect.bottom += 10;
        m_saucerRect.left -= 40;
        m_saucerRect.right -= 40;
    } else {
        m_purseRect.left += 40;
        m_purseRect.right += 40;
    }
    CMedium::ScaleRect(&m_purseRect);
    CMedium::ScaleRect(&m_saucerRect);

    const CPoint alarm = ReadPoint(ini, "ERRORIMAGE");
    m_alarm.Load(GetScreenPath("_Image", ReadName(ini, "ERRORIMAGE")), alarm.x, alarm.y, 2, 2, 10, 2);
    m_alarm.SetScript("*(1-2),1");
    AddAnimation(&m_alarm);

    if (world)
        LoadListenImage(49, 13);
    else
        LoadListenImage(123, 10);

    // A word without a picture would leave an empty place that still sells.
    m_groups = ReadMarketGroups(ini, GetPlaceName(g_currentPlace),
                                [](const CString& word) { return g_vocabulary.ImageExists(word) != FALSE; });
    return TRUE;
}

BOOL CMarket::FillShelf()
{
    m_products.clear();
    m_productRects.clear();
    m_shelfPoints.clear();
    m_shelfWords.clear();
    const int places = m_pVariant->places;
    const int group = ChooseMarketGroup(m_groups, places, m_nPreviousGroup, [](int n) { return RandomBelow(n); });
    if (group < 0)
        return FALSE;
    m_nPreviousGroup = group;
    m_shelfWords = PickShelfWords(m_groups[size_t(group)], places, [](int n) { return RandomBelow(n); });
    for (int i = 0; i < places; ++i) {
        const CPoint corner = m_pVariant->table[i].corner;
        CRect rect(corner, kProductBox);
        CMedium::ScaleRect(&rect);
        std::unique_ptr<CImage> product(new CImage());
        if (product->Load(g_vocabulary.GetImagePath(m_shelfWords[size_t(i)]), corner.x, corner.y, 2, false, 1, 1, 1))
            product->FitToRect(rect);
        m_shelfPoints.push_back(product->GetPosition(true));
        m_productRects.push_back(rect);
        m_products.push_back(std::move(product));
    }
    return TRUE;
}

BOOL CMarket::Load()
{
    // The Home has no market, its tables nothing to play with.
    if (!m_pVariant)
        return FALSE;
    ReadDescription();
    // No group of this place fills the shelf: there is no round to play.
    if (!FillShelf())
        return FALSE;
    const CPoint robot = m_nWorld == MARKET_WORLD ? CPoint(55, 30) : CPoint(135, 27);
    m_robotButton.Create(this, GetDataPath(AREA_COMMON, "##", ""), "BtnRobotDef", robot.x, robot.y, NextButtonId(), 3,
                         0, 0);
    m_robotButton.Deactivate();
    UpdateSubLevel();
    NewRound();
    m_bBusy = FALSE;
    return TRUE;
}
