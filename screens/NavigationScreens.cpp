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

CScreen* MakeIntroduction(CScreen* owner, int kind, CString name, CString text)
{
    (void)text;
    return new CIntroduction(owner, kind, name);
}

CScreen* MakeIdentification(CScreen* owner, int kind, CString name, CString text)
{
    (void)text;
    return new CIdentification(owner, kind, name);
}

// The fourth text is the video's path.
CScreen* MakeCredits(CScreen* owner, int kind, CString name, CString text)
{
    return new CCredits(owner, kind, name, text);
}

CScreen* MakeHome(CScreen* owner, int kind, CString name, CString text)
{
    (void)text;
    return new CHome(owner, kind, name);
}

CScreen* MakeExerciseMenu(CScreen* owner, int kind, CString name, CString text)
{
    (void)text;
    return new CExerciseMenu(owner, kind, name);
}

CScreen* MakeSummary(CScreen* owner, int kind, CString name, CString text)
{
    (void)text;
    return new CSummary(owner, kind, name);
}

// The gauge loads itself as it is built.
CScreen* MakeJauge(CScreen* owner, int kind, CString name, CString text)
{
    (void)text;
    return new CJauge(owner, kind, name);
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
    RegisterScreenClass("introduction", &MakeIntroduction);
    RegisterScreenClass("identification", &MakeIdentification);
    RegisterScreenClass("home", &MakeHome);
    RegisterScreenClass("Credits", &MakeCredits);
    RegisterScreenClass("exercise", &MakeExerciseMenu);
    RegisterScreenClass("summary", &MakeSummary);
    RegisterScreenClass("Jauge", &MakeJauge);

    ScreenClassHooks hooks = {};
    hooks.makeQuitWindow = &MakeQuitWindow;
    hooks.showQuitWindow = &ShowQuitWindow;
    hooks.setCreditsMode = &SetCreditsMode;
    hooks.getIntroductionState = &GetIntroductionState;
    hooks.setHomeViewSize = &CHome::SetViewSize;
    SetScreenClassHooks(&hooks);
}
