// The quota on the child's recordings: totals, and freeing room oldest first.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "SoundTestSupport.h"
#include "media/CtrlStoringFile.h"

using namespace soundtest;

namespace {

class QuotaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMedium::SetHardDiskPath(m_tree.Win("hd"));
        g_storedSpeechSize = 0;
        g_speechQuota = 0;
    }
    void TearDown() override
    {
        CMedium::SetHardDiskPath("");
        g_storedSpeechSize = 0;
        g_speechQuota = 0;
    }
    // A recording of 'bytes' bytes written 'minutesAgo' minutes before a fixed time.
    void Recording(const std::string& name, size_t bytes, int minutesAgo)
    {
        const std::string relative = "hd/_SpeechChild/" + name;
        m_tree.Write(relative, std::vector<uint8_t>(bytes, 0x55));
        const auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
        std::filesystem::last_write_time(m_tree.Host(relative), base - std::chrono::minutes(minutesAgo));
    }
    bool Exists(const std::string& name) { return m_tree.Exists("hd/_SpeechChild/" + name); }

    TempTree m_tree;
    CCtrlStoringFile m_quota;
};

TEST_F(QuotaTest, ComputeSumsEveryEntryOfTheFolder)
{
    Recording("a.wav", 1000, 1);
    Recording("b.wav", 2345, 2);
    Recording("notes.txt", 7, 3);
    EXPECT_EQ(m_quota.ComputeStoredSize(), 3352u);
    EXPECT_EQ(g_storedSpeechSize, 3352u);
}

TEST_F(QuotaTest, MissingFolderCountsNothing)
{
    g_storedSpeechSize = 99;
    EXPECT_EQ(m_quota.ComputeStoredSize(), 0u);
    ULONGLONG freed = 5;
    EXPECT_FALSE(m_quota.DeleteOldestFiles(0, freed));
    EXPECT_EQ(freed, 0u);
}

TEST_F(QuotaTest, QuotaComparisonsAtTheEdge)
{
    m_quota.SetQuota(50000000);
    g_storedSpeechSize = 50000000;
    EXPECT_FALSE(m_quota.IsUnderQuota());
    EXPECT_TRUE(m_quota.CanStore(0));
    EXPECT_FALSE(m_quota.CanStore(1));
    g_storedSpeechSize = 49999999;
    EXPECT_TRUE(m_quota.IsUnderQuota());
}

TEST_F(QuotaTest, TotalsBeyondFourGigabytesDoNotWrap)
{
    // STORINGSIZE 5000 is five thousand million bytes.
    m_quota.SetQuota(5000ULL * 1000000ULL);
    EXPECT_EQ(m_quota.GetQuota(), 5000000000ULL);
    m_quota.AddStoredSize(4294967295ULL);
    m_quota.AddStoredSize(2);
    EXPECT_EQ(m_quota.GetStoredSize(), 4294967297ULL);
    EXPECT_TRUE(m_quota.IsUnderQuota());
    EXPECT_TRUE(m_quota.CanStore(705032703ULL));
    EXPECT_FALSE(m_quota.CanStore(705032704ULL));
}

TEST_F(QuotaTest, SubtractingMoreThanCountedStopsAtZero)
{
    g_storedSpeechSize = 100;
    m_quota.SubtractStoredSize(30);
    EXPECT_EQ(g_storedSpeechSize, 70u);
    m_quota.SubtractStoredSize(1000);
    EXPECT_EQ(g_storedSpeechSize, 0u);
}

struct FreeCase {
    ULONGLONG toFree;
    BOOL result;
    ULONGLONG freed;
    bool oldLeft, middleLeft, newLeft;
};

TEST_F(QuotaTest, DeletesOldestFirstUntilEnoughIsFree)
{
    const FreeCase cases[] = {
        {0, TRUE, 0, true, true, true},           // nothing asked, nothing deleted
        {1, TRUE, 300, false, true, true},        // exactly the oldest
        {300, TRUE, 300, false, true, true},
        {301, TRUE, 500, false, false, true},     // the two oldest
        {600, TRUE, 600, false, false, false},
        {601, FALSE, 600, false, false, false},   // all of it, and still short
    };
    for (const FreeCase& c : cases) {
        // Names in the opposite order of age, so that the listing order does not decide.
        Recording("a_new.wav", 100, 10);
        Recording("b_middle.wav", 200, 20);
        Recording("c_old.wav", 300, 30);
        m_quota.ComputeStoredSize();
        ULONGLONG freed = 12345;
        EXPECT_EQ(m_quota.DeleteOldestFiles(c.toFree, freed), c.result) << c.toFree;
        EXPECT_EQ(freed, c.freed) << c.toFree;
        EXPECT_EQ(Exists("c_old.wav"), c.oldLeft) << c.toFree;
        EXPECT_EQ(Exists("b_middle.wav"), c.middleLeft) << c.toFree;
        EXPECT_EQ(Exists("a_new.wav"), c.newLeft) << c.toFree;
        // The total goes down by what was freed.
        EXPECT_EQ(g_storedSpeechSize, 600 - c.freed) << c.toFree;
    }
}

TEST_F(QuotaTest, EqualTimesGoInListingOrder)
{
    Recording("x1.wav", 10, 5);
    Recording("x2.wav", 20, 5);
    ULONGLONG freed = 0;
    EXPECT_TRUE(m_quota.DeleteOldestFiles(1, freed));
    EXPECT_EQ(freed, 10u);
    EXPECT_FALSE(Exists("x1.wav"));
    EXPECT_TRUE(Exists("x2.wav"));
}

TEST_F(QuotaTest, AFileThatCannotBeDeletedIsNotCountedAsFreed)
{
    Recording("old.wav", 300, 30);
    Recording("new.wav", 100, 10);
    std::filesystem::permissions(m_tree.Host("hd/_SpeechChild/old.wav"), std::filesystem::perms::owner_read |
                                                                            std::filesystem::perms::group_read |
                                                                            std::filesystem::perms::others_read);
    m_quota.ComputeStoredSize();
    ULONGLONG freed = 0;
    EXPECT_FALSE(m_quota.DeleteOldestFiles(300, freed));
    EXPECT_EQ(freed, 100u);
    EXPECT_TRUE(Exists("old.wav"));
    EXPECT_FALSE(Exists("new.wav"));
    EXPECT_EQ(g_storedSpeechSize, 300u);
}

TEST_F(QuotaTest, StartUpPruningLeavesTenMillionBelowTheQuota)
{
    // Quota 1 (million), recordings of 1.2 million: free total - (1 - 10) millions would
    // be negative in the real product; here a quota of 12 with 13 stored asks for 11.
    Recording("old.wav", 6000, 30);
    Recording("new.wav", 7000, 10);
    m_quota.ComputeStoredSize();
    m_quota.SetQuota(12000);
    ASSERT_FALSE(m_quota.IsUnderQuota());
    ULONGLONG freed = 0;
    EXPECT_TRUE(m_quota.DeleteOldestFiles(m_quota.GetStoredSize() - 2000, freed));
    EXPECT_EQ(freed, 13000u);
    EXPECT_EQ(m_quota.GetStoredSize(), 0u);
}

TEST(TextConversion, AnsiToUtf16AndBack)
{
    char buffer[1000] = {};
    std::strcpy(buffer, "caf\xE9 \x80");  // e acute and the euro sign of Windows-1252
    ASSERT_TRUE(ConvertToWideInPlace(buffer));
    char16_t units[7];
    std::memcpy(units, buffer, sizeof(units));
    EXPECT_EQ(units[3], char16_t(0x00E9));
    EXPECT_EQ(units[5], char16_t(0x20AC));
    EXPECT_EQ(units[6], char16_t(0));
    ASSERT_TRUE(ConvertToAnsiInPlace(buffer));
    EXPECT_STREQ(buffer, "caf\xE9 \x80");
}

TEST(TextConversion, TooLongForFiveHundredUnitsIsRefused)
{
    char buffer[1000];
    std::memset(buffer, 'a', 500);
    buffer[500] = 0;
    EXPECT_FALSE(ConvertToWideInPlace(buffer));
    EXPECT_EQ(buffer[0], 'a');
    buffer[499] = 0;
    EXPECT_TRUE(ConvertToWideInPlace(buffer));
}

}  // namespace
