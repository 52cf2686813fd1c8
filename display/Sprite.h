// CSprite: a picture that moves along a timed path on a worker thread, drawn straight onto
// the screen (the primary surface) over a background surface of the screen's size. The
// owner starts and stops movements; the worker reports when one is done.
#pragma once

#include "display/DirectDrawSurface.h"
#include "display/Image.h"

class CSprite {
public:
    CSprite();
    // Ends the worker: up to one second for it to finish, then it is terminated.
    ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Neither surface is owned. The clip (screen coordinates) defaults to the whole
    // background; with transparent the sprite's top-left pixel is its colour key.
    void Start(CDirectDrawSurface* sprite, CDirectDrawSurface* background, RECT* clip, bool transparent,
               int maxStepX, int maxStepY);
    // The path is not copied: it must outlive the movement.
    void Play(CPathPointArray* path, bool loop);
    void PlayAndWait(CPathPointArray* path);
    bool IsPlaying();
    void Stop();
    // Puts the background back where the sprite was last drawn.
    void Erase();

private:
    static DWORD WINAPI ThreadProc(LPVOID self);
    void Run();
    // One redraw: the background of the moved area with the sprite at its offset, onto
    // the screen.
    void DrawStep(CPoint previous, CPoint current);
    bool StopAsked();

    bool m_transparent;
    CPathPointArray* m_path;
    CDirectDrawSurface* m_background;
    CDirectDrawSurface* m_sprite;
    CDirectDrawSurface m_work;
    HANDLE m_thread;
    HANDLE m_quit;   // auto reset
    HANDLE m_ended;  // auto reset
    HANDLE m_run;    // manual reset
    HANDLE m_done;   // manual reset, on while no movement runs
    HANDLE m_stop;   // manual reset
    HANDLE m_loop;   // manual reset
    int m_maxStepX;
    int m_maxStepY;
    CRect m_movedArea;
    CRect m_clip;
};
