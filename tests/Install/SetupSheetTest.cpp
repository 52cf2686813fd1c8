#include "Install/SetupSheet.h"

#include <cmath>

#include <sys/statvfs.h>
#include <unistd.h>

#include "Install/SetupResource.h"
#include "platform/dialogs/FolderBrowser.h"
#include "platform/dialogs/Headless.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/win/Path.h"
#include "tests/Install/SetupUiFixture.h"

namespace {

std::string Kilobytes(long long value)
{
    return std::to_string(value) + " Ko";
}

class SetupSheetTest : public SetupUiTest {
protected:
    INT_PTR Run(std::vector<CUiScript::Step> steps)
    {
        CUiScript script(std::move(steps));
        script.Start();
        CSetupSheet sheet;
        INT_PTR result = sheet.DoModal();
        EXPECT_TRUE(script.Finished()) << "steps done: " << script.StepsDone();
        return result;
    }

    // The figures of the type page as they should read now.
    std::string RequiredFigure() const
    {
        return Kilobytes((long long)m_app.m_requiredSpace + (long long)m_app.m_recordingSpace * 1024);
    }
    bool Visible(int id) const
    {
        for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT))
            for (HWND page = GetWindow(top, GW_CHILD); page; page = GetWindow(page, GW_HWNDNEXT))
                if (IsWindowVisible(page))
                    if (HWND control = GetDlgItem(page, id))
                        return IsWindowVisible(control) != FALSE;
        return false;
    }
    void ClickSpin(bool up)
    {
        HWND spin = FindControl(IDC_RECORDING_SPIN);
        RECT r{};
        GetClientRect(spin, &r);
        LPARAM at = MAKELPARAM(1, up ? 1 : r.bottom - 2);
        SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(spin, WM_LBUTTONUP, 0, at);
    }
};

TEST_F(SetupSheetTest, PagesInOrderWithTheirTitlesAndButtons)
{
    HWND sheet = nullptr;
    INT_PTR result = Run({
        [&] { return OnWelcome(); },
        [&] {
            sheet = FindWindowWithControl(ID_WIZNEXT);
            EXPECT_EQ(TextOf(sheet), "Installation de Tovi English");
            EXPECT_FALSE(CanPress(ID_WIZBACK));
            EXPECT_TRUE(CanPress(ID_WIZNEXT));
            EXPECT_EQ(TextOf(FindControl(ID_WIZNEXT)), "&Suivant");
            EXPECT_EQ(TextOf(FindControl(IDCANCEL)), "&Quitter");
            EXPECT_EQ(TextOf(FindControl(IDC_WELCOME_TEXT)), "A toi de jouer ! Installe Tovi English sur ton ordinateur.");
            EXPECT_EQ(TextOf(FindControl(IDC_BRITISH)), "l'anglais britannique");
            EXPECT_EQ(SendMessageA(FindControl(IDC_BRITISH), BM_GETCHECK, 0, 0), BST_CHECKED);
            EXPECT_EQ(SendMessageA(FindControl(IDC_AMERICAN), BM_GETCHECK, 0, 0), BST_UNCHECKED);
            EXPECT_EQ(m_app.m_hWizard, sheet);
            return Press(IDC_AMERICAN);
        },
        [&] { return m_app.m_courseLanguage == "US" && Press(ID_WIZNEXT); },
        [&] { return OnType(); },
        [&] {
            EXPECT_EQ(TextOf(sheet), "S\xE9lection du type d'installation de Tovi English");
            EXPECT_TRUE(CanPress(ID_WIZBACK));
            EXPECT_EQ(TextOf(FindControl(IDC_TARGET)), "C:\\Morvane\\");
            EXPECT_EQ(TextOf(FindControl(IDC_REQUIRED)), RequiredFigure());
            EXPECT_EQ(TextOf(FindControl(IDC_AVAILABLE)), Kilobytes(m_app.m_availableSpace));
            EXPECT_GT(m_app.m_availableSpace, 0u);
            EXPECT_EQ(m_app.m_recordingSpace, 30);  // the page's first showing stored it
            EXPECT_FALSE(Visible(IDC_DISC_COPY));   // Standard: no custom controls
            EXPECT_EQ(m_app.m_languageModulePath, "Lan\\FRA.lan");
            return Press(ID_WIZBACK);
        },
        [&] { return OnWelcome(); },
        [&] {
            // The page shows the choice made before.
            EXPECT_EQ(SendMessageA(FindControl(IDC_AMERICAN), BM_GETCHECK, 0, 0), BST_CHECKED);
            return Press(ID_WIZNEXT);
        },
        [&] { return OnType() && Press(ID_WIZNEXT); },
        [&] { return OnSummary(); },
        [&] {
            EXPECT_FALSE(CanPress(ID_WIZNEXT));  // the page's own button starts the installation
            EXPECT_EQ(TextOf(sheet), "R\xE9\x63\x61pitulatif des options choisies pour l'installation de Tovi English");
            EXPECT_EQ(TextOf(FindControl(IDC_LANGUAGE_LINE)), "d'apprendre l'anglais am\xE9ricain");
            EXPECT_EQ(TextOf(FindControl(IDC_TARGET_LINE)), "C:\\Morvane\\");
            EXPECT_EQ(TextOf(FindControl(IDC_INSTALL)), "&Installer");
            // Enter presses nothing while Next is disabled.
            PostMessageA(sheet, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        },
        [&] { return OnSummary() && Press(IDC_INSTALL); },
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_app.m_targetDirectory, "C:\\Morvane\\");
    EXPECT_EQ(m_app.m_hWizard, nullptr);
}

TEST_F(SetupSheetTest, QuitEndsWithCancel)
{
    INT_PTR result = Run({[&] { return OnWelcome() && Press(IDCANCEL); }});
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(SetupSheetTest, StandardKeepsTheCustomChoicesForLater)
{
    UINT base = 0;
    INT_PTR result = Run({
        [&] { return OnWelcome() && Press(ID_WIZNEXT); },
        [&] {
            if (!OnType())
                return false;
            // A press of the pointer: the button is not behind its frame.
            dialogs::HeadlessClick(FindControl(IDC_CUSTOM));
            return true;
        },
        [&] {
            if (m_app.m_installType != 1)
                return false;
            EXPECT_TRUE(Visible(IDC_DISC_COPY));
            EXPECT_TRUE(Visible(IDC_RECORDING_SPIN));
            base = m_app.m_requiredSpace;
            return Press(IDC_DISC_COPY);
        },
        [&] {
            if (!m_app.m_copyDisc)
                return false;
            EXPECT_EQ(m_app.m_requiredSpace, base + 2048);
            EXPECT_EQ(TextOf(FindControl(IDC_REQUIRED)), RequiredFigure());
            ClickSpin(true);
            ClickSpin(true);
            EXPECT_EQ(TextOf(FindControl(IDC_RECORDING)), "32");
            EXPECT_EQ(m_app.m_recordingSpace, 32);
            EXPECT_EQ(TextOf(FindControl(IDC_REQUIRED)), RequiredFigure());
            return Press(IDC_STANDARD);
        },
        [&] {
            if (m_app.m_installType != 0)
                return false;
            EXPECT_EQ(m_app.m_requiredSpace, base);
            EXPECT_EQ(m_app.m_recordingSpace, 30);
            EXPECT_EQ(m_app.m_copyDisc, 0);
            EXPECT_EQ(SendMessageA(FindControl(IDC_STANDARD), BM_GETCHECK, 0, 0), BST_CHECKED);
            EXPECT_FALSE(Visible(IDC_DISC_COPY));
            EXPECT_EQ(TextOf(GetDlgItem(GetParent(FindControl(IDC_TYPE_INTRO)), IDC_RECORDING)), "30");
            return Press(IDC_CUSTOM);
        },
        [&] {
            if (m_app.m_installType != 1)
                return false;
            EXPECT_EQ(m_app.m_copyDisc, 1);
            EXPECT_EQ(SendMessageA(FindControl(IDC_DISC_COPY), BM_GETCHECK, 0, 0), BST_CHECKED);
            EXPECT_EQ(m_app.m_recordingSpace, 32);
            EXPECT_EQ(m_app.m_requiredSpace, base + 2048);
            return Press(ID_WIZNEXT);
        },
        [&] { return OnSummary(); },
        [&] {
            EXPECT_EQ(TextOf(FindControl(IDC_TYPE_LINE)), "d'effectuer une installation personnalis\xE9\x65");
            // The part before "%u", the number, a blank, the unit, a blank, the rest: two
            // blanks before "à".
            EXPECT_EQ(TextOf(FindControl(IDC_RECORDING_LINE)), "de r\xE9server 32 Mo  \xE0 tes enregistrements audio");
            EXPECT_TRUE(Visible(IDC_DISC_LINE));
            EXPECT_TRUE(Visible(IDC_DISC_BULLET));
            EXPECT_EQ(TextOf(FindControl(IDC_REQUIRED_LINE)), RequiredFigure());
            return Press(ID_WIZBACK);
        },
        [&] { return OnType() && Press(IDC_STANDARD); },
        [&] { return m_app.m_installType == 0 && Press(ID_WIZNEXT); },
        [&] { return OnSummary(); },
        [&] {
            EXPECT_EQ(TextOf(FindControl(IDC_TYPE_LINE)), "d'effectuer une installation standard");
            EXPECT_FALSE(Visible(IDC_RECORDING_LINE));
            EXPECT_FALSE(Visible(IDC_RECORDING_BULLET));
            EXPECT_FALSE(Visible(IDC_DISC_LINE));
            EXPECT_FALSE(Visible(IDC_DISC_BULLET));
            return Press(IDCANCEL);
        },
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(SetupSheetTest, TheDescriptionsDiscCopyShowsAndStandardCopiesNoDisc)
{
    for (const char* type : {"0", "1"}) {
        auto lines = WithValue(DefaultSetupInf(), "MAIN", "COPYDISK2", "1");
        Describe(WithValue(lines, "MAIN", "DEFAULTTYPE", type));
        ASSERT_TRUE(m_app.ReadSetupInf());
        const bool custom = std::string(type) == "1";
        UINT withoutDisc = 0;
        INT_PTR result = Run({
            [&] { return OnWelcome() && Press(ID_WIZNEXT); },
            [&] {
                if (!OnType())
                    return false;
                // The file sets alone; the disc adds its 2048 KB.
                withoutDisc = UINT(m_app.m_copyList.GetTotalSize() / 1024);
                if (!custom) {
                    // Standard: no disc is counted, none copied; Custom brings the description's choice.
                    EXPECT_EQ(m_app.m_copyDisc, 0);
                    EXPECT_EQ(m_app.m_requiredSpace, withoutDisc);
                    return Press(IDC_CUSTOM);
                }
                return true;
            },
            [&] {
                if (m_app.m_installType != 1)
                    return false;
                // The box shows the disc counted, and a tick takes it away.
                EXPECT_EQ(SendMessageA(FindControl(IDC_DISC_COPY), BM_GETCHECK, 0, 0), BST_CHECKED) << type;
                EXPECT_EQ(m_app.m_copyDisc, 1) << type;
                EXPECT_EQ(m_app.m_requiredSpace, withoutDisc + 2048) << type;
                return Press(IDC_DISC_COPY);
            },
            [&] {
                EXPECT_EQ(m_app.m_copyDisc, 0) << type;
                EXPECT_EQ(m_app.m_requiredSpace, withoutDisc) << type;
                return Press(IDCANCEL);
            },
        });
        EXPECT_EQ(result, IDCANCEL);
    }
}

TEST_F(SetupSheetTest, TheRecordingSpaceStaysInsideItsRange)
{
    INT_PTR result = Run({
        [&] { return OnWelcome() && Press(ID_WIZNEXT); },
        [&] { return OnType() && Press(IDC_CUSTOM); },
        [&] {
            if (m_app.m_installType != 1)
                return false;
            HWND edit = FindControl(IDC_RECORDING);
            SetWindowTextA(edit, "99");
            ClickSpin(true);
            ClickSpin(true);
            ClickSpin(true);
            EXPECT_EQ(TextOf(edit), "100");
            SetWindowTextA(edit, "11");
            ClickSpin(false);
            ClickSpin(false);
            EXPECT_EQ(TextOf(edit), "10");
            // No typing into it.
            SendMessageA(edit, WM_CHAR, '5', 0);
            EXPECT_EQ(TextOf(edit), "10");
            // The arrow keys move it too.
            SendMessageA(edit, WM_KEYDOWN, VK_UP, 0);
            EXPECT_EQ(TextOf(edit), "11");
            EXPECT_EQ(m_app.m_recordingSpace, 11);
            return Press(IDCANCEL);
        },
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(SetupSheetTest, TooLittleRoomTurnsTheFigureRedAndKeepsNextOff)
{
    INT_PTR result = Run({
        [&] { return OnWelcome() && Press(ID_WIZNEXT); },
        [&] {
            if (!OnType())
                return false;
            // A drive that is not there has no room.
            SendMessageA(FindControl(IDC_TARGET), WM_SETTEXT, 0, LPARAM("Q:\\Nowhere\\"));
            EXPECT_EQ(m_app.m_availableSpace, 0u);
            EXPECT_EQ(TextOf(FindControl(IDC_AVAILABLE)), "0 Ko");
            EXPECT_FALSE(CanPress(ID_WIZNEXT));
            HDC dc = CreateCompatibleDC(nullptr);
            HWND figure = FindControl(IDC_REQUIRED);
            SetTextColor(dc, RGB(0, 0, 0));
            SendMessageA(GetParent(figure), WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(figure));
            EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
            // A relative folder, or a name with a character Windows forbids, has no room either.
            for (const char* target : {"Extras", "Extras\\Tovi\\", "C:\\Mor\"vane\\", "C:Morvane\\"}) {
                SendMessageA(FindControl(IDC_TARGET), WM_SETTEXT, 0, LPARAM(target));
                EXPECT_EQ(m_app.m_availableSpace, 0u) << target;
                EXPECT_FALSE(CanPress(ID_WIZNEXT)) << target;
            }
            // Back to a drive with room: black again, Next on.
            SendMessageA(FindControl(IDC_TARGET), WM_SETTEXT, 0, LPARAM("C:\\Morvane\\"));
            EXPECT_TRUE(CanPress(ID_WIZNEXT));
            SetTextColor(dc, RGB(0, 0, 0));
            SendMessageA(GetParent(figure), WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(figure));
            EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
            DeleteDC(dc);
            return Press(IDCANCEL);
        },
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(SetupSheetTest, AnExistingFolderAsksFirst)
{
    MakeHostFolder(m_sandbox.Host("c/Morvane/Tovi_CD1"));
    INT_PTR result = Run({
        [&] { return OnWelcome() && Press(ID_WIZNEXT); },
        [&] { return OnType() && Press(ID_WIZNEXT); },
        [&] { return FindControl(IDC_DIR_TEXT) != nullptr; },
        [&] {
            HWND dialog = FindWindowWithControl(IDC_DIR_TEXT);
            EXPECT_EQ(TextOf(dialog), "Installation de Tovi English");
            EXPECT_EQ(TextOf(FindControl(IDC_DIR_TEXT)),
                      "Le r\xE9pertoire d'installation que tu as choisi pour installer Tovi English existe d\xE9j\xE0. "
                      "Veux-tu le remplacer ? (C:\\Morvane\\)");
            EXPECT_EQ(TextOf(FindControl(IDC_DIR_YES)), "Oui");
            return Press(IDC_DIR_NO);
        },
        [&] { return FindControl(IDC_DIR_TEXT) == nullptr && OnType() && Press(ID_WIZNEXT); },
        [&] { return FindControl(IDC_DIR_TEXT) != nullptr && Press(IDC_DIR_YES); },
        [&] { return OnSummary() && Press(IDC_INSTALL); },
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(SetupSheetTest, BrowsingPutsTheProductFolderBelowTheChoice)
{
    std::vector<std::optional<std::string>> answers = {std::string("C:\\"), std::string("C:\\Games"), std::nullopt,
                                                       std::string("Q:\\")};
    size_t asked = 0;
    dialogs::HeadlessAnswerFolderDialogs([&](const dialogs::FOLDERDIALOGREQUEST&) {
        return asked < answers.size() ? answers[asked++] : std::nullopt;
    });
    MakeHostFolder(m_sandbox.Host("c/Games"));
    INT_PTR result = Run({
        [&] { return OnWelcome() && Press(ID_WIZNEXT); },
        [&] { return OnType() && Press(IDC_BROWSE); },
        [&] { return asked == 1 && TextOf(FindControl(IDC_TARGET)) == "C:\\Morvane\\" && Press(IDC_BROWSE); },
        [&] { return asked == 2 && TextOf(FindControl(IDC_TARGET)) == "C:\\Games\\Morvane\\" && Press(IDC_BROWSE); },
        [&] {
            // Cancelled: the text stays.
            return asked == 3 && TextOf(FindControl(IDC_TARGET)) == "C:\\Games\\Morvane\\" && Press(IDC_BROWSE);
        },
        // A drive without room: the message comes.
        [&] { return FindControl(IDC_SPACE_TEXT) != nullptr; },
        [&] {
            EXPECT_EQ(TextOf(FindControl(IDC_SPACE_TEXT)),
                      "Tu n'as pas assez de place sur le disque dur que tu as s\xE9lectionn\xE9 pour installer Tovi "
                      "English. ");
            return Press(IDC_OK);
        },
        [&] { return FindControl(IDC_SPACE_TEXT) == nullptr && OnType() && Press(IDCANCEL); },
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(m_app.m_targetDirectory, "Q:\\Morvane\\");
    auto shown = dialogs::HeadlessFolderDialogs();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].selection, "C:\\Morvane");         // without its closing backslash
    EXPECT_EQ(shown[1].selection, "C:\\Morvane");         // a root keeps it: see the next
    EXPECT_EQ(shown[2].selection, "C:\\Games\\Morvane");
}

TEST_F(SetupSheetTest, TheRoomIsTheNearestExistingFoldersAndAChosenHostFolderIsOnItsDrive)
{
    // A folder of drive C: that lies on another file system (the shared memory one).
    char pattern[] = "/dev/shm/tovi-setup-XXXXXX";
    struct statvfs own {}, other {};
    if (!mkdtemp(pattern) || statvfs(m_sandbox.Host("c").c_str(), &own) != 0 || statvfs(pattern, &other) != 0 ||
        own.f_fsid == other.f_fsid)
        GTEST_SKIP() << "no second file system to install on";
    ASSERT_EQ(symlink(pattern, m_sandbox.Host("c/small").c_str()), 0);
    const auto freeKB = [](const struct statvfs& fs) {
        return double(fs.f_bfree) * double(fs.f_frsize ? fs.f_frsize : fs.f_bsize) / 1024.0;
    };
    // The folder browser hands back a host path below drive C:'s folder.
    dialogs::HeadlessAnswerFolderDialogs([&](const dialogs::FOLDERDIALOGREQUEST&) {
        return std::optional<std::string>(WinPathFromHost(m_sandbox.Host("c/small")));
    });
    INT_PTR result = Run({
        [&] { return OnWelcome() && Press(ID_WIZNEXT); },
        [&] { return OnType() && Press(IDC_BROWSE); },
        [&] {
            if (TextOf(FindControl(IDC_TARGET)) != "C:\\small\\Morvane\\")
                return false;
            statvfs(pattern, &other);
            EXPECT_NEAR(double(m_app.m_availableSpace), freeKB(other), freeKB(other) * 0.02 + 1024);
            statvfs(m_sandbox.Host("c").c_str(), &own);
            EXPECT_GT(std::abs(double(m_app.m_availableSpace) - freeKB(own)), freeKB(other) * 0.02 + 1024);
            return Press(IDCANCEL);
        },
    });
    EXPECT_EQ(result, IDCANCEL);
    rmdir(pattern);
}

TEST_F(SetupSheetTest, ARootIsPreselectedAsItIs)
{
    dialogs::HeadlessAnswerFolderDialogs([](const dialogs::FOLDERDIALOGREQUEST&) { return std::nullopt; });
    INT_PTR result = Run({
        [&] { return OnWelcome() && Press(ID_WIZNEXT); },
        [&] {
            if (!OnType())
                return false;
            SendMessageA(FindControl(IDC_TARGET), WM_SETTEXT, 0, LPARAM("C:\\"));
            return Press(IDC_BROWSE);
        },
        [&] { return dialogs::HeadlessFolderDialogs().size() == 1 && Press(IDCANCEL); },
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialogs::HeadlessFolderDialogs()[0].selection, "C:\\");
}

TEST_F(SetupSheetTest, WithoutTheTypePageTheSummaryCountsOnlyTheRecordings)
{
    Describe(WithValue(DefaultSetupInf(), "MAIN", "SCREENTYPE", "0"));
    INT_PTR result = Run({
        [&] { return OnWelcome() && Press(ID_WIZNEXT); },
        [&] { return OnSummary(); },
        [&] {
            EXPECT_EQ(TextOf(FindControl(IDC_REQUIRED_LINE)), "0 Ko");
            EXPECT_TRUE(CanPress(ID_WIZBACK));
            return Press(IDC_INSTALL);
        },
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(SetupSheetTest, TheFirstPagePresentHasNoBack)
{
    Describe(WithValue(DefaultSetupInf(), "MAIN", "SCREENWELCOME", "0"));
    INT_PTR result = Run({
        [&] { return OnType(); },
        [&] {
            EXPECT_FALSE(CanPress(ID_WIZBACK));
            return Press(IDCANCEL);
        },
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(SetupSheetTest, TheEnglishModuleGivesEnglishTexts)
{
    setenv("LANG", "en_GB.UTF-8", 1);
    Describe(DefaultSetupInf());
    INT_PTR result = Run({
        [&] { return OnWelcome(); },
        [&] {
            EXPECT_EQ(TextOf(FindWindowWithControl(ID_WIZNEXT)), "Installing Tovi English");
            EXPECT_EQ(TextOf(FindControl(IDC_WELCOME_TEXT)), "Your turn to play! Install Tovi English on your computer.");
            return Press(IDCANCEL);
        },
    });
    EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
