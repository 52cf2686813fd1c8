#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/Files.h"
#include "platform/win/Module.h"
#include "platform/win/Process.h"
#include "TempFolder.h"

namespace {

struct SplitCase {
    const char* commandLine;
    std::vector<std::string> args;
};

// The C runtime's rules, with the examples Windows documents for them.
const SplitCase kSplits[] = {
    {"prog \"a b c\" d e", {"prog", "a b c", "d", "e"}},
    {"prog \"ab\\\"c\" \"\\\\\" d", {"prog", "ab\"c", "\\", "d"}},
    {"prog a\\\\\\b d\"e f\"g h", {"prog", "a\\\\\\b", "de fg", "h"}},
    {"prog a\\\\\\\"b c d", {"prog", "a\\\"b", "c", "d"}},
    {"prog a\\\\\\\\\"b c\" d e", {"prog", "a\\\\b c", "d", "e"}},
    {"prog a\"b\"\" c d", {"prog", "ab\" c d"}},  // "" inside quotes is a quote
    {"prog \"\" x", {"prog", "", "x"}},
    {"  prog\t a\t\tb  ", {"prog", "a", "b"}},
    // The program name takes no escapes.
    {"\"C:\\Program Files\\x.exe\" arg", {"C:\\Program Files\\x.exe", "arg"}},
    {"\"C:\\dir\\\" a", {"C:\\dir\\", "a"}},
    {"", {}},
};

std::vector<std::string> SplitZeros(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\0', start);
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool Start(std::string commandLine, PROCESS_INFORMATION& info, const char* folder = nullptr)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    return CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                          folder, &startup, &info) != FALSE;
}

DWORD RunToEnd(const std::string& commandLine, const char* folder = nullptr)
{
    PROCESS_INFORMATION info;
    if (!Start(commandLine, info, folder))
        return DWORD(-1);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return code;
}

}  // namespace

TEST(Process, CommandLinesSplitByWindowsRules)
{
    for (const SplitCase& c : kSplits)
        EXPECT_EQ(SplitCommandLine(c.commandLine), c.args) << c.commandLine;
}

TEST(Process, ArgumentsReachTheProgramWithoutAShell)
{
    CTempFolder root;
    std::string out = root.Win("args.bin");
    std::string line = "platform_win_helper args \"" + out + "\" \"two words\" $HOME ;|&* a\\\"b \"\"";
    EXPECT_EQ(RunToEnd(line), 0u);
    EXPECT_EQ(SplitZeros(root.Read("args.bin")),
              (std::vector<std::string>{"two words", "$HOME", ";|&*", "a\"b", ""}));
}

TEST(Process, ExitCodeAndProgramNamedWithExe)
{
    EXPECT_EQ(RunToEnd("platform_win_helper exit 3"), 3u);
    EXPECT_EQ(RunToEnd("platform_win_helper.EXE exit 0"), 0u);
}

TEST(Process, StillActiveUntilItEndsAndTerminateGivesTheCode)
{
    PROCESS_INFORMATION info;
    ASSERT_TRUE(Start("platform_win_helper sleep 30000", info));
    EXPECT_NE(info.dwProcessId, 0u);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 20), DWORD(WAIT_TIMEOUT));
    EXPECT_TRUE(TerminateProcess(info.hProcess, 9));
    EXPECT_EQ(WaitForSingleObject(info.hThread, INFINITE), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 9u);
    EXPECT_FALSE(TerminateProcess(info.hProcess, 1));
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

TEST(Process, StartsInTheFolderAsked)
{
    CTempFolder root;
    root.MakeFolder("Work");
    std::string out = root.Win("cwd.txt");
    EXPECT_EQ(RunToEnd("platform_win_helper cwd \"" + out + "\"", root.Win("WORK").c_str()), 0u);
    EXPECT_EQ(root.Read("cwd.txt"), root.Host("Work"));
}

TEST(Process, UnquotedProgramPathWithBlanksTakesTheLongestThatExists)
{
    CTempFolder root;
    char self[MAX_PATH * 4];
    ASSERT_GT(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
    std::string folder(self);
    folder = folder.substr(0, folder.find_last_of('\\'));
    std::string helper = folder + "\\platform_win_helper";
    root.MakeFolder("My Programs");
    ASSERT_TRUE(CopyFileA(helper.c_str(), root.Win("My Programs\\helper").c_str(), FALSE));
    // A program planted at the shorter name is passed over.
    ASSERT_TRUE(CopyFileA(helper.c_str(), root.Win("My").c_str(), FALSE));
    EXPECT_EQ(RunToEnd(root.Win("My Programs\\helper.exe") + " exit 4"), 4u);
    EXPECT_EQ(RunToEnd("\"" + root.Win("My Programs\\helper") + "\" exit 5"), 5u);
}

TEST(Process, MissingProgramIsReported)
{
    PROCESS_INFORMATION info;
    EXPECT_FALSE(Start("no_such_program_here arg", info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    CTempFolder root;
    EXPECT_FALSE(Start("\"" + root.Win("missing.exe") + "\"", info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}
