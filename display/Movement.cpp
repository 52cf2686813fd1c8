// CImage: movement along a timed path, and moving picture content between bitmaps and
// surfaces.
#include <algorithm>

#include "display/DirectDraw.h"
#include "display/Image.h"
#include "display/MovementStep.h"
#include "platform/win/Kernel.h"

namespace {

const DWORD kOffscreenCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
const DWORD kOffscreenFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;

// Puts the drawing target back however the scope ends.
class CTargetScope {
public:
    explicit CTargetScope(CDirectDrawSurface* surface) : m_previous(CDirectDraw::SetTarget(surface)) {}
    ~CTargetScope() { CDirectDraw::SetTarget(m_previous); }
    CTargetScope(const CTargetScope&) = delete;
    CTargetScope& operator=(const CTargetScope&) = delete;

private:
    CDirectDrawSurface* m_previous;
};

}  // namespace

void CImage::MoveAlongPath(bool keepBuffers, CPathPointArray path, int maxStepX, int maxStepY, const RECT* clip,
                           int frame, bool drawAtEnd)
{
    if (path.GetSize() < 2 || !m_loaded)
        return;
    CDirectDraw::CreateBackBuffer();
    CDirectDrawSurface* back = GetBackBuffer();
    if (!back)
        return;
    // A step limit below one pixel would never let the picture move.
    maxStepX = std::max(maxStepX, 1);
    maxStepY = std::max(maxStepY, 1);
    m_moveClip = clip ? CRect(clip) : CRect(0, 0, GetScreenWidth(), GetScreenHeight());
    const int frameWidth = m_screenFrameSize.cx, frameHeight = m_screenFrameSize.cy;
    try {
        delete m_moveBackground;
        delete m_moveWork;
        m_moveBackground = m_moveWork = nullptr;
        m_movedArea.SetRectEmpty();
        m_moveBackground = new CDirectDrawSurface(GetScreenWidth(), GetScreenHeight(), kOffscreenCaps, kOffscreenFlags);
        m_moveBackground->BltFastClipped(0, 0, back, DDBLTFAST_WAIT);
        m_moveWork = new CDirectDrawSurface(frameWidth + maxStepX, frameHeight + maxStepY, kOffscreenCaps,
                                            kOffscreenFlags);

        CPoint previous(path[0].x, path[0].y);
        CPoint current = previous;
        for (int i = 1; i < path.GetSize(); ++i) {
            const CPoint target(path[i].x, path[i].y);
            const int duration = path[i].duration;
            const CPoint start = current;
            const CPoint delta = target - start;
            const DWORD t0 = timeGetTime();
            while (current != target) {
                current = PathPosition(start, delta, timeGetTime() - t0, duration);
                CPoint step = current - previous;
                if (step.x == 0 && step.y == 0) {
                    Sleep(0);
                    continue;
                }
                current = previous + LimitPathStep(step, maxStepX, maxStepY);
                m_movedArea = MovedArea(previous, current, m_screenFrameSize);
                const CPoint offset(std::max(current.x - previous.x, 0), std::max(current.y - previous.y, 0));
                m_moveWork->BltFastRect(0, 0, m_moveBackground, &m_movedArea, DDBLTFAST_WAIT);
                {
                    CTargetScope scope(m_moveWork);
                    SetPosition(offset.x, offset.y, TRUE, TRUE);
                    Draw(-1, -1, frame);
                }
                CRect dest = m_movedArea;
                CRect source(0, 0, m_movedArea.Width(), m_movedArea.Height());
                if (ClipBlitRects(m_moveClip, &dest, m_moveWork->GetBounds(), &source)) {
                    back->Blt(&dest, m_moveWork, &source, DDBLT_WAIT);
                    CDirectDraw::UpdateScreenRect(&dest);
                }
                previous = current;
            }
        }
        if (drawAtEnd) {
            // The picture's final place, whichever way the last step went.
            CTargetScope scope(m_moveBackground);
            SetPosition(current.x, current.y, TRUE, TRUE);
            Draw(-1, -1, frame);
        } else {
            // The steps saved the background in the work surface, at the picture's offset
            // there: put back on the screen it would be a piece of the scene out of place.
            ForgetBackground();
        }
        if (!keepBuffers)
            FlushMoveBuffer(!drawAtEnd);
    } catch (const CDirectXError&) {
        // The movement ends where it stands; nothing is flushed.
        ForgetBackground();
    }
}

void CImage::FlushMoveBuffer(bool present)
{
    CDirectDrawSurface* back = GetBackBuffer();
    if (m_movedArea.IsRectEmpty() || !m_moveBackground || !m_moveWork || !back)
        return;
    try {
        m_moveWork->BltFastRect(0, 0, m_moveBackground, &m_movedArea, DDBLTFAST_WAIT);
        CRect dest = m_movedArea;
        CRect source(0, 0, m_movedArea.Width(), m_movedArea.Height());
        if (ClipBlitRects(m_moveClip, &dest, m_moveWork->GetBounds(), &source)) {
            back->Blt(&dest, m_moveWork, &source, DDBLT_WAIT);
            if (present)
                CDirectDraw::UpdateScreenRect(&dest);
        }
    } catch (const CDirectXError&) {
    }
}

CDirectDrawSurface* CImage::CreateSurface(int frame)
{
    CDirectDrawSurface* surface = new CDirectDrawSurface(std::max<int>(m_screenFrameSize.cx, 1),
                                                         std::max<int>(m_screenFrameSize.cy, 1), kOffscreenCaps,
                                                         kOffscreenFlags);
    CTargetScope scope(surface);
    Draw(0, 0, frame);
    return surface;
}

void CImage::GrabScreenArea(ImgBitmap* bitmap, int x, int y, int width, int height, int depth)
{
    bitmap->Create(width, height, depth);
    CDirectDrawSurface* target = GetTargetSurface();
    if (!target)
        return;
    CSurfaceDC dc(target);
    BitBlt(bitmap->GetMemoryDC()->m_hDC, 0, 0, width, height, dc, x, y, SRCCOPY);
}
