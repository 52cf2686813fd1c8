#include "Install/SetupSheet.h"

#include <cstdlib>

#include "Communs/Classes/FileHelpers.h"
#include "Install/MessageDlgs.h"
#include "Install/SetupApp.h"
#include "Install/SetupResource.h"
#include "platform/dialogs/Icons.h"
#include "platform/dialogs/Paint.h"
#include "platform/dialogs/Shell.h"

namespace {

// The controls of the custom installation.
const int kCustomControls[] = {IDC_DISC_QUESTION, IDC_DISC_COPY,  IDC_RECORDING_QUESTION,
                               IDC_RECORDING_UNIT, IDC_RECORDING, IDC_RECORDING_SPIN};

CString Figure(long long value, const CString& unit)
{
    CString text;
    text.Format("%lld %s", value, (LPCSTR)unit);
    return text;
}

}  // namespace

// ---- every page ----

CSetupPage::CSetupPage(UINT templateId) : CPropertyPage(templateId)
{
    m_psp.dwFlags &= ~DWORD(PSP_HASHELP);
}

BOOL CSetupPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    HICON icon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_DIALOG));
    SendDlgItemMessage(IDC_ICON_STATIC, STM_SETICON, WPARAM(icon), 0);
    return TRUE;
}

CWnd* CSetupPage::SheetButton(int id) const
{
    HWND sheet = GetSetupApp()->m_hWizard;
    return sheet ? CWnd::FromHandle(::GetDlgItem(sheet, id)) : nullptr;
}

void CSetupPage::PrepareActivation()
{
    CPropertySheet* sheet = GetSheet();
    if (CWnd* back = SheetButton(ID_WIZBACK))
        back->EnableWindow(sheet && sheet->GetActiveIndex() > 0);
    CSetupApp* app = GetSetupApp();
    app->CreateDialogFont(this);
    app->ApplyDialogFont(this);
    if (sheet)
        app->ApplyDialogFont(sheet);
}

void CSetupPage::SetText(int id, const CString& text)
{
    if (!text.IsEmpty())
        SetDlgItemText(id, text);
}

void CSetupPage::ShowBitmap(int controlId, CBitmap& bitmap, UINT bitmapId)
{
    if (!bitmap.m_hObject)
        bitmap.Attach(LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(bitmapId)));
    SendDlgItemMessage(controlId, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap.m_hObject));
}

// ---- welcome ----

CDlgToviWelcome::CDlgToviWelcome() : CSetupPage(IDD_WELCOME) {}

BOOL CDlgToviWelcome::OnInitDialog()
{
    CSetupPage::OnInitDialog();
    ShowBitmap(IDC_BRITISH_PICTURE, m_british, IDB_BRITISH);
    ShowBitmap(IDC_AMERICAN_PICTURE, m_american, IDB_AMERICAN);
    return TRUE;
}

BOOL CDlgToviWelcome::OnSetActive()
{
    PrepareActivation();
    if (CWnd* next = SheetButton(ID_WIZNEXT))
        next->EnableWindow(TRUE);
    CSetupApp* app = GetSetupApp();
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetWindowText(app->GetProductString(10545));
    SetText(IDC_WELCOME_TEXT, app->GetProductString(IDC_WELCOME_TEXT));
    SetText(IDC_ASK_TEXT, app->GetProductString(IDC_ASK_TEXT));
    SetText(IDC_BRITISH, app->GetString(IDC_BRITISH));
    SetText(IDC_AMERICAN, app->GetString(IDC_AMERICAN));
    SetText(IDC_START_MENU_TEXT, app->GetProductString(IDC_START_MENU_TEXT));
    const bool british = app->m_courseLanguage.CompareNoCase("UK") == 0;
    const bool american = app->m_courseLanguage.CompareNoCase("US") == 0;
    SendDlgItemMessage(IDC_BRITISH, BM_SETCHECK, british ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessage(IDC_AMERICAN, BM_SETCHECK, american ? BST_CHECKED : BST_UNCHECKED);
    return CSetupPage::OnSetActive();
}

BOOL CDlgToviWelcome::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDC_BRITISH) {
            GetSetupApp()->m_courseLanguage = "UK";
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_AMERICAN) {
            GetSetupApp()->m_courseLanguage = "US";
            return TRUE;
        }
    }
    return CSetupPage::OnCommand(wParam, lParam);
}

// ---- installation type ----

CDlgToviType::CDlgToviType() : CSetupPage(IDD_TYPE)
{
    m_savedRecordingSpace = 0;
}

BOOL CDlgToviType::OnInitDialog()
{
    CSetupPage::OnInitDialog();
    CSetupApp* app = GetSetupApp();
    m_savedRecordingSpace = app->m_recordingSpaceDefault;
    // The description's disc-copy choice is the custom installation's until the user makes one.
    m_savedDiscCopy = app->m_copyDisc;
    app->SetLanguageModulePath();
    m_spin.SubclassDlgItem(IDC_RECORDING_SPIN, this);
    m_controlsMade = true;
    m_spin.SetRange32(app->m_recordingSpaceMini, app->m_recordingSpaceMaxi);
    m_spin.SetPos(app->m_recordingSpaceDefault);
    CString number;
    number.Format("%d", app->m_recordingSpaceDefault);
    SetDlgItemText(IDC_RECORDING, number);
    return TRUE;
}

int CDlgToviType::RecordingNumber() const
{
    CString text;
    GetDlgItemText(IDC_RECORDING, text);
    return atoi(text);
}

long long CDlgToviType::RequiredWithRecordings() const
{
    return (long long)GetSetupApp()->m_requiredSpace + (long long)RecordingNumber() * 1024;
}

void CDlgToviType::ShowCustomControls(bool show)
{
    for (int id : kCustomControls)
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CDlgToviType::OnSetActive()
{
    PrepareActivation();
    CSetupApp* app = GetSetupApp();
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetWindowText(app->GetProductString(10500));
    SetText(IDC_TYPE_INTRO, app->GetProductString(IDC_TYPE_INTRO));
    SetText(IDC_AVAILABLE_LABEL, app->GetString(10552));
    SetText(IDC_REQUIRED_LABEL, app->GetString(10555));
    SetText(IDC_TYPE_GROUP, app->GetString(10542));
    SetDlgItemText(IDC_TARGET, app->m_targetDirectory);
    SetText(IDC_CUSTOM, app->GetString(10535));
    SetText(IDC_STANDARD, app->GetString(10595));
    SetText(IDC_TARGET_TEXT, app->GetProductString(IDC_TARGET_TEXT));
    const bool custom = app->m_installType == 1;
    SendDlgItemMessage(IDC_STANDARD, BM_SETCHECK, custom ? BST_UNCHECKED : BST_CHECKED);
    SendDlgItemMessage(IDC_CUSTOM, BM_SETCHECK, custom ? BST_CHECKED : BST_UNCHECKED);
    // The standard installation copies no disc; the box shows the choice in force.
    if (!custom)
        app->m_copyDisc = 0;
    SendDlgItemMessage(IDC_DISC_COPY, BM_SETCHECK, app->m_copyDisc ? BST_CHECKED : BST_UNCHECKED);
    ShowCustomControls(custom);
    SetText(IDC_RECORDING_UNIT, app->GetString(IDC_RECORDING_UNIT));
    SetText(IDC_DISC_QUESTION, app->GetString(IDC_DISC_QUESTION));
    {
        CWaitCursor wait;
        app->BuildCopyList();
        ComputeAvailableSpace();
        UpdateSpaceDisplay();
    }
    return CSetupPage::OnSetActive();
}

void CDlgToviType::ComputeAvailableSpace()
{
    CSetupApp* app = GetSetupApp();
    CString text;
    GetDlgItemText(IDC_TARGET, text);
    text = AddTrailingBackslash(text);
    // A relative folder would land wherever the installer runs, and a character Windows
    // forbids in a name would split the command lines the folder goes into: no room there.
    if (!IsAbsoluteFolderPath(text)) {
        app->m_availableSpace = 0;
        return;
    }
    const CString root = GetVolumeRoot(text);
    if (!DirectoryExists(root)) {
        app->m_availableSpace = 0;
        return;
    }
    // The folder's nearest existing ancestor lies on the file system the files will go to,
    // which need not be the one of the drive's root.
    CString folder = text;
    while (folder.GetLength() > root.GetLength() && !DirectoryExists(folder))
        folder = GetParentDirectory(folder);
    app->m_availableSpace = app->m_systemTools.GetFreeDiskSpaceKB(folder);
}

BOOL CDlgToviType::UpdateSpaceDisplay()
{
    CSetupApp* app = GetSetupApp();
    const long long required = RequiredWithRecordings();
    const CString unit = app->GetString(10556);
    SetDlgItemText(IDC_REQUIRED, Figure(required, unit));
    SetDlgItemText(IDC_AVAILABLE, Figure(app->m_availableSpace, unit));
    const bool enough = (long long)app->m_availableSpace >= required;
    if (CWnd* next = SheetButton(ID_WIZNEXT))
        next->EnableWindow(enough);
    if (CWnd* figure = GetDlgItem(IDC_REQUIRED))
        figure->Invalidate();
    return !enough;
}

void CDlgToviType::OnTypeChosen(int id)
{
    CSetupApp* app = GetSetupApp();
    if (id == IDC_STANDARD) {
        app->m_installType = 0;
        ShowCustomControls(false);
        if (app->m_copyDisc)
            app->m_requiredSpace -= UINT(app->m_discCopySize);
        m_savedDiscCopy = app->m_copyDisc;
        m_savedRecordingSpace = app->m_recordingSpace;
        app->m_copyDisc = 0;
        app->m_recordingSpace = app->m_recordingSpaceDefault;
    } else if (id == IDC_CUSTOM) {
        app->m_installType = 1;
        ShowCustomControls(true);
        app->m_copyDisc = m_savedDiscCopy;
        app->m_recordingSpace = m_savedRecordingSpace;
        if (app->m_copyDisc)
            app->m_requiredSpace += UINT(app->m_discCopySize);
    } else {
        return;
    }
    SendDlgItemMessage(IDC_DISC_COPY, BM_SETCHECK, app->m_copyDisc ? BST_CHECKED : BST_UNCHECKED);
    CString number;
    number.Format("%d", app->m_recordingSpace);
    SetDlgItemText(IDC_RECORDING, number);
    UpdateSpaceDisplay();
}

void CDlgToviType::OnDiscCopy()
{
    CSetupApp* app = GetSetupApp();
    if (app->m_copyDisc)
        app->m_requiredSpace -= UINT(app->m_discCopySize);
    else
        app->m_requiredSpace += UINT(app->m_discCopySize);
    app->m_copyDisc = SendDlgItemMessage(IDC_DISC_COPY, BM_GETCHECK) == BST_CHECKED ? 1 : 0;
    ComputeAvailableSpace();
    UpdateSpaceDisplay();
}

void CDlgToviType::OnTargetChanged()
{
    CSetupApp* app = GetSetupApp();
    const int number = RecordingNumber();
    if (number < app->m_recordingSpaceMini || number > app->m_recordingSpaceMaxi) {
        CString text;
        text.Format("%d", app->m_recordingSpaceDefault);
        SetDlgItemText(IDC_RECORDING, text);
    }
    ComputeAvailableSpace();
    UpdateSpaceDisplay();
}

void CDlgToviType::OnRecordingChanged()
{
    if (!m_controlsMade)
        return;
    ComputeAvailableSpace();
    UpdateSpaceDisplay();
    GetSetupApp()->m_recordingSpace = RecordingNumber();
}

void CDlgToviType::OnBrowse()
{
    CSetupApp* app = GetSetupApp();
    CString text;
    GetDlgItemText(IDC_TARGET, text);
    CFolderBrowser browser;
    browser.m_selection = text;
    if (browser.Browse(this)) {
        CString chosen = browser.m_chosen;
        // A drive root keeps its letter and colon; the product's folder goes below.
        if (chosen.GetLength() <= 3)
            chosen = chosen.Left(2);
        else if (chosen[chosen.GetLength() - 1] == '\\')
            chosen = chosen.Left(chosen.GetLength() - 1);
        text = chosen + app->m_targetFolderPart;
    }
    app->m_targetDirectory = text;
    SetDlgItemText(IDC_TARGET, text);
    ComputeAvailableSpace();
    SetDlgItemText(IDC_AVAILABLE, Figure(app->m_availableSpace, app->GetString(10556)));
    if (UpdateSpaceDisplay())
        CDlgDiskSpace(this).DoModal();
}

LRESULT CDlgToviType::OnWizardNext()
{
    CSetupApp* app = GetSetupApp();
    CString text;
    GetDlgItemText(IDC_TARGET, text);
    CString candidate;
    candidate.Format("%sTovi_CD%u\\", (LPCSTR)AddTrailingBackslash(text), unsigned(app->m_cdNumber));
    if (DirectoryExists(candidate) && CDlgDirExists(text, this).DoModal() != IDYES)
        return -1;
    app->m_targetDirectory = AddTrailingBackslash(text);
    return 0;
}

BOOL CDlgToviType::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED && id >= IDC_STANDARD && id <= IDC_CUSTOM) {
        OnTypeChosen(id);
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_DISC_COPY) {
        OnDiscCopy();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_BROWSE) {
        OnBrowse();
        return TRUE;
    }
    if (code == EN_CHANGE && id == IDC_TARGET) {
        OnTargetChanged();
        return TRUE;
    }
    if (code == EN_CHANGE && id == IDC_RECORDING) {
        OnRecordingChanged();
        return TRUE;
    }
    return CSetupPage::OnCommand(wParam, lParam);
}

BOOL CDlgToviType::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_RECORDING_SPIN && header->code == UDN_DELTAPOS) {
        *result = 0;  // every change is taken
        return TRUE;
    }
    return CSetupPage::OnNotify(wParam, lParam, result);
}

LRESULT CDlgToviType::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CTLCOLORSTATIC && HWND(lParam) == ::GetDlgItem(m_hWnd, IDC_REQUIRED)) {
        // The figure turns red when the drive has less room than it says.
        if ((long long)GetSetupApp()->m_availableSpace < RequiredWithRecordings())
            ::SetTextColor(HDC(wParam), RGB(255, 0, 0));
        return 0;
    }
    return CSetupPage::WindowProc(message, wParam, lParam);
}

// ---- summary ----

CDlgToviResume::CDlgToviResume() : CSetupPage(IDD_SUMMARY) {}

BOOL CDlgToviResume::OnInitDialog()
{
    CSetupPage::OnInitDialog();
    for (int id : {IDC_TYPE_BULLET, IDC_LANGUAGE_BULLET, IDC_RECORDING_BULLET, IDC_DISC_BULLET})
        ShowBitmap(id, m_bullet, IDB_BULLET);
    return TRUE;
}

BOOL CDlgToviResume::OnSetActive()
{
    PrepareActivation();
    if (CWnd* next = SheetButton(ID_WIZNEXT))
        next->EnableWindow(FALSE);
    CSetupApp* app = GetSetupApp();
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetWindowText(app->GetProductString(10474));
    SetText(IDC_INSTALL, app->GetString(IDC_INSTALL));
    const bool custom = app->m_installType == 1;
    SetText(IDC_TYPE_LINE, app->GetString(custom ? 29031 : 29032));
    SetText(IDC_COPY_SENTENCE, app->GetProductString(10513));
    SetDlgItemText(IDC_TARGET_LINE, app->m_targetDirectory);
    SetText(IDC_CHOSEN, app->GetString(IDC_CHOSEN));
    SetText(IDC_LANGUAGE_LINE, app->GetString(app->m_courseLanguage.CompareNoCase("UK") == 0 ? 29035 : 29036));
    SetText(IDC_DISC_LINE, app->GetString(IDC_DISC_LINE));
    CString recording = app->GetString(IDC_RECORDING_LINE);
    int mark = recording.Find("%u");
    if (mark >= 0) {
        CString number;
        number.Format("%u", unsigned(app->m_recordingSpace));
        recording = recording.Left(mark) + number + " " + app->GetString(29006) + " " + recording.Mid(mark + 2);
    }
    SetText(IDC_RECORDING_LINE, recording);
    auto show = [this](int id, bool visible) {
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    };
    show(IDC_RECORDING_LINE, custom);
    show(IDC_RECORDING_BULLET, custom);
    show(IDC_DISC_LINE, custom && app->m_copyDisc);
    show(IDC_DISC_BULLET, custom && app->m_copyDisc);
    SetText(IDC_REQUIRED_LINE_LABEL, app->GetString(10555));
    SetText(IDC_AVAILABLE_LINE_LABEL, app->GetString(10552));
    const CString unit = app->GetString(10556);
    SetDlgItemText(IDC_REQUIRED_LINE,
                   Figure((long long)app->m_requiredSpace + (long long)app->m_recordingSpace * 1024, unit));
    SetDlgItemText(IDC_AVAILABLE_LINE, Figure(app->m_availableSpace, unit));
    return CSetupPage::OnSetActive();
}

BOOL CDlgToviResume::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_INSTALL && HIWORD(wParam) == BN_CLICKED) {
        if (CPropertySheet* sheet = GetSheet())
            sheet->EndDialog(IDOK);
        return TRUE;
    }
    return CSetupPage::OnCommand(wParam, lParam);
}

// ---- the sheet ----

CSetupSheet::CSetupSheet(CWnd* owner) : CPropertySheet(IDS_PROPERTY_SHEET, owner, 0)
{
    CSetupApp* app = GetSetupApp();
    m_psh.dwFlags &= ~DWORD(PSH_HASHELP);
    if (app->m_screenWelcome)
        AddPage(&m_welcome);
    if (app->m_screenType)
        AddPage(&m_type);
    if (app->m_screenSummary)
        AddPage(&m_summary);
    SetWizardMode();
}

INT_PTR CSetupSheet::DoModal()
{
    INT_PTR result = CPropertySheet::DoModal();
    GetSetupApp()->m_hWizard = nullptr;
    return result;
}

BOOL CSetupSheet::OnInitDialog()
{
    // The pages reach the sheet's buttons through the application from their first
    // activation on, which the base's initialisation makes.
    CSetupApp* app = GetSetupApp();
    app->m_hWizard = m_hWnd;
    BOOL result = CPropertySheet::OnInitDialog();
    auto label = [&](int id, UINT stringId) {
        CString text = app->GetString(stringId);
        if (!text.IsEmpty())
            SetDlgItemText(id, text);
    };
    label(ID_WIZBACK, 10504);
    label(ID_WIZNEXT, 10505);
    label(IDCANCEL, 10507);
    return result;
}

void CSetupSheet::OnPaint()
{
    CPaintDC dc(this);
}
