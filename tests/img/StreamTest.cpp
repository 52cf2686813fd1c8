#include "ImgTestSupport.h"

namespace {

int CauseOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (CFileException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return CFileException::none;
}

}  // namespace

TEST(MemoryInputStream, CanNeverBePositionedAtItsEnd)
{
    BYTE data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    MemoryInputStream stream(data, 10);
    EXPECT_EQ(stream.Seek(9, 0), 9);
    EXPECT_EQ(CauseOf([&] { stream.Seek(10, 0); }), CFileException::badSeek);
    EXPECT_EQ(CauseOf([&] { stream.Seek(-1, 0); }), CFileException::badSeek);
    EXPECT_EQ(CauseOf([&] { stream.Seek(0, 2); }), CFileException::badSeek);
    EXPECT_EQ(stream.Seek(-4, 2), 6);
    EXPECT_EQ(stream.Seek(-1, 1), 5);
    BYTE out[20];
    EXPECT_EQ(stream.Read(out, 20), 5u);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(stream.Tell(), 10);
    EXPECT_EQ(stream.Read(out, 1), 0u);
    // After a refused seek the stream reads nothing rather than outside its buffer.
    EXPECT_EQ(CauseOf([&] { stream.Seek(-100, 1); }), CFileException::badSeek);
    EXPECT_EQ(stream.Read(out, 4), 0u);
    stream.Seek(6, 0);
    EXPECT_EQ(stream.Read(out, 0xFFFFFFFF), 4u);
}

TEST(MemoryInputStream, StrictReadsThrowOnShortData)
{
    BYTE data[4] = {};
    MemoryInputStream stream(data, 4);
    BYTE out[8];
    EXPECT_EQ(stream.ReadChecked(out, 8), 4u);
    stream.Seek(0, 0);
    stream.m_strictRead = 1;
    EXPECT_EQ(CauseOf([&] { stream.ReadChecked(out, 8); }), CFileException::generic);
    stream.Seek(0, 0);
    EXPECT_EQ(stream.ReadChecked(out, 4), 4u);
}

TEST(MemoryOutputStream, AlwaysLeavesOneByteFree)
{
    BYTE buffer[10];
    MemoryOutputStream nine(buffer, 10);
    BYTE data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    nine.Write(data, 9);
    EXPECT_EQ(nine.Tell(), 9);
    EXPECT_EQ(buffer[8], 9);
    MemoryOutputStream ten(buffer, 10);
    EXPECT_EQ(CauseOf([&] { ten.Write(data, 10); }), CFileException::diskFull);
    EXPECT_EQ(ten.Tell(), 0);
    EXPECT_EQ(CauseOf([&] { ten.Write(data, 0xFFFFFFFF); }), CFileException::diskFull);
    EXPECT_EQ(ten.Seek(3, 0), 3);
    EXPECT_EQ(CauseOf([&] { ten.Seek(10, 0); }), CFileException::badSeek);
}

TEST(FileInputStream, AMissingFileIsCodeEight)
{
    TempDir dir;
    try {
        FileInputStream stream(dir.Path("missing.png").c_str());
        ADD_FAILURE();
    } catch (Img::Exception& e) {
        EXPECT_EQ(CodeOf(e), 8);
    }
}

TEST(FileInputStream, AFileOpenForWritingDoesNotOpen)
{
    TempDir dir;
    WriteBytes(dir.Path("busy.png"), std::vector<BYTE>(16, 1));
    // The stream shares reading only: a writer, however much it shares, keeps it out.
    CFile writer(dir.Path("busy.png").c_str(), CFile::modeWrite | CFile::shareDenyNone);
    try {
        FileInputStream stream(dir.Path("busy.png").c_str());
        ADD_FAILURE();
    } catch (Img::Exception& e) {
        EXPECT_EQ(CodeOf(e), 8);
    }
    writer.Close();
    FileInputStream stream(dir.Path("busy.png").c_str());
    BYTE b = 0;
    EXPECT_EQ(stream.Read(&b, 1), 1u);
}

TEST(FileInputStream, ReadsItsOwnFileOrAnOpenOneFromItsPosition)
{
    TempDir dir;
    std::vector<BYTE> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = BYTE(i);
    WriteBytes(dir.Path("data.bin"), bytes);
    {
        FileInputStream own(dir.Path("data.bin").c_str());
        BYTE out[400];
        EXPECT_EQ(own.Read(out, 400), 300u);
        EXPECT_EQ(own.Read(out, 10), 0u);
        EXPECT_EQ(own.Seek(-10, 2), 290);
        EXPECT_EQ(own.Tell(), 290);
    }
    CFile file(dir.Path("data.bin").c_str(), CFile::modeRead);
    file.Seek(100, CFile::begin);
    {
        FileInputStream stream(&file);
        BYTE b;
        EXPECT_EQ(stream.Read(&b, 1), 1u);
        EXPECT_EQ(b, 100);
    }
    // The stream left the file open, after the byte it read.
    EXPECT_EQ(file.GetPosition(), 101u);
}

TEST(FileOutputStream, WritesTheOpenFileAndLeavesItOpen)
{
    TempDir dir;
    CFile file(dir.Path("out.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
    {
        FileOutputStream stream(&file);
        BYTE data[3] = {7, 8, 9};
        stream.Write(data, 3);
        EXPECT_EQ(stream.Tell(), 3);
        stream.Seek(0, 0);
        stream.Write(data + 2, 1);
        stream.Flush();
    }
    file.Close();
    EXPECT_EQ(ReadBytes(dir.Path("out.bin")), (std::vector<BYTE>{9, 8, 9}));
}
