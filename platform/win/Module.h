// Loading libraries at run time.
#pragma once

#include "platform/win/WinTypes.h"

// LoadLibraryA("X.dll") opens X.so in the program's own folder (the folder of the
// running executable), never the current folder nor the system search path. A path
// with a folder part is resolved through the Windows-path boundary, ".dll" replaced by
// ".so". Returns null and sets the last error when the library is absent.
HMODULE LoadLibraryA(LPCSTR fileName);
#define LoadLibrary LoadLibraryA
BOOL FreeLibrary(HMODULE module);

// By name, or by ordinal when the high bits of 'procName' are zero (MAKEINTRESOURCEA).
// Ordinals are looked up in the table a library exports under the symbol name
// "WinOrdinalExports": an array of ORDINAL_EXPORT ended by an entry with ordinal 0.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

struct ORDINAL_EXPORT {
    WORD ordinal;
    const char* name;
    FARPROC proc;
};
#define WIN_ORDINAL_TABLE_SYMBOL "WinOrdinalExports"

#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

// Built-in modules: modules of the layer itself ("kernel32.dll"), known by their file
// name whatever the folder, with the case and the ".dll" left out of the comparison.
// LoadLibrary and GetModuleHandle give them, GetProcAddress finds their functions by
// name, FreeLibrary keeps them. 'exports' ends with a null name and lives as long as
// the program.
struct BUILTIN_EXPORT {
    const char* name;
    FARPROC proc;
};
void RegisterBuiltinModule(LPCSTR fileName, const BUILTIN_EXPORT* exports);

// Module null means the program: its full path in Windows form. Returns the length copied.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
#define GetModuleFileName GetModuleFileNameA
HMODULE GetModuleHandleA(LPCSTR moduleName);
#define GetModuleHandle GetModuleHandleA
