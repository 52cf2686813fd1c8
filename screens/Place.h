// CPlace: a place as a screen class of its own. It only asks for the second transition;
// everything a place shows comes from its description file, so the navigator builds
// places as plain screens and this class is spare.
#pragma once

#include "app/Screen.h"

class CPlace : public CScreen {
    DECLARE_DYNAMIC(CPlace)
public:
    CPlace(CScreen* parent, int kind, CString name);

    BOOL Load() override;
    BOOL UnloadSpecific() override;
    void DrawSpecific() override;
};
