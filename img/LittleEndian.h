// Little-endian fields of the binary files the program reads and writes.
#pragma once

#include "platform/win/WinTypes.h"

inline DWORD GetDword(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

inline WORD GetWord(const BYTE* p)
{
    return WORD(p[0] | p[1] << 8);
}

inline void PutDword(BYTE* p, DWORD v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
    p[3] = BYTE(v >> 24);
}

inline void PutWord(BYTE* p, WORD v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}
