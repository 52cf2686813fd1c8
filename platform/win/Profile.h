// The profile functions over ini files, with the Windows semantics the programs rely on:
// section and key names without regard to case, the first match wins, values trimmed
// and one pair of surrounding quotes removed, lines starting with ';' ignored, CR LF files.
// A file name without a folder part is looked up in the Windows folder (a settings
// folder of the layer); the programs always pass full paths.
#pragma once

#include "platform/win/WinTypes.h"

// Copies at most size - 1 characters and a terminator; returns the number copied.
// A null section lists the section names, a null key the section's key names, each
// ended by a zero and the list by a second zero.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName);
// Leading blanks, an optional sign and decimal digits; a value that does not start
// with a number gives 0, a missing key the default.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// A null value deletes the key, a null key the section. The rest of the file stays as
// it was; the file is replaced atomically.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// "key=value" lines of a section, each ended by a zero, the list by a second zero.
DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR fileName);

#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define WritePrivateProfileString WritePrivateProfileStringA
#define GetPrivateProfileSection GetPrivateProfileSectionA
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesA
