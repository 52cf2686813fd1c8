// Resources: pictures, icons, string tables and version records that a program or a
// resource-only module carries. They live in a file of our own format, never in code:
//
//   offset 0   "TVRS"                 signature
//          4   WORD version (1)
//          6   WORD count             entries that follow
//          8   count entries of 12 bytes: WORD type, WORD id, DWORD offset, DWORD size
//              (offsets from the start of the file; data of any entry lies inside the file)
//
// All numbers are little-endian. Types and ids are integers (RT_BITMAP 2, RT_ICON 3,
// RT_STRING 6, RT_GROUP_ICON 14, RT_VERSION 16 ...); the first entry of a type and id wins.
// A string block (RT_STRING, id n) holds the strings n * 16 - 16 .. n * 16 - 1 as the
// Windows layout has them: 16 entries, each a WORD length in UTF-16 units and the units.
//
// The program's own resources (module null, or the program's module handle) come from the
// file named after the program with the extension ".res" beside it ("zelk.res" beside
// "zelk"), read once when first needed. LoadLibraryA of a file that begins with the
// signature gives a resource-only module.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/Module.h"
#include "platform/win/WinTypes.h"

WIN_DECLARE_HANDLE(HRSRC);

#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)

// Names and types are MAKEINTRESOURCE numbers or texts "#<decimal>"; other texts name
// nothing here. Null when the module has no such resource (last error
// ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND).
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
#define FindResource FindResourceA
// The data stays where the module keeps it until the module is freed.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

// The string of that id, converted to Windows-1252, cut to bufferMax - 1 characters and
// ended by a zero. Returns the number of characters copied; 0 (and an empty buffer) when
// the string is absent or empty.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
#define LoadString LoadStringA

#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

// The file the program's resources are read from (a host path); empty for the default
// name beside the program. Tests point it at a file they made; the next look-up reads it.
void SetProgramResourceFile(const std::string& hostPath);

namespace winres {

inline constexpr char kSignature[4] = {'T', 'V', 'R', 'S'};
inline constexpr WORD kVersion = 1;
inline constexpr size_t kHeaderSize = 8;
inline constexpr size_t kEntrySize = 12;
// Resource files are small; a larger file is refused rather than read whole.
inline constexpr size_t kMaxFileSize = 64u * 1024u * 1024u;

// Whether the bytes form a resource file: signature, version, and every entry's data
// inside the bytes.
bool IsValidResourceImage(const BYTE* data, size_t size);
// Whether the file at the host path begins with the signature.
bool HasResourceSignature(const std::string& hostPath);
// LoadLibraryA's side for resource files: null with the last error set when the file
// cannot be read or is damaged.
HMODULE LoadResourceModule(const std::string& hostPath);
// Whether the handle is a resource module of LoadResourceModule.
bool IsResourceModule(HMODULE module);
BOOL FreeResourceModule(HMODULE module);
// The host path a resource module was loaded from.
std::string ResourceModulePath(HMODULE module);

}  // namespace winres
