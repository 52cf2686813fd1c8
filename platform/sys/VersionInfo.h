// Version records of files. Only resource files of our own format (platform/win/
// Resource.h) carry one: their RT_VERSION resource 1, laid out as VS_VERSIONINFO (a tree
// of nodes: length, value length, type, UTF-16 key, value, children, each on 32-bit
// boundaries). Every other file has none.
#pragma once

#include "platform/win/WinTypes.h"

// 0 with ERROR_RESOURCE_TYPE_NOT_FOUND when the file has no version record. 'handle'
// is set to 0.
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
// Copies the record and leaves room after it for the texts of VerQueryValueA.
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD size, LPVOID data);
// "\" gives the fixed record, "\VarFileInfo\Translation" the language and code-page
// words, "\StringFileInfo\<8 hex digits>\<name>" the text converted to Windows-1252
// (length in characters with the terminator). Keys compare without regard to case.
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length);
#define GetFileVersionInfoSize GetFileVersionInfoSizeA
#define GetFileVersionInfo GetFileVersionInfoA
#define VerQueryValue VerQueryValueA

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;  // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
