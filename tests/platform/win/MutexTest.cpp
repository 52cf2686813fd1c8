#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/win/Files.h"
#include "platform/win/Kernel.h"
#include "platform/win/Process.h"
#include "TempFolder.h"

namespace {

// Lock files go to a runtime folder of the test's own.
class NamedMutex : public ::testing::Test {
protected:
    void SetUp() override
    {
        chmod(m_runtime.Path().c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
        m_name = "Tovi-test-" + std::to_string(GetCurrentProcessId());
    }
    void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }

    CTempFolder m_runtime;
    std::string m_name;
};

bool WaitForFile(const std::string& winPath)
{
    // Bounded: the helper writes the marker right after it took the mutex.
    for (int i = 0; i < 1000; ++i) {
        if (GetFileAttributesA(winPath.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        Sleep(10);
    }
    return false;
}

}  // namespace

TEST_F(NamedMutex, SecondCreationInTheProcessFindsTheFirst)
{
    HANDLE first = CreateMutexA(nullptr, TRUE, m_name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    HANDLE second = CreateMutexA(nullptr, TRUE, m_name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(ReleaseMutex(first));
    CloseHandle(second);
    CloseHandle(first);
    // Once every handle is closed the name is free again.
    HANDLE again = CreateMutexA(nullptr, FALSE, m_name.c_str());
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    CloseHandle(again);
    EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, m_name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(NamedMutex, AnotherProcessHoldsItUntilItDies)
{
    CTempFolder work;
    std::string marker = work.Win("held.txt");
    std::string line = "platform_win_helper mutex \"" + m_name + "\" \"" + marker + "\"";
    STARTUPINFOA startup = {};
    PROCESS_INFORMATION child;
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
    ASSERT_TRUE(WaitForFile(marker));

    HANDLE mine = CreateMutexA(nullptr, TRUE, m_name.c_str());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(WaitForSingleObject(mine, 0), DWORD(WAIT_TIMEOUT));  // owned by the child
    HANDLE opened = OpenMutexA(SYNCHRONIZE, FALSE, m_name.c_str());
    EXPECT_NE(opened, nullptr);
    CloseHandle(opened);
    CloseHandle(mine);

    // The child dies without letting go: the system releases it.
    ASSERT_TRUE(TerminateProcess(child.hProcess, 1));
    EXPECT_EQ(WaitForSingleObject(child.hProcess, INFINITE), DWORD(WAIT_OBJECT_0));
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);

    mine = CreateMutexA(nullptr, TRUE, m_name.c_str());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(WaitForSingleObject(mine, 0), DWORD(WAIT_OBJECT_0));  // owned twice now
    EXPECT_TRUE(ReleaseMutex(mine));
    EXPECT_TRUE(ReleaseMutex(mine));
    CloseHandle(mine);
}

TEST_F(NamedMutex, WaitingOnAMutexAnotherProcessOwnsEndsWhenItDies)
{
    CTempFolder work;
    std::string marker = work.Win("held.txt");
    std::string line = "platform_win_helper mutex \"" + m_name + "\" \"" + marker + "\"";
    STARTUPINFOA startup = {};
    PROCESS_INFORMATION child;
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
    ASSERT_TRUE(WaitForFile(marker));
    HANDLE mine = CreateMutexA(nullptr, FALSE, m_name.c_str());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(WaitForSingleObject(mine, 30), DWORD(WAIT_TIMEOUT));
    TerminateProcess(child.hProcess, 1);
    EXPECT_EQ(WaitForSingleObject(mine, INFINITE), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(ReleaseMutex(mine));
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    CloseHandle(mine);
}
