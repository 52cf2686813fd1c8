// The main dialog's state table, headless: start-up, loading, dropping, collecting, saving,
// printing, sending's refusals, the view switches and the sizing rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Communs/Classes/FileHelpers.h"
#include "platform/dialogs/Headless.h"
#include "platform/dialogs/Shell.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/User.h"
#include "platform/win/Path.h"
#include "platform/win/Resource.h"
#include "report/ConfigDlg.h"

namespace {

std::string Host(const std::string& name)
{
    return std::string(REPORT_FIXTURES) + "/" + name;
}

std::string Win(const std::string& host)
{
    return WinPathFromHost(host);
}

std::string ReadFile(const std::string& host)
{
    std::string out;
    if (FILE* f = std::fopen(host.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            out.append(buffer, n);
        std::fclose(f);
    }
    return out;
}

bool Exists(const CString& winPath)
{
    return access(HostPathFromWin(LPCSTR(winPath)).c_str(), F_OK) == 0;
}

class ConfigDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Collections count the sound devices: the layer's headless ones.
        setenv("TOVI_AUDIO", "headless", 1);
        HeadlessReset();
        dialogs::HeadlessResetFileDialogs();
        SetProgramResourceFile(std::string(TOVI_BINARY_DIR) + "/bin/zelk.res");
        char pattern[] = "/tmp/tovi-zelk-dlg-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        // The tool's temporary files go to a folder of this test's own: tests running side
        // by side would otherwise take each other's names as they come free.
        ASSERT_EQ(mkdir((m_folder + "/temp").c_str(), 0700), 0);
        if (const char* temp = std::getenv("TMPDIR"))
            m_savedTemp = temp;
        setenv("TMPDIR", (m_folder + "/temp").c_str(), 1);
        HeadlessAnswerMessageBoxes([this](const HEADLESSMESSAGEBOX& box) {
            m_boxes.push_back(box);
            return IDOK;
        });
    }
    void TearDown() override
    {
        if (m_dialog) {
            m_dialog->DestroyWindow();
            delete m_dialog;
        }
        unsetenv("TOVI_PRINT_COMMAND");
        if (m_savedTemp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_savedTemp.c_str(), 1);
        dialogs::HeadlessResetFileDialogs();
        SetProgramResourceFile(std::string());
        nftw(m_folder.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
             FTW_DEPTH | FTW_PHYS);
        HeadlessReset();
    }

    CConfigDlg& Open(const std::string& reportFile = std::string())
    {
        m_dialog = new CConfigDlg(nullptr, reportFile.c_str());
        EXPECT_TRUE(m_dialog->Create(IDD_CONFIG_DIALOG));
        m_dialog->ShowWindow(SW_SHOW);
        Pump();
        return *m_dialog;
    }
    void Pump()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (m_dialog && m_dialog->m_hWnd && CWnd::WalkPreTranslateTree(m_dialog->m_hWnd, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    void Press(int id)
    {
        ::SendMessageA(m_dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       LPARAM(::GetDlgItem(m_dialog->m_hWnd, id)));
        Pump();
    }
    // Get Config, and the worker's end.
    void Collect()
    {
        Press(IDOK);
        while (m_dialog->IsCollecting()) {
            WaitMessage();
            Pump();
        }
        Pump();
    }
    bool Enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(m_dialog->m_hWnd, id)) != FALSE; }
    std::vector<bool> Buttons()
    {
        // Get Config, Load, Send, Save, Print, Big Icons, Quit
        return {Enabled(IDOK), Enabled(IDC_LOAD), Enabled(IDC_SEND), Enabled(IDC_SAVE),
                Enabled(IDC_PRINT), Enabled(IDC_BIGICONS), Enabled(IDCANCEL)};
    }
    std::string Text()
    {
        CString text;
        CWnd::FromHandle(::GetDlgItem(m_dialog->m_hWnd, IDC_TEXT))->GetWindowText(text);
        return std::string(text);
    }
    std::string ButtonText(int id)
    {
        CString text;
        CWnd::FromHandle(::GetDlgItem(m_dialog->m_hWnd, id))->GetWindowText(text);
        return std::string(text);
    }
    void AnswerFileDialog(const std::string& path)
    {
        dialogs::HeadlessAnswerFileDialogs(
            [path](const dialogs::FILEDIALOGREQUEST&) { return path.empty() ? std::optional<std::string>() : path; });
    }
    std::string Category(const char* name)
    {
        CTreeCtrl& tree = m_dialog->Tree();
        for (HTREEITEM i = tree.GetChildItem(tree.GetRootItem()); i; i = tree.GetNextSiblingItem(i))
            if (std::string(tree.GetItemText(i)) == name) {
                HTREEITEM first = tree.GetChildItem(i);
                return first ? std::string(tree.GetItemText(first)) : std::string();
            }
        return "(none)";
    }

    CConfigDlg* m_dialog = nullptr;
    std::string m_folder;
    std::string m_savedTemp;
    std::vector<HEADLESSMESSAGEBOX> m_boxes;
};

}  // namespace

TEST_F(ConfigDlg, StartUpState)
{
    CConfigDlg& dialog = Open();
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, false, false, false, true, true}));
    EXPECT_TRUE(dialog.IsTreeShown());
    EXPECT_FALSE(dialog.IsBigIcons());
    EXPECT_FALSE(dialog.IsReportReady());
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, IDC_TREE)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, IDC_TEXT)));
    // The recipients of zelk.ini, the first one selected.
    CComboBox* recipients = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_RECIPIENTS));
    EXPECT_EQ(recipients->GetCount(), 4);
    EXPECT_EQ(recipients->GetCurSel(), 0);
    CString first;
    recipients->GetLBText(0, first);
    EXPECT_EQ(std::string(first), "support@morvane.example");
    // The tree holds its root only, at the small size.
    EXPECT_EQ(dialog.Tree().GetCount(), 1u);
    EXPECT_GE(dialog.Tree().GetItemHeight(), 16);
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(std::string(caption), "Zelk");
}

TEST_F(ConfigDlg, ReportNamedAtStartIsShownWithoutChangingButtons)
{
    CConfigDlg& dialog = Open(Win(Host("report.conf")));
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, false, false, false, true, true}));
    const std::string text = Text();
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(0, 2), "\r\n");  // each line comes after a CR LF
    EXPECT_EQ(text.find("\r\n\r\n[GENERAL]") != std::string::npos || text.find("\r\n[GENERAL]") != std::string::npos,
              true);
    EXPECT_GT(dialog.Tree().GetCount(), 32u);
    EXPECT_FALSE(dialog.DeletesOnClose());
}

TEST_F(ConfigDlg, ArchivesShowTheirReportEntryAndLeaveNothingBehind)
{
    // The entry goes to a temporary file of the tool's own, deleted when the dialog goes
    // (by Quit or Escape as well as by the close box).
    for (int closeBy : {IDCANCEL, 0}) {
        CConfigDlg& dialog = Open(Win(Host("good.ams")));
        EXPECT_TRUE(dialog.DeletesOnClose());
        const CString entry = dialog.ReportFile();
        ASSERT_FALSE(entry.IsEmpty());
        EXPECT_TRUE(Exists(entry));
        EXPECT_GT(dialog.Tree().GetCount(), 32u);
        if (closeBy == IDCANCEL)
            Press(IDCANCEL);
        else
            dialog.SendMessage(WM_CLOSE);
        EXPECT_FALSE(Exists(entry));
        dialog.DestroyWindow();
        delete m_dialog;
        m_dialog = nullptr;
    }
}

TEST_F(ConfigDlg, ArchiveNamesAreKnownByTheirFileName)
{
    // "AMS" in capitals and a file called "ams" without a point are archives too.
    const std::string good = ReadFile(Host("good.ams"));
    for (const char* name : {"CAPITALS.AMS", "ams"}) {
        FILE* f = std::fopen((m_folder + "/" + name).c_str(), "wb");
        std::fwrite(good.data(), 1, good.size(), f);
        std::fclose(f);
        CConfigDlg& dialog = Open(Win(m_folder + "/" + name));
        EXPECT_TRUE(dialog.DeletesOnClose()) << name;
        EXPECT_GT(dialog.Tree().GetCount(), 32u) << name;
        Press(IDCANCEL);
        dialog.DestroyWindow();
        delete m_dialog;
        m_dialog = nullptr;
    }
}

TEST_F(ConfigDlg, LoadingEnablesPrintOnlyAndRefusesADamagedArchive)
{
    CConfigDlg& dialog = Open();
    AnswerFileDialog(Win(Host("report.conf")));
    Press(IDC_LOAD);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, false, false, true, true, true}));
    EXPECT_FALSE(dialog.IsReportReady());
    const auto shown = dialogs::HeadlessFileDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Loading a configuration...");
    EXPECT_EQ(shown[0].initialDirectory, ".");
    EXPECT_EQ(shown[0].defaultExtension, "conf");
    EXPECT_FALSE(shown[0].save);

    for (const char* damaged : {"short-record.ams", "bad-magic.ams"}) {
        m_boxes.clear();
        AnswerFileDialog(Win(Host(damaged)));
        Press(IDC_LOAD);
        ASSERT_EQ(m_boxes.size(), 1u) << damaged;
        EXPECT_EQ(m_boxes[0].text, "Error while reading the file...");
        EXPECT_EQ(m_boxes[0].caption, "Zelk");
        EXPECT_EQ(m_boxes[0].type & MB_ICONMASK, UINT(MB_ICONSTOP));
        EXPECT_TRUE(dialog.ReportFile().IsEmpty());
        EXPECT_FALSE(dialog.DeletesOnClose());
        // The tree keeps the skeleton of the reset.
        EXPECT_EQ(dialog.Tree().GetCount(), 32u);
    }
    // A text file that cannot be opened shows an empty report without a message.
    m_boxes.clear();
    AnswerFileDialog(Win(m_folder + "/missing.conf"));
    Press(IDC_LOAD);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(Text(), "");
}

TEST_F(ConfigDlg, DroppingThreeFilesLoadsTheFirst)
{
    CConfigDlg& dialog = Open();
    FILE* f = std::fopen((m_folder + "/first.conf").c_str(), "wb");
    std::fputs("[GENERAL]\nL1=from the first\n", f);
    std::fclose(f);
    ASSERT_TRUE(dialogs::DropFiles(dialog.m_hWnd,
                                   {Win(m_folder + "/first.conf"), Win(Host("report.conf")), Win(Host("good.ams"))},
                                   POINT{10, 10}));
    Pump();
    EXPECT_EQ(Text(), "\r\n[GENERAL]\r\nL1=from the first");
    EXPECT_EQ(Category("General"), "from the first");
    EXPECT_TRUE(Enabled(IDC_PRINT));
}

TEST_F(ConfigDlg, SaveAndSendWantACollectionFirst)
{
    Open(Win(Host("report.conf")));
    ::SendMessageA(m_dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SAVE, BN_CLICKED), 0);
    ::SendMessageA(m_dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SEND, BN_CLICKED), 0);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0].text, "You should get the configuration before saving it!");
    EXPECT_EQ(m_boxes[1].text, "You should get the configuration before sending it!");
    EXPECT_EQ(m_boxes[0].caption, std::string(AfxGetAppName() ? AfxGetAppName() : "Error"));
    EXPECT_TRUE(dialogs::HeadlessFileDialogs().empty());
}

TEST_F(ConfigDlg, CollectionFillsTheViewsAndEnablesEverything)
{
    CConfigDlg& dialog = Open();
    Press(IDOK);
    // While the worker runs nothing else may touch the report, Quit and Escape included.
    if (dialog.IsCollecting()) {
        EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false, false, false, true, false}));
        DesktopInjectKey(VK_ESCAPE, TRUE);
        DesktopInjectKey(VK_ESCAPE, FALSE);
        Pump();
        EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    }
    while (dialog.IsCollecting()) {
        WaitMessage();
        Pump();
    }
    EXPECT_TRUE(dialog.IsReportReady());
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true, true, true, true, true}));
    EXPECT_NE(Category("General"), "");
    EXPECT_NE(Text().find("[CPU]"), std::string::npos);
    // The collection's file is gone; the report lives in the views.
    EXPECT_TRUE(dialog.ReportFile().IsEmpty());
    EXPECT_FALSE(dialog.DeletesOnClose());
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, IDC_TREE));

    // Save: the text's bytes with CR LF line ends, the empty first line included.
    const std::string saved = m_folder + "/saved";
    AnswerFileDialog(Win(saved));
    m_boxes.clear();
    Press(IDC_SAVE);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "File successfully saved.");
    EXPECT_EQ(m_boxes[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    const std::string bytes = ReadFile(saved + ".conf");  // the default extension
    EXPECT_EQ(bytes, Text());
    EXPECT_EQ(bytes.find("\r\r\n"), std::string::npos);
    EXPECT_EQ(std::string(dialog.ReportFile()), Win(saved + ".conf"));
    EXPECT_FALSE(dialog.DeletesOnClose());
    const auto shown = dialogs::HeadlessFileDialogs();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().title, "Saving current configuration");
    EXPECT_TRUE(shown.back().save);

    // Loading the saved file again adds one empty line at the top and changes nothing else.
    const size_t items = dialog.Tree().GetCount();
    AnswerFileDialog(Win(saved + ".conf"));
    Press(IDC_LOAD);
    EXPECT_EQ(Text(), "\r\n" + bytes);
    EXPECT_EQ(dialog.Tree().GetCount(), items);

    // A cancelled save says so; an uncreatable file too.
    m_boxes.clear();
    AnswerFileDialog("");
    Press(IDC_SAVE);
    AnswerFileDialog(Win(m_folder + "/no/such/folder/x.conf"));
    Press(IDC_SAVE);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0].text, "Saving canceled.");
    EXPECT_EQ(m_boxes[1].text, "Error while accessing file");
    EXPECT_EQ(m_boxes[1].caption, "Zelk");

    // Printing hands a copy with the lines as Save writes them to the print command, waits for
    // it, then deletes the copy.
    const std::string script = m_folder + "/print.sh";
    FILE* f = std::fopen(script.c_str(), "w");
    std::fprintf(f, "#!/bin/sh\ncp \"$1\" \"%s/printed\"\necho \"$1\" > \"%s/name\"\n", m_folder.c_str(),
                 m_folder.c_str());
    std::fclose(f);
    chmod(script.c_str(), 0755);
    setenv("TOVI_PRINT_COMMAND", script.c_str(), 1);
    Press(IDC_PRINT);
    std::string trimmed = Text();
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
    trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
    EXPECT_EQ(ReadFile(m_folder + "/printed"), trimmed);
    std::string printFile = ReadFile(m_folder + "/name");
    printFile.erase(printFile.find_last_not_of("\n") + 1);
    EXPECT_NE(printFile.find(".txt"), std::string::npos);
    EXPECT_NE(access(printFile.c_str(), F_OK), 0);  // deleted once the command ended

    // Sending with a typed address that is no item of the list connects nowhere.
    m_boxes.clear();
    dialogs::HeadlessTypeComboText(::GetDlgItem(dialog.m_hWnd, IDC_RECIPIENTS), "typed@example.org");
    Pump();
    Press(IDC_SEND);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Error... mail error. Save your config and send it.");
}

TEST_F(ConfigDlg, NothingToPrint)
{
    Open();
    Press(IDC_PRINT);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Error : Nothing to print!");
}

TEST_F(ConfigDlg, BigIconsAndShowTextSwitchTheViews)
{
    CConfigDlg& dialog = Open(Win(Host("report.conf")));
    const int small = dialog.Tree().GetItemHeight();
    Press(IDC_BIGICONS);
    EXPECT_TRUE(dialog.IsBigIcons());
    EXPECT_EQ(ButtonText(IDC_BIGICONS), "Small &Icons");
    EXPECT_GE(dialog.Tree().GetItemHeight(), 32);
    EXPECT_GT(dialog.Tree().GetItemHeight(), small);
    Press(IDC_BIGICONS);
    EXPECT_EQ(ButtonText(IDC_BIGICONS), "Big &Icons");
    EXPECT_EQ(dialog.Tree().GetItemHeight(), small);

    Press(IDC_SHOWTEXT);
    EXPECT_FALSE(dialog.IsTreeShown());
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, IDC_TREE)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, IDC_TEXT)));
    EXPECT_EQ(ButtonText(IDC_SHOWTEXT), "&Show Tree");
    EXPECT_FALSE(Enabled(IDC_BIGICONS));
    Press(IDC_SHOWTEXT);
    EXPECT_TRUE(dialog.IsTreeShown());
    EXPECT_EQ(ButtonText(IDC_SHOWTEXT), "&Show Text");
    EXPECT_TRUE(Enabled(IDC_BIGICONS));
}

TEST_F(ConfigDlg, SizingKeepsAMinimumAndMovesTheViews)
{
    CConfigDlg& dialog = Open();
    RECT window{}, tree{}, showText{}, quit{};
    dialog.GetWindowRect(&window);
    ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, IDC_TREE), &tree);
    ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, IDC_SHOWTEXT), &showText);
    ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, IDCANCEL), &quit);
    const LONG rightMargin = window.right - tree.right, bottomMargin = window.bottom - tree.bottom;
    RECT proposal{window.left, window.top, window.left + 10, window.top + 10};
    dialog.SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, LPARAM(&proposal));
    EXPECT_EQ(proposal.bottom, showText.bottom + (quit.bottom - quit.top) + bottomMargin + 20);
    EXPECT_EQ(proposal.right, tree.left + rightMargin);

    // A smaller window at the minimum: the Quit button stays below "Show Text".
    const int width = proposal.right - proposal.left, height = proposal.bottom - proposal.top;
    dialog.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    dialog.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    RECT movedTree{}, movedQuit{}, text{};
    ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, IDC_TREE), &movedTree);
    ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, IDC_TEXT), &text);
    ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, IDCANCEL), &movedQuit);
    dialog.GetWindowRect(&window);
    EXPECT_EQ(window.bottom - movedTree.bottom, bottomMargin);
    EXPECT_EQ(window.right - movedTree.right, rightMargin);
    EXPECT_EQ(text.right, movedTree.right);
    EXPECT_EQ(movedQuit.bottom, movedTree.bottom);
    EXPECT_GE(movedQuit.top, showText.bottom);
    EXPECT_EQ(movedQuit.bottom - movedQuit.top, quit.bottom - quit.top);
}

TEST_F(ConfigDlg, BottomRightCornerSizesTheWindow)
{
    CConfigDlg& dialog = Open();
    RECT window{};
    dialog.GetWindowRect(&window);
    const POINT corner{window.right - 3, window.bottom - 3};
    const POINT middle{(window.left + window.right) / 2, (window.top + window.bottom) / 2};
    EXPECT_EQ(dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), LRESULT(HTBOTTOMRIGHT));
    EXPECT_EQ(dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(middle.x, middle.y)), LRESULT(HTCLIENT));
}

TEST_F(ConfigDlg, EnterStartsAGetConfigFromAnywhere)
{
    CConfigDlg& dialog = Open();
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, IDC_BIGICONS));
    DesktopInjectKey(VK_RETURN, TRUE);
    DesktopInjectKey(VK_RETURN, FALSE);
    Pump();
    EXPECT_TRUE(dialog.IsCollecting() || dialog.IsReportReady());
    while (dialog.IsCollecting()) {
        WaitMessage();
        Pump();
    }
    EXPECT_TRUE(dialog.IsReportReady());
}
