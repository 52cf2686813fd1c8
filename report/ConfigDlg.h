// The report tool's one window: collects the configuration on a worker thread, shows the
// report as a tree or as text, loads, saves, prints and mails it.
#pragma once

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/Edit.h"
#include "platform/dialogs/ImageList.h"
#include "report/ConfigTree.h"
#include "report/SysInfoCollector.h"
#include "report/xFlatButton.h"
#include "report/xFlatComboBox.h"

// Control ids of dialog template 131.
enum {
    IDD_CONFIG_DIALOG = 131,
    IDC_RECIPIENTS = 1001,
    IDC_TREE = 1004,
    IDC_TEXT = 1008,
    IDC_SEND = 3,
    IDC_SAVE = 4,
    IDC_BIGICONS = 5,
    IDC_SHOWTEXT = 6,
    IDC_LOAD = 7,
    IDC_PRINT = 8,
    IDR_TREE_BIG = 163,
    IDR_TREE_SMALL = 164,
    IDR_MAINFRAME = 128,
};

// The dialog's table: the controls of template 131, the recipient box filled with the
// [Recipients] values of "zelk.ini" beside the program. Registered by the dialog's unit.
DIALOGTABLE ConfigDialogTable();
// The recipients of a settings file, in the order of their keys; none when it is missing.
void ReadRecipients(const CString& iniPath, CStringArray& recipients);

class CConfigDlg : public CDialog {
public:
    CConfigDlg(CWnd* parent, const CString& reportFile);
    ~CConfigDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnSend();
    void OnSave();
    void OnBigIcons();
    void OnShowText();
    void OnLoad();
    void OnPrint();
    void OnSizing(UINT edge, LPRECT rect) override;
    void OnSize(UINT type, int width, int height) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnDropFiles(HDROP drop) override;
    void OnClose() override;

    bool LoadReport();
    static UINT CollectThread(LPVOID dialog);

    // The print command gets this long to end before its file is deleted.
    static constexpr DWORD kPrintWait = 30000;
    // The temporary file of a collection is handed to the dialog's thread with this message.
    static constexpr UINT kCollected = WM_APP + 1;

    // What the state table and tests look at.
    bool IsReportReady() const { return m_bReportReady; }
    bool IsTreeShown() const { return m_bTreeShown; }
    bool IsBigIcons() const { return m_bBigIcons; }
    bool IsCollecting() const { return m_bCollecting; }
    bool DeletesOnClose() const { return m_bDeleteOnClose; }
    const CString& ReportFile() const { return m_strReportFile; }
    CConfigTree& Tree() { return m_tree; }

private:
    void LoadChosenFile(const CString& path);
    void DeleteOwnReport();
    void DrawSizeGrip(CDC* dc);
    void EnableCommands(bool enable);
    LRESULT OnCollected(const CString& temporaryFile);
    bool WaitForProcess(HANDLE process, DWORD milliseconds);

    CxFlatButton m_btnPrint;
    CxFlatButton m_btnLoad;
    CxFlatButton m_btnShowText;
    CxFlatButton m_btnBigIcons;
    CxFlatButton m_btnGetConfig;
    CxFlatButton m_btnQuit;
    CxFlatButton m_btnSend;
    CxFlatButton m_btnSave;
    CxFlatComboBox m_recipients;
    CEdit m_text;
    CConfigTree m_tree;
    CSysInfoCollector m_collector;
    HICON m_hSmallIcon;
    HICON m_hBigIcon;
    CImageList m_smallImages;
    CImageList m_bigImages;
    bool m_bTreeShown;
    bool m_bBigIcons;
    bool m_bReportReady;
    bool m_bCollecting;
    CString m_strReportFile;
    bool m_bDeleteOnClose;
    LONG m_nRightMargin;
    LONG m_nBottomMargin;
};
