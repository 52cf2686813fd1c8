#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "DialogSupport.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/Shell.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Kernel.h"

using namespace dialogtest;

namespace {

class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        dialogs::HeadlessResetFileDialogs();
    }
    void TearDown() override
    {
        dialogs::HeadlessResetFileDialogs();
        unsetenv("TOVI_PRINT_COMMAND");
        HeadlessReset();
    }
};

// Takes dropped files and keeps their paths.
class CDropTarget : public CWnd {
public:
    std::vector<std::string> dropped;
    POINT point{};
    void OnDropFiles(HDROP drop) override
    {
        const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char path[260];
            DragQueryFileA(drop, i, path, sizeof path);
            dropped.push_back(path);
        }
        DragQueryPoint(drop, &point);
        DragFinish(drop);
    }
};

}  // namespace

TEST_F(Shell, FileDialogsAnswerAsTheTestChoosesWithTheDefaultExtension)
{
    struct Case {
        const char* typed;
        const char* path;
    } cases[] = {
        {"Z:\\tmp\\report", "Z:\\tmp\\report.conf"},
        {"Z:\\tmp\\report.txt", "Z:\\tmp\\report.txt"},
        {"Z:\\tmp.d\\report", "Z:\\tmp.d\\report.conf"},  // a point in a folder is no extension
    };
    for (const Case& c : cases) {
        dialogs::HeadlessAnswerFileDialogs([&](const dialogs::FILEDIALOGREQUEST&) { return std::string(c.typed); });
        CFileDialog dialog(FALSE, "conf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "Configuration files (*.conf)|*.conf|All Files (*.*)|*.*||");
        dialog.m_ofn.lpstrTitle = "Saving current configuration";
        dialog.m_ofn.lpstrInitialDir = ".";
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(std::string(dialog.GetPathName()), c.path);
    }
    const auto shown = dialogs::HeadlessFileDialogs();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].save);
    EXPECT_EQ(shown[0].title, "Saving current configuration");
    EXPECT_EQ(shown[0].initialDirectory, ".");
    EXPECT_EQ(shown[0].defaultExtension, "conf");
    ASSERT_EQ(shown[0].filters.size(), 2u);
    EXPECT_EQ(shown[0].filters[0], (std::pair<std::string, std::string>{"Configuration files (*.conf)", "*.conf"}));
    EXPECT_EQ(shown[0].filters[1], (std::pair<std::string, std::string>{"All Files (*.*)", "*.*"}));
    EXPECT_TRUE(shown[0].flags & OFN_OVERWRITEPROMPT);
}

TEST_F(Shell, CancelledFileDialogGivesCancel)
{
    CFileDialog dialog(TRUE, "conf");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);  // nobody answers: cancelled
    dialogs::HeadlessAnswerFileDialogs([](const dialogs::FILEDIALOGREQUEST& r) {
        EXPECT_FALSE(r.save);
        return std::optional<std::string>();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetPathName(), CString());
}

TEST_F(Shell, DroppedFilesReachAWindowThatAcceptsThem)
{
    CDropTarget target;
    ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), "T", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                nullptr));
    EXPECT_FALSE(dialogs::DropFiles(target.m_hWnd, {"Z:\\a.conf"}, POINT{1, 1}));
    target.DragAcceptFiles(TRUE);
    EXPECT_TRUE(dialogs::DropFiles(target.m_hWnd, {"Z:\\a.conf", "Z:\\b.conf", "Z:\\c.ams"}, POINT{5, 6}));
    Pump();
    EXPECT_EQ(target.dropped, (std::vector<std::string>{"Z:\\a.conf", "Z:\\b.conf", "Z:\\c.ams"}));
    EXPECT_EQ(target.point.x, 5);
    EXPECT_EQ(target.point.y, 6);
    target.DestroyWindow();
}

TEST_F(Shell, PrintHandsTheFileToThePrintCommandWithoutAShell)
{
    TempFolder folder;
    // The test's print command copies the file it gets into the folder.
    folder.Write("print.sh", "#!/bin/sh\ncp \"$1\" \"" + folder.Host("printed") + "\"\n");
    chmod(folder.Host("print.sh").c_str(), 0755);
    setenv("TOVI_PRINT_COMMAND", folder.Host("print.sh").c_str(), 1);
    // A name a shell would take apart stays one argument.
    folder.Write("a b;$(x).txt", "line one\r\nline two\r\n");
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "print";
    const std::string file = folder.Win("a b;$(x).txt");
    info.lpFile = file.c_str();
    ASSERT_TRUE(ShellExecuteExA(&info));
    ASSERT_NE(info.hProcess, nullptr);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 20000), DWORD(WAIT_OBJECT_0));
    CloseHandle(info.hProcess);
    EXPECT_EQ(folder.Read("printed"), "line one\r\nline two\r\n");

    EXPECT_EQ(uintptr_t(ShellExecuteA(nullptr, "open", file.c_str(), "", "", SW_HIDE)), uintptr_t(SE_ERR_NOASSOC));
    EXPECT_EQ(uintptr_t(ShellExecuteA(nullptr, "print", folder.Win("missing.txt").c_str(), "", "", SW_HIDE)),
              uintptr_t(SE_ERR_FNF));
}
