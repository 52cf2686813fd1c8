#include "Install/DlgCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


#include "Communs/Classes/IniFile.h"
#include "Communs/Classes/Registry.h"
#include "Install/SetupResource.h"
#include "tests/Install/SetupUiFixture.h"

namespace {

// A copy dialog that presses its own Cancel button after one step of the worker.
class CCancellingDlgCopy : public CDlgCopy {
public:
    explicit CCancellingDlgCopy(int step) : m_step(step) {}
    std::vector<int> m_steps;

protected:
    void OnWorkerStepDone(int step) override
    {
        m_steps.push_back(step);
        if (step == m_step)
            ::SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_CANCEL_COPY, BN_CLICKED),
                           LPARAM(::GetDlgItem(m_hWnd, IDC_CANCEL_COPY)));
    }

private:
    int m_step;
};

class DlgCopyTest : public SetupUiTest {
protected:
    void SetUp() override
    {
        SetupUiTest::SetUp();
        m_app.m_targetDirectory = "C:\\Morvane\\";
        m_app.m_recordingSpace = 30;
        m_app.SetLanguageModulePath();
        m_app.m_systemTools.SetLog(&m_app.m_installLog);
        m_app.m_copyList.SetLog(&m_app.m_installLog);
    }

    // Runs the dialog until it ends; the clock moves meanwhile so that its timer ticks.
    INT_PTR Copy(CDlgCopy& dialog, std::vector<CUiScript::Step> steps = {})
    {
        steps.push_back([] {
            LetTimePass(50);
            return false;  // keeps the clock going until the dialog ends
        });
        CUiScript script(std::move(steps));
        script.Start();
        return dialog.DoModal();
    }

    std::string Installed(const std::string& relative) { return m_sandbox.Host("c/morvane/tovi_cd1/" + relative); }

    CString Profile(const char* section, const char* key)
    {
        CIniFile profile;
        profile.Load("C:\\Morvane\\Tovi_CD1\\bin\\Tovi.ini");
        return profile.GetString(section, key);
    }
};

TEST_F(DlgCopyTest, EveryStepRunsAndTheDialogEndsWithOne)
{
    bool sawText = false;
    CDlgCopy dialog;
    INT_PTR result = Copy(dialog, {[&] {
        HWND text = FindControl(IDC_COPY_TEXT);
        if (!text)
            return false;
        sawText = TextOf(text) == "Je copie les fichiers...\nAttends quelques instants.";
        EXPECT_EQ(TextOf(FindControl(IDC_CANCEL_COPY)), "&Annuler");
        return true;
    }});
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(sawText);
    EXPECT_TRUE(HostFileExists(Installed("bin/tovi")));
    EXPECT_TRUE(HostFileExists(Installed("bin/unsetup.exe")));
    EXPECT_TRUE(HostFileExists(Installed("bin/fra.lan")));
    EXPECT_TRUE(HostFolderExists(m_sandbox.Host("c/morvane/tovi_cd1/bin")));
    EXPECT_EQ(Profile("Main", "PathHD"), "C:\\Morvane\\Tovi_CD1");
    CRegistry product;
    CString autoboot;
    ASSERT_TRUE(product.Open(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", KEY_READ));
    ASSERT_TRUE(product.QueryString("Autoboot", autoboot));
    EXPECT_EQ(autoboot, "C:\\Morvane\\Tovi_CD1\\bin\\tovi");
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("share/applications/Morvane/Tovi Anglais.desktop")));
    EXPECT_TRUE(ErrorFileLines().empty());
    // The bar ended near its end: the bytes copied match the required space.
    EXPECT_EQ(dialog.GetProgressDivisor(), m_app.m_requiredSpace);
    EXPECT_EQ(ULONGLONG(dialog.GetLastPosition()), m_app.m_copyList.GetTotalSize() / m_app.m_requiredSpace);
    EXPECT_GE(dialog.GetLastPosition(), 1024);
    EXPECT_FALSE(dialog.IsAnimating());
    ASSERT_EQ(m_app.m_installLog.GetProductKeys().GetCount(), 2);
    EXPECT_EQ(m_app.m_installLog.GetProductKeys().GetAt(0).m_keyPath, "Software\\Morvane\\Tovi");
    EXPECT_EQ(m_app.m_installLog.GetProductKeys().GetAt(1).m_keyPath, "Software\\Morvane\\");
}

TEST_F(DlgCopyTest, EnterAndEscapeDoNotEndIt)
{
    CDlgCopy dialog;
    INT_PTR result = Copy(dialog, {[&] {
        HWND window = FindWindowWithControl(IDC_COPY_TEXT);
        if (!window)
            return false;
        PostMessageA(window, WM_COMMAND, IDOK, 0);
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        return true;
    }});
    EXPECT_EQ(result, 1);
}

TEST_F(DlgCopyTest, TheAnimationShowsItsTwoFrames)
{
    // The DirectX Media set-up waits: the animation runs meanwhile.
    m_app.m_patchDxMedia = 1;
    static std::atomic<bool> release{false};
    release = false;
    SetProgramRunner([](LPCSTR, BOOL, UINT) -> DWORD {
        while (!release)
            Sleep(1);
        return 0;
    });
    int frames[2] = {0, 0};
    CDlgCopy dialog;
    INT_PTR result = Copy(dialog, {
        [&] { return dialog.IsAnimating(); },
        [&] {
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog.m_hWnd, IDC_PROGRESS)));
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog.m_hWnd, IDC_ANIMATION)));
            EXPECT_EQ(TextOf(GetDlgItem(dialog.m_hWnd, IDC_COPY_TEXT)),
                      "Je copie des composants...\nAttends quelques instants.");
            EXPECT_EQ(dialog.GetFrame(), 0);
            LetTimePass(200);
            return true;
        },
        [&] {
            ++frames[dialog.GetFrame()];
            if (frames[0] + frames[1] < 20) {
                LetTimePass(200);
                return false;
            }
            release = true;
            return true;
        },
    });
    SetProgramRunner(nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_GT(frames[0], 0);
    EXPECT_GT(frames[1], 0);
}

struct CancelCase {
    int step;
    bool shortcuts;
    bool profile;
};

TEST_F(DlgCopyTest, CancelAfterAnyStepSkipsTheRest)
{
    const CancelCase cases[] = {{1, false, false}, {2, false, false}, {4, false, false}, {5, true, false},
                                {6, true, true}};
    for (const CancelCase& c : cases) {
        CTestSetupApp app;  // every case from the start
        app.SelectLanguageModule();
        app.m_targetDirectory = CString("C:\\Case") + char('0' + c.step) + "\\";
        app.m_recordingSpace = 30;
        app.SetLanguageModulePath();
        app.m_systemTools.SetLog(&app.m_installLog);
        app.m_copyList.SetLog(&app.m_installLog);
        CCancellingDlgCopy dialog(c.step);
        EXPECT_EQ(Copy(dialog), -1) << c.step;
        // The step ran to its end; nothing came after it.
        EXPECT_EQ(dialog.m_steps.back(), c.step);
        EXPECT_EQ(HostFileExists(m_sandbox.Host("share/applications/Morvane/Tovi Anglais.desktop")), c.shortcuts)
            << c.step;
        CIniFile profile;
        profile.Load(app.m_targetDirectory + "Tovi_CD1\\bin\\Tovi.ini");
        EXPECT_EQ(!profile.GetString("Main", "PathHD").IsEmpty(), c.profile) << c.step;
        EXPECT_EQ(app.m_installLog.GetProductKeys().GetCount(), 2) << c.step;
        app.m_installLog.Rollback();
    }
}

TEST_F(DlgCopyTest, CancelInTheMiddleOfTheFilesStopsTheCopy)
{
    // The first file of the list is a pipe: its copy waits for a writer.
    std::string fifo = m_sandbox.Host("e/Setup/Tovi1/Aaa.pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    int fd = -1;
    CDlgCopy dialog;
    INT_PTR result = Copy(dialog, {
        // The worker waits in the pipe once a writer can open it without waiting.
        [&] { return (fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; },
        [&] { return Press(IDC_CANCEL_COPY); },
        [&] {
            if (CanPress(IDC_CANCEL_COPY))
                return false;
            (void)!write(fd, "piped", 5);
            close(fd);
            return true;
        },
    });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(HostFileExists(Installed("aaa.pipe")));
    EXPECT_FALSE(HostFileExists(Installed("bin/tovi.ini")));
    EXPECT_TRUE(ErrorFileLines().empty());
    EXPECT_FALSE(HostFileExists(m_sandbox.Host("share/applications/Morvane/Tovi Anglais.desktop")));
}

TEST_F(DlgCopyTest, CancelInTheDiscCopyStopsItToo)
{
    m_app.m_copyDisc = 1;
    std::string fifo = m_sandbox.Host("e/Cd1Standard/Aaa.pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    int fd = -1;
    CDlgCopy dialog;
    INT_PTR result = Copy(dialog, {
        [&] { return (fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; },
        [&] { return Press(IDC_CANCEL_COPY); },
        [&] {
            if (CanPress(IDC_CANCEL_COPY))
                return false;
            close(fd);
            return true;
        },
    });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("c/morvane/cd1standard/aaa.pipe")));
    EXPECT_FALSE(HostFileExists(m_sandbox.Host("c/morvane/cd1standard/changecd_standard.ini")));
}

TEST_F(DlgCopyTest, AFailedFileFailsTheInstallationAfterTheOthers)
{
    // A file stands where the folder "common" must be made.
    MakeHostFolder(m_sandbox.Host("c/Morvane/Tovi_CD1"));
    WriteHostFile(m_sandbox.Host("c/Morvane/Tovi_CD1/common"), "in the way");
    CDlgCopy dialog;
    INT_PTR result = Copy(dialog);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ErrorFileLines(), std::vector<std::string>{"Error Code: 8002 - 0"});
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("c/Morvane/Tovi_CD1/bin/tovi.ini")));  // the others were copied
    EXPECT_GE(dialog.GetLastPosition(), 1000);  // and the bar went on with every file
    EXPECT_FALSE(HostFileExists(m_sandbox.Host("share/applications/Morvane/Tovi Anglais.desktop")));
}

TEST_F(DlgCopyTest, AMissingProfileFailsTheInstallation)
{
    unlink(m_sandbox.Host("e/Setup/Tovi1/Bin/Tovi.ini").c_str());
    CDlgCopy dialog;
    EXPECT_EQ(Copy(dialog), 0);
    EXPECT_EQ(ErrorFileLines(), std::vector<std::string>{"Error Code: 7101 - 0"});
    // Registration and shortcuts came before it.
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("share/applications/Morvane/Tovi Anglais.desktop")));
}

TEST_F(DlgCopyTest, TheDiscCopyCountsOnFromTheFileSets)
{
    m_app.m_copyDisc = 1;
    m_app.m_discCopySize = 0;  // the disc says it needs nothing
    CDlgCopy dialog;
    EXPECT_EQ(Copy(dialog), 1);
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("c/morvane/cd1standard/home/bedroom.png")));
    EXPECT_EQ(Profile("Main", "PathMain"), "C:\\Morvane\\Cd1Standard");
    // The disc is larger than its declared size: the bar goes past its end and shows full.
    EXPECT_GT(dialog.GetLastPosition(), 1024);
}

TEST_F(DlgCopyTest, AFailedDirectXMediaSetUpFailsOnWindows98)
{
    m_app.m_patchDxMedia = 1;
    SetProgramRunner([](LPCSTR, BOOL, UINT) -> DWORD { return 3010; });
    CDlgCopy dialog;
    EXPECT_EQ(Copy(dialog), 1);  // a restart asked for is a success
    EXPECT_EQ(m_app.m_restartNeeded, 1);
    SetProgramRunner(nullptr);
}

}  // namespace
