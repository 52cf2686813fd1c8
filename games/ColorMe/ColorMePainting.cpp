// The painting of a colouring picture: the fills, the tests of a click against the coloured
// solution, the Home brush cursors, the City pots and rainbow, and the game's part of a
// full drawing.
#include "app/services/DataPath.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "games/ColorMe/ColorMe.h"
#include "platform/gdi/Draw.h"

namespace {

CDC* PictureDC(CImage* picture)
{
    if (!picture)
        return nullptr;
    ImgBitmap* bitmap = picture->GetImg(0, nullptr);
    return bitmap ? bitmap->GetMemoryDC() : nullptr;
}

}  // namespace

COLORREF CColorMe::PixelAt(CImage* picture, int x, int y)
{
    CDC* dc = PictureDC(picture);
    if (!dc)
        return CLR_INVALID;
    return ::GetPixel(dc->m_hDC, x, y);
}

void CColorMe::FillAt(int x, int y, CImage* picture, COLORREF colour)
{
    CDC* dc = PictureDC(picture);
    if (!dc)
        return;
    const HDC hdc = dc->m_hDC;
    const COLORREF seed = ::GetPixel(hdc, x, y);
    if (seed == CLR_INVALID)
        return;
    HBRUSH brush = ::CreateSolidBrush(colour);
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = ::SelectObject(hdc, brush);
    HGDIOBJ oldPen = ::SelectObject(hdc, pen);
    // Exactly the seed's colour: anti-aliased edges bound the zone.
    ::ExtFloodFill(hdc, x, y, seed, FLOODFILLSURFACE);
    ::SelectObject(hdc, oldBrush);
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
}

void CColorMe::FillWithColor(int x, int y, CImage* picture, const CString& colour)
{
    const int index = FindColor(colour);
    if (index >= 0)
        FillAt(x, y, picture, kColorTable[index].value);
}

void CColorMe::MarkSelection(int x, int y, CImage* picture)
{
    FillAt(x, y, picture, m_crHint);
}

BOOL CColorMe::IsPaintable(int x, int y, const CString& colour)
{
    const int index = FindColor(colour);
    if (index < 0 || !m_pSolution || x < 0 || y < 0 || x >= m_pSolution->GetWidth(true) ||
        y >= m_pSolution->GetHeight(true))
        return FALSE;
    const COLORREF wanted = kColorTable[index].value;
    return PixelAt(m_pSolution.get(), x, y) == wanted && PixelAt(m_pPicture.get(), x, y) != wanted ? TRUE : FALSE;
}

BOOL CColorMe::FindOpenZone(const CString& colour, int& index) const
{
    if (m_pCurrent) {
        for (size_t i = 0; i < m_pCurrent->zones.size() && i < m_zoneDone.size(); ++i) {
            if (m_zoneDone[i] == 0 && m_pCurrent->zones[i].colour.CompareNoCase(colour) == 0) {
                index = int(i);
                return TRUE;
            }
        }
    }
    index = -1;
    return FALSE;
}

BOOL CColorMe::GetColorAt(int x, int y, CString& name)
{
    name.Empty();
    if (!m_pSolution || x < 0 || y < 0 || x >= m_pSolution->GetWidth(true) || y >= m_pSolution->GetHeight(true))
        return FALSE;
    const COLORREF value = PixelAt(m_pSolution.get(), x, y);
    for (const ColorEntry& entry : kColorTable) {
        if (entry.value == value) {
            name = entry.name;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CColorMe::IsComplete() const
{
    return m_pCurrent && m_nZonesDone == int(m_pCurrent->zones.size()) ? TRUE : FALSE;
}

CPoint CColorMe::PictureToClient(CPoint pixel) const
{
    if (!m_pPicture)
        return pixel;
    return pixel + m_pPicture->GetPosition(true);
}

void CColorMe::RedrawPicture(CImage* picture, const CRect& rect)
{
    ShowImageAt(picture, -1, -1, 0, &rect);
}

void CColorMe::SetWorldCursor()
{
    CCursor::SetImageCursor(m_nWorld == 1 ? 25 : 0);
}

void CColorMe::DropCursorImage()
{
    CCursor::ForgetImage(m_pCursorImage);
    m_pCursorImage = nullptr;
}

void CColorMe::ForgetBrushPictures()
{
    DropCursorImage();
    CCursor::ForgetImage(m_pRainbow.get());
    for (auto& swatch : m_swatches)
        CCursor::ForgetImage(swatch.get());
}

void CColorMe::SetBrushCursorFile(const CString& colour)
{
    CString name = colour;
    name.MakeLower();
    CCursor::SetFromFile(CMedium::MakeMainPath(GetScreenPath("_Cursor", "Brush" + name)), FALSE);
}

void CColorMe::SetBrushFrame(int frame)
{
    CCursor::SetHotSpot(62, 9);
    const int shown = m_level == 3 ? frame - 2 : frame;
    if (m_pCursorImage)
        CCursor::SetImage(m_pCursorImage, shown < 0 ? 0 : shown);
}

void CColorMe::TakeRainbow()
{
    m_nBrushFrame = 2;
    m_pCursorImage = m_pRainbow.get();
    SetBrushFrame(2);
    m_bBrushLoaded = TRUE;
    DisableColorButtons();
}

void CColorMe::FollowMouse(CPoint point)
{
    if (m_nWorld != 2 || !m_bBrushLoaded || m_bListening)
        return;
    const int frame = !m_rcPainting.PtInRect(point) ? 2 : m_bPainting ? 4 : 3;
    if (frame != m_nBrushFrame) {
        m_nBrushFrame = frame;
        SetBrushFrame(frame);
    }
}

void CColorMe::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    FollowMouse(point);
    CCursor::MoveTo(point);
    Default();
}

void CColorMe::ShowSwatch(int button, int frame)
{
    if (button < 0 || size_t(button) >= m_swatches.size() || !m_swatches[size_t(button)])
        return;
    CImage* swatch = m_swatches[size_t(button)].get();
    CDirectDraw::SelectBackBuffer();
    swatch->RestoreBackground();
    swatch->Draw(-1, -1, frame);
    CDirectDraw::SelectPrimary();
    const CRect rect = swatch->GetRect(true);
    CDirectDraw::UpdateScreenRect(&rect);
}

void CColorMe::PickUpPot(int button)
{
    ReturnPot(CPoint(-1, -1));
    if (button >= 0 && size_t(button) < m_swatches.size() && m_swatches[size_t(button)]) {
        EraseImage(m_swatches[size_t(button)].get(), nullptr);
        m_pCursorImage = m_swatches[size_t(button)].get();
    }
    m_nPickedPot = button;
    m_nBrushFrame = 2;
    SetBrushFrame(2);
    m_bBrushLoaded = TRUE;
    DisableColorButtons();
}

void CColorMe::ReturnPot(CPoint point)
{
    if (m_nWorld == 2 && m_level == 3)
        return;
    m_nBrushFrame = 0;
    const bool carried = m_nPickedPot >= 0 && size_t(m_nPickedPot) < m_colorButtons.size();
    CImage* swatch = carried ? m_swatches[size_t(m_nPickedPot)].get() : nullptr;
    const CRect target = carried ? m_colorButtons[size_t(m_nPickedPot)]->GetRect(TRUE) : CRect();
    if (point != CPoint(-1, -1) && carried) {
        CPathPointArray path;
        PathPoint from{point.x - m_potOffset.cx, point.y - m_potOffset.cy, 10};
        PathPoint to{target.left, target.top, 10};
        path.Add(from);
        path.Add(to);
        // The cursor lets go of the pot before it hides: hiding would put back what the
        // pot covered when it was last drawn somewhere else.
        CImage* flying = m_pCursorImage;
        DropCursorImage();
        CCursor::Hide();
        if (flying)
            flying->MoveAlongPath(false, path, 15, 15, nullptr, 0, false);
    }
    DropCursorImage();
    SetWorldCursor();
    if (swatch) {
        // What the pot saved while it was the cursor lies elsewhere: it takes the palette's
        // background again where it stands.
        swatch->SetPosition(target.left, target.top, TRUE, TRUE);
        ShowSwatch(m_nPickedPot, 0);
    }
    m_nPickedPot = -1;
    m_strBrush.Empty();
}

void CColorMe::EnableColorButtons()
{
    for (auto& button : m_colorButtons)
        button->Activate();
}

void CColorMe::DisableColorButtons()
{
    for (auto& button : m_colorButtons)
        button->Deactivate();
}

void CColorMe::DrawSpecific()
{
    if (m_level == 2)
        m_robotButton.DrawOffscreen();
    if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
    if (m_pPicture)
        m_pPicture->Draw(-1, -1, 0);
    if (m_level == 2) {
        if (m_pCurtain) {
            m_pCurtain->SetPosition(m_rcModel.left, m_rcModel.top, TRUE, TRUE);
            m_pCurtain->Draw(-1, -1, 0);
        }
    } else if (m_pModel) {
        m_pModel->Draw(-1, -1, 0);
    }
    if (m_level != 3) {
        for (auto& swatch : m_swatches) {
            if (swatch)
                swatch->Draw(-1, -1, 0);
        }
    }
}
