#include "display/Animation.h"

#include <algorithm>

#include "app/services/Helpers.h"
#include "display/AnimationSound.h"
#include "display/DirectDraw.h"
#include "platform/win/Kernel.h"

IMPLEMENT_DYNAMIC(CAnimation, CMedium)

CAnimation::CAnimation() : CMedium("")
{
    Reset();
}

CAnimation::CAnimation(CString file, int x, int y, int frameCount, int framesPerRow, int framesPerSecond,
                       int drawMode, BYTE unused1, BYTE unused2)
    : CMedium("")
{
    Reset();
    Load(file, x, y, frameCount, framesPerRow, framesPerSecond, drawMode, unused1, unused2);
}

CAnimation::~CAnimation() = default;

void CAnimation::Reset()
{
    m_picture.reset();
    m_firstFrame.reset();
    m_x = m_y = 0;
    m_screenX = m_screenY = 0;
    m_reportedX = m_reportedY = 0;
    m_designWidth = m_designHeight = 0;
    m_screenWidth = m_screenHeight = 0;
    m_frameCount = 0;
    m_period = 0;
    m_drawMode = 0;
    m_loaded = 0;
    m_playing = 0;
    m_interruptible = 0;
    m_lastTick = GetTickCount();
}

BOOL CAnimation::Load(CString file, int x, int y, int frameCount, int framesPerRow, int framesPerSecond,
                      int drawMode, BYTE, BYTE)
{
    m_name = file;
    m_path = FindMediaFile(file);
    if (!IsFile(m_path)) {
        m_path = FindMediaFile(file + ".bmp");
        if (!IsFile(m_path))
            m_path = FindMediaFile(file + ".png");
    }

    m_drawMode = drawMode;
    // A rate of 0 would divide by zero; content means "as slow as possible".
    m_period = 1000 / (framesPerSecond < 1 ? 1 : framesPerSecond);
    // No frame number of a sequence goes further; a larger count only overflows.
    frameCount = std::min(frameCount, int(CFrameSequence::kMaxFrameNumber));
    m_frameCount = frameCount;
    m_sequence.SetFrameCount(frameCount);
    m_x = m_screenX = m_reportedX = x;
    m_y = m_screenY = m_reportedY = y;

    CString all;
    all.Format("1-%d", frameCount);
    m_sequence.SetText(all);

    const int pictureMode = drawMode == 0 ? 0 : drawMode == 1 ? 1 : 2;
    if (!m_picture) {
        m_picture.reset(new CImage(m_path, 0, 0, pictureMode, true, frameCount, framesPerRow, 1));
        // Placed where the ticks draw it, so that its rectangle is right before the first one.
        m_picture->SetPosition(m_x, m_y, false, true);
    }
    // More frames than the picture holds would play for nothing, blocking the screen the
    // while: such an animation has no frames.
    if (m_picture->IsGridTooFine()) {
        m_frameCount = 0;
        m_sequence.SetFrameCount(0);
        m_sequence.SetText("");
    }

    const CSize screenSize = m_picture->GetSize(true), designSize = m_picture->GetSize(false);
    m_screenWidth = screenSize.cx;
    m_screenHeight = screenSize.cy;
    m_designWidth = designSize.cx;
    m_designHeight = designSize.cy;
    CPoint screen(x, y);
    ScalePoint(&screen);
    m_screenX = m_reportedX = screen.x;
    m_screenY = m_reportedY = screen.y;

    if (!m_firstFrame) {
        RECT cell;
        ImgBitmap* frames = m_picture->GetImg(0, &cell);
        if (frames && m_screenWidth > 0 && m_screenHeight > 0) {
            try {
                std::unique_ptr<ImgBitmap> first(new ImgBitmap(m_screenWidth, m_screenHeight, 32, TRUE));
                POINT origin = {0, 0};
                first->Blit(&origin, frames, &cell);
                m_firstFrame = std::move(first);
            } catch (const Img::Exception&) {
            }
        }
    }

    m_loaded = 1;
    return TRUE;
}

int CAnimation::SetScript(const char* text)
{
    return m_sequence.SetText(text ? text : "");
}

void CAnimation::SetSound(CString name)
{
    m_sound = name;
}

void CAnimation::Play(const char* text)
{
    if (text)
        m_sequence.SetText(text);
    if (!m_sound.IsEmpty())
        PlayDisplaySoundEffect(m_sound, FALSE, 1);
    m_sequence.Restart();
    m_playing = 1;
}

void CAnimation::PlayAndWait(const char* text)
{
    if (text)
        m_sequence.SetText(text);
    m_sequence.Restart();
    m_playing = 1;
    Wait();
    m_sequence.Rewind();
}

void CAnimation::Tick()
{
    TickOnce();
}

BOOL CAnimation::TickOnce()
{
    if (!m_playing)
        return FALSE;
    if (DWORD(GetTickCount() - m_lastTick) < DWORD(m_period))
        return FALSE;
    const int frame = m_sequence.GetFrame();
    if (m_picture) {
        CDirectDraw::SelectBackBuffer();
        m_picture->RestoreBackground();
        m_picture->Draw(m_x, m_y, frame);
        CDirectDraw::SelectPrimary();
        CRect shown;
        const CRect screen(0, 0, GetScreenWidth(), GetScreenHeight());
        const CRect rect = m_picture->GetRect(true);
        if (shown.IntersectRect(&rect, &screen))
            CDirectDraw::UpdateScreenRect(&shown);
    }
    m_lastTick = GetTickCount();
    if (!m_sequence.Step())
        m_playing = 0;
    return TRUE;
}

void CAnimation::Wait()
{
    // Every sequence that ends does so within its entries plus a run to the picture's
    // last frame; a loop that is still going after that is asked to end, and one that
    // will not end even then is stopped.
    const int bound = m_sequence.GetLength() + (m_frameCount > 0 ? m_frameCount : 0) + 2;
    int ticks = 0;
    bool endingAsked = false;
    while (m_playing) {
        if (m_frameCount < 1) {
            m_playing = 0;
            break;
        }
        if (TickOnce() && m_playing && ++ticks > bound) {
            if (!endingAsked) {
                m_sequence.StartEnding(FALSE);
                endingAsked = true;
                ticks = 0;
            } else {
                m_playing = 0;
            }
        }
        Sleep(100);
    }
}

void CAnimation::StartEnding(BOOL continueToEnd)
{
    m_sequence.StartEnding(continueToEnd);
}

void CAnimation::EndAndWait()
{
    StartEnding(FALSE);
    Wait();
}

void CAnimation::Stop()
{
    m_playing = 0;
}

void CAnimation::Draw(int frame, int dx, int dy, BOOL restoreBackground)
{
    if (!m_loaded)
        return;
    if (frame == -1)
        frame = m_sequence.GetFrame();
    if (frame < 0 || frame >= m_frameCount || !m_picture)
        return;
    if (restoreBackground)
        m_picture->RestoreBackground();
    m_picture->Draw(m_x + dx, m_y + dy, frame);
}

void CAnimation::RestoreBackground()
{
    if (m_picture)
        m_picture->RestoreBackground();
}

void CAnimation::ForgetBackground()
{
    if (m_picture)
        m_picture->ForgetBackground();
}

void CAnimation::SetPosition(int x, int y, int wrapWidth, int wrapHeight)
{
    auto wrap = [](int value, int size) {
        if (size < 1)
            return value;
        if (value < 0)
            return value % size + size;
        if (value > size)
            return value % size;
        return value;
    };
    m_x = wrap(x, wrapWidth);
    m_y = wrap(y, wrapHeight);
}

void CAnimation::SetX(int x)
{
    m_screenX = m_reportedX = x;
    CPoint design(x, m_screenY);
    UnscalePoint(&design);
    m_x = design.x;
    if (m_picture)
        m_picture->SetPosition(m_screenX, m_screenY, true, true);
}

void CAnimation::SetY(int y)
{
    m_screenY = m_reportedY = y;
    CPoint design(m_screenX, y);
    UnscalePoint(&design);
    m_y = design.y;
    if (m_picture)
        m_picture->SetPosition(m_screenX, m_screenY, true, true);
}

CRect CAnimation::GetRect() const
{
    if (m_picture)
        return m_picture->GetRect(true);
    return CRect(m_screenX, m_screenY, m_screenX + m_screenWidth, m_screenY + m_screenHeight);
}

void CAnimation::ResetTick()
{
    m_lastTick = GetTickCount();
}
