#include "app/services/Trace.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include "app/Tovi.h"
#include "tests/Communs/TempFolder.h"

namespace {

TEST(TracePartialLibrary, IsRefusedAtStartUp)
{
    EXPECT_EQ(g_pfnTraceMessage, nullptr);
}

TEST(TracePartialLibrary, IsUnloadedWithoutBeingInitialised)
{
    TempFolder folder;
    setenv("TOVI_TRACE_FILE", folder.Host("marks").c_str(), 1);
    LoadTraceLibrary();
    EXPECT_EQ(g_pfnTraceMessage, nullptr);
    TOVI_TRACE(2, "InitInstance %s", "Entr\xe9" "e");
    {
        CTovi app;
        EXPECT_EQ(g_pfnTraceMessage, nullptr);
    }
    UnloadTraceLibrary();
    unsetenv("TOVI_TRACE_FILE");
    // Neither TraceInit nor TraceMessage nor TraceClose ran.
    EXPECT_FALSE(folder.Exists("marks"));
}

}  // namespace
