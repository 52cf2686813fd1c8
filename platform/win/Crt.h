// C-runtime behaviours the programs rely on, with Windows semantics.
#pragma once

#include <cstdlib>
#include <ctime>

#include "platform/win/WinTypes.h"

// rand/srand are the classic Windows generator (state = state * 214013 + 2531011,
// result = (state >> 16) & 0x7FFF), one state for the process, safe from any thread.
// They replace the C library's for the whole program, so RAND_MAX is the Windows one.
#undef RAND_MAX
#define RAND_MAX 32767
extern "C" {
int rand(void) noexcept;
void srand(unsigned int seed) noexcept;
}

// ASCII-only case folding, as in the C locale.
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
char* _strlwr(char* text);
char* _strupr(char* text);
char* _itoa(int value, char* buffer, int radix);
char* _ltoa(long value, char* buffer, int radix);
#define stricmp _stricmp
#define strnicmp _strnicmp

// strftime in the C locale whatever the process locale: English day and month names. The
// "#" flag has its Windows meaning: "%#d" is the day without a leading zero, "%#x" and
// "%#c" the long date (and time).
size_t CLocaleStrftime(char* buffer, size_t size, const char* format, const struct tm* time);

// The C library's path splitter: drive "X:", directory with its trailing separator,
// name, extension with its dot. Any output may be null.
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
