// The input is an ini file. Every profile read runs over it with buffers of several
// sizes, the list forms are checked for their terminators, and a write is read back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/win/Profile.h"

namespace {

std::string g_folder;
std::string g_hostFile;
std::string g_winFile;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void RemoveFolder()
{
    unlink(g_hostFile.c_str());
    rmdir(g_folder.c_str());
}

void SetUpFolder()
{
    if (!g_folder.empty())
        return;
    char pattern[] = "/tmp/fuzz-profile-XXXXXX";
    char* made = mkdtemp(pattern);
    Check(made != nullptr);
    g_folder = made;
    g_hostFile = g_folder + "/fuzz.ini";
    atexit(RemoveFolder);
    g_winFile = g_folder + "/fuzz.ini";
    for (char& c : g_winFile)
        if (c == '/')
            c = '\\';
}

// A list fits (its count of characters, then the final zero) or is cut (two zeros
// at the end of the buffer, count size - 2).
std::vector<std::string> CheckList(const std::vector<char>& buffer, DWORD size, DWORD count)
{
    std::vector<std::string> items;
    if (size == 0) {
        Check(count == 0);
        return items;
    }
    Check(count <= size - 1);
    Check(buffer[count] == '\0');
    if (count > 0)
        Check(buffer[count - 1] == '\0' || (count + 1 < size && buffer[count + 1] == '\0' && count == size - 2));
    size_t start = 0;
    while (start < count) {
        size_t end = start;
        while (end < count && buffer[end] != '\0')
            ++end;
        items.emplace_back(buffer.data() + start, end - start);
        start = end + 1;
    }
    return items;
}

std::vector<std::string> ReadList(const char* section, DWORD size)
{
    std::vector<char> buffer(size + 8, '#');
    DWORD count = GetPrivateProfileStringA(section, nullptr, "x", buffer.data(), size, g_winFile.c_str());
    Check(buffer[size] == '#');  // nothing written past the buffer
    return CheckList(buffer, size, count);
}

void ReadValue(const std::string& section, const std::string& key)
{
    for (DWORD size : {1u, 2u, 5u, 64u, 1023u}) {
        std::vector<char> buffer(size + 8, '#');
        DWORD count =
            GetPrivateProfileStringA(section.c_str(), key.c_str(), "def", buffer.data(), size, g_winFile.c_str());
        Check(count <= size - 1);
        Check(buffer[count] == '\0');
        Check(buffer[size] == '#');
    }
    GetPrivateProfileIntA(section.c_str(), key.c_str(), 7, g_winFile.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUpFolder();
    FILE* file = fopen(g_hostFile.c_str(), "wb");
    Check(file != nullptr);
    if (size)
        fwrite(data, 1, size, file);
    fclose(file);

    for (DWORD listSize : {1u, 2u, 7u, 4096u})
        ReadList(nullptr, listSize);
    std::vector<std::string> sections = ReadList(nullptr, 65536);
    if (sections.size() > 8)
        sections.resize(8);
    for (const std::string& section : sections) {
        std::vector<std::string> keys = ReadList(section.c_str(), 65536);
        ReadList(section.c_str(), 9);
        if (keys.size() > 8)
            keys.resize(8);
        for (const std::string& key : keys)
            ReadValue(section, key);
        std::vector<char> lines(4096 + 8, '#');
        DWORD count = GetPrivateProfileSectionA(section.c_str(), lines.data(), 4096, g_winFile.c_str());
        CheckList(lines, 4096, count);
        Check(lines[4096] == '#');
    }

    // A value written is the value read back.
    std::string target = sections.empty() ? std::string("Fuzz") : sections.front();
    if (WritePrivateProfileStringA(target.c_str(), "FuzzKey", "written value", g_winFile.c_str())) {
        char back[64];
        GetPrivateProfileStringA(target.c_str(), "fuzzkey", "", back, sizeof back, g_winFile.c_str());
        Check(strcmp(back, "written value") == 0);
        Check(WritePrivateProfileStringA(target.c_str(), "FuzzKey", nullptr, g_winFile.c_str()));
        GetPrivateProfileStringA(target.c_str(), "FuzzKey", "gone", back, sizeof back, g_winFile.c_str());
        Check(strcmp(back, "gone") == 0);
    }
    if (WritePrivateProfileStringA("Fuzz New Section", "k", "v", g_winFile.c_str())) {
        Check(GetPrivateProfileIntA("fuzz new section", "K", 3, g_winFile.c_str()) == 0);
        Check(WritePrivateProfileStringA("Fuzz New Section", nullptr, nullptr, g_winFile.c_str()));
        Check(GetPrivateProfileIntA("fuzz new section", "K", 3, g_winFile.c_str()) == 3);
    }
    return 0;
}
