// CSpotTheDifferences: two copies of one window on a large picture of the place, side by
// side; the right one carries patches over some objects, and the child clicks them. In the
// Home and World the right picture is dark and a light spot follows the pointer over it.
// SpotTheDifferences.cpp loads the screen, SpotTheDifferencesDraw.cpp draws the pictures,
// the markers and the spot, SpotTheDifferencesPlay.cpp plays a series.
#pragma once

#include <memory>
#include <vector>

#include "display/Image.h"
#include "display/ImageButton.h"
#include "games/GameScreen.h"
#include "games/PictureEffects.h"
#include "games/RandomDraw.h"
#include "games/SpotTheDifferences/SpotRules.h"
#include "img/Bitmap.h"

class CSpotTheDifferences : public CGameScreen {
    DECLARE_DYNAMIC(CSpotTheDifferences)
public:
    CSpotTheDifferences(CScreen* owner, int kind, CString name);
    ~CSpotTheDifferences() override;

    BOOL Load() override;
    void NewRound() override;
    void DrawSpecific() override;
    void DrawScreen() override;
    void Pause() override;
    void Resume() override;
    void OnGameTimer() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    // Typed keys do nothing in this game.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    // For the tests.
    const std::vector<int>& GetDifferences() const { return m_differences; }
    const std::vector<CRect>& GetObjectRects() const { return m_objectRects; }
    CRect GetView() const { return m_view; }
    CRect GetLeftRect() const { return m_leftRect; }
    CRect GetRightRect() const { return m_rightRect; }
    CRect GetSpotRect() const { return m_spotRect; }
    int GetDifferencesPerSeries() const { return m_nPerSeries; }
    CImageButton* GetRobotButton() { return &m_robotButton; }
    // The screen point at the centre of a difference on the right picture.
    CPoint DifferenceCentre(int index) const;
    BOOL IsSeriesComplete() const { return m_differences.empty() ? TRUE : FALSE; }

protected:
    void OnTimeUp() override;
    // Home and the World show no countdown cursor: nothing explodes.
    void ShowTimeUpBang() override;

private:
    BOOL LoadPictures();
    BOOL LoadObjects();
    void NewSeries();

    // SpotTheDifferencesDraw.cpp
    void DrawPictures(CDirectDrawSurface* target);
    CRect ToPanelRect(CRect objectRect) const;
    void ShowMarkers(int count, bool restorePanel, bool announce);
    void ShowSpot(const CPoint* point, bool show);
    void Darken();
    void LightWholePicture();
    // The difference mended on the right picture and shown; darkened again when asked.
    void Repair(int index, bool darken);
    void SetSpotPicture(const ImgBitmap& picture);

    // SpotTheDifferencesPlay.cpp
    void FindDifference(int index, CPoint point);
    void SayObject(int index, CImageButton* button);
    bool IsDark() const { return m_nWorld != 2; }

    ImgBitmap m_gamePicture;
    CRect m_view;
    CRect m_leftRect;
    CRect m_rightRect;
    CRect m_pointerZone;
    CRandomDraw<int> m_seedDraw;
    std::vector<CString> m_objectNames;
    std::vector<CRect> m_objectRects;
    std::vector<int> m_differences;
    std::vector<int> m_previousDifferences;
    std::vector<std::unique_ptr<ImgBitmap>> m_patches;
    CImageButton m_robotButton;
    CAlphaMask m_spotMask;
    std::unique_ptr<CDirectDrawSurface> m_pBrightCopy;
    std::unique_ptr<CImage> m_pLitBackground;
    // The spot as read, and at its current size.
    ImgBitmap m_spotOriginal;
    ImgBitmap m_spotPicture;
    CRect m_spotFullSize;
    CRect m_spotRect;
    CRect m_markerPanel;
    std::vector<std::unique_ptr<CImage>> m_markers;
    std::vector<CPoint> m_markerPositions;
    int m_nPerSeries;
    CImage m_magicPicture;
    CImage m_lightPicture;
    bool m_bClickInProgress;
    // The profile's LEVEL (positions and sizes) and the world (pictures and effects).
    int m_nLook;
    int m_nWorld;
};
