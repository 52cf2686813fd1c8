#include "app/ToviAccess.h"

#include "app/Tovi.h"
#include "app/services/Globals.h"
#include "platform/mfc/WinApp.h"

namespace {

// The disc in use while no application object keeps it.
int s_discInUse = 1;

}  // namespace

CTovi* GetTovi()
{
    return dynamic_cast<CTovi*>(AfxGetApp());
}

int GetDiscInUse()
{
    CTovi* tovi = GetTovi();
    return tovi ? tovi->GetCurrentCD() : s_discInUse;
}

void SetDiscInUse(int disc)
{
    if (CTovi* tovi = GetTovi())
        tovi->SetCurrentCD(disc);
    else
        s_discInUse = disc;
}

CString GetLocation()
{
    CTovi* tovi = GetTovi();
    return tovi ? tovi->GetLoc() : GetLocalLanguage();
}
