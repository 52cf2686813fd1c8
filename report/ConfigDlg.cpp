#include "report/ConfigDlg.h"

#include "Communs/Classes/FileHelpers.h"
#include "Communs/Classes/IniFile.h"
#include "platform/dialogs/Draw.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/Icons.h"
#include "platform/dialogs/Paint.h"
#include "platform/dialogs/Shell.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/StdioFile.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Files.h"
#include "report/AmsArchive.h"
#include "report/MailMessage.h"
#include "report/MailSettings.h"
#include "report/TempFile.h"

namespace {

const char kCaption[] = "Zelk";
const char kExtension[] = "conf";
const char kArchiveExtension[] = "ams";
const char kPrintExtension[] = "txt";
const char kFilter[] = "Configuration files (*.conf)|*.conf|All Files (*.*)|*.*||";
const char kSubject[] = "A Configuration got with Zelk.";
const WORD kArchiveReportEntry = 300;

DIALOGITEM Item(const char* className, const char* text, int id, DWORD style, int x, int y, int cx, int cy)
{
    DIALOGITEM item;
    item.className = className;
    item.text = text;
    item.id = id;
    item.style = style | WS_CHILD;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

const bool s_registered = [] {
    RegisterDialogTable(IDD_CONFIG_DIALOG, &ConfigDialogTable);
    return true;
}();

// The file name's extension in lower case: the text after its last point, or the whole
// name without a point. Folders are not part of the name.
CString LowerExtension(const CString& path)
{
    CString name = GetFileNameAndExtension(path);
    const int dot = name.ReverseFind('.');
    CString extension = dot < 0 ? name : name.Mid(dot + 1);
    extension.MakeLower();
    return extension;
}

}  // namespace

void ReadRecipients(const CString& iniPath, CStringArray& recipients)
{
    CIniFile settings;
    if (!settings.Load(iniPath))
        return;
    CStringList keys;
    if (!settings.GetKeyNames("Recipients", keys))
        return;
    for (POSITION p = keys.GetHeadPosition(); p;) {
        const CString value = settings.GetString("Recipients", keys.GetNext(p));
        if (!value.IsEmpty())
            recipients.Add(value);
    }
}

DIALOGTABLE ConfigDialogTable()
{
    DIALOGTABLE table;
    table.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    table.exStyle = WS_EX_ACCEPTFILES;
    table.cx = 394;
    table.cy = 257;
    table.caption = kCaption;
    table.fontName = "MS Sans Serif";
    table.pointSize = 8;
    table.items = {
        Item("SysTreeView32", "", IDC_TREE,
             WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
             123, 7, 264, 243),
        Item("Edit", "", IDC_TEXT,
             ES_MULTILINE | ES_READONLY | WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_BORDER |
                 WS_TABSTOP,
             123, 7, 264, 243),
        Item("Button", "&Get Config", IDOK, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 7, 7, 53, 17),
        Item("Button", "&Load Config", IDC_LOAD, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 62, 7, 53, 17),
        Item("Button", "Send to...", -1, WS_VISIBLE | BS_GROUPBOX, 7, 30, 108, 40),
        Item("ComboBox", "", IDC_RECIPIENTS, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 13, 40, 96, 80),
        Item("Button", "Send results by &e-mail", IDC_SEND, WS_VISIBLE | WS_TABSTOP, 13, 55, 96, 13),
        Item("Button", "&Save results as text", IDC_SAVE, WS_VISIBLE | WS_TABSTOP, 7, 72, 108, 15),
        Item("Button", "&Print Results", IDC_PRINT, WS_VISIBLE | WS_TABSTOP, 7, 88, 108, 15),
        Item("Button", "&Big Icons", IDC_BIGICONS, WS_VISIBLE | WS_TABSTOP, 7, 104, 108, 15),
        Item("Button", "Show &Text", IDC_SHOWTEXT, WS_VISIBLE | WS_TABSTOP, 7, 120, 108, 15),
        Item("Button", "&Quit...", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 7, 233, 108, 17),
    };
    CStringArray recipients;
    ReadRecipients(GetModuleDirectory(nullptr) + "zelk.ini", recipients);
    for (int i = 0; i < recipients.GetSize(); ++i)
        table.items[5].initialData.push_back(LPCSTR(recipients[i]));
    return table;
}

CConfigDlg::CConfigDlg(CWnd* parent, const CString& reportFile)
    : CDialog(IDD_CONFIG_DIALOG, parent),
      m_bTreeShown(true),
      m_bBigIcons(false),
      m_bReportReady(false),
      m_bCollecting(false),
      m_strReportFile(reportFile),
      m_bDeleteOnClose(false),
      m_nRightMargin(0),
      m_nBottomMargin(0)
{
    (void)s_registered;
    m_hSmallIcon = HICON(LoadImageA(nullptr, MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, 16, 16, 0));
    m_hBigIcon = HICON(LoadImageA(nullptr, MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, 32, 32, 0));
}

CConfigDlg::~CConfigDlg()
{
    DeleteOwnReport();
    if (m_hWnd)
        DestroyWindow();
    if (m_hSmallIcon)
        DestroyIcon(m_hSmallIcon);
    if (m_hBigIcon)
        DestroyIcon(m_hBigIcon);
}

void CConfigDlg::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_PRINT, m_btnPrint);
    DDX_Control(exchange, IDC_LOAD, m_btnLoad);
    DDX_Control(exchange, IDC_SHOWTEXT, m_btnShowText);
    DDX_Control(exchange, IDC_BIGICONS, m_btnBigIcons);
    DDX_Control(exchange, IDOK, m_btnGetConfig);
    DDX_Control(exchange, IDCANCEL, m_btnQuit);
    DDX_Control(exchange, IDC_SEND, m_btnSend);
    DDX_Control(exchange, IDC_SAVE, m_btnSave);
    DDX_Control(exchange, IDC_RECIPIENTS, m_recipients);
    DDX_Control(exchange, IDC_TEXT, m_text);
    DDX_Control(exchange, IDC_TREE, m_tree);
}

void CConfigDlg::DrawSizeGrip(CDC* dc)
{
    if (!dc)
        return;
    CRect client;
    GetClientRect(&client);
    CRect grip(client.right - m_nRightMargin, client.bottom - m_nBottomMargin, client.right, client.bottom);
    DrawFrameControl(dc->GetSafeHdc(), &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

BOOL CConfigDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(m_hBigIcon, TRUE);
    SetIcon(m_hSmallIcon, FALSE);

    CRect client;
    GetClientRect(&client);
    {
        CClientDC dc(this);
        CRect grip(client.right - 16, client.bottom - 16, client.right, client.bottom);
        DrawFrameControl(dc.GetSafeHdc(), &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }

    // Each bitmap holds the 28 pictures side by side on magenta.
    m_smallImages.Create(16, 16, ILC_MASK | ILC_COLOR8, 0, 32);
    CBitmap small;
    small.LoadBitmap(IDR_TREE_SMALL);
    m_smallImages.Add(&small, RGB(255, 0, 255));
    m_tree.AddImageList(&m_smallImages, false);
    m_bigImages.Create(32, 32, ILC_MASK | ILC_COLOR8, 0, 32);
    CBitmap big;
    big.LoadBitmap(IDR_TREE_BIG);
    m_bigImages.Add(&big, RGB(255, 0, 255));
    m_tree.AddImageList(&m_bigImages, false);

    m_tree.SetupFont();
    m_tree.SetIconSize(16);

    m_bTreeShown = true;
    m_bBigIcons = false;
    m_bReportReady = false;
    m_recipients.SetCurSel(0);
    m_btnSend.EnableWindow(FALSE);
    m_btnSave.EnableWindow(FALSE);
    m_btnPrint.EnableWindow(FALSE);

    CRect tree;
    m_tree.GetWindowRect(&tree);
    ScreenToClient(&tree);
    m_nRightMargin = client.right - tree.right;
    m_nBottomMargin = client.bottom - tree.bottom;

    if (!m_strReportFile.IsEmpty()) {
        m_tree.ResetTree();
        LoadReport();
    }
    return TRUE;
}

BOOL CConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_SEND: OnSend(); return TRUE;
        case IDC_SAVE: OnSave(); return TRUE;
        case IDC_BIGICONS: OnBigIcons(); return TRUE;
        case IDC_SHOWTEXT: OnShowText(); return TRUE;
        case IDC_LOAD: OnLoad(); return TRUE;
        case IDC_PRINT: OnPrint(); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CConfigDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kCollected && lParam)
        return OnCollected(*reinterpret_cast<const CString*>(lParam));
    return CDialog::WindowProc(message, wParam, lParam);
}

void CConfigDlg::EnableCommands(bool enable)
{
    // While a collection runs nothing else may touch the report.
    for (CWnd* button : {static_cast<CWnd*>(&m_btnGetConfig), static_cast<CWnd*>(&m_btnQuit),
                         static_cast<CWnd*>(&m_btnLoad), static_cast<CWnd*>(&m_btnSave),
                         static_cast<CWnd*>(&m_btnSend), static_cast<CWnd*>(&m_btnPrint)})
        button->EnableWindow(enable ? TRUE : FALSE);
}

void CConfigDlg::OnOK()
{
    if (m_bCollecting)
        return;
    m_bCollecting = true;
    EnableCommands(false);
    m_tree.ResetTree();
    if (!AfxBeginThread(&CConfigDlg::CollectThread, this)) {
        m_bCollecting = false;
        EnableCommands(true);
        m_btnSend.EnableWindow(m_bReportReady);
        m_btnSave.EnableWindow(m_bReportReady);
    }
}

UINT CConfigDlg::CollectThread(LPVOID dialog)
{
    auto* self = static_cast<CConfigDlg*>(dialog);
    // The worker's file has a name of its own: nothing the dialog does meanwhile can make the
    // worker delete another file.
    const CString temporaryFile = MakePrivateTempFileName("tmp");
    self->m_collector.WriteReport(temporaryFile, true);
    // The dialog's thread shows the report and takes its state back.
    return UINT(::SendMessageA(self->m_hWnd, kCollected, 0, LPARAM(&temporaryFile)));
}

LRESULT CConfigDlg::OnCollected(const CString& temporaryFile)
{
    DeleteOwnReport();
    m_strReportFile = temporaryFile;
    m_bDeleteOnClose = true;
    const bool loaded = LoadReport();
    // The report lives in the text view and the tree now.
    if (!temporaryFile.IsEmpty())
        DeleteFileA(temporaryFile);
    m_strReportFile.Empty();
    m_bDeleteOnClose = false;

    m_tree.EnableWindow(TRUE);
    m_tree.Invalidate(TRUE);
    m_tree.UpdateWindow();
    m_bCollecting = false;
    EnableCommands(true);
    m_bReportReady = true;
    m_tree.SetFocus();
    return loaded ? 1 : 0;
}

bool CConfigDlg::LoadReport()
{
    if (LowerExtension(m_strReportFile) == kArchiveExtension) {
        CAmsArchive archive;
        if (!archive.Open(m_strReportFile, true, false)) {
            m_strReportFile.Empty();
            return false;
        }
        const CString entry = MakePrivateTempFileName("tmp");
        if (entry.IsEmpty() || !archive.ExtractEntry(kArchiveReportEntry, entry, true)) {
            // A failed extraction leaves nothing of its own behind.
            if (!entry.IsEmpty())
                DeleteFileA(entry);
            m_strReportFile.Empty();
            archive.Close();
            return false;
        }
        m_strReportFile = entry;
        m_bDeleteOnClose = true;
        archive.Close();
    }

    CString text;
    try {
        CStdioFile file;
        if (file.Open(m_strReportFile, CFile::modeRead | CFile::typeText)) {
            CString line;
            while (file.ReadString(line))
                text += "\r\n" + line;
            file.Close();
        }
    } catch (CException* error) {
        error->Delete();
    }
    m_text.SetWindowText(text);
    m_tree.BuildFromText(text);
    return true;
}

void CConfigDlg::DeleteOwnReport()
{
    if (m_bDeleteOnClose && !m_strReportFile.IsEmpty())
        DeleteFileA(m_strReportFile);
    m_bDeleteOnClose = false;
}

void CConfigDlg::LoadChosenFile(const CString& path)
{
    // An extracted archive entry shown until now is the tool's own: it goes.
    DeleteOwnReport();
    m_strReportFile = path;
    m_bDeleteOnClose = false;
    m_tree.ResetTree();
    if (LoadReport())
        m_btnPrint.EnableWindow(TRUE);
    else
        MessageBox("Error while reading the file...", kCaption, MB_ICONSTOP);
}

void CConfigDlg::OnLoad()
{
    if (m_bCollecting)
        return;
    CFileDialog dialog(TRUE, kExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER, kFilter, this);
    dialog.m_ofn.lpstrTitle = "Loading a configuration...";
    dialog.m_ofn.lpstrInitialDir = ".";
    if (dialog.DoModal() != IDOK)
        return;
    LoadChosenFile(dialog.GetPathName());
}

void CConfigDlg::OnDropFiles(HDROP drop)
{
    char path[260] = {};
    const bool taken = !m_bCollecting && DragQueryFileA(drop, 0, path, sizeof path) > 0;
    DragFinish(drop);
    if (taken)
        LoadChosenFile(path);
}

void CConfigDlg::OnSave()
{
    if (!m_bReportReady) {
        AfxMessageBox("You should get the configuration before saving it!");
        return;
    }
    if (m_bCollecting)
        return;
    CFileDialog dialog(FALSE, kExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER, kFilter, this);
    dialog.m_ofn.lpstrTitle = "Saving current configuration";
    dialog.m_ofn.lpstrInitialDir = ".";
    if (dialog.DoModal() != IDOK) {
        MessageBox("Saving canceled.", kCaption, MB_ICONSTOP);
        return;
    }
    const CString path = dialog.GetPathName();
    CStdioFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        MessageBox("Error while accessing file", kCaption, MB_ICONSTOP);
        return;
    }
    CString text;
    m_text.GetWindowText(text);
    // The text-mode file writes each LF as CR LF.
    ReplaceAll(text, "\r\n", "\n");
    try {
        file.WriteString(text);
        file.Close();
    } catch (CException* error) {
        error->Delete();
        file.Abort();
        MessageBox("Error while accessing file", kCaption, MB_ICONSTOP);
        return;
    }
    DeleteOwnReport();
    m_strReportFile = path;
    MessageBox("File successfully saved.", kCaption, MB_ICONINFORMATION);
}

bool CConfigDlg::WaitForProcess(HANDLE process, DWORD milliseconds)
{
    // Kernel waits keep real time; the dialog goes on with its messages between them.
    const DWORD slice = 50;
    for (DWORD waited = 0; waited < milliseconds; waited += slice) {
        if (WaitForSingleObject(process, slice) == WAIT_OBJECT_0)
            return true;
        while (PumpWaitingMessage() == PUMP_DISPATCHED) {
        }
    }
    return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

void CConfigDlg::OnPrint()
{
    if (m_bCollecting)
        return;
    CString text;
    m_text.GetWindowText(text);
    text.Trim();
    if (text.IsEmpty()) {
        AfxMessageBox("Error : Nothing to print!");
        m_text.SetFocus();
        return;
    }
    const CString printFile = MakePrivateTempFileName(kPrintExtension);
    if (printFile.IsEmpty())
        return;
    try {
        CStdioFile file(printFile, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        // Lines end as Save writes them (CR LF), not CR CR LF.
        ReplaceAll(text, "\r\n", "\n");
        file.WriteString(text);
        file.Flush();
        file.Close();
    } catch (CException* error) {
        error->Delete();
        DeleteFileA(printFile);
        return;
    }
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = m_hWnd;
    info.lpVerb = "print";
    info.lpFile = printFile;
    info.lpParameters = "";
    info.lpDirectory = "";
    info.nShow = SW_HIDE;
    ShellExecuteExA(&info);
    m_text.SetFocus();
    if (info.hProcess) {
        // The print program reads the file in its own time: it goes once the program ends.
        m_btnPrint.EnableWindow(FALSE);
        WaitForProcess(info.hProcess, kPrintWait);
        CloseHandle(info.hProcess);
        m_btnPrint.EnableWindow(!m_bCollecting);
    }
    DeleteFileA(printFile);
}

void CConfigDlg::OnSend()
{
    if (!m_bReportReady) {
        AfxMessageBox("You should get the configuration before sending it!");
        return;
    }
    if (m_bCollecting)
        return;
    CWaitCursor wait;
    UpdateData(TRUE);
    const int selected = m_recipients.GetCurSel();
    if (selected == CB_ERR) {
        // A typed text is no recipient of the list: nothing is sent.
        AfxMessageBox(CString("Error... mail error.") + " Save your config and send it.");
        return;
    }
    CString recipient;
    m_recipients.GetLBText(selected, recipient);
    CMailMessage message;
    message.SetTimeOut(15000);
    message.SetTo(recipient);
    message.SetSubject(kSubject);
    CString body;
    m_text.GetWindowText(body);
    ReplaceAll(body, "\r\n", "\n");
    message.SetBody(body);
    const CString server = g_mailSettingsDetected ? g_mailSettings.server : g_defaultSmtpServer;
    const CString sender = g_mailSettingsDetected ? g_mailSettings.address : g_defaultSender;
    message.SetServer(server, 0, sender, sender);
    if (message.SendBySmtp(true)) {
        AfxMessageBox("Mail successfully sent!");
        return;
    }
    CString error;
    switch (message.GetError()) {
    case MAIL_ERR_CONNECT: error = "Error... can't connect to server."; break;
    case MAIL_ERR_TRANSACTION: error = "Error... can't send mail."; break;
    default: error = "Error... mail error."; break;
    }
    AfxMessageBox(error + " Save your config and send it.");
}

void CConfigDlg::OnBigIcons()
{
    m_btnBigIcons.SetWindowText(m_bBigIcons ? "Big &Icons" : "Small &Icons");
    m_btnBigIcons.Invalidate(TRUE);
    m_bBigIcons = !m_bBigIcons;
    m_tree.SetIconSize(m_bBigIcons ? 32 : 16);
}

void CConfigDlg::OnShowText()
{
    CWnd& hidden = m_bTreeShown ? static_cast<CWnd&>(m_tree) : static_cast<CWnd&>(m_text);
    CWnd& shown = m_bTreeShown ? static_cast<CWnd&>(m_text) : static_cast<CWnd&>(m_tree);
    hidden.ModifyStyle(WS_VISIBLE, 0);
    shown.ModifyStyle(0, WS_VISIBLE);
    hidden.Invalidate(TRUE);
    hidden.UpdateWindow();
    Invalidate(TRUE);
    UpdateWindow();
    m_bTreeShown = !m_bTreeShown;
    m_btnShowText.SetWindowText(m_bTreeShown ? "&Show Text" : "&Show Tree");
    m_btnShowText.Invalidate(TRUE);
    m_btnBigIcons.EnableWindow(m_bTreeShown ? TRUE : FALSE);
}

void CConfigDlg::OnSizing(UINT edge, LPRECT rect)
{
    if (m_tree.m_hWnd && m_btnShowText.m_hWnd && m_btnQuit.m_hWnd) {
        CRect showText, quit, tree;
        m_btnShowText.GetWindowRect(&showText);
        m_btnQuit.GetWindowRect(&quit);
        m_tree.GetWindowRect(&tree);
        rect->bottom = std::max<LONG>(rect->bottom, showText.bottom + quit.Height() + m_nBottomMargin + 20);
        rect->right = std::max<LONG>(rect->right, tree.left + m_nRightMargin);
    }
    CDialog::OnSizing(edge, rect);
}

void CConfigDlg::OnSize(UINT type, int width, int height)
{
    CDialog::OnSize(type, width, height);
    if (!m_tree.m_hWnd || !m_text.m_hWnd)
        return;
    const LONG right = width - m_nRightMargin;
    const LONG bottom = height - m_nBottomMargin;
    CRect tree;
    m_tree.GetWindowRect(&tree);
    ScreenToClient(&tree);
    m_tree.MoveWindow(tree.left, tree.top, right - tree.left, bottom - tree.top);
    m_text.MoveWindow(tree.left, tree.top, right - tree.left, bottom - tree.top);
    CRect quit;
    m_btnQuit.GetWindowRect(&quit);
    ScreenToClient(&quit);
    m_btnQuit.MoveWindow(quit.left, bottom - quit.Height(), quit.Width(), quit.Height());
    CRect client;
    GetClientRect(&client);
    CRect bottomStrip(0, client.bottom - m_nBottomMargin + 2, client.right, client.bottom);
    CRect rightStrip(client.right - m_nRightMargin + 2, 0, client.right, client.bottom);
    InvalidateRect(&bottomStrip, TRUE);
    InvalidateRect(&rightStrip, TRUE);
}

BOOL CConfigDlg::OnEraseBkgnd(CDC* dc)
{
    const BOOL result = CDialog::OnEraseBkgnd(dc);
    DrawSizeGrip(dc);
    return result;
}

LRESULT CConfigDlg::OnNcHitTest(CPoint point)
{
    const LRESULT hit = CDialog::OnNcHitTest(point);
    if (hit != HTCLIENT)
        return hit;
    CRect window;
    GetWindowRect(&window);
    CRect corner(window.right - GetSystemMetrics(SM_CXHSCROLL), window.bottom - GetSystemMetrics(SM_CYVSCROLL),
                 window.right, window.bottom);
    return corner.PtInRect(point) ? HTBOTTOMRIGHT : hit;
}

void CConfigDlg::OnClose()
{
    if (!m_bCollecting)
        DeleteOwnReport();
    CDialog::OnClose();
}

void CConfigDlg::OnCancel()
{
    // Quit and Escape end the dialog too: an extracted archive entry must not stay behind.
    if (m_bCollecting)
        return;
    DeleteOwnReport();
    CDialog::OnCancel();
}
