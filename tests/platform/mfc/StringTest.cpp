#include <gtest/gtest.h>

#include "platform/mfc/String.h"

TEST(String, ExtractionClampsLikeTheClassLibrary)
{
    CString s("Tovi.ini");
    EXPECT_EQ(s.Left(4), "Tovi");
    EXPECT_EQ(s.Right(3), "ini");
    EXPECT_EQ(s.Mid(5), "ini");
    EXPECT_EQ(s.Mid(2, 3), "vi.");
    EXPECT_EQ(s.Mid(20), "");
    EXPECT_EQ(s.Mid(-3, 2), "To");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(50), "Tovi.ini");
}

TEST(String, SearchingAndEditing)
{
    CString s("a\\b\\c.txt");
    EXPECT_EQ(s.Find('\\'), 1);
    EXPECT_EQ(s.Find('\\', 2), 3);
    EXPECT_EQ(s.ReverseFind('\\'), 3);
    EXPECT_EQ(s.Find("c.t"), 4);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.FindOneOf(".c"), 4);
    EXPECT_EQ(s.Replace("\\", "/"), 2);
    EXPECT_EQ(s, "a/b/c.txt");
    EXPECT_EQ(s.Remove('/'), 2);
    EXPECT_EQ(s, "abc.txt");
    s.Insert(0, "x");
    s.Delete(1, 2);
    EXPECT_EQ(s, "xc.txt");
}

TEST(String, CaseFoldsWindows1252Letters)
{
    CString s("\xC9T\xC9 Caf\xC9 \x8A");
    s.MakeLower();
    EXPECT_EQ(s, "\xE9t\xE9 caf\xE9 \x9A");
    EXPECT_EQ(CString("ENTR\xC9" "E").CompareNoCase("entr\xE9" "e"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    CString u("\xF7\xD7");  // division and multiplication signs are not letters
    u.MakeUpper();
    EXPECT_EQ(u, "\xF7\xD7");
}

TEST(String, TrimFormatTokenize)
{
    CString s(" \t value \r\n");
    s.Trim();
    EXPECT_EQ(s, "value");
    CString q("\"quoted\"");
    q.Trim('"');
    EXPECT_EQ(q, "quoted");

    CString f;
    f.Format("%s%d%d%d", "Ann", 1, 2, 3);
    EXPECT_EQ(f, "Ann123");
    CString longText;
    longText.Format("%0300d", 7);
    EXPECT_EQ(longText.GetLength(), 300);

    CString list(",,1-3,,5,");
    int pos = 0;
    EXPECT_EQ(list.Tokenize(",", pos), "1-3");
    EXPECT_EQ(list.Tokenize(",", pos), "5");
    EXPECT_EQ(list.Tokenize(",", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(String, BufferRoundTrip)
{
    CString s;
    char* p = s.GetBuffer(16);
    std::snprintf(p, 17, "%s", "hello");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s, "hello");
}
