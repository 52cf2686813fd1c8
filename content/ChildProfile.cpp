#include "content/ChildProfile.h"

#include <cstring>

namespace {

// Keeps the name well inside the file system's limits, whatever its characters become
// on disk.
const int kMaxSafeNameLength = 60;

}  // namespace

CString MakeSafeChildName(const CString& name)
{
    // The name comes from the keyboard and must not steer a path.
    CString safe;
    for (int i = 0; i < name.GetLength() && i < kMaxSafeNameLength; ++i) {
        const char c = name[i];
        const bool refused = static_cast<unsigned char>(c) < 32 || std::strchr("<>:\"/\\|?*.", c) != nullptr;
        safe += refused ? '_' : c;
    }
    return safe;
}
