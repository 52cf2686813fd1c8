#include "games/MemoryGame/MemoryGame.h"

#include <ctime>

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "app/services/IniReader.h"
#include "content/CurrentPlace.h"
#include "content/Vocabulary.h"
#include "display/Medium.h"
#include "games/MemoryGame/MemoryGameLayout.h"

IMPLEMENT_DYNAMIC(CMemoryGame, CGameScreen)

BOOL CMemoryGame::s_bCardClick = FALSE;

int MemoryPairsWanted(int world, int subLevel)
{
    return (world == 1 ? 4 : 6) + 2 * subLevel;
}

int MemoryScore(int pairs, int errors, int revealed)
{
    const int half = pairs / 2;
    const int base = errors <= half ? 10 : 10 + half - errors;
    return base - revealed;
}

std::vector<int> DrawCardPlaces(int count, int gridSize)
{
    std::vector<int> places;
    if (count > gridSize || gridSize <= 0)
        return places;
    std::vector<bool> taken(size_t(gridSize), false);
    while (int(places.size()) < count) {
        int place = rand() % gridSize;
        while (taken[size_t(place)])
            place = rand() % gridSize;
        taken[size_t(place)] = true;
        places.push_back(place);
    }
    return places;
}

std::vector<int> ChooseRobotCards(const std::vector<int>& cards)
{
    std::vector<int> robots;
    std::vector<bool> met;
    for (size_t i = 0; i < cards.size(); ++i) {
        const int word = cards[i];
        if (word < 0)
            continue;
        if (size_t(word) >= met.size())
            met.resize(size_t(word) + 1, false);
        if (met[size_t(word)])
            continue;
        met[size_t(word)] = true;
        size_t j = i + 1;
        while (j < cards.size() && cards[j] != word)
            ++j;
        if (j == cards.size()) {
            robots.push_back(int(i));
            continue;
        }
        robots.push_back(rand() % 2 == 0 ? int(j) : int(i));
    }
    return robots;
}

CMemoryGame::CMemoryGame(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name, 0),
      m_nFirstCard(-1),
      m_nRevealed(0),
      m_nLook(GetCourseLevel()),
      m_nWorld(GetCurrentWorld())
{
    m_bBusy = TRUE;
}

CMemoryGame::~CMemoryGame()
{
    for (auto& animation : m_worldAnimations)
        if (animation)
            RemoveAnimation(animation.get());
}

void CMemoryGame::OnChar(UINT, UINT, UINT)
{
}

int CMemoryGame::GetGridSize() const
{
    return MemoryColumns(m_nWorld) * kMemoryRows;
}

CPoint CMemoryGame::GetPlaceCorner(int place) const
{
    const MemoryLayout& layout = GetMemoryLayout(m_nLook);
    const int columns = MemoryColumns(m_nWorld);
    const int column = place % columns, row = place / columns;
    return CPoint(layout.firstX + (layout.card.cx + layout.gapX) * column,
                  layout.firstY + (layout.card.cy + layout.gapY) * row);
}

BOOL CMemoryGame::Load()
{
    CIniReader ini(GetDescriptionPath());
    if (!ReadGameTime(ini))
        return FALSE;
    if (!FillFamilyDraw(m_familyBag, FALSE))
        return FALSE;

    const MemoryLayout& layout = GetMemoryLayout(m_nLook);
    LoadListenImage(layout.listen.x, layout.listen.y);
    if (!m_cardPicture.Load(GetScreenPath("_Image", layout.cardPicture), 0, 0, 2, false, layout.cardFrames,
                            layout.cardFrames, 1))
        return FALSE;
    if (m_nWorld == 1) {
        if (!m_blankPicture.Load(GetScreenPath("_Image", "blank"), 0, 0, 0, false, 1, 1, 1) ||
            !m_cloudsPicture.Load(GetScreenPath("_Image", "clouds"), 0, 0, 0, false, 1, 1, 1))
            return FALSE;
    }
    m_familyArea.CreateArea(this, layout.family.Width(), layout.family.Height(), layout.family.left,
                            layout.family.top, NextButtonId());
    if (m_nWorld == 3) {
        m_worldAnimations[0].reset(new CAnimation(GetScreenPath("_Image", "Ani1"), 0, 626, 4, 4, 10, 2));
        m_worldAnimations[0]->SetScript("*(1-4)");
        m_worldAnimations[1].reset(new CAnimation(GetScreenPath("_Image", "Ani2"), 126, 651, 12, 12, 10, 2));
        m_worldAnimations[1]->SetScript("2(1-12)");
        for (auto& animation : m_worldAnimations)
            AddAnimation(animation.get());
    }

    UpdateSubLevel();
    NewRound();
    // No family of the place gives a single pair: a board would never end.
    if (m_wordPictures.empty())
        return FALSE;
    m_bBusy = FALSE;
    return TRUE;
}

void CMemoryGame::NewRound()
{
    ResetRound();
    NewBoard();
    m_nFirstCard = -1;
    m_nRevealed = 0;
    ArmCountdown();
}

void CMemoryGame::NewBoard()
{
    m_cardButtons.clear();
    m_robotButtons.clear();
    const int wanted = MemoryPairsWanted(m_nWorld, m_subLevel);
    // A family whose words have no picture that loads makes no pair: another one is
    // tried, each family of the bag at most twice.
    for (int attempt = 0; attempt < 2 * m_familyBag.GetCount() + 1; ++attempt) {
        if (!ChooseFamily())
            break;
        if (ChooseWords(wanted))
            break;
    }
    m_found.assign(m_wordPictures.size(), 0);
    m_cardPlaces = DrawCardPlaces(int(m_cards.size()), GetGridSize());
    MakeButtons();
}

BOOL CMemoryGame::ChooseFamily()
{
    m_wordPictures.clear();
    m_boardWords.RemoveAll();
    m_cards.clear();
    m_robotCards.clear();
    m_pickedWords.RemoveAll();
    m_candidates.RemoveAll();

    auto candidatesOf = [](const CString& family, CArray<CString, CString>& out) {
        out.RemoveAll();
        CArray<CString, CString> words;
        g_vocabulary.GetFamilyWords(family, words);
        for (INT_PTR i = 0; i < words.GetSize(); ++i) {
            // A word listed twice would lie on four cards.
            BOOL listed = FALSE;
            for (INT_PTR k = 0; k < out.GetSize() && !listed; ++k)
                listed = out[k] == words[i];
            if (!listed && g_vocabulary.ImageExists(words[i]))
                out.Add(words[i]);
        }
        return out.GetSize() > 0;
    };
    CArray<CString, CString> scratch;
    // Never the previous family while another one can make a board; a place with one
    // family plays it again.
    CString family;
    if (!m_familyBag.DrawAccepted(
            [&](const CString& f) { return f != m_strPreviousFamily && candidatesOf(f, scratch); }, family) &&
        !m_familyBag.DrawAccepted([&](const CString& f) { return candidatesOf(f, scratch); }, family))
        return FALSE;
    m_strFamily = family;
    candidatesOf(family, m_candidates);

    m_pFamilyPicture.reset(new CImage);
    if (m_pFamilyPicture->Load(g_vocabulary.GetImagePath(family), 0, 0, 2, false, 1, 1, 1)) {
        CRect area = GetMemoryLayout(m_nLook).family;
        CMedium::ScaleRect(&area);
        m_pFamilyPicture->FitToRect(area);
    } else {
        m_pFamilyPicture.reset();
    }
    return TRUE;
}

BOOL CMemoryGame::ChooseWords(int pairs)
{
    int n = std::min(pairs, int(m_candidates.GetSize()));
    while (n > 0 && !g_vocabulary.PickWords(m_candidates, n, m_level, m_pickedWords, 1, 4, 2))
        --n;
    m_strPreviousFamily = m_strFamily;

    CSize face = (m_nWorld == 1 ? m_cloudsPicture : m_cardPicture).GetSize(true);
    if (m_nWorld == 3)
        face -= CSize(5, 5);
    for (INT_PTR i = 0; i < m_pickedWords.GetSize(); ++i) {
        std::unique_ptr<CImage> picture(new CImage);
        if (!picture->Load(g_vocabulary.GetImagePath(m_pickedWords[i]), 0, 0, 2, false, 1, 1, 1))
            continue;
        picture->FitToRect(CRect(CPoint(0, 0), face));
        const int word = int(m_wordPictures.size());
        m_boardWords.Add(m_pickedWords[i]);
        m_wordPictures.push_back(std::move(picture));
        m_cards.push_back(word);
        m_cards.push_back(word);
    }
    RandomShuffle(m_cards.begin(), m_cards.end());
    if (m_level == 2) {
        srand(unsigned(time(nullptr)));
        m_robotCards = ChooseRobotCards(m_cards);
    }
    return m_wordPictures.empty() ? FALSE : TRUE;
}

void CMemoryGame::MakeButtons()
{
    const MemoryLayout& layout = GetMemoryLayout(m_nLook);
    for (size_t i = 0; i < m_cards.size(); ++i) {
        const CPoint corner = GetPlaceCorner(m_cardPlaces[i]);
        m_cardButtons.push_back(
            std::make_unique<CImageButton>(this, layout.card.cx, layout.card.cy, corner.x, corner.y, NextButtonId()));
        m_cardButtons.back()->EnableHoverSound(FALSE);
    }
    if (m_level != 2)
        return;
    const CSize robot = MemoryRobotSize(m_nWorld);
    for (int card : m_robotCards) {
        const CPoint corner = GetPlaceCorner(m_cardPlaces[size_t(card)]);
        CRect rect(CPoint(corner.x + (layout.card.cx - robot.cx) / 2, corner.y + (layout.card.cy - robot.cy) / 2),
                   robot);
        if (m_nWorld == 3)
            rect.OffsetRect(10, 20);
        m_robotButtons.push_back(std::make_unique<CImageButton>());
        m_robotButtons.back()->CreateWithSounds(this, GetDataPath(AREA_COMMON, "##", ""), "BtnRobotDef", rect,
                                                NextButtonId(), 3, 0);
    }
}

BOOL CMemoryGame::IsRobotCard(int card) const
{
    return FindRobotCard(card) >= 0 ? TRUE : FALSE;
}

int CMemoryGame::FindRobotCard(int card) const
{
    for (size_t i = 0; i < m_robotCards.size(); ++i)
        if (m_robotCards[i] == card)
            return int(i);
    return -1;
}

BOOL CMemoryGame::AllFound() const
{
    for (BYTE found : m_found)
        if (!found)
            return FALSE;
    return TRUE;
}

int CMemoryGame::OtherCardOf(int card) const
{
    for (size_t j = size_t(card) + 1; j < m_cards.size(); ++j)
        if (m_cards[j] == m_cards[size_t(card)])
            return int(j);
    return -1;
}

int CMemoryGame::GetRawScore()
{
    return MemoryScore(GetPairCount(), m_nMistakes, m_nRevealed);
}
