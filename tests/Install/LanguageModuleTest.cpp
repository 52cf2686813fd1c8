#include "Install/LanguageModule.h"

#include <gtest/gtest.h>

#include "platform/win/Path.h"
#include "tests/Install/SetupTestSupport.h"

namespace {

struct LocaleCase {
    const char* locale;
    int row;
};

TEST(LanguageTable, UserLanguageComesFromTheLocale)
{
    CSetupSandbox sandbox;
    const LocaleCase cases[] = {
        {"en_US.UTF-8", 15},  // exact identifier 0x0409
        {"en_GB.UTF-8", 14},  // 0x0809: by its primary language, the first English row
        {"fr_FR.UTF-8", 17},  // 0x040C: French, not Romaji
        {"de_DE.UTF-8", 18},
        {"pt_BR.UTF-8", 5},   // exact 0x0416 before Portuguese by primary language
        {"zh_TW.UTF-8", 40},
        {"C", 15},
    };
    for (const LocaleCase& c : cases) {
        setenv("LANG", c.locale, 1);
        EXPECT_EQ(UserLanguageIndex(), c.row) << c.locale;
    }
}

TEST(LanguageTable, IdentifierLookUpFallsBackToRowZero)
{
    EXPECT_EQ(LanguageIndexFromLangId(0x0437), 0);  // Georgian has no row
    EXPECT_EQ(LanguageIndexFromLangId(0x0804), 39);  // the first of the rows that share it
    EXPECT_EQ(LanguageIndexFromLangId(0x000C), 17);
}

TEST(LanguageTable, CodesAreTheFirstThreeLettersInAnyCase)
{
    const LocaleCase cases[] = {{"fra.lan", 17}, {"FRA", 17}, {"Fra", 17}, {"XXX", 0}, {"FRE", 0},
                                {"ALL.lan", 18}, {"am", 0},   {"", 0},    {"uzc", 65}};
    for (const LocaleCase& c : cases)
        EXPECT_EQ(LanguageIndexFromCode(c.locale), c.row) << c.locale;
    EXPECT_EQ(GetLanguageCode(0), "XXX");
    EXPECT_EQ(GetLanguageCode(15), "AME");
    EXPECT_EQ(GetLanguageCode(65), "UZC");
    EXPECT_EQ(GetLanguageCode(66), "XXX");
    EXPECT_EQ(GetLanguageCode(-1), "XXX");
}

TEST(LanguageTable, RowsCarryCharsetAndCodePage)
{
    EXPECT_EQ(kLanguageCount, 66);
    EXPECT_STREQ(g_languageTable[31].code, "RUS");
    EXPECT_EQ(g_languageTable[31].charset, 204);
    EXPECT_EQ(g_languageTable[31].codePage, 1251);
    EXPECT_STREQ(g_languageTable[58].name, "Azeri (Cyrillic)");
    EXPECT_EQ(g_languageTable[58].langId, 0x082C);
}

struct ProductCase {
    const char* text;
    const char* product;
    const char* expected;
};

TEST(FormatProductText, ReplacesEveryAtSAndNothingElse)
{
    const ProductCase cases[] = {
        {"Erreur lors de l'installation de @s", "P", "Erreur lors de l'installation de P"},
        {"@s et @s", "Tovi", "Tovi et Tovi"},
        {"100% done", "P", "100% done"},          // no "@": copied unchanged
        {"%d files for @s", "P", "%d files for P"},  // a directive of printf is text
        {"mail@example", "P", "mail@example"},     // "@" not before "s" stays
        {"@@s", "P", "@P"},
        {"@s", "A@sB", "A@sB"},                    // a name holding "@s" is not read again
        {"@s", "50%s", "50%s"},
        {"", "P", ""},
        {"end@", "P", "end@"},
    };
    for (const ProductCase& c : cases)
        EXPECT_EQ(FormatProductText(c.text, c.product), c.expected) << c.text;
}

class LanguageModuleTest : public ::testing::Test {
protected:
    CString Module(const char* name, const std::string& bytes)
    {
        std::string host = m_sandbox.Host(std::string("e/") + name);
        WriteHostFile(host, bytes);
        return WinPathFromHost(host).c_str();
    }

    CSetupSandbox m_sandbox;
};

TEST_F(LanguageModuleTest, TextsComeInTheModulesCodePage)
{
    CLanguageModule module;
    ASSERT_TRUE(module.Load(Module("FRA.lan", MakeStringModule({{10503, u"Erreur lors de l'installation de @s"},
                                                                 {29006, u"Mo"},
                                                                 {10504, u"&Pr\u00e9c\u00e9dent"}}))));
    EXPECT_EQ(module.GetLanguageIndex(), 17);
    EXPECT_EQ(module.GetCodePage(), 1252);
    EXPECT_EQ(module.GetString(10503), "Erreur lors de l'installation de @s");
    EXPECT_EQ(module.GetString(29006), "Mo");
    EXPECT_EQ(module.GetString(10504), "&Pr\xE9\x63\xE9\x64\x65nt");
    EXPECT_EQ(FormatProductText(module.GetString(10503), "P"), "Erreur lors de l'installation de P");
    module.Free();
    EXPECT_EQ(module.GetString(10503), "\xBF" "10503?");
}

TEST_F(LanguageModuleTest, MissingTextsShowTheirNumber)
{
    CLanguageModule none;
    EXPECT_EQ(none.GetString(10503), "\xBF" "10503?");

    CLanguageModule module;
    ASSERT_TRUE(module.Load(Module("ANG.lan", MakeStringModule({{10500, u"Type"}, {10502, u""}}))));
    EXPECT_EQ(module.GetString(10500), "Type");
    EXPECT_EQ(module.GetString(10501), "\xBF" "10501?");  // absent in its block
    EXPECT_EQ(module.GetString(10502), "\xBF" "10502?");  // present but empty
    EXPECT_EQ(module.GetString(4786), "\xBF" "4786?");    // no such block
    module.Free();
}

TEST_F(LanguageModuleTest, DamagedBlocksGiveTheFallback)
{
    // Block 2 holds ids 16..31: entry 0 "Hi", entry 1 says 40 units but 2 follow.
    std::string block;
    block += std::string("\x02\x00", 2) + std::string("H\0i\0", 4);
    block += std::string("\x28\x00", 2) + std::string("a\0b\0", 4);
    CLanguageModule module;
    ASSERT_TRUE(module.Load(Module("FRA.lan", MakeRawStringBlock(2, block))));
    EXPECT_EQ(module.GetString(16), "Hi");
    EXPECT_EQ(module.GetString(17), "\xBF" "17?");
    EXPECT_EQ(module.GetString(20), "\xBF" "20?");  // past the damage
    module.Free();

    // A block of an odd size: the last byte is no unit.
    CLanguageModule odd;
    ASSERT_TRUE(odd.Load(Module("ANG.lan", MakeRawStringBlock(1, std::string("\x01\x00" "A\0" "\x05", 5)))));
    EXPECT_EQ(odd.GetString(0), "A");
    EXPECT_EQ(odd.GetString(1), "\xBF" "1?");
    odd.Free();
}

TEST_F(LanguageModuleTest, ModuleNamesMustStartWithACode)
{
    std::string bytes = MakeStringModule({{1, u"x"}});
    CLanguageModule french;
    EXPECT_FALSE(french.Load(Module("French.lan", bytes)));  // FRE is no code
    EXPECT_EQ(french.GetLibrary(), nullptr);

    CLanguageModule german;
    EXPECT_TRUE(german.Load(Module("ALL.lan", bytes)));
    EXPECT_EQ(german.GetLanguageIndex(), 18);
    german.Free();

    CLanguageModule missing;
    EXPECT_FALSE(missing.Load("E:\\NOPE.lan"));  // NOP is no code either
    EXPECT_FALSE(missing.Load("E:\\ITA.lan"));   // a code, but no file
    EXPECT_EQ(missing.GetLibrary(), nullptr);

    CLanguageModule notModule;
    EXPECT_FALSE(notModule.Load(Module("ESP.lan", "plain text, no resources")));
}

}  // namespace
