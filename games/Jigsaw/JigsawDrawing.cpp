#include <algorithm>

#include "app/ScreenWait.h"
#include "app/services/Globals.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/DirectDrawSurface.h"
#include "display/Medium.h"
#include "display/MotionPlayer.h"
#include "games/Jigsaw/Jigsaw.h"
#include "games/Jigsaw/JigsawLayout.h"
#include "media/SoundChannels.h"

namespace {

void ShowRect(const CRect& rect)
{
    const CRect screen(0, 0, GetScreenWidth(), GetScreenHeight());
    CRect shown;
    if (shown.IntersectRect(&rect, &screen))
        CDirectDraw::UpdateScreenRect(&shown);
}

CRect Scaled(CRect rect)
{
    CMedium::ScaleRect(&rect);
    return rect;
}

CPoint Scaled(CPoint point)
{
    CMedium::ScalePoint(&point);
    return point;
}

CPathPointArray Path(CPoint from, CPoint to, int duration)
{
    CPathPointArray path;
    PathPoint start{from.x, from.y, 0};
    PathPoint end{to.x, to.y, duration};
    path.Add(start);
    path.Add(end);
    return path;
}

// A picture over a copy of the bitmap, which the moves and fits may then change freely.
std::unique_ptr<CImage> CopyOf(ImgBitmap* bitmap, bool saveBackground)
{
    if (!bitmap)
        return nullptr;
    auto copy = std::make_unique<CImage>(new ImgBitmap(*bitmap), 0, 0, 2, saveBackground, 1, 1, 0);
    return copy->IsOpen() ? std::move(copy) : nullptr;
}

}  // namespace

CRect CJigsaw::SlotScreenRect(int s) const
{
    return Scaled(m_slotRects[size_t(s)]);
}

CRect CJigsaw::HoleScreenRect(int r) const
{
    return Scaled(HoleRect(r));
}

CImage* CJigsaw::Shadow(int s) const
{
    return GetCurrentWorld() == 2 && s < int(m_shadows.size()) ? m_shadows[size_t(s)].get() : nullptr;
}

void CJigsaw::DrawScreen()
{
    CScreen::DrawScreen();
    CDirectDraw::SelectBackBuffer();
    for (int r = 0; r < int(m_holeButtons.size()); ++r) {
        // A repaint shows the board as it stands: filled holes filled.
        if (m_holeFilled[size_t(r)]) {
            if (!IsListening()) {
                DrawPieceInHole(r);
                ShowRect(HoleScreenRect(r));
            }
        } else if (IsListening()) {
            DrawHoleMarker(r);
        } else {
            DrawHolePatch(r);
        }
    }
    for (int s = 0; s < m_nSlotCount && s < int(m_slotContents.size()); ++s) {
        if (m_slotContents[size_t(s)] < 0)
            continue;
        if (GetCurrentWorld() == 2 && !m_bIntroduced)
            SlideInSlot(s);
        else if (GetCurrentWorld() != 1)
            DrawSlot(s);
    }
    m_bIntroduced = TRUE;
    StartCountdown();
}

void CJigsaw::DrawSpecific()
{
    if (IsListening())
        m_robotButton.DrawOffscreen();
    if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
    if (m_subLevel >= 2) {
        if (GetCurrentWorld() == 2 && m_pRobberPicture2)
            RedrawBackground(m_pRobberPicture2->GetRect(true), TRUE);
        if (m_pDropBox) {
            // A repaint shows it closed.
            m_pDropBox->ForgetBackground();
            m_pDropBox->Draw(-1, -1, 0);
            m_bDropBoxOpen = FALSE;
        }
    } else if (GetCurrentWorld() == 2 && m_pRobberPicture2) {
        m_pRobberPicture2->Draw(-1, -1, 0);
    }
    if (!IsListening())
        DrawPicture();
}

void CJigsaw::DrawPicture()
{
    CDirectDrawSurface* back = GetBackBuffer();
    if (!m_pWindowPicture || !back)
        return;
    const CPoint at = Scaled(m_playArea.TopLeft());
    CSurfaceDC dc(back);
    m_pWindowPicture->Draw(dc, at.x, at.y, SRCCOPY);
}

void CJigsaw::ShowWholePicture()
{
    DrawPicture();
    CDirectDraw::TransitionRect(30, 67, nullptr, 0, 0);
}

void CJigsaw::Resume()
{
    CScreen::Resume();
    if (IsListening())
        m_robotButton.Activate();
    // Only what is still open: filled holes, emptied and chosen slots stay off.
    for (size_t r = 0; r < m_holeButtons.size(); ++r)
        if (!m_holeFilled[r])
            m_holeButtons[r]->Activate();
    for (size_t s = 0; s < m_slotButtons.size(); ++s)
        if (m_slotContents[s] >= 0 && int(s) != m_nSelectedSlot)
            m_slotButtons[s]->Activate();
    if (m_pDropButton)
        m_pDropButton->Activate();
}

void CJigsaw::Pause()
{
    CScreen::Pause();
    m_robotButton.Deactivate();
    for (auto& button : m_holeButtons)
        button->Deactivate();
    for (auto& button : m_slotButtons)
        button->Deactivate();
    if (m_pDropButton)
        m_pDropButton->Deactivate();
    EndAnimations();
}

void CJigsaw::StopAll(int flag)
{
    CScreen::StopAll(flag);
    EndAnimations();
}

void CJigsaw::EndAnimations()
{
    for (auto& animation : m_cityAnimations)
        if (animation->IsPlaying())
            animation->EndAndWait();
    if (m_pJokeAnimation && m_pJokeAnimation->IsPlaying())
        m_pJokeAnimation->EndAndWait();
}

void CJigsaw::ClearSlot(int s, BOOL show)
{
    CImage* shadow = Shadow(s);
    CDirectDraw::SelectBackBuffer();
    if (shadow)
        shadow->RestoreBackground();
    const CRect slot = SlotScreenRect(s);
    RedrawBackground(slot, TRUE);
    if (!show)
        return;
    ShowRect(slot);
    if (shadow)
        ShowRect(shadow->GetRect(true));
}

void CJigsaw::DrawSlot(int s)
{
    const int r = m_slotContents[size_t(s)];
    if (r < 0 || r >= int(m_piecePictures.size()))
        return;
    CImage* piece = m_piecePictures[size_t(r)].get();
    const CRect slot = SlotScreenRect(s);
    CDirectDraw::SelectBackBuffer();
    if (GetCurrentWorld() == 2) {
        piece->SetPosition(slot.left, slot.top, true, true);
        piece->Draw(-1, -1, 0);
        CImage* shadow = Shadow(s);
        if (shadow)
            shadow->Draw(-1, -1, 0);
        ShowRect(slot);
        if (shadow)
            ShowRect(shadow->GetRect(true));
        return;
    }
    DrawFitted(piece->GetImg(0), slot);
    ShowRect(slot);
}

void CJigsaw::SlideInSlot(int s)
{
    const int r = m_slotContents[size_t(s)];
    if (r < 0 || r >= int(m_piecePictures.size()))
        return;
    CImage* piece = m_piecePictures[size_t(r)].get();
    const CRect belt = Scaled(kJigsawCity.belt);
    const CRect slot = SlotScreenRect(s);
    CDirectDraw::SelectBackBuffer();
    piece->MoveAlongPath(false, Path(belt.TopLeft(), slot.TopLeft(), 1000), 15, 15, &belt, 0, true);
    if (CImage* shadow = Shadow(s)) {
        CDirectDraw::SelectBackBuffer();
        shadow->Draw(-1, -1, 0);
        ShowRect(shadow->GetRect(true));
    }
}

void CJigsaw::DrawFitted(ImgBitmap* bitmap, const CRect& screenRect)
{
    std::unique_ptr<CImage> fitted = CopyOf(bitmap, false);
    if (!fitted)
        return;
    fitted->FitToRect(screenRect);
    CDirectDraw::SelectBackBuffer();
    fitted->Draw(-1, -1, 0);
}

void CJigsaw::DrawHoleShape(int r)
{
    if (r >= int(m_holeShapes.size()))
        return;
    const CRect hole = HoleScreenRect(r);
    DrawFitted(m_holeShapes[size_t(r)]->GetImg(0), hole);
    CRect shown;
    if (shown.IntersectRect(&hole, Scaled(m_playArea)))
        ShowRect(shown);
}

void CJigsaw::DrawHolePatch(int r)
{
    if (r >= int(m_holePatches.size()))
        return;
    const CRect hole = HoleScreenRect(r);
    DrawFitted(m_holePatches[size_t(r)]->GetImg(0), hole);
    CRect shown;
    if (shown.IntersectRect(&hole, Scaled(m_playArea)))
        ShowRect(shown);
}

void CJigsaw::DrawPieceInHole(int r)
{
    // The piece picture was cut from the window picture under this very hole.
    if (r < 0 || r >= int(m_piecePictures.size()))
        return;
    // It has the hole's fitted size already: blended as it is where a fit would centre it,
    // straight into the back buffer's pixels when they are 32-bit, else on a scratch
    // bitmap the hovers share.
    CImage* piece = m_piecePictures[size_t(r)].get();
    RECT source{};
    ImgBitmap* bitmap = piece->GetImg(0, &source);
    CDirectDrawSurface* back = GetBackBuffer();
    if (!bitmap || !back || bitmap->GetBitsPerPixel() != 32)
        return;
    const int w = source.right - source.left, h = source.bottom - source.top;
    const CRect hole = HoleScreenRect(r);
    const CPoint at(hole.left + (hole.Width() - w) / 2, hole.top + (hole.Height() - h) / 2);
    CRect onScreen(at, CSize(w, h));
    if (!onScreen.IntersectRect(&onScreen, CRect(0, 0, back->GetWidth(), back->GetHeight())))
        return;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (back->Lock(&onScreen, &desc, DDLOCK_WAIT) == DD_OK) {
        if (desc.ddpfPixelFormat.dwRGBBitCount == 32) {
            for (int y = 0; y < onScreen.Height(); ++y)
                ImgBlendRow32(bitmap->GetBody()->Row(source.top + onScreen.top - at.y + y) +
                                  4 * size_t(source.left + onScreen.left - at.x),
                              static_cast<BYTE*>(desc.lpSurface) + ptrdiff_t(y) * desc.lPitch, onScreen.Width());
            back->Unlock(&onScreen);
            return;
        }
        back->Unlock(&onScreen);
    }
    if (!m_pHoleScratch || m_pHoleScratch->GetWidth() != w || m_pHoleScratch->GetHeight() != h)
        m_pHoleScratch = std::make_unique<ImgBitmap>(w, h, 32, TRUE);
    CSurfaceDC dc(back);
    BitBlt(m_pHoleScratch->GetMemoryDC()->m_hDC, 0, 0, w, h, dc, at.x, at.y, SRCCOPY);
    bitmap->SetTransparentColor(0);
    const POINT origin{0, 0};
    m_pHoleScratch->Blit(&origin, bitmap, &source);
    m_pHoleScratch->Draw(dc, at.x, at.y, SRCCOPY);
}

void CJigsaw::DrawHoleMarker(int r)
{
    CImageButton* marker = m_holeButtons[size_t(r)].get();
    marker->DrawOffscreen();
    ShowRect(marker->GetRect(TRUE));
}

void CJigsaw::EraseHoleMarker(int r)
{
    CImageButton* marker = m_holeButtons[size_t(r)].get();
    marker->EraseOffscreen();
    ShowRect(marker->GetRect(TRUE));
}

void CJigsaw::MovePieceToHole(int s, int r)
{
    const int piece = m_slotContents[size_t(s)];
    if (piece < 0 || piece >= int(m_piecePictures.size()))
        return;
    CImage* p = m_piecePictures[size_t(piece)].get();
    const CRect area = Scaled(m_playArea);
    const CPathPointArray path = Path(SlotScreenRect(s).TopLeft(), HoleScreenRect(r).TopLeft(), 1000);
    if (IsListening()) {
        for (size_t h = 0; h < m_holeButtons.size(); ++h)
            if (!m_holeFilled[h])
                m_holeButtons[h]->EraseOffscreen();
        ShowRect(area);
    }
    const int move = PlaySoundEffect(GetScreenPath("_Sound", "Move"), FALSE, 1);
    CDirectDraw::SelectBackBuffer();
    p->MoveAlongPath(false, path, 15, 15, nullptr, 0, false);
    StopSoundEffect(move);
    PlaySoundEffectAndWait(GetScreenPath("_Sound", "Put-in"), 1);
    if (IsListening()) {
        for (size_t h = 0; h < m_holeButtons.size(); ++h) {
            if (m_holeFilled[h])
                continue;
            m_holeButtons[h]->ForgetBackground();
            m_holeButtons[h]->DrawOffscreen();
        }
        ShowRect(area);
    }
}

void CJigsaw::ThrowAway(int s)
{
    const int piece = m_slotContents[size_t(s)];
    if (piece < 0 || piece >= int(m_piecePictures.size()))
        return;
    const int world = GetCurrentWorld();
    if (world == 1)
        return;
    std::unique_ptr<CImage> c = CopyOf(m_piecePictures[size_t(piece)]->GetImg(0), true);
    if (!c || !m_pDropBox) {
        // Nothing to throw it into: the slot is emptied all the same.
        ClearSlot(s, TRUE);
        return;
    }
    const CRect slot = SlotScreenRect(s);
    if (world == 3) {
        c->FitToRect(slot);
        const CRect d = m_pDropBox->GetRect(true);
        const CPoint at = d.TopLeft();
        const int h = d.Height();
        const CSize size = c->GetSize(true);
        const CPoint start = c->GetPosition(true);
        const CPoint p1(d.right - size.cx, d.bottom - size.cy);
        const CPoint p2(at.x, at.y - h);
        const CPoint p3(p1.x, p1.y - h);
        CCursor::Hide();
        CMotionPlayer player;
        const int move = PlaySoundEffect(GetScreenPath("_Sound", "Move"), FALSE, 1);
        player.AddTrack(m_pDropBox.get(), "1-7", at, at, 500, 20, 20);
        player.AddTrack(c.get(), "1", start, p1, 500, 20, 20);
        ClearSlot(s, TRUE);
        player.Run();
        player.AddTrack(m_pDropBox.get(), "1", at, p2, 500, 20, 20);
        player.AddTrack(c.get(), "1", p1, p3, 500, 20, 20);
        StopSoundEffect(move);
        PlaySoundEffect(GetScreenPath("_Sound", "Happy"), FALSE, 1);
        player.Run();
        player.AddTrack(m_pDropBox.get(), "1", p2, at, 500, 20, 20);
        player.Run();
        CCursor::Show();
        return;
    }
    const JigsawLayout& layout = JigsawLayoutFor(m_nLook);
    const CPoint into = Scaled(CPoint(layout.dropBox.x + 10, layout.dropBox.y + 10));
    OpenDropBox();
    ClearSlot(s, TRUE);
    CDirectDraw::SelectBackBuffer();
    c->MoveAlongPath(false, Path(slot.TopLeft(), into, 1000), 15, 15, nullptr, 0, false);
    CloseDropBox();
}

void CJigsaw::OpenDropBox()
{
    if (m_bDropBoxOpen)
        return;
    const int n = JigsawLayoutFor(m_nLook).dropBoxFrames;
    if (m_pDropBox) {
        for (int f = 1; f < n; ++f) {
            CDirectDraw::SelectBackBuffer();
            m_pDropBox->RestoreBackground();
            m_pDropBox->Draw(-1, -1, f);
            ShowRect(m_pDropBox->GetRect(true));
            ScreenSleep(100);
        }
    }
    m_bDropBoxOpen = TRUE;
}

void CJigsaw::CloseDropBox()
{
    if (!m_bDropBoxOpen)
        return;
    const int n = JigsawLayoutFor(m_nLook).dropBoxFrames;
    if (m_pDropBox) {
        for (int f = n - 1; f >= 0; --f) {
            const CRect box = m_pDropBox->GetRect(true);
            RedrawBackground(box, TRUE);
            CDirectDraw::SelectBackBuffer();
            m_pDropBox->ForgetBackground();
            m_pDropBox->Draw(-1, -1, f);
            ShowRect(box);
            ScreenSleep(100);
        }
    }
    m_bDropBoxOpen = FALSE;
}

void CJigsaw::PlayRobberEnding()
{
    CDirectDraw::SelectBackBuffer();
    CRect shown;
    if (m_pRobberPicture2)
        shown = m_pRobberPicture2->GetRect(true);
    if (m_pDropBox) {
        m_pDropBox->RestoreBackground();
        const CRect box = m_pDropBox->GetRect(true);
        if (shown.IsRectEmpty())
            shown = box;
        else
            shown.UnionRect(&shown, &box);
    }
    if (m_pRobberPicture2)
        m_pRobberPicture2->Draw(-1, -1, 0);
    if (m_pRobberPicture1)
        m_pRobberPicture1->Draw(-1, -1, 0);
    if (!shown.IsRectEmpty())
        CDirectDraw::TransitionRect(8, 100, &shown, 0, 0);
    if (!m_pRobberPicture1)
        return;
    const CRect robber = m_pRobberPicture1->GetRect(true);
    CDirectDraw::TransitionRect(8, 100, &robber, 0, 0);
    ScreenSleep(10000);
    CDirectDraw::SelectBackBuffer();
    m_pRobberPicture1->RestoreBackground();
    m_pRobberPicture1->Draw(-1, -1, 1);
    CDirectDraw::TransitionRect(8, 100, &robber, 0, 0);
}
