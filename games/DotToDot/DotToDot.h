// CDotToDot: the join-the-dots game. A word's outline is shown as labelled dots that the
// child clicks in the order of their labels; distractor dots with labels outside the run
// count as mistakes. DotToDot.cpp loads the screen, DotToDotRound.cpp builds a round,
// DotToDotDrawing.cpp draws it and DotToDotPlay.cpp plays it.
#pragma once

#include <memory>
#include <vector>

#include "display/Image.h"
#include "display/ImageButton.h"
#include "games/DotToDot/DotToDotData.h"
#include "games/DotToDot/DotToDotRules.h"
#include "games/GameScreen.h"
#include "games/RandomDraw.h"

class CSyntheseNumber;

class CDotToDot : public CGameScreen {
    DECLARE_DYNAMIC(CDotToDot)
public:
    CDotToDot(CScreen* owner, int kind, CString name);
    ~CDotToDot() override;

    BOOL Load() override;
    void NewRound() override;
    void DrawSpecific() override;
    void DrawScreen() override;
    void Pause() override;
    void Resume() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Typed keys do nothing in this game.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    // For the tests: the round as built.
    const std::vector<int>& GetLabels() const { return m_labels; }
    const std::vector<int>& GetDistractorLabels() const { return m_distractorLabels; }
    int GetDotCount() const { return int(m_dots.size()); }
    int GetNextDot() const { return m_nNextDot; }
    int GetSeries() const { return m_nSeries; }
    CString GetPicture() const { return m_strPicture; }
    CImageButton* GetDotButton(int i) const { return m_dotButtons[size_t(i)].get(); }
    CImageButton* GetDistractorButton(int i) const { return m_distractorButtons[size_t(i)].get(); }
    int GetDistractorButtonCount() const { return int(m_distractorButtons.size()); }
    CString GetLabelText(int value) const;

protected:
    void FinishTimeUp() override;

private:
    enum DotState { kNormal = 0, kPointed = 1, kJoined = 2 };

    BOOL ReadDescription();
    BOOL ListPictures();
    void MakeButtons();

    void DrawAllDots();
    void DrawDot(int index, DotState state, BOOL isDot, BOOL deferred);
    void DrawTrack();
    void DrawTrackMarker(int slot);
    void DrawNextLabelPanel();
    void ShowBackBuffer();
    BOOL IsComplete() const { return m_nNextDot >= int(m_dots.size()); }

    void JoinDot();
    // The next dot joined into the back buffer: track, dots, marker.
    void AdvanceJoin();
    // The label the game says once a dot is joined (0 when none).
    BOOL ValueToSay(int& value) const;
    void SayLabel(int value, CImageButton* button);
    void SayLetter(int n, CImageButton* button);
    void SayWord(const CString& picture);
    void ShowCompletePicture();
    void EndGame();

    CRect PanelRect() const;

    ShuffleBag<CString> m_familyBag;
    CArray<CString, CString> m_pictureNames;
    DotOutline m_outline;
    std::vector<CPoint> m_distractorPositions;
    std::vector<std::pair<WORD, BYTE>> m_dots;
    std::vector<int> m_dotDecorations;
    std::vector<int> m_labels;
    std::vector<int> m_distractorLabels;
    std::vector<std::unique_ptr<CImageButton>> m_dotButtons;
    std::vector<std::unique_ptr<CImageButton>> m_distractorButtons;
    CRect m_drawingArea;
    CImageButton m_robotButton;
    int m_nNextDot;
    int m_nSeries;
    int m_nActiveCD;
    int m_nFirst;
    int m_nLast;
    int m_nMaxDots;
    int m_nMaxStep;
    std::vector<int> m_series;
    CString m_strFamily;
    CString m_strPicture;
    CString m_strPreviousPicture;
    CImage m_dotPicture;
    CImage m_hoverPicture;
    CImage m_joinedPicture;
    CImage m_trackMarker;
    std::unique_ptr<CImage> m_pFamilyPicture;
    CImageButton m_familyButton;
    CPoint m_trackPositions[kDotToDotTrackSlots];
    CRect m_trackArea;
    CPoint m_familyAt;
    std::unique_ptr<CSyntheseNumber> m_pNumberSpeaker;
    // The profile's LEVEL, 1..3: positions, sizes and pictures.
    int m_nLook;
};
