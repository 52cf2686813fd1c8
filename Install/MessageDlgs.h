// The installer's small message dialogs and its folder browser. Texts come from the
// language module, the product name put in where a text asks for it.
#pragma once

#include "platform/dialogs/Dialog.h"
#include "platform/mfc/String.h"

// Base of the message dialogs: the font, the centring, the icon.
class CSetupMessageDlg : public CDialog {
public:
    CSetupMessageDlg(UINT templateId, CWnd* parent, bool makesFont);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // The texts of the dialog, set once it is made.
    virtual void SetTexts() = 0;
    // The result of a press of that button, or 0 for none of the dialog's.
    virtual int ResultOf(int buttonId) = 0;
    // Sets the control's text when it is not empty.
    void SetText(int id, const CString& text);
    // The module's text of the id with the product name, or empty when the module has
    // none (the template's text then stays).
    CString ModuleText(UINT id, bool product) const;

private:
    bool m_makesFont;
};

class CDlgDirExists : public CSetupMessageDlg {
public:
    CDlgDirExists(LPCSTR directory, CWnd* parent = nullptr);

protected:
    void SetTexts() override;
    int ResultOf(int buttonId) override;

private:
    CString m_directory;
};

class CDlgInstallFailed : public CSetupMessageDlg {
public:
    explicit CDlgInstallFailed(CWnd* parent = nullptr);

protected:
    CDlgInstallFailed(UINT templateId, CWnd* parent);
    void SetTexts() override;
    int ResultOf(int buttonId) override;
    void SetFailureTitle();
};

class CDlgNoRights : public CDlgInstallFailed {
public:
    explicit CDlgNoRights(CWnd* parent = nullptr);

protected:
    void SetTexts() override;
};

class CDlgInstallInterrupted : public CSetupMessageDlg {
public:
    explicit CDlgInstallInterrupted(CWnd* parent = nullptr);

protected:
    void SetTexts() override;
    int ResultOf(int buttonId) override;
};

class CDlgInstallEnd : public CSetupMessageDlg {
public:
    explicit CDlgInstallEnd(CWnd* parent = nullptr);

protected:
    void SetTexts() override;
    int ResultOf(int buttonId) override;
};

class CDlgDiskSpace : public CSetupMessageDlg {
public:
    explicit CDlgDiskSpace(CWnd* parent = nullptr);

protected:
    void SetTexts() override;
    int ResultOf(int buttonId) override;
};

// The shell's folder browser, opened on a folder.
class CFolderBrowser {
public:
    CFolderBrowser();
    // TRUE with the chosen folder's path when the user picked a folder of the file system.
    BOOL Browse(CWnd* owner);

    char m_chosen[260];
    CString m_selection;  // the folder to select when the browser opens
    CString m_root;
    CString m_title;
    int m_image;

private:
    static int CALLBACK Callback(HWND browser, UINT message, LPARAM lParam, LPARAM data);
};
