#include "app/services/Globals.h"

namespace {

int s_currentWorld = 1;
int s_maximumAmplitude = 70;
CString s_localLanguage;

}  // namespace

void SetCurrentWorld(int world)
{
    s_currentWorld = world;
}

int GetCurrentWorld()
{
    return s_currentWorld;
}

void SetMaximumAmplitude(int percent)
{
    s_maximumAmplitude = percent;
}

int GetMaximumAmplitude()
{
    return s_maximumAmplitude;
}

void SetLocalLanguage(const CString& code)
{
    s_localLanguage = code;
}

CString GetLocalLanguage()
{
    return s_localLanguage;
}
