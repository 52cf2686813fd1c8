#include "platform/sys/Display.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/sys/Machine.h"

namespace {

void Fill(const sys::CDisplayMode& from, LPDEVMODEA mode)
{
    std::memset(mode->dmDeviceName, 0, sizeof mode->dmDeviceName);
    std::strncpy(mode->dmDeviceName, "DISPLAY", sizeof mode->dmDeviceName - 1);
    mode->dmSize = sizeof(DEVMODEA);
    mode->dmDriverExtra = 0;
    mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYFREQUENCY;
    mode->dmBitsPerPel = from.bitsPerPixel;
    mode->dmPelsWidth = from.width;
    mode->dmPelsHeight = from.height;
    mode->dmDisplayFlags = 0;
    mode->dmDisplayFrequency = from.frequency;
}

bool Matches(const sys::CDisplayMode& listed, const DEVMODEA& wanted)
{
    if ((wanted.dmFields & DM_PELSWIDTH) && wanted.dmPelsWidth != listed.width)
        return false;
    if ((wanted.dmFields & DM_PELSHEIGHT) && wanted.dmPelsHeight != listed.height)
        return false;
    if ((wanted.dmFields & DM_BITSPERPEL) && wanted.dmBitsPerPel != listed.bitsPerPixel)
        return false;
    // 0 and 1 ask for the default rate.
    if ((wanted.dmFields & DM_DISPLAYFREQUENCY) && wanted.dmDisplayFrequency > 1 &&
        wanted.dmDisplayFrequency != listed.frequency)
        return false;
    return true;
}

// The modes as last listed: a program lists them from number 0 up and then tests each,
// and asking the display server anew for every call would cost a connection each time.
struct CModeCache {
    std::mutex lock;
    const sys::CMachine* machine = nullptr;
    bool filled = false;
    std::vector<sys::CDisplayMode> modes;
};

CModeCache& Cache()
{
    static CModeCache* s_cache = new CModeCache;
    return *s_cache;
}

std::vector<sys::CDisplayMode> Modes(bool refresh)
{
    CModeCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    sys::CMachine& machine = sys::Machine();
    if (refresh || !cache.filled || cache.machine != &machine) {
        cache.modes = machine.DisplayModes();
        cache.machine = &machine;
        cache.filled = true;
    }
    return cache.modes;
}

}  // namespace

BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNumber, LPDEVMODEA mode)
{
    if (!mode || (deviceName && *deviceName && std::strcmp(deviceName, "DISPLAY") != 0 &&
                  std::strcmp(deviceName, "\\\\.\\DISPLAY1") != 0))
        return FALSE;
    sys::CDisplayMode found;
    if (modeNumber == ENUM_CURRENT_SETTINGS || modeNumber == ENUM_REGISTRY_SETTINGS) {
        if (!sys::Machine().CurrentDisplayMode(found))
            return FALSE;
    } else {
        std::vector<sys::CDisplayMode> modes = Modes(modeNumber == 0);
        if (modeNumber >= modes.size())
            return FALSE;
        found = modes[modeNumber];
    }
    Fill(found, mode);
    return TRUE;
}

LONG ChangeDisplaySettingsA(LPDEVMODEA mode, DWORD flags)
{
    if (!mode)
        return DISP_CHANGE_BADPARAM;
    if (!(flags & CDS_TEST))
        return DISP_CHANGE_FAILED;
    for (const sys::CDisplayMode& listed : Modes(false))
        if (Matches(listed, *mode))
            return DISP_CHANGE_SUCCESSFUL;
    return DISP_CHANGE_BADMODE;
}
