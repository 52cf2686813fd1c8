// The name of the screen now shown, as the navigator last made it current. Parts below
// the framework (the typing field, the mascot) read it without knowing the screen class.
#pragma once

#include "platform/mfc/String.h"

// "" while no screen is current.
CString GetCurrentScreenName();
// Only the navigator writes it.
void SetCurrentScreenName(const CString& name);
