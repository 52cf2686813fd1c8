// Base64Decode on any text, with the room it asks for; and any bytes encoded and decoded back.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "report/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();  // a text ends at its first NUL
    std::vector<BYTE> buffer((text.size() + 3) / 4 * 3 + 1);
    DWORD count = 0;
    Base64Decode(text.c_str(), buffer.data(), DWORD(buffer.size()), count);
    if (count > buffer.size())
        std::abort();

    CString encoded;
    if (!Base64Encode(data, DWORD(size), encoded))
        return 0;
    std::vector<BYTE> back(size_t(encoded.GetLength() + 3) / 4 * 3);
    DWORD decoded = 0;
    if (!Base64Decode(encoded, back.data(), DWORD(back.size()), decoded) || decoded != size ||
        std::string(back.begin(), back.begin() + decoded) != std::string(data, data + size))
        std::abort();
    return 0;
}
