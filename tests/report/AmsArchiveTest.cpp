#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "../Communs/TempFolder.h"
#include "platform/win/Path.h"
#include "report/AmsArchive.h"
#include "report/Crc32.h"
#include "report/WideText.h"

namespace {

// Archives written by tools/zelkfixture/zelkfixture.py, which has a CRC of its own.
std::string Fixture(const std::string& name)
{
    return WinPathFromHost(std::string(REPORT_FIXTURES) + "/" + name);
}

std::string HostBytes(const std::string& hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Crc32, KnownValuesAndLeadingZeros)
{
    CCrc32 crc;
    const BYTE abc[] = {'a', 'b', 'c'};
    EXPECT_TRUE(crc.Update(abc, 3));
    EXPECT_EQ(crc.GetValue(), 0x2C17398Cu);
    CCrc32 zeros;
    const BYTE nothing[4] = {0, 0, 0, 0};
    zeros.Update(nothing, 4);
    EXPECT_EQ(zeros.GetValue(), 0u);
    zeros.Update(abc, 3);
    EXPECT_EQ(zeros.GetValue(), 0x2C17398Cu);
    EXPECT_FALSE(zeros.Update(nullptr, 3));
    EXPECT_FALSE(zeros.Update(abc, 0));
    EXPECT_EQ(zeros.GetValue(), 0x2C17398Cu);
    EXPECT_EQ(HostBytes(std::string(REPORT_FIXTURES) + "/crc-abc.txt"), "2C17398C\n");
}

TEST(Crc32, FromFileStartsAtTheOffset)
{
    TempFolder folder;
    folder.Write("data.bin", std::string("0123456789abc", 13));
    CFile file;
    ASSERT_TRUE(file.Open(folder.Win("data.bin").c_str(), CFile::modeRead | CFile::typeBinary));
    CCrc32 crc;
    EXPECT_TRUE(crc.UpdateFromFile(file, 10));
    EXPECT_EQ(crc.GetValue(), 0x2C17398Cu);
    CCrc32 beyond;
    EXPECT_TRUE(beyond.UpdateFromFile(file, 13));
    EXPECT_EQ(beyond.GetValue(), 0u);
}

class AmsArchive : public ::testing::Test {
protected:
    TempFolder m_out;
};

TEST_F(AmsArchive, OpensReadOnlyAndExtractsTheReport)
{
    CAmsArchive archive;
    ASSERT_TRUE(archive.Open(Fixture("good.ams").c_str(), true, false));
    EXPECT_EQ(archive.GetMode(), 1);
    EXPECT_EQ(archive.GetHeader().version, 100);
    EXPECT_EQ(archive.GetDirectory().GetCount(), 2);
    DWORD key = 0, offset = 0;
    ASSERT_TRUE(archive.FindEntry(300, key, offset));
    EXPECT_EQ(key, 300u | (11u << 16));
    EXPECT_EQ(offset, 22u);

    CWideText name;
    DWORD size = 0;
    ASSERT_TRUE(archive.ReadEntryHeader(300, &name, &size));
    EXPECT_EQ(std::u16string(name.GetText()), u"report.conf");
    std::string report = HostBytes(std::string(REPORT_FIXTURES) + "/report.conf");
    EXPECT_EQ(size, report.size());

    ASSERT_TRUE(archive.ExtractEntry(300, m_out.Win("out.tmp").c_str(), true));
    EXPECT_EQ(m_out.Read("out.tmp"), report);
    EXPECT_TRUE(archive.Close());
    EXPECT_EQ(archive.GetMode(), 0);
    EXPECT_TRUE(archive.Close());
}

TEST_F(AmsArchive, LargeEntriesCopyInBlocks)
{
    CAmsArchive archive;
    ASSERT_TRUE(archive.Open(Fixture("unnamed.ams").c_str(), true, false));
    CWideText name("left over", 1252);
    DWORD size = 0;
    ASSERT_TRUE(archive.ReadEntryHeader(300, &name, &size));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(size, 45000u);
    ASSERT_TRUE(archive.ExtractEntry(300, m_out.Win("big.tmp").c_str(), true));
    EXPECT_EQ(m_out.Read("big.tmp"), std::string(45000, 'x'));
}

TEST_F(AmsArchive, DataSizeIsTheRecordLessItsHeaderAndName)
{
    CAmsArchive archive;
    ASSERT_TRUE(archive.Open(Fixture("name3.ams").c_str(), true, false));
    DWORD size = 0;
    ASSERT_TRUE(archive.ReadEntryHeader(300, nullptr, &size));
    EXPECT_EQ(size, 988u);
}

TEST_F(AmsArchive, DamagedArchivesDoNotOpen)
{
    struct Case {
        const char* file;
        bool create;
    };
    const Case cases[] = {
        {"tampered.ams", false},   // last byte changed: CRC mismatch
        {"bad-magic.ams", false},  // "AMT"
        {"nogroups.ams", false},   // a directory of 0 groups
        {"absent.ams", false},     // no file and no creating
    };
    for (const Case& c : cases) {
        CAmsArchive archive;
        EXPECT_FALSE(archive.Open(Fixture(c.file).c_str(), true, c.create)) << c.file;
        EXPECT_EQ(archive.GetMode(), 0) << c.file;
        EXPECT_FALSE(archive.ExtractEntry(300, m_out.Win("x.tmp").c_str(), true)) << c.file;
    }
    EXPECT_FALSE(m_out.Exists("x.tmp"));
}

TEST_F(AmsArchive, OnlyFileEntriesOfTheFirstGroupExtract)
{
    CAmsArchive archive;
    ASSERT_TRUE(archive.Open(Fixture("good.ams").c_str(), true, false));
    for (WORD id : {WORD(301), WORD(302), WORD(999)}) {
        std::string out = "entry" + std::to_string(id);
        EXPECT_FALSE(archive.ExtractEntry(id, m_out.Win(out).c_str(), true)) << id;
        EXPECT_FALSE(m_out.Exists(out)) << id;
    }
}

TEST_F(AmsArchive, RecordShorterThanItsNameIsRefused)
{
    CAmsArchive archive;
    ASSERT_TRUE(archive.Open(Fixture("short-record.ams").c_str(), true, false));
    DWORD size = 0;
    EXPECT_FALSE(archive.ReadEntryHeader(300, nullptr, &size));
    EXPECT_FALSE(archive.ExtractEntry(300, m_out.Win("short.tmp").c_str(), true));
    EXPECT_FALSE(m_out.Exists("short.tmp"));
}

TEST_F(AmsArchive, RecordLongerThanTheFileFailsAfterCreatingTheDestination)
{
    CAmsArchive archive;
    ASSERT_TRUE(archive.Open(Fixture("long-record.ams").c_str(), true, false));
    EXPECT_FALSE(archive.ExtractEntry(300, m_out.Win("long.tmp").c_str(), true));
    EXPECT_TRUE(m_out.Exists("long.tmp"));
}

TEST_F(AmsArchive, OverwriteRulesForTheDestination)
{
    CAmsArchive archive;
    ASSERT_TRUE(archive.Open(Fixture("good.ams").c_str(), true, false));
    m_out.Write("kept.tmp", "mine");
    EXPECT_FALSE(archive.ExtractEntry(300, m_out.Win("kept.tmp").c_str(), false));
    EXPECT_EQ(m_out.Read("kept.tmp"), "mine");

    m_out.Write("readonly.tmp", "old");
    ASSERT_EQ(chmod(m_out.Host("readonly.tmp").c_str(), 0444), 0);
    EXPECT_TRUE(archive.ExtractEntry(300, m_out.Win("readonly.tmp").c_str(), true));
    EXPECT_EQ(m_out.Read("readonly.tmp"), HostBytes(std::string(REPORT_FIXTURES) + "/report.conf"));
}

TEST_F(AmsArchive, CreatedArchiveWritesItsDirectoryAndHeaderOnClose)
{
    std::string path = m_out.Win("new.ams");
    {
        CAmsArchive archive;
        ASSERT_TRUE(archive.Open(path.c_str(), false, true));
        EXPECT_EQ(archive.GetMode(), 2);
        EXPECT_EQ(archive.GetDirectory().m_offset, 22u);
        archive.GetDirectory().m_current->AddItem(300u | (11u << 16), 22);
        ASSERT_TRUE(archive.Close());
    }
    std::string bytes = m_out.Read("new.ams");
    // Header, then the directory at 22: one group of one item.
    ASSERT_EQ(bytes.size(), 22u + 2 + 2 + 8);
    EXPECT_EQ(bytes.substr(0, 4), std::string("AMS\0", 4));
    EXPECT_EQ(bytes.substr(22), std::string("\x01\0\x01\0\x2C\x01\x0B\0\x16\0\0\0", 12));
    CAmsArchive reopened;
    ASSERT_TRUE(reopened.Open(path.c_str(), true, false));
    EXPECT_EQ(reopened.GetHeader().length, 34u);
    DWORD key = 0, offset = 0;
    EXPECT_TRUE(reopened.FindEntry(300, key, offset));

    CAmsArchive empty;
    ASSERT_TRUE(empty.Open(m_out.Win("empty.ams").c_str(), false, true));
    // A group without items cannot be written.
    EXPECT_FALSE(empty.Close());
}

}  // namespace
