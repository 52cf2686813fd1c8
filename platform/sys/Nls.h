// Code pages: the ANSI code page is Windows-1252, the OEM code page 437 (the console
// code page of English Windows); wide text is UTF-16.
#pragma once

#include "platform/win/WinTypes.h"

typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
#define CP_WINANSI 1252
#define CP_OEM_US 437

#define MB_ERR_INVALID_CHARS 0x00000008
#define ERROR_NO_UNICODE_TRANSLATION 1113L

// A source length of -1 counts the terminator in and converts it too. A destination
// size of 0 asks for the size needed; a destination that is too small gives 0 with
// ERROR_INSUFFICIENT_BUFFER. An unknown code page gives 0 with ERROR_INVALID_PARAMETER.
// Bytes that form no character become U+FFFD, or with MB_ERR_INVALID_CHARS make the call
// give 0 with ERROR_NO_UNICODE_TRANSLATION.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, LPWSTR destination,
                        int destinationSize);
// Characters the code page lacks become the default character ('?' when none is given)
// and set *usedDefault. Unpaired surrogates count as such characters.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceLength, LPSTR destination,
                        int destinationSize, LPCSTR defaultChar, BOOL* usedDefault);

// OEM text to ANSI; the two may be the same buffer. Characters without an ANSI form
// (box drawing, Greek) become '?'.
BOOL OemToCharA(LPCSTR source, LPSTR destination);
#define OemToChar OemToCharA

typedef WORD LANGID;
#define MAKELANGID(primary, sub) ((WORD)((((WORD)(sub)) << 10) | (WORD)(primary)))
#define LANG_ENGLISH 0x09
#define SUBLANG_ENGLISH_US 0x01
// From the locale of the environment (LC_ALL, LC_MESSAGES, LANG): en_US 0x0409,
// fr_FR 0x040C...; English (US) when the locale says nothing or is "C".
LANGID GetUserDefaultLangID();
