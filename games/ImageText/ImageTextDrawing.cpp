#include "content/Vocabulary.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "display/Text.h"
#include "games/ImageText/ImageText.h"

namespace {

void Present(const CRect& rect)
{
    const CRect screen(0, 0, GetScreenWidth(), GetScreenHeight());
    CRect shown;
    if (!shown.IntersectRect(&rect, &screen))
        return;
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&shown);
}

CRect ScaledCell(CPoint at, CSize size)
{
    CRect rect(at.x, at.y, at.x + size.cx, at.y + size.cy);
    CMedium::ScaleRect(&rect);
    return rect;
}

int TextFontSize(bool city)
{
    const int width = GetScreenWidth();
    if (width == 800)
        return city ? 22 : 15;
    if (width == 640)
        return city ? 20 : 13;
    return city ? 30 : 17;
}

// Fits the frame picture to the rectangle and draws one of its frames there.
void DrawFrameIn(CImage* frames, const CRect& rect, int frame)
{
    if (!frames || !frames->IsOpen())
        return;
    frames->FitToRect(rect);
    frames->Draw(-1, -1, frame);
}

}  // namespace

CRect CImageText::AreaCell(int i) const
{
    const CSize size = m_nLook == 2 ? CSize(110, 109) : m_nLook == 3 ? CSize(138, 121) : CSize(0, 0);
    return i >= 0 && i < int(m_areaPositions.size()) ? ScaledCell(m_areaPositions[size_t(i)], size) : CRect();
}

CRect CImageText::TextCell(int j) const
{
    const CSize size = m_nLook == 2 ? CSize(226, 94) : m_nLook == 3 ? CSize(144, 87) : CSize(0, 0);
    return j >= 0 && j < int(m_textPositions.size()) ? ScaledCell(m_textPositions[size_t(j)], size) : CRect();
}

void CImageText::EraseArea(int i)
{
    if (i < 0 || i >= int(m_itemButtons.size()))
        return;
    CDirectDraw::SelectBackBuffer();
    RedrawBackground(m_itemButtons[size_t(i)]->GetRect(TRUE), TRUE);
}

void CImageText::DrawArea(int i, int frame, bool show, bool atButton)
{
    if (i < 0)
        return;
    CDirectDraw::SelectBackBuffer();
    const bool hasButton = i < int(m_itemButtons.size());
    const CRect rect = atButton && hasButton ? m_itemButtons[size_t(i)]->GetRect(TRUE) : AreaCell(i);
    if (!m_pictureFrames.empty())
        DrawFrameIn(m_pictureFrames[IsCity() ? size_t(i) % m_pictureFrames.size() : 0].get(), rect, frame);
    if (atButton) {
        CImage* picture = GetPicture(SlotOfArea(i));
        if (picture && picture->IsOpen()) {
            const CSize size = picture->GetSize(true);
            picture->SetScreenPosition(rect.left + (rect.Width() - size.cx) / 2,
                                       rect.top + (rect.Height() - size.cy) / 2);
            picture->Draw(-1, -1, 0);
        }
    }
    if (show)
        Present(rect);
}

void CImageText::EraseTextSlot(int j, bool show)
{
    CDirectDraw::SelectBackBuffer();
    RedrawBackground(TextCell(j), show ? FALSE : TRUE);
}

void CImageText::DrawTextSlot(int j, int frame, bool show)
{
    if (j < 0 || j >= int(m_texts.size()))
        return;
    CDirectDraw::SelectBackBuffer();
    const CRect cell = TextCell(j);
    const size_t f = IsCity() ? size_t(j) : 0;
    if (f < m_textFrames.size())
        DrawFrameIn(m_textFrames[f].get(), cell, frame);
    CRect inner = cell;
    if (IsCity()) {
        CRect margins(75, 10, 10, 10);
        CMedium::ScaleRect(&margins);
        inner.DeflateRect(margins.left, margins.top, margins.right, margins.bottom);
    } else {
        CSize margins(15, 10);
        CMedium::ScaleSize(&margins);
        inner.DeflateRect(margins.cx, margins.cy);
    }
    DrawCentredText(GetTargetSurface(), m_texts[size_t(j)], inner, TextFontSize(IsCity()),
                    IsCity() ? RGB(255, 255, 207) : RGB(0, 0, 0));
    if (m_slotSolved.size() > size_t(j) && m_slotSolved[size_t(j)])
        DrawSolvedCopy(j, false);
    if (show)
        Present(cell);
}

void CImageText::DrawSolvedCopy(int j, bool show)
{
    if (!IsCity() || j < 0 || j >= int(m_solvedCopies.size()) || j >= int(m_pictureNames.size()))
        return;
    std::unique_ptr<CImage>& copy = m_solvedCopies[size_t(j)];
    const CRect cell = TextCell(j);
    if (!copy) {
        copy = std::make_unique<CImage>();
        if (!copy->Load(g_vocabulary.GetImagePath(m_pictureNames[size_t(j)]), 0, 0, 2, false, 1, 1, 3)) {
            copy.reset();
            return;
        }
        CRect box(20, 20, 70, 70);
        CMedium::ScaleRect(&box);
        box.OffsetRect(cell.left, cell.top);
        copy->FitToRect(box);
    }
    CDirectDraw::SelectBackBuffer();
    copy->Draw(-1, -1, 0);
    if (show)
        Present(copy->GetRect(true));
}

void CImageText::DropPicture(int i, int j, int phase)
{
    const int index = phase == 0 ? i : j;
    const std::vector<CRect>& rects = phase == 0 ? m_dropRectsTop : m_dropRectsBottom;
    if (i < 0 || i >= int(m_dropPictures.size()) || index < 0 || index >= int(rects.size()))
        return;
    CImage* picture = m_dropPictures[size_t(i)].get();
    const CRect rect = rects[size_t(index)];
    RedrawBackground(rect, FALSE);
    if (rect.IsRectEmpty())
        return;
    const int h = picture->GetHeight(true);
    CPathPointArray path;
    PathPoint from = {rect.left, rect.top - h, 0};
    PathPoint to = {rect.left, rect.top + h, 300};
    path.Add(from);
    path.Add(to);
    picture->MoveAlongPath(false, path, 10, 10, &rect, 0, false);
}

void CImageText::ErasePointerPicture(bool withAnimations)
{
    if (!m_pPointerPicture)
        return;
    CRect rect = m_pPointerPicture->GetRect(true);
    if (withAnimations) {
        for (const auto* list : {&m_goodAnimations, &m_badAnimations})
            if (!list->empty()) {
                const CRect animation = (*list)[0]->GetRect();
                rect.UnionRect(&rect, &animation);
            }
    }
    CDirectDraw::SelectBackBuffer();
    RedrawBackground(rect, TRUE);
}

void CImageText::DrawPointerPicture(int frame, bool show)
{
    if (!m_pPointerPicture)
        return;
    CDirectDraw::SelectBackBuffer();
    m_pPointerPicture->Draw(-1, -1, frame);
    if (show)
        Present(m_pPointerPicture->GetRect(true));
}

int CImageText::AreaFrameOfMark(int i) const
{
    // The World's item frames have two looks only: normal and pointed at.
    if (!IsCity())
        return 0;
    const int mark = i >= 0 && i < int(m_itemMarks.size()) ? m_itemMarks[size_t(i)] : kFree;
    return mark == kChosen ? 2 : mark == kSolved ? 3 : 0;
}

int CImageText::SlotFrame(int j) const
{
    if (j >= 0 && j < int(m_slotSolved.size()) && m_slotSolved[size_t(j)])
        return 3;
    return j == m_nSelectedDropArea ? 2 : 0;
}

void CImageText::DrawSpecific()
{
    if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
    const int n = int(m_texts.size());
    for (int i = 0; i < n; ++i) {
        // A repaint shows the board as it stands: chosen and solved items keep their look.
        if (m_level != 2) {
            const bool solvedInCity = IsCity() && m_itemMarks[size_t(i)] == kSolved;
            DrawArea(i, AreaFrameOfMark(i), false, !solvedInCity);
        }
        DrawTextSlot(i, SlotFrame(i), false);
    }
    if (m_level == 2) {
        for (auto& button : m_itemButtons)
            button->DrawOffscreen();
        if (IsCity())
            for (int i = 0; i < n; ++i)
                if (m_itemMarks[size_t(i)] == kSolved)
                    DrawArea(i, 3, false, false);
    }
    if (IsWorld()) {
        for (int i = 0; i < n; ++i) {
            if (size_t(i) < m_corkAnimations.size())
                m_corkAnimations[size_t(i)]->Draw(-1);
            if (size_t(i) < m_goodAnimations.size())
                m_goodAnimations[size_t(i)]->Draw(-1);
        }
    } else if (IsCity()) {
        if (!m_goodAnimations.empty())
            m_goodAnimations[0]->Draw(-1);
        if (m_nOneItemLess == 1)
            DrawArea(5, 3, false, false);
        DrawPointerPicture(m_nHoverZone, false);
    }
    if (m_pBoardPicture)
        m_pBoardPicture->Draw(-1, -1, 0);
}
