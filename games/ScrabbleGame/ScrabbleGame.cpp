#include "games/ScrabbleGame/ScrabbleGame.h"

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/IniReader.h"
#include "content/CourseLevel.h"
#include "content/CurrentPlace.h"
#include "content/Vocabulary.h"
#include "display/Medium.h"
#include "games/ScrabbleGame/ScrabbleLayout.h"

IMPLEMENT_DYNAMIC(CScrabbleGame, CGameScreen)

CScrabbleGame::CScrabbleGame(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name),
      m_layout(),
      m_board(),
      m_pCurrentTile(nullptr),
      m_bDustbinIsOpen(FALSE),
      m_nLetterIndex(0),
      m_nCompletedWords(0),
      m_placedInWord(),
      m_nTurn(0),
      m_nChildWords(0),
      m_nLook(ScrabbleLook()),
      m_nWorld(GetCurrentWorld()),
      m_bHaveCrossword(FALSE)
{
    m_nGameTime = 1;
    m_bBusy = TRUE;
    m_bAlarmWhileStarting = TRUE;
    m_placed.assign(kScrabbleCells, 0);
}

CScrabbleGame::~CScrabbleGame()
{
    if (m_pChildAnimation)
        RemoveAnimation(m_pChildAnimation.get());
    if (m_pRobotAnimation)
        RemoveAnimation(m_pRobotAnimation.get());
}

void CScrabbleGame::OnChar(UINT, UINT, UINT)
{
}

int CScrabbleGame::GetRawScore()
{
    return ScrabbleRawScore(m_nMistakes, m_nChildWords);
}

CImageButton* CScrabbleGame::FindCellButton(int column, int row) const
{
    for (size_t i = 0; i < m_cellIndices.size(); ++i)
        if (m_cellIndices[i] == row * kScrabbleSide + column)
            return m_cellButtons[i].get();
    return nullptr;
}

BOOL CScrabbleGame::Load()
{
    CIniReader ini(GetDescriptionPath());
    if (!ReadGameTime(ini))
        return FALSE;
    ReadScrabbleAlphabet(ini, m_alphabet);
    // The Home world has no tiles, dustbin or scenery for this game.
    if (m_nWorld != 2 && m_nWorld != 3)
        return FALSE;
    if (!FillFamilyDraw(m_familyBag, TRUE))
        return FALSE;

    const ScrabbleScreenLayout& layout = GetScrabbleLayout(m_nLook);
    m_wordSlots.clear();
    for (const CPoint& slot : layout.slots) {
        CRect rect(slot, layout.slotSize);
        CMedium::ScaleRect(&rect);
        m_wordSlots.push_back(rect);
    }
    m_labelButtons.clear();
    m_labelPoints.clear();
    for (const CPoint& centre : layout.labels) {
        std::unique_ptr<CImageButton> button(new CImageButton);
        button->CreateArea(this, layout.labelSize.cx, layout.labelSize.cy, centre.x - layout.labelSize.cx / 2,
                           centre.y - layout.labelSize.cy / 2, NextButtonId());
        button->Activate();
        m_labelButtons.push_back(std::move(button));
        CPoint point = centre;
        CMedium::ScalePoint(&point);
        m_labelPoints.push_back(point);
    }
    LoadListenImage(layout.listen.x, layout.listen.y);

    if (m_nWorld == 3) {
        m_pChildAnimation.reset(new CAnimation(GetScreenPath("_Image", "Ani1"), layout.ani1.x, layout.ani1.y, 6, 1, 5,
                                               2));
        m_pChildAnimation->SetScript("*(1-6)");
        AddAnimation(m_pChildAnimation.get());
        if (!m_dustbin.Load(GetScreenPath("_Image", "Drop"), layout.drop.x, layout.drop.y, 2, true, 1, 1, 1))
            return FALSE;
    } else {
        m_pRobotAnimation.reset(new CAnimation(GetScreenPath("_Image", "Ani1"), layout.ani1.x, layout.ani1.y, 10, 1,
                                               15, 2));
        m_pChildAnimation.reset(new CAnimation(GetScreenPath("_Image", "Ani2"), layout.ani2.x, layout.ani2.y, 10, 1,
                                               15, 2));
        AddAnimation(m_pRobotAnimation.get());
        AddAnimation(m_pChildAnimation.get());
        if (!m_dustbin.Load(GetScreenPath("_Image", "Drop"), layout.drop.x, layout.drop.y, 2, true, 4, 1, 1))
            return FALSE;
    }

    m_pileButton.CreateArea(this, layout.pile.Width(), layout.pile.Height(), layout.pile.left, layout.pile.top,
                            NextButtonId());
    m_familyButton.CreateArea(this, layout.family.Width(), layout.family.Height(), layout.family.left,
                              layout.family.top, NextButtonId());
    m_dustbinButton.CreateArea(this, layout.dustbin.Width(), layout.dustbin.Height(), layout.dustbin.left,
                               layout.dustbin.top, NextButtonId());
    m_robotButton.Create(this, GetDataPath(AREA_COMMON, "##", ""), "BtnRobotDef", layout.robot.x, layout.robot.y,
                         NextButtonId(), 3, 0, FALSE);
    m_familyBox = layout.family;
    CMedium::ScaleRect(&m_familyBox);

    UpdateSubLevel();
    // Content that can make no crossword in this place: no board, no game.
    if (!PrepareRound())
        return FALSE;
    m_bBusy = FALSE;
    return TRUE;
}

void CScrabbleGame::DrawSpecific()
{
    if (m_level == 2)
        m_robotButton.DrawOffscreen();
    else if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
    if (m_nWorld == 2) {
        m_dustbin.ForgetBackground();
        m_dustbin.Draw(-1, -1, 0);
        if (m_pRobotAnimation)
            m_pRobotAnimation->Draw();
        if (m_pChildAnimation)
            m_pChildAnimation->Draw();
    }
    for (int c = 0; c < kScrabbleSide; ++c)
        for (int r = 0; r < kScrabbleSide; ++r) {
            const int cell = c * kScrabbleSide + r;
            if (m_board.grid[cell] == kScrabbleNoCell)
                continue;
            const BOOL hidden = m_subLevel > 1 && !m_board.revealed[cell];
            DrawCellLetter(hidden ? BYTE('-') : m_board.grid[cell], c, r);
        }
    if (m_pFamilyPicture && m_pFamilyPicture->IsOpen())
        m_pFamilyPicture->Draw(-1, -1, 0);
    for (int i = 0; i < int(m_words.size()); ++i)
        DrawWordLabel(i, TRUE, FALSE);
}

void CScrabbleGame::DrawScreen()
{
    CScreen::DrawScreen();
    m_nTurn = 0;
    NextTurn(FALSE);
    StartCountdown();
}

void CScrabbleGame::StopAll(int unused)
{
    CGameScreen::StopAll(unused);
    if (m_pChildAnimation)
        m_pChildAnimation->EndAndWait();
    if (m_pRobotAnimation)
        m_pRobotAnimation->EndAndWait();
}

void CScrabbleGame::Pause()
{
    CGameScreen::Pause();
    m_robotButton.Deactivate();
    m_dustbinButton.Deactivate();
    m_pileButton.Deactivate();
    m_familyButton.Deactivate();
    for (auto& button : m_cellButtons)
        button->Deactivate();
    if (m_pChildAnimation)
        m_pChildAnimation->EndAndWait();
    if (m_pRobotAnimation)
        m_pRobotAnimation->EndAndWait();
}

void CScrabbleGame::Resume()
{
    CGameScreen::Resume();
    if (m_level == 2)
        m_robotButton.Activate();
    m_dustbinButton.Activate();
    m_pileButton.Activate();
    m_familyButton.Activate();
    // Filled cells too: a click there is a mistake like any wrong cell.
    for (auto& button : m_cellButtons)
        button->Activate();
}
