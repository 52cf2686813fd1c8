// A private folder for one fuzz target's files, its error file included.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/win/Path.h"

inline std::string FuzzFolder(const char* name)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovi-fuzz-" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    // The installer's error file goes to the layer's Windows folder, below this one.
    setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    return pattern;
}

inline void WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size)
{
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}
