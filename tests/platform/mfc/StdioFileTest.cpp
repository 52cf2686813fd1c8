#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/StdioFile.h"
#include "tests/platform/win/TempFolder.h"

namespace {

std::vector<CString> ReadLines(CStdioFile& file)
{
    std::vector<CString> lines;
    CString line;
    while (file.ReadString(line))
        lines.push_back(line);
    return lines;
}

}  // namespace

TEST(StdioFile, TextModeWritesCrLfAndReadsLines)
{
    CTempFolder folder;
    std::string path = folder.Win("report.conf");
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteString("[MEMORY]\n");
        file.WriteString("Memory in use : 42%\n");
        file.WriteString("last line");
        file.Close();
    }
    EXPECT_EQ(folder.Read("report.conf"), "[MEMORY]\r\nMemory in use : 42%\r\nlast line");

    CStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    EXPECT_EQ(ReadLines(file), (std::vector<CString>{"[MEMORY]", "Memory in use : 42%", "last line"}));
    CString line("unchanged");
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(line, "");
}

TEST(StdioFile, ReadingDropsCrBeforeLfOnly)
{
    CTempFolder folder;
    const std::string longLine(300, 'w');
    folder.Write("in.txt", "a\r\nb\rc\n\r\n" + longLine + "\r\n");
    CStdioFile file(folder.Win("in.txt").c_str(), CFile::modeRead);
    EXPECT_EQ(ReadLines(file), (std::vector<CString>{"a", "b\rc", "", longLine.c_str()}));

    file.SeekToBegin();
    char buffer[8];
    ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "a\n");  // the line end is kept by this form
}

TEST(StdioFile, BinaryModeKeepsBytes)
{
    CTempFolder folder;
    std::string path = folder.Win("raw.bin");
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.WriteString("x\n");
        file.Write("\r\n", 2);
    }
    EXPECT_EQ(folder.Read("raw.bin"), "x\n\r\n");
    CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeBinary);
    EXPECT_EQ(file.GetLength(), 4u);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "x");
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "\r");
    EXPECT_EQ(file.GetPosition(), 4u);
}

TEST(StdioFile, OpeningModes)
{
    CTempFolder folder;
    folder.Write("log.txt", "one\r\n");
    std::string path = folder.Win("log.txt");
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        file.WriteString("two\n");
    }
    EXPECT_EQ(folder.Read("log.txt"), "one\r\ntwo\r\n");

    CFileException error;
    CStdioFile missing;
    EXPECT_FALSE(missing.Open(folder.Win("absent.txt").c_str(), CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_strFileName, folder.Win("absent.txt").c_str());
    EXPECT_EQ(GetFileAttributesA(folder.Win("absent.txt").c_str()), INVALID_FILE_ATTRIBUTES);

    int cause = -1;
    try {
        CStdioFile thrown(folder.Win("nowhere\\absent.txt").c_str(), CFile::modeRead);
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::badPath);
}
