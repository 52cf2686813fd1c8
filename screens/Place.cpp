#include "screens/Place.h"

IMPLEMENT_DYNAMIC(CPlace, CScreen)

CPlace::CPlace(CScreen* parent, int kind, CString name) : CScreen(parent, kind, name, "")
{
    m_transition = 2;
}

BOOL CPlace::Load()
{
    return TRUE;
}

BOOL CPlace::UnloadSpecific()
{
    return TRUE;
}

void CPlace::DrawSpecific()
{
}
