// CExerciseMenu: the screen from which the child picks a game of its world. Over the
// screen's ordinary content the ball-throw component carries the games' icons on two
// moving shelves; a ball that lands on an open game's icon starts that game. Lower-case
// letters are shortcuts to the fifteen games.
#pragma once

#include "app/Screen.h"
#include "display/Image.h"
#include "platform/mfc/Array.h"
#include "screens/BallThrow.h"

// The games of the current world, in menu order (the order of the icons); empty for a
// world outside 1..3.
void FillExerciseList(CStringArray& exercises);

class CExerciseMenu : public CScreen {
    DECLARE_DYNAMIC(CExerciseMenu)
public:
    CExerciseMenu(CScreen* parent, int kind, CString name);
    ~CExerciseMenu() override;

    BOOL Load() override;
    BOOL UnloadSpecific() override;
    void StopAll(int unused) override;
    BOOL StartTimers(int unused) override;
    void DrawScreen() override;

    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    const CStringArray& GetExercises() const { return m_exercises; }
    CBallThrow& GetBallThrow() { return m_ballThrow; }

protected:
    CBallThrow m_ballThrow;
    CImage m_foreground;
    CStringArray m_exercises;
    // The component is set up by the first full drawing only; later ones only redraw.
    bool m_setUp;
};
