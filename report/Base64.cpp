#include "report/Base64.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/mfc/Exception.h"
#include "platform/mfc/File.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const int kLineLength = 72;
const char kLineEnd[] = "\r\n";

int ValueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

bool IsBase64Char(char c)
{
    return ValueOf(c) >= 0;
}

bool Base64Encode(const BYTE* data, DWORD count, CString& out)
{
    try {
        // The worst case at once: four characters for every three bytes, and the line ends.
        unsigned long long characters = (unsigned long long)(count) * 4 / 3 + 4;
        unsigned long long lines = characters / kLineLength + 1;
        std::string text;
        text.reserve(size_t(characters + lines * 2));
        int column = 0;
        auto put = [&](char c) {
            text += c;
            if (++column == kLineLength) {
                text += kLineEnd;
                column = 0;
            }
        };
        DWORD i = 0;
        for (; i + 3 <= count; i += 3) {
            unsigned group = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8) | data[i + 2];
            put(kAlphabet[(group >> 18) & 63]);
            put(kAlphabet[(group >> 12) & 63]);
            put(kAlphabet[(group >> 6) & 63]);
            put(kAlphabet[group & 63]);
        }
        DWORD rest = count - i;
        if (rest > 0) {
            unsigned group = unsigned(data[i]) << 16;
            if (rest == 2)
                group |= unsigned(data[i + 1]) << 8;
            put(kAlphabet[(group >> 18) & 63]);
            put(kAlphabet[(group >> 12) & 63]);
            put(rest == 2 ? kAlphabet[(group >> 6) & 63] : '=');
            put('=');
        }
        if (column != 0)
            text += kLineEnd;
        out = text;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Base64EncodeFile(LPCSTR path, CString& out)
{
    try {
        CFile file;
        if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
            return false;
        DWORD length = file.GetLength();
        if (length == 0)
            return false;
        std::vector<BYTE> bytes(length);
        if (file.Read(bytes.data(), length) != length)
            return false;
        return Base64Encode(bytes.data(), length, out);
    } catch (CException* e) {
        e->Delete();
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Base64Decode(LPCSTR text, BYTE* buffer, DWORD size, DWORD& count)
{
    count = 0;
    size_t length = text ? std::strlen(text) : 0;
    if ((unsigned long long)(size) < (unsigned long long)((length + 3) / 4) * 3)
        return false;
    bool clean = true;
    char group[4];
    int filled = 0;
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ')
            continue;
        if (c != '=' && !IsBase64Char(c)) {
            clean = false;
            continue;
        }
        group[filled++] = c;
        if (filled < 4)
            continue;
        filled = 0;
        int significant = 0;
        while (significant < 4 && group[significant] != '=')
            ++significant;
        unsigned bits = 0;
        for (int k = 0; k < 4; ++k)
            bits = (bits << 6) | unsigned(k < significant ? ValueOf(group[k]) : 0);
        const int produced = significant == 4 ? 3 : significant == 3 ? 2 : significant == 2 ? 1 : 0;
        for (int k = 0; k < produced; ++k)
            buffer[count++] = BYTE(bits >> (16 - 8 * k));
        if (significant < 4)
            break;
    }
    return clean;
}

bool Base64DecodeToFile(LPCSTR text, LPCSTR path)
{
    try {
        size_t length = text ? std::strlen(text) : 0;
        std::vector<BYTE> bytes((length * 3 + 9) / 4);
        DWORD count = 0;
        if (!Base64Decode(text, bytes.data(), DWORD(bytes.size()), count))
            return false;
        CFile file;
        if (!path || !file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
            return false;
        file.Write(bytes.data(), count);
        file.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
