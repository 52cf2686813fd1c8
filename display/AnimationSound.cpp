#include "display/AnimationSound.h"

namespace {

PFN_PLAYSOUNDEFFECT s_player = nullptr;
PFN_STOPSOUNDEFFECT s_stopper = nullptr;
PFN_PLAYFEEDBACKSOUND s_feedback = nullptr;

}  // namespace

void SetDisplaySoundPlayer(PFN_PLAYSOUNDEFFECT player)
{
    s_player = player;
}

void SetDisplaySoundStopper(PFN_STOPSOUNDEFFECT stopper)
{
    s_stopper = stopper;
}

void SetDisplayFeedbackPlayer(PFN_PLAYFEEDBACKSOUND player)
{
    s_feedback = player;
}

PFN_PLAYSOUNDEFFECT GetDisplaySoundPlayer()
{
    return s_player;
}

PFN_STOPSOUNDEFFECT GetDisplaySoundStopper()
{
    return s_stopper;
}

PFN_PLAYFEEDBACKSOUND GetDisplayFeedbackPlayer()
{
    return s_feedback;
}

int PlayDisplaySoundEffect(CString name, BOOL loop, int volumeLevel)
{
    return s_player ? s_player(name, loop, volumeLevel) : -1;
}

void StopDisplaySoundEffect(int id)
{
    if (s_stopper)
        s_stopper(id);
}

int PlayDisplayFeedbackSound(int kind, BOOL loop)
{
    return s_feedback ? s_feedback(kind, loop) : -1;
}
