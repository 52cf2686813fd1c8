// CHome: the child's starting point in its world, "Home", "City" or "World". Its
// description file gives the background, music, menu, the buttons to the places and the
// background animations, which the framework loads and runs. In the City and World the
// background is a panorama that wraps around sideways: while the pointer rests near the
// right edge of the screen, or near the left edge in its upper part, the view scrolls
// that way, carrying the buttons and background animations with it. In Home it is an
// ordinary screen.
//
// Panorama coordinates are screen pixels. The buttons and background animations are
// drawn once into a copy of the panorama, so that a scroll step is one blit (two across
// the seam) straight to the screen.
#pragma once

#include "app/Screen.h"

class CDirectDrawSurface;

class CHome : public CScreen {
    DECLARE_DYNAMIC(CHome)
public:
    CHome(CScreen* parent, int kind, CString name);
    ~CHome() override;

    BOOL Load() override;
    BOOL UnloadSpecific() override;
    void Show() override;
    void Hide() override;
    void DrawSpecific() override;
    BOOL LoadBackground(CIniReader& ini) override;
    void DrawScreen() override;
    void OnGameTimer() override;
    virtual void UpdateButtonsVisibility();

    // The pointer over the screen, in client pixels: the image menu tracks it, and at the
    // edges of a panorama the view scrolls. The screen's buttons hand it their moves in
    // the edge zones too.
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    // Neither clicks on words, nor the pointer's shape, nor the keyboard shortcuts of a
    // place run on a world screen.
    void OnLButtonUp(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    // The scroll loops: 10 pixels every 50 ms until a click or the pointer moving inward.
    void ScrollLeft();
    void ScrollRight();

    // Draws that range of the panorama (or of its copy with the buttons) on the current
    // drawing target, the view's left edge at the target's left.
    void DrawPanorama(int left, int top, int right, int bottom, bool fromCopy);
    // Both into 0 .. panorama width - 1.
    void WrapView(int* left, int* right);
    // The view from that panorama column on (wrapped), as a scroll leaves it.
    void SetViewLeft(int left);
    void MoveButtons(int dx, int dy);
    void MoveBackgroundAnimations(int dx, int dy);
    void DrawButtons();

    // The size the home screen lays its view out for; the display's until start-up sets it.
    static void SetViewSize(int width, int height);
    static int GetViewWidth();
    static int GetViewHeight();

    // The edge zones: 100 design units wide, the left one 500 design units high.
    static CPoint GetEdgeZone();
    // Whether this screen scrolls: a world with a panorama wider than the view.
    bool CanScroll() const;

    CDirectDrawSurface* GetPanorama() const { return m_panorama; }
    CDirectDrawSurface* GetPanoramaCopy() const { return m_panoramaCopy; }
    int GetPanoramaWidth() const { return m_panoramaWidth; }
    int GetPanoramaHeight() const { return m_panoramaHeight; }
    int GetViewLeft() const { return m_viewLeft; }
    int GetViewRight() const { return m_viewRight; }

private:
    // direction -1 scrolls left, 1 right.
    void Scroll(int direction);
    // Draws the buttons and the background animations into the copy, where they stand.
    void PrepareCopy();

    CDirectDrawSurface* m_panorama;
    CDirectDrawSurface* m_panoramaCopy;
    int m_panoramaWidth;
    int m_panoramaHeight;
    int m_viewLeft;
    int m_viewRight;
    int m_viewTop;
    int m_viewBottom;
    bool m_copyPrepared;

    static int s_viewWidth;
    static int s_viewHeight;
};
