#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/mfc/File.h"
#include "tests/platform/win/TempFolder.h"

namespace {

// Runs the action and gives the cause of the CFileException it throws (-1: none).
template <class F>
int FileCause(F action, CString* fileName = nullptr)
{
    try {
        action();
    } catch (CFileException* e) {
        int cause = e->m_cause;
        if (fileName)
            *fileName = e->m_strFileName;
        e->Delete();
        return cause;
    }
    return -1;
}

}  // namespace

TEST(File, MissingFilesFailWithTheirCause)
{
    CTempFolder folder;
    struct Case {
        std::string path;
        int cause;
    };
    const Case cases[] = {
        {folder.Win("absent.his"), CFileException::fileNotFound},
        {folder.Win("no-folder\\absent.his"), CFileException::badPath},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), CFile::modeRead, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
        EXPECT_EQ(error.m_strFileName, c.path.c_str());
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
        EXPECT_FALSE(file.Open(c.path.c_str(), CFile::modeRead));  // no exception object given

        CString name;
        EXPECT_EQ(FileCause([&] { CFile opened(c.path.c_str(), CFile::modeRead); }, &name), c.cause);
        EXPECT_EQ(name, c.path.c_str());
    }
    EXPECT_EQ(FileCause([&] { CFile::Remove(folder.Win("absent.his").c_str()); }), CFileException::fileNotFound);
    EXPECT_EQ(FileCause([&] { CFile::Rename(folder.Win("absent").c_str(), folder.Win("b").c_str()); }),
              CFileException::fileNotFound);
}

TEST(File, WriteSeekReadAndLength)
{
    CTempFolder folder;
    std::string path = folder.Win("data.bin");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite));
    EXPECT_EQ(file.GetFileName(), "data.bin");
    EXPECT_EQ(file.GetFileTitle(), "data");
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetPosition(), 11u);
    EXPECT_EQ(file.GetLength(), 11u);
    EXPECT_EQ(file.Seek(6, CFile::begin), 6);
    char buffer[32] = {};
    EXPECT_EQ(file.Read(buffer, 32), 5u);
    EXPECT_STREQ(buffer, "world");
    EXPECT_EQ(file.Read(buffer, 32), 0u);  // at the end
    EXPECT_EQ(file.Seek(-5, CFile::end), 6);
    EXPECT_EQ(file.Seek(-1, CFile::current), 5);
    file.SeekToBegin();
    EXPECT_EQ(file.SeekToEnd(), 11u);
    file.SetLength(5);
    EXPECT_EQ(file.GetLength(), 5u);
    EXPECT_EQ(FileCause([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);
    file.Flush();
    file.Close();
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    EXPECT_EQ(folder.Read("data.bin"), "hello");
}

TEST(File, CreateTruncatesUnlessTold)
{
    CTempFolder folder;
    folder.Write("keep.txt", "12345");
    std::string path = folder.Win("keep.txt");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        EXPECT_EQ(file.GetLength(), 5u);
        file.SeekToEnd();
        file.Write("6", 1);
    }  // closed by the destructor
    EXPECT_EQ(folder.Read("keep.txt"), "123456");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(file.GetLength(), 0u);
    }
    EXPECT_EQ(folder.Read("keep.txt"), "");
    // Paths are looked up without regard to case.
    CFile file;
    EXPECT_TRUE(file.Open(folder.Win("KEEP.TXT").c_str(), CFile::modeRead));
}

TEST(File, ReadOnlyFileRefusesWriting)
{
    CTempFolder folder;
    folder.Write("locked.ini", "x");
    std::string path = folder.Win("locked.ini");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    CFileException error;
    CFile file;
    EXPECT_FALSE(file.Open(path.c_str(), CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead));
}

TEST(File, StatusReadsLengthAndAttributesAndClearsReadOnly)
{
    CTempFolder folder;
    folder.Write("old.wav", "twelve bytes");
    const std::string path = folder.Win("old.wav");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(status.m_size, 12u);
    EXPECT_TRUE(status.m_attribute & CFile::readOnly);
    status.m_attribute = BYTE(status.m_attribute & ~CFile::readOnly);
    CFile::SetStatus(path.c_str(), status);
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_FALSE(status.m_attribute & CFile::readOnly);
    CFile file;
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeWrite));
    file.Close();
    // A file that is not there has no status, and none can be set on it.
    EXPECT_FALSE(CFile::GetStatus(folder.Win("absent.wav").c_str(), status));
    EXPECT_EQ(FileCause([&] { CFile::SetStatus(folder.Win("absent.wav").c_str(), status); }),
              CFileException::fileNotFound);
}

TEST(File, WrappedHandleAndDuplicate)
{
    CTempFolder folder;
    folder.Write("frames.ane", "ANIv10 rest");
    std::string path = folder.Win("frames.ane");
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    CFile wrapped(handle);
    EXPECT_EQ(wrapped.m_bCloseOnDelete, FALSE);
    char sig[7] = {};
    ASSERT_EQ(wrapped.Read(sig, 6), 6u);
    EXPECT_STREQ(sig, "ANIv10");

    std::unique_ptr<CFile> copy(wrapped.Duplicate());
    EXPECT_EQ(copy->m_bCloseOnDelete, TRUE);
    copy->SeekToBegin();
    char again[7] = {};
    ASSERT_EQ(copy->Read(again, 6), 6u);
    EXPECT_STREQ(again, "ANIv10");
    copy.reset();
    wrapped.Close();  // the wrapper closes its handle only when told
    EXPECT_EQ(FileCause([&] { wrapped.Duplicate(); }), CFileException::invalidFile);
}

TEST(File, OsErrorsMapToCauses)
{
    struct Case {
        LONG osError;
        int cause;
    };
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound}, {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},  {ERROR_INVALID_HANDLE, CFileException::invalidFile},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},       {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},   {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles}, {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_INVALID_PARAMETER, CFileException::generic},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(c.osError), c.cause) << c.osError;
    EXPECT_EQ(CFileException::generic, 1);
    EXPECT_EQ(CFileException::fileNotFound, 2);
    EXPECT_EQ(CFileException::badSeek, 9);
    EXPECT_EQ(CFileException::diskFull, 13);

    CFileException* caught = nullptr;
    try {
        AfxThrowFileException(CFileException::diskFull, 112, "C:\\x");
    } catch (CException* e) {  // caught through the base class
        caught = dynamic_cast<CFileException*>(e);
        ASSERT_NE(caught, nullptr);
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        EXPECT_EQ(caught->m_cause, CFileException::diskFull);
        EXPECT_EQ(caught->m_lOsError, 112);
        EXPECT_EQ(caught->m_strFileName, "C:\\x");
        e->Delete();
    }
}
