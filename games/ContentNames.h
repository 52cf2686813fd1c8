// Names the games read from description files and join to their folders: a name stays a
// name, with nothing that walks to another folder.
#pragma once

#include "platform/mfc/String.h"

inline bool IsPlainName(const CString& name)
{
    return name.Find('\\') < 0 && name.Find('/') < 0 && name.Find(':') < 0 && name.Find("..") < 0;
}
