#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include "platform/win/Files.h"
#include "platform/win/Module.h"
#include "TempFolder.h"

namespace {

typedef int (*BinaryOperation)(int, int);

BinaryOperation AsOperation(FARPROC proc)
{
    return reinterpret_cast<BinaryOperation>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

TEST(Module, LibraryLoadsFromTheProgramFolderByItsWindowsName)
{
    // "wintest.DLL" is WinTest.so beside the test program.
    HMODULE module = LoadLibraryA("wintest.DLL");
    ASSERT_NE(module, nullptr);
    auto add = AsOperation(GetProcAddress(module, "TestAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);

    // By ordinal through the exported table, also for an entry that has no symbol.
    auto byOrdinal = AsOperation(GetProcAddress(module, MAKEINTRESOURCEA(1)));
    EXPECT_EQ(byOrdinal, add);
    auto times = AsOperation(GetProcAddress(module, MAKEINTRESOURCEA(5)));
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times(4, 6), 24);
    EXPECT_EQ(AsOperation(GetProcAddress(module, "TestTimes")), times);

    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(2)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));

    char path[MAX_PATH * 4];
    DWORD n = GetModuleFileNameA(module, path, sizeof path);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(std::string(path).substr(n - 11), "\\WinTest.so");
    EXPECT_EQ(GetModuleHandleA("WinTest.dll"), module);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(Module, NeverFromTheCurrentFolder)
{
    CTempFolder root;
    char program[MAX_PATH * 4];
    DWORD n = GetModuleFileNameA(nullptr, program, sizeof program);
    ASSERT_GT(n, 0u);
    std::string folder(program);
    folder = folder.substr(0, folder.find_last_of('\\'));
    // A copy of a real library under another name, planted in the current folder.
    ASSERT_TRUE(CopyFileA((folder + "\\WinTest.so").c_str(), root.Win("Decoy.so").c_str(), FALSE));
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(root.Path().c_str()), 0);
    EXPECT_EQ(LoadLibraryA("Decoy.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    // With a folder part, the path is taken as it stands.
    HMODULE explicitPath = LoadLibraryA(root.Win("decoy.dll").c_str());
    EXPECT_NE(explicitPath, nullptr);
    if (explicitPath)
        FreeLibrary(explicitPath);
    ASSERT_EQ(chdir(saved), 0);
}

TEST(Module, ProgramPathIsInWindowsForm)
{
    char path[MAX_PATH * 4];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(std::string(path, 3), "Z:\\");
    EXPECT_EQ(std::string(path).substr(n - 19), "\\platform_win_tests");
    char small[4];
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 4u);  // cut, as Windows does
    EXPECT_EQ(small[3], '\0');
    EXPECT_EQ(LoadLibraryA("NoSuchLibrary.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}
