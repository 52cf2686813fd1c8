// CGameScreen: what every exercise game shares between CScreen and its own rules. The
// countdown and its time-up, the sub-level from the child's play count, the round's
// common steps, the recognition turns and the end-of-game report to the gauge and the
// child's progress. A game calls these helpers in its own order and overrides the
// hooks it needs.
//
// Levels: the game level is CScreen::m_level (set by LoadScreen and the level buttons),
// the sub-level CScreen::m_subLevel (1..3; the gauge reads it).
#pragma once

#include <functional>
#include <memory>

#include "app/Screen.h"
#include "games/RandomDraw.h"

class CIniReader;
class CJauge;
class CSyntheseNumber;

class CGameScreen : public CScreen {
    DECLARE_DYNAMIC(CGameScreen)
public:
    // timeUpAt: the time left at which the countdown ends the game; -1 ends it on the
    // tick after the one that showed 0.
    CGameScreen(CScreen* owner, int kind, CString name, int timeUpAt = -1);
    ~CGameScreen() override;

    // Commands are dropped while the game is busy (and, as in every screen, while the
    // pointer is hidden); the rest goes to CScreen.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The shared steps of a new round: timer off, busy, Pause, NewRound, a full repaint.
    // With the waiting cursor for games that show it meanwhile.
    void StartRound() override;
    // The sub-level from the play count of this game at this level in the current place;
    // with no place it stays as it is.
    void UpdateSubLevel() override;
    // CScreen's drawing, then the countdown when the round is timed.
    void DrawScreen() override;
    // One second of the countdown; nothing while busy.
    void OnGameTimer() override;

    // The game's own set-up of a round; the base one only resets the shared fields.
    virtual void NewRound();
    // 10 - mistakes before clamping, unless a game scores otherwise.
    virtual int GetRawScore();

    int GetExerciseId() const { return m_nExerciseId; }
    int GetMistakes() const { return m_nMistakes; }
    int GetGameTime() const { return m_nGameTime; }
    int GetTimeLeft() const { return m_nTimeLeft; }
    BOOL IsTimed() const { return m_bTimed; }
    BOOL IsBusy() const { return m_bBusy; }
    // Neither busy nor with the pointer hidden: a command now may act.
    BOOL TakesCommands() const;
    // The gauge LoadScreen made, when the table has one.
    CJauge* GetGauge() const;

    // The sub-level of a play count: 1 up to 2, 2 from 3 to 6, 3 from 7.
    static int SubLevelForPlayCount(int playCount);
    // trunc(10 x left / total): the mistakes for the share of a game left undone.
    static int UndoneShare(int left, int total);
    // 10 - mistakes within 1..10.
    static int ClampScore(int score);
    // The profile's LEVEL (1..3; the world without a program object), which picks the
    // games' pictures, sizes and positions.
    static int GetCourseLevel();
    // A number speaker in the teacher's voice, joining its pieces into the scratch file of
    // that name among the child's recordings (PCM, mono, 22,050 samples a second).
    static std::unique_ptr<CSyntheseNumber> MakeNumberSpeaker(const char* scratchFile);

protected:
    // The description file: Exercise\<name>\<name>.ini of the main content.
    CString GetDescriptionPath() const;
    // FALSE when the description file does not exist; GameTime of [Timer] when present.
    BOOL ReadGameTime(CIniReader& ini);
    // The draw emptied and filled with the families of the current place (those reported
    // done left out with skipDone); FALSE when the place has none.
    static BOOL FillFamilyDraw(CRandomDraw<CString>& draw, BOOL skipDone);
    // The listening picture: "Pero4Tete" of the Common area, four frames one per row.
    BOOL LoadListenImage(int x, int y);
    // The next button id, for buttons the game keeps in its own lists.
    WORD NextButtonId() { return WORD(++m_lastButtonId); }

    // NewRound's two shared halves: before the game chooses its content, and after.
    void ResetRound();
    void ArmCountdown();
    // The countdown cursor and the one-second timer, from the time left, when timed.
    void StartCountdown();
    // One second off the time left, unless the time is already up: a description's game
    // time can be anything down to the smallest number.
    void CountOneSecond();

    // The time-up: by default BeginTimeUp, Pause, a reproach, the game's own ending,
    // EndTimeUp. Games whose order differs override it and use the two halves.
    virtual void OnTimeUp();
    // What the game shows of what was missed, adding the undone share to its mistakes.
    virtual void FinishTimeUp();
    // Menu closed and disabled, StopAll(1), the game timer stopped, the bang, no pointer.
    void BeginTimeUp();
    // The bang of the time-up: by default the countdown cursor explodes.
    virtual void ShowTimeUpBang();
    // StartTimers(0), the report, the pointer back.
    void EndTimeUp();
    // A game played to its end, before its last picture: the countdown stopped with the
    // plain cursor, no pointer, StopAll(1), the menu disabled.
    void StopCompletedGame();

    // The score of the game to the gauge and, with a current place, the child's progress
    // under the game level.
    void ReportScore();

    // One spoken answer: TRUE only when the word was heard (a pass is a failure here).
    BOOL ListenOnce(CString word, CString* transcription);
    // Up to three turns until the word is heard; sayModel (may be empty) runs after the
    // second and the third failure. The game is busy meanwhile. Gives the failed turns
    // (3 when the word was never heard).
    int ListenUpToThreeTimes(CString word, CString* transcription, const std::function<void()>& sayModel);

    int m_nExerciseId;
    int m_nMistakes;
    int m_nGameTime;
    int m_nTimeLeft;
    BOOL m_bTimed;
    BOOL m_bBusy;
    // The time left that ends the game.
    int m_nTimeUpAt;
    // StartRound shows the waiting cursor while the round is set up.
    BOOL m_bAlarmWhileStarting;
};
