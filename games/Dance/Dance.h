// CDance: one of two dancers shows a series of moves; the child repeats it by clicking the
// move buttons in order and, at the third game level, by saying each move's name.
// Dance.cpp loads the screen, DanceMovesPlay.cpp holds the moves, their buttons, animations
// and music, DanceRounds.cpp the rounds, speech and score.
#pragma once

#include <memory>
#include <vector>

#include "display/AniEcr.h"
#include "display/ImageButton.h"
#include "games/Dance/DanceMoves.h"
#include "games/GameScreen.h"

class CDance : public CGameScreen {
    DECLARE_DYNAMIC(CDance)
public:
    CDance(CScreen* owner, int kind, CString name);
    ~CDance() override;

    BOOL Load() override;
    void NewRound() override;
    void DrawSpecific() override;
    void DrawScreen() override;
    void Pause() override;
    void Resume() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Typed keys do nothing in this game.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    // An index past the last move gives an empty path.
    CString GetMoveAnimationPath(int move) const;
    const std::vector<int>& GetSeries() const { return m_series; }
    int GetPosition() const { return m_nPosition; }
    int GetMoveCount() const { return int(m_moves.moves.size()); }
    CImageButton* GetMoveButton(int move) const { return m_moveButtons[size_t(move)].get(); }
    CImageButton* GetRobotButton() { return &m_robotButton; }
    // One frame of a move: the part of the stage it changes, the background under it and
    // the frame over it, presented. 'scaled' is a display-size sheet for frames of another
    // size, null for frames of the display's.
    void DrawMoveFrame(AniEcr& animation, ImgBitmap* scaled, CPoint origin, const CRect& stage);
    // Where the dancer's frames go on the screen, and the part of a frame that is the stage.
    CPoint GetMoveOrigin() const;
    CRect GetMoveStage() const;

protected:
    void OnTimeUp() override;
    void FinishTimeUp() override;

private:
    void MakeMoves();
    void LoadSeriesAnimations();
    std::unique_ptr<AniEcr> LoadAnimation(const CString& path);
    void PlaySeries(bool withEntrance, bool fromStart);
    void PlayMoveAnimation(int position, bool entrance, bool exit);
    void ShowMovePressed(int move, BOOL pressed);
    bool IsSequenceDone() const { return m_nPosition >= int(m_series.size()); }
    void EndGame();

    DanceMoveSet m_moves;
    std::vector<CString> m_speechPaths;
    std::vector<std::unique_ptr<CImageButton>> m_moveButtons;
    std::vector<int> m_series;
    // One animation per distinct move of the series; positions share them.
    std::vector<std::unique_ptr<AniEcr>> m_loadedAnimations;
    std::vector<AniEcr*> m_seriesAnimations;
    std::unique_ptr<AniEcr> m_pEntrance;
    std::unique_ptr<AniEcr> m_pExit;
    int m_nPosition;
    int m_nMoveSet;
    CImageButton m_robotButton;
    CImageButton m_playButton;
    BOOL m_bHasPlayButton;
    CString m_strAccent;
};
