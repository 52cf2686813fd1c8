// CStoryBoard: the story-board game. A board is a story of three to five pictures, each
// with the teacher's sentence; the scene offers them mixed with pictures lent by two other
// stories (the pawns), and the child picks the story's pictures into its slots: in story
// order at game levels 1 and 3 (where each is said back too), the one the robot names at
// game level 2. Home shows a caterpillar eating leaves, the City a shooter and balls, the
// World a pistol and bags.
//
// StoryBoard.cpp loads the game and builds a board (StoryBoardContent.* reads the boards
// and draws the pawns), StoryBoardPlay.cpp plays (pointing, picks, the spoken answer, the
// end of a board, the countdown), StoryBoardScenes.cpp draws the three scenes and their
// animations.
#pragma once

#include <memory>
#include <vector>

#include "display/Animation.h"
#include "display/Image.h"
#include "display/ImageButton.h"
#include "games/GameScreen.h"
#include "games/StoryBoard/StoryBoardContent.h"

class CStoryBoard : public CGameScreen {
    DECLARE_DYNAMIC(CStoryBoard)
public:
    CStoryBoard(CScreen* owner, int kind, CString name);
    ~CStoryBoard() override;

    BOOL Load() override;
    void NewRound() override;
    void DrawSpecific() override;
    void DrawScreen() override;
    void Pause() override;
    void Resume() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Typed keys do nothing in this game.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    // What the tests look at.
    const std::vector<CStoryBoardRecord>& GetBoards() const { return m_boards; }
    const std::vector<CStoryBoardPawn>& GetPawns() const { return m_pawns; }
    const StoryBoardChoice& GetChoice() const { return m_choice; }
    const std::vector<int>& GetPlaced() const { return m_placed; }
    int GetPictureCount() const { return m_nPictures; }
    int GetExpected() const { return m_nExpected; }
    CImageButton* GetPawnButton(int i) const { return m_pawnButtons[size_t(i)].get(); }
    CImageButton& GetRobotButton() { return m_robotButton; }
    BOOL IsPawnPlaced(int i) const { return m_pawnPlaced[size_t(i)] ? TRUE : FALSE; }
    BOOL IsComplete() const { return int(m_placed.size()) == m_nPictures ? TRUE : FALSE; }
    // The pawn of the story's picture k, -1 when none.
    int FindStoryPawn(int k) const;

protected:
    void FinishTimeUp() override;

private:
    BOOL LoadStoryBoards();
    BOOL LoadScene();
    void NewBoard();
    void BuildPictures();
    void BuildPawnButtons();

    // Play (StoryBoardPlay.cpp).
    void StartBoard();
    void OnPawnEntered(int i);
    void OnPawnLeft(int i);
    void OnPawnPicked(int i);
    void RightPick(int i);
    void WrongPick(int i);
    void SayAnswer(int i);
    void ChooseNextExpected();
    void SayExpected();
    void CompleteBoard();
    BOOL IsPlaced(int picture) const;

    // Scenes (StoryBoardScenes.cpp).
    void DrawPawn(int i, CPoint p, BOOL highlighted);
    void DrawBags();
    // Pawn i again at its place; pointed at, the head is drawn over the second leaf.
    void RedrawPawn(int i, BOOL highlighted, BOOL withHead);
    void ShowHead(int frame);
    void FlyLeaf(int i);
    void ShootBall(int i);
    void Eat();
    void FirePistol();
    void ShowPlaced(int picture);
    void PlayStory();
    CImage* PawnFrame(int i);
    // The caterpillar with its placed pictures (filled -1), or with its first filled + 1
    // segments full while the story is told.
    void DrawCaterpillar(int filled);
    // The whole back buffer shown on the screen.
    static void ShowAll();

    CString m_strPlace;
    std::vector<CStoryBoardRecord> m_boards;
    int m_nLastBoard;
    int m_nPictures;
    StoryBoardChoice m_choice;
    std::vector<CStoryBoardPawn> m_pawns;
    std::vector<BYTE> m_pawnPlaced;
    std::vector<int> m_placed;
    int m_nExpected;
    // The expected picture is chosen once a board, at its first full drawing.
    BOOL m_bBoardStarted;
    BOOL m_bFirstSlot;
    int m_nWorld;

    CImageButton m_robotButton;
    std::vector<std::unique_ptr<CImage>> m_pawnPictures;
    std::vector<std::unique_ptr<CImage>> m_answerPictures;
    std::vector<std::unique_ptr<CImageButton>> m_pawnButtons;

    // Home: the caterpillar and its leaves.
    std::unique_ptr<CAnimation> m_pHead;
    CImage m_tail;
    std::vector<std::unique_ptr<CImage>> m_bodies;
    CImage m_leafTop;
    CImage m_leafBottom;
    std::vector<CPoint> m_slots;
    // City: the shooter, the shot ball and the balls.
    std::unique_ptr<CImage> m_pShooter;
    CImage m_shotBall;
    CImage m_ballTop;
    CImage m_ballBottom;
    // World: the bags and the pistol.
    std::vector<std::unique_ptr<CImage>> m_bags;
    std::unique_ptr<CAnimation> m_pPistol;
};
