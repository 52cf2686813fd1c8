// Display modes of the X screen (RandR sizes and rates at the screen's pixel size).
// The layer never changes the display: only a test of a mode (CDS_TEST) is answered.
#pragma once

#include "platform/win/WinTypes.h"

#define CCHDEVICENAME 32
#define DM_BITSPERPEL 0x00040000L
#define DM_PELSWIDTH 0x00080000L
#define DM_PELSHEIGHT 0x00100000L
#define DM_DISPLAYFLAGS 0x00200000L
#define DM_DISPLAYFREQUENCY 0x00400000L

struct DEVMODEA {
    CHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};
typedef DEVMODEA DEVMODE;
typedef DEVMODEA* LPDEVMODEA;
typedef DEVMODEA* LPDEVMODE;

#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define ENUM_REGISTRY_SETTINGS ((DWORD)-2)

// Mode 0, 1, ... until FALSE; the current mode with ENUM_CURRENT_SETTINGS (or
// ENUM_REGISTRY_SETTINGS). Only the primary display (device name null). Mode 0 asks the
// display anew; the higher numbers and the tests of ChangeDisplaySettings use that list.
BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNumber, LPDEVMODEA mode);
#define EnumDisplaySettings EnumDisplaySettingsA

#define CDS_UPDATEREGISTRY 0x00000001
#define CDS_TEST 0x00000002
#define CDS_FULLSCREEN 0x00000004

#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_RESTART 1
#define DISP_CHANGE_FAILED -1
#define DISP_CHANGE_BADMODE -2
#define DISP_CHANGE_NOTUPDATED -3
#define DISP_CHANGE_BADFLAGS -4
#define DISP_CHANGE_BADPARAM -5

// With CDS_TEST: DISP_CHANGE_SUCCESSFUL for a mode the display lists (the fields that
// dmFields names must match), else DISP_CHANGE_BADMODE. Anything else is refused with
// DISP_CHANGE_FAILED, and a null mode with DISP_CHANGE_BADPARAM.
LONG ChangeDisplaySettingsA(LPDEVMODEA mode, DWORD flags);
#define ChangeDisplaySettings ChangeDisplaySettingsA
