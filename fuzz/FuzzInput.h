// What the fuzz targets share: the check that stops a run where a rule fails, and the
// input written to a file of the run's own, for the readers that open files by name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace fuzzinput {

inline void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The input as the file 'name' in a folder made for the run and removed at its end; the
// file's host path.
inline const std::string& WriteInput(const uint8_t* data, size_t size, const char* name)
{
    static std::string folder, file;
    if (folder.empty()) {
        char pattern[] = "/tmp/fuzz-XXXXXX";
        Check(mkdtemp(pattern) != nullptr);
        folder = pattern;
        file = folder + "/" + name;
        std::atexit([] {
            unlink(file.c_str());
            rmdir(folder.c_str());
        });
    }
    FILE* out = std::fopen(file.c_str(), "wb");
    Check(out != nullptr);
    Check(size == 0 || std::fwrite(data, 1, size, out) == size);
    std::fclose(out);
    return file;
}

}  // namespace fuzzinput
