// Float-to-integer conversions that stay defined for any value: rates and sizes come
// from file headers, and a wild one must give a wild number, not undefined behaviour.
#pragma once

#include "platform/win/WinTypes.h"

// Truncated toward zero; NaN and negatives give 0, values past the top give the top.
inline DWORD ToDword(double value)
{
    if (!(value > 0.0))
        return 0;
    if (value >= 4294967295.0)
        return 0xFFFFFFFFu;
    return DWORD(value);
}

inline int ToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return int(value);
}
