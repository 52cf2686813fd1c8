// The course's tracing library. It writes every line it receives to the file named
// by the environment variable TOVI_TRACE_FILE (appended to, read when TraceInit runs;
// "-" is standard error), one line per call; without it the lines are only kept for
// TraceShowTraceList, so that every program and tool beside the library stays quiet:
//     <level> <source file>(<line>): <text>
// A text's own trailing line breaks are kept; a line break ends every line. Calls
// may come from any thread. TraceShowTraceList writes the last lines received to
// standard error.

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>

#define TRACE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const size_t kKeptLines = 200;

std::mutex s_lock;
FILE* s_output = nullptr;
bool s_ownsOutput = false;
std::deque<std::string> s_recent;

void CloseOutput()
{
    if (s_output && s_ownsOutput)
        std::fclose(s_output);
    s_output = nullptr;
    s_ownsOutput = false;
}

FILE* Output()
{
    return s_output;
}

}  // namespace

TRACE_EXPORT void TraceInit(int /*flags*/)
{
    std::lock_guard<std::mutex> guard(s_lock);
    CloseOutput();
    const char* name = std::getenv("TOVI_TRACE_FILE");
    if (name && std::string(name) == "-") {
        s_output = stderr;
    } else if (name && *name) {
        s_output = std::fopen(name, "a");
        s_ownsOutput = s_output != nullptr;
    }
}

TRACE_EXPORT void TraceClose()
{
    std::lock_guard<std::mutex> guard(s_lock);
    CloseOutput();
    s_recent.clear();
}

TRACE_EXPORT void TraceMessage(int level, const char* sourceFile, int line, const char* text)
{
    std::string entry = std::to_string(level) + " " + (sourceFile ? sourceFile : "") + "(" +
                        std::to_string(line) + "): " + (text ? text : "");
    if (entry.empty() || entry.back() != '\n')
        entry += '\n';
    std::lock_guard<std::mutex> guard(s_lock);
    if (FILE* out = Output()) {
        std::fwrite(entry.data(), 1, entry.size(), out);
        std::fflush(out);
    }
    s_recent.push_back(entry);
    if (s_recent.size() > kKeptLines)
        s_recent.pop_front();
}

TRACE_EXPORT void TraceShowTraceList()
{
    std::lock_guard<std::mutex> guard(s_lock);
    std::fprintf(stderr, "Trace list (%zu lines)\n", s_recent.size());
    for (const std::string& entry : s_recent)
        std::fwrite(entry.data(), 1, entry.size(), stderr);
    std::fflush(stderr);
}
