// The input is a progress file. It is read at each course level; a file that is
// accepted must be written back with the same bytes (but for the save dates), and the
// child list must agree with the reader.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "app/services/Globals.h"
#include "content/History.h"
#include "display/Medium.h"
#include "platform/win/Path.h"

namespace {

std::string g_root;
std::string g_files;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

std::string ReadHost(const std::string& path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

void RemoveFolder()
{
    unlink((g_files + "/input.his").c_str());
    unlink((g_files + "/output.his").c_str());
    rmdir(g_files.c_str());
    rmdir((g_root + "/Identification").c_str());
    rmdir(g_root.c_str());
}

void SetUp()
{
    if (!g_files.empty())
        return;
    char pattern[] = "/tmp/fuzz-history-XXXXXX";
    char* made = mkdtemp(pattern);
    Check(made != nullptr);
    g_root = made;
    Check(mkdir((g_root + "/Identification").c_str(), 0700) == 0);
    g_files = g_root + "/Identification/_File";
    Check(mkdir(g_files.c_str(), 0700) == 0);
    atexit(RemoveFolder);
    CMedium::SetHardDiskPath(WinPathFromHost(g_root).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUp();
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        FILE* file = std::fopen((g_files + "/input.his").c_str(), "wb");
        Check(file != nullptr);
        Check(std::fwrite(input.data(), 1, input.size(), file) == input.size());
        std::fclose(file);
    }
    const CString inputName = CString(WinPathFromHost(g_files).c_str()) + "\\input";
    const CString outputName = CString(WinPathFromHost(g_files).c_str()) + "\\output";

    for (int level = 0; level <= 3; ++level) {
        SetCurrentWorld(level);
        CHistory history;
        history.Reset();
        const BOOL accepted = history.Read(inputName);

        CArray<CChildProfile, CChildProfile&> children;
        const BOOL listed = history.ListChildren(children);
        Check(listed == accepted);
        Check(children.GetSize() == (accepted ? 1 : 0));
        if (!accepted)
            continue;
        Check(children[0].m_name == history.GetChild().m_name);

        Check(history.Write(outputName));
        const std::string output = ReadHost(g_files + "/output.his");
        unlink((g_files + "/output.his").c_str());
        // A name too long to keep comes back empty and shortens the file.
        const size_t nameEnd = input.find('\0', 16);
        if (nameEnd - 16 + 1 >= 100)
            continue;
        Check(output.size() == input.size());
        static const char kNever[8] = {0, 0, 0, 0, 0x34, 0x10, 0x24, char(0xC1)};
        if (std::memcmp(input.data(), kNever, 8) != 0)
            Check(output.compare(0, 8, input, 0, 8) == 0);
        Check(output.compare(16, std::string::npos, input, 16, std::string::npos) == 0);
    }
    SetCurrentWorld(1);
    return 0;
}
