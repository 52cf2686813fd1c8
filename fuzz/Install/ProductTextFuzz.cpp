// Texts and product names of any bytes: the text before the first zero byte, the name after it.
#include <cstdint>
#include <cstring>
#include <string>

#include "Install/LanguageModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t zero = input.find('\0');
    std::string text = input.substr(0, zero);
    std::string product = zero == std::string::npos ? std::string() : input.substr(zero + 1);
    product = product.substr(0, product.find('\0'));
    CString result = FormatProductText(text.c_str(), product.c_str());
    // Each "@s" grows the text by the name less its two characters; nothing else changes.
    size_t marks = 0;
    for (size_t at = text.find("@s"); at != std::string::npos; at = text.find("@s", at + 2))
        ++marks;
    if (size_t(result.GetLength()) != text.size() + marks * product.size() - marks * 2)
        __builtin_trap();
    return 0;
}
