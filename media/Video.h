// CVideo: one MPEG or AVI video played through a filter graph in a rectangle of a
// screen's window. Positions are counted in frames at 25 a second. The video owns its
// graph and the interfaces taken from it; deleting it closes it.
#pragma once

#include "display/Medium.h"
#include "platform/video/DShow.h"

class CVideo : public CMedium {
    DECLARE_DYNAMIC(CVideo)
public:
    // Position and size in design coordinates, the position relative to the owner window.
    // The file is the name as given when it exists, else the name with ".mpg", else with
    // ".avi".
    CVideo(CString name, int x, int y, int width, int height, HWND owner);
    // The size 352 x 288.
    CVideo(CString name, int x, int y, HWND owner);
    ~CVideo() override;
    CVideo(const CVideo&) = delete;
    CVideo& operator=(const CVideo&) = delete;

    // Builds the graph when there is none, then runs it; TRUE at once when running. -1 for
    // x or y keeps the stored position, for width or height the stored size; other values
    // are design coordinates. FALSE when the graph cannot be made or the file not
    // rendered (the interfaces obtained stay until Close).
    BOOL Play(int x = -1, int y = -1, int width = -1, int height = -1);
    // Only a video that plays or stands paused is paused.
    void Pause();
    // Stops and releases the graph; any number of times.
    void Close();
    // Takes the graph's waiting events while running; at the end of the file the video
    // pauses on its last frame. 0 stopped (no graph), 1 paused, 2 running.
    int UpdateState();
    BOOL IsPlaying();

    // Without a graph 0.
    int GetCurrentFrame();
    int GetStopFrame();
    // Frames / 25.
    double GetCurrentTime();
    double GetStopTime();

    // Copy the first frame to the back buffer and show it when the graph is built.
    void SetDrawFirstFrame(bool draw) { m_drawFirstFrame = draw; }
    // Fill the video's rectangle with black on the back buffer and show it on closing.
    void SetClearOnClose(bool clear) { m_clearOnClose = clear; }

    // Play, then wait for the end of the file.
    BOOL PlayToEnd(int x = -1, int y = -1, int width = -1, int height = -1);
    // Moves back to trunc(seconds x 25) by steps of 12 frames; never forwards.
    void Seek(float seconds);
    // Moves to trunc(seconds x 25) at once.
    void SetPosition(float seconds);

private:
    void Init(int x, int y, int width, int height, HWND owner);
    void DrawCurrentFrame();
    void ClearRect();
    void ReleaseInterfaces();
    void GetPositions(LONGLONG* current, LONGLONG* stop);
    void MoveTo(LONGLONG position);
    RECT Rect() const;

    int m_width;
    int m_height;
    int m_x;
    int m_y;
    bool m_drawFirstFrame;
    bool m_clearOnClose;
    int m_state;
    HWND m_owner;
    IGraphBuilder* m_pGraphBuilder;
    IMediaControl* m_pMediaControl;
    IMediaSeeking* m_pMediaSeeking;
    IMediaEventEx* m_pMediaEvent;
    IVideoWindow* m_pVideoWindow;
};
