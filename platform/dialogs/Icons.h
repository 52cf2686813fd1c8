// Icons and pictures from the resources of a module: icon groups hold one picture per size,
// and the one nearest the size asked for is taken.
#pragma once

#include "platform/dialogs/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/WinTypes.h"

#define LR_DEFAULTCOLOR 0x00000000
#define LR_LOADFROMFILE 0x00000010
#define LR_DEFAULTSIZE 0x00000040
#define LR_SHARED 0x00008000

// The program's icon resource at the large icon size (32 pixels); null instance and a
// system icon id give null.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
#define LoadIcon LoadIconA
// IMAGE_ICON at the size asked (0: the large icon size, or the picture's own with
// LR_DEFAULTSIZE unset...), IMAGE_BITMAP as LoadBitmap. Null when missing or damaged.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);
#define LoadImage LoadImageA
BOOL DestroyIcon(HICON icon);
