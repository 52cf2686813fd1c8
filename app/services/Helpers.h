// Small helpers shared by the main program's parts.
#pragma once

#include <iterator>
#include <utility>

#include "platform/mfc/String.h"

// A pseudo-random integer from low to high, both included; low when low >= high.
int RandomInRange(int low, int high);

// A pseudo-random integer in 0..count - 1, every value equally likely (rand draws outside
// the largest multiple of count are drawn again); 0 when count < 2.
int RandomBelow(int count);

// Puts the range in a uniformly random order (Fisher-Yates over the program's rand).
template <class Iterator>
void RandomShuffle(Iterator first, Iterator last)
{
    const auto count = std::distance(first, last);
    for (auto i = count - 1; i > 0; --i) {
        const auto j = RandomBelow(int(i + 1));
        if (j != i) {
            using std::swap;
            swap(*(first + i), *(first + j));
        }
    }
}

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
