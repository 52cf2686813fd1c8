// Small helpers shared by the main program's parts.
#pragma once

#include "platform/mfc/String.h"

// A pseudo-random integer from low to high, both included; low when low >= high.
int RandomInRange(int low, int high);

// True when the path names an existing object that is not a directory.
bool IsFile(const char* path);

// The current directory without a trailing backslash (a drive root gives "C:").
void GetCurrentDirectoryPath(CString& out);

// Deletes every object of a vector or list of object pointers, first to last, through
// its virtual destructor, and empties the container.
template <class Container>
void DeleteAll(Container& objects)
{
    for (auto* object : objects)
        delete object;
    objects.clear();
}
