// The shell's folder browser: the window system's folder chooser (GTK), or in headless
// mode an answer the test chooses. The callback gets BFFM_INITIALIZED with a handle to which
// it may send BFFM_SETSELECTION (a path when wParam is TRUE) before the chooser shows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Shell.h"
#include "platform/win/WinTypes.h"

#define BIF_RETURNONLYFSDIRS 0x0001
#define BIF_DONTGOBELOWDOMAIN 0x0002
#define BIF_RETURNFSANCESTORS 0x0008
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_SETSELECTIONA (WM_USER + 102)
#define BFFM_SETSELECTION BFFM_SETSELECTIONA

typedef int(CALLBACK* BFFCALLBACK)(HWND browser, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFOA {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot;
    LPSTR pszDisplayName;  // at least MAX_PATH: the chosen folder's name
    LPCSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};
typedef BROWSEINFOA BROWSEINFO;

// The chosen folder as an item list (free it through the shell's allocator), or null when
// the user cancelled.
LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* info);
#define SHBrowseForFolder SHBrowseForFolderA

namespace dialogs {

struct FOLDERDIALOGREQUEST {
    std::string title;
    std::string selection;  // the folder the chooser opens on (Windows form), or empty
    std::string root;       // the folder it may not leave, or empty
    HWND owner = nullptr;
};

// Folder choosers shown so far while headless, in order.
std::vector<FOLDERDIALOGREQUEST> HeadlessFolderDialogs();
// The folder each chooser answers from now on (Windows form), or nothing for Cancel.
// Without a chooser every one is cancelled.
void HeadlessAnswerFolderDialogs(std::function<std::optional<std::string>(const FOLDERDIALOGREQUEST&)> answer);
void HeadlessResetFolderDialogs();

}  // namespace dialogs
