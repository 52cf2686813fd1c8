#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../Communs/TempFolder.h"
#include "platform/sys/Machine.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Registry.h"

namespace {

class CProcessMachine : public sys::CMachine {
public:
    std::vector<sys::CProcessEntry> processes;
    std::vector<sys::CProcessEntry> Processes() override { return processes; }
};

DWORD Read32(const std::vector<unsigned char>& data, size_t at)
{
    return DWORD(data[at]) | DWORD(data[at + 1]) << 8 | DWORD(data[at + 2]) << 16 | DWORD(data[at + 3]) << 24;
}

class PerfData : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TOVI_REGISTRY_ROOT", m_store.Host().c_str(), 1);
        sys::SetMachine(&m_machine);
        GetVersion();  // a program that reads process data asks for the version first
    }
    void TearDown() override
    {
        sys::SetMachine(nullptr);
        unsetenv("TOVI_REGISTRY_ROOT");
    }
    // The whole answer for a value name, grown as a program grows its buffer.
    std::vector<unsigned char> Query(const char* name)
    {
        std::vector<unsigned char> data(64);
        for (;;) {
            DWORD size = DWORD(data.size());
            DWORD type = 0;
            LONG status = RegQueryValueExA(HKEY_PERFORMANCE_DATA, name, nullptr, &type, data.data(), &size);
            if (status == ERROR_MORE_DATA) {
                data.resize(data.size() + 256);
                continue;
            }
            EXPECT_EQ(status, ERROR_SUCCESS);
            data.resize(size);
            return data;
        }
    }

    TempFolder m_store;
    CProcessMachine m_machine;
};

TEST_F(PerfData, CounterNamesListTheProcessObject)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\microsoft\\windows nt\\currentversion\\perflib\\009", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueExA(key, "Counters", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_MULTI_SZ));
    std::string names(size, '\0');
    ASSERT_EQ(RegQueryValueExA(key, "Counters", nullptr, &type, reinterpret_cast<BYTE*>(names.data()), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.substr(names.size() - 2), std::string("\0\0", 2));
    EXPECT_NE(names.find(std::string("\0" "230\0Process\0", 13)), std::string::npos);
}

TEST_F(PerfData, ProcessObjectHoldsIdleTheProcessesAndTotal)
{
    m_machine.processes = {{1, "systemd"}, {42, "zelk"}, {77, "caf\xC3\xA9"}};
    std::vector<unsigned char> data = Query("230");
    ASSERT_GE(data.size(), 88u);
    EXPECT_EQ(std::memcmp(data.data(), "P\0E\0R\0F\0", 8), 0);
    EXPECT_EQ(Read32(data, 20), data.size());
    EXPECT_EQ(Read32(data, 28), 1u);
    size_t object = Read32(data, 24);
    EXPECT_EQ(Read32(data, object + 12), 230u);
    DWORD instances = Read32(data, object + 40);
    ASSERT_EQ(instances, 5u);
    size_t instance = object + Read32(data, object + 4);
    std::vector<std::u16string> names;
    std::vector<DWORD> ids;
    for (DWORD i = 0; i < instances; ++i) {
        size_t nameAt = instance + Read32(data, instance + 16);
        std::u16string name;
        for (size_t k = nameAt; data[k] || data[k + 1]; k += 2)
            name.push_back(char16_t(data[k] | data[k + 1] << 8));
        names.push_back(name);
        size_t block = instance + Read32(data, instance);
        ids.push_back(Read32(data, block + 8));
        instance = block + Read32(data, block);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Idle", u"systemd", u"zelk", u"caf\u00E9", u"_Total"}));
    EXPECT_EQ(ids, (std::vector<DWORD>{0, 1, 42, 77, 0}));
    EXPECT_EQ(instance, object + Read32(data, object));
}

TEST_F(PerfData, OtherObjectsAreAbsentAndSmallBuffersAskForMore)
{
    std::vector<unsigned char> data = Query("238");
    EXPECT_EQ(Read32(data, 28), 0u);
    EXPECT_EQ(data.size(), 88u);
    unsigned char small[16];
    DWORD size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(HKEY_PERFORMANCE_DATA, "230", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
}

}  // namespace
