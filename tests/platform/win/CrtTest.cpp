#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/Crt.h"

TEST(Crt, RandFollowsTheWindowsSequence)
{
    srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected)
        EXPECT_EQ(rand(), value);
    EXPECT_EQ(RAND_MAX, 32767);
}

TEST(Crt, StricmpFoldsAsciiOnly)
{
    EXPECT_EQ(_stricmp("Tovi.INI", "tovi.ini"), 0);
    EXPECT_LT(_stricmp("abc", "abd"), 0);
    EXPECT_NE(_stricmp("\xC9t\xE9", "\xE9t\xE9"), 0);  // accented letters are not folded
    EXPECT_EQ(_strnicmp("ABCx", "abcy", 3), 0);
}

TEST(Crt, StrftimeUsesEnglishNames)
{
    struct tm t = {};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 27;
    t.tm_wday = 0;
    char buf[64];
    CLocaleStrftime(buf, sizeof buf, "%A %d %B %Y", &t);
    EXPECT_STREQ(buf, "Sunday 27 December 2026");
}

TEST(Crt, StrftimeHashFlagHasItsWindowsMeaning)
{
    struct tm t = {};
    t.tm_year = 100;
    t.tm_mon = 5;
    t.tm_mday = 5;
    t.tm_wday = 1;
    t.tm_hour = 4;
    t.tm_min = 3;
    t.tm_sec = 9;
    t.tm_yday = 156;
    struct Case {
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {"%a, %#d %b %Y %H:%M:%S", "Mon, 5 Jun 2000 04:03:09"},
        {"%#H:%#M:%#S %#m/%#d", "4:3:9 6/5"},
        {"%#j %#y", "157 0"},
        {"%#a %#B %#p", "Mon June AM"},
        {"%#x", "Monday, June 5, 2000"},
        {"%#c", "Monday, June 5, 2000, 04:03:09"},
        {"%d %%#d", "05 %#d"},
    };
    char buf[64];
    for (const Case& c : cases) {
        CLocaleStrftime(buf, sizeof buf, c.format, &t);
        EXPECT_STREQ(buf, c.text) << c.format;
    }
}

TEST(Crt, SplitPathGivesTheFourParts)
{
    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath("C:\\Tovi\\bin\\Tovi.ini", drive, dir, name, ext);
    EXPECT_STREQ(drive, "C:");
    EXPECT_STREQ(dir, "\\Tovi\\bin\\");
    EXPECT_STREQ(name, "Tovi");
    EXPECT_STREQ(ext, ".ini");
    _splitpath("archive.tar.gz", drive, dir, name, ext);
    EXPECT_STREQ(drive, "");
    EXPECT_STREQ(dir, "");
    EXPECT_STREQ(name, "archive.tar");
    EXPECT_STREQ(ext, ".gz");
}

TEST(Crt, ItoaWritesRadixes)
{
    char buf[40];
    EXPECT_STREQ(_itoa(-42, buf, 10), "-42");
    EXPECT_STREQ(_itoa(255, buf, 16), "ff");
    EXPECT_STREQ(_itoa(-1, buf, 16), "ffffffff");
}
