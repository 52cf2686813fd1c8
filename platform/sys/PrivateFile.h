// Files that only their owner may read: the report tool keeps whole configuration reports
// and mail in the shared temporary folder.
#pragma once

#include "platform/win/WinTypes.h"

// Creates a new, empty file that only the user who runs the program can read and write
// (Windows-form path). FALSE when it cannot; ERROR_FILE_EXISTS when something is there
// already. Opening it later for writing, truncated or not, keeps it private.
BOOL CreatePrivateFile(LPCSTR path);
