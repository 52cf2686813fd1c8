// The binding of the speech kit: the version table, loading by file name and ordinal, the
// forwarders without a library, the registry values adjusted with their backups, and the
// window the 1500 library leaves behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "SpeechTestSupport.h"
#include "media/SpeechKitApi.h"
#include "platform/ui/Window.h"
#include "platform/win/Registry.h"

using namespace speechtest;

namespace {

const char kVersionKey[] = "SOFTWARE\\L&H\\ASR\\V3.1.3";
const char kCommonKey[] = "SOFTWARE\\L&H\\Common";
const char kBritishKey[] = "SOFTWARE\\L&H\\G2P\\ENG_GB\\V2.00";
const char kAmericanKey[] = "SOFTWARE\\L&H\\G2P\\ENG_USA\\V2.00";

bool ReadString(const char* keyName, const char* valueName, std::string& out)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char buffer[1024] = {};
    DWORD size = sizeof(buffer) - 1, type = 0;
    const LONG result = RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return false;
    out.assign(buffer, strnlen(buffer, size));
    return true;
}

bool HasValue(const char* keyName, const char* valueName)
{
    std::string ignored;
    return ReadString(keyName, valueName, ignored);
}

std::string ValueOf(const char* keyName, const char* valueName)
{
    std::string value;
    return ReadString(keyName, valueName, value) ? value : std::string("<absent>");
}

void WriteString(const char* keyName, const char* valueName, const std::string& text)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             DWORD(text.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// The kit's ini text naming a database folder.
std::string KitIni(const std::string& databaseFolder)
{
    return "[Databases]\r\nNbrOfDatabases=1\r\nDBDir1Name=ASR1600 - Office\r\nDBDir1=" +
           std::string(WinPathFromHost(databaseFolder)) + "\r\n";
}

bool IsContractOrdinal(int ordinal)
{
    return (ordinal >= 1 && ordinal <= 25) || (ordinal >= 28 && ordinal <= 99) || (ordinal >= 110 && ordinal <= 119);
}

class SpeechKitApi : public ::testing::Test {
protected:
    void TearDown() override { UnbindAsrApi(1600); }
    CRegistryRoot m_registry;
    CTempFolder m_program{"speech-api"};
};

}  // namespace

TEST(SpeechKitApiTable, VersionTable)
{
    CTempFolder folder("speech-api");
    const CString dir = folder.Win();
    EXPECT_EQ(GetApiLibraryPath(dir, 1500), dir + "asrapi.dll");
    EXPECT_EQ(GetApiLibraryPath(dir, 1600), dir + "asr32313.dll");
    EXPECT_EQ(GetApiLibraryPath(dir, 1602), dir + "Asr1602\\asr3234.dll");
    EXPECT_EQ(GetApiLibraryPath(dir, 1700), "");
    // Version 1500 uses its own folder's ini only when there is one.
    EXPECT_EQ(GetApiIniPath(dir, 1500), dir + "asrapi.ini");
    WriteFileBytes(folder / "Asr1500/asrapi.ini", "[Databases]\r\n");
    EXPECT_EQ(GetApiIniPath(dir, 1500), dir + "Asr1500\\asrapi.ini");
    EXPECT_EQ(GetApiIniPath(dir, 1600), dir + "Asr1600\\asrapi.ini");
    EXPECT_EQ(GetApiIniPath(dir, 1602), dir + "Asr1602\\LhAsrBin\\asrapi.ini");
    EXPECT_EQ(GetApiIniPath(dir, 1), "");
    EXPECT_EQ(GetApiRegistryKey(1500), "SOFTWARE\\L&H\\ASR\\V3.1.1");
    EXPECT_EQ(GetApiRegistryKey(1600), "SOFTWARE\\L&H\\ASR\\V3.1.3");
    EXPECT_EQ(GetApiRegistryKey(1602), "");
    EXPECT_EQ(GetApiRegistryKey(0), "");
}

TEST_F(SpeechKitApi, BindsEachEngineVersionByItsFileNameAndOrdinals)
{
    struct Case {
        WORD version;
        const char* library;
        const char* iniFolder;
    };
    const Case cases[] = {
        {1500, "asrapi.so", "Asr1500"},
        {1600, "asr32313.so", "Asr1600"},
        {1602, "Asr1602/asr3234.so", "Asr1602/LhAsrBin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CTempFolder program("speech-api");
        ASSERT_TRUE(CopyKit(program.Path(), c.library));
        WriteFileBytes(program / (std::string(c.iniFolder) + "/asrapi.ini"), KitIni(program / "db"));

        ASSERT_TRUE(BindAsrApi(program.Win(), c.version));
        EXPECT_TRUE(IsAsrApiBound());
        for (int ordinal = 0; ordinal <= ASRAPI_MAX_ORDINAL; ++ordinal)
            EXPECT_EQ(GetAsrEntry(ordinal) != nullptr, IsContractOrdinal(ordinal)) << ordinal;
        // The kit found its own ini by the library's name.
        ASRHANDLE database = 0;
        EXPECT_EQ(AsrDbOpen("ASR1600 - Office", &database), ASR_SUCCESS);
        EXPECT_EQ(AsrDbClose(database), ASR_SUCCESS);
        // Only once.
        EXPECT_FALSE(BindAsrApi(program.Win(), c.version));

        EXPECT_TRUE(UnbindAsrApi(c.version));
        EXPECT_FALSE(IsAsrApiBound());
        EXPECT_EQ(AsrDbOpen("ASR1600 - Office", &database), ASRERR_NOTBOUND);
        EXPECT_TRUE(UnbindAsrApi(c.version));
    }
}

TEST_F(SpeechKitApi, UnboundForwardersFailWithoutCallingAnything)
{
    ASSERT_FALSE(IsAsrApiBound());
    ASRHANDLE handle = 0;
    DWORD size = 0;
    char buffer[16] = {};
    const std::function<ASRRESULT()> calls[] = {
        [&] { return AsrCtxAddWordEx(1, 0, "Word", "cat", 0, 0, nullptr, 0); },
        [&] { return AsrCtxClose(1, 0); },
        [&] { return AsrCtxOpen(1, "GB", "c", 1, &handle); },
        [&] { return AsrDbInfo(1, ASRINFO_USERS, nullptr, &size); },
        [&] { return AsrDbClose(1); },
        [&] { return AsrDbOpen("ASR1600 - Office", &handle); },
        [&] { return AsrEndAcquisition(1); },
        [&] { return AsrRecAcqOpen(1, buffer, 0); },
        [&] { return AsrStopRecognizer(1); },
        [&] { return AsrRecRelease(1); },
        [&] { return AsrRecActivateContexts(1, nullptr, 0, 0); },
        [&] { return AsrRecAcqWaveBuffer(1, buffer, 2); },
        [&] { return AsrRecAcqEnd(1); },
        [&] { return AsrRecCreate(1, "Win32", 0, nullptr, nullptr, nullptr, nullptr, &handle); },
        [&] { return AsrErrorText(1, 1, 0, buffer, &size); },
        [&] { return AsrRecStart(1, 0, 0); },
        [&] { return AsrRecSetActiveWords(1, 1, 0, 0, "cat"); },
        [&] { return AsrRecSetMode(1, ASRMODE_WAVE_INPUT, 0); },
        [&] { return AsrRecSetParam(1, 2, buffer, 4); },
        [&] { return AsrUserCreate(1, "GB"); },
        [&] { return AsrCtxCreate(1, "GB", "British English", "Isolated Words", "c"); },
        [&] { return AsrCtxDelete(1, "GB", "c"); },
        [&] { return AsrUserDelete(1, "GB"); },
        [&] { return AsrUserSelectLanguage(1, "GB", "British English", 1); },
        [&] { return AsrUserAttachLanguage(1, "GB", 0, "British English"); },
        [&] { return AsrResultFree(1); },
        [&] { return AsrResultData(1, ASRITEM_HEADER, nullptr, 0, buffer, &size); },
    };
    for (size_t i = 0; i < sizeof calls / sizeof calls[0]; ++i)
        EXPECT_EQ(calls[i](), ASRERR_NOTBOUND) << i;
    EXPECT_EQ(GetAsrEntry(55), nullptr);
}

TEST_F(SpeechKitApi, DirectoryValuePointsAtTheKitWhileBoundAndComesBack)
{
    WriteString(kVersionKey, "directory", "C:\\LH\\ASR\\");
    ASSERT_TRUE(CopyKit(m_program.Path(), "asr32313.so"));
    ASSERT_TRUE(BindAsrApi(m_program.Win(), 1600));
    EXPECT_EQ(ValueOf(kVersionKey, "directory"), std::string(m_program.Win() + "Asr1600\\"));
    EXPECT_EQ(ValueOf(kVersionKey, "directory.backup"), "C:\\LH\\ASR\\");
    ASSERT_TRUE(UnbindAsrApi(1600));
    EXPECT_EQ(ValueOf(kVersionKey, "directory"), "C:\\LH\\ASR\\");
    EXPECT_FALSE(HasValue(kVersionKey, "directory.backup"));
}

TEST_F(SpeechKitApi, MissingLibraryFailsAndGivesTheDirectoryValueBack)
{
    WriteString(kVersionKey, "directory", "C:\\LH\\ASR\\");
    EXPECT_FALSE(BindAsrApi(m_program.Win(), 1600));
    EXPECT_FALSE(IsAsrApiBound());
    EXPECT_EQ(ValueOf(kVersionKey, "directory"), "C:\\LH\\ASR\\");
    EXPECT_FALSE(HasValue(kVersionKey, "directory.backup"));
}

TEST_F(SpeechKitApi, FirstBackupSurvivesLaterRunsAndRestoreRemovesIt)
{
    WriteString(kCommonKey, "UDCT Version", "4.00");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCommonKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_TRUE(SetValueWithBackup(key, "UDCT Version", "5.00"));
    // A run that ended without restoring: the next one keeps the first backup.
    EXPECT_TRUE(SetValueWithBackup(key, "UDCT Version", "5.10"));
    RegCloseKey(key);
    EXPECT_EQ(ValueOf(kCommonKey, "UDCT Version"), "5.10");
    EXPECT_EQ(ValueOf(kCommonKey, "UDCT Version.backup"), "4.00");

    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCommonKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_TRUE(RestoreValueFromBackup(key, "UDCT Version"));
    // Nothing to restore a second time.
    EXPECT_FALSE(RestoreValueFromBackup(key, "UDCT Version"));
    RegCloseKey(key);
    EXPECT_EQ(ValueOf(kCommonKey, "UDCT Version"), "4.00");
    EXPECT_FALSE(HasValue(kCommonKey, "UDCT Version.backup"));
}

TEST_F(SpeechKitApi, KitKeysAndValuesAreSetUpAndRestored)
{
    // An American G2P key exists already: it keeps its own values.
    WriteString(kAmericanKey, "Language", "Old American");
    WriteString(kAmericanKey, "Name", "C:\\Old\\Eng_ul40.dll");
    WriteString(kCommonKey, "UDCT Version", "4.00");
    ASSERT_TRUE(CreateKitKeys());
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kVersionKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(ValueOf(kBritishKey, "Current Version"), "2.00");
    EXPECT_EQ(ValueOf(kBritishKey, "Language"), "British English");
    EXPECT_EQ(ValueOf(kBritishKey, "Original Language"), "British English");
    EXPECT_EQ(ValueOf(kBritishKey, "TTS Version"), "V5.00");
    EXPECT_EQ(ValueOf(kAmericanKey, "Language"), "Old American");
    EXPECT_FALSE(HasValue(kAmericanKey, "TTS Version"));

    const CString dir = m_program.Win();
    CString britishKey, americanKey;
    SetupCommonValues(dir);
    SetupG2PValues(dir, britishKey, americanKey);
    EXPECT_EQ(britishKey, kBritishKey);
    EXPECT_EQ(americanKey, kAmericanKey);
    EXPECT_EQ(ValueOf(kCommonKey, "User Dictionary Engine"), std::string(dir + "ASR1600\\LHSP\\TTSDCT32.DLL"));
    EXPECT_EQ(ValueOf(kCommonKey, "UDCT Version"), "5.00");
    EXPECT_EQ(ValueOf(kCommonKey, "UDCT Version.backup"), "4.00");
    // A value that was not there has nothing to go back to.
    EXPECT_FALSE(HasValue(kCommonKey, "User Dictionary Engine.backup"));
    EXPECT_EQ(ValueOf(kBritishKey, "Name"), std::string(dir + "ASR1600\\LHSP\\G2P\\Eng_gl50.dll"));
    EXPECT_EQ(ValueOf(kAmericanKey, "Name"), std::string(dir + "ASR1600\\LHSP\\G2P\\Eng_ul50.dll"));
    EXPECT_EQ(ValueOf(kAmericanKey, "Name.backup"), "C:\\Old\\Eng_ul40.dll");

    RestoreCommonValues();
    RestoreG2PValues(britishKey, americanKey);
    EXPECT_EQ(ValueOf(kCommonKey, "UDCT Version"), "4.00");
    EXPECT_EQ(ValueOf(kCommonKey, "User Dictionary Engine"), std::string(dir + "ASR1600\\LHSP\\TTSDCT32.DLL"));
    EXPECT_EQ(ValueOf(kAmericanKey, "Name"), "C:\\Old\\Eng_ul40.dll");
    EXPECT_EQ(ValueOf(kBritishKey, "Name"), std::string(dir + "ASR1600\\LHSP\\G2P\\Eng_gl50.dll"));
    for (const char* k : {kCommonKey, kBritishKey, kAmericanKey})
        for (const char* v : {"UDCT Version.backup", "User Dictionary Engine.backup", "Name.backup"})
            EXPECT_FALSE(HasValue(k, v)) << k << " " << v;
}

TEST_F(SpeechKitApi, Version1602TouchesNoRegistryValue)
{
    ASSERT_TRUE(CopyKit(m_program.Path(), "Asr1602/asr3234.so"));
    ASSERT_TRUE(BindAsrApi(m_program.Win(), 1602));
    ASSERT_TRUE(UnbindAsrApi(1602));
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\L&H", 0, KEY_READ, &key), ERROR_SUCCESS);
}

TEST_F(SpeechKitApi, ReadOnlyMachineStoreLosesNoValue)
{
    WriteString(kVersionKey, "directory", "C:\\LH\\ASR\\");
    WriteString(kCommonKey, "UDCT Version", "4.00");
    WriteString(kBritishKey, "Name", "C:\\Old\\Eng_gl40.dll");
    // A normal user may not write the machine store.
    ASSERT_EQ(chmod(m_registry.MachineFolder().c_str(), 0555), 0);
    ASSERT_TRUE(CopyKit(m_program.Path(), "asr32313.so"));

    EXPECT_FALSE(CreateKitKeys());
    CString britishKey, americanKey;
    SetupCommonValues(m_program.Win());
    SetupG2PValues(m_program.Win(), britishKey, americanKey);
    // The kit is still usable; only its values stay as they were.
    EXPECT_TRUE(BindAsrApi(m_program.Win(), 1600));
    EXPECT_TRUE(UnbindAsrApi(1600));
    RestoreCommonValues();
    RestoreG2PValues(britishKey, americanKey);
    chmod(m_registry.MachineFolder().c_str(), 0755);

    EXPECT_EQ(ValueOf(kVersionKey, "directory"), "C:\\LH\\ASR\\");
    EXPECT_EQ(ValueOf(kCommonKey, "UDCT Version"), "4.00");
    EXPECT_EQ(ValueOf(kBritishKey, "Name"), "C:\\Old\\Eng_gl40.dll");
    EXPECT_FALSE(HasValue(kCommonKey, "User Dictionary Engine"));
    for (const auto& kv : {std::pair{kVersionKey, "directory.backup"}, std::pair{kCommonKey, "UDCT Version.backup"},
                           std::pair{kBritishKey, "Name.backup"}})
        EXPECT_FALSE(HasValue(kv.first, kv.second)) << kv.second;
}

namespace {

const char kStaleTitle[] = "AsrApiWnd$V3.1.1";

HWND MakeWindow(const std::string& title, HWND parent = nullptr)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "StaleApiWindowTest";
    RegisterClassA(&windowClass);  // once per process; later calls fail harmlessly
    return CreateWindowExA(0, "StaleApiWindowTest", title.c_str(), parent ? WS_CHILD : WS_POPUP, 0, 0, 1, 1, parent,
                           nullptr, nullptr, nullptr);
}

}  // namespace

TEST(SpeechKitStaleWindow, OnlyTheTopmostExactlyTitledTopLevelWindowIsDestroyed)
{
    HWND lower = MakeWindow(kStaleTitle);
    const std::vector<HWND> others = {
        MakeWindow("AsrApiWnd$V3.1.1 "), MakeWindow("asrapiwnd$v3.1.1"), MakeWindow("AsrApiWnd$V3.1"),
        MakeWindow(""),
        // Read as its first 511 characters, which are not the title.
        MakeWindow(std::string(kStaleTitle) + std::string(600, 'x')),
    };
    HWND parent = MakeWindow("parent");
    HWND child = MakeWindow(kStaleTitle, parent);  // not a top-level window
    HWND upper = MakeWindow(kStaleTitle);
    for (HWND w : others)
        ASSERT_NE(w, nullptr);
    ASSERT_NE(child, nullptr);

    DestroyStaleApiWindow();
    EXPECT_FALSE(IsWindow(upper));
    EXPECT_TRUE(IsWindow(lower));
    DestroyStaleApiWindow();
    EXPECT_FALSE(IsWindow(lower));
    DestroyStaleApiWindow();
    for (HWND w : others)
        EXPECT_TRUE(IsWindow(w));
    EXPECT_TRUE(IsWindow(child));
    for (HWND w : others)
        DestroyWindow(w);
    DestroyWindow(parent);
    DestroyStaleApiWindow();  // no window at all of that title
}

TEST_F(SpeechKitApi, UnbindingVersion1500DestroysTheStaleWindow)
{
    HWND stale = MakeWindow(kStaleTitle);
    ASSERT_TRUE(CopyKit(m_program.Path(), "asr32313.so"));
    ASSERT_TRUE(BindAsrApi(m_program.Win(), 1600));
    ASSERT_TRUE(UnbindAsrApi(1600));
    EXPECT_TRUE(IsWindow(stale));

    ASSERT_TRUE(CopyKit(m_program.Path(), "asrapi.so"));
    ASSERT_TRUE(BindAsrApi(m_program.Win(), 1500));
    EXPECT_TRUE(IsWindow(stale));
    ASSERT_TRUE(UnbindAsrApi(1500));
    EXPECT_FALSE(IsWindow(stale));
}
