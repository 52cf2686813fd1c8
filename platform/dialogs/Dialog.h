// CDialog: a dialog window made from a registered control table (DialogTable.h), modal or
// not, with the class library's data exchange and keyboard interface.
#pragma once

#include "platform/dialogs/Controls.h"
#include "platform/dialogs/DialogTable.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CWnd* m_pDlgWnd;
};

// Attaches the control object to the dialog's control of that id (once).
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
// The control's window text and a member.
void DDX_Text(CDataExchange* exchange, int id, CString& value);
void DDX_Text(CDataExchange* exchange, int id, int& value);
// A check box's state and a member (0 unchecked, 1 checked, 2 indeterminate).
void DDX_Check(CDataExchange* exchange, int id, int& value);

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Disables the owner, shows the dialog and runs its message loop until EndDialog; the
    // window is destroyed before the call returns. -1 when the table is missing or the window
    // cannot be made; IDCANCEL when the loop meets WM_QUIT (posted again for the loop around).
    virtual INT_PTR DoModal();
    // A modeless dialog (or a child page when the table has WS_CHILD).
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* exchange);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void SetDlgItemText(int id, LPCTSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    int GetDlgItemText(int id, CString& text) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendDlgItemMessageA(m_hWnd, id, message, wParam, lParam);
    }
    BOOL MapDialogRect(LPRECT rect) const { return ::MapDialogRect(m_hWnd, rect); }

    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

protected:
    // Makes the window and its controls from the table and sends WM_INITDIALOG.
    BOOL CreateFromTable(HWND parent);
    // Until EndDialog: messages of the thread go through PreTranslateMessage and dispatch.
    int RunModalLoop();

    int m_nModalResult = -1;
    bool m_ending = false;
    bool m_modal = false;
};
