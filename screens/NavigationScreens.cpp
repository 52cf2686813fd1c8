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

// A screen made from (owner, kind, name); the fourth text is not used.
template <class T>
CScreen* Make(CScreen* owner, int kind, CString name, CString text)
{
    (void)text;
    return new T(owner, kind, name);
}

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
    RegisterScreenClass("introduction", &Make<CIntroduction>);
    RegisterScreenClass("identification", &Make<CIdentification>);
    RegisterScreenClass("home", &Make<CHome>);
    RegisterScreenClass("Credits", &MakeCredits);
    RegisterScreenClass("exercise", &Make<CExerciseMenu>);
    RegisterScreenClass("summary", &Make<CSummary>);
    // The gauge loads itself as it is built.
    RegisterScreenClass("Jauge", &Make<CJauge>);

    ScreenClassHooks hooks = {};
    hooks.makeQuitWindow = &MakeQuitWindow;
    hooks.showQuitWindow = &ShowQuitWindow;
    hooks.setCreditsMode = &SetCreditsMode;
    hooks.getIntroductionState = &GetIntroductionState;
    hooks.setHomeViewSize = &CHome::SetViewSize;
    SetScreenClassHooks(&hooks);
}
