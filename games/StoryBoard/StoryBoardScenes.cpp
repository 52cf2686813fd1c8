// The story-board game's scenes: the caterpillar and its leaves at Home, the shooter and
// its balls in the City, the bags and the pistol in the World; the board drawn whole, a
// pawn pointed at, the pick's animation, a placed picture and the story told again.
#include "app/ScreenWait.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "games/StoryBoard/StoryBoard.h"
#include "games/StoryBoard/StoryBoardLayout.h"
#include "media/SoundChannels.h"

namespace {

// The pause before each picture of the story told again.
const DWORD kStoryStepMs = 500;
// The shooter's frames before the shot and after it.
const int kAimFrames[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 13, 12, 11};
const int kRecoilFrames[] = {12, 13, 14, 15, 16, 17};

CPoint Scaled(CPoint p)
{
    CMedium::ScalePoint(&p);
    return p;
}

}  // namespace

void CStoryBoard::ShowAll()
{
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(nullptr);
}

CImage* CStoryBoard::PawnFrame(int i)
{
    if (m_nWorld == 1)
        return i < 3 ? &m_leafTop : &m_leafBottom;
    return i < 4 ? &m_ballBottom : &m_ballTop;
}

void CStoryBoard::DrawPawn(int i, CPoint p, BOOL highlighted)
{
    CImage* frame = PawnFrame(i);
    frame->SetPosition(p.x, p.y, true, false);
    frame->Draw(-1, -1, highlighted ? 1 : 0);
    CPoint offset;
    if (m_nWorld == 2) {
        p.Offset(-10, -10);
        offset = Scaled(CPoint(kStoryBallOffset.cx, kStoryBallOffset.cy));
    } else {
        const CSize design = i < 3 ? kStoryTopLeafOffset : kStoryBottomLeafOffset;
        offset = Scaled(CPoint(design.cx, design.cy));
    }
    if (CImage* picture = m_pawnPictures[size_t(i)].get()) {
        picture->SetPosition(p.x + offset.x, p.y + offset.y, true, true);
        picture->Draw(-1, -1, 0);
    }
}

void CStoryBoard::DrawBags()
{
    CRect area = kStoryBagArea;
    CMedium::ScaleRect(&area);
    RedrawBackground(area, TRUE);
    for (size_t i = 0; i < m_pawns.size(); ++i) {
        if (m_pawnPlaced[i])
            continue;
        m_bags[i]->Draw(-1, -1, 0);
        if (CImage* picture = m_pawnPictures[i].get())
            picture->Draw(-1, -1, 0);
    }
}

void CStoryBoard::DrawSpecific()
{
    if (m_nWorld == 1) {
        m_pHead->ForgetBackground();
        RedrawBackground(m_pHead->GetRect(), TRUE);
        for (int k = 0; k < m_nPictures; ++k)
            m_bodies[size_t(k)]->Draw(-1, -1, IsPlaced(k) ? 1 : 0);
        m_tail.Draw(-1, -1, 0);
    }
    if (m_nWorld == 3) {
        DrawBags();
    } else {
        for (size_t i = 0; i < m_pawns.size(); ++i)
            if (!m_pawnPlaced[i])
                DrawPawn(int(i), m_pawnButtons[i]->GetRect(TRUE).TopLeft(), FALSE);
    }
    // A board repainted halfway shows what the child placed.
    for (int k = 0; k < m_nPictures; ++k)
        if (IsPlaced(k) && m_answerPictures[size_t(k)])
            m_answerPictures[size_t(k)]->Draw(-1, -1, 0);
    if (m_nWorld == 1)
        m_pHead->Draw(0, 0, 0, TRUE);
    if (m_nWorld == 2 && m_pShooter)
        m_pShooter->Draw(-1, -1, 0);
    if (m_level == 2)
        m_robotButton.DrawOffscreen();
    if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
}

void CStoryBoard::ShowHead(int frame)
{
    CDirectDraw::SelectBackBuffer();
    m_pHead->Draw(frame, 0, 0, TRUE);
    CDirectDraw::SelectPrimary();
    const CRect head = m_pHead->GetRect();
    CDirectDraw::UpdateScreenRect(&head);
}

void CStoryBoard::RedrawPawn(int i, BOOL highlighted, BOOL withHead)
{
    const CRect rect = m_pawnButtons[size_t(i)]->GetRect(TRUE);
    // The second leaf of the top row lies under the head.
    withHead = withHead && m_nWorld == 1 && i == 1;
    CDirectDraw::SelectBackBuffer();
    if (withHead)
        m_pHead->RestoreBackground();
    RedrawBackground(rect, TRUE);
    DrawPawn(i, rect.TopLeft(), highlighted);
    if (withHead)
        m_pHead->Draw(0, 0, 0, FALSE);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&rect);
    if (withHead) {
        const CRect head = m_pHead->GetRect();
        CDirectDraw::UpdateScreenRect(&head);
    }
}

void CStoryBoard::FlyLeaf(int i)
{
    const CRect r = m_pawnButtons[size_t(i)]->GetRect(TRUE);
    CDirectDraw::SelectBackBuffer();
    m_pHead->RestoreBackground();
    RedrawBackground(r, TRUE);
    m_pHead->Draw(1, 0, 0, FALSE);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&r);
    const CRect head = m_pHead->GetRect();
    CDirectDraw::UpdateScreenRect(&head);
    CPathPointArray path;
    PathPoint from = {r.left, r.top, 10}, to = {head.left, head.top, 500};
    path.Add(from);
    path.Add(to);
    m_leafTop.MoveAlongPath(false, path, 10, 10, nullptr, 0, false);
}

void CStoryBoard::Eat()
{
    const int eat = PlaySoundEffect(GetScreenPath("_Sound", "Eat"), FALSE, 1);
    m_pHead->SetScript("3, 3(4,5,6,5)");
    m_pHead->PlayAndWait();
    StopSoundEffect(eat);
}

void CStoryBoard::FirePistol()
{
    // A pistol without a picture shows nothing: no shot to wait for.
    if (!m_pPistol->GetFirstFrameBitmap())
        return;
    m_pPistol->SetScript(kStoryPistolScript);
    m_pPistol->PlayAndWait();
}

void CStoryBoard::ShootBall(int i)
{
    CRect r = m_pawnButtons[size_t(i)]->GetRect(TRUE);
    r.bottom += Scaled(CPoint(0, 18)).y;
    const int ready = PlaySoundEffect(GetScreenPath("_Sound", "Ready"), TRUE, 1);
    auto showShooter = [this](int frame, bool first) {
        ResetTick();
        CDirectDraw::SelectBackBuffer();
        m_pShooter->RestoreBackground();
        if (!first)
            m_pShooter->ForgetBackground();
        if (m_bFirstSlot && m_answerPictures[0]) {
            m_answerPictures[0]->RestoreBackground();
            m_answerPictures[0]->Draw(-1, -1, 0);
        }
        m_pShooter->Draw(-1, -1, frame);
        CDirectDraw::SelectPrimary();
        const CRect shown = m_pShooter->GetRect(true);
        CDirectDraw::UpdateScreenRect(&shown);
        WaitSinceLastTick(100);
    };
    bool first = true;
    for (int frame : kAimFrames) {
        showShooter(frame, first);
        first = false;
    }
    StopSoundEffect(ready);
    const int bowl = PlaySoundEffect(GetScreenPath("_Sound", "Bowl"), FALSE, 1);
    CPathPointArray path;
    for (int k = 0; k < 2; ++k) {
        const CPoint at = Scaled(kStoryShotPath[k]);
        PathPoint point = {at.x, at.y, kStoryShotMs[k]};
        path.Add(point);
    }
    m_shotBall.MoveAlongPath(false, path, 10, 10, nullptr, 0, false);
    for (int frame : kRecoilFrames)
        showShooter(frame, false);

    CDirectDraw::SelectBackBuffer();
    RedrawBackground(r, TRUE);
    if (m_bFirstSlot && m_answerPictures[0])
        m_answerPictures[0]->Draw(-1, -1, 0);
    for (size_t j = 0; j < m_pawns.size(); ++j)
        if (int(j) != i && !m_pawnPlaced[j])
            DrawPawn(int(j), m_pawnButtons[j]->GetRect(TRUE).TopLeft(), FALSE);
    for (int k : m_placed)
        if (CImage* answer = m_answerPictures[size_t(k)].get()) {
            answer->Draw(-1, -1, 0);
            const CRect placed = answer->GetRect(true);
            r.UnionRect(&r, &placed);
        }
    StopSoundEffect(bowl);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&r);
}

void CStoryBoard::DrawCaterpillar(int filled)
{
    CDirectDraw::SelectBackBuffer();
    m_pHead->RestoreBackground();
    for (auto& body : m_bodies)
        body->RestoreBackground();
    for (int k = 0; k < m_nPictures; ++k) {
        const BOOL full = filled < 0 ? IsPlaced(k) : k <= filled;
        m_bodies[size_t(k)]->Draw(-1, -1, full ? 1 : 0);
        if (full && m_answerPictures[size_t(k)])
            m_answerPictures[size_t(k)]->Draw(-1, -1, 0);
    }
    m_tail.Draw(-1, -1, 0);
    m_pHead->Draw(0, 0, 0, FALSE);
    ShowAll();
}

void CStoryBoard::ShowPlaced(int picture)
{
    if (m_nWorld == 1) {
        DrawCaterpillar(-1);
        return;
    }
    CImage* answer = m_answerPictures[size_t(picture)].get();
    CDirectDraw::SelectBackBuffer();
    if (answer)
        answer->Draw(-1, -1, 0);
    CDirectDraw::SelectPrimary();
    if (answer) {
        const CRect shown = answer->GetRect(true);
        CDirectDraw::UpdateScreenRect(&shown);
    }
    if (m_nWorld == 3) {
        CDirectDraw::SelectBackBuffer();
        DrawBags();
        ShowAll();
    }
}

void CStoryBoard::PlayStory()
{
    const CStoryBoardRecord& story = m_boards[size_t(m_choice.good)];
    CDirectDraw::SelectBackBuffer();
    if (m_nWorld == 1) {
        RedrawBackground(CRect(0, 0, GetScreenWidth(), GetScreenHeight()), TRUE);
        m_pHead->ForgetBackground();
        for (auto& body : m_bodies) {
            body->ForgetBackground();
            body->Draw(-1, -1, 0);
        }
        m_pHead->Draw(0, 0, 0, FALSE);
        m_tail.Draw(-1, -1, 0);
    } else {
        for (auto& answer : m_answerPictures)
            if (answer)
                answer->RestoreBackground();
    }
    ShowAll();
    for (int k = 0; k < m_nPictures; ++k) {
        ScreenSleep(kStoryStepMs);
        if (m_nWorld == 1) {
            DrawCaterpillar(k);
        } else {
            CDirectDraw::SelectBackBuffer();
            if (m_answerPictures[size_t(k)])
                m_answerPictures[size_t(k)]->Draw(-1, -1, 0);
            ShowAll();
        }
        PlaySpeechAndWait(story.strSnd[k], nullptr);
    }
}
