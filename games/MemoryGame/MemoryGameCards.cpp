// The memory game's cards: the layout, the board drawn into the back buffer and the
// three ways a card turns (Home at once, the City's roller blind, the World's papyrus).
#include "app/ScreenWait.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "games/MemoryGame/MemoryGame.h"
#include "games/MemoryGame/MemoryGameLayout.h"
#include "media/SoundChannels.h"

namespace {

const MemoryLayout kLayouts[3] = {
    {"carte", 1, CSize(129, 154), 255, 20, 0, 20, CRect(100, 397, 200, 497), CPoint(53, 43), CPoint(13, 9)},
    {"store", 1, CSize(119, 140), 255, 8, 30, 8, CRect(43, 508, 216, 720), CPoint(42, 46), CPoint(0, 0)},
    {"papyrus", 4, CSize(120, 141), 250, 7, 22, 8, CRect(104, 145, 231, 270), CPoint(13, 0), CPoint(0, 0)},
};

// The roller blind's steps and the papyrus' frames, milliseconds.
const DWORD kBlindStepMs = 25;
const DWORD kPapyrusFrameMs = 100;

}  // namespace

const MemoryLayout& GetMemoryLayout(int look)
{
    return kLayouts[look >= 1 && look <= 3 ? look - 1 : 0];
}

int MemoryColumns(int world)
{
    return world == 1 ? 5 : 6;
}

CSize MemoryRobotSize(int world)
{
    if (world == 1)
        return CSize(100, 100);
    if (world == 2)
        return CSize(95, 95);
    return CSize(83, 80);
}

CRect CMemoryGame::CardRect(int card) const
{
    const MemoryLayout& layout = GetMemoryLayout(m_nLook);
    CRect rect(GetPlaceCorner(m_cardPlaces[size_t(card)]), layout.card);
    CMedium::ScaleRect(&rect);
    return rect;
}

CPoint CMemoryGame::FaceCorner(int card) const
{
    CPoint corner = GetPlaceCorner(m_cardPlaces[size_t(card)]);
    if (m_nWorld == 1)
        corner += GetMemoryLayout(m_nLook).coverOffset;
    return corner;
}

void CMemoryGame::DrawFace(int card)
{
    CRect face = CardRect(card);
    if (m_nWorld == 1) {
        const CPoint corner = FaceCorner(card);
        m_blankPicture.Draw(corner.x, corner.y, 0);
        face = m_blankPicture.GetRect(true);
    }
    CImage* picture = m_wordPictures[size_t(m_cards[size_t(card)])].get();
    const CSize size = picture->GetSize(true);
    picture->SetScreenPosition(face.left + (face.Width() - size.cx) / 2, face.top + (face.Height() - size.cy) / 2);
    picture->Draw(-1, -1, 0);
}

void CMemoryGame::DrawCard(int card)
{
    const CPoint corner = GetPlaceCorner(m_cardPlaces[size_t(card)]);
    const BOOL faceUp = m_found[size_t(m_cards[size_t(card)])] || card == m_nFirstCard;
    // The World's papyrus lies open under a shown word.
    const BOOL open = faceUp && m_level != 2 && m_nWorld == 3;
    m_cardPicture.Draw(corner.x, corner.y, open ? GetMemoryLayout(m_nLook).cardFrames - 1 : 0);
    if (!faceUp) {
        if (m_nWorld == 1) {
            const CPoint cover = FaceCorner(card);
            m_cloudsPicture.Draw(cover.x, cover.y, 0);
        }
        return;
    }
    // A full redraw at game level 2 leaves the faces to the turns.
    if (m_level != 2)
        DrawFace(card);
}

void CMemoryGame::DrawSpecific()
{
    if (m_pFamilyPicture)
        m_pFamilyPicture->Draw(-1, -1, 0);
    if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
    for (size_t i = 0; i < m_cards.size(); ++i)
        DrawCard(int(i));
    if (m_level == 2) {
        for (size_t i = 0; i < m_robotButtons.size(); ++i)
            if (!m_found[size_t(m_cards[size_t(m_robotCards[i])])])
                m_robotButtons[i]->DrawOffscreen();
    }
}

CRect CMemoryGame::TurnCard(int card, BOOL faceDown)
{
    const CRect rect = CardRect(card);
    if (m_nWorld == 1) {
        CDirectDraw::SelectBackBuffer();
        const CPoint cover = FaceCorner(card);
        if (faceDown)
            m_cloudsPicture.Draw(cover.x, cover.y, 0);
        else
            DrawFace(card);
        CDirectDraw::SelectPrimary();
        const CRect shown = (faceDown ? m_cloudsPicture : m_blankPicture).GetRect(true);
        CDirectDraw::UpdateScreenRect(&shown);
        return rect;
    }
    if (m_nWorld == 2) {
        PlaySoundEffect(GetScreenPath("_Sound", faceDown ? "Down" : "Up"), FALSE, 1);
        RECT source = {};
        ImgBitmap* blind = m_cardPicture.GetImg(0, &source);
        const CRect screen(0, 0, GetScreenWidth(), GetScreenHeight());
        const int height = source.bottom - source.top;
        for (int step = 0; step < 12; ++step) {
            const int s = faceDown ? step : 11 - step;
            if (faceDown && s > 10)
                break;
            CDirectDraw::SelectBackBuffer();
            RedrawBackground(rect, TRUE);
            CRect moved(rect.left, rect.top - height * (10 - s) / 10, rect.left + (source.right - source.left),
                        rect.top - height * (10 - s) / 10 + height);
            CRect visible;
            visible.IntersectRect(&moved, &rect);
            if (blind && blind->GetMemoryDC() && !visible.IsRectEmpty() && GetBackBuffer()) {
                if (HDC dc = GetBackBuffer()->GetDC()) {
                    ::BitBlt(dc, visible.left, visible.top, visible.Width(), visible.Height(),
                             blind->GetMemoryDC()->m_hDC, source.left + visible.left - moved.left,
                             source.top + visible.top - moved.top, SRCCOPY);
                    GetBackBuffer()->ReleaseDC(dc);
                }
            }
            CDirectDraw::SelectPrimary();
            CRect shown;
            shown.UnionRect(&rect, &moved);
            shown.IntersectRect(&shown, &screen);
            CDirectDraw::UpdateScreenRect(&shown);
            ScreenSleep(kBlindStepMs);
        }
    } else {
        PlaySoundEffect(GetScreenPath("_Sound", "Paper"), FALSE, 1);
        const CPoint corner = GetPlaceCorner(m_cardPlaces[size_t(card)]);
        const int frames = GetMemoryLayout(m_nLook).cardFrames;
        for (int f = 0; f < frames; ++f) {
            CDirectDraw::SelectBackBuffer();
            RedrawBackground(rect, TRUE);
            m_cardPicture.Draw(corner.x, corner.y, faceDown ? frames - 1 - f : f);
            CDirectDraw::SelectPrimary();
            CDirectDraw::UpdateScreenRect(&rect);
            ScreenSleep(kPapyrusFrameMs);
        }
    }
    if (!faceDown) {
        CDirectDraw::SelectBackBuffer();
        DrawFace(card);
        CDirectDraw::SelectPrimary();
        CDirectDraw::UpdateScreenRect(&rect);
    }
    return rect;
}

void CMemoryGame::TurnFaceUpUnlessRobot(int card)
{
    if (!(m_level == 2 && IsRobotCard(card)))
        TurnCard(card, FALSE);
}

void CMemoryGame::EraseAnimation(CAnimation* animation)
{
    if (!animation)
        return;
    CDirectDraw::SelectBackBuffer();
    animation->RestoreBackground();
    CDirectDraw::SelectPrimary();
    const CRect shown = animation->GetRect();
    CDirectDraw::UpdateScreenRect(&shown);
}
