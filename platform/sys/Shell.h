// The shell's special folders and shell links, on freedesktop conventions.
//
// Special folders (Windows form, see platform/win/Path.h):
//   CSIDL_PROGRAMS                 "applications" in $XDG_DATA_HOME (~/.local/share)
//   CSIDL_COMMON_PROGRAMS          "applications" in the first folder of $XDG_DATA_DIRS
//                                  (/usr/local/share): the menu of every user
//   CSIDL_DESKTOPDIRECTORY         the user's desktop folder (XDG_DESKTOP_DIR of
//                                  user-dirs.dirs, else ~/Desktop)
//   CSIDL_COMMON_DESKTOPDIRECTORY  none: there is no desktop of all users here
// A folder is given whether or not it exists yet.
//
// A shell link is a desktop entry: saving a name that ends in ".lnk" writes the file
// with ".desktop" in its place (ShellLinkFileName). The entry starts the target (".exe"
// found as CreateProcess finds it) with the arguments, in the working folder; its Name
// is the description, its Icon a picture that lies beside the target ("x.png" or "x.svg"
// for "x" or "x.exe").
#pragma once

#include <string>

#include "platform/sys/Nls.h"
#include "platform/win/Unknown.h"
#include "platform/win/WinTypes.h"

#define CSIDL_DESKTOP 0x0000
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_COMMON_PROGRAMS 0x0017
#define CSIDL_COMMON_DESKTOPDIRECTORY 0x0019

typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;

// An item list names one folder; free it through the shell's allocator.
struct ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;

struct IMalloc : IUnknown {
    virtual void* Alloc(SIZE_T size) = 0;
    virtual void Free(void* block) = 0;
};

HRESULT SHGetMalloc(IMalloc** allocator);
// E_FAIL for a folder that does not exist here.
HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* list);
// FALSE with an empty path when the list names no folder of the file system.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path);
// A list naming the folder of that path (Windows form), made with the shell's allocator;
// null for a path that does not fit.
LPITEMIDLIST ILCreateFromPathA(LPCSTR path);
#define SHGetPathFromIDList SHGetPathFromIDListA

struct IShellLinkA : IUnknown {
    virtual HRESULT SetPath(LPCSTR file) = 0;
    virtual HRESULT SetArguments(LPCSTR arguments) = 0;
    virtual HRESULT SetDescription(LPCSTR name) = 0;
    virtual HRESULT SetIconLocation(LPCSTR iconPath, int icon) = 0;
    virtual HRESULT SetWorkingDirectory(LPCSTR folder) = 0;
};
typedef IShellLinkA IShellLink;

struct IPersistFile : IUnknown {
    // The name ends up as ShellLinkFileName gives it.
    virtual HRESULT Save(LPCOLESTR fileName, BOOL remember) = 0;
    // The name of the file last saved with remember set; free it with CoTaskMemFree.
    virtual HRESULT GetCurFile(LPOLESTR* fileName) = 0;
};

extern const CLSID CLSID_ShellLink;
extern const IID IID_IShellLinkA;
extern const IID IID_IPersistFile;
#define IID_IShellLink IID_IShellLinkA

// The shell-link class is the one class made here.
HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD context, REFIID iid, void** object);
void CoTaskMemFree(void* block);

// The file a link saved under this Windows-form name is written to.
std::string ShellLinkFileName(const char* linkPath);
