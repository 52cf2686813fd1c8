#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Communs/TempFolder.h"
#include "report/Base64.h"

namespace {

// Expected texts from Python's base64 module, cut into lines of 72 by hand.
const char kBytes0To53[] = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1";
const char kBytes54To107[] = "Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWpr";

std::string Range(int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += char(i);
    return bytes;
}

TEST(Base64, EncodesInLinesOf72EndedByCrLf)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"a", "YQ==\r\n"},
        {"ab", "YWI=\r\n"},
        {"abc", "YWJj\r\n"},
        {"Man is", "TWFuIGlz\r\n"},
        {Range(54), std::string(kBytes0To53) + "\r\n"},
        {Range(55), std::string(kBytes0To53) + "\r\nNg==\r\n"},
        {Range(108), std::string(kBytes0To53) + "\r\n" + kBytes54To107 + "\r\n"},
    };
    for (const Case& c : cases) {
        CString out = "stale";
        ASSERT_TRUE(Base64Encode(reinterpret_cast<const BYTE*>(c.bytes.data()), DWORD(c.bytes.size()), out));
        EXPECT_EQ(out.str(), c.text) << c.bytes.size();
    }
}

TEST(Base64, DecodingSkipsBlanksStopsAtPaddingAndReportsStrangers)
{
    struct Case {
        const char* text;
        bool clean;
        std::string bytes;
    };
    const Case cases[] = {
        {"TWFu aXMg\r\n\tZGlz", true, "Manis dis"},
        {"TWFu*IGlz", false, "Man is"},     // "*" is skipped but counted against the text
        {"YQ==TWFu", true, "a"},             // nothing after a padded group
        {"YWI=", true, "ab"},
        {"TWFuIGl", true, "Man"},            // an incomplete group gives nothing
        {"", true, ""},
    };
    for (const Case& c : cases) {
        BYTE buffer[64];
        DWORD count = 99;
        EXPECT_EQ(Base64Decode(c.text, buffer, sizeof buffer, count), c.clean) << c.text;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), c.bytes) << c.text;
    }
    EXPECT_TRUE(IsBase64Char('+'));
    EXPECT_TRUE(IsBase64Char('/'));
    EXPECT_FALSE(IsBase64Char('='));
    EXPECT_FALSE(IsBase64Char('-'));
}

TEST(Base64, BufferMustHoldThreeBytesPerFourCharacters)
{
    BYTE buffer[6];
    DWORD count = 7;
    // Nine characters ask for (9 + 3) / 4 * 3 = 9 bytes.
    EXPECT_FALSE(Base64Decode("TWFuIGlzI", buffer, sizeof buffer, count));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(Base64Decode("TWFuIGlz", buffer, sizeof buffer, count));
    EXPECT_EQ(count, 6u);
}

TEST(Base64, EveryByteValueComesBack)
{
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += char((i * 37 + i / 7) & 0xFF);
    CString text;
    ASSERT_TRUE(Base64Encode(reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()), text));
    // Room by the whole text's length, line ends included.
    std::vector<BYTE> back(size_t(text.GetLength() + 3) / 4 * 3);
    DWORD count = 0;
    ASSERT_TRUE(Base64Decode(text, back.data(), DWORD(back.size()), count));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.data()), count), bytes);
}

TEST(Base64, Files)
{
    TempFolder folder;
    folder.Write("empty.bin", "");
    folder.Write("data.bin", std::string("\0\xFF\x10" "abc", 6));
    CString text;
    EXPECT_FALSE(Base64EncodeFile(folder.Win("empty.bin").c_str(), text));
    EXPECT_FALSE(Base64EncodeFile(folder.Win("missing.bin").c_str(), text));
    ASSERT_TRUE(Base64EncodeFile(folder.Win("data.bin").c_str(), text));
    EXPECT_EQ(text.str(), "AP8QYWJj\r\n");
    EXPECT_TRUE(Base64DecodeToFile("AP8Q\r\nYWJj", folder.Win("out.bin").c_str()));
    EXPECT_EQ(folder.Read("out.bin"), std::string("\0\xFF\x10" "abc", 6));
    EXPECT_FALSE(Base64DecodeToFile("AP*8", folder.Win("bad.bin").c_str()));
    EXPECT_FALSE(Base64DecodeToFile("AP8Q", folder.Win("no\\such\\folder\\x.bin").c_str()));
}

}  // namespace
