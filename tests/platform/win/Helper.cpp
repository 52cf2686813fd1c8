// A small program the process and mutex tests start (file names in Windows form):
//   platform_win_helper exit <code>
//   platform_win_helper sleep <milliseconds>
//   platform_win_helper args <file> <arguments...>   writes each argument and a zero
//   platform_win_helper cwd <file>                   writes the current folder
//   platform_win_helper mutex <name> <marker>        holds the named mutex, then writes the marker
//   platform_win_helper hold <file> <access> <share> <marker>
//                                                    holds the file open (CreateFileA with those
//                                                    numbers), then writes the marker
//   platform_win_helper open <file> <access> <share> opens and closes the file: exit 0, or
//                                                    the last error when the open fails
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "platform/win/Files.h"
#include "platform/win/Kernel.h"
#include "platform/win/Path.h"

static bool WriteFile(const char* path, const char* data, size_t size)
{
    FILE* file = fopen(HostPathFromWin(path).c_str(), "wb");
    if (!file)
        return false;
    fwrite(data, 1, size, file);
    fclose(file);
    return true;
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return 100;
    if (strcmp(argv[1], "exit") == 0)
        return atoi(argv[2]);
    if (strcmp(argv[1], "sleep") == 0) {
        Sleep(DWORD(atoi(argv[2])));
        return 0;
    }
    if (strcmp(argv[1], "args") == 0) {
        FILE* file = fopen(HostPathFromWin(argv[2]).c_str(), "wb");
        if (!file)
            return 101;
        for (int i = 3; i < argc; ++i)
            fwrite(argv[i], 1, strlen(argv[i]) + 1, file);
        fclose(file);
        return 0;
    }
    if (strcmp(argv[1], "cwd") == 0) {
        char folder[4096];
        if (!getcwd(folder, sizeof folder))
            return 102;
        return WriteFile(argv[2], folder, strlen(folder)) ? 0 : 103;
    }
    if (strcmp(argv[1], "mutex") == 0 && argc >= 4) {
        HANDLE mutex = CreateMutexA(nullptr, TRUE, argv[2]);
        if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS)
            return 104;
        if (!WriteFile(argv[3], "held", 4))
            return 105;
        // Held until killed; a test that died leaves no helper behind for long.
        Sleep(60000);
        return 0;
    }
    if ((strcmp(argv[1], "hold") == 0 && argc >= 6) || (strcmp(argv[1], "open") == 0 && argc >= 5)) {
        HANDLE file = CreateFileA(argv[2], DWORD(strtoul(argv[3], nullptr, 0)), DWORD(strtoul(argv[4], nullptr, 0)),
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return int(GetLastError());
        if (argv[1][0] == 'o') {
            CloseHandle(file);
            return 0;
        }
        if (!WriteFile(argv[5], "held", 4))
            return 105;
        Sleep(60000);
        return 0;
    }
    return 100;
}
