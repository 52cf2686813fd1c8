#include "screens/Home.h"

#include <memory>

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/IniReader.h"
#include "content/MascotManager.h"
#include "display/Animation.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/DirectDrawSurface.h"
#include "display/ImageButton.h"
#include "display/ImageMenu.h"
#include "display/Medium.h"
#include "media/SoundChannels.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "screens/VerticalBlank.h"

IMPLEMENT_DYNAMIC(CHome, CScreen)

int CHome::s_viewWidth = 0;
int CHome::s_viewHeight = 0;

namespace {

const int kScrollStep = 10;
const DWORD kScrollPeriod = 50;
const int kLowerCase = 1;

// The coordinate brought back into 0 .. size - 1.
int Wrap(int value, int size)
{
    if (size < 1)
        return value;
    value %= size;
    return value < 0 ? value + size : value;
}

// A frame of a black-keyed picture drawn on the current target at a screen point, as
// the picture itself draws it.
void DrawFrameOnTarget(ImgBitmap* sheet, const RECT& cell, CPoint at)
{
    CDirectDrawSurface* target = GetTargetSurface();
    const int width = cell.right - cell.left;
    const int height = cell.bottom - cell.top;
    if (!sheet || !target || width <= 0 || height <= 0)
        return;
    try {
        CSurfaceDC dc(target);
        ImgBitmap work(width, height, 32, TRUE);
        BitBlt(work.GetMemoryDC()->m_hDC, 0, 0, width, height, dc, at.x, at.y, SRCCOPY);
        sheet->SetTransparentColor(0);
        const POINT origin = {0, 0};
        work.Blit(&origin, sheet, &cell);
        work.Draw(dc, at.x, at.y, SRCCOPY);
    } catch (const CDirectXError&) {
    } catch (const Img::Exception&) {
    }
}

}  // namespace

CHome::CHome(CScreen* parent, int kind, CString name)
    : CScreen(parent, kind, name, ""),
      m_panorama(nullptr),
      m_panoramaCopy(nullptr),
      m_panoramaWidth(GetViewWidth()),
      m_panoramaHeight(GetViewHeight()),
      m_viewLeft(0),
      m_viewRight(GetViewWidth()),
      m_viewTop(0),
      m_viewBottom(GetViewHeight()),
      m_copyPrepared(false)
{
}

CHome::~CHome()
{
    // Unloading freed the surfaces; a screen deleted unloaded-less still lets them go.
    delete m_panorama;
    m_panorama = nullptr;
    delete m_panoramaCopy;
    m_panoramaCopy = nullptr;
}

void CHome::SetViewSize(int width, int height)
{
    s_viewWidth = width;
    s_viewHeight = height;
}

int CHome::GetViewWidth()
{
    return s_viewWidth > 0 ? s_viewWidth : GetScreenWidth();
}

int CHome::GetViewHeight()
{
    return s_viewHeight > 0 ? s_viewHeight : GetScreenHeight();
}

CPoint CHome::GetEdgeZone()
{
    CPoint zone(100, 500);
    CMedium::ScalePoint(&zone);
    return zone;
}

bool CHome::CanScroll() const
{
    // A panorama no wider than the screen would show its own left edge twice and leave
    // the rest of the screen as it was.
    return GetCurrentWorld() != 1 && m_panorama && m_panoramaCopy && m_panoramaWidth > GetViewWidth();
}

BOOL CHome::Load()
{
    return TRUE;
}

BOOL CHome::UnloadSpecific()
{
    delete m_panorama;
    m_panorama = nullptr;
    delete m_panoramaCopy;
    m_panoramaCopy = nullptr;
    return TRUE;
}

void CHome::Show()
{
    CScreen::Show();
    UpdateButtonsVisibility();
}

void CHome::Hide()
{
    CScreen::Pause();
    CScreen::Hide();
}

void CHome::DrawSpecific()
{
}

void CHome::OnGameTimer()
{
}

BOOL CHome::LoadBackground(CIniReader& ini)
{
    if (GetCurrentWorld() == 1)
        return CScreen::LoadBackground(ini);
    if (m_panorama)
        return TRUE;
    ini.ReadString("BACKGROUND", "FILE", m_backgroundFile, "", kLowerCase);
    std::unique_ptr<CImage> picture(new CImage());
    if (picture->Load(GetScreenPath("_Image", m_backgroundFile), 0, 0, 0, false, 1, 1, 1)) {
        m_panorama = picture->CreateSurface(0);
        if (m_panorama) {
            m_panoramaWidth = m_panorama->GetWidth();
            m_panoramaHeight = m_panorama->GetHeight();
            m_viewLeft = 0;
            m_viewRight = GetViewWidth();
            m_viewTop = 0;
            m_viewBottom = GetViewHeight();
        }
    }
    picture.reset();
    if (m_panorama) {
        m_panoramaCopy = new CDirectDrawSurface(m_panoramaWidth, m_panoramaHeight,
                                                DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY,
                                                DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH);
        m_panoramaCopy->BltRetry(nullptr, m_panorama, nullptr, DDBLT_WAIT);
    }
    return m_panorama != nullptr;
}

void CHome::PrepareCopy()
{
    CDirectDrawSurface* previous = CDirectDraw::SetTarget(m_panoramaCopy);
    ForEachButton(m_buttons, [](CImageButton* button) {
        if (button->GetAnimation()) {
            button->Draw();
            return;
        }
        // A plain button's own drawing goes to the back buffer: its frame is put into
        // the copy here, where its window stands.
        CRect window;
        button->GetWindowRect(&window);
        button->BuildHitMask(window.left, window.top);
        RECT cell;
        ImgBitmap* sheet = button->GetFrameImage(button->GetStateFrame(), &cell);
        DrawFrameOnTarget(sheet, cell, window.TopLeft());
    });
    for (INT_PTR i = 0; i < m_backgroundAnimations.GetSize(); ++i) {
        if (CAnimation* animation = m_backgroundAnimations[i].animation)
            animation->Draw(-1, 0, 0, FALSE);
    }
    CDirectDraw::SetTarget(previous);
    m_copyPrepared = true;
}

void CHome::DrawScreen()
{
    if (GetCurrentWorld() == 1 || !m_panorama || !m_panoramaCopy) {
        CScreen::DrawScreen();
        return;
    }
    CDirectDraw::SetClipperWindow(m_hWnd);
    StopMusic();
    const int changeSound = PlaySoundEffect(GetDataPath(AREA_COMMON, "_Sound", "ChangeScreen"), FALSE, 1);

    if (!m_copyPrepared)
        PrepareCopy();

    CDirectDraw::SelectBackBuffer();
    DrawPanorama(m_viewLeft, m_viewTop, m_viewRight, m_viewBottom, true);
    if (m_pSignalization)
        m_pSignalization->Draw(-1, -1, 0);
    CDirectDraw::TransitionRect(8, 100, nullptr, 0, 0);
    CDirectDraw::SelectPrimary();
    if (changeSound != -1)
        WaitSoundEffect(changeSound);

    PlayMusic(m_music, TRUE, 2);
    ReportMascotEvent(this, m_name, EVT_SHOW, 0, m_kind, -1);
    if (m_pMenu)
        m_pMenu->BuildSlidePaths();

    EnableWindow(TRUE);
    Resume();
    if (m_pMenu)
        m_pMenu->Enable();
    StartTimers(0);
    // Resuming activated every button, also those the view does not show.
    UpdateButtonsVisibility();
    CCursor::SetImageCursor(0);
    m_started = 0;
    m_levelChosen = 0;
}

void CHome::OnPaint()
{
    CScreen::OnPaint();
}

void CHome::OnTimer(UINT_PTR id)
{
    CScreen::OnTimer(id);
}

void CHome::OnLButtonUp(UINT flags, CPoint point)
{
    CWnd::OnLButtonUp(flags, point);
}

BOOL CHome::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    return CWnd::OnSetCursor(window, hitTest, message);
}

void CHome::OnChar(UINT character, UINT repeatCount, UINT flags)
{
    CWnd::OnChar(character, repeatCount, flags);
}

void CHome::OnMouseMove(UINT flags, CPoint point)
{
    if (!CCursor::IsVisible())
        return;
    if (m_pMenu)
        m_pMenu->TrackMouse(flags, point.x, point.y, TRUE);
    if (!CanScroll()) {
        CScreen::OnMouseMove(flags, point);
        return;
    }
    CCursor::MoveTo(point);
    const CPoint zone = GetEdgeZone();
    if (point.x > GetViewWidth() - zone.x)
        ScrollRight();
    else if (point.x < zone.x && point.y < zone.y)
        ScrollLeft();
    else
        CScreen::OnMouseMove(flags, point);
}

void CHome::ScrollLeft()
{
    Scroll(-1);
}

void CHome::ScrollRight()
{
    Scroll(1);
}

void CHome::Scroll(int direction)
{
    if (!CanScroll())
        return;
    CCursor::SetSystemCursor(direction < 0 ? 0 : 1);
    StopAll(1);
    Pause();
    const int width = GetViewWidth();
    const CPoint zone = GetEdgeZone();
    int scrolled = 0;
    CDirectDraw::SelectPrimary();
    for (;;) {
        ResetTick();
        m_viewLeft += direction * kScrollStep;
        m_viewRight = m_viewLeft + width;
        WrapView(&m_viewLeft, &m_viewRight);
        DrawPanorama(m_viewLeft, m_viewTop, m_viewRight, m_viewBottom, true);
        scrolled = (scrolled + kScrollStep) % m_panoramaWidth;

        MSG message;
        // The click is handled as usual once the loop is left.
        if (PeekMessageA(&message, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE))
            break;
        if (PeekMessageA(&message, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE)) {
            POINT pointer;
            GetCursorPos(&pointer);
            const bool inward = direction < 0 ? pointer.x > zone.x : pointer.x < width - zone.x;
            if (inward) {
                CCursor::ResetDrawnRect();
                CCursor::SetImageCursor(0);
                break;
            }
        }
        WaitSinceLastTick(kScrollPeriod);
    }

    CCursor::ResetDrawnRect();
    CDirectDraw::SelectBackBuffer();
    DrawPanorama(m_viewLeft, m_viewTop, m_viewRight, m_viewBottom, false);
    if (m_pSignalization)
        m_pSignalization->Draw(-1, -1, 0);
    const int dx = direction < 0 ? scrolled : -scrolled;
    MoveButtons(dx, 0);
    MoveBackgroundAnimations(dx, 0);
    DrawButtons();

    CCursor::Show();
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(nullptr);
    UpdateButtonsVisibility();
    StartTimers(0);
}

void CHome::DrawPanorama(int left, int top, int right, int bottom, bool fromCopy)
{
    CDirectDrawSurface* source = fromCopy ? m_panoramaCopy : m_panorama;
    CDirectDrawSurface* target = GetTargetSurface();
    if (!source || !target)
        return;
    RECT from = {left, top, right < left ? m_panoramaWidth : right, bottom};
    WaitVerticalBlank(DDWAITVB_BLOCKBEGIN);
    int x = left - m_viewLeft;
    if (x < 0)
        x += m_panoramaWidth;
    target->BltAt(x, top - m_viewTop, source, &from, DDBLT_WAIT);
    // Across the seam the start of the panorama follows its end.
    if (right > 0 && right <= left) {
        RECT rest = {0, top, right, bottom};
        target->BltAt(m_panoramaWidth - m_viewLeft, top - m_viewTop, source, &rest, DDBLT_WAIT);
    }
}

void CHome::WrapView(int* left, int* right)
{
    *left = Wrap(*left, m_panoramaWidth);
    *right = Wrap(*right, m_panoramaWidth);
}

void CHome::SetViewLeft(int left)
{
    m_viewLeft = left;
    m_viewRight = left + GetViewWidth();
    WrapView(&m_viewLeft, &m_viewRight);
}

void CHome::MoveButtons(int dx, int dy)
{
    const int width = m_panoramaWidth;
    const int height = m_panoramaHeight;
    ForEachButton(m_buttons, [dx, dy, width, height](CImageButton* button) {
        CRect window;
        button->GetWindowRect(&window);
        if (button->GetAnimation()) {
            button->SetX(window.left, dx, width, FALSE);
            button->SetY(window.top, dy, height, FALSE);
            return;
        }
        // A plain button's picture scrolls with the panorama: its window follows the
        // same way, or clicks would miss what is seen.
        button->SetX(Wrap(window.left + dx, width), dx, width, FALSE);
        button->SetY(height > 0 ? (window.top + dy) % height : window.top + dy, dy, height, FALSE);
        button->FollowWindow();
    });
}

void CHome::MoveBackgroundAnimations(int dx, int dy)
{
    for (INT_PTR i = 0; i < m_backgroundAnimations.GetSize(); ++i) {
        CAnimation* animation = m_backgroundAnimations[i].animation;
        if (!animation)
            continue;
        // Screen pixels, as the panorama counts; the animation keeps its design place.
        const CRect place = animation->GetRect();
        animation->SetX(Wrap(place.left + dx, m_panoramaWidth));
        animation->SetY(Wrap(place.top + dy, m_panoramaHeight));
    }
}

void CHome::DrawButtons()
{
    ForEachButton(m_buttons, [](CImageButton* button) {
        // A button's drawing may leave the screen selected.
        CDirectDraw::SelectBackBuffer();
        button->Draw();
    });
    // The clean panorama has no animations in it: they stand where they moved.
    CDirectDraw::SelectBackBuffer();
    for (INT_PTR i = 0; i < m_backgroundAnimations.GetSize(); ++i) {
        if (CAnimation* animation = m_backgroundAnimations[i].animation)
            animation->Draw(-1, 0, 0, FALSE);
    }
}

void CHome::UpdateButtonsVisibility()
{
    const int width = m_panoramaWidth;
    const int screenWidth = GetViewWidth();
    const int screenHeight = GetViewHeight();
    ForEachButton(m_buttons, [width, screenWidth, screenHeight](CImageButton* button) {
        CRect r;
        button->GetWindowRect(&r);
        const bool shown = width > 0 && r.right % width >= 0 && r.left % width < screenWidth && r.bottom >= 0 &&
                           r.top < screenHeight;
        if (shown)
            button->Activate();
        else
            button->Deactivate();
    });
}
