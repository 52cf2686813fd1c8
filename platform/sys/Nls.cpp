#include "platform/sys/Nls.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/CodePage.h"
#include "platform/win/Kernel.h"

namespace {

// Code page 437, bytes 0x80 to 0xFF.
const char16_t kOem437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

enum class Page { Ansi, Oem, Utf8, Unknown };

Page PageOf(UINT codePage)
{
    switch (codePage) {
    case CP_ACP:
    case CP_WINANSI:
        return Page::Ansi;
    case CP_OEMCP:
    case CP_OEM_US:
        return Page::Oem;
    case CP_UTF8:
        return Page::Utf8;
    default:
        return Page::Unknown;
    }
}

char32_t OemToUnicode(unsigned char c)
{
    return c < 0x80 ? char32_t(c) : char32_t(kOem437[c - 0x80]);
}

// Decodes UTF-8; an invalid sequence gives U+FFFD for its first byte.
std::u32string DecodeUtf8(const unsigned char* text, size_t length, bool& invalid)
{
    std::u32string out;
    size_t i = 0;
    while (i < length) {
        unsigned char c = text[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t code = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool valid = extra >= 0;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + size_t(k) >= length || (text[i + size_t(k)] & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (text[i + size_t(k)] & 0x3F);
        }
        if (valid && extra > 0) {
            static const char32_t kLowest[] = {0, 0x80, 0x800, 0x10000};
            if (code < kLowest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                valid = false;
        }
        if (!valid) {
            invalid = true;
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(code);
        i += size_t(extra) + 1;
    }
    return out;
}

void AppendUtf16(std::u16string& out, char32_t code)
{
    if (code >= 0x10000) {
        code -= 0x10000;
        out.push_back(char16_t(0xD800 + (code >> 10)));
        out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
    } else {
        out.push_back(char16_t(code));
    }
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

// Hands a converted text out as the two conversions do.
template <class Text, class Char>
int GiveOut(const Text& text, Char* destination, int destinationSize)
{
    int needed = int(text.size());
    if (destinationSize == 0)
        return needed;
    if (!destination || destinationSize < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(destination, text.data(), text.size() * sizeof(Char));
    return needed;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, LPWSTR destination,
                        int destinationSize)
{
    Page page = PageOf(codePage);
    if (page == Page::Unknown || !source || sourceLength < -1 || destinationSize < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t length = sourceLength == -1 ? std::strlen(source) + 1 : size_t(sourceLength);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(source);
    std::u32string codes;
    bool invalid = false;
    if (page == Page::Utf8) {
        codes = DecodeUtf8(bytes, length, invalid);
    } else if (page == Page::Oem) {
        for (size_t i = 0; i < length; ++i)
            codes.push_back(OemToUnicode(bytes[i]));
    } else {
        codes = Cp1252ToUnicode(std::string(source, length));
        // The code page maps no byte to U+FFFD itself: it marks the five undefined ones.
        invalid = codes.find(char32_t(0xFFFD)) != std::u32string::npos;
    }
    if (invalid && (flags & MB_ERR_INVALID_CHARS)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    std::u16string out;
    for (char32_t code : codes)
        AppendUtf16(out, code);
    return GiveOut(out, destination, destinationSize);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR source, int sourceLength, LPSTR destination,
                        int destinationSize, LPCSTR defaultChar, BOOL* usedDefault)
{
    Page page = PageOf(codePage);
    if (page == Page::Unknown || !source || sourceLength < -1 || destinationSize < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t length = 0;
    if (sourceLength == -1) {
        while (source[length])
            ++length;
        ++length;
    } else {
        length = size_t(sourceLength);
    }
    char fallback = defaultChar && *defaultChar ? *defaultChar : '?';
    bool defaulted = false;
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        char32_t code = source[i];
        bool lone = false;
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && source[i + 1] >= 0xDC00 && source[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (source[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            lone = true;
        }
        if (page == Page::Utf8) {
            AppendUtf8(out, lone ? char32_t(0xFFFD) : code);
            continue;
        }
        unsigned char byte = 0;
        bool found = false;
        if (!lone) {
            if (page == Page::Ansi) {
                byte = UnicodeCharToCp1252(code);
                found = byte != 0 || code == 0;
            } else if (code < 0x80) {
                byte = static_cast<unsigned char>(code);
                found = true;
            } else {
                for (int k = 0; k < 128 && !found; ++k) {
                    if (kOem437[k] == code) {
                        byte = static_cast<unsigned char>(0x80 + k);
                        found = true;
                    }
                }
            }
        }
        if (!found) {
            out.push_back(fallback);
            defaulted = true;
        } else {
            out.push_back(char(byte));
        }
    }
    if (usedDefault)
        *usedDefault = defaulted ? TRUE : FALSE;
    return GiveOut(out, destination, destinationSize);
}

BOOL OemToCharA(LPCSTR source, LPSTR destination)
{
    if (!source || !destination) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    size_t i = 0;
    for (; source[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(source[i]);
        unsigned char ansi = c < 0x80 ? c : UnicodeCharToCp1252(OemToUnicode(c));
        destination[i] = char(ansi ? ansi : '?');
    }
    destination[i] = '\0';
    return TRUE;
}

namespace {

struct LanguageName {
    const char* prefix;
    LANGID id;
};

// Language and country of a locale name to the Windows language identifier.
const LanguageName kLanguages[] = {
    {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en", 0x0409}, {"fr_BE", 0x080C},
    {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr", 0x040C},    {"de_AT", 0x0C07}, {"de_CH", 0x0807},
    {"de", 0x0407},    {"es", 0x0C0A},    {"it", 0x0410},    {"nl_BE", 0x0813}, {"nl", 0x0413},
    {"pt_BR", 0x0416}, {"pt", 0x0816},    {"da", 0x0406},    {"sv", 0x041D},    {"nb", 0x0414},
    {"fi", 0x040B},    {"pl", 0x0415},    {"cs", 0x0405},    {"el", 0x0408},    {"tr", 0x041F},
    {"ru", 0x0419},    {"ja", 0x0411},    {"zh_TW", 0x0404}, {"zh", 0x0804},    {"ko", 0x0412},
};

}  // namespace

LANGID GetUserDefaultLangID()
{
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (locale) {
        std::string text(locale);
        for (const LanguageName& entry : kLanguages) {
            size_t n = std::strlen(entry.prefix);
            bool whole = text.size() == n || !std::isalpha(static_cast<unsigned char>(text[n]));
            if (text.compare(0, n, entry.prefix) == 0 && whole)
                return entry.id;
        }
    }
    return MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}
