// CBrokenWords: words broken into parts ride on wagons; the child drives each wagon over
// the track, throwing switches, into the track of its word, the parts of a word in their
// order. Loading and the fixed layout (BrokenWords.cpp), the track's drawing and timers
// (BrokenWordsTrack.cpp), rounds, commands, speech and score (BrokenWordsRounds.cpp); the
// wagons' rules are CWagonTrack's.
#pragma once

#include <memory>
#include <vector>

#include "games/BrokenWords/BrokenWordsDescription.h"
#include "games/BrokenWords/WagonTrack.h"
#include "games/GameScreen.h"
#include "games/RandomDraw.h"
#include "display/ImageButton.h"

class CAnimation;

class CBrokenWords : public CGameScreen, private IWagonStepEvents {
    DECLARE_DYNAMIC(CBrokenWords)
public:
    CBrokenWords(CScreen* owner, int kind, CString name);
    ~CBrokenWords() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL Load() override;
    void DrawSpecific() override;
    void StopAll(int unused) override;
    BOOL StartTimers(int unused) override;
    void StartRound() override;
    void DrawScreen() override;
    void Resume() override;
    void Pause() override;
    void NewRound() override;
    void OnTimer(UINT_PTR id) override;
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    BOOL ReadDescription();
    // One step of the selected wagon and what it leads to.
    void StepWagon();
    BOOL AreAllWordsDone() const { return m_track.AreAllWordsDone(); }

    // The drawing operations; with redraw they draw into the back buffer and show what
    // changed, else into the surface selected now.
    void SetSwitch(int index, int mode, BOOL redraw);
    void SetBarrier(int word, int state, BOOL sound, BOOL redraw);
    void DrawWordLabel(int word, BOOL redraw);
    void WritePartOnWagon(int sprite, int part);
    // target -1: back to its parking place; 0: off the track.
    void ParkWagon(int wagon, int target);
    void ShowWordTrain(int word, BOOL final);
    void RedrawMovingWagon();

    CString GetPartText(int part) const;
    CString GetPartPhonetics(int part) const;
    CString GetPartSpeechPath(int part) const;
    // The word of the round and the index of the part within it.
    const BrokenWord* GetWordOfPart(int part, int* index) const;

    // Which part of the word each character of its label shows: characters that are in
    // no part (a blank, a hyphen) take the part that follows them.
    static std::vector<int> GetLabelParts(const CString& name, const std::vector<CString>& parts);
    // The font sizes of the labels and of the texts on wagons and trains.
    static int GetLabelFontSize(int courseLevel, int screenWidth);
    static int GetWagonFontSize(int courseLevel);
    static int GetTrainFontSize(int courseLevel);

    // Members, as the game's own rules know them.
    std::vector<std::unique_ptr<WordGroup>> m_groups;
    ShuffleBag<WordGroup*> m_groupBag;
    WordGroup* m_pCurrentGroup;
    std::vector<BrokenWord*> m_roundWords;
    std::vector<int> m_partSegments;
    std::vector<int> m_wagonParts;
    CWagonTrack m_track;
    std::vector<std::unique_ptr<CImage>> m_switchImages;
    std::vector<std::unique_ptr<CImageButton>> m_switchButtons;
    std::vector<std::unique_ptr<CImage>> m_switchButtonImages;
    int m_nSwitchKind[kTrackSwitchCount];
    int m_nSwitchFrames[kTrackSwitchCount];
    std::vector<std::unique_ptr<CImage>> m_barrierImages;
    std::vector<std::unique_ptr<CImage>> m_wagonSprites;
    std::vector<std::unique_ptr<CImageButton>> m_wagonButtons;
    std::vector<std::unique_ptr<CImageButton>> m_robotButtons;
    // Wagons the time-out took off the track: a repaint leaves them out.
    std::vector<int> m_wagonOffTrack;
    // The City's decoration animations, also in the screen's list that steps them.
    std::vector<CAnimation*> m_decorations;
    CImage m_treeImage;
    CImageButton m_forwardButton;
    CImageButton m_backwardButton;
    CImageButton m_stopButton;
    std::vector<CRect> m_wordRects;
    UINT m_nMoveTimer;
    int m_nAnimationCountdown;
    // The World's wagons float: their two frames alternate at every step.
    int m_nFloatFrame;

private:
    // IWagonStepEvents
    void OnEnterWordTrack(int word) override;
    void OnArrive(int wagon, int word) override;
    void OnWordComplete(int word) override;
    void OnWagonMoved() override;

    void FinishTimeUp() override;
    // The end of a game won by delivering every part.
    void EndByDelivery();
    void SelectWagon(int wagon);
    void DriveSelected(int direction);
    // Draws the group of the round and its three words; FALSE when none can be drawn.
    BOOL DrawRoundWords();
    WordGroup* DrawGroup();
    // Draws the tree (and at game level 3 the listening picture) again over a wagon on
    // segment 23 in the City; the rectangles it drew are added.
    void DrawOverTree(int wagon, std::vector<CRect>& shown);
    void KillMoveTimer();
    void ShowRects(const std::vector<CRect>& rects);
    CRect GetClippedRect(CImage* picture) const;
    int GetWorld() const;
};

// Segment 23 passes behind the City's tree.
enum { kTreeSegment = 23 };
