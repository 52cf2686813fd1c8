#include "display/Sprite.h"

#include <algorithm>

#include "display/DirectDraw.h"
#include "display/MovementStep.h"
#include "platform/win/Kernel.h"

CSprite::CSprite()
    : m_transparent(false), m_path(nullptr), m_background(nullptr), m_sprite(nullptr), m_thread(nullptr),
      m_quit(CreateEvent(nullptr, FALSE, FALSE, nullptr)), m_ended(CreateEvent(nullptr, FALSE, FALSE, nullptr)),
      m_run(CreateEvent(nullptr, TRUE, FALSE, nullptr)), m_done(CreateEvent(nullptr, TRUE, TRUE, nullptr)),
      m_stop(CreateEvent(nullptr, TRUE, FALSE, nullptr)), m_loop(CreateEvent(nullptr, TRUE, FALSE, nullptr)),
      m_maxStepX(1), m_maxStepY(1)
{
}

CSprite::~CSprite()
{
    if (m_thread) {
        ResetEvent(m_loop);
        SetEvent(m_stop);
        SetEvent(m_quit);
        if (WaitForSingleObject(m_ended, 1000) != WAIT_OBJECT_0)
            TerminateThread(m_thread, 0);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }
    for (HANDLE event : {m_quit, m_ended, m_run, m_done, m_stop, m_loop})
        CloseHandle(event);
}

void CSprite::Start(CDirectDrawSurface* sprite, CDirectDrawSurface* background, RECT* clip, bool transparent,
                    int maxStepX, int maxStepY)
{
    m_sprite = sprite;
    m_background = background;
    m_clip = clip ? CRect(clip) : CRect(0, 0, background->GetWidth(), background->GetHeight());
    m_transparent = transparent;
    // A step limit below one pixel would never let the sprite move.
    m_maxStepX = std::max(maxStepX, 1);
    m_maxStepY = std::max(maxStepY, 1);
    if (transparent)
        m_sprite->SetColorKey(CLR_INVALID);
    m_work.Create(sprite->GetWidth() + m_maxStepX, sprite->GetHeight() + m_maxStepY,
                  DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH);
    if (!m_thread)
        m_thread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
}

void CSprite::Play(CPathPointArray* path, bool loop)
{
    Stop();
    m_path = path;
    m_movedArea.SetRectEmpty();
    if (loop)
        SetEvent(m_loop);
    else
        ResetEvent(m_loop);
    ResetEvent(m_stop);
    ResetEvent(m_done);
    SetEvent(m_run);
}

void CSprite::PlayAndWait(CPathPointArray* path)
{
    Play(path, false);
    WaitForSingleObject(m_done, INFINITE);
}

bool CSprite::IsPlaying()
{
    return WaitForSingleObject(m_done, 0) != WAIT_OBJECT_0;
}

void CSprite::Stop()
{
    SetEvent(m_stop);
    WaitForSingleObject(m_done, INFINITE);
}

void CSprite::Erase()
{
    WaitForSingleObject(m_done, INFINITE);
    CDirectDrawSurface* primary = GetPrimarySurface();
    if (m_movedArea.IsRectEmpty() || !primary || !m_background)
        return;
    try {
        m_work.BltFastRect(0, 0, m_background, &m_movedArea, DDBLTFAST_WAIT);
        CRect source(0, 0, m_movedArea.Width(), m_movedArea.Height());
        primary->Blt(&m_movedArea, &m_work, &source, DDBLT_WAIT, nullptr, &m_clip);
    } catch (const CDirectXError&) {
    }
}

DWORD WINAPI CSprite::ThreadProc(LPVOID self)
{
    CSprite* sprite = static_cast<CSprite*>(self);
    HANDLE events[2] = {sprite->m_run, sprite->m_quit};
    for (;;) {
        DWORD which = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        if (which == WAIT_OBJECT_0) {
            sprite->Run();
            ResetEvent(sprite->m_stop);
            ResetEvent(sprite->m_run);
            SetEvent(sprite->m_done);
        } else {
            SetEvent(sprite->m_ended);
            return 0;
        }
    }
}

bool CSprite::StopAsked()
{
    if (WaitForSingleObject(m_stop, 0) != WAIT_OBJECT_0)
        return false;
    ResetEvent(m_stop);
    return true;
}

void CSprite::DrawStep(CPoint previous, CPoint current)
{
    const CSize size(m_sprite->GetWidth(), m_sprite->GetHeight());
    m_movedArea = MovedArea(previous, current, size);
    const CPoint offset(std::max(current.x - previous.x, 0), std::max(current.y - previous.y, 0));
    m_work.BltFastRect(0, 0, m_background, &m_movedArea, DDBLTFAST_WAIT);
    m_work.BltFast(offset.x, offset.y, m_sprite, nullptr,
                   DDBLTFAST_WAIT | (m_transparent ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY));
    CDirectDrawSurface* primary = GetPrimarySurface();
    if (!primary)
        return;
    CRect source(0, 0, m_movedArea.Width(), m_movedArea.Height());
    primary->Blt(&m_movedArea, &m_work, &source, DDBLT_WAIT, nullptr, &m_clip);
}

void CSprite::Run()
{
    if (!m_path || m_path->GetSize() < 1 || !m_sprite || !m_background)
        return;
    try {
        const CPathPointArray& path = *m_path;
        if (path.GetSize() == 1) {
            const CPoint at(path[0].x, path[0].y);
            do {
                DrawStep(at, at);
                if (StopAsked())
                    return;
                Sleep(1);
            } while (WaitForSingleObject(m_loop, 0) == WAIT_OBJECT_0);
            return;
        }
        for (;;) {
            CPoint previous(path[0].x, path[0].y);
            CPoint current = previous;
            for (int i = 1; i < path.GetSize(); ++i) {
                const CPoint target(path[i].x, path[i].y);
                const CPoint start = current;
                const DWORD t0 = timeGetTime();
                while (current != target) {
                    current = PathPosition(start, target - start, timeGetTime() - t0, path[i].duration);
                    CPoint step = current - previous;
                    if (step.x == 0 && step.y == 0) {
                        if (StopAsked())
                            return;
                        Sleep(0);
                        continue;
                    }
                    current = previous + LimitPathStep(step, m_maxStepX, m_maxStepY);
                    DrawStep(previous, current);
                    previous = current;
                    if (StopAsked())
                        return;
                }
            }
            if (WaitForSingleObject(m_loop, 0) != WAIT_OBJECT_0)
                return;
            // Round again: the scene comes back where the sprite ended.
            CDirectDrawSurface* primary = GetPrimarySurface();
            if (primary && !m_movedArea.IsRectEmpty())
                primary->Blt(&m_movedArea, m_background, &m_movedArea, DDBLT_WAIT, nullptr, &m_clip);
            m_movedArea.SetRectEmpty();
        }
    } catch (const CDirectXError&) {
        // The movement ends here.
    }
}
