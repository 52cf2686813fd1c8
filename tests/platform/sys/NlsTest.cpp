#include <gtest/gtest.h>

#include <string>

#include "platform/sys/Nls.h"
#include "platform/win/Kernel.h"

namespace {

std::u16string ToWide(UINT codePage, const std::string& text)
{
    int n = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
    std::u16string out(size_t(n), u'\0');
    EXPECT_EQ(MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), out.data(), n), n);
    return out;
}

std::string ToNarrow(UINT codePage, const std::u16string& text, bool* defaulted = nullptr)
{
    BOOL used = FALSE;
    int n = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, &used);
    std::string out(size_t(n), '\0');
    EXPECT_EQ(WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out.data(), n, nullptr, &used), n);
    if (defaulted)
        *defaulted = used != FALSE;
    return out;
}

// Expected units from Python's codecs (cp1252, cp437, utf-8, utf-16).
TEST(Nls, MultiByteToWideCharByCodePage)
{
    EXPECT_EQ(ToWide(CP_ACP, "caf\xE9 \x80"), u"caf\u00E9 \u20AC");
    EXPECT_EQ(ToWide(CP_OEMCP, "\x82t\xE9 \xB3"), u"\u00E9t\u0398 \u2502");
    EXPECT_EQ(ToWide(CP_UTF8, "\xE2\x82\xAC \xF0\x9F\x98\x80"), u"\u20AC \U0001F600");
    EXPECT_EQ(ToWide(CP_UTF8, "a\xC3"), u"a\uFFFD");  // cut sequence
    EXPECT_EQ(ToWide(CP_UTF8, "\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
}

TEST(Nls, WideCharToMultiByteByCodePage)
{
    bool defaulted = true;
    EXPECT_EQ(ToNarrow(CP_ACP, u"caf\u00E9 \u20AC", &defaulted), "caf\xE9 \x80");
    EXPECT_FALSE(defaulted);
    EXPECT_EQ(ToNarrow(CP_ACP, u"\u0398x", &defaulted), "?x");
    EXPECT_TRUE(defaulted);
    EXPECT_EQ(ToNarrow(CP_OEMCP, u"\u00E9\u2502"), "\x82\xB3");
    EXPECT_EQ(ToNarrow(CP_UTF8, u"\u20AC\U0001F600"), "\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(ToNarrow(CP_UTF8, std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Nls, TerminatorsSizesAndErrors)
{
    WCHAR wide[8];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 8), 4);
    EXPECT_EQ(wide[3], u'\0');
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC3", 2, wide, 8), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "a\x81", 2, wide, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3\xA9", 2, wide, 8), 1);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xEF\xBF\xBD", 3, wide, 8), 1);
    EXPECT_EQ(MultiByteToWideChar(850, 0, "abc", -1, wide, 8), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    char narrow[8];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"ab", -1, narrow, 8, nullptr, nullptr), 3);
    EXPECT_STREQ(narrow, "ab");
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u0398", -1, narrow, 8, "#", nullptr), 2);
    EXPECT_STREQ(narrow, "#");
}

TEST(Nls, OemToCharKeepsAsciiAndMapsTheUpperHalf)
{
    char buffer[16] = "ab\x82\x9C\xB3\xE1";
    OemToCharA(buffer, buffer);
    EXPECT_STREQ(buffer, "ab\xE9\xA3?\xDF");
}

TEST(Nls, UserLanguageFromTheLocale)
{
    struct Case {
        const char* locale;
        LANGID id;
    };
    const Case cases[] = {
        {"en_US.UTF-8", 0x0409}, {"fr_FR.UTF-8", 0x040C}, {"en_GB", 0x0809}, {"de_DE@euro", 0x0407},
        {"C", 0x0409},           {"frx", 0x0409},
    };
    for (const Case& c : cases) {
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(GetUserDefaultLangID(), c.id) << c.locale;
    }
    unsetenv("LC_ALL");
}

}  // namespace
