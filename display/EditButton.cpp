#include "display/EditButton.h"

#include <cstring>

#include "app/services/CurrentScreen.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "display/AnimationSound.h"
#include "display/DirectDraw.h"
#include "display/DirectXError.h"
#include "display/Text.h"

// Its base is the image button (a class record naming itself as its base would send
// every IsKindOf round for ever).
IMPLEMENT_DYNAMIC(CEditButton, CImageButton)

namespace {

const int kBackspace = 8;
// Control characters, Enter and Escape included, are refused; the comparison is unsigned,
// so the characters above 127 pass.
const UINT kLastControl = 27;

CString IdentificationSound(const char* name)
{
    return GetDataPath(AREA_IDENTIFICATION, "_Sound", name);
}

// The font selected on a device context for one scope.
class CSelectedFont {
public:
    CSelectedFont(HDC dc, CFont* font) : m_dc(dc), m_old(font ? ::SelectObject(dc, HFONT(*font)) : nullptr) {}
    ~CSelectedFont()
    {
        if (m_old)
            ::SelectObject(m_dc, m_old);
    }
    CSelectedFont(const CSelectedFont&) = delete;
    CSelectedFont& operator=(const CSelectedFont&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

}  // namespace

CEditButton::CEditButton()
    : m_textExtent(0, 0),
      m_letterSpacing(0),
      m_centre(0, 0),
      m_textColor(RGB(0, 0, 0)),
      m_length(0),
      m_caret(0),
      m_margins(0, 0),
      m_inputEnabled(FALSE)
{
    m_text[0] = 0;
}

CEditButton::CEditButton(CWnd* parent, LPCTSTR directory, LPCTSTR name, int x, int y, WORD id, short frames,
                         BYTE keep, int marginX, int marginY)
    : CEditButton()
{
    Create(parent, directory, name, x, y, id, frames, keep, marginX, marginY);
}

CEditButton::~CEditButton() = default;

BOOL CEditButton::Create(CWnd* parent, LPCTSTR directory, LPCTSTR name, int x, int y, WORD id, short frames,
                         BYTE keep, int marginX, int marginY)
{
    m_margins = CSize(marginX, marginY);
    return CImageButton::Create(parent, directory, name, x, y, id, frames, keep, FALSE);
}

BOOL CEditButton::CreateArea(CWnd* parent, int cx, int cy, int x, int y, WORD id, int marginX, int marginY)
{
    m_margins = CSize(marginX, marginY);
    return CImageButton::CreateArea(parent, cx, cy, x, y, id);
}

BOOL CEditButton::CreateInRect(CWnd* parent, LPCTSTR directory, LPCTSTR name, CRect designRect, WORD id,
                               short frames, BYTE keep, int marginX, int marginY)
{
    m_margins = CSize(marginX, marginY);
    return CImageButton::CreateInRect(parent, directory, name, designRect, id, frames, keep);
}

void CEditButton::MoveTo(int x, int y)
{
    SetX(x, 0, 0, TRUE);
    SetY(y, 0, 0, TRUE);
    Draw();
}

CFont* CEditButton::GetFieldFont() const
{
    if (GetCurrentWorld() == 3 && GetCurrentScreenName() == "Dictation")
        return CText::GetFont(AdjustFontSize(20), 1, 0, -2, nullptr);
    return CText::GetFont(1, 1, 0, 0, nullptr);
}

void CEditButton::ComputeTextRect()
{
    CSize margins = m_margins;
    ScaleSize(&margins);
    m_textRect = GetRect(TRUE);
    m_textRect.DeflateRect(margins.cx, margins.cy);
    m_centre = CPoint((m_textRect.left + m_textRect.right) / 2, (m_textRect.top + m_textRect.bottom) / 2);
}

void CEditButton::Activate()
{
    CImageButton::Activate();
    ComputeTextRect();
    m_length = 0;
    m_caret = 0;
    m_textColor = RGB(0, 0, 0);
    m_letterSpacing = 0;
    m_letterSizes.clear();
    m_letterPositions.clear();
    int h = 0;
    if (CDirectDrawSurface* target = GetTargetSurface()) {
        try {
            CSurfaceDC dc(target);
            SIZE s{0, 0};
            ::GetTextExtentPoint32A(dc, "x", 1, &s);
            h = s.cy;
        } catch (const CDirectXError&) {
        }
    }
    m_textExtent = CSize(0, h);
    m_letterSizes.push_back(CSize(0, h));
    m_text[0] = 0;
    m_letterPositions.push_back(CPoint(m_centre.x, m_centre.y - h / 2));
}

void CEditButton::Deactivate()
{
    CImageButton::Deactivate();
}

void CEditButton::SetText(CString text)
{
    // The field holds kMaxLength characters; a longer text is cut there.
    int length = text.GetLength();
    if (length > kMaxLength)
        length = kMaxLength;
    std::memcpy(m_text, LPCSTR(text), size_t(length));
    m_text[length] = 0;
    m_length = int(std::strlen(m_text));
    m_caret = 0;
    LayoutLetters();
}

CString CEditButton::GetText() const
{
    return CString(m_text, m_length);
}

void CEditButton::SetX(int x, int, int, BOOL)
{
    CImageButton::SetX(x, 0, 0, TRUE);
    ComputeTextRect();
    Draw();
}

void CEditButton::SetY(int y, int, int, BOOL)
{
    CImageButton::SetY(y, 0, 0, TRUE);
    ComputeTextRect();
    Draw();
}

int CEditButton::MeasureCharacter(char character) const
{
    CDirectDrawSurface* target = GetTargetSurface();
    if (!target)
        return 0;
    try {
        CSurfaceDC dc(target);
        CSelectedFont font(dc, GetFieldFont());
        SIZE s{0, 0};
        ::GetTextExtentPoint32A(dc, &character, 1, &s);
        return s.cx;
    } catch (const CDirectXError&) {
        return 0;
    }
}

bool CEditButton::MeasureLetters()
{
    CDirectDrawSurface* target = GetTargetSurface();
    if (!target)
        return false;
    try {
        CSurfaceDC dc(target);
        CSelectedFont font(dc, GetFieldFont());
        ::SetTextAlign(dc, 0);
        if (m_length > 0) {
            m_textExtent = CSize(0, 0);
            for (int i = 0; i < m_length; ++i) {
                SIZE s{0, 0};
                ::GetTextExtentPoint32A(dc, &m_text[i], 1, &s);
                m_textExtent.cx += s.cx + m_letterSpacing;
                m_textExtent.cy += s.cy;
                m_letterSizes.push_back(CSize(s.cx, s.cy));
            }
        } else {
            SIZE s{0, 0};
            ::GetTextExtentPoint32A(dc, "x", 1, &s);
            m_textExtent = CSize(0, s.cy);
            m_letterSizes.push_back(m_textExtent);
        }
        return true;
    } catch (const CDirectXError&) {
        return false;
    }
}

void CEditButton::LayoutLetters()
{
    m_letterSizes.clear();
    m_letterPositions.clear();
    m_text[m_length] = 0;
    if (!MeasureLetters()) {
        // Without a surface nothing can be measured: the letters keep no size.
        m_textExtent = CSize(0, 0);
        m_letterSizes.assign(size_t(m_length > 0 ? m_length : 1), CSize(0, 0));
    }
    CPoint p(m_centre.x - m_textExtent.cx / 2, m_centre.y - m_letterSizes.front().cy / 2);
    for (const CSize& s : m_letterSizes) {
        m_letterPositions.push_back(p);
        p.x += s.cx + m_letterSpacing;
        // Each letter after the first takes its top from the letter before it.
        p.y = m_centre.y - s.cy / 2;
    }
    DrawOffscreen();
}

void CEditButton::DrawLetters()
{
    CDirectDrawSurface* target = GetTargetSurface();
    if (!target)
        return;
    try {
        CSurfaceDC dc(target);
        CSelectedFont font(dc, GetFieldFont());
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, m_textColor);
        for (int i = 0; i < m_length && i < int(m_letterPositions.size()); ++i)
            ::TextOutA(dc, m_letterPositions[size_t(i)].x, m_letterPositions[size_t(i)].y, &m_text[i], 1);
    } catch (const CDirectXError&) {
    }
}

void CEditButton::Draw()
{
    CImageButton::DrawOffscreen();
    DrawLetters();
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&m_screenRect);
}

void CEditButton::DrawOffscreen()
{
    CImageButton::DrawOffscreen();
    DrawLetters();
}

void CEditButton::HoverAndRedraw()
{
    CImageButton::Hover(TRUE);
    Draw();
}

void CEditButton::LeaveAndRedraw()
{
    CImageButton::Leave(TRUE);
    Draw();
}

void CEditButton::RemoveAtCaret()
{
    std::memmove(&m_text[m_caret], &m_text[m_caret + 1], size_t(m_length - m_caret));
    --m_length;
}

void CEditButton::Refresh()
{
    CDirectDraw::SelectBackBuffer();
    LayoutLetters();
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&m_screenRect);
}

void CEditButton::OnCharTyped(UINT character, UINT, UINT)
{
    if (!m_inputEnabled)
        return;
    SetState(1, TRUE);
    if (character == kBackspace) {
        if (m_caret == 0) {
            PlayDisplaySoundEffect(IdentificationSound("ClickBad"), FALSE, 1);
            return;
        }
        PlayDisplaySoundEffect(IdentificationSound("TypeIn"), FALSE, 1);
        --m_caret;
        RemoveAtCaret();
        Refresh();
        return;
    }
    // A full text, or a code no byte of the text can hold, is refused like a letter that
    // does not fit.
    if (character <= kLastControl || character > 0xFF || m_length >= kMaxLength) {
        PlayDisplayFeedbackSound(0, FALSE);
        return;
    }
    const char c = char(BYTE(character));
    const int w = MeasureCharacter(c);
    if (m_textRect.Width() < m_textExtent.cx + w) {
        PlayDisplayFeedbackSound(0, FALSE);
        return;
    }
    PlayDisplaySoundEffect(IdentificationSound("TypeIn"), FALSE, 1);
    std::memmove(&m_text[m_caret + 1], &m_text[m_caret], size_t(m_length - m_caret + 1));
    m_text[m_caret] = c;
    ++m_length;
    ++m_caret;
    Refresh();
}

void CEditButton::OnNavigationKey(UINT virtualKey, UINT, UINT)
{
    if (!m_inputEnabled)
        return;
    HoverAndRedraw();
    switch (virtualKey) {
    case VK_HOME:
        m_caret = 0;
        break;
    case VK_LEFT:
        if (m_caret > 0)
            --m_caret;
        else
            PlayDisplayFeedbackSound(0, FALSE);
        break;
    case VK_RIGHT:
        if (m_caret < m_length)
            ++m_caret;
        else
            PlayDisplayFeedbackSound(0, FALSE);
        break;
    case VK_DELETE:
        if (m_caret == m_length) {
            PlayDisplayFeedbackSound(0, FALSE);
            break;
        }
        RemoveAtCaret();
        Refresh();
        break;
    default:
        // End and every other key move nothing.
        break;
    }
}
