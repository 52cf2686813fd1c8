// Windows-1252, the code page of every text inside the program, and its edges to Unicode.
#pragma once

#include <string>

// Letter case in Windows-1252: ASCII letters, the accented Latin-1 letters and
// the few letters of the 0x80..0x9F block (S/s, Z/z with caron, OE/oe, Y with diaeresis).
unsigned char Cp1252ToLower(unsigned char c);
unsigned char Cp1252ToUpper(unsigned char c);

// Each byte becomes its Unicode character; bytes that Windows-1252 leaves undefined
// become U+FFFD.
std::u32string Cp1252ToUnicode(const std::string& text);
std::string Cp1252ToUtf8(const std::string& text);

// Characters outside Windows-1252 become '?'. Invalid UTF-8 bytes become '?'.
std::string UnicodeToCp1252(const std::u32string& text);
std::string Utf8ToCp1252(const std::string& text);

// One Unicode character to its Windows-1252 byte; 0 when it has none.
unsigned char UnicodeCharToCp1252(char32_t c);
