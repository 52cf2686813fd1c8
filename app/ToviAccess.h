// The application object as the framework reaches it: through the class library's
// application pointer, when the application is the course.
#pragma once

#include "platform/mfc/String.h"

class CTovi;

// Null when the running application is no CTovi (tests, tools).
CTovi* GetTovi();
// The disc in use (1 standard, 2 lesson); 1 without the application object.
int GetDiscInUse();
void SetDiscInUse(int disc);
// The profile's LOC value; the local-language global without the application object.
CString GetLocation();
