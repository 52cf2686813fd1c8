#include "app/services/Trace.h"

#include <gtest/gtest.h>

#include "app/Tovi.h"

namespace {

TEST(TraceAbsentLibrary, LoggingIsSilentlyOff)
{
    EXPECT_EQ(g_pfnTraceMessage, nullptr);
    LoadTraceLibrary();
    EXPECT_EQ(g_pfnTraceMessage, nullptr);
    TOVI_TRACE(2, "InitInstance %s", "Entr\xe9" "e");
    g_traceLevel2 << "line " << 1 << TRACE_FLUSH;
    {
        CTovi app;
        EXPECT_EQ(g_pfnTraceMessage, nullptr);
    }
    UnloadTraceLibrary();
    UnloadTraceLibrary();
    EXPECT_EQ(g_pfnTraceMessage, nullptr);
}

}  // namespace
