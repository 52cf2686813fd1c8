#include "platform/dialogs/Dialog.h"

#include <cstdio>
#include <cstdlib>

#include "platform/dialogs/Internal.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinApp.h"

void DDX_Control(CDataExchange* exchange, int id, CWnd& control)
{
    if (!exchange || control.m_hWnd)
        return;
    control.SubclassDlgItem(UINT(id), exchange->m_pDlgWnd);
}

void DDX_Text(CDataExchange* exchange, int id, CString& value)
{
    HWND control = ::GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id);
    if (!control)
        return;
    if (exchange->m_bSaveAndValidate)
        value = dialogs::TextOf(control).c_str();
    else
        ::SendMessageA(control, WM_SETTEXT, 0, LPARAM(LPCSTR(value)));
}

void DDX_Text(CDataExchange* exchange, int id, int& value)
{
    HWND control = ::GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id);
    if (!control)
        return;
    if (exchange->m_bSaveAndValidate) {
        value = std::atoi(dialogs::TextOf(control).c_str());
    } else {
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        ::SendMessageA(control, WM_SETTEXT, 0, LPARAM(text));
    }
}

void DDX_Check(CDataExchange* exchange, int id, int& value)
{
    HWND control = ::GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id);
    if (!control)
        return;
    if (exchange->m_bSaveAndValidate)
        value = int(::SendMessageA(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(control, BM_SETCHECK, WPARAM(value), 0);
}

CDialog::CDialog() : m_nIDTemplate(0), m_pParentWnd(nullptr) {}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog()
{
    // The derived parts are gone: destroy the window before CWnd does, while this is a dialog.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDialog::CreateFromTable(HWND parent)
{
    DIALOGTABLE table;
    if (!FindDialogTable(m_nIDTemplate, table))
        return FALSE;
    dialogs::EnsureClasses();
    const SIZE base = DialogBaseUnits(table.fontName, table.pointSize);
    HFONT font = dialogs::CreateTableFont(table);
    const RECT r = dialogs::TableWindowRect(table, base, parent);
    const DWORD style = table.style & ~DWORD(WS_VISIBLE);
    if (!CreateEx(table.exStyle, "#32770", table.caption.c_str(), style, r.left, r.top, r.right - r.left,
                  r.bottom - r.top, parent, nullptr)) {
        DeleteObject(font);
        return FALSE;
    }
    if (dialogs::DialogData* data = dialogs::DialogDataOf(m_hWnd))
        data->ownsFont = true;
    if (!dialogs::CreateTableControls(m_hWnd, table, base, font)) {
        DestroyWindow();
        return FALSE;
    }
    SendMessage(WM_SETFONT, WPARAM(font), FALSE);
    HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    const std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    if (SendMessage(WM_INITDIALOG, WPARAM(first), 0) && m_hWnd) {
        first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
        if (first && first != m_hWnd)
            ::SetFocus(first);
    }
    if (m_hWnd && (table.style & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    return m_hWnd != nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    m_modal = false;
    return CreateFromTable(parent ? parent->m_hWnd : nullptr);
}

INT_PTR CDialog::DoModal()
{
    // The owner is the parent's top-level window; the dialog that is the application's main
    // window has none.
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    while (owner && (::GetWindowLongA(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner)
        ::EnableWindow(owner, FALSE);
    m_modal = true;
    m_ending = false;
    m_nModalResult = -1;
    if (!CreateFromTable(owner)) {
        if (disableOwner)
            ::EnableWindow(owner, TRUE);
        return -1;
    }
    if (!m_ending)
        ShowWindow(SW_SHOW);
    const int result = m_ending ? m_nModalResult : RunModalLoop();
    // The owner comes back before the dialog goes, so that it is the one activated.
    if (disableOwner && ::IsWindow(owner)) {
        ::EnableWindow(owner, TRUE);
        ::SetActiveWindow(owner);
    }
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        DestroyWindow();
    }
    m_modal = false;
    return result;
}

int CDialog::RunModalLoop()
{
    while (!m_ending) {
        MSG message;
        if (!::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE))
            CWnd::DeleteTempMap();  // idle: the temporary objects of this thread go
        if (!::GetMessageA(&message, nullptr, 0, 0)) {
            ::PostQuitMessage(int(message.wParam));
            m_nModalResult = IDCANCEL;
            break;
        }
        if (!CWnd::WalkPreTranslateTree(m_hWnd, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
    return m_nModalResult;
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    m_ending = true;
    if (m_hWnd)
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wakes the modal loop
    if (!m_modal && m_hWnd)
        ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    if (!m_hWnd)
        return FALSE;
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control)
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, WPARAM(control->m_hWnd), 1);
}

void CDialog::SetDefID(UINT id)
{
    ::SendMessageA(m_hWnd, DM_SETDEFID, id, 0);
}

DWORD CDialog::GetDefID() const
{
    return DWORD(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0));
}

int CDialog::GetDlgItemText(int id, CString& text) const
{
    HWND control = ::GetDlgItem(m_hWnd, id);
    text = control ? dialogs::TextOf(control).c_str() : "";
    return text.GetLength();
}

BOOL CDialog::PreTranslateMessage(MSG* message)
{
    return ::IsDialogMessageA(m_hWnd, message);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED || lParam == 0) {
        if (id == IDOK) {
            OnOK();
            return TRUE;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}
