#include "platform/win/Crt.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

std::atomic<unsigned int> g_randState{1};

char* FormatUnsigned(unsigned long value, bool negative, char* buffer, int radix)
{
    if (radix < 2 || radix > 36) {
        buffer[0] = '\0';
        return buffer;
    }
    char digits[72];
    int n = 0;
    do {
        int d = int(value % unsigned(radix));
        digits[n++] = char(d < 10 ? '0' + d : 'a' + d - 10);
        value /= unsigned(radix);
    } while (value);
    char* out = buffer;
    if (negative)
        *out++ = '-';
    while (n)
        *out++ = digits[--n];
    *out = '\0';
    return buffer;
}

}  // namespace

extern "C" int rand(void) noexcept
{
    unsigned int state = g_randState.load(std::memory_order_relaxed);
    unsigned int next;
    do {
        next = state * 214013u + 2531011u;
    } while (!g_randState.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return int((next >> 16) & 0x7FFF);
}

extern "C" void srand(unsigned int seed) noexcept
{
    g_randState.store(seed, std::memory_order_relaxed);
}

int _stricmp(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        int ca = std::tolower(static_cast<unsigned char>(*a) < 0x80 ? static_cast<unsigned char>(*a) : 0);
        int cb = std::tolower(static_cast<unsigned char>(*b) < 0x80 ? static_cast<unsigned char>(*b) : 0);
        // Bytes above 0x7F compare as themselves.
        if (static_cast<unsigned char>(*a) >= 0x80)
            ca = static_cast<unsigned char>(*a);
        if (static_cast<unsigned char>(*b) >= 0x80)
            cb = static_cast<unsigned char>(*b);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

int _strnicmp(const char* a, const char* b, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        int ca = static_cast<unsigned char>(a[i]);
        int cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca += 32;
        if (cb >= 'A' && cb <= 'Z')
            cb += 32;
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

char* _strlwr(char* text)
{
    for (char* p = text; *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = char(*p + 32);
    return text;
}

char* _strupr(char* text)
{
    for (char* p = text; *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = char(*p - 32);
    return text;
}

char* _itoa(int value, char* buffer, int radix)
{
    // Windows writes negative numbers with a sign only in base 10.
    if (radix == 10 && value < 0)
        return FormatUnsigned(0ul - (unsigned long)(long)value, true, buffer, radix);
    return FormatUnsigned((unsigned int)value, false, buffer, radix);
}

char* _ltoa(long value, char* buffer, int radix)
{
    if (radix == 10 && value < 0)
        return FormatUnsigned(0ul - (unsigned long)value, true, buffer, radix);
    return FormatUnsigned((unsigned long)value, false, buffer, radix);
}

namespace {

// The Windows "#" flag: no leading zero on numbers, the long forms of %c and %x, ignored
// elsewhere. glibc reads "#" as a change of case, so it is rewritten before the call.
std::string WindowsFlagsToGlibc(const char* format)
{
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (p[0] != '%' || !p[1]) {
            out += *p;
            continue;
        }
        if (p[1] != '#') {
            out += p[0];
            out += p[1];
            ++p;
            continue;
        }
        char code = p[2];
        if (!code) {
            out += '%';
            break;
        }
        p += 2;
        if (std::strchr("dHIjmMSUwWyY", code)) {
            out += "%-";
            out += code;
        } else if (code == 'c') {
            out += "%A, %B %-d, %Y, %H:%M:%S";
        } else if (code == 'x') {
            out += "%A, %B %-d, %Y";
        } else {
            out += '%';
            out += code;
        }
    }
    return out;
}

}  // namespace

size_t CLocaleStrftime(char* buffer, size_t size, const char* format, const struct tm* time)
{
    static locale_t s_c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (format && std::strstr(format, "%#"))
        return strftime_l(buffer, size, WindowsFlagsToGlibc(format).c_str(), time, s_c);
    return strftime_l(buffer, size, format, time, s_c);
}

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext)
{
    std::string p(path ? path : "");
    std::string d, folder, name, extension;
    if (p.size() >= 2 && p[1] == ':') {
        d = p.substr(0, 2);
        p = p.substr(2);
    }
    size_t slash = p.find_last_of("\\/");
    if (slash != std::string::npos) {
        folder = p.substr(0, slash + 1);
        p = p.substr(slash + 1);
    }
    size_t dot = p.rfind('.');
    if (dot != std::string::npos) {
        extension = p.substr(dot);
        p = p.substr(0, dot);
    }
    name = p;
    auto put = [](char* out, const std::string& s, size_t cap) {
        if (!out)
            return;
        size_t n = s.size() < cap - 1 ? s.size() : cap - 1;
        std::memcpy(out, s.data(), n);
        out[n] = '\0';
    };
    put(drive, d, _MAX_DRIVE);
    put(dir, folder, _MAX_DIR);
    put(fname, name, _MAX_FNAME);
    put(ext, extension, _MAX_EXT);
}
