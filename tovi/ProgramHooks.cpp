#include "tovi/ProgramHooks.h"

#include "app/Screen.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "display/AnimationSound.h"
#include "display/Cursor.h"
#include "display/ImageButton.h"
#include "media/SoundChannels.h"

#if TOVI_HAVE_SCREENS
#include "screens/NavigationScreens.h"
#endif
#if TOVI_HAVE_ACTIVITIES
#include "activities/ActivityScreens.h"
#endif
#if TOVI_HAVE_GAMES
#include "games/GameScreens.h"
#endif

namespace {

// The avatar of the child now identified.
void GetChildAvatar(BYTE* body, BYTE* head, BYTE* accessory)
{
    const CChildProfile child = g_history.GetChild();
    *body = child.m_body;
    *head = child.m_head;
    *accessory = child.m_accessory;
}

}  // namespace

void InstallProgramHooks()
{
#if TOVI_HAVE_SCREENS
    RegisterNavigationScreens();
#endif
#if TOVI_HAVE_ACTIVITIES
    RegisterActivityScreens();
#endif
#if TOVI_HAVE_GAMES
    RegisterGameScreens();
#endif

    SetDisplaySoundPlayer(&PlaySoundEffect);
    SetDisplaySoundStopper(&StopSoundEffect);
    SetDisplayFeedbackPlayer(&PlayFeedbackSound);
    SetButtonStateHandler(&ShowImageButtonState);
    CCursor::SetAvatarSource(&GetChildAvatar);
    InstallMascotScreenHooks();
}
