#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <ftw.h>
#include <unistd.h>

#include "platform/ui/Desktop.h"
#include "platform/ui/User.h"
#include "platform/win/Module.h"
#include "platform/win/Registry.h"
#include "platform/win/Resource.h"
#include "report/ConfigApp.h"

namespace {

std::string DefaultValue(const char* key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return "(no key)";
    char value[512] = {};
    DWORD size = sizeof value, type = 0;
    const LONG result = RegQueryValueExA(opened, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(value), &size);
    RegCloseKey(opened);
    return result == ERROR_SUCCESS ? std::string(value) : "(no value)";
}

class ConfigApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        char pattern[] = "/tmp/tovi-zelk-app-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_store = pattern;
        setenv("TOVI_REGISTRY_ROOT", m_store.c_str(), 1);
        SetProgramResourceFile(std::string(TOVI_BINARY_DIR) + "/bin/zelk.res");
    }
    void TearDown() override
    {
        unsetenv("TOVI_REGISTRY_ROOT");
        SetProgramResourceFile(std::string());
        nftw(m_store.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
             FTW_DEPTH | FTW_PHYS);
        HeadlessReset();
    }
    std::string m_store;
};

}  // namespace

TEST_F(ConfigApp, OnlyTheFirstCopyRuns)
{
    CConfigApp app;
    const std::string name = "ZELK_TEST_" + std::to_string(getpid());
    EXPECT_TRUE(app.IsFirstInstance(name.c_str()));
    EXPECT_FALSE(app.IsFirstInstance(name.c_str()));  // the handle of the first stays open
}

TEST_F(ConfigApp, EveryStartRewritesTheAssociation)
{
    // Another program had claimed the extension.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".conf", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("Other"), 6);
    RegCloseKey(key);

    CConfigApp app;
    // The dialog's modal loop meets the quit message at once and ends.
    PostQuitMessage(0);
    EXPECT_FALSE(app.InitInstance());
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    char program[260] = {};
    GetModuleFileNameA(nullptr, program, sizeof program);
    const std::string command = std::string("\"") + program + "\" \"%1\"";
    EXPECT_EQ(DefaultValue(".conf"), "Zelk Configuration");
    EXPECT_EQ(DefaultValue("Zelk Configuration\\DefaultIcon"), std::string(program) + ", 1");
    EXPECT_EQ(DefaultValue("Zelk Configuration\\shell\\Open\\command"), command);
    EXPECT_EQ(DefaultValue("Zelk Configuration\\shell\\OpenAs\\command"), command);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}
