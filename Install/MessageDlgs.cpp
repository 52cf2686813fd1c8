#include "Install/MessageDlgs.h"

#include <cstring>

#include "Install/SetupApp.h"
#include "Install/SetupResource.h"
#include "platform/dialogs/FolderBrowser.h"
#include "platform/dialogs/Icons.h"

namespace {

void ShowDialogIcon(CDialog* dialog)
{
    HICON icon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_DIALOG));
    dialog->SendDlgItemMessage(IDC_ICON_STATIC, STM_SETICON, WPARAM(icon), 0);
}

}  // namespace

CSetupMessageDlg::CSetupMessageDlg(UINT templateId, CWnd* parent, bool makesFont)
    : CDialog(templateId, parent), m_makesFont(makesFont)
{
}

BOOL CSetupMessageDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CSetupApp* app = GetSetupApp();
    if (m_makesFont)
        app->CreateDialogFont(this);
    app->ApplyDialogFont(this);
    CenterWindow();
    ShowDialogIcon(this);
    SetTexts();
    return TRUE;
}

BOOL CSetupMessageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
        int result = ResultOf(LOWORD(wParam));
        if (result != 0) {
            EndDialog(result);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CSetupMessageDlg::SetText(int id, const CString& text)
{
    if (!text.IsEmpty())
        SetDlgItemText(id, text);
}

CString CSetupMessageDlg::ModuleText(UINT id, bool product) const
{
    CSetupApp* app = GetSetupApp();
    CString text;
    if (!app->m_languageModule.FindString(id, text))
        return CString();
    return product ? FormatProductText(text, app->m_productName) : text;
}

// ---- "The directory exists" ----

CDlgDirExists::CDlgDirExists(LPCSTR directory, CWnd* parent)
    : CSetupMessageDlg(IDD_DIR_EXISTS, parent, false), m_directory(directory)
{
}

void CDlgDirExists::SetTexts()
{
    CSetupApp* app = GetSetupApp();
    SetWindowText(app->GetProductString(10545));
    // The folder goes in after the product name: a "@" or "%" in it is shown as typed.
    CString question = app->GetProductString(IDC_DIR_TEXT);
    if (!question.IsEmpty())
        SetDlgItemText(IDC_DIR_TEXT, question + " (" + m_directory + ")");
    SetText(IDC_DIR_YES, app->GetString(IDC_DIR_YES));
    SetText(IDC_DIR_NO, app->GetString(IDC_DIR_NO));
    SetDefID(IDC_DIR_YES);
}

int CDlgDirExists::ResultOf(int buttonId)
{
    return buttonId == IDC_DIR_YES ? IDYES : buttonId == IDC_DIR_NO ? IDNO : 0;
}

// ---- failure ----

CDlgInstallFailed::CDlgInstallFailed(CWnd* parent) : CSetupMessageDlg(IDD_INSTALL_FAILED, parent, true) {}

CDlgInstallFailed::CDlgInstallFailed(UINT templateId, CWnd* parent) : CSetupMessageDlg(templateId, parent, true) {}

void CDlgInstallFailed::SetFailureTitle()
{
    CSetupApp* app = GetSetupApp();
    CString title = app->m_productName.IsEmpty() ? ModuleText(10514, false) : ModuleText(10503, true);
    if (!title.IsEmpty())
        SetWindowText(title);
}

void CDlgInstallFailed::SetTexts()
{
    SetFailureTitle();
    SetText(IDC_FAILED_TEXT, ModuleText(10514, false));
    SetText(IDC_MANUAL_TEXT, ModuleText(IDC_MANUAL_TEXT, true));
    SetText(IDC_EXIT, ModuleText(IDC_EXIT, false));
    SetDefID(IDC_EXIT);
}

int CDlgInstallFailed::ResultOf(int buttonId)
{
    return buttonId == IDC_EXIT ? IDCANCEL : 0;
}

CDlgNoRights::CDlgNoRights(CWnd* parent) : CDlgInstallFailed(IDD_NO_RIGHTS, parent) {}

void CDlgNoRights::SetTexts()
{
    SetFailureTitle();
    SetText(IDC_RIGHTS_TEXT, ModuleText(IDC_RIGHTS_TEXT, true));
    SetText(IDC_SUPPORT_TEXT, ModuleText(IDC_SUPPORT_TEXT, false));
    SetText(IDC_EXIT, ModuleText(IDC_EXIT, false));
    SetDefID(IDC_EXIT);
}

// ---- interruption ----

CDlgInstallInterrupted::CDlgInstallInterrupted(CWnd* parent)
    : CSetupMessageDlg(IDD_INSTALL_INTERRUPTED, parent, true)
{
}

void CDlgInstallInterrupted::SetTexts()
{
    CSetupApp* app = GetSetupApp();
    SetWindowText(app->GetProductString(10509));
    SetText(IDC_NOT_INSTALLED_TEXT, app->GetProductString(IDC_NOT_INSTALLED_TEXT));
    SetText(IDC_RETRY_TEXT, app->GetProductString(IDC_RETRY_TEXT));
    SetText(IDC_EXIT, app->GetString(IDC_EXIT));
    SetDefID(IDC_EXIT);
}

int CDlgInstallInterrupted::ResultOf(int buttonId)
{
    return buttonId == IDC_EXIT ? IDCANCEL : 0;
}

// ---- the end ----

CDlgInstallEnd::CDlgInstallEnd(CWnd* parent) : CSetupMessageDlg(IDD_INSTALL_END, parent, true) {}

void CDlgInstallEnd::SetTexts()
{
    CSetupApp* app = GetSetupApp();
    SetWindowText(app->GetProductString(10545));
    SetText(IDC_BRAVO_TEXT, app->GetProductString(IDC_BRAVO_TEXT));
    // The notice keeps the text of its template.
    SetText(IDC_OK, app->GetString(IDC_OK));
    SetDefID(IDC_OK);
}

int CDlgInstallEnd::ResultOf(int buttonId)
{
    return buttonId == IDC_OK ? IDOK : 0;
}

// ---- no room ----

CDlgDiskSpace::CDlgDiskSpace(CWnd* parent) : CSetupMessageDlg(IDD_DISK_SPACE, parent, false) {}

void CDlgDiskSpace::SetTexts()
{
    CSetupApp* app = GetSetupApp();
    SetWindowText(app->GetProductString(10545));
    SetText(IDC_SPACE_TEXT, app->GetProductString(IDC_SPACE_TEXT));
    SetText(IDC_OK, app->GetString(IDC_OK));
    SetDefID(IDC_OK);
}

int CDlgDiskSpace::ResultOf(int buttonId)
{
    return buttonId == IDC_OK ? 10505 : 0;
}

// ---- folder browser ----

CFolderBrowser::CFolderBrowser() : m_image(0)
{
    m_chosen[0] = '\0';
}

int CALLBACK CFolderBrowser::Callback(HWND browser, UINT message, LPARAM, LPARAM data)
{
    if (message != BFFM_INITIALIZED)
        return 0;
    auto* self = reinterpret_cast<CFolderBrowser*>(data);
    CString folder = self->m_selection;
    // A folder is selected without its closing backslash; a drive root keeps it.
    if (folder.GetLength() > 3 && folder[folder.GetLength() - 1] == '\\')
        folder = folder.Left(folder.GetLength() - 1);
    if (!folder.IsEmpty())
        ::SendMessageA(browser, BFFM_SETSELECTION, TRUE, LPARAM(LPCSTR(folder)));
    return 0;
}

BOOL CFolderBrowser::Browse(CWnd* owner)
{
    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator)) || !allocator)
        return FALSE;
    LPITEMIDLIST root = nullptr;
    if (!m_root.IsEmpty()) {
        root = ILCreateFromPathA(m_root);
        if (!root) {
            allocator->Release();
            return FALSE;
        }
    }
    BROWSEINFOA info{};
    info.hwndOwner = owner ? owner->m_hWnd : nullptr;
    info.pidlRoot = root;
    info.pszDisplayName = m_chosen;
    info.lpszTitle = m_title.IsEmpty() ? nullptr : LPCSTR(m_title);
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
    info.lpfn = Callback;
    info.lParam = LPARAM(this);
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    if (root)
        allocator->Free(root);
    if (!chosen) {
        allocator->Release();
        return FALSE;
    }
    m_image = info.iImage;
    BOOL found = SHGetPathFromIDListA(chosen, m_chosen);
    allocator->Free(chosen);
    allocator->Release();
    return found;
}
