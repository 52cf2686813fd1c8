// CSummary: how far the child has come in each place of its world. The world's map of
// places, each place drawn with the frame of its level (0..5) from the child's marks in
// its exercises, lessons and karaoke, growing step by step when the screen is shown; the
// world's title at the top. Pointing at a place shows a tooltip with its text; a click
// says its name and opens its details: its lessons, exercises and karaoke, each with a
// gauge of the child's mark (SummaryDetails.cpp).
#pragma once

#include <vector>

#include "app/Screen.h"
#include "platform/mfc/String.h"

class CAnimation;
class CImage;
class CImageButton;

class CSummary : public CScreen {
    DECLARE_DYNAMIC(CSummary)
public:
    CSummary(CScreen* parent, int kind, CString name);
    ~CSummary() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL Load() override;
    void DrawSpecific() override;
    void StopAll(int unused) override;
    BOOL StartTimers(int unused) override;
    void DrawScreen() override;
    // Clicks and keys do nothing on this screen; its place buttons have their own windows.
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    // The current world's places, in the order of the map.
    static int GetPlaceCount();
    static CString GetPlaceName(int index);
    static int GetPlaceIndexByName(CString name);
    // The exercise at a position of a place's list (0 past its end), the icon frame of an
    // exercise in the world (-1 when the world has none), and the place's lessons.
    static int GetPlaceExercise(int position, CString place);
    static int GetExerciseIconFrame(int exerciseId);
    static int GetExerciseCount();
    static int GetLessonCount(CString place);
    static int GetLessonRecord(int lesson, CString place);
    // The gauge frame of a mark 1..10; -1 for anything else.
    int GetGaugeFrame(int mark) const;

    int ComputePlaceLevel(int index);
    void StartPlaceAnimations();
    void StopPlaceAnimations();
    void ShowPlaceDetails(int index);
    void LoadPlaceScores(int index);
    // Where the tooltip of a place is put (the grown rectangle), screen pixels.
    CRect GetTooltipRect(int index) const;

    BOOL IsOverview() const { return m_bOverview; }
    const std::vector<int>& GetPlaceLevels() const { return m_placeLevels; }
    const std::vector<CRect>& GetPlaceRects() const { return m_placeRects; }
    const std::vector<CImageButton*>& GetPlaceButtons() const { return m_placeButtons; }
    const std::vector<CString>& GetPlaceTexts() const { return m_placeTexts; }
    CString GetTitle() const { return m_title; }
    int GetKaraokeScore() const { return m_karaokeScore; }
    const std::vector<int>& GetLessonScores() const { return m_lessonScores; }
    const std::vector<int>& GetExerciseScores() const { return m_exerciseScores; }
    const std::vector<int>& GetExerciseIconFrames() const { return m_exerciseIconFrames; }
    const std::vector<CImage*>& GetLessonThumbnails() const { return m_lessonThumbnails; }

protected:
    void ShowTooltip(int index);
    void EraseTooltip();
    // Copies the rectangle of the background picture into the back buffer.
    void EraseFromBackground(const CRect& rect);
    // Writes a text centred on one line in a screen rectangle of the drawing target.
    void WriteText(const CString& text, const CRect& rect, int size, int style, COLORREF colour);
    // The map's title size and the tooltip's by the world and the display's width.
    static int GetTitleSize();
    static int GetTooltipSize();

    std::vector<CImage*> m_placeImages;
    std::vector<CAnimation*> m_placeAnimations;
    std::vector<CAnimation*> m_decorations;
    std::vector<CImageButton*> m_placeButtons;
    std::vector<CRect> m_placeRects;
    std::vector<CString> m_placeNames;
    CImage* m_pTooltip;
    CImage* m_pKaraokeIcon;
    CImage* m_pExerciseIcon;
    CImage* m_pVideoIcon;
    CImage* m_pMask;
    CImage* m_pExerciseIcons;
    CImage* m_pGauge;
    CString m_title;
    std::vector<CString> m_placeTexts;
    std::vector<int> m_placeLevels;
    int m_karaokeScore;
    std::vector<int> m_lessonScores;
    std::vector<int> m_exerciseScores;
    std::vector<int> m_exerciseIconFrames;
    std::vector<CImage*> m_lessonThumbnails;
    bool m_bOverview;
    int m_gaugeFrames[10];
    int m_rowOffsetA[5];
    int m_rowOffsetB[5];
};
