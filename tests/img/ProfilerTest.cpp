#include "ImgTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Lets the performance counter move on by a few thousand counts.
void Spin()
{
    LARGE_INTEGER start, now;
    QueryPerformanceCounter(&start);
    do
        QueryPerformanceCounter(&now);
    while (now.QuadPart - start.QuadPart < 5000);
}

}  // namespace

// The profiler is one table for the process, disabled only until the process's first
// Init: that state is checked in a process of its own, started for this test alone. Every
// other test turns it on.
TEST(Profiler, DisabledCallsChangeNothingUntilInit)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string wrong;
            if (Profiler::IsEnabled())
                wrong += " enabled before Init;";
            Profiler::Start(5, 0, "Scaling");
            Profiler::Stop(5);
            if (Profiler::GetHits(5, 0) != 0 || std::strcmp(Profiler::GetLabel(5, 0), "") != 0)
                wrong += " a disabled measurement counted;";
            Profiler::Init();
            if (!Profiler::IsEnabled())
                wrong += " Init did not enable;";
            // The calibration entries are cleared.
            if (std::strcmp(Profiler::GetLabel(0, 0), "") != 0 || Profiler::GetHits(0, 0) != 0)
                wrong += " calibration left entries;";
            std::fprintf(stderr, "profiler:%s\n", wrong.empty() ? " as expected" : wrong.c_str());
            std::exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "profiler: as expected");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(Profiler, MeasuresOneLevelPerSlotAtATime)
{
    Profiler::Init();
    Profiler::Start(2, 3, "first");
    EXPECT_EQ(Profiler::GetRunningLevel(2), 3);
    Profiler::Start(2, 4, "second");
    EXPECT_EQ(Profiler::GetRunningLevel(2), 4);
    EXPECT_EQ(Profiler::GetHits(2, 3), 1u);
    Profiler::StartNext(2, "third");
    EXPECT_EQ(Profiler::GetRunningLevel(2), 5);
    Profiler::Stop(2);
    EXPECT_EQ(Profiler::GetRunningLevel(2), -1);
    Profiler::StartNext(2, nullptr);
    EXPECT_EQ(Profiler::GetRunningLevel(2), 0);
    Profiler::Stop(2);
    EXPECT_STREQ(Profiler::GetLabel(2, 4), "second");
    EXPECT_STREQ(Profiler::GetLabel(6, 0), "");
    EXPECT_STREQ(Profiler::FormatLine(6, 0), "");
}

TEST(Profiler, ALabelNamesAnEntryOnlyBeforeItHasTime)
{
    Profiler::Init();
    Profiler::Start(1, 0, "kept");
    Spin();
    Profiler::Stop(1);
    ASSERT_GT(Profiler::GetTime(1, 0), 0);
    Profiler::Start(1, 0, "ignored");
    Profiler::Stop(1);
    EXPECT_STREQ(Profiler::GetLabel(1, 0), "kept");
    EXPECT_EQ(Profiler::GetHits(1, 0), 2u);
}

TEST(Profiler, FormatsDurationsInTheirUnit)
{
    Profiler::Init();
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    LONGLONG second = f.QuadPart;
    EXPECT_STREQ(Profiler::FormatDuration(second * 10), "  10.00 S");
    EXPECT_STREQ(Profiler::FormatDuration(second / 100), "  10.00mS");
    EXPECT_STREQ(Profiler::FormatDuration(second / 200), "5000.00\xB5S");
    char nanoseconds[32];
    std::snprintf(nanoseconds, sizeof nanoseconds, "%7.2fnS", 1e9 / double(second));
    EXPECT_STREQ(Profiler::FormatDuration(1), nanoseconds);
}

TEST(Profiler, ReportsSlotsWithTheirNamesAndStartsOver)
{
    TempDir dir;
    Profiler::Init();
    Profiler::Start(5, 15, "Decoding");
    Profiler::Start(5, 0, "AnyDecoder::Read(PNG)");
    Spin();
    Profiler::Stop(5);
    Profiler::AddTitle("run 1");
    std::string file = dir.Path("profile.txt");
    Profiler::Report(file.c_str());
    std::vector<BYTE> bytes = ReadBytes(file);
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.rfind(";(delta: ", 0), 0u) << text;
    EXPECT_NE(text.find("run 1\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tAnyDecoder::Read(PNG): "), std::string::npos) << text;
    EXPECT_NE(text.find("(100.000%) [1 hits]"), std::string::npos) << text;
    EXPECT_NE(text.find("Total \"Decoding\" time: "), std::string::npos) << text;
    EXPECT_NE(text.find("\n-----"), std::string::npos);
    EXPECT_NE(text.find("******************************************************* "), std::string::npos);
    EXPECT_EQ(Profiler::GetHits(5, 0), 0u);
    EXPECT_STREQ(Profiler::GetLabel(5, 0), "");
}
