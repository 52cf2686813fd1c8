#include "app/Globals.h"

namespace {

int s_currentWorld = 1;
int s_maximumAmplitude = 70;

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
