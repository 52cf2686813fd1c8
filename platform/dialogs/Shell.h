// The shell's part that dialog programs use: printing a file, files dropped on a window,
// the wait cursor.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/Wnd.h"
#include "platform/win/WinTypes.h"

// The verb "print" hands the file to the print command: the program and arguments of the
// setting TOVI_PRINT_COMMAND (default "lp"), with the file's path as the last argument,
// started without a shell. Any other verb names no program (SE_ERR_NOASSOC). The result is
// above 32 on success.
#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);
#define ShellExecute ShellExecuteA

#define SEE_MASK_NOCLOSEPROCESS 0x00000040
struct SHELLEXECUTEINFOA {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    HANDLE hProcess;  // with SEE_MASK_NOCLOSEPROCESS: the print program, to wait on and close
};
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);
#define ShellExecuteEx ShellExecuteExA
typedef SHELLEXECUTEINFOA SHELLEXECUTEINFO;

// Files dropped on a window with WS_EX_ACCEPTFILES arrive as WM_DROPFILES (wParam an HDROP,
// owned by the receiver until DragFinish). Paths are in Windows form.
void DragAcceptFiles(HWND window, BOOL accept);
// index 0xFFFFFFFF: the number of files. Otherwise copies the path (at most size - 1
// characters and a zero) and returns its length; with a null buffer the length only.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
#define DragQueryFile DragQueryFileA
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
void DragFinish(HDROP drop);

namespace dialogs {
// What the backends (and tests) do when files are dropped: posts WM_DROPFILES to the
// window (client point given) when it accepts files. FALSE when it does not.
BOOL DropFiles(HWND window, const std::vector<std::string>& windowsPaths, POINT point);
}  // namespace dialogs

// The wait cursor while the object lives (the class library's CWaitCursor).
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();

private:
    HCURSOR m_previous;
};
