#include "display/MotionPlayer.h"

#include <cstdlib>

#include "display/DirectDraw.h"
#include "display/Image.h"
#include "platform/win/Kernel.h"

IMPLEMENT_DYNAMIC(CMotionPlayer, CMedium)

namespace {

int SignedStep(int step, int d)
{
    return d < 0 ? -step : step;
}

// The next position towards the target, no further than the largest steps allow; the
// step keeps the direction of the whole move. A largest step below 1 sets no limit on its
// axis (with no step at all the track would never arrive).
CPoint LimitedStep(CPoint current, CPoint target, int stepX, int stepY)
{
    int dx = target.x - current.x;
    int dy = target.y - current.y;
    bool limitX = stepX > 0 && std::abs(dx) > stepX;
    bool limitY = stepY > 0 && std::abs(dy) > stepY;
    if ((dx == 0 && dy == 0) || (!limitX && !limitY))
        return target;
    if (stepX > 0 && (stepY <= 0 || (long long)std::abs(dx) * stepY > (long long)std::abs(dy) * stepX)) {
        int sx = SignedStep(stepX, dx);
        return CPoint(current.x + sx, current.y + int((long long)sx * dy / dx));
    }
    int sy = SignedStep(stepY, dy);
    int x = dy != 0 ? current.x + int((long long)sy * dx / dy) : current.x;
    return CPoint(x, current.y + sy);
}

void PresentOnScreen(const CRect& rect)
{
    CRect screen(0, 0, GetScreenWidth(), GetScreenHeight());
    CRect visible;
    if (visible.IntersectRect(&rect, &screen) && !visible.IsRectEmpty())
        CDirectDraw::UpdateScreenRect(&visible);
}

}  // namespace

CMotionPlayer::CMotionPlayer() : CMedium("")
{
}

CMotionPlayer::~CMotionPlayer()
{
    DeleteTracks();
}

void CMotionPlayer::AddTrack(CImage* picture, const char* sequence, CPoint start, CPoint end, int duration,
                             int stepX, int stepY)
{
    auto* frames = new CFrameSequence();
    frames->SetText(sequence);
    m_pictures.push_back(picture);
    m_sequences.push_back(frames);
    m_starts.push_back(start);
    m_ends.push_back(end);
    m_durations.push_back(duration);
    m_stepsX.push_back(stepX);
    m_stepsY.push_back(stepY);
}

void CMotionPlayer::DeleteTracks()
{
    for (CFrameSequence* s : m_sequences)
        delete s;
    m_pictures.clear();
    m_sequences.clear();
    m_starts.clear();
    m_ends.clear();
    m_durations.clear();
    m_stepsX.clear();
    m_stepsY.clear();
}

void CMotionPlayer::Run()
{
    size_t count = m_pictures.size();
    std::vector<CPoint> current(m_starts);
    std::vector<bool> done(count, false);
    std::vector<CRect> oldRects(count), newRects(count);
    DWORD t0 = timeGetTime();
    size_t arrived = 0;
    while (arrived < count) {
        CDirectDraw::SelectBackBuffer();
        for (size_t i = count; i-- > 0;) {
            oldRects[i] = m_pictures[i]->GetRect(true);
            m_pictures[i]->RestoreBackground();
        }
        DWORD now = timeGetTime();
        for (size_t i = 0; i < count; ++i) {
            // A duration of 0 or less is taken as arrived in no time: it divides below.
            long long duration = m_durations[i] > 0 ? m_durations[i] : 0;
            long long elapsed = (long long)DWORD(now - t0);
            if (elapsed > duration)
                elapsed = duration;
            CPoint target = m_ends[i];
            if (duration > 0) {
                target.x = m_starts[i].x + int((long long)(m_ends[i].x - m_starts[i].x) * elapsed / duration);
                target.y = m_starts[i].y + int((long long)(m_ends[i].y - m_starts[i].y) * elapsed / duration);
            }
            CPoint next;
            if (current[i].x != m_ends[i].x || current[i].y != m_ends[i].y || elapsed != duration) {
                next = LimitedStep(current[i], target, m_stepsX[i], m_stepsY[i]);
            } else {
                if (!done[i]) {
                    done[i] = true;
                    ++arrived;
                }
                next = target;
            }
            // The frame for the time fraction: where that frame number first occurs in
            // the sequence, which for "1", or frames 1, 2, 3 ... once, is the fraction itself.
            int length = m_sequences[i]->GetLength();
            long long k = length > 0 ? (duration > 0 ? (length - 1) * elapsed / duration : length - 1) : 0;
            int frame = m_sequences[i]->IndexOf(WORD(k));

            m_pictures[i]->SetPosition(next.x, next.y, true, true);
            current[i] = next;
            m_pictures[i]->Draw(-1, -1, frame);
            newRects[i] = m_pictures[i]->GetRect(true);
        }
        CDirectDraw::SelectPrimary();
        for (size_t i = 0; i < count; ++i) {
            PresentOnScreen(oldRects[i]);
            PresentOnScreen(newRects[i]);
        }
    }
    DeleteTracks();
}
