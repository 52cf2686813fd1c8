// CBallThrow: the animated part of the exercise menu. Two shelves carry the icons of the
// menu's exercises like a conveyor belt (the upper row to the right, the lower one to the
// left, an icon leaving one row coming back on the other); below them a thrower throws a
// ball at the point the child clicked, and the icon the ball lands on tips over.
//
// A worker thread moves the shelves and draws the throw, one frame per vertical blank:
// it restores the back buffer from a copy of the screen without icons, scrolls the shelf
// strips, draws the icons, the ball and the thrower, and presents. It holds the display
// lock for a whole frame. The main thread talks to it through events and the paused
// flag, and reads the shelves' state (order and offset) under the component's lock.
#pragma once

#include <vector>

#include "display/DirectDrawSurface.h"
#include "display/Image.h"
#include "platform/mfc/Rect.h"
#include "platform/win/Kernel.h"
#include "screens/WorkerThread.h"

class CBallThrow;

// The component's constants for one course level, in design units.
struct BallThrowLayout {
    CPoint thrower;        // top-left of the thrower figure
    int frames;            // N, thrower frames
    int flightFrame;       // K, the thrower's pose while the ball flies
    int launchNumerator;   // launch offset x = W * numerator / denominator, y = -H / 2
    int launchDenominator;
    int upperRowTop;
    int lowerRowTop;
    int upperShelfTop;
    int lowerShelfTop;
    int leftMargin;
    int rightMargin;
    int slots;             // icon slots per row
    int skipped;           // icons skipped between the rows
};
// Levels outside 1..3 take level 1's layout.
BallThrowLayout GetBallThrowLayout(int level);

// The ball's flight in a straight line, in design units.
class CBallFlight {
public:
    CBallFlight();
    void Set(int startX, int startY, int endX, int endY, DWORD duration);
    // Draws the ball at its place now on the current target; TRUE once it is at the end.
    BOOL Step(CImage* ball);
    // Where the ball is after that many milliseconds of flight.
    CPoint PositionAt(DWORD elapsed) const;

private:
    CPoint m_start;
    CPoint m_end;
    DWORD m_duration;
    DWORD m_startTime;
};

// The tipping-over of a hit icon: the icon turns backwards about its bottom edge, seen in
// perspective. Each frame is a table of source points, one per pixel of the icon, row by
// row from the top.
class CIconTilt {
public:
    typedef std::vector<POINT> Frame;

    explicit CIconTilt(CBallThrow* owner);
    // Builds the tables for an icon of that size and its saved copy.
    void Init(int width, int height);
    void BuildFrames(double d, double f, int count, int width, int height);
    // Starts tipping the icon over; it is kept for Restore.
    void Begin(int index, DWORD duration);
    // The frame for now into the icon; TRUE when it was the last one.
    BOOL Step();
    // Every target pixel takes the source pixel the frame names (32-bit pixels).
    static void Remap(CDirectDrawSurface* source, CDirectDrawSurface* target, const Frame& frame);
    // The icon as it was before Begin.
    void Restore(int index);

    const std::vector<Frame>& GetFrames() const { return m_frames; }

private:
    DWORD m_duration;
    DWORD m_startTime;
    std::vector<Frame> m_frames;
    CDirectDrawSurface m_saved;
    CDirectDrawSurface* m_target;
    CBallThrow* m_owner;
};

class CBallThrow : public CWorkerThread {
public:
    CBallThrow();
    ~CBallThrow() override;

    // One byte per exercise: 1 open, 0 closed.
    void SetEnabled(const std::vector<BYTE>& enabled);
    // Makes the two shelf strips and draws them into the back buffer.
    void DrawShelves();
    // Icons, thrower strip, ball and the copy of the screen (main thread, before the
    // worker starts).
    void LoadImages(int count);
    void StartThread();
    // Asks the worker to end and joins it.
    void StopThread();
    void Pause();
    void Resume();
    // One throw at a screen point; the index of the open exercise hit, or -1.
    int Throw(CPoint point);
    // The icon at a screen point as the shelves stand now; -1 for none.
    int HitTest(CPoint point);
    void StartShot(DWORD duration);
    // The throw (first 0) or the return (first K) frames of the thrower.
    void DrawShot(int first);

    CDirectDrawSurface* GetIcon(int index) const;
    int GetIconCount() const { return int(m_icons.size()); }
    CRect GetThrowArea();

protected:
    void Run() override;

    // Screen-pixel constants of the course level; the rows and the slot distance once
    // the icons are known. Main thread, before the worker runs.
    void ComputeLayout();
    void SetUpRows();
    // The entry of m_order each slot shows: the upper row's slots, then the lower row's.
    std::vector<int> SlotEntries() const;
    // Waits while paused; FALSE when asked to quit meanwhile. Moves t0 on by the pause so
    // that the shelves go on from where they stood.
    BOOL WaitWhilePaused(DWORD* t0);
    BOOL IsSignalled(HANDLE event) const;
    // One frame into the back buffer; the rectangle to present, or null for the whole
    // screen.
    const RECT* ComposeFrame(int delta, RECT* band);
    void ScrollStrips(int delta);
    void DrawStrips(CDirectDrawSurface* target);
    void DrawIcons(CDirectDrawSurface* target);
    void DrawThrowerFrame(int frame);
    // The end of a shelf cycle: the last entry of the order becomes its first.
    void RotateOrder();
    void SetOffset(int offset);
    void PlayBallSound(const char* name);
    void FreeImages();

    CDirectDrawSurface m_workSurface;
    CDirectDrawSurface m_throwerStrip;
    CRect m_frameRect;
    CImage m_ball;
    std::vector<CDirectDrawSurface*> m_icons;
    // Indices into m_icons, in the order they travel; rotated by one every cycle.
    std::vector<int> m_order;
    std::vector<CPoint> m_upperRow;
    std::vector<CPoint> m_lowerRow;
    int m_offset;
    std::vector<BYTE> m_enabled;
    CPoint m_throwerPos;
    CPoint m_ballPos;
    CRect m_throwArea;
    DWORD m_shotDuration;
    DWORD m_shotStart;

    HANDLE m_fly;       // manual: the ball is flying
    HANDLE m_landed;    // auto: the ball reached the clicked point
    HANDLE m_tilting;   // manual: the hit icon tips over
    HANDLE m_tiltDone;  // auto: at the tilt's last frame
    HANDLE m_throw;     // manual: the throw frames play
    HANDLE m_ready;     // auto: the throw frames reached frame K
    HANDLE m_return;    // manual: the return frames play; the worker resets it at their end
    HANDLE m_quit;      // manual: the worker ends at the start of its next frame
    HANDLE m_resume;    // auto: wakes a paused worker

    CDirectDrawSurface* m_pUpperShelf;
    CDirectDrawSurface* m_pLowerShelf;
    CRect m_shelfRect;
    CBallFlight m_flight;
    CIconTilt m_tilt;

    // Guards m_paused, m_order, m_offset, the rows and the throwing area.
    CRITICAL_SECTION m_lock;
    bool m_paused;
    // The work surface holds the screen without icons and thrower.
    bool m_workSaved;

    // Screen pixels of the course level.
    BallThrowLayout m_layout;
    CRect m_band;
    int m_upperRowTop;
    int m_lowerRowTop;
    int m_upperShelfTop;
    int m_lowerShelfTop;
    int m_step;

    friend class CIconTilt;
};
