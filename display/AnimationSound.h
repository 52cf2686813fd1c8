// The sounds that display objects start: an animation's own sound, the bomb's bang, the
// buttons' hover and click sounds, the menu's sliding sounds, the typing field's answers.
// The sound registry sits above the display engine, so start-up hands its three effect
// functions over; until it does, these sounds stay silent.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

// The forms of the registry's PlaySoundEffect (the effect's id, -1 when nothing plays),
// StopSoundEffect and PlayFeedbackSound (kind 0 a reproach, 1 a praise).
typedef int (*PFN_PLAYSOUNDEFFECT)(CString name, BOOL loop, int volumeLevel);
typedef void (*PFN_STOPSOUNDEFFECT)(int id);
typedef int (*PFN_PLAYFEEDBACKSOUND)(int kind, BOOL loop);

// Null silences that kind of sound again.
void SetDisplaySoundPlayer(PFN_PLAYSOUNDEFFECT player);
void SetDisplaySoundStopper(PFN_STOPSOUNDEFFECT stopper);
void SetDisplayFeedbackPlayer(PFN_PLAYFEEDBACKSOUND player);
// What start-up installed, so that a test of the program's entry can see each is set.
PFN_PLAYSOUNDEFFECT GetDisplaySoundPlayer();
PFN_STOPSOUNDEFFECT GetDisplaySoundStopper();
PFN_PLAYFEEDBACKSOUND GetDisplayFeedbackPlayer();

int PlayDisplaySoundEffect(CString name, BOOL loop, int volumeLevel);
void StopDisplaySoundEffect(int id);
int PlayDisplayFeedbackSound(int kind, BOOL loop);
