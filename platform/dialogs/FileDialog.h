// Common file dialogs: the window system's file chooser (GTK), or in headless mode an
// answer the test chooses (Headless.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/WinTypes.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000

struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;  // pairs of zero-ended texts (name, patterns separated by ';'), then a zero
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // from 1
    LPSTR lpstrFile;     // in: the name to start with; out: the chosen path (Windows form)
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
};
typedef OPENFILENAMEA OPENFILENAME;

// TRUE when the user chose a file; the path gets the default extension when its name has
// none, and must fit nMaxFile (FALSE otherwise). FALSE when cancelled.
BOOL GetOpenFileNameA(OPENFILENAMEA* request);
BOOL GetSaveFileNameA(OPENFILENAMEA* request);
#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA

class CFileDialog {
public:
    // The filter in the class library's form: "Name|patterns|Name|patterns||".
    CFileDialog(BOOL open, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr, CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    virtual INT_PTR DoModal();  // IDOK or IDCANCEL
    CString GetPathName() const { return CString(m_file); }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;

    OPENFILENAMEA m_ofn;

private:
    BOOL m_open;
    std::string m_filter;
    std::string m_defaultExtension;
    char m_file[4096];
};

namespace dialogs {

// What a file dialog asks, as the backends and tests see it.
struct FILEDIALOGREQUEST {
    bool save = false;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;  // name, patterns ("*.conf;*.txt")
    int filterIndex = 1;
    std::string initialDirectory;  // as given (Windows form, "." for the current folder)
    std::string fileName;
    std::string defaultExtension;
    DWORD flags = 0;
    HWND owner = nullptr;
};

}  // namespace dialogs
