// A tracing library that lacks TraceShowTraceList. TraceInit and TraceMessage leave
// a mark in the file named by TOVI_TRACE_FILE, so a test sees whether they ran.

#include <cstdio>
#include <cstdlib>

#define TRACE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void Mark(const char* text)
{
    const char* name = std::getenv("TOVI_TRACE_FILE");
    if (!name || !*name)
        return;
    if (FILE* out = std::fopen(name, "a")) {
        std::fputs(text, out);
        std::fclose(out);
    }
}

}  // namespace

TRACE_EXPORT void TraceInit(int)
{
    Mark("init\n");
}

TRACE_EXPORT void TraceClose()
{
    Mark("close\n");
}

TRACE_EXPORT void TraceMessage(int, const char*, int, const char* text)
{
    Mark(text);
}
