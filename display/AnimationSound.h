// The sounds that display objects start: an animation's own sound, the bomb's bang. The
// sound registry sits above the display engine, so start-up hands its effect player
// over; until it does, these sounds stay silent.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

// The form of the registry's PlaySoundEffect: the effect's id, -1 when nothing plays.
typedef int (*PFN_PLAYSOUNDEFFECT)(CString name, BOOL loop, int volumeLevel);

// Null silences the display's sounds again.
void SetDisplaySoundPlayer(PFN_PLAYSOUNDEFFECT player);
int PlayDisplaySoundEffect(CString name, BOOL loop, int volumeLevel);
