#include "games/StoryBoard/StoryBoard.h"

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/IniReader.h"
#include "content/CurrentPlace.h"
#include "content/Tables.h"
#include "content/Vocabulary.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "games/StoryBoard/StoryBoardLayout.h"

IMPLEMENT_DYNAMIC(CStoryBoard, CGameScreen)

CStoryBoard::CStoryBoard(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name),
      m_strPlace(GetPlaceName(g_currentPlace)),
      m_nLastBoard(-1),
      m_nPictures(3),
      m_choice{0, 0, 0},
      m_nExpected(0),
      m_bBoardStarted(FALSE),
      m_bFirstSlot(FALSE),
      m_nWorld(GetCurrentWorld() >= 1 && GetCurrentWorld() <= 3 ? GetCurrentWorld() : 1)
{
    m_bBusy = TRUE;
}

CStoryBoard::~CStoryBoard()
{
    if (m_pHead)
        RemoveAnimation(m_pHead.get());
}

void CStoryBoard::OnChar(UINT, UINT, UINT)
{
}

BOOL CStoryBoard::Load()
{
    const int w = m_nWorld - 1;
    m_robotButton.Create(this, GetDataPath(AREA_COMMON, "##", ""), "BtnRobotDef", kStoryRobot[w].x, kStoryRobot[w].y,
                         NextButtonId(), 3, 0, 0);
    m_robotButton.Deactivate();
    LoadListenImage(kStoryListen[w].x, kStoryListen[w].y);
    if (!LoadStoryBoards())
        return FALSE;
    // Pawns that cannot be drawn or pointed at would make a board nobody can finish.
    if (!LoadScene())
        return FALSE;
    UpdateSubLevel();
    NewRound();
    m_bBusy = FALSE;
    return TRUE;
}

BOOL CStoryBoard::LoadStoryBoards()
{
    CIniReader ini(GetDescriptionPath());
    if (!ReadGameTime(ini))
        return FALSE;
    // Counts follow the course level, which is the world.
    m_nPictures = StoryPicturesPerBoard(m_nWorld);
    return ReadStoryBoards(GetDescriptionPath(), m_strPlace, m_nPictures, g_vocabulary.GetAccent(),
                           [this](CString kind, CString name) { return GetScreenPath(kind, name); }, m_boards)
               ? TRUE
               : FALSE;
}

BOOL CStoryBoard::LoadScene()
{
    auto path = [this](const char* name) { return GetScreenPath("_Image", name); };
    if (m_nWorld == 1) {
        m_pHead.reset(new CAnimation(path("CataHeadAnim"), kStoryHead.x, kStoryHead.y, 8, 1, 10, 2));
        AddAnimation(m_pHead.get());
        m_tail.Load(path("CataTail"), kStoryTail.x, kStoryTail.y, 2, false, 1, 1, 1);
        for (int k = 0; k < m_nPictures; ++k) {
            m_bodies.push_back(std::make_unique<CImage>());
            m_bodies.back()->Load(path("Body"), kStoryHomeSlots[k].x, kStoryHomeSlots[k].y, 2, true, 2, 1, 1);
        }
        CPoint offset = kStoryHomeSlotOffset;
        CMedium::ScalePoint(&offset);
        for (int k = 0; k < m_nPictures; ++k)
            m_slots.push_back(kStoryHomeSlots[k] + offset);
        return m_leafTop.Load(path("LeafTopBig"), 0, 0, 2, false, 2, 1, 1) &&
                       m_leafBottom.Load(path("LeafBottomBig"), 0, 0, 2, false, 2, 1, 1)
                   ? TRUE
                   : FALSE;
    }
    if (m_nWorld == 2) {
        m_pShooter.reset(new CImage(path("anishoot"), kStoryShooter.x, kStoryShooter.y, 2, true, 18, 1, 1));
        m_shotBall.Load(path("sprite"), 0, 0, 2, false, 1, 1, 1);
        for (int k = 0; k < m_nPictures; ++k)
            m_slots.push_back(kStoryCitySlots[k]);
        return m_ballBottom.Load(path("BallBottom"), 0, 0, 2, false, 2, 1, 1) &&
                       m_ballTop.Load(path("BallTop"), 0, 0, 2, false, 2, 1, 1)
                   ? TRUE
                   : FALSE;
    }
    for (int i = 0; i < StoryPawnPlaces(3); ++i) {
        CString name;
        name.Format("sac%d", kStoryBagDigits[i]);
        m_bags.push_back(std::make_unique<CImage>());
        m_bags.back()->Load(GetScreenPath("_Image", name), kStoryBags[i].x, kStoryBags[i].y, 2, true, 1, 1, 1);
    }
    m_pPistol.reset(new CAnimation(path("pistolet"), kStoryPistol.x, kStoryPistol.y, 6, 1, 12, 2));
    m_pPistol->SetScript(kStoryPistolScript);
    for (int k = 0; k < m_nPictures; ++k)
        m_slots.push_back(kStoryWorldSlots[k]);
    return m_bags[0]->IsOpen() ? TRUE : FALSE;
}

void CStoryBoard::NewRound()
{
    ResetRound();
    NewBoard();
    m_placed.clear();
    m_bBoardStarted = FALSE;
    m_bFirstSlot = FALSE;
    ArmCountdown();
}

void CStoryBoard::NewBoard()
{
    m_choice = ChooseStoryBoards(int(m_boards.size()), m_nLastBoard);
    m_pawns = BuildStoryPawns(m_choice, m_nPictures, StoryExtraPawns(m_nWorld, m_subLevel));
    m_pawnPlaced.assign(m_pawns.size(), 0);
    m_nExpected = 0;
    BuildPictures();
    BuildPawnButtons();
}

void CStoryBoard::BuildPictures()
{
    m_pawnPictures.clear();
    m_answerPictures.clear();
    const CString mask = GetScreenPath("_Image", "Mask");
    // A picture of the story shaped by the mask; none when the story's picture does not open.
    auto shaped = [&](const CString& picture, CPoint at) {
        std::unique_ptr<CImage> shape(new CImage);
        if (!shape->Load(mask, at.x, at.y, 2, true, 1, 1, 1) || !shape->LoadWithAlphaMask(picture, mask))
            shape.reset();
        return shape;
    };
    for (size_t i = 0; i < m_pawns.size(); ++i) {
        const CStoryBoardPawn& pawn = m_pawns[i];
        const CPoint at = kStoryPicturePoints[i];
        std::unique_ptr<CImage> picture = shaped(m_boards[size_t(pawn.nBoard)].strImg[pawn.nImage], at);
        if (picture && m_nWorld == 3) {
            CRect box(at, kStoryWorldPawn);
            CMedium::ScaleRect(&box);
            picture->FitToRect(box);
            picture->SetPosition(at.x, at.y, false, true);
        }
        m_pawnPictures.push_back(std::move(picture));
    }
    const CStoryBoardRecord& story = m_boards[size_t(m_choice.good)];
    for (int k = 0; k < m_nPictures; ++k) {
        if (m_nWorld == 1) {
            m_answerPictures.push_back(shaped(story.strImg[k], m_slots[size_t(k)]));
            continue;
        }
        std::unique_ptr<CImage> picture(new CImage);
        if (picture->Load(story.strImg[k], m_slots[size_t(k)].x, m_slots[size_t(k)].y, 2, true, 1, 1, 1)) {
            CRect box(m_slots[size_t(k)], kStoryAnswer[m_nWorld - 1]);
            CMedium::ScaleRect(&box);
            picture->FitToRect(box);
        } else {
            picture.reset();
        }
        m_answerPictures.push_back(std::move(picture));
    }
}

void CStoryBoard::BuildPawnButtons()
{
    m_pawnButtons.clear();
    const int count = int(m_pawns.size());
    if (m_nWorld == 1) {
        // Along the top edge from the left, then along the bottom edge one step in: the
        // step spreads the leaves over the screen less a margin, in screen pixels.
        const int w = m_leafTop.GetWidth(true), h = m_leafTop.GetHeight(true);
        const int wd = std::max(m_leafTop.GetWidth(false), 1);
        const int margin = 400 * w / wd;
        const int step = ((GetScreenWidth() - margin) / m_nPictures + w) * 2 / 3;
        const int bottom = GetScreenHeight() - h;
        CPoint stepAndBottom(step, bottom), size(w, h);
        CMedium::UnscalePoint(&stepAndBottom);
        CMedium::UnscalePoint(&size);
        for (int i = 0; i < count; ++i) {
            const CPoint at = i < 3 ? CPoint(i * stepAndBottom.x, 0) : CPoint((i - 2) * stepAndBottom.x, stepAndBottom.y);
            m_pawnButtons.push_back(std::make_unique<CImageButton>(this, size.x, size.y, at.x, at.y, NextButtonId()));
            m_pawnButtons.back()->SetHoverSound(GetScreenPath("_Sound", "LeafMouseOver"), TRUE);
            m_pawnButtons.back()->SetClickSound(GetScreenPath("_Sound", "LeafClick"));
        }
    } else {
        const CSize size = m_nWorld == 2 ? m_ballBottom.GetSize(false) : m_bags[0]->GetSize(false);
        for (int i = 0; i < count; ++i) {
            const CPoint at = m_nWorld == 2 ? kStoryBalls[i] : kStoryBags[i];
            m_pawnButtons.push_back(
                std::make_unique<CImageButton>(this, size.cx, size.cy, at.x, at.y, NextButtonId()));
        }
    }
    for (auto& button : m_pawnButtons)
        button->Activate();
}

int CStoryBoard::FindStoryPawn(int k) const
{
    for (size_t i = 0; i < m_pawns.size(); ++i)
        if (m_pawns[i].nBoard == m_choice.good && m_pawns[i].nImage == k)
            return int(i);
    return -1;
}
