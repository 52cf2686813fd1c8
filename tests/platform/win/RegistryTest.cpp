#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/win/Registry.h"
#include "TempFolder.h"

#define BYTES(literal) std::string(literal, sizeof(literal) - 1)

namespace {

class Registry : public ::testing::Test {
protected:
    void SetUp() override { setenv("TOVI_REGISTRY_ROOT", m_root.Path().c_str(), 1); }
    void TearDown() override { unsetenv("TOVI_REGISTRY_ROOT"); }

    HKEY Create(HKEY root, const char* path)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS)
            << path;
        return key;
    }
    void Set(HKEY key, const char* name, DWORD type, const std::string& data)
    {
        EXPECT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()), DWORD(data.size())),
                  ERROR_SUCCESS)
            << name;
    }
    // The value as stored, or "<error N>".
    std::string Get(HKEY key, const char* name, DWORD* type = nullptr)
    {
        DWORD size = 0;
        LONG status = RegQueryValueExA(key, name, nullptr, type, nullptr, &size);
        if (status != ERROR_SUCCESS)
            return "<error " + std::to_string(status) + ">";
        std::string data(size, '\0');
        status = RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(data.data()), &size);
        if (status != ERROR_SUCCESS)
            return "<error " + std::to_string(status) + ">";
        data.resize(size);
        return data;
    }
    std::vector<std::string> SubKeys(HKEY key)
    {
        std::vector<std::string> names;
        for (DWORD i = 0;; ++i) {
            char name[256];
            DWORD size = sizeof name;
            LONG status = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
            if (status == ERROR_NO_MORE_ITEMS)
                break;
            EXPECT_EQ(status, ERROR_SUCCESS);
            if (status != ERROR_SUCCESS)
                break;
            EXPECT_EQ(size, strlen(name));
            names.push_back(name);
        }
        return names;
    }

    CTempFolder m_root;
};

struct TypedValue {
    const char* name;
    DWORD type;
    std::string data;
};

const TypedValue kValues[] = {
    {"InstallDir", REG_SZ, BYTES("C:\\Program Files\\Course\\Tovi_CD1\\\0")},
    {"Count", REG_DWORD, BYTES("\x10\x00\x00\x00")},
    {"DCB", REG_BINARY, BYTES("\x00\x01\xff\x80\x0a\x0d\"\\")},
    {"Paths", REG_MULTI_SZ, BYTES("one\0two words\0\0")},
    {"Expand", REG_EXPAND_SZ, BYTES("%TEMP%\\x\0")},
    {"Odd \"name\"\n\xe9", REG_SZ, BYTES("line\r\nbreak \xe9\xff\0")},
    {"", REG_SZ, BYTES("default value\0")},
    {"Unended", REG_SZ, std::string("no terminator")},
};

}  // namespace

TEST_F(Registry, TypedValuesRoundTripThroughTheFiles)
{
    DWORD disposition = 0;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    for (const TypedValue& v : kValues)
        Set(key, v.name, v.type, v.data);
    RegCloseKey(key);

    // Another store folder holding a copy of the files: read fresh from disk.
    CTempFolder copy;
    copy.MakeFolder("machine");
    copy.Write("machine/HKEY_LOCAL_MACHINE.reg", m_root.Read("machine/HKEY_LOCAL_MACHINE.reg"));
    setenv("TOVI_REGISTRY_ROOT", copy.Path().c_str(), 1);

    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\morvane\\TOVI", 0, KEY_READ, &key), ERROR_SUCCESS);
    for (const TypedValue& v : kValues) {
        DWORD type = 0;
        EXPECT_EQ(Get(key, v.name, &type), v.data) << v.name;
        EXPECT_EQ(type, v.type) << v.name;
    }
    DWORD type = 0;
    EXPECT_EQ(Get(key, nullptr, &type), kValues[6].data);  // a null name is the default value
    EXPECT_EQ(Get(key, "installdir"), kValues[0].data);    // value names without regard to case
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(Registry, QueriesFollowTheWindowsSizeRules)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Morvane");
    Set(key, "Name", REG_SZ, BYTES("Tovi\0"));
    Set(key, "Bare", REG_SZ, "abc");

    DWORD size = 0, type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(type, DWORD(REG_SZ));
    char small[3];
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);
    // A string stored without its terminator reads as one when there is room.
    char buffer[16];
    memset(buffer, '#', sizeof buffer);
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(key, "Bare", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, 3u);
    EXPECT_STREQ(buffer, "abc");
    // A 32-bit read of a short string gives its bytes; the type tells it was text.
    DWORD number = 0;
    size = sizeof number;
    EXPECT_EQ(RegQueryValueExA(key, "Bare", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(number & 0xFFFFFFu, 0x636261u);

    EXPECT_EQ(RegQueryValueExA(key, "None", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    HKEY missing = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nobody", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);
}

TEST_F(Registry, KeysEnumerateInNameOrderAndValuesInWritingOrder)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Enum");
    for (const char* name : {"b", "A", "c", "B2"})
        RegCloseKey(Create(key, name));
    EXPECT_EQ(SubKeys(key), (std::vector<std::string>{"A", "b", "B2", "c"}));
    RegCloseKey(Create(key, "a"));  // the same key as "A"
    EXPECT_EQ(SubKeys(key).size(), 4u);

    char name[2];
    DWORD size = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    Set(key, "zeta", REG_DWORD, std::string(4, '\1'));
    Set(key, "alpha", REG_SZ, BYTES("x\0"));
    Set(key, "ZETA", REG_DWORD, std::string(4, '\2'));  // rewrites "zeta" in place
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        char valueName[64];
        DWORD nameSize = sizeof valueName, type = 0;
        BYTE data[16];
        DWORD dataSize = sizeof data;
        LONG status = RegEnumValueA(key, i, valueName, &nameSize, nullptr, &type, data, &dataSize);
        if (status != ERROR_SUCCESS) {
            EXPECT_EQ(status, ERROR_NO_MORE_ITEMS);
            break;
        }
        names.push_back(valueName);
        if (i == 0) {
            EXPECT_EQ(type, DWORD(REG_DWORD));
            EXPECT_EQ(data[0], 2);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"zeta", "alpha"}));

    DWORD subKeys = 0, longestKey = 0, values = 0, longestName = 0, longestData = 0;
    ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr, &values,
                               &longestName, &longestData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 4u);
    EXPECT_EQ(longestKey, 2u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(longestName, 5u);
    EXPECT_EQ(longestData, 4u);
    RegCloseKey(key);
}

TEST_F(Registry, DeletingValuesAndKeys)
{
    HKEY parent = Create(HKEY_LOCAL_MACHINE, "Software\\Morvane\\TestRights");
    Set(parent, "TestRights", REG_SZ, BYTES("TestRights\0"));
    EXPECT_EQ(RegDeleteValueA(parent, "testrights"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(parent, "TestRights"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(Create(parent, "Child"));

    HKEY morvane = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Morvane", 0, KEY_ALL_ACCESS, &morvane), ERROR_SUCCESS);
    // A key with sub-keys stays.
    EXPECT_EQ(RegDeleteKeyA(morvane, "TestRights"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(parent, "child"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(morvane, "TESTRIGHTS"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(morvane, "TestRights"), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(SubKeys(morvane).empty());
    // A handle on a deleted key reports it.
    EXPECT_EQ(RegSetValueExA(parent, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>("y"), 2), ERROR_KEY_DELETED);
    RegCloseKey(parent);
    RegCloseKey(morvane);
    EXPECT_EQ(RegCloseKey(morvane), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, ClassesRootIsTheMachineClassesKey)
{
    HKEY conf = Create(HKEY_CLASSES_ROOT, ".conf");
    Set(conf, "", REG_SZ, BYTES("Zelk Configuration\0"));
    RegCloseKey(conf);
    HKEY same = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Classes\\.CONF", 0, KEY_READ, &same), ERROR_SUCCESS);
    EXPECT_EQ(Get(same, nullptr), BYTES("Zelk Configuration\0"));
    RegCloseKey(same);
    HKEY root = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "", 0, KEY_ALL_ACCESS, &root), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(root), (std::vector<std::string>{".conf"}));
    RegCloseKey(root);
}

TEST_F(Registry, UserAndMachineKeysAreApart)
{
    HKEY user = Create(HKEY_CURRENT_USER, "Software\\Morvane");
    Set(user, "autolaunch", REG_SZ, BYTES("x\0"));
    RegCloseKey(user);
    HKEY machine = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Morvane", 0, KEY_READ, &machine), ERROR_FILE_NOT_FOUND);
    struct stat info;
    EXPECT_EQ(stat(m_root.Host("user/HKEY_CURRENT_USER.reg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode_t(0600));
}

TEST_F(Registry, StandardRootKeysExistInAnEmptyStore)
{
    for (const char* path : {"SOFTWARE", "System", "hardware"}) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key), ERROR_SUCCESS) << path;
        RegCloseKey(key);
    }
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExA(HKEY_PERFORMANCE_DATA, "Counter", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(HKEY_PERFORMANCE_DATA, "238", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, MachineKeysNeedTheRightToWriteTheStore)
{
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, "Software\\Morvane"));
    // Taking the write bits away stands for a user without administrator rights.
    chmod(m_root.Host("machine").c_str(), 0555);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ | KEY_WRITE, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Morvane\\TestRights", 0, nullptr, 0,
                              KEY_READ | KEY_WRITE, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegSetValueExA(HKEY_LOCAL_MACHINE, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>("y"), 2),
              ERROR_ACCESS_DENIED);
    // Reading still works, and the user's own keys stay writable.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Morvane", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>("y"), 2), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Morvane", 0, nullptr, 0, KEY_READ, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    HKEY user = Create(HKEY_CURRENT_USER, "Software\\Morvane");
    Set(user, "ok", REG_SZ, BYTES("1\0"));
    RegCloseKey(user);
    chmod(m_root.Host("machine").c_str(), 0755);
}

TEST_F(Registry, DamagedLinesCostOnlyThemselves)
{
    m_root.MakeFolder("user");
    m_root.Write("user/HKEY_CURRENT_USER.reg",
                 "tovi-registry 1\n"
                 "key \"Software\\\\Good\" 0\n"
                 "value \"a\" 1 \"one\\x00\"\n"
                 "value \"broken 1 \"x\n"
                 "garbage line\n"
                 "value \"b\" 4 hex:0200000\n"
                 "value \"c\" 4 hex:02000000\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Good", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(Get(key, "a"), BYTES("one\0"));
    EXPECT_EQ(Get(key, "b"), "<error 2>");
    EXPECT_EQ(Get(key, "c"), BYTES("\x02\0\0\0"));
    RegCloseKey(key);
}
