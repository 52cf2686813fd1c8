// What the collector tests stand on: a machine whose answers the test sets, and a world
// of its own -- registry store, Windows folder, user data folder and drives in a
// temporary folder, the headless sound devices.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../Communs/TempFolder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/mfc/List.h"
#include "platform/sys/Machine.h"
#include "platform/win/Path.h"
#include "platform/win/Registry.h"

class CFakeMachine : public sys::CMachine {
public:
    std::string description = "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64";
    bool hasVersion = true;
    DWORD major = 6, minor = 0, build = 0, platform = 2;
    sys::CMemoryFigures memory;
    std::string user = "ann";
    std::string host = "schoolpc";
    bool administrator = false;
    std::vector<sys::CProcessEntry> processes;
    std::string mountPoint = "/media/disk";
    std::string fileSystem = "ext4";
    bool hasDisplay = true;
    sys::CDisplayMode current;
    std::vector<sys::CDisplayMode> modes;
    bool hasCpuid = true;
    std::map<DWORD, std::vector<DWORD>> cpuid;  // leaf -> EAX, EBX, ECX, EDX
    int familyWithoutCpuid = 4;
    int timeStampReads = 0;

    std::string SystemDescription() override { return description; }
    bool Version(DWORD& ma, DWORD& mi, DWORD& bu, DWORD& pl) override
    {
        ma = major;
        mi = minor;
        bu = build;
        pl = platform;
        return hasVersion;
    }
    bool Memory(sys::CMemoryFigures& figures) override
    {
        figures = memory;
        return true;
    }
    std::string UserName() override { return user; }
    std::string HostName() override { return host; }
    bool IsAdministrator() override { return administrator; }
    std::vector<sys::CProcessEntry> Processes() override { return processes; }
    bool Volume(const std::string&, sys::CVolumeEntry& volume) override
    {
        volume.mountPoint = mountPoint;
        volume.fileSystem = fileSystem;
        return true;
    }
    bool CurrentDisplayMode(sys::CDisplayMode& mode) override
    {
        mode = current;
        return hasDisplay;
    }
    std::vector<sys::CDisplayMode> DisplayModes() override
    {
        return hasDisplay ? modes : std::vector<sys::CDisplayMode>();
    }
    bool Cpuid(DWORD leaf, DWORD registers[4]) override
    {
        auto it = cpuid.find(leaf);
        for (int i = 0; i < 4; ++i)
            registers[i] = hasCpuid && it != cpuid.end() && size_t(i) < it->second.size() ? it->second[size_t(i)] : 0;
        return hasCpuid;
    }
    ULONGLONG TimeStamp() override
    {
        ++timeStampReads;
        return 0;
    }
    int FamilyWithoutCpuid() override { return familyWithoutCpuid; }
};

class CollectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Save("TOVI_REGISTRY_ROOT", m_root.Host("registry"));
        Save("XDG_CONFIG_HOME", m_root.Host("config"));
        Save("XDG_DATA_HOME", m_root.Host("data"));
        Save("LC_ALL", "en_US.UTF-8");
        m_root.MakeDirectory("config/tovi/windows");
        ClearDriveMappings();
        sys::SetMachine(&m_machine);
        AudioSelectBackend(AUDIO_BACKEND_HEADLESS);
        // A processor that names itself, with a clock rate in the registry, so that
        // nothing is measured unless a test asks for it.
        m_machine.cpuid[0] = {1, 0x756E6547, 0x6C65746E, 0x49656E69};  // "GenuineIntel"
        m_machine.cpuid[1] = {0x652, 0, 0, 0x00800010};                 // family 6 model 5, MMX, TSC
        SetDword(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "~MHz", 400);
    }
    void TearDown() override
    {
        ClearDriveMappings();
        sys::SetMachine(nullptr);
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second.first)
                setenv(it->first.c_str(), it->second.second.c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

    void Save(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        m_saved.push_back({name, {old != nullptr, old ? old : ""}});
        setenv(name.c_str(), value.c_str(), 1);
    }

    static HKEY Create(HKEY root, const std::string& path)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS)
            << path;
        return key;
    }
    static void SetValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                         const std::string& data)
    {
        HKEY key = Create(root, path);
        EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                 DWORD(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void SetString(HKEY root, const std::string& path, const std::string& name, const std::string& text)
    {
        SetValue(root, path, name, REG_SZ, text + std::string(1, '\0'));
    }
    static void SetDword(HKEY root, const std::string& path, const std::string& name, DWORD value)
    {
        SetValue(root, path, name, REG_DWORD, std::string(reinterpret_cast<const char*>(&value), 4));
    }
    static std::vector<std::string> Lines(const CStringList& list)
    {
        std::vector<std::string> lines;
        for (POSITION position = list.GetHeadPosition(); position;)
            lines.push_back(list.GetNext(position).str());
        return lines;
    }
    // A file of the Windows folder (win.ini, system.ini).
    void WriteWindowsFile(const std::string& name, const std::string& text)
    {
        m_root.Write("config/tovi/windows/" + name, text);
    }
    std::string WindowsFolder() const { return WinPathFromHost(m_root.Host("config/tovi/windows")); }

    TempFolder m_root;
    CFakeMachine m_machine;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> m_saved;
};
