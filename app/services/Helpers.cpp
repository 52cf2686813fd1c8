#include "app/services/Helpers.h"

#include <vector>

#include "platform/win/Crt.h"
#include "platform/win/Files.h"

int RandomInRange(int low, int high)
{
    if (low >= high)
        return low;
    // Single precision throughout, so 32767 maps exactly onto high.
    float r = float(rand()) / 32767.0f;
    float span = float(static_cast<long long>(high) - low) + 0.99999f;
    // Wide ranges round the span up to the next float; never step past high.
    long long value = low + static_cast<long long>(span * r);
    return value > high ? high : int(value);
}

int RandomBelow(int count)
{
    if (count < 2)
        return 0;
    // One rand gives 15 bits; larger counts take two.
    const bool wide = count > 32768;
    const long long span = wide ? (1LL << 30) : 32768;
    const long long limit = span - span % count;
    for (;;) {
        long long r = rand();
        if (wide)
            r = (r << 15) | rand();
        if (r < limit)
            return int(r % count);
    }
}

bool IsFile(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void GetCurrentDirectoryPath(CString& out)
{
    std::vector<char> buffer(MAX_PATH);
    DWORD length = GetCurrentDirectoryA(DWORD(buffer.size()), buffer.data());
    // A longer folder than the classic buffer holds is read again in full.
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetCurrentDirectoryA(DWORD(buffer.size()), buffer.data());
    }
    if (length == 0 || length >= buffer.size()) {
        out.Empty();
        return;
    }
    out = CString(buffer.data(), int(length));
    if (!out.IsEmpty() && out[out.GetLength() - 1] == '\\')
        out = out.Left(out.GetLength() - 1);
}
