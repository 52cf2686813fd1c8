#include "screens/NavigationScreens.h"

#include "app/ScreenTable.h"
#include "screens/Credits.h"
#include "screens/ExerciseMenu.h"
#include "screens/Exit.h"
#include "screens/Home.h"
#include "screens/Identification.h"
#include "screens/Introduction.h"
#include "screens/Jauge.h"
#include "screens/Summary.h"

namespace {

// The fourth text is the video's path.
CScreen* MakeCredits(CScreen* owner, int kind, CString name, CString text)
{
    return new CCredits(owner, kind, name, text);
}

CWnd* MakeQuitWindow(CScreen* parent)
{
    return new CExit(parent);
}

void ShowQuitWindow(CWnd* window)
{
    if (CExit* quit = dynamic_cast<CExit*>(window))
        quit->Show();
}

void SetCreditsMode(CScreen* screen, int mode)
{
    if (CIntroduction* introduction = dynamic_cast<CIntroduction*>(screen))
        introduction->SetCreditsMode(mode ? TRUE : FALSE);
}

int GetIntroductionState(CScreen* screen)
{
    CIntroduction* introduction = dynamic_cast<CIntroduction*>(screen);
    return introduction ? introduction->IsPlaying() : 0;
}

}  // namespace

void RegisterNavigationScreens()
{
    RegisterScreenClass("introduction", &MakeScreenOf<CIntroduction>);
    RegisterScreenClass("identification", &MakeScreenOf<CIdentification>);
    RegisterScreenClass("home", &MakeScreenOf<CHome>);
    RegisterScreenClass("Credits", &MakeCredits);
    RegisterScreenClass("exercise", &MakeScreenOf<CExerciseMenu>);
    RegisterScreenClass("summary", &MakeScreenOf<CSummary>);
    // The gauge loads itself as it is built.
    RegisterScreenClass("Jauge", &MakeScreenOf<CJauge>);

    ScreenClassHooks hooks = {};
    hooks.makeQuitWindow = &MakeQuitWindow;
    hooks.showQuitWindow = &ShowQuitWindow;
    hooks.setCreditsMode = &SetCreditsMode;
    hooks.getIntroductionState = &GetIntroductionState;
    hooks.setHomeViewSize = &CHome::SetViewSize;
    SetScreenClassHooks(&hooks);
}
