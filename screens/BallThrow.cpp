#include "screens/BallThrow.h"

#include <algorithm>
#include <cmath>

#include "app/services/DataPath.h"
#include "content/CourseLevel.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "img/Bitmap.h"
#include "media/SoundChannels.h"
#include "platform/ddraw/DDraw.h"
#include "screens/VerticalBlank.h"

namespace {

const DWORD kOffscreenCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
const DWORD kOffscreenFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;

// One shelf slot's way takes six seconds.
const DWORD kCycleMs = 6000;
// The strips are this much wider than the shelf: they take what scrolls past its end.
const int kStripExtra = 20;
const DWORD kShotMs = 400;
const DWORD kFlightMs = 600;
const DWORD kTiltMs = 300;
// A throw never waits longer than this for the worker: a worker that has gone makes the
// throw miss instead of freezing the screen.
const DWORD kThrowWaitMs = 5000;
const DWORD kReturnPollMs = 10;
const DWORD kStopWaitMs = 1000;

const double kPi = 3.1415926535;

const BallThrowLayout kLayouts[3] = {
    {{471, 658}, 7, 3, 3, 4, 75, 294, 246, 463, 40, 42, 3, 0},
    {{471, 610}, 15, 11, 1, 2, 127, 332, 306, 512, 41, 41, 4, 3},
    {{534, 592}, 10, 4, 1, 2, 96, 320, 275, 500, 41, 41, 4, 3},
};

// Scope of a critical section.
class CSectionLock {
public:
    explicit CSectionLock(CRITICAL_SECTION* section) : m_section(section) { EnterCriticalSection(m_section); }
    ~CSectionLock() { LeaveCriticalSection(m_section); }
    CSectionLock(const CSectionLock&) = delete;
    CSectionLock& operator=(const CSectionLock&) = delete;

private:
    CRITICAL_SECTION* m_section;
};

// Restores the previous drawing target however the scope ends.
class CTargetSwitch {
public:
    explicit CTargetSwitch(CDirectDrawSurface* surface) : m_previous(CDirectDraw::SetTarget(surface)) {}
    ~CTargetSwitch() { CDirectDraw::SetTarget(m_previous); }
    CTargetSwitch(const CTargetSwitch&) = delete;
    CTargetSwitch& operator=(const CTargetSwitch&) = delete;

private:
    CDirectDrawSurface* m_previous;
};

}  // namespace

BallThrowLayout GetBallThrowLayout(int level)
{
    if (level < 1 || level > 3)
        level = 1;
    return kLayouts[level - 1];
}

// ---------------------------------------------------------------------------------------
// CBallFlight

CBallFlight::CBallFlight() : m_start(0, 0), m_end(0, 0), m_duration(1), m_startTime(0) {}

void CBallFlight::Set(int startX, int startY, int endX, int endY, DWORD duration)
{
    m_start = CPoint(startX, startY);
    m_end = CPoint(endX, endY);
    m_duration = duration ? duration : 1;
    m_startTime = timeGetTime();
}

CPoint CBallFlight::PositionAt(DWORD elapsed) const
{
    const long long e = std::min(elapsed, m_duration);
    const long long d = m_duration;
    return CPoint(int(m_start.x + (m_end.x - m_start.x) * e / d), int(m_start.y + (m_end.y - m_start.y) * e / d));
}

BOOL CBallFlight::Step(CImage* ball)
{
    const CPoint at = PositionAt(timeGetTime() - m_startTime);
    if (ball)
        ball->Draw(at.x, at.y, 0);
    return at == m_end;
}

// ---------------------------------------------------------------------------------------
// CIconTilt

CIconTilt::CIconTilt(CBallThrow* owner) : m_duration(1), m_startTime(0), m_target(nullptr), m_owner(owner) {}

void CIconTilt::Init(int width, int height)
{
    BuildFrames(100.0, 100.0, 10, width, height);
    m_saved.Release();
    if (width > 0 && height > 0)
        m_saved.Create(width, height, kOffscreenCaps, kOffscreenFlags);
}

void CIconTilt::BuildFrames(double d, double f, int count, int width, int height)
{
    m_frames.assign(size_t(std::max(count, 0)), Frame());
    if (count < 1 || width < 1 || height < 1)
        return;
    const int last = count - 1;
    const int hw = width / 2;
    for (int k = 0; k <= last; ++k) {
        Frame& frame = m_frames[size_t(k)];
        frame.reserve(size_t(width) * size_t(height));
        const double a = (last + 1 - k) * kPi / (2 * last + 2);
        for (int row = height - 1; row >= 0; --row) {
            const double y = row;
            const double below = f * std::sin(a) - y * std::cos(a);
            // Rows the perspective puts behind the eye have no source: transparent.
            const bool seen = below > 0;
            const double t = seen ? d * y / below : 0;
            for (int x = 0; x < width; ++x) {
                POINT source = {0, 0};
                if (seen) {
                    const double u = (x - hw) * (t * std::cos(a) + d) / f;
                    const int sy = height - int(t);
                    // The icon's top-left pixel is its transparent colour; a point outside
                    // the icon takes it too.
                    if (-hw < u && u < hw && 0 < t && t <= height && sy < height)
                        source = POINT{hw + int(u), sy};
                }
                frame.push_back(source);
            }
        }
    }
}

void CIconTilt::Begin(int index, DWORD duration)
{
    m_target = m_owner->GetIcon(index);
    if (m_target && m_saved.GetSurface()) {
        try {
            m_saved.BltFast(0, 0, m_target, nullptr, DDBLTFAST_WAIT | DDBLTFAST_NOCOLORKEY);
        } catch (const CDirectXError&) {
            m_target = nullptr;
        }
    }
    m_duration = duration ? duration : 1;
    m_startTime = timeGetTime();
}

BOOL CIconTilt::Step()
{
    if (m_frames.empty())
        return TRUE;
    const DWORD e = std::min(timeGetTime() - m_startTime, m_duration);
    const size_t k = size_t((m_frames.size() - 1) * e / m_duration);
    if (m_target && m_saved.GetSurface())
        Remap(&m_saved, m_target, m_frames[k]);
    return k == m_frames.size() - 1;
}

void CIconTilt::Remap(CDirectDrawSurface* source, CDirectDrawSurface* target, const Frame& frame)
{
    DDSURFACEDESC2 from{};
    from.dwSize = sizeof from;
    DDSURFACEDESC2 to{};
    to.dwSize = sizeof to;
    if (source->Lock(nullptr, &from, DDLOCK_WAIT | DDLOCK_READONLY) != DD_OK)
        return;
    if (target->Lock(nullptr, &to, DDLOCK_WAIT) != DD_OK) {
        source->Unlock(nullptr);
        return;
    }
    const int sourceWidth = int(from.dwWidth), sourceHeight = int(from.dwHeight);
    const int width = int(to.dwWidth), height = int(to.dwHeight);
    const BYTE* in = static_cast<const BYTE*>(from.lpSurface);
    BYTE* out = static_cast<BYTE*>(to.lpSurface);
    size_t next = 0;
    for (int y = 0; y < height && next < frame.size(); ++y) {
        DWORD* row = reinterpret_cast<DWORD*>(out + ptrdiff_t(y) * to.lPitch);
        for (int x = 0; x < width && next < frame.size(); ++x, ++next) {
            const POINT p = frame[next];
            // A table made for another size never reads outside the source.
            if (p.x < 0 || p.y < 0 || p.x >= sourceWidth || p.y >= sourceHeight)
                continue;
            row[x] = reinterpret_cast<const DWORD*>(in + ptrdiff_t(p.y) * from.lPitch)[p.x];
        }
    }
    target->Unlock(nullptr);
    source->Unlock(nullptr);
}

void CIconTilt::Restore(int index)
{
    CDirectDrawSurface* icon = m_owner->GetIcon(index);
    if (!icon || !m_saved.GetSurface())
        return;
    try {
        icon->BltFast(0, 0, &m_saved, nullptr, DDBLTFAST_WAIT | DDBLTFAST_NOCOLORKEY);
    } catch (const CDirectXError&) {
    }
}

// ---------------------------------------------------------------------------------------
// CBallThrow

CBallThrow::CBallThrow()
    : m_offset(0),
      m_throwerPos(0, 0),
      m_ballPos(0, 0),
      m_shotDuration(1),
      m_shotStart(0),
      m_fly(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_landed(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      m_tilting(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_tiltDone(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      m_throw(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_ready(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      m_return(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_quit(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_resume(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      m_pUpperShelf(nullptr),
      m_pLowerShelf(nullptr),
      m_tilt(this),
      m_paused(false),
      m_workSaved(false),
      m_layout(GetBallThrowLayout(1)),
      m_upperRowTop(0),
      m_lowerRowTop(0),
      m_upperShelfTop(0),
      m_lowerShelfTop(0),
      m_step(1)
{
    InitializeCriticalSection(&m_lock);
}

CBallThrow::~CBallThrow()
{
    StopThread();
    FreeImages();
    delete m_pUpperShelf;
    delete m_pLowerShelf;
    for (HANDLE event : {m_fly, m_landed, m_tilting, m_tiltDone, m_throw, m_ready, m_return, m_quit, m_resume})
        CloseHandle(event);
    DeleteCriticalSection(&m_lock);
}

void CBallThrow::SetEnabled(const std::vector<BYTE>& enabled)
{
    m_enabled = enabled;
}

CDirectDrawSurface* CBallThrow::GetIcon(int index) const
{
    if (index < 0 || index >= int(m_icons.size()))
        return nullptr;
    return m_icons[size_t(index)];
}

CRect CBallThrow::GetThrowArea()
{
    CSectionLock lock(&m_lock);
    return m_throwArea;
}

void CBallThrow::ComputeLayout()
{
    m_layout = GetBallThrowLayout(GetCourseLevel());
    m_upperRowTop = CMedium::ScaleY(m_layout.upperRowTop);
    m_lowerRowTop = CMedium::ScaleY(m_layout.lowerRowTop);
    m_upperShelfTop = CMedium::ScaleY(m_layout.upperShelfTop);
    m_lowerShelfTop = CMedium::ScaleY(m_layout.lowerShelfTop);
    m_band = CRect(CMedium::ScaleX(m_layout.leftMargin), 0, GetScreenWidth() - CMedium::ScaleX(m_layout.rightMargin),
                   GetScreenHeight());
}

void CBallThrow::SetUpRows()
{
    const int iconWidth = m_icons.empty() ? 0 : m_icons.back()->GetWidth();
    const int slots = m_layout.slots;
    // Signed: icons wider than their share of the band still move by a whole icon.
    int step = iconWidth + (m_band.Width() - slots * iconWidth) / 2;
    step = std::max(step, iconWidth);
    CSectionLock lock(&m_lock);
    m_step = std::max(step, 1);
    m_throwArea = CRect(0, 0, GetScreenWidth(), m_lowerShelfTop - 10);
    if (m_upperRow.empty())
        for (int i = 0; i < slots; ++i)
            m_upperRow.push_back(CPoint(m_band.left - iconWidth + m_step * i, m_upperRowTop));
    if (m_lowerRow.empty())
        for (int i = 0; i < slots; ++i)
            m_lowerRow.push_back(CPoint(m_band.right - m_step * i, m_lowerRowTop));
}

std::vector<int> CBallThrow::SlotEntries() const
{
    std::vector<int> entries;
    const int n = int(m_order.size());
    if (n == 0)
        return entries;
    int k = 0;
    for (size_t i = 0; i < m_upperRow.size(); ++i)
        entries.push_back(k++ % n);
    k = (k + m_layout.skipped) % n;
    for (size_t i = 0; i < m_lowerRow.size(); ++i)
        entries.push_back(k++ % n);
    return entries;
}

void CBallThrow::DrawShelves()
{
    ComputeLayout();
    CImage shelf;
    if (!shelf.Load("\\Exercise\\_Image\\Shelf", 0, 0, 0, false, 1, 1, 1))
        return;
    m_shelfRect = shelf.GetRect(true);
    const int width = m_shelfRect.Width() + kStripExtra, height = m_shelfRect.Height();
    if (width <= kStripExtra || height <= 0)
        return;
    try {
        delete m_pUpperShelf;
        delete m_pLowerShelf;
        m_pUpperShelf = m_pLowerShelf = nullptr;
        m_pUpperShelf = new CDirectDrawSurface(width, height, kOffscreenCaps, kOffscreenFlags);
        m_pLowerShelf = new CDirectDrawSurface(width, height, kOffscreenCaps, kOffscreenFlags);
        for (CDirectDrawSurface* strip : {m_pUpperShelf, m_pLowerShelf}) {
            CTargetSwitch target(strip);
            shelf.Draw(0, 0, 0);
        }
    } catch (const CDirectXError&) {
        delete m_pUpperShelf;
        delete m_pLowerShelf;
        m_pUpperShelf = m_pLowerShelf = nullptr;
        return;
    }
    CDirectDraw::SelectBackBuffer();
    DrawStrips(GetBackBuffer());
}

void CBallThrow::DrawStrips(CDirectDrawSurface* target)
{
    if (!target || !m_pUpperShelf || !m_pLowerShelf)
        return;
    try {
        target->BltFastClipped(m_band.left, m_upperShelfTop, m_pUpperShelf, DDBLTFAST_WAIT | DDBLTFAST_NOCOLORKEY,
                               &m_band);
        target->BltFastClipped(m_band.left, m_lowerShelfTop, m_pLowerShelf, DDBLTFAST_WAIT | DDBLTFAST_NOCOLORKEY,
                               &m_band);
    } catch (const CDirectXError&) {
    }
}

void CBallThrow::FreeImages()
{
    for (CDirectDrawSurface* icon : m_icons)
        delete icon;
    m_icons.clear();
    m_order.clear();
}

void CBallThrow::LoadImages(int count)
{
    // The worker walks these lists.
    if (IsRunning())
        return;
    ComputeLayout();
    FreeImages();
    {
        CImage icons;
        if (count > 0 && icons.Load("\\Exercise\\_Image\\IconesExos", 0, 0, 0, false, count, 1, 1)) {
            for (int i = 0; i < count; ++i) {
                try {
                    CDirectDrawSurface* icon = icons.CreateSurface(i);
                    icon->SetColorKey(CLR_INVALID);
                    m_icons.push_back(icon);
                } catch (const CDirectXError&) {
                    break;
                }
            }
        }
    }
    for (size_t i = 0; i < m_icons.size(); ++i)
        m_order.push_back(int(i));

    m_throwerPos = m_layout.thrower;
    CMedium::ScalePoint(&m_throwerPos);
    m_ballPos = m_throwerPos;

    const int frames = m_layout.frames;
    CImage thrower;
    m_throwerStrip.Release();
    m_frameRect.SetRectEmpty();
    if (thrower.Load("\\Exercise\\_Image\\ShotBall", 0, 0, 2, true, frames, 1, 1)) {
        const int w = thrower.GetWidth(true), h = thrower.GetHeight(true);
        try {
            if (w > 0 && h > 0) {
                m_throwerStrip.Create(w, frames * h, kOffscreenCaps, kOffscreenFlags);
                m_frameRect = CRect(0, 0, w, h);
                // What the screen shows under the thrower; every frame is composed over it,
                // so that one opaque blit draws a frame.
                CDirectDraw::SelectBackBuffer();
                ImgBitmap background(TRUE);
                thrower.GrabScreenArea(&background, m_throwerPos.x, m_throwerPos.y, w, h, 32);
                for (int i = 0; i < frames; ++i) {
                    {
                        CSurfaceDC dc(&m_throwerStrip);
                        background.Draw(dc, 0, i * h, SRCCOPY);
                    }
                    CTargetSwitch target(&m_throwerStrip);
                    thrower.SetPosition(0, i * h, true, true);
                    thrower.Draw(-1, -1, i);
                }
                thrower.ForgetBackground();
            }
        } catch (const CDirectXError&) {
            m_throwerStrip.Release();
            m_frameRect.SetRectEmpty();
        }
    }

    m_ball.Load("\\Exercise\\_Image\\Ball", 0, 0, 2, false, 1, 1, 1);
    m_workSurface.Release();
    m_workSaved = false;
    try {
        m_workSurface.Create(GetScreenWidth(), GetScreenHeight(), kOffscreenCaps, kOffscreenFlags);
    } catch (const CDirectXError&) {
        m_workSurface.Release();
    }
    if (!m_icons.empty())
        m_tilt.Init(m_icons.front()->GetWidth(), m_icons.front()->GetHeight());
}

void CBallThrow::StartThread()
{
    if (IsRunning())
        return;
    for (HANDLE event : {m_fly, m_landed, m_tilting, m_tiltDone, m_throw, m_ready, m_return, m_quit})
        ResetEvent(event);
    ComputeLayout();
    SetUpRows();
    Start();
}

void CBallThrow::StopThread()
{
    SetEvent(m_quit);
    // The worker ends at the start of its next frame, also when paused; it is joined,
    // never cut off.
    if (!Wait(kStopWaitMs))
        Join();
}

void CBallThrow::Pause()
{
    CSectionLock lock(&m_lock);
    m_paused = true;
}

void CBallThrow::Resume()
{
    {
        CSectionLock lock(&m_lock);
        m_paused = false;
    }
    SetEvent(m_resume);
}

BOOL CBallThrow::IsSignalled(HANDLE event) const
{
    return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

BOOL CBallThrow::WaitWhilePaused(DWORD* t0)
{
    EnterCriticalSection(&m_lock);
    if (!m_paused) {
        LeaveCriticalSection(&m_lock);
        return TRUE;
    }
    const DWORD pausedAt = timeGetTime();
    while (m_paused) {
        LeaveCriticalSection(&m_lock);
        const HANDLE events[2] = {m_quit, m_resume};
        if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return FALSE;
        EnterCriticalSection(&m_lock);
    }
    LeaveCriticalSection(&m_lock);
    *t0 += timeGetTime() - pausedAt;
    return TRUE;
}

void CBallThrow::SetOffset(int offset)
{
    CSectionLock lock(&m_lock);
    m_offset = offset;
}

void CBallThrow::RotateOrder()
{
    CSectionLock lock(&m_lock);
    if (!m_order.empty())
        std::rotate(m_order.rbegin(), m_order.rbegin() + 1, m_order.rend());
    m_offset = 0;
}

void CBallThrow::ScrollStrips(int delta)
{
    if (!m_pUpperShelf || !m_pLowerShelf || delta <= 0)
        return;
    const int s = m_shelfRect.Width(), h = m_shelfRect.Height();
    try {
        // The upper strip to the right, what passes its end coming in at its start.
        RECT upper = {0, 0, s, h};
        m_pUpperShelf->BltFastRect(delta, 0, m_pUpperShelf, &upper, DDBLTFAST_WAIT | DDBLTFAST_NOCOLORKEY);
        RECT wrapped = {s, 0, s + delta, h};
        m_pUpperShelf->BltFastRect(0, 0, m_pUpperShelf, &wrapped, DDBLTFAST_WAIT | DDBLTFAST_NOCOLORKEY);
        // The lower strip to the left.
        RECT head = {0, 0, delta, h};
        m_pLowerShelf->BltFastRect(s, 0, m_pLowerShelf, &head, DDBLTFAST_WAIT | DDBLTFAST_NOCOLORKEY);
        RECT rest = {delta, 0, s + delta, h};
        m_pLowerShelf->BltFastRect(0, 0, m_pLowerShelf, &rest, DDBLTFAST_WAIT | DDBLTFAST_NOCOLORKEY);
    } catch (const CDirectXError&) {
    }
}

void CBallThrow::DrawIcons(CDirectDrawSurface* target)
{
    if (!target)
        return;
    const std::vector<int> entries = SlotEntries();
    if (entries.empty())
        return;
    const size_t upper = m_upperRow.size();
    for (size_t slot = 0; slot < entries.size(); ++slot) {
        CDirectDrawSurface* icon = m_icons[size_t(m_order[size_t(entries[slot])])];
        const CPoint at = slot < upper ? CPoint(m_upperRow[slot].x + m_offset, m_upperRow[slot].y)
                                       : CPoint(m_lowerRow[slot - upper].x - m_offset, m_lowerRow[slot - upper].y);
        try {
            target->BltFastClipped(at.x, at.y, icon, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY, &m_band);
        } catch (const CDirectXError&) {
        }
    }
}

void CBallThrow::DrawThrowerFrame(int frame)
{
    CDirectDrawSurface* back = GetBackBuffer();
    if (!back || !m_throwerStrip.GetSurface() || m_frameRect.IsRectEmpty())
        return;
    CRect source = m_frameRect;
    source.OffsetRect(0, frame * m_frameRect.Height());
    CRect dest(m_throwerPos, m_frameRect.Size());
    try {
        back->Blt(&dest, &m_throwerStrip, &source, DDBLT_WAIT);
    } catch (const CDirectXError&) {
    }
}

void CBallThrow::StartShot(DWORD duration)
{
    m_shotDuration = duration ? duration : 1;
    m_shotStart = timeGetTime();
}

void CBallThrow::DrawShot(int first)
{
    const int frames = m_layout.frames, flight = m_layout.flightFrame;
    const long long elapsed = std::min<DWORD>(timeGetTime() - m_shotStart, m_shotDuration);
    const int n = flight + first + 1;
    const int i = int(n * elapsed / (long long)m_shotDuration);
    int frame = (i + first) % n;
    if (i + first >= frames && first == flight)
        frame = 0;
    DrawThrowerFrame(frame);
    if (i + first >= flight && first == 0)
        SetEvent(m_ready);
    else if (i + first >= frames && first == flight)
        ResetEvent(m_return);
}

const RECT* CBallThrow::ComposeFrame(int delta, RECT* band)
{
    CDirectDraw::SelectBackBuffer();
    CDirectDrawSurface* back = GetBackBuffer();
    if (!back)
        return nullptr;
    if (m_workSurface.GetSurface())
        back->BltFastRestore(0, 0, &m_workSurface, nullptr, DDBLTFAST_WAIT);
    if (delta != 0)
        ScrollStrips(delta);
    DrawStrips(back);
    if (IsSignalled(m_tilting) && m_tilt.Step())
        SetEvent(m_tiltDone);
    DrawIcons(back);

    if (IsSignalled(m_fly)) {
        CDirectDraw::SelectBackBuffer();
        if (m_flight.Step(&m_ball))
            SetEvent(m_landed);
        CDirectDraw::SelectPrimary();
        DrawThrowerFrame(m_layout.flightFrame);
        return nullptr;
    }
    if (IsSignalled(m_throw)) {
        DrawShot(0);
        return nullptr;
    }
    if (IsSignalled(m_return)) {
        DrawShot(m_layout.flightFrame);
        return nullptr;
    }
    const int stripHeight = m_pLowerShelf ? m_pLowerShelf->GetHeight() : 0;
    *band = RECT{0, 0, GetScreenWidth(), m_lowerShelfTop + stripHeight};
    return band;
}

void CBallThrow::Run()
{
    if (!m_pUpperShelf || !m_pLowerShelf)
        DrawShelves();
    {
        CDisplayLock frame;
        CDirectDraw::SelectBackBuffer();
        CDirectDrawSurface* back = GetBackBuffer();
        if (!back)
            return;
        // The copy is the menu with its shelves and nothing that moves. A worker started
        // again keeps the first copy: the back buffer now holds its last frame.
        if (m_workSurface.GetSurface()) {
            if (!m_workSaved)
                m_workSurface.BltFastRestore(0, 0, back, nullptr, DDBLTFAST_WAIT);
            else
                back->BltFastRestore(0, 0, &m_workSurface, nullptr, DDBLTFAST_WAIT);
            m_workSaved = true;
        }
        DrawThrowerFrame(0);
        CDirectDraw::UpdateScreenRect(nullptr);
    }

    int step = 1;
    // A worker started again (after a hit whose game did not come) goes on from where the
    // shelves stood, as after a pause.
    int start = 0;
    {
        CSectionLock lock(&m_lock);
        step = m_step;
        start = std::clamp(m_offset, 0, step - 1);
    }
    for (;;) {
        DWORD t0 = timeGetTime() - DWORD((unsigned long long)unsigned(start) * kCycleMs / unsigned(step));
        SetOffset(start);
        int offset = start;
        int last = start;
        start = 0;
        while (offset < step) {
            if (!WaitWhilePaused(&t0))
                return;
            if (IsSignalled(m_quit))
                return;
            WaitVerticalBlank(DDWAITVB_BLOCKBEGIN);
            CDisplayLock frame;
            const unsigned long long elapsed = DWORD(timeGetTime() - t0);
            offset = std::max(last, int(std::min<unsigned long long>(elapsed * unsigned(step) / kCycleMs, unsigned(step))));
            const int delta = (offset - last) % kStripExtra;
            last = offset;
            SetOffset(offset);
            RECT band;
            const RECT* shown = ComposeFrame(delta, &band);
            CDirectDraw::UpdateScreenRect(shown);
        }
        RotateOrder();
    }
}

int CBallThrow::HitTest(CPoint point)
{
    if (m_icons.empty())
        return -1;
    const CSize size(m_icons.front()->GetWidth(), m_icons.front()->GetHeight());
    CSectionLock lock(&m_lock);
    const std::vector<int> entries = SlotEntries();
    const size_t upper = m_upperRow.size();
    for (size_t slot = 0; slot < entries.size(); ++slot) {
        const CPoint at = slot < upper ? CPoint(m_upperRow[slot].x + m_offset, m_upperRow[slot].y)
                                       : CPoint(m_lowerRow[slot - upper].x - m_offset, m_lowerRow[slot - upper].y);
        if (CRect(at, size).PtInRect(point))
            return m_order[size_t(entries[slot])];
    }
    return -1;
}

void CBallThrow::PlayBallSound(const char* name)
{
    PlaySoundEffect(GetDataPath(AREA_EXERCISE, "_Sound", name), FALSE, 1);
}

int CBallThrow::Throw(CPoint point)
{
    // Without a worker nothing would fly: the throw is a miss at once.
    if (!IsRunning())
        return -1;
    if (!GetThrowArea().PtInRect(point))
        return -1;
    PlayBallSound("ClickBall");
    StartShot(kShotMs);
    PlayBallSound("BallThrow");

    // A "ready" left from the frames after the last throw's release would let the ball go
    // before this throw's frames.
    ResetEvent(m_ready);
    SetEvent(m_throw);
    if (WaitForSingleObject(m_ready, kThrowWaitMs) != WAIT_OBJECT_0) {
        ResetEvent(m_throw);
        return -1;
    }
    CPoint launch = m_ballPos;
    const int w = m_frameRect.Width(), h = m_frameRect.Height();
    launch.Offset(w * m_layout.launchNumerator / m_layout.launchDenominator, -h / 2);
    CPoint target = point;
    CMedium::UnscalePoint(&launch);
    CMedium::UnscalePoint(&target);
    m_flight.Set(launch.x, launch.y, target.x, target.y, kFlightMs);
    ResetEvent(m_landed);
    SetEvent(m_fly);
    ResetEvent(m_throw);

    if (WaitForSingleObject(m_landed, kThrowWaitMs) != WAIT_OBJECT_0) {
        ResetEvent(m_fly);
        return -1;
    }
    ResetEvent(m_fly);
    ResetEvent(m_return);
    const int index = HitTest(point);

    if (index >= 0 && index < int(m_enabled.size()) && m_enabled[size_t(index)] == 1) {
        PlayBallSound("BallHit");
        m_tilt.Begin(index, kTiltMs);
        ResetEvent(m_tiltDone);
        SetEvent(m_tilting);
        const BOOL tipped = WaitForSingleObject(m_tiltDone, kThrowWaitMs) == WAIT_OBJECT_0;
        ResetEvent(m_tilting);
        ResetEvent(m_return);
        StopThread();
        m_tilt.Restore(index);
        return tipped ? index : -1;
    }

    PlayBallSound(index >= 0 ? "BallCross" : "BallMiss");
    StartShot(kShotMs);
    SetEvent(m_return);
    // The worker resets the event when the return frames are over.
    for (DWORD waited = 0; waited < kThrowWaitMs && IsSignalled(m_return); waited += kReturnPollMs)
        Sleep(kReturnPollMs);
    return -1;
}
