// CAnimation: a frame animation. One picture holds every frame in a grid; a frame
// sequence says which frame to show on each animation tick, at a fixed place of the
// screen. The screens tick their animations from their 100 ms timer; the blocking forms
// play an animation to its end by themselves.
//
// Positions: the drawing position is in design coordinates (1024 x 768); the screen
// position, which GetX and GetY return, is in screen pixels.
#pragma once

#include <memory>

#include "display/FrameSequence.h"
#include "display/Image.h"
#include "display/Medium.h"
#include "img/Bitmap.h"

class CAnimation : public CMedium {
    DECLARE_DYNAMIC(CAnimation)
public:
    CAnimation();
    // The two last flags have no effect.
    CAnimation(CString file, int x, int y, int frameCount, int framesPerRow, int framesPerSecond, int drawMode,
               BYTE unused1 = 0, BYTE unused2 = 0);
    ~CAnimation() override;
    CAnimation(const CAnimation&) = delete;
    CAnimation& operator=(const CAnimation&) = delete;

    // The file is the name as given, else with ".bmp", else with ".png". A missing file
    // gives an animation that draws nothing; the result is always TRUE.
    BOOL Load(CString file, int x, int y, int frameCount, int framesPerRow, int framesPerSecond, int drawMode,
              BYTE unused1 = 0, BYTE unused2 = 0);
    void Reset();

    // The length of the text without blanks and tabs.
    int SetScript(const char* text);
    // Played as a sound effect each time Play starts the animation; empty: none.
    void SetSound(CString name);

    // Restarts the sequence (a new one when a text is given) and lets the ticks draw it.
    void Play(const char* text = nullptr);
    // Plays the sequence to its end without its sound, then rewinds it.
    void PlayAndWait(const char* text = nullptr);
    // Draws the current frame and steps the sequence once a frame period has passed
    // since the last drawn tick.
    void Tick();
    // Ticks every 100 ms while the animation plays. A sequence that loops without end
    // is asked to end once it has played all its entries, so waiting always returns.
    void Wait();
    void StartEnding(BOOL continueToEnd);
    void EndAndWait();
    // The frame on the screen stays.
    void Stop();
    BOOL IsPlaying() const { return m_playing; }

    // frame -1 is the current frame; the offset applies to this call only.
    void Draw(int frame = -1, int dx = 0, int dy = 0, BOOL restoreBackground = FALSE);
    // Puts back what the last drawn frame covered, on the drawing target.
    void RestoreBackground();
    void ForgetBackground();

    // The drawing position; a wrap size of 1 or more brings a coordinate outside it
    // back by the C remainder (a coordinate equal to the size stays).
    void SetPosition(int x, int y, int wrapWidth, int wrapHeight);
    // The drawing position, design units.
    CPoint GetDrawingPosition() const { return CPoint(m_x, m_y); }
    // Screen coordinates; the drawing position and the picture follow.
    void SetX(int x);
    void SetY(int y);
    int GetX() const { return m_reportedX; }
    int GetY() const { return m_reportedY; }
    // One frame's size on the screen (TRUE) or in design units (FALSE).
    int GetWidth(BOOL screen = TRUE) const { return screen ? m_screenWidth : m_designWidth; }
    int GetHeight(BOOL screen = TRUE) const { return screen ? m_screenHeight : m_designHeight; }
    // Where the frame is drawn, in screen pixels.
    CRect GetRect() const;

    void SetInterruptible(BOOL interruptible) { m_interruptible = interruptible ? 1 : 0; }
    BOOL IsInterruptible() const { return m_interruptible; }
    // Frame 0 at screen size, 32 bits; null when the picture could not be opened.
    ImgBitmap* GetFirstFrameBitmap() const { return m_firstFrame.get(); }
    int GetFrameCount() const { return m_frameCount; }
    void ResetTick();

private:
    // One tick; TRUE when it drew and stepped.
    BOOL TickOnce();

    std::unique_ptr<CImage> m_picture;
    std::unique_ptr<ImgBitmap> m_firstFrame;
    int m_x;
    int m_y;
    int m_screenX;
    int m_screenY;
    int m_reportedX;
    int m_reportedY;
    int m_designWidth;
    int m_designHeight;
    int m_screenWidth;
    int m_screenHeight;
    int m_frameCount;
    int m_period;
    int m_drawMode;
    BYTE m_loaded;
    BYTE m_playing;
    DWORD m_lastTick;
    BYTE m_interruptible;
    CString m_sound;
    CFrameSequence m_sequence;
};
