#include "games/Words/Words.h"

#include <algorithm>
#include <cstring>

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/IniReader.h"
#include "content/CurrentPlace.h"
#include "content/Vocabulary.h"
#include "display/Medium.h"

IMPLEMENT_DYNAMIC(CWords, CGameScreen)

namespace {

const WordsLayout kNoLayout = {};

const WordsLayout kCityLayout = {
    {{700, 178}, {877, 147}, {690, 320}, {895, 310}, {680, 470}, {900, 460}, {670, 615}, {890, 610}},
    {{648, 223}, {825, 202}, {643, 364}, {844, 367}, {633, 511}, {850, 500}, {600, 630}, {840, 660}},
    {135, 579},
    {30, 20},
    {400, 550},
    {110, 110},
    {746, 35},
    {733, 22},
};

const WordsLayout kWorldLayout = {
    {{760, 329}, {760, 462}, {760, 595}, {898, 63}, {898, 196}, {898, 329}, {898, 462}, {898, 595}},
    {},
    {0, 0},
    {172, 140},
    {441, 35},
    {100, 100},
    {20, 37},
    {3, 15},
};

const int kCellSize = 53;
// The same eight words in another order may lay out where the first order did not.
const int kPicksPerFamily = 4;

CString PictureName(const char* stem, int n)
{
    CString name;
    name.Format("%s%d", stem, n);
    return name;
}

}  // namespace

const WordsLayout& GetWordsLayout(int look)
{
    if (look == 2)
        return kCityLayout;
    if (look == 3)
        return kWorldLayout;
    return kNoLayout;
}

CRect WordsCellRect(const WordsLayout& layout, int column, int row)
{
    const int x = layout.gridOrigin.x + kCellSize * column, y = layout.gridOrigin.y + kCellSize * row;
    return CRect(x, y, x + kCellSize, y + kCellSize);
}

int WordsLetterFontSize(int screenWidth, int look)
{
    if (screenWidth == 640)
        return 30;
    if (screenWidth == 800)
        return 32;
    return look == 3 ? 34 : 36;
}

int WordsTextFontSize(int screenWidth, int look)
{
    const int small = screenWidth == 640, middle = screenWidth == 800;
    if (look == 3)
        return small ? 14 : (middle ? 16 : 18);
    return small ? 18 : (middle ? 20 : 24);
}

int WordsTimeUpPenalty(int missed, int total)
{
    return total > 0 && missed > 0 ? missed * 10 / total : 0;
}

CWords::CWords(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name),
      m_bHaveBoard(FALSE),
      m_lettersFound(),
      m_nWordsFound(0),
      m_nHighlight(0),
      m_nLook(GetCourseLevel()),
      m_nWorld(GetCurrentWorld())
{
    m_bBusy = TRUE;
    m_bAlarmWhileStarting = TRUE;
    std::fill(std::begin(m_wordHighlight), std::end(m_wordHighlight), -1);
    std::memset(&m_grid, kWordsEmpty, sizeof m_grid);
}

CWords::~CWords()
{
    if (m_pFrog)
        RemoveAnimation(m_pFrog.get());
}

void CWords::OnChar(UINT, UINT, UINT)
{
}

BOOL CWords::IsWordComplete(int w) const
{
    return w >= 0 && w < int(m_wordTexts.size()) && m_lettersFound[w] >= m_wordTexts[size_t(w)].GetLength() ? TRUE
                                                                                                          : FALSE;
}

BOOL CWords::LoadLooks()
{
    const WordsLayout& layout = GetWordsLayout(m_nLook);
    CRect cell = WordsCellRect(layout, 0, 0);
    CMedium::ScaleRect(&cell);
    const int looks = m_nWorld == 2 ? 1 : 3;
    const int highlights = m_nWorld == 2 ? 4 : 3;
    for (int i = 1; i <= looks; ++i) {
        std::unique_ptr<CImage> look(new CImage);
        if (!look->Load(GetScreenPath("_Image", PictureName("Button", i)), 0, 0, 2, false, 4, 1, 1))
            return FALSE;
        look->FitToRect(cell);
        m_looks.push_back(std::move(look));
    }
    for (int i = 1; i <= highlights; ++i) {
        std::unique_ptr<CImage> highlight(new CImage);
        if (!highlight->Load(GetScreenPath("_Image", PictureName("Picture", i)), 0, 0, 2, false, 1, 1, 1))
            return FALSE;
        m_highlights.push_back(std::move(highlight));
    }
    if (m_nWorld == 2) {
        CRect fly(layout.flies[0], CSize(51, 46));
        CMedium::ScaleRect(&fly);
        if (!m_fly.Load(GetScreenPath("_Image", "Sprite1"), 0, 0, 2, true, 1, 1, 1))
            return FALSE;
        m_fly.FitToRect(fly);
    }
    return TRUE;
}

BOOL CWords::Load()
{
    CIniReader ini(GetDescriptionPath());
    if (!ReadGameTime(ini))
        return FALSE;
    // The game has a look in the City and the World only.
    if (m_nWorld != 2 && m_nWorld != 3)
        return FALSE;
    if (!FillFamilyDraw(m_familyBag, TRUE))
        return FALSE;

    const WordsLayout& layout = GetWordsLayout(m_nLook);
    if (m_nWorld == 2) {
        m_pFrog.reset(new CAnimation(GetScreenPath("_Image", "Ani1"), layout.frog.x, layout.frog.y, 11, 1, 10, 2));
        AddAnimation(m_pFrog.get());
    }
    if (!LoadLooks())
        return FALSE;
    LoadListenImage(layout.listen.x, layout.listen.y);
    m_robotButton.Create(this, GetDataPath(AREA_COMMON, "##", ""), "BtnRobotDef", layout.robot.x, layout.robot.y,
                         NextButtonId(), 3, 0, FALSE);
    m_familyArea.CreateArea(this, layout.familySize.cx, layout.familySize.cy, layout.family.x, layout.family.y,
                            NextButtonId());

    UpdateSubLevel();
    // Content that can make no board in this place: no game.
    if (!NewBoard())
        return FALSE;
    m_bBusy = FALSE;
    return TRUE;
}

BOOL CWords::TryFamily(const CString& family)
{
    CArray<CString, CString> words;
    g_vocabulary.GetFamilyWords(family, words);
    // A capital, a blank, a hyphen or an apostrophe keeps a word out, as do eleven letters.
    CArray<CString, CString> usable;
    for (INT_PTR i = 0; i < words.GetSize(); ++i)
        if (IsWordsWord(g_vocabulary.GetEnglishName(words[i])))
            usable.Add(words[i]);
    if (usable.GetSize() < kWordsCount)
        return FALSE;
    for (int attempt = 0; attempt < kPicksPerFamily; ++attempt) {
        CArray<CString, CString> picked;
        if (!g_vocabulary.PickWords(usable, kWordsCount, m_level, picked, 1, 4, 2) ||
            picked.GetSize() != kWordsCount)
            continue;
        std::vector<CString> keys, texts;
        for (INT_PTR i = 0; i < picked.GetSize(); ++i) {
            keys.push_back(picked[i]);
            CString text = g_vocabulary.GetEnglishName(picked[i]);
            text.MakeLower();
            texts.push_back(text);
        }
        std::vector<CString> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            continue;
        WordsGrid grid;
        if (!BuildWordsGrid(texts, m_subLevel, m_nWorld, grid))
            continue;
        m_strFamily = family;
        m_strPreviousFamily = family;
        m_wordKeys = keys;
        m_wordTexts = texts;
        m_grid = grid;
        return TRUE;
    }
    return FALSE;
}

BOOL CWords::ChooseBoard()
{
    // Every family of the place comes up within two passes of the draw; the family of the
    // board before only when no other one makes a grid.
    CString family;
    BOOL found = m_familyBag.DrawAccepted(
        [this](const CString& f) { return f != m_strPreviousFamily && TryFamily(f); }, family);
    if (!found && !m_strPreviousFamily.IsEmpty())
        found = TryFamily(m_strPreviousFamily);
    return found;
}
