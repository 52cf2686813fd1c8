#include "app/services/Trace.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Tovi.h"
#include "tests/Communs/TempFolder.h"

namespace {

TEST(TraceLibraryBinding, IsBoundWhileGlobalsAreBuilt)
{
    // The other tests unbind and bind again: the start-up state is seen in a process
    // started for this test alone.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(g_pfnTraceMessage != nullptr ? 0 : 1), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// Each test binds the library again so that its lines go to a file of its own.
class TraceLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TOVI_TRACE_FILE", m_folder.Host("trace.log").c_str(), 1);
        UnloadTraceLibrary();
        LoadTraceLibrary();
        ASSERT_NE(g_pfnTraceMessage, nullptr);
    }
    void TearDown() override
    {
        UnloadTraceLibrary();
        unsetenv("TOVI_TRACE_FILE");
    }
    std::string Log() const { return m_folder.Read("trace.log"); }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(Log());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    TempFolder m_folder;
};

TEST_F(TraceLibraryTest, LinesCarryLevelFileLineAndText)
{
    int line = __LINE__ + 1;
    TOVI_TRACE(2, "InitInstance %s", "Entr\xe9" "e");
    TOVI_TRACE(0, "Session MP3 : %d", 1);
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2 TraceLibraryTest.cpp(" + std::to_string(line) + "): InitInstance Entr\xe9" "e");
    EXPECT_EQ(lines[1], "0 TraceLibraryTest.cpp(" + std::to_string(line + 1) + "): Session MP3 : 1");
}

TEST_F(TraceLibraryTest, TrailingLineBreaksOfTheTextAreKept)
{
    TOVI_TRACE(2, "ExitInstance %s", "[Application stopped]\n\n");
    std::string log = Log();
    EXPECT_NE(log.find("): ExitInstance [Application stopped]\n\n"), std::string::npos) << log;
    EXPECT_EQ(log.substr(log.size() - 3), "]\n\n");
}

TEST_F(TraceLibraryTest, StreamsWriteAtTheirLevels)
{
    g_traceLevel0 << "mixer " << 3 << TRACE_FLUSH;
    g_traceLevel1 << TRACE_INDENT << "device" << TRACE_FLUSH << TRACE_OUTDENT;
    g_traceLevel2 << "start" << TRACE_FLUSH;
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    const std::regex form("([0-2]) Trace\\.cpp\\([0-9]+\\): (.*)");
    const char* const levels[] = {"0", "1", "2"};
    const char* const texts[] = {"mixer 3", "   device", "start"};
    for (int i = 0; i < 3; ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, form)) << lines[i];
        EXPECT_EQ(match[1], levels[i]);
        EXPECT_EQ(match[2], texts[i]);
    }
}

TEST_F(TraceLibraryTest, ConcurrentCallsGiveWholeLines)
{
    const int kThreads = 8;
    const int kLines = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t]() {
            for (int i = 0; i < kLines; ++i)
                TOVI_TRACE(t % 3, "thread %d line %d of a longer text to interleave", t, i);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), size_t(kThreads * kLines));
    const std::regex form("[0-2] TraceLibraryTest\\.cpp\\([0-9]+\\): thread [0-9] line [0-9]+ of a longer text to interleave");
    std::vector<int> perThread(kThreads, 0);
    for (const std::string& line : lines) {
        ASSERT_TRUE(std::regex_match(line, form)) << line;
        ++perThread[line[line.find("thread ") + 7] - '0'];
    }
    for (int count : perThread)
        EXPECT_EQ(count, kLines);
}

TEST_F(TraceLibraryTest, UnloadedLibraryWritesNothing)
{
    TOVI_TRACE(2, "before");
    UnloadTraceLibrary();
    EXPECT_EQ(g_pfnTraceMessage, nullptr);
    TOVI_TRACE(2, "after");
    g_traceLevel2 << "after" << TRACE_FLUSH;
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("before"), std::string::npos);
}

TEST_F(TraceLibraryTest, ApplicationObjectBindsAndFreesTheLibrary)
{
    UnloadTraceLibrary();
    {
        CTovi app;
        EXPECT_NE(g_pfnTraceMessage, nullptr);
        TOVI_TRACE(2, "Tovi has been %s", "loaded");
    }
    EXPECT_EQ(g_pfnTraceMessage, nullptr);
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("): Tovi has been loaded"), std::string::npos);
}

}  // namespace
