#include "app/services/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CCollectingStream : public CTraceStream {
public:
    std::vector<std::string> lines;

protected:
    void Output(const CString& line) override { lines.push_back(line.GetString()); }
};

TEST(TraceStream, InsertionsFormatLikePrintf)
{
    CCollectingStream stream;
    stream << "n=" << 42 << " s=" << short(-3) << " b=" << (unsigned char)200 << " c=" << 'x' << " f=" << 1.5
           << TRACE_FLUSH;
    stream << TRACE_FLUSH;
    ASSERT_EQ(stream.lines.size(), 2u);
    EXPECT_EQ(stream.lines[0], "n=42 s=-3 b=200 c=x f=1.500000");
    EXPECT_EQ(stream.lines[1], "");
}

TEST(TraceStream, IndentsThreeBlanksPerStepAndNeverBelowZero)
{
    CCollectingStream stream;
    stream << TRACE_OUTDENT << "a" << TRACE_FLUSH;
    stream << TRACE_INDENT << TRACE_INDENT << "b" << TRACE_FLUSH;
    stream << TRACE_OUTDENT << "c" << TRACE_FLUSH;
    stream << TRACE_OUTDENT << TRACE_OUTDENT << TRACE_OUTDENT << "d" << TRACE_FLUSH;
    EXPECT_EQ(stream.lines, (std::vector<std::string>{"a", "      b", "   c", "d"}));
    EXPECT_EQ(stream.GetIndent(), 0);
}

TEST(TraceStream, DllStreamLevelsByKind)
{
    EXPECT_EQ(g_traceLevel1.GetLevel(), 1);
    EXPECT_EQ(g_traceLevel2.GetLevel(), 2);
    EXPECT_EQ(g_traceLevel0.GetLevel(), 0);
    EXPECT_EQ(CDllTraceStream(7).GetLevel(), 0);
}

TEST(TraceStream, NothingIsFormattedWithoutALibrary)
{
    PFNTRACEMESSAGE saved = g_pfnTraceMessage;
    g_pfnTraceMessage = nullptr;
    int evaluated = 0;
    auto count = [&evaluated]() { return ++evaluated; };
    TOVI_TRACE(2, "%d", count());
    EXPECT_EQ(evaluated, 0);
    g_traceLevel2 << "dropped" << TRACE_FLUSH;
    TraceDebug("never %s", "shown");
    g_pfnTraceMessage = saved;
}

}  // namespace
