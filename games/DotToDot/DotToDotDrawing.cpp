#include <algorithm>

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "content/Vocabulary.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "display/Text.h"
#include "games/DotToDot/DotToDot.h"
#include "img/Bitmap.h"
#include "img/PixelAccess.h"

namespace {

// By the profile's LEVEL 1..3.
const int kFrameDivisors[3][3] = {{12, 4, 1}, {8, 8, 8}, {3, 3, 3}};
const int kLabelSizes[3] = {22, 30, 26};
const COLORREF kPens[3] = {RGB(255, 254, 214), RGB(0, 0, 150), RGB(125, 125, 125)};

int PanelFontSize(int look)
{
    const int width = GetScreenWidth();
    if (width == 800)
        return look == 1 ? 140 : 80;
    if (width == 640)
        return look == 1 ? 120 : 60;
    return look == 1 ? 160 : 100;
}

CRect Clipped(const CRect& rect)
{
    const CRect screen(0, 0, GetScreenWidth(), GetScreenHeight());
    CRect shown;
    shown.IntersectRect(&rect, &screen);
    return shown;
}

void Present(const CRect& rect)
{
    const CRect shown = Clipped(rect);
    if (!shown.IsRectEmpty())
        CDirectDraw::UpdateScreenRect(&shown);
}

// A DC of the drawing target with the label font selected; released by the destructor.
class CLabelDC {
public:
    explicit CLabelDC(int size) : m_surface(GetTargetSurface()), m_dc(m_surface ? m_surface->GetDC() : nullptr)
    {
        if (!m_dc)
            return;
        ::SetBkMode(m_dc, TRANSPARENT);
        CFont* font = CText::GetFont(AdjustFontSize(size), 1, 0, 0, nullptr);
        m_previous = font ? ::SelectObject(m_dc, font->m_hObject) : nullptr;
    }
    ~CLabelDC()
    {
        if (!m_dc)
            return;
        if (m_previous)
            ::SelectObject(m_dc, m_previous);
        m_surface->ReleaseDC(m_dc);
    }
    CLabelDC(const CLabelDC&) = delete;
    CLabelDC& operator=(const CLabelDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    CDirectDrawSurface* m_surface;
    HDC m_dc;
    HGDIOBJ m_previous = nullptr;
};

}  // namespace

CString CDotToDot::GetLabelText(int value) const
{
    CString text;
    if (m_nSeries == 1) {
        text.Format("%d", value);
        return text;
    }
    text = g_vocabulary.GetLetter(value);
    if (m_nSeries == 2)
        text.MakeLower();
    else
        text.MakeUpper();
    return text;
}

void CDotToDot::DrawSpecific()
{
    if (m_pFamilyPicture && m_pFamilyPicture->IsOpen())
        m_pFamilyPicture->Draw(-1, -1, 0);
    if (m_level == 2)
        m_robotButton.DrawOffscreen();
    else if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
    else
        DrawNextLabelPanel();
    // Every full redraw starts the picture again from its first dot.
    m_nNextDot = -1;
    DrawTrack();
    DrawTrackMarker(0);
    m_nNextDot = 0;
    DrawAllDots();
}

void CDotToDot::DrawAllDots()
{
    for (int i = 0; i < int(m_dots.size()); ++i)
        DrawDot(i, i < m_nNextDot ? kJoined : kNormal, TRUE, TRUE);
    for (int i = 0; i < int(m_distractorPositions.size()); ++i)
        DrawDot(i, kNormal, FALSE, TRUE);
}

void CDotToDot::DrawDot(int index, DotState state, BOOL isDot, BOOL deferred)
{
    if (index < 0 || m_dots.empty())
        return;
    CPoint centre;
    CString label;
    if (isDot) {
        if (index >= int(m_dots.size()))
            return;
        centre = m_outline[m_dots[size_t(index)].first];
        if (index < int(m_labels.size()))
            label = GetLabelText(m_labels[size_t(index)]);
    } else {
        if (index >= int(m_distractorPositions.size()) || index >= int(m_distractorLabels.size()))
            return;
        centre = m_distractorPositions[size_t(index)];
        label = GetLabelText(m_distractorLabels[size_t(index)]);
    }
    const CSize hover = m_hoverPicture.GetSize(true);
    CRect box(centre.x - hover.cx / 2, centre.y - hover.cy / 2, 0, 0);
    box.right = box.left + hover.cx;
    box.bottom = box.top + hover.cy;

    CDirectDraw::SelectBackBuffer();
    if (state != kPointed)
        RedrawBackground(box, TRUE);

    CRect lines;
    if (isDot && state == kJoined) {
        CDirectDrawSurface* target = GetTargetSurface();
        HDC dc = target ? target->GetDC() : nullptr;
        if (dc) {
            HPEN pen = ::CreatePen(PS_SOLID, 1, kPens[m_nLook - 1]);
            HGDIOBJ previous = ::SelectObject(dc, pen);
            const int points = int(m_outline.size());
            const int firstIndex = m_dots[0].first;
            const CPoint start = m_outline[size_t(firstIndex)];
            ::MoveToEx(dc, start.x, start.y, nullptr);
            lines = CRect(start, start);
            if (index > 0 && points > 1) {
                int c = firstIndex;
                const int end = index == int(m_dots.size()) - 1 ? firstIndex : m_dots[size_t(index)].first;
                // The last point repeats the first: the lines wrap before it.
                do {
                    const CPoint p = m_outline[size_t(c)];
                    ::LineTo(dc, p.x, p.y);
                    lines.left = std::min(lines.left, p.x);
                    lines.top = std::min(lines.top, p.y);
                    lines.right = std::max(lines.right, p.x + 1);
                    lines.bottom = std::max(lines.bottom, p.y + 1);
                    if (++c == points - 1)
                        c = 0;
                } while (c != end);
            }
            ::SelectObject(dc, previous);
            ::DeleteObject(pen);
            target->ReleaseDC(dc);
        }
    }

    CImage& picture = state == kNormal ? m_dotPicture : state == kPointed ? m_hoverPicture : m_joinedPicture;
    const int decoration = m_dotDecorations.empty() ? 0 : m_dotDecorations[size_t(index) % m_dotDecorations.size()];
    const CSize size = picture.GetSize(true);
    picture.SetScreenPosition(centre.x - size.cx / 2, centre.y - size.cy / 2);
    picture.Draw(-1, -1, decoration % kFrameDivisors[m_nLook - 1][state]);

    if (state != kJoined) {
        CRect text = box;
        if (m_nLook == 2)
            text.OffsetRect(0, -3);
        else if (m_nLook == 3) {
            CPoint offset(3, 17);
            CMedium::ScalePoint(&offset);
            text.OffsetRect(offset);
        }
        CLabelDC dc(kLabelSizes[m_nLook - 1]);
        if (dc.Get()) {
            ::SetTextColor(dc.Get(), state == kNormal ? RGB(21, 4, 86) : RGB(255, 0, 0));
            ::DrawTextA(dc.Get(), label, label.GetLength(), &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
    }

    if (!deferred) {
        CDirectDraw::SelectPrimary();
        Present(box);
        if (!lines.IsRectNull())
            Present(lines);
        Present(picture.GetRect(true));
    }
}

void CDotToDot::DrawTrack()
{
    CDirectDraw::SelectBackBuffer();
    RedrawBackground(m_trackArea, TRUE);
    const int dots = std::min(int(m_dots.size()), kDotToDotTrackSlots);
    const bool world = GetCurrentWorld() == 3;
    if (world) {
        const CSize size = m_trackMarker.GetSize(true);
        for (int i = 0; i < dots; ++i) {
            m_trackMarker.SetScreenPosition(m_trackPositions[i].x - size.cx / 2, m_trackPositions[i].y - size.cy / 2);
            m_trackMarker.Draw(-1, -1, 0);
        }
    }
    CLabelDC dc(kLabelSizes[m_nLook - 1]);
    if (!dc.Get())
        return;
    ::SetTextAlign(dc.Get(), TA_TOP | TA_CENTER);
    const COLORREF done = GetCurrentWorld() == 1 ? RGB(0, 255, 255) : RGB(0, 150, 150);
    for (int i = 0; i < dots && i < int(m_labels.size()); ++i) {
        if (m_level == 2 && i > m_nNextDot)
            break;
        ::SetTextColor(dc.Get(), i <= m_nNextDot ? done : RGB(255, 0, 0));
        const CString text = GetLabelText(m_labels[size_t(i)]);
        SIZE extent = {0, 0};
        ::GetTextExtentPoint32A(dc.Get(), text, text.GetLength(), &extent);
        const int h = world ? 2 * extent.cy : extent.cy;
        ::TextOutA(dc.Get(), m_trackPositions[i].x, m_trackPositions[i].y - h / 2, text, text.GetLength());
    }
    ::SetTextAlign(dc.Get(), 0);
}

void CDotToDot::DrawTrackMarker(int slot)
{
    if (slot < 0 || slot > int(m_dots.size()) || slot >= kDotToDotTrackSlots)
        return;
    CDirectDraw::SelectBackBuffer();
    const bool world = GetCurrentWorld() == 3;
    const CSize size = m_trackMarker.GetSize(true);
    m_trackMarker.SetScreenPosition(m_trackPositions[slot].x - size.cx / 2, m_trackPositions[slot].y - size.cy / 2);
    m_trackMarker.Draw(-1, -1, world ? 1 : 0);
    if (m_nNextDot + 1 >= int(m_dots.size()) || m_nNextDot + 1 >= int(m_labels.size()))
        return;
    const CString text = m_level == 2 ? CString("?") : GetLabelText(m_labels[size_t(m_nNextDot + 1)]);
    CLabelDC dc(kLabelSizes[m_nLook - 1]);
    if (!dc.Get())
        return;
    ::SetTextAlign(dc.Get(), TA_TOP | TA_CENTER);
    ::SetTextColor(dc.Get(), RGB(0, 0, 255));
    SIZE extent = {0, 0};
    ::GetTextExtentPoint32A(dc.Get(), text, text.GetLength(), &extent);
    const int h = world ? 2 * extent.cy : extent.cy;
    ::TextOutA(dc.Get(), m_trackPositions[slot].x, m_trackPositions[slot].y - h / 2, text, text.GetLength());
    ::SetTextAlign(dc.Get(), 0);
}

void CDotToDot::DrawNextLabelPanel()
{
    if (m_nNextDot < 0 || m_nNextDot >= int(m_dots.size()) || m_nNextDot >= int(m_labels.size()))
        return;
    const CRect panel = PanelRect();
    const int w = panel.Width(), h = panel.Height();
    if (w <= 0 || h <= 0 || !m_pBackground || !m_pBackground->GetImg(0))
        return;
    ImgBitmap text(w, h, 32, TRUE);
    ImgBitmap under(w, h, 24, TRUE);
    HDC textDC = text.GetMemoryDC()->m_hDC;
    const CRect whole(0, 0, w, h);
    HBRUSH white = HBRUSH(::GetStockObject(WHITE_BRUSH));
    ::FillRect(textDC, &whole, white);
    ::BitBlt(under.GetMemoryDC()->m_hDC, 0, 0, w, h, m_pBackground->GetImg(0)->GetMemoryDC()->m_hDC, panel.left,
             panel.top, SRCCOPY);

    ::SetBkMode(textDC, TRANSPARENT);
    CFont* font = CText::GetFont(PanelFontSize(m_nLook), 1, 0, 0, nullptr);
    HGDIOBJ previous = font ? ::SelectObject(textDC, font->m_hObject) : nullptr;
    const CString label = GetLabelText(m_labels[size_t(m_nNextDot)]);
    CRect box = whole;
    ::DrawTextA(textDC, label, label.GetLength(), &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (previous)
        ::SelectObject(textDC, previous);

    // The white around the label is left out; the label itself is toned down.
    BYTE* bits = text.GetBody()->GetBits();
    const int stride = text.GetBytesPerLine();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* pixel = bits + (long long)y * stride + 4 * x;
            pixel[3] = pixel[0] != 0 ? 0 : 50;
        }
    text.SetBlackTransparent(TRUE);
    const CPoint origin(0, 0);
    under.Blit(&origin, &text, &whole);

    CDirectDrawSurface* target = GetTargetSurface();
    HDC dc = target ? target->GetDC() : nullptr;
    if (dc) {
        under.Draw(dc, panel.left, panel.top, SRCCOPY);
        target->ReleaseDC(dc);
    }
}

void CDotToDot::ShowBackBuffer()
{
    if (m_pSignalization)
        m_pSignalization->Draw(-1, -1, 0);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(nullptr);
}
