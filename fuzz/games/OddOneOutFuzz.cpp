// The input is an OddOneOut.ini. The groups read for a place must each name two plain
// lower-case families and lower-case lists, whatever the file holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "app/services/IniReader.h"
#include "games/OddOneOut/OddOneOut.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool IsLower(const CString& text)
{
    CString lower = text;
    lower.MakeLower();
    return lower == text;
}

std::string g_file;

void SetUp()
{
    if (!g_file.empty())
        return;
    char pattern[] = "/tmp/fuzz-oddoneout-XXXXXX";
    const int fd = mkstemp(pattern);
    Check(fd >= 0);
    close(fd);
    g_file = pattern;
    std::atexit([] { unlink(g_file.c_str()); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUp();
    if (FILE* file = std::fopen(g_file.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    CIniReader ini(g_file.c_str());
    for (const char* place : {"kitchen", "Market"}) {
        for (const OddOneOutGroup& group : ReadOddOneOutGroups(ini, place)) {
            for (const CString* family : {&group.first, &group.second}) {
                Check(!family->IsEmpty() && IsLower(*family));
                Check(family->Find('\\') < 0 && family->Find('/') < 0 && family->Find("..") < 0);
            }
            for (const CString& word : group.badWords)
                Check(!word.IsEmpty() && IsLower(word));
            for (const CString& family : group.badFamilies)
                Check(!family.IsEmpty() && IsLower(family));
        }
    }
    return 0;
}
