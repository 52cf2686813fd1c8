#include "display/AnimationSound.h"

namespace {

PFN_PLAYSOUNDEFFECT s_player = nullptr;

}  // namespace

void SetDisplaySoundPlayer(PFN_PLAYSOUNDEFFECT player)
{
    s_player = player;
}

int PlayDisplaySoundEffect(CString name, BOOL loop, int volumeLevel)
{
    return s_player ? s_player(name, loop, volumeLevel) : -1;
}
