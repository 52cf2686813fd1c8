#include "games/ImageText/ImageText.h"

#include <algorithm>

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "app/services/IniReader.h"
#include "content/CourseLevel.h"
#include "content/CurrentPlace.h"
#include "content/Tables.h"
#include "content/Vocabulary.h"
#include "display/Medium.h"

IMPLEMENT_DYNAMIC(CImageText, CGameScreen)

namespace {

// By the course level 2 and 3; level 1 has no layout.
const CPoint kAreaPositions[2][6] = {
    {{34, 464}, {221, 470}, {390, 470}, {577, 473}, {686, 621}, {874, 625}},
    {{220, 32}, {365, 20}, {512, 1}, {659, 50}, {818, 14}, {885, 137}},
};
const CPoint kDropAreaPositions[2][6] = {
    {{21, 20}, {21, 120}, {310, 120}, {280, 234}, {73, 334}, {302, 334}},
    {{43, 330}, {193, 330}, {344, 330}, {494, 330}, {644, 330}, {795, 330}},
};
const CPoint kTextPositions[2][6] = {
    {{21, 20}, {21, 120}, {310, 120}, {280, 234}, {73, 334}, {302, 334}},
    {{43, 651}, {193, 651}, {344, 651}, {494, 651}, {644, 651}, {795, 654}},
};

int CourseLook()
{
    const int level = GetCourseLevel();
    return level >= 1 && level <= 3 ? level : 1;
}

void FillPositions(std::vector<CPoint>& out, const CPoint (&table)[2][6], int look)
{
    out.clear();
    for (int i = 0; i < 6; ++i)
        out.push_back(look >= 2 ? table[look - 2][i] : CPoint(0, 0));
}

}  // namespace

CImageText::CImageText(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name),
      m_pCurrentBoard(nullptr),
      m_nRequiredDifficulty(1),
      m_nSelectedItem(-1),
      m_nSelectedDropArea(-1),
      m_nSolvedCount(0),
      m_nHoverZone(0),
      m_nOneItemLess(0),
      m_bIgnoreNextMove(TRUE),
      m_bIntroduced(FALSE),
      m_nWorld(GetCurrentWorld()),
      m_nLook(CourseLook())
{
    m_bAlarmWhileStarting = TRUE;
}

CImageText::~CImageText()
{
    for (CAnimation* animation : SceneAnimations())
        RemoveAnimation(animation);
}

void CImageText::OnChar(UINT, UINT, UINT)
{
}

CImage* CImageText::GetPicture(int j) const
{
    return j >= 0 && j < int(m_pictures.size()) ? m_pictures[size_t(j)].get() : nullptr;
}

int CImageText::SlotOfArea(int i) const
{
    if (i < 0 || i >= int(m_areaOrder.size()))
        return -1;
    const auto at = std::find(m_textOrder.begin(), m_textOrder.end(), m_areaOrder[size_t(i)]);
    return at == m_textOrder.end() ? -1 : int(at - m_textOrder.begin());
}

int CImageText::AreaOfSlot(int j) const
{
    if (j < 0 || j >= int(m_textOrder.size()))
        return -1;
    const auto at = std::find(m_areaOrder.begin(), m_areaOrder.end(), m_textOrder[size_t(j)]);
    return at == m_areaOrder.end() ? -1 : int(at - m_areaOrder.begin());
}

BOOL CImageText::ReadDescription()
{
    CIniReader ini(GetDescriptionPath());
    if (!ReadGameTime(ini))
        return FALSE;
    if (IsCity())
        return TRUE;
    ReadImageTextBoards(ini, GetPlaceName(g_currentPlace), g_vocabulary.GetAccent(), m_boards);
    return m_boards.empty() ? FALSE : TRUE;
}

BOOL CImageText::MakeCityBoards()
{
    CArray<CString, CString> families;
    if (!g_vocabulary.GetPlaceFamilies(g_currentPlace, families, TRUE) || families.GetSize() == 0)
        return FALSE;
    for (INT_PTR f = 0; f < families.GetSize(); ++f) {
        auto board = std::make_unique<ImageTextBoard>();
        board->Difficulty = 1;
        board->Name = families[f];
        CArray<CString, CString> words;
        g_vocabulary.GetFamilyWords(families[f], words);
        for (INT_PTR w = 0; w < words.GetSize(); ++w) {
            const CString word = words[w];
            // A word listed twice would be drawn twice for one round.
            if (!g_vocabulary.ImageExists(word) ||
                std::find(board->Words.begin(), board->Words.end(), word) != board->Words.end())
                continue;
            ImageTextSentence sentence;
            sentence.Text = g_vocabulary.GetEnglishName(word);
            sentence.Picture = word;
            sentence.Sound = g_vocabulary.GetSpeechPath(word);
            board->AddSentence(sentence);
            board->Words.push_back(word);
        }
        m_boards.push_back(std::move(board));
    }
    m_nRequiredDifficulty = 1;
    return TRUE;
}

BOOL CImageText::Load()
{
    // Laid out for the City and the World only.
    if (!IsCity() && !IsWorld())
        return FALSE;
    if (!ReadDescription())
        return FALSE;
    if (IsWorld())
        m_nRequiredDifficulty = rand() % 2 + 1;
    if (IsCity() && !MakeCityBoards())
        return FALSE;
    // A round the boards cannot fill would never be set up.
    const bool city = IsCity();
    if (std::none_of(m_boards.begin(), m_boards.end(),
                     [city](const std::unique_ptr<ImageTextBoard>& b) { return ImageTextBoardCanFill(*b, 6, city); }))
        return FALSE;

    FillPositions(m_areaPositions, kAreaPositions, m_nLook);
    FillPositions(m_dropAreaPositions, kDropAreaPositions, m_nLook);
    FillPositions(m_textPositions, kTextPositions, m_nLook);

    const CPoint listen = m_nLook == 2 ? CPoint(591, 43) : m_nLook == 3 ? CPoint(24, 24) : CPoint(0, 0);
    LoadListenImage(listen.x, listen.y);
    if (IsCity()) {
        const bool laidOut = m_nLook == 2;
        m_boardPictureButton.CreateArea(this, laidOut ? 100 : 0, laidOut ? 100 : 0, laidOut ? 364 : 0,
                                        laidOut ? 665 : 0, NextButtonId());
        BuildCityScene();
    } else {
        CRect fit(24, 24, 24 + 116, 24 + 110);
        CMedium::ScaleRect(&fit);
        m_listenImage.FitToRect(fit);
        BuildWorldScene();
    }

    UpdateSubLevel();
    NewRound();
    m_bBusy = FALSE;
    m_bIgnoreNextMove = TRUE;
    return m_pCurrentBoard ? TRUE : FALSE;
}
