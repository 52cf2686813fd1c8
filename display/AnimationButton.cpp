#include "display/AnimationButton.h"

#include "app/services/Helpers.h"
#include "display/AnimationSound.h"
#include "display/DirectDraw.h"

IMPLEMENT_DYNAMIC(CAnimationButton, CImageButton)

CAnimationButton::CAnimationButton() : m_savedPosition(0, 0), m_faceAway(false) {}

CAnimationButton::CAnimationButton(CWnd* parent, CString directory, CString name, int x, int y, int frames,
                                   int framesPerRow, int framesPerSecond, WORD id, int drawMode, BYTE menuItem,
                                   CRect* zone)
    : CAnimationButton()
{
    Create(parent, directory, name, x, y, frames, framesPerRow, framesPerSecond, id, drawMode, menuItem, zone);
}

CAnimationButton::~CAnimationButton() = default;

BOOL CAnimationButton::Create(CWnd* parent, CString directory, CString name, int x, int y, int frames,
                              int framesPerRow, int framesPerSecond, WORD id, int drawMode, BYTE menuItem,
                              CRect* zone)
{
    m_menuItem = menuItem;
    m_name = name;
    m_directory = directory;
    const CString face = directory + "\\_Image\\" + name;
    // Bitmap frames have no alpha: they draw opaque.
    if (drawMode == 2) {
        const CString lower = CString(face).MakeLower();
        if (lower.Right(4) == ".bmp" || IsFile(FindMediaFile(face + ".bmp")))
            drawMode = 0;
    }
    m_face.Load(face, x, y, frames, framesPerRow, framesPerSecond, drawMode, 1, 1);
    m_savedPosition = m_face.GetDrawingPosition();
    if (zone)
        CreateArea(parent, zone->Width(), zone->Height(), zone->left, zone->top, id);
    else
        CreateArea(parent, m_face.GetWidth(FALSE), m_face.GetHeight(FALSE), x, y, id);
    m_face.SetInterruptible(menuItem);
    return TRUE;
}

int CAnimationButton::SetScript(const char* text)
{
    return m_face.SetScript(text);
}

void CAnimationButton::ForgetBackground()
{
    m_face.ForgetBackground();
}

CAnimation* CAnimationButton::GetAnimation()
{
    return &m_face;
}

void CAnimationButton::SetX(int x, int dx, int wrap, BOOL absolute)
{
    const int base = absolute ? x : m_face.GetX();
    // The panorama always passes its world size; without one the move does not wrap.
    if (wrap < 1) {
        CImageButton::SetX(x + dx, 0, 0, TRUE);
        m_face.SetX(base + dx);
        return;
    }
    CImageButton::SetX((x + dx + wrap) % wrap, 0, 0, TRUE);
    m_face.SetX((base + dx + wrap) % wrap);
}

void CAnimationButton::SetY(int y, int dy, int wrap, BOOL absolute)
{
    const int base = absolute ? y : m_face.GetY();
    if (wrap < 1) {
        CImageButton::SetY(y + dy, 0, 0, TRUE);
        m_face.SetY(base + dy);
        return;
    }
    // No wrap is added before the remainder: a negative sum stays negative (the panorama
    // scrolls only sideways).
    CImageButton::SetY((y + dy) % wrap, 0, 0, TRUE);
    m_face.SetY((base + dy) % wrap);
}

ImgBitmap* CAnimationButton::GetFrameImage(int, RECT* sourceRect)
{
    ImgBitmap* bitmap = m_face.GetFirstFrameBitmap();
    if (bitmap && sourceRect)
        *sourceRect = CRect(0, 0, bitmap->GetWidth(), bitmap->GetHeight());
    return bitmap;
}

void CAnimationButton::Draw()
{
    m_face.Draw(0, 0, 0, TRUE);
    Activate();
}

void CAnimationButton::DrawAt(int x, int y, BOOL)
{
    m_face.Draw(0, x, y, TRUE);
    Activate();
}

void CAnimationButton::DrawOffscreen()
{
    CDirectDraw::SelectBackBuffer();
    Draw();
}

void CAnimationButton::PutFaceBack()
{
    if (!m_menuItem)
        return;
    m_face.SetPosition(m_savedPosition.x, m_savedPosition.y, -1, -1);
    m_faceAway = false;
}

void CAnimationButton::Stop()
{
    m_face.EndAndWait();
    PutFaceBack();
}

void CAnimationButton::Prepare() {}

BOOL CAnimationButton::IsAnimated()
{
    return TRUE;
}

void CAnimationButton::Hover(BOOL soundPlayed)
{
    if (m_face.IsPlaying())
        return;
    if (!soundPlayed && m_hoverSoundOn) {
        if (!m_ownSound.IsEmpty())
            m_hoverSoundId = PlayDisplaySoundEffect(m_ownSound, m_loopOwnSound, 1);
        else
            m_hoverSoundId = PlayDisplaySoundEffect(m_hoverSound, FALSE, 1);
    }
    if (m_menuItem && m_hWnd) {
        CRect r;
        GetWindowRect(&r);
        UnscaleRect(&r);
        // A face that ended by itself on the window is still away: its place stays saved.
        if (!m_faceAway)
            m_savedPosition = m_face.GetDrawingPosition();
        m_face.SetPosition(r.left, r.top, -1, -1);
        m_faceAway = true;
    }
    m_face.Play();
}

void CAnimationButton::Leave(BOOL)
{
    if (m_hoverSoundId >= 0)
        StopDisplaySoundEffect(m_hoverSoundId);
    m_hoverSoundId = -1;
    if (m_face.IsPlaying()) {
        m_face.StartEnding(FALSE);
        if (m_face.IsInterruptible())
            m_face.Wait();
    } else if (!m_menuItem) {
        // A click that kept the screen left the face at its ending: back to rest.
        CDirectDraw::SelectBackBuffer();
        m_face.Draw(0, 0, 0, TRUE);
        CDirectDraw::SelectPrimary();
        CRect shown;
        const CRect screen(0, 0, GetScreenWidth(), GetScreenHeight());
        const CRect rect = m_face.GetRect();
        if (shown.IntersectRect(&rect, &screen))
            CDirectDraw::UpdateScreenRect(&shown);
    }
    PutFaceBack();
}

void CAnimationButton::Click(BOOL)
{
    if (m_clickSoundOn)
        PlayDisplaySoundEffect(m_clickSound, FALSE, 1);
    // The face plays its ending to the last frame before the click is reported.
    m_face.StartEnding(TRUE);
    m_face.Wait();
    PutFaceBack();
    Notify(BUTTON_NOTIFY_CLICK);
}

void CAnimationButton::NotifyPress(BOOL)
{
    Notify(BUTTON_NOTIFY_PRESS);
}
