// Patterns and names of any bytes: the pattern before the first zero byte, the name after.
#include <cstdint>
#include <string>

#include "Install/InstallLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t zero = input.find('\0');
    std::string pattern = input.substr(0, zero);
    std::string name = zero == std::string::npos ? std::string() : input.substr(zero + 1);
    name = name.substr(0, name.find('\0'));
    const bool match = MatchWildcard(pattern.c_str(), name.c_str());
    // A pattern without wildcards is the name itself.
    if (pattern.find_first_of("*?") == std::string::npos && !name.empty() && match != (pattern == name))
        __builtin_trap();
    // A lone star takes any name that is not empty.
    if (MatchWildcard("*", name.c_str()) != !name.empty())
        __builtin_trap();
    MatchFileName(pattern.c_str(), name.c_str());
    return 0;
}
