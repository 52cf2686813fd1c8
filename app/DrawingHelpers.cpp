#include "app/DrawingHelpers.h"

#include <cstring>
#include <vector>

#include "app/services/DataPath.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Rect.h"
#include "display/Blur.h"
#include "display/DirectDraw.h"
#include "display/ImageTransparentIndex.h"
#include "display/Medium.h"
#include "media/SoundChannels.h"

namespace {

// The pixel radius of the blur behind prompts.
const float kBlurRadius = 4.0f;

void CopyScreenToBackBuffer(CDirectDrawSurface* primary, CDirectDrawSurface* back)
{
    CRect all(0, 0, GetScreenWidth(), GetScreenHeight());
    back->BltFast(0, 0, primary, &all, DDBLTFAST_WAIT);
}

}  // namespace

void DrawImageTransparentIndex(HDC hdc, const RECT* dest, ImgBitmap* bitmap, int sourceX, int sourceY, int index)
{
    DrawWithTransparentIndex(hdc, dest, bitmap, sourceX, sourceY, index);
}

void BlurScreen(bool withSound)
{
    CDirectDraw::CreateBackBuffer();
    CDirectDrawSurface* primary = GetPrimarySurface();
    CDirectDrawSurface* back = GetBackBuffer();
    if (!primary || !back)
        return;
    CopyScreenToBackBuffer(primary, back);
    int sound = -1;
    if (withSound)
        sound = PlaySoundEffect(CMedium::MakeHardDiskPath(GetDataPath(AREA_COMMON, "_Sound", "MascotIn")), FALSE, 1);
    // From the back buffer onto the screen; the screen stays as it was if that fails.
    BlurSurface(back, primary, kBlurRadius);
    CopyScreenToBackBuffer(primary, back);
    if (withSound && sound != -1)
        WaitSoundEffect(sound);
}

void PresentScreen()
{
    CDirectDraw::UpdateScreenRect(nullptr);
}

void DrawNothing()
{
}
