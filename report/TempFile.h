// The report tool's temporary files: reports, mail and print copies hold the whole
// configuration of the machine, so they are created readable by the user only.
#pragma once

#include "platform/mfc/String.h"

// Creates and returns the first free "<directory>~AT<n>.<extension>" for n = 0, 1, 2 ...
// (extension "tmp" and the temporary directory when none is given) as a new, empty file
// that only the user can read and write; empty when none can be created.
CString MakePrivateTempFileName(const char* extension = nullptr, const char* directory = nullptr);
