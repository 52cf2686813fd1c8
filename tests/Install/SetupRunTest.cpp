// The main window, the whole run from it, and the start-up of the program: the flows of a
// quit wizard, a cancel, a failure and a success, and that a run undone leaves nothing.
#include "Install/SetupDlg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Communs/Classes/Registry.h"
#include "Install/SetupResource.h"
#include "platform/dialogs/Paint.h"
#include "platform/dialogs/PropertySheet.h"
#include "platform/sys/Machine.h"
#include "platform/win/Kernel.h"
#include "tests/Install/SetupUiFixture.h"

namespace {

// A 24-bit BMP (the decoder takes any of its formats, whatever the name says).
void WriteBmp(const std::string& path, int width, int height, std::function<COLORREF(int, int)> colour)
{
    const int stride = (width * 3 + 3) / 4 * 4;
    std::string data;
    auto put = [&](unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            data += char((value >> (8 * i)) & 0xFF);
    };
    put('B' | 'M' << 8, 2);
    put(54 + stride * height, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(stride * height, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            COLORREF c = colour(x, y);
            data += char(GetBValue(c));
            data += char(GetGValue(c));
            data += char(GetRValue(c));
        }
        data += std::string(size_t(stride - width * 3), '\0');
    }
    WriteHostFile(path, data);
}

class SetupRunTest : public SetupUiTest {
protected:
    void TearDown() override
    {
        sys::SetMachine(nullptr);
        SetupUiTest::TearDown();
    }

    // Everything an installation may change: the target drive, the menus and desktop, the
    // registry, the temporary folder.
    std::map<std::string, std::string> Snapshot()
    {
        std::map<std::string, std::string> all;
        for (const char* folder : {"c", "share", "home/.local/share", "home/Desktop", "tmp"})
            for (const auto& [name, bytes] : SnapshotTree(m_sandbox.Host(folder)))
                all[std::string(folder) + "/" + name] = bytes;
        for (const auto& [name, value] : SnapshotRegistry(HKEY_LOCAL_MACHINE))
            all["HKLM" + name] = value;
        for (const auto& [name, value] : SnapshotRegistry(HKEY_CURRENT_USER))
            all["HKCU" + name] = value;
        return all;
    }

    INT_PTR RunMainWindow(std::vector<CUiScript::Step> steps)
    {
        CUiScript script(std::move(steps));
        script.Start();
        CSetupDlg dialog;
        INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(script.Finished()) << "steps done: " << script.StepsDone();
        return result;
    }

    // The wizard through to its end: the default choices, "Yes" to a folder that exists.
    static std::vector<CUiScript::Step> ThroughTheWizard()
    {
        return {
            [] { return OnWelcome() && Press(ID_WIZNEXT); },
            [] { return OnType() && Press(ID_WIZNEXT); },
            [] {
                if (FindControl(IDC_DIR_TEXT))
                    return Press(IDC_DIR_YES);
                return OnSummary();
            },
            [] { return OnSummary() && Press(IDC_INSTALL); },
        };
    }

    static CUiScript::Step Answer(int textId, int buttonId)
    {
        return [=] { return FindControl(textId) && Press(buttonId); };
    }

    static CUiScript::Step Gone(int textId)
    {
        return [=] { return FindControl(textId) == nullptr; };
    }
};

TEST_F(SetupRunTest, TheGradientHasSixtyFourShadesWithoutAPicture)
{
    HWND main = nullptr;
    INT_PTR result = RunMainWindow({
        [&] { return OnWelcome(); },
        [&] {
            main = FindWindowByCaption("Morvane Setup...");
            if (!main)
                return false;
            RECT r{};
            GetWindowRect(main, &r);
            EXPECT_EQ(r.left, 0);
            EXPECT_EQ(r.top, 0);
            EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
            EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
            const int height = r.bottom;
            // Rows 0 to 11 of 768 take the first brush; every row takes y * 63 / height.
            for (int y : {0, 11, 12, 13, 100, 383, 384, 700, height - 1})
                EXPECT_EQ(dialogs::PixelAt(main, 5, y), RGB(0, 0, 255 - 4 * (y * 63 / height))) << y;
            return Press(IDCANCEL);
        },
        Answer(IDC_NOT_INSTALLED_TEXT, IDC_EXIT),
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(SetupRunTest, ThePictureFillsTheScreen)
{
    // Two halves, red and blue, of a picture half the screen's size.
    MakeHostFolder(m_sandbox.Host("e/Setup/Medias"));
    WriteBmp(m_sandbox.Host("e/Setup/Medias/picture.png"), 512, 384,
             [](int x, int) { return x < 256 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
    INT_PTR result = RunMainWindow({
        [&] { return OnWelcome(); },
        [&] {
            HWND main = FindWindowByCaption("Morvane Setup...");
            EXPECT_EQ(dialogs::PixelAt(main, 10, 10), RGB(255, 0, 0));
            EXPECT_EQ(dialogs::PixelAt(main, 1000, 760), RGB(0, 0, 255));
            return Press(IDCANCEL);
        },
        Answer(IDC_NOT_INSTALLED_TEXT, IDC_EXIT),
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(SetupRunTest, APictureAtTheDepthOfTheScreen)
{
    WriteBmp(m_sandbox.Host("e/picture.png"), 40, 30,
             [](int, int y) { return y < 15 ? RGB(30, 100, 200) : RGB(240, 100, 10); });
    CSetupDlg dialog;
    dialog.m_screenWidth = 64;
    dialog.m_screenHeight = 48;

    dialog.m_screenDepth = 32;
    ASSERT_TRUE(dialog.LoadPicture("E:\\picture.png"));
    EXPECT_EQ(dialog.GetPicture()->GetBitsPerPixel(), 32);
    EXPECT_EQ(dialog.GetPicture()->GetWidth(), 64);
    EXPECT_EQ(dialog.GetPicture()->GetHeight(), 48);

    // A screen of 256 colours: the picture's own palette, at eight bits.
    dialog.m_screenDepth = 8;
    ASSERT_TRUE(dialog.LoadPicture("E:\\picture.png"));
    const ImgBitmap* indexed = dialog.GetPicture();
    EXPECT_EQ(indexed->GetBitsPerPixel(), 8);
    const RGBQUAD* table = indexed->GetColorTable();
    auto has = [&](BYTE r, BYTE g, BYTE b) {
        for (int i = 0; i < 256; ++i)
            if (table[i].rgbRed == r && table[i].rgbGreen == g && table[i].rgbBlue == b)
                return true;
        return false;
    };
    EXPECT_TRUE(has(30, 100, 200));
    EXPECT_TRUE(has(240, 100, 10));
    const BYTE top = indexed->GetBody()->GetBits()[3 * indexed->GetBytesPerLine() + 3];
    EXPECT_EQ(table[top].rgbRed, 30);
    EXPECT_EQ(table[top].rgbBlue, 200);

    // A missing or damaged picture: none, and the gradient shows.
    EXPECT_FALSE(dialog.LoadPicture("E:\\missing.png"));
    EXPECT_EQ(dialog.GetPicture(), nullptr);
    WriteHostFile(m_sandbox.Host("e/damaged.png"), "\x89PNG but not really");
    EXPECT_FALSE(dialog.LoadPicture("E:\\damaged.png"));
}

TEST_F(SetupRunTest, SuccessWritesTheUninstallLogAndSaysBravo)
{
    INT_PTR result = RunMainWindow([&] {
        auto steps = ThroughTheWizard();
        steps.push_back([] {
            HWND bravo = FindControl(IDC_BRAVO_TEXT);
            if (!bravo)
                return false;
            EXPECT_EQ(TextOf(bravo), "Bravo ! Tu as r\xE9ussi \xE0 installer Tovi English sur ton ordinateur.");
            EXPECT_EQ(TextOf(FindWindowWithControl(IDC_BRAVO_TEXT)), "Installation de Tovi English");
            return Press(IDC_OK);
        });
        return steps;
    }());
    EXPECT_EQ(result, IDOK);
    std::string log = ReadHostFile(m_sandbox.Host("c/morvane/tovi_cd1/bin/UnSetup.aui"));
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.substr(0, 4), std::string("\x03\x00\x00\x00", 4));
    EXPECT_EQ(m_app.m_installLog.GetKeptFileCount(), 0);
    EXPECT_EQ(SnapshotTree(m_sandbox.Host("tmp")).size(), 0u);
}

TEST_F(SetupRunTest, NothingIsLeftAfterAQuitWizardACancelOrAFailure)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<std::vector<CUiScript::Step>()> steps;
    };
    int pipe = -1;
    const std::string fifo = m_sandbox.Host("e/Setup/Tovi1/Aaa.pipe");
    const std::vector<Case> cases = {
        {"quit", [] {},
         [] { return std::vector<CUiScript::Step>{[] { return OnWelcome() && Press(IDCANCEL); },
                                                  Answer(IDC_NOT_INSTALLED_TEXT, IDC_EXIT)}; }},
        {"cancel", [&] { ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0); },
         [&] {
             auto steps = ThroughTheWizard();
             steps.push_back([&] { return (pipe = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; });
             steps.push_back([] { return Press(IDC_CANCEL_COPY); });
             steps.push_back([&] {
                 if (CanPress(IDC_CANCEL_COPY))
                     return false;
                 close(pipe);
                 return true;
             });
             steps.push_back(Answer(IDC_NOT_INSTALLED_TEXT, IDC_EXIT));
             return steps;
         }},
        {"failed copy",
         [&] {
             unlink(fifo.c_str());
             // The folder "common" cannot be made: a file has its name.
             MakeHostFolder(m_sandbox.Host("c/Morvane/Tovi_CD1"));
             WriteHostFile(m_sandbox.Host("c/Morvane/Tovi_CD1/common"), "in the way");
         },
         [&] {
             auto steps = ThroughTheWizard();
             steps.push_back(Answer(IDC_FAILED_TEXT, IDC_EXIT));
             return steps;
         }},
        {"failed profile",
         [&] {
             unlink(m_sandbox.Host("c/Morvane/Tovi_CD1/common").c_str());
             rmdir(m_sandbox.Host("c/Morvane/Tovi_CD1").c_str());
             rmdir(m_sandbox.Host("c/Morvane").c_str());
             unlink(m_sandbox.Host("e/Setup/Tovi1/Bin/Tovi.ini").c_str());
         },
         [&] {
             auto steps = ThroughTheWizard();
             steps.push_back(Answer(IDC_FAILED_TEXT, IDC_EXIT));
             return steps;
         }},
    };
    for (const Case& c : cases) {
        c.prepare();
        auto before = Snapshot();
        CTestSetupApp app;
        ASSERT_TRUE(app.SelectLanguageModule());
        EXPECT_EQ(RunMainWindow(c.steps()), IDOK) << c.name;
        EXPECT_EQ(Snapshot(), before) << c.name;
    }
}

TEST_F(SetupRunTest, AFailedInstallOverAnEarlierOnePutsItBack)
{
    {
        CTestSetupApp first;
        ASSERT_TRUE(first.SelectLanguageModule());
        auto steps = ThroughTheWizard();
        steps.push_back(Answer(IDC_BRAVO_TEXT, IDC_OK));
        ASSERT_EQ(RunMainWindow(steps), IDOK);
    }
    // The child's work since then.
    MakeHostFolder(m_sandbox.Host("c/morvane/tovi_cd1/Records"));
    WriteHostFile(m_sandbox.Host("c/morvane/tovi_cd1/Records/take1.wav"), "a recording");
    auto installed = Snapshot();
    ASSERT_TRUE(installed.count("c/morvane/tovi_cd1/bin/UnSetup.aui"));

    // The second installation fails at its last step, after overwriting the files, the
    // menu entries and the registry values of the first.
    Put("e/Setup/Tovi1/Bin/Tovi.ini", "[MAIN]\r\nLEVEL=2\r\n");
    Put("e/Setup/Tovi1/Bin/tovi", "#!/bin/sh\necho newer\n");
    auto lines = WithValue(DefaultSetupInf(), "DEFAULT", "TXTUNINSTALL", "\x01");
    lines = WithValue(lines, "FRA", "TXTUNINSTALL", "\x01");
    WriteHostFile(m_sandbox.Host("e/Setup/Setup.Inf"), SetupInfText(lines));
    CTestSetupApp second;
    ASSERT_TRUE(second.SelectLanguageModule());
    second.m_productName = "Tovi English";
    auto steps = ThroughTheWizard();
    steps.push_back(Answer(IDC_FAILED_TEXT, IDC_EXIT));
    EXPECT_EQ(RunMainWindow(steps), IDOK);
    EXPECT_EQ(ErrorFileLines(), std::vector<std::string>{"Error Code: 5004 - 0"});
    EXPECT_EQ(Snapshot(), installed);
}

TEST_F(SetupRunTest, AnUninstallLogThatCannotBeWrittenFailsTheInstallation)
{
    // A folder stands where the log goes.
    MakeHostFolder(m_sandbox.Host("c/morvane/tovi_cd1/bin/unsetup.aui"));
    auto before = Snapshot();
    auto steps = ThroughTheWizard();
    steps.push_back(Answer(IDC_FAILED_TEXT, IDC_EXIT));
    EXPECT_EQ(RunMainWindow(steps), IDOK);
    EXPECT_EQ(Snapshot(), before);
}

// ---- start-up ----

class FakeNT4 : public sys::CMachine {
public:
    bool Version(DWORD& major, DWORD& minor, DWORD& build, DWORD& platform) override
    {
        major = 4;
        minor = 0;
        build = 0;
        platform = 2;
        return true;
    }
};

BOOL RunStartUp(CSetupApp& app, std::vector<CUiScript::Step> steps)
{
    CUiScript script(std::move(steps));
    script.Start();
    BOOL result = app.InitInstance();
    EXPECT_TRUE(script.Finished()) << "steps done: " << script.StepsDone();
    return result;
}

TEST_F(SetupRunTest, ASecondCopyShowsNothing)
{
    HANDLE course = CreateMutexA(nullptr, TRUE, "Tovi");
    ASSERT_NE(course, nullptr);
    EXPECT_FALSE(m_app.InitInstance());
    EXPECT_TRUE(ErrorFileLines().empty());
    EXPECT_EQ(m_app.m_hInstanceMutex, nullptr);
    CloseHandle(course);
}

TEST_F(SetupRunTest, WithoutADescriptionTheFailureDialogComes)
{
    unlink(m_sandbox.Host("e/Setup/Setup.Inf").c_str());
    CTestSetupApp app;
    BOOL result = RunStartUp(app, {[] {
        HWND failed = FindControl(IDC_FAILED_TEXT);
        if (!failed)
            return false;
        // No product name: the title of string 10514.
        EXPECT_EQ(TextOf(FindWindowWithControl(IDC_FAILED_TEXT)), "L'installation a \xE9\x63hou\xE9 !");
        EXPECT_EQ(TextOf(FindControl(IDC_EXIT)), "&Quitter");
        return Press(IDC_EXIT);
    }});
    EXPECT_FALSE(result);
    std::vector<std::string> expected = {"Error Code: 1001 - 0", "Error Code: 10001 - 6"};
    EXPECT_EQ(ErrorFileLines(), expected);
    EXPECT_EQ(app.m_hInstanceMutex, nullptr);
}

TEST_F(SetupRunTest, WithoutRightsTheNoRightsDialogComes)
{
    auto before = Snapshot();
    MakeHostFolder(m_sandbox.Host("registry/machine"));
    chmod(m_sandbox.Host("registry/machine").c_str(), 0555);
    chmod(m_sandbox.Host("registry").c_str(), 0555);
    CTestSetupApp app;
    BOOL result = RunStartUp(app, {[] {
        HWND text = FindControl(IDC_RIGHTS_TEXT);
        if (!text)
            return false;
        EXPECT_EQ(TextOf(text), "Vous n'avez pas les droits suffisants pour ex\xE9\x63uter Tovi English.");
        EXPECT_EQ(TextOf(FindWindowWithControl(IDC_RIGHTS_TEXT)), "Erreur lors de l'installation de Tovi English");
        return Press(IDC_EXIT);
    }});
    chmod(m_sandbox.Host("registry").c_str(), 0755);
    chmod(m_sandbox.Host("registry/machine").c_str(), 0755);
    EXPECT_FALSE(result);
    EXPECT_TRUE(ErrorFileLines().empty());  // the system check did not run
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SetupRunTest, WindowsNT4IsRefused)
{
    FakeNT4 machine;
    sys::SetMachine(&machine);
    CTestSetupApp app;
    BOOL result = RunStartUp(app, {Answer(IDC_FAILED_TEXT, IDC_EXIT)});
    EXPECT_FALSE(result);
    EXPECT_EQ(ErrorFileLines(), std::vector<std::string>{"Error Code: 10001 - 4"});
}

TEST_F(SetupRunTest, AnInstalledCourseStartsInstead)
{
    Put("c/Course/bin/tovi", "#!/bin/sh\ntouch \"$HOME/started\"\n");
    chmod(m_sandbox.Host("c/Course/bin/tovi").c_str(), 0755);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const char command[] = "C:\\Course\\bin\\tovi";
    RegSetValueExA(key, "Autoboot", 0, REG_SZ, reinterpret_cast<const BYTE*>(command), sizeof command);
    RegCloseKey(key);
    CTestSetupApp app;
    EXPECT_TRUE(app.InitInstance());
    EXPECT_EQ(app.m_hInstanceMutex, nullptr);
    // The course ran (and is done before the sandbox goes).
    const std::string started = m_sandbox.Host("home/started");
    for (int i = 0; i < 500 && !HostFileExists(started); ++i)
        Sleep(10);
    EXPECT_TRUE(HostFileExists(started));
}

TEST_F(SetupRunTest, TheWholeRunFromTheStart)
{
    CTestSetupApp app;
    auto steps = ThroughTheWizard();
    steps.push_back(Answer(IDC_BRAVO_TEXT, IDC_OK));
    BOOL result = RunStartUp(app, steps);
    EXPECT_FALSE(result);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.m_hInstanceMutex, nullptr);
    EXPECT_EQ(ErrorFileLines(), std::vector<std::string>{"Error Code: 10001 - 6"});
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("c/morvane/tovi_cd1/bin/UnSetup.aui")));
}

}  // namespace
