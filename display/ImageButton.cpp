#include "display/ImageButton.h"

#include <algorithm>
#include <cstring>

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "display/Animation.h"
#include "display/AnimationSound.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/DirectXError.h"
#include "display/ScreenHost.h"
#include "img/Exception.h"
#include "img/PixelAccess.h"

IMPLEMENT_DYNAMIC(CImageButton, CWnd)

WORD CImageButton::s_commandId = 0;

CImageButton::CImageButton()
    : CMedium(""),
      m_menuItem(0),
      m_clickSound(GetDataPath(AREA_COMMON, "_Sound", "BtnClick")),
      m_hoverSound(GetDataPath(AREA_COMMON, "_Sound", "BtnMouseOver")),
      m_hoverSoundId(-1),
      m_hoverSoundOn(1),
      m_clickSoundOn(1),
      m_loopOwnSound(1),
      m_id(0),
      m_frames(0),
      m_state(0),
      m_created(FALSE),
      m_maskReady(FALSE),
      m_mode(0),
      m_leader(nullptr),
      m_keep(0)
{
}

CImageButton::CImageButton(CWnd* parent, LPCTSTR directory, LPCTSTR name, int x, int y, WORD id, short frames,
                           BYTE keep, BYTE menuItem)
    : CImageButton()
{
    Create(parent, directory, name, x, y, id, frames, keep, menuItem);
}

CImageButton::CImageButton(CWnd* parent, int cx, int cy, int x, int y, WORD id) : CImageButton()
{
    CreateArea(parent, cx, cy, x, y, id);
}

CImageButton::~CImageButton()
{
    // Group links are not owned: a button that goes leaves no pointer to itself behind.
    if (m_leader) {
        auto& list = m_leader->m_members;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    for (CImageButton* member : m_members)
        if (member->m_leader == this)
            member->m_leader = nullptr;
    m_picture.reset();
    m_maskAccessor.reset();
    m_hitMask.reset();
    DestroyWindow();
}

CString CImageButton::FindOwnSound(BOOL asIs) const
{
    if (m_name.IsEmpty())
        return CString();
    const CString candidate = m_directory + "\\_Sound\\" + m_name;
    if (asIs && IsFile(FindMediaFile(candidate)))
        return candidate;
    if (IsFile(FindMediaFile(candidate + ".mp3")) || IsFile(FindMediaFile(candidate + ".wav")))
        return candidate;
    return CString();
}

BOOL CImageButton::Create(CWnd* parent, LPCTSTR directory, LPCTSTR name, int x, int y, WORD id, short frames,
                          BYTE keep, BYTE menuItem)
{
    m_menuItem = menuItem;
    m_id = id;
    m_keep = keep;
    m_frames = frames;
    m_name = name;
    m_directory = directory;
    m_path = m_directory + "\\_Image\\" + m_name + ".png";
    // The sound player adds ".mp3" or ".wav" itself, so the name stays without one.
    m_ownSound = FindOwnSound(TRUE);
    if (!m_picture)
        m_picture.reset(new CImage(m_path, 0, 0, 2, true, frames, 1, 1));
    m_created = TRUE;
    const CSize design = m_picture->GetSize(false), screen = m_picture->GetSize(true);
    m_designRect = CRect(x, y, x + design.cx, y + design.cy);
    ScaleXY(&x, &y);
    m_screenRect = CRect(x, y, x + screen.cx, y + screen.cy);
    CreateButtonWindow(parent);
    return TRUE;
}

BOOL CImageButton::CreateInRect(CWnd* parent, LPCTSTR directory, LPCTSTR name, CRect designRect, WORD id,
                                short frames, BYTE keep)
{
    m_id = id;
    m_keep = keep;
    m_frames = frames;
    m_name = name;
    m_directory = directory;
    m_path = m_directory + "\\_Image\\" + m_name + ".png";
    m_ownSound = FindOwnSound(FALSE);
    if (!m_picture)
        m_picture.reset(new CImage(m_path, 0, 0, 2, true, frames, 1, 1));
    m_created = TRUE;
    m_designRect = designRect;
    m_screenRect = designRect;
    ScaleRect(&m_screenRect);
    m_picture->FitToRect(m_screenRect);
    CreateButtonWindow(parent);
    return TRUE;
}

BOOL CImageButton::CreateWithSounds(CWnd* parent, LPCTSTR directory, LPCTSTR name, CRect designRect, WORD id,
                                    short frames, BYTE keep)
{
    return CreateInRect(parent, directory, name, designRect, id, frames, keep);
}

BOOL CImageButton::CreateArea(CWnd* parent, int cx, int cy, int x, int y, WORD id)
{
    m_designRect = CRect(x, y, x + cx, y + cy);
    ScaleXY(&x, &y);
    CSize size(cx, cy);
    ScaleSize(&size);
    m_screenRect = CRect(x, y, x + size.cx, y + size.cy);
    m_id = id;
    m_maskReady = TRUE;
    m_created = TRUE;
    m_ownSound = FindOwnSound(FALSE);
    CreateButtonWindow(parent);
    return TRUE;
}

void CImageButton::CreateButtonWindow(CWnd* parent)
{
    CWnd::Create(nullptr, nullptr, WS_CHILD | WS_DISABLED, m_screenRect, parent, 0);
    if (!m_hWnd)
        return;
    // These apply to the whole window class: double clicks arrive as two clicks, and the
    // window system never draws its cursor over buttons (the program draws its own).
    ::SetClassLongA(m_hWnd, GCL_STYLE, LONG(::GetClassLongA(m_hWnd, GCL_STYLE) & ~DWORD(CS_DBLCLKS)));
    ::SetClassLongA(m_hWnd, GCL_HCURSOR, 0);
}

void CImageButton::SetHoverSound(const CString& path, BOOL loopOwnSound)
{
    m_hoverSound = path;
    m_loopOwnSound = loopOwnSound ? 1 : 0;
}

void CImageButton::JoinGroup(CImageButton* leader)
{
    if (!leader)
        return;
    m_leader = leader;
    leader->m_members.push_back(this);
}

// State and display

int CImageButton::GetStateFrame() const
{
    int frame = m_state;
    if (frame == 3 && m_frames < 4)
        frame = 0;
    if (frame == 2 && m_frames < 3)
        frame = 1;
    if (frame == 1 && m_frames < 2)
        frame = 0;
    return frame;
}

void CImageButton::SetState(int state, BOOL redraw)
{
    m_state = state;
    if (redraw && m_hWnd && IsWindowVisible())
        Draw();
}

void CImageButton::Activate()
{
    if (!m_hWnd)
        return;
    if (!IsWindowVisible())
        ShowWindow(SW_SHOWNORMAL);
    if (!IsWindowEnabled())
        EnableWindow(TRUE);
}

void CImageButton::Deactivate()
{
    Stop();
    if (!m_hWnd)
        return;
    if (IsWindowEnabled())
        EnableWindow(FALSE);
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
}

void CImageButton::DrawPicture(BOOL restore, BOOL present)
{
    CDirectDraw::SelectBackBuffer();
    if (restore)
        m_picture->RestoreBackground();
    m_picture->Draw(m_designRect.left, m_designRect.top, GetStateFrame());
    if (present) {
        CDirectDraw::SelectPrimary();
        CDirectDraw::UpdateScreenRect(&m_screenRect);
    }
}

void CImageButton::Draw()
{
    if (!m_created || !m_picture)
        return;
    if (!m_maskReady) {
        const CRect r = GetWindowRectInParent();
        BuildHitMask(r.left, r.top);
    }
    if (m_hWnd)
        DrawPicture(TRUE, TRUE);
}

void CImageButton::DrawOffscreen()
{
    if (!m_created || !m_picture)
        return;
    if (!m_maskReady) {
        const CRect r = GetWindowRectInParent();
        BuildHitMask(r.left, r.top);
    }
    if (m_hWnd)
        DrawPicture(FALSE, FALSE);
}

void CImageButton::DrawAt(int x, int y, BOOL restore)
{
    if (!m_created || !m_picture)
        return;
    if (!m_maskReady)
        BuildHitMask(x, y);
    CDirectDraw::SelectBackBuffer();
    if (restore)
        m_picture->RestoreBackground();
    m_picture->Draw(x, y, GetStateFrame());
    CDirectDraw::SelectPrimary();
    CPoint offset(x, y);
    ScalePoint(&offset);
    CRect shown = m_screenRect;
    shown.OffsetRect(offset);
    CDirectDraw::UpdateScreenRect(&shown);
}

void CImageButton::Erase()
{
    if (!m_created || !m_picture)
        return;
    CDirectDraw::SelectBackBuffer();
    m_picture->RestoreBackground();
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&m_screenRect);
}

void CImageButton::EraseOffscreen()
{
    if (!m_created || !m_picture)
        return;
    CDirectDraw::SelectBackBuffer();
    m_picture->RestoreBackground();
}

void CImageButton::ForgetBackground()
{
    if (m_picture)
        m_picture->ForgetBackground();
}

void CImageButton::StopFaceAnimation()
{
    if (CAnimation* face = GetAnimation())
        face->Stop();
}

void CImageButton::DrawBitmapOver(ImgBitmap* bitmap)
{
    CDirectDrawSurface* target = GetTargetSurface();
    if (!bitmap || !target || !m_hWnd)
        return;
    const CRect r = GetWindowRectInParent();
    if (r.IsRectEmpty())
        return;
    try {
        ImgBitmap work(r.Width(), r.Height(), 32, true);
        CSurfaceDC dc(target);
        BitBlt(work.GetMemoryDC()->m_hDC, 0, 0, r.Width(), r.Height(), dc, r.left, r.top, SRCCOPY);
        POINT origin = {0, 0};
        work.Blit(&origin, bitmap, nullptr);
        work.Draw(dc, r.left, r.top, SRCCOPY);
    } catch (const Img::Exception&) {
    } catch (const CDirectXError&) {
    }
}

CAnimation* CImageButton::GetAnimation()
{
    return nullptr;
}

CRect CImageButton::GetWindowRectInParent() const
{
    if (!m_hWnd)
        return m_screenRect;
    CRect r;
    GetWindowRect(&r);
    if (HWND parent = ::GetParent(m_hWnd))
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

void CImageButton::FollowWindow()
{
    if (!m_hWnd)
        return;
    const CRect r = GetWindowRectInParent();
    CPoint design = r.TopLeft();
    UnscalePoint(&design);
    m_designRect = CRect(design, m_designRect.Size());
    m_screenRect = CRect(r.TopLeft(), m_screenRect.Size());
}

void CImageButton::SetX(int x, int, int, BOOL)
{
    if (!m_hWnd)
        return;
    const CRect r = GetWindowRectInParent();
    SetWindowPos(nullptr, x, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void CImageButton::SetY(int y, int, int, BOOL)
{
    if (!m_hWnd)
        return;
    const CRect r = GetWindowRectInParent();
    SetWindowPos(nullptr, r.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void CImageButton::BuildHitMask(int, int)
{
    if (!m_created || m_maskReady || !m_picture || !m_picture->IsOpen())
        return;
    CSize size = m_screenRect.Size();
    if (m_hWnd) {
        CRect r;
        GetWindowRect(&r);
        size = r.Size();
    }
    if (size.cx <= 0 || size.cy <= 0) {
        m_maskReady = TRUE;
        return;
    }
    try {
        std::unique_ptr<ImgBitmap> mask(new ImgBitmap(size.cx, size.cy, 1, false));
        // Rows are read and written in place: one bit a pixel, the first in the top bit.
        ImgBody* bits = mask->GetBody();
        for (int y = 0; y < size.cy; ++y)
            std::memset(bits->Row(y), 0, size_t(bits->GetBytesPerLine()));
        // The union of the normal and pointer-over shapes. A fitted picture may be smaller
        // than the window: only its own pixels are read.
        const int scanned = m_frames > 1 ? 2 : 1;
        for (int frame = 0; frame < scanned; ++frame) {
            RECT cell;
            ImgBitmap* image = GetFrameImage(frame, &cell);
            if (!image)
                break;
            const int w = std::min<int>(size.cx, cell.right - cell.left);
            const int h = std::min<int>(size.cy, cell.bottom - cell.top);
            // Below 32 bits a picture draws opaque: all of it counts.
            const bool alpha = image->GetBitsPerPixel() == 32;
            for (int y = 0; y < h; ++y) {
                BYTE* row = bits->Row(y);
                const BYTE* pixel = alpha ? image->GetBody()->Row(int(cell.top) + y) + 4 * size_t(cell.left) : nullptr;
                for (int x = 0; x < w; ++x)
                    if (!pixel || pixel[4 * x + 3] != 0)
                        row[x >> 3] |= BYTE(0x80 >> (x & 7));
            }
        }
        m_maskAccessor.reset(new ImgPixelAccessor1(mask.get()));
        m_hitMask = std::move(mask);
    } catch (const Img::Exception&) {
        m_maskAccessor.reset();
        m_hitMask.reset();
    }
    m_maskReady = TRUE;
}

BOOL CImageButton::IsMaskSet(int x, int y) const
{
    if (!m_maskAccessor)
        return TRUE;
    if (!m_maskAccessor->MoveTo(x, y))
        return FALSE;
    return m_maskAccessor->GetValue() != 0;
}

ImgBitmap* CImageButton::GetFrameImage(int frame, RECT* sourceRect)
{
    return m_picture ? m_picture->GetImg(frame, sourceRect) : nullptr;
}

void CImageButton::Stop() {}

void CImageButton::Prepare() {}

BOOL CImageButton::HitTest(int x, int y)
{
    if (!m_hWnd)
        return FALSE;
    CRect r;
    GetWindowRect(&r);
    if (!r.PtInRect(CPoint(x, y)))
        return FALSE;
    return IsMaskSet(x - r.left, y - r.top);
}

BOOL CImageButton::IsAnimated()
{
    return FALSE;
}

void CImageButton::Hover(BOOL redraw)
{
    if (m_state != 0)
        return;
    m_state = 1;
    if (redraw)
        Draw();
}

void CImageButton::Leave(BOOL redraw)
{
    if (m_mode != 0 && m_state != 1)
        return;
    m_state = 0;
    if (redraw)
        Draw();
}

void CImageButton::Click(BOOL redraw)
{
    m_state = 2;
    if (m_clickSoundOn)
        PlayDisplaySoundEffect(m_clickSound, FALSE, 1);
    if (m_mode == 1 && m_leader) {
        m_state = 3;
        for (CImageButton* member : m_leader->m_members)
            if (member != this && member->m_state == 3)
                member->SetState(0, FALSE);
    }
    if (redraw)
        Draw();
    Notify(BUTTON_NOTIFY_CLICK);
}

void CImageButton::Notify(WORD code)
{
    if (!m_hWnd)
        return;
    if (HWND parent = ::GetParent(m_hWnd))
        ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(s_commandId, code), LPARAM(short(m_id)));
}

// Pointer and buttons

void CImageButton::OnMouseMove(UINT flags, CPoint point)
{
    if (!CCursor::IsVisible())
        return;
    CPoint p = point;
    ClientToScreen(&p);
    // Over the panorama's edge zones the panorama scrolls, even with a button beneath.
    const int level = GetCurrentWorld();
    if (level == 2 || level == 3) {
        CScreenHost* screen = FindScreenHost(GetParent());
        if (screen && screen->GetKind() == 0) {
            CPoint margin(100, 100);
            ScalePoint(&margin);
            if (p.x < margin.x || p.x > GetScreenWidth() - margin.x) {
                screen->OnPanoramaMouseMove(flags, p);
                return;
            }
        }
    }
    CCursor::MoveTo(p);
    // Under the capture a point left of or above the window is a real position there.
    const CPoint q = p;
    const bool holding = ::GetCapture() == m_hWnd;
    if (m_state == 3) {
        if (holding)
            ::ReleaseCapture();
        return;
    }
    CRect r;
    GetWindowRect(&r);
    const bool on = r.PtInRect(q) && IsMaskSet(point.x, point.y);
    if (on) {
        if (holding)
            return;
        if (!m_menuItem)
            SetCapture();
        if (m_hoverSoundOn) {
            if (!m_ownSound.IsEmpty())
                m_hoverSoundId = PlayDisplaySoundEffect(m_ownSound, m_loopOwnSound, 1);
            else
                m_hoverSoundId = PlayDisplaySoundEffect(m_hoverSound, FALSE, 1);
        }
        if (IsAnimated())
            StopFaceAnimation();
        Hover(TRUE);
        Notify(BUTTON_NOTIFY_ENTER);
        return;
    }
    if (holding) {
        // Losing the capture sets the button back (OnCaptureChanged) before code 8 goes.
        ::ReleaseCapture();
        Notify(BUTTON_NOTIFY_LEAVE);
    }
    // Where buttons overlap, the pointer then reaches the one beneath the transparent parts.
    SetWindowPos(&wndBottom, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    // The move that left this button may already lie on another one: that one hears of it
    // now, not at the next event, which may be a click it would then never see the end of.
    if (holding) {
        const HWND under = ::WindowFromPoint(q);
        if (under && under != m_hWnd && ::GetParent(under) == ::GetParent(m_hWnd)) {
            CPoint local = q;
            ::ScreenToClient(under, &local);
            ::SendMessageA(under, WM_MOUSEMOVE, WPARAM(flags), MAKELPARAM(local.x, local.y));
        }
    }
}

void CImageButton::OnCaptureChanged(CWnd* window)
{
    if (m_state != 3 && window != this) {
        if (m_hoverSoundId >= 0)
            StopDisplaySoundEffect(m_hoverSoundId);
        m_hoverSoundId = -1;
        Leave(TRUE);
    }
    Default();
}

void CImageButton::OnLButtonUp(UINT flags, CPoint point)
{
    if (!CCursor::IsVisible())
        return;
    CWnd::OnLButtonUp(flags, point);
    if (m_state != 3)
        Click(TRUE);
}

void CImageButton::OnRButtonUp(UINT flags, CPoint point)
{
    Notify(BUTTON_NOTIFY_RIGHTCLICK);
    CWnd::OnRButtonUp(flags, point);
}

void ShowImageButtonState(CImageButton* button, int state)
{
    if (button)
        button->SetState(state, TRUE);
}
