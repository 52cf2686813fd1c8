#include <gtest/gtest.h>

#include <string>

#include "report/WideText.h"

namespace {

std::u16string Text(const CWideText& w)
{
    return std::u16string(w.GetText(), size_t(w.GetLength()));
}

TEST(WideText, AssignLengthAndCopies)
{
    CWideText w;
    EXPECT_TRUE(w.IsEmpty());
    EXPECT_EQ(w.GetLength(), 0);
    const char16_t name[] = u"Report";
    w.Assign(name, 6);
    EXPECT_EQ(Text(w), u"Report");
    EXPECT_EQ(w.GetText()[6], 0);
    const WCHAR* before = w.GetText();
    w.SetLength(3);  // below the capacity: cut in place
    EXPECT_EQ(w.GetText(), before);
    EXPECT_EQ(Text(w), u"Rep");
    w.Assign(u"a longer text", 13);  // beyond it: a buffer of its own
    EXPECT_EQ(Text(w), u"a longer text");

    CWideText copy(w);
    CWideText assigned;
    assigned = w;
    EXPECT_EQ(Text(copy), u"a longer text");
    EXPECT_EQ(Text(assigned), u"a longer text");
    EXPECT_NE(copy.GetText(), w.GetText());
    assigned = assigned;
    EXPECT_EQ(Text(assigned), u"a longer text");
    assigned = CWideText();
    EXPECT_TRUE(assigned.IsEmpty());
    w.SetLength(0);
    EXPECT_TRUE(w.IsEmpty());
    EXPECT_TRUE(g_emptyWideText.IsEmpty());
}

TEST(WideText, ConversionFromMultibyteText)
{
    struct Case {
        const char* text;
        UINT codePage;
        std::u16string wide;
    };
    const Case cases[] = {
        {"Caf\xE9", CP_WINANSI, u"Caf\u00E9"},
        {"\x80", CP_WINANSI, u"\u20AC"},
        {"Caf\xC3\xA9", CP_UTF8, u"Caf\u00E9"},
        {"bad \xC3(", CP_UTF8, u""},  // bytes that form no character: the empty value
        {"", CP_WINANSI, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(CWideText(c.text, c.codePage)), c.wide) << c.text;
}

}  // namespace
