#include "app/services/Helpers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/win/Crt.h"
#include "platform/win/Path.h"
#include "tests/Communs/TempFolder.h"

namespace {

// The Windows generator, computed here on its own: state * 214013 + 2531011.
struct WindowsRand {
    unsigned int state;
    int Next()
    {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    }
};

int ExpectedInRange(int low, int high, int randomValue)
{
    float r = float(randomValue) / 32767.0f;
    return low + int((float(high - low) + 0.99999f) * r);
}

TEST(RandomInRange, EmptyAndReversedRangesGiveLow)
{
    srand(1);
    EXPECT_EQ(RandomInRange(5, 5), 5);
    EXPECT_EQ(RandomInRange(7, 3), 7);
    EXPECT_EQ(RandomInRange(-2, -9), -2);
}

TEST(RandomInRange, FollowsTheSeededGenerator)
{
    struct RangeCase {
        int low;
        int high;
    };
    const RangeCase ranges[] = {{1, 2}, {1, 8}, {1, 4}, {0, 100}, {-5, 5}, {0, 32767}};
    for (unsigned int seed : {1u, 42u, 1000u}) {
        srand(seed);
        WindowsRand reference{seed};
        for (int i = 0; i < 200; ++i) {
            const RangeCase& c = ranges[i % 6];
            int value = RandomInRange(c.low, c.high);
            EXPECT_EQ(value, ExpectedInRange(c.low, c.high, reference.Next())) << seed << " " << i;
            EXPECT_GE(value, c.low);
            EXPECT_LE(value, c.high);
        }
    }
}

TEST(RandomInRange, TopOfTheGeneratorGivesHigh)
{
    // Find a seed whose first value is 32767 with the reference generator.
    unsigned int seed = 0;
    for (;; ++seed) {
        WindowsRand reference{seed};
        if (reference.Next() == 32767)
            break;
    }
    srand(seed);
    EXPECT_EQ(RandomInRange(1, 2), 2);
    srand(seed);
    EXPECT_EQ(RandomInRange(1, 8), 8);
}

TEST(RandomInRange, BottomOfTheGeneratorGivesLow)
{
    unsigned int seed = 0;
    for (;; ++seed) {
        WindowsRand reference{seed};
        if (reference.Next() == 0)
            break;
    }
    srand(seed);
    EXPECT_EQ(RandomInRange(3, 9), 3);
}

TEST(RandomInRange, WideRangesStayInside)
{
    for (unsigned int seed = 0; seed < 2000; ++seed) {
        srand(seed);
        int value = RandomInRange(-2000000000, 2000000000);
        EXPECT_GE(value, -2000000000);
        EXPECT_LE(value, 2000000000);
    }
}

TEST(Helpers, IsFile)
{
    TempFolder folder;
    folder.Write("f.txt", "x");
    folder.MakeDirectory("d");
    EXPECT_TRUE(IsFile(folder.Win("f.txt").c_str()));
    EXPECT_FALSE(IsFile(folder.Win("d").c_str()));
    EXPECT_FALSE(IsFile(folder.Win("missing").c_str()));
}

TEST(Helpers, CurrentDirectoryHasNoTrailingBackslash)
{
    TempFolder folder;
    folder.MakeDirectory("Data");
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    std::string previous = buffer;

    ASSERT_EQ(chdir(folder.Host("Data").c_str()), 0);
    CString current;
    GetCurrentDirectoryPath(current);
    EXPECT_EQ(std::string(current.GetString()), folder.Win("Data"));

    // The root of a drive: its one backslash is removed.
    ASSERT_EQ(chdir("/"), 0);
    GetCurrentDirectoryPath(current);
    EXPECT_EQ(current, "Z:");
    EXPECT_EQ(chdir(previous.c_str()), 0);
}

}  // namespace
