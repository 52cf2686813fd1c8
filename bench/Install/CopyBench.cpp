// The copy engine next to its references, measured in the same run. Goals: CopyFiles of
// 200 files (100 MB) takes at most 1.2 times a plain CopyFileA loop over them; AddTree of
// 10,000 files takes at most 1.5 times a bare FindFirstFile walk of the same tree.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "Install/FileCopyList.h"
#include "platform/win/Files.h"
#include "platform/win/Path.h"

namespace {

// A new folder whose name is in small letters: the copy engine writes its destinations in
// small letters, and a folder above them in capitals would be looked up at every file.
std::string Folder(const char* name)
{
    const char* base = std::getenv("TMPDIR");
    for (unsigned n = unsigned(getpid());; n = n * 1103515245u + 12345u) {
        std::string path = std::string(base && *base ? base : "/tmp") + "/tovi-bench-" + name + "-" +
                           std::to_string(n % 1000000);
        if (mkdir(path.c_str(), 0700) == 0)
            return path;
        if (errno != EEXIST)
            std::abort();
    }
}

// The trees go when the benchmark ends.
struct Cleanup {
    std::vector<std::string> folders;
    ~Cleanup()
    {
        for (const std::string& folder : folders)
            if (std::system(("rm -rf '" + folder + "'").c_str()) != 0)
                std::fprintf(stderr, "could not remove %s\n", folder.c_str());
    }
};
Cleanup g_cleanup;

void Write(const std::string& path, size_t size)
{
    std::vector<char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(i * 2654435761u >> 24);
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

// 200 files of 500 KB in ten folders, in mixed case as a disc has them.
struct CopySource {
    std::string host = Folder("copy");
    std::string win = WinPathFromHost(host) + "\\";
    CopySource()
    {
        g_cleanup.folders.push_back(host);
        for (int folder = 0; folder < 10; ++folder) {
            std::string sub = host + "/Files/Part" + std::to_string(folder);
            mkdir((host + "/Files").c_str(), 0755);
            mkdir(sub.c_str(), 0755);
            for (int file = 0; file < 20; ++file)
                Write(sub + "/Data" + std::to_string(file) + ".BIN", 500 * 1024);
        }
    }
};

CopySource& Source()
{
    static CopySource source;
    return source;
}

void RemoveTarget(const std::string& host)
{
    std::string command = "rm -rf '" + host + "'";
    if (std::system(command.c_str()) != 0)
        std::abort();
}

void BM_CopyFiles(benchmark::State& state)
{
    CopySource& source = Source();
    const std::string target = source.host + "/target";
    for (auto _ : state) {
        state.PauseTiming();
        RemoveTarget(target);
        CFileCopyList list;
        list.AddTree(source.win.c_str(), "Files\\*.*", (WinPathFromHost(target) + "\\").c_str(), FALSE);
        state.ResumeTiming();
        if (!list.CopyFiles(nullptr, 0))
            state.SkipWithError("a file was not copied");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 200 * 500 * 1024);
}
BENCHMARK(BM_CopyFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the same files, the same folders made first, one CopyFileA each.
void BM_CopyFileLoop(benchmark::State& state)
{
    CopySource& source = Source();
    const std::string target = source.host + "/target";
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> folders;
    const std::string win = WinPathFromHost(target);
    for (int folder = 0; folder < 10; ++folder) {
        folders.push_back(win + "\\part" + std::to_string(folder));
        for (int file = 0; file < 20; ++file)
            files.push_back({source.win + "Files\\Part" + std::to_string(folder) + "\\Data" + std::to_string(file) + ".BIN",
                             folders.back() + "\\data" + std::to_string(file) + ".bin"});
    }
    for (auto _ : state) {
        state.PauseTiming();
        RemoveTarget(target);
        state.ResumeTiming();
        CreateDirectoryA(win.c_str(), nullptr);
        for (const std::string& folder : folders)
            CreateDirectoryA(folder.c_str(), nullptr);
        for (const auto& [from, to] : files)
            if (!CopyFileA(from.c_str(), to.c_str(), FALSE))
                state.SkipWithError("a file was not copied");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 200 * 500 * 1024);
}
BENCHMARK(BM_CopyFileLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 empty files in 100 folders of 100.
struct ScanSource {
    std::string host = Folder("scan");
    std::string win = WinPathFromHost(host) + "\\";
    ScanSource()
    {
        g_cleanup.folders.push_back(host);
        mkdir((host + "/Tree").c_str(), 0755);
        for (int folder = 0; folder < 100; ++folder) {
            std::string sub = host + "/Tree/Folder" + std::to_string(folder);
            mkdir(sub.c_str(), 0755);
            for (int file = 0; file < 100; ++file)
                Write(sub + "/File" + std::to_string(file) + ".Dat", 0);
        }
    }
};

ScanSource& Tree()
{
    static ScanSource tree;
    return tree;
}

void BM_AddTree(benchmark::State& state)
{
    ScanSource& tree = Tree();
    for (auto _ : state) {
        CFileCopyList list;
        list.AddTree(tree.win.c_str(), "Tree\\*.*", "C:\\Target\\", TRUE);
        if (list.GetCount() != 10000)
            state.SkipWithError("files missing from the list");
        benchmark::DoNotOptimize(list.GetTotalSize());
    }
}
BENCHMARK(BM_AddTree)->Unit(benchmark::kMillisecond);

// The reference: a search of each folder, files counted and folders walked into.
int Walk(const std::string& folder)
{
    int count = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    std::vector<std::string> folders;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            folders.push_back(folder + name + "\\");
        else
            ++count;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    for (const std::string& sub : folders)
        count += Walk(sub);
    return count;
}

void BM_FindFirstFileWalk(benchmark::State& state)
{
    ScanSource& tree = Tree();
    for (auto _ : state) {
        if (Walk(tree.win + "Tree\\") != 10000)
            state.SkipWithError("files missing from the walk");
    }
}
BENCHMARK(BM_FindFirstFileWalk)->Unit(benchmark::kMillisecond);

}  // namespace
