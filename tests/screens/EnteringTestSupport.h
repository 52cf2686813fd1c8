// Shared by the tests of the introduction, identification, home and quit screens: the
// framework's headless screen fixture with the navigation screens in its table, the
// vertical blank taken at once, and what the navigator builds beyond them recorded.
#pragma once

#include <string>

#include "../app/ScreenTestSupport.h"
#include "app/ScreenTable.h"
#include "screens/NavigationScreens.h"
#include "screens/VerticalBlank.h"

namespace enteringtest {

using namespace screentest;

inline int& VerticalBlanks()
{
    static int count = 0;
    return count;
}

inline HRESULT CountVerticalBlank(DWORD flags)
{
    (void)flags;
    ++VerticalBlanks();
    return DD_OK;
}

inline const char kExerciseKey[] = "exercise";
inline const char kSummaryKey[] = "summary";
inline const char kPlaceKey[] = "place";

class EnteringTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterNavigationScreens();
        VerticalBlanks() = 0;
        SetVerticalBlankWait(&CountVerticalBlank);
        WriteCommonSounds();
    }

    void TearDown() override
    {
        SetVerticalBlankWait(nullptr);
        ScreenTest::TearDown();
    }

    // A key pressed and let go, as the keyboard delivers it.
    static void Press(int key)
    {
        DesktopInjectKey(key, TRUE);
        DesktopInjectKey(key, FALSE);
    }

    // A click at a screen point.
    static void Click(int x, int y)
    {
        DesktopInjectMouseMove(x, y);
        DesktopInjectMouseButton(VK_LBUTTON, TRUE);
        DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    }

    // The headless clock moved on and what became due handled.
    static void Advance(DWORD milliseconds)
    {
        HeadlessAdvanceClock(milliseconds);
        Pump();
    }
};

}  // namespace enteringtest
