#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/Kernel.h"
#include "platform/win/Module.h"
#include "platform/win/Resource.h"
#include "TempFolder.h"

namespace {

// A resource file written by hand from the format: header, entries, data.
struct Item {
    WORD type;
    WORD id;
    std::string data;
};

void PutWord(std::string& out, unsigned value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void PutDword(std::string& out, unsigned value)
{
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

std::string MakeFile(const std::vector<Item>& items)
{
    std::string out = "TVRS";
    PutWord(out, 1);
    PutWord(out, unsigned(items.size()));
    unsigned offset = unsigned(8 + 12 * items.size());
    for (const Item& item : items) {
        PutWord(out, item.type);
        PutWord(out, item.id);
        PutDword(out, offset);
        PutDword(out, unsigned(item.data.size()));
        offset += unsigned(item.data.size());
    }
    for (const Item& item : items)
        out += item.data;
    return out;
}

// A string block: 16 entries of a length in UTF-16 units and the units.
std::string Block(const std::vector<std::u16string>& texts)
{
    std::string out;
    for (size_t k = 0; k < 16; ++k) {
        const std::u16string text = k < texts.size() ? texts[k] : std::u16string();
        PutWord(out, unsigned(text.size()));
        for (char16_t c : text)
            PutWord(out, c);
    }
    return out;
}

class Resource : public ::testing::Test {
protected:
    void TearDown() override { SetProgramResourceFile(std::string()); }
    CTempFolder m_folder;
};

}  // namespace

TEST_F(Resource, ProgramResourcesAreFoundByNumberAndByHashText)
{
    m_folder.Write("prog.res", MakeFile({{2, 164, "bitmap bytes"}, {14, 128, "icon group"}, {2, 163, ""}}));
    SetProgramResourceFile(m_folder.Host("prog.res"));

    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(164), RT_BITMAP);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, found), 12u);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, 12), "bitmap bytes");

    // "#128" names id 128; the program's own module handle stands for the program too.
    EXPECT_NE(FindResourceA(GetModuleHandleA(nullptr), "#128", MAKEINTRESOURCEA(14)), nullptr);
    HRSRC empty = FindResourceA(nullptr, MAKEINTRESOURCEA(163), RT_BITMAP);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, empty), 0u);
}

TEST_F(Resource, MissingResourcesSayWhatIsMissing)
{
    m_folder.Write("prog.res", MakeFile({{2, 164, "x"}}));
    SetProgramResourceFile(m_folder.Host("prog.res"));
    struct Case {
        LPCSTR name;
        LPCSTR type;
        DWORD error;
    } cases[] = {
        {MAKEINTRESOURCEA(165), RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEA(164), RT_ICON, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"BITMAP", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},   // only numbers name resources here
        {"#12x", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"#70000", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},  // beyond 16 bits
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(FindResourceA(nullptr, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST_F(Resource, DamagedFilesGiveNoResources)
{
    const std::string good = MakeFile({{2, 1, "abcd"}});
    std::string badSignature = good;
    badSignature[0] = 'X';
    std::string badVersion = good;
    badVersion[4] = 2;
    std::string dataPastEnd = good;
    dataPastEnd.resize(dataPastEnd.size() - 1);
    std::string countTooHigh = good;
    countTooHigh[6] = 9;  // nine entries announced, one there
    std::string hugeOffset = good;
    hugeOffset[8 + 4 + 3] = char(0xFF);  // offset near 4 GB: must not wrap
    for (const std::string& bytes : {badSignature, badVersion, dataPastEnd, countTooHigh, hugeOffset,
                                     std::string("TVRS"), std::string()}) {
        EXPECT_FALSE(winres::IsValidResourceImage(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
        m_folder.Write("prog.res", bytes);
        SetProgramResourceFile(m_folder.Host("prog.res"));
        EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_BITMAP), nullptr);
    }
    EXPECT_TRUE(winres::IsValidResourceImage(reinterpret_cast<const BYTE*>(good.data()), good.size()));
}

TEST_F(Resource, StringsComeFromTheirBlockInWindows1252)
{
    // Block 3866 holds ids 61840..61855; block 1 holds ids 0..15.
    m_folder.Write("prog.res",
                   MakeFile({{6, 3866, Block({u"Unable to load mail system support.", u"", u"caf\u00e9 \u20ac \u4e2d"})},
                             {6, 1, Block({u"", u"one"})}}));
    SetProgramResourceFile(m_folder.Host("prog.res"));
    char buffer[64];
    EXPECT_EQ(LoadStringA(nullptr, 61840, buffer, sizeof buffer), 35);
    EXPECT_STREQ(buffer, "Unable to load mail system support.");
    EXPECT_EQ(LoadStringA(nullptr, 61841, buffer, sizeof buffer), 0);  // empty entry
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadStringA(nullptr, 61842, buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "caf\xe9 \x80 ?");  // the euro sign is 0x80; no Chinese in 1252
    EXPECT_EQ(LoadStringA(nullptr, 1, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "one");
    EXPECT_EQ(LoadStringA(nullptr, 17, buffer, sizeof buffer), 0);  // block 2 is absent
    // Cut to the buffer, always ended.
    EXPECT_EQ(LoadStringA(nullptr, 61840, buffer, 7), 6);
    EXPECT_STREQ(buffer, "Unable");
}

TEST_F(Resource, DamagedStringBlockGivesNothing)
{
    std::string block = Block({u"ok", u"long entry"});
    block.resize(2 + 4 + 2 + 6);  // the second entry claims ten units, three are there
    m_folder.Write("prog.res", MakeFile({{6, 1, block}}));
    SetProgramResourceFile(m_folder.Host("prog.res"));
    char buffer[32] = "junk";
    EXPECT_EQ(LoadStringA(nullptr, 0, buffer, sizeof buffer), 2);
    EXPECT_EQ(LoadStringA(nullptr, 1, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadStringA(nullptr, 5, buffer, sizeof buffer), 0);
}

TEST_F(Resource, LoadLibraryOfAResourceFileGivesAModuleWithoutCode)
{
    m_folder.Write("FRA.lan", MakeFile({{6, 629, Block({u"", u"", u"", u"", u"", u"", u"", u"Erreur"})}}));
    HMODULE module = LoadLibraryA(m_folder.Win("FRA.lan").c_str());
    ASSERT_NE(module, nullptr);
    char buffer[32];
    // 10055 = 628 * 16 + 7: block 629, entry 7.
    EXPECT_EQ(LoadStringA(module, 10055, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "Erreur");
    EXPECT_EQ(LoadStringA(nullptr, 10055, buffer, sizeof buffer), 0);  // not the program's
    EXPECT_EQ(GetProcAddress(module, "Anything"), nullptr);
    char path[260];
    ASSERT_GT(GetModuleFileNameA(module, path, sizeof path), 0u);
    EXPECT_EQ(std::string(path), m_folder.Win("FRA.lan"));

    HRSRC block = FindResourceA(module, "#629", RT_STRING);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(FindResourceA(module, "#629", RT_STRING), nullptr);
    EXPECT_EQ(SizeofResource(module, block), 0u);  // the handle went with its module
    EXPECT_FALSE(FreeLibrary(module));
}

TEST_F(Resource, DamagedResourceModuleDoesNotLoad)
{
    std::string bytes = MakeFile({{6, 1, Block({u"x"})}});
    bytes.resize(bytes.size() - 10);
    m_folder.Write("ALL.lan", bytes);
    EXPECT_EQ(LoadLibraryA(m_folder.Win("ALL.lan").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_EXE_FORMAT));
}
