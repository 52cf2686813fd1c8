// CJauge: the score gauge every game shows at the end of a round. A framed window over
// the blurred game screen in which the world's figure grows step by step to the score
// (1..10), followed by a graded sound. Its button closes it, the mascot comments on the
// score and the game starts its next round. The gauge only shows the score: the game
// records it.
//
// It is a screen of kind 13 of its own, which the framework builds for every game screen
// while loading it; the game screen is its owner.
#pragma once

#include "app/Screen.h"

class CAnimation;
class CAnimationButton;
class CDirectDrawSurface;
class CImage;

// The height step and the grade of growth step i (0..9).
int GetJaugeHeight(int step);
int GetJaugeGrade(int step);
// The sound of a grade 1..6 ("JaugeBad" .. "JaugeExcellent"); empty otherwise.
const char* GetJaugeGradeSound(int grade);
// How many squirrel frames play after the last step n (World).
int GetJaugeSquirrelFrames(int lastStep);

class CJauge : public CScreen {
    DECLARE_DYNAMIC(CJauge)
public:
    CJauge(CScreen* game, int kind, CString name);
    ~CJauge() override;

    // Shows the gauge for a score and returns when the growth is over and the grade sound
    // has started; the gauge stays until it is clicked.
    void ShowScore(int score);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Show() override;

    BOOL IsShown() const { return m_pSavedScreen != nullptr; }
    int GetScore() const { return m_score; }
    CAnimationButton* GetNextButton() const { return m_pNextButton; }
    CRect GetWindowRect() const { return m_windowRect; }
    CAnimation* GetEndingAnimation() const { return m_pEndingAnimation; }

protected:
    // The figure pictures of the current world, made again for every score.
    void OpenFigure();
    void DeleteFigure();
    void GrowHome(int steps);
    void GrowCity(int steps);
    void GrowWorld(int steps);
    // World: the squirrel's frames after the growth, and for grade 6 the bird's last pose.
    void ShowSquirrel(int steps);
    // A picture of the Common area's images.
    static CString CommonImage(const char* name);

    CImage* m_pWindow;
    CImage* m_pBody;
    CImage* m_pFace;
    CImage* m_pExtra;
    CRect m_windowRect;
    CAnimationButton* m_pNextButton;
    CScreen* m_pGameScreen;
    CDirectDrawSurface* m_pSavedScreen;
    int m_score;
    CAnimation* m_pEndingAnimation;
};
