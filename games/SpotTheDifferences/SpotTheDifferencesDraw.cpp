#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "games/SpotTheDifferences/SpotTheDifferences.h"
#include "media/SoundChannels.h"

namespace {

const BYTE kDarkPercent = 50;

CRect ClippedToScreen(CRect rect)
{
    const CRect screen(0, 0, GetScreenWidth(), GetScreenHeight());
    CRect clipped;
    clipped.IntersectRect(&rect, &screen);
    return clipped;
}

}  // namespace

CRect CSpotTheDifferences::ToPanelRect(CRect objectRect) const
{
    return SpotToPanel(objectRect, m_view, m_leftRect.Height());
}

void CSpotTheDifferences::DrawPictures(CDirectDrawSurface* target)
{
    if (!target || m_leftRect.IsRectEmpty() || m_view.IsRectEmpty())
        return;
    ImgBitmap working(m_leftRect.Width(), m_leftRect.Height(), m_gamePicture.GetBitsPerPixel(), TRUE);
    const RECT whole{0, 0, m_leftRect.Width(), m_leftRect.Height()};
    const RECT view = m_view;
    working.Scale(&whole, &m_gamePicture, &view, 1);
    CSurfaceDC dc(target);
    working.Draw(dc, m_leftRect.left, m_leftRect.top, SRCCOPY);
    for (int index : m_differences) {
        ImgBitmap* patch = m_patches[size_t(index)].get();
        const RECT to = ToPanelRect(m_objectRects[size_t(index)]);
        const RECT from{0, 0, patch->GetWidth(), patch->GetHeight()};
        working.Scale(&to, patch, &from, 1);
    }
    working.Draw(dc, m_rightRect.left, m_rightRect.top, SRCCOPY);
}

void CSpotTheDifferences::Darken()
{
    ApplyColorTable(GetBackBuffer(), m_rightRect, CBrightnessTable(kDarkPercent));
}

void CSpotTheDifferences::SetSpotPicture(const ImgBitmap& picture)
{
    m_spotPicture = picture;
    m_spotMask = CAlphaMask(m_spotPicture);
}

void CSpotTheDifferences::DrawSpecific()
{
    if (m_level == 2)
        m_robotButton.DrawOffscreen();
    else if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
    CDirectDrawSurface* back = GetBackBuffer();
    if (IsDark()) {
        // The spot is back at its full size at every drawing of the layer.
        SetSpotPicture(m_spotOriginal);
        DrawPictures(m_pBrightCopy.get());
        DrawPictures(back);
        Darken();
    } else {
        DrawPictures(back);
    }
}

void CSpotTheDifferences::ShowMarkers(int count, bool restorePanel, bool announce)
{
    CDirectDraw::SelectBackBuffer();
    if (restorePanel && m_pBackground)
        RedrawBackground(m_markerPanel, TRUE);
    for (int i = 0; i < count && i < int(m_markers.size()); ++i) {
        CDirectDraw::SelectBackBuffer();
        m_markers[size_t(i)]->Draw(-1, -1, 0);
        if (announce) {
            const CRect shown = m_markers[size_t(i)]->GetRect(true);
            CDirectDraw::UpdateScreenRect(&shown);
            PlaySoundEffect(GetScreenPath("_Sound", "StartSerie"), FALSE, 1);
            ScreenSleep(1000);
        }
    }
    if (restorePanel)
        CDirectDraw::UpdateScreenRect(&m_markerPanel);
}

void CSpotTheDifferences::ShowSpot(const CPoint* point, bool show)
{
    const bool shown = !m_spotRect.IsRectNull();
    const CPoint shownCentre = m_spotRect.CenterPoint();
    if (shown) {
        const CRect old = ClippedToScreen(m_spotRect);
        if (!old.IsRectEmpty())
            CDirectDraw::UpdateScreenRect(&old);
    }
    if (!show) {
        m_spotRect = CRect(0, 0, 0, 0);
        return;
    }
    if (!point && !shown)
        return;
    const CPoint centre = point ? *point : shownCentre;
    const int width = m_spotPicture.GetWidth();
    const int height = m_spotPicture.GetHeight();
    m_spotRect = CRect(CPoint(centre.x - width / 2, centre.y - height / 2), CSize(width, height));
    BlendThroughMask(GetBackBuffer(), m_pBrightCopy.get(), GetPrimarySurface(), m_spotRect, m_spotMask);
}

void CSpotTheDifferences::LightWholePicture()
{
    if (!IsDark())
        return;
    CDirectDraw::SelectBackBuffer();
    if (CDirectDrawSurface* back = GetBackBuffer())
        back->BltFastRestore(0, 0, m_pBrightCopy.get(), nullptr, DDBLTFAST_WAIT);
    if (m_nWorld == 1)
        m_lightPicture.Draw(-1, -1, 0);
    CDirectDraw::SelectPrimary();
    CDirectDraw::TransitionRect(30, 67, nullptr);
    m_spotRect = CRect(0, 0, 0, 0);
}

void CSpotTheDifferences::Repair(int index, bool darken)
{
    CRect left = ToPanelRect(m_objectRects[size_t(index)]);
    CRect right = left;
    left.OffsetRect(m_leftRect.TopLeft());
    right.OffsetRect(m_rightRect.TopLeft());
    CDirectDrawSurface* back = GetBackBuffer();
    if (!back)
        return;
    if (IsDark() && m_pBrightCopy) {
        m_pBrightCopy->BltFast(right.left, right.top, m_pBrightCopy.get(), &left, DDBLTFAST_WAIT);
        RECT whole = m_rightRect;
        back->BltFast(m_rightRect.left, m_rightRect.top, m_pBrightCopy.get(), &whole, DDBLTFAST_WAIT);
        if (darken)
            Darken();
    } else {
        back->BltFast(right.left, right.top, back, &left, DDBLTFAST_WAIT);
    }
    const CRect shown = ClippedToScreen(right);
    if (!shown.IsRectEmpty())
        CDirectDraw::UpdateScreenRect(&shown);
}
