#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/Files.h"
#include "platform/win/Path.h"
#include "platform/win/Process.h"
#include "TempFolder.h"

namespace {

mode_t ModeOf(const std::string& host)
{
    struct stat info;
    stat(host.c_str(), &info);
    return info.st_mode & 0777;
}

std::vector<std::string> FindAll(const std::string& pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(data.cFileName);
    while (FindNextFileA(find, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    FindClose(find);
    return names;
}

struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

const WildcardCase kWildcards[] = {
    {"*", "anything.txt", true},
    {"*.*", "readme", true},  // "*.*" also takes names without a dot
    {"*.*", "a.b.c", true},
    {"*.txt", "NOTES.TXT", true},  // without regard to case
    {"*.txt", "notes.txt.bak", false},
    {"*.txt", "txt", false},
    {"?.ini", "a.ini", true},
    {"?.ini", "ab.ini", false},
    {"?.ini", ".ini", false},  // '?' is exactly one character
    {"a?c", "abc", true},
    {"a?c", "ac", false},
    {"*.", "readme", true},  // a final dot: names without an extension
    {"*.", "read.me", false},
    {"name.", "NAME", true},
    {"name.*", "name", true},  // "x.*" also takes "x"
    {"name.*", "name.ext", true},
    {"name.*", "names", false},
    {"*a*b*", "xxaxxbxx", true},
    {"*a*b*", "xxbxxaxx", false},
    {"\xC9*", "\xE9t\xE9.ini", true},  // Windows-1252 letters fold too
    {"exact.ini", "EXACT.INI", true},
    {"exact.ini", "exact.in", false},
    {"", "x", false},
};

}  // namespace

TEST(Files, ARewrittenFileIsNeverMoreOpenThanItsModeWhileItIsWritten)
{
    CTempFolder folder;
    const std::string path = folder.Host("report.txt");
    folder.Write("report.txt", "old");
    chmod(path.c_str(), 0600);
    // Every file made in the folder while the content is replaced, opened as it appears.
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.Path().c_str(), IN_CREATE), 0);
    std::atomic<bool> done{false};
    std::vector<mode_t> seen;
    std::thread watcher([&] {
        alignas(inotify_event) char buffer[4096];
        while (!done) {
            pollfd p{watch, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const int fd = event->len ? open(folder.Host(event->name).c_str(), O_RDONLY | O_NOFOLLOW) : -1;
                struct stat info;
                if (fd >= 0 && fstat(fd, &info) == 0)
                    seen.push_back(info.st_mode & 0777);
                if (fd >= 0)
                    close(fd);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    });
    const std::string content(16 << 20, 'x');
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(WinReplaceFileContent(folder.Win("report.txt").c_str(), content.data(), DWORD(content.size())));
    done = true;
    watcher.join();
    close(watch);
    ASSERT_FALSE(seen.empty()) << "no staging file was seen";
    for (mode_t mode : seen)
        EXPECT_EQ(mode, mode_t(0600));
    EXPECT_EQ(ModeOf(path), mode_t(0600));
}

TEST(Files, WildcardsFollowWindowsRules)
{
    for (const WildcardCase& c : kWildcards)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

TEST(Files, ReadOnlyIsTheAbsenceOfWriteBits)
{
    CTempFolder root;
    root.Write("file.ini", "x");
    chmod(root.Host("file.ini").c_str(), 0644);
    std::string win = root.Win("FILE.INI");
    DWORD attributes = GetFileAttributesA(win.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_DIRECTORY);

    ASSERT_TRUE(SetFileAttributesA(win.c_str(), attributes | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(ModeOf(root.Host("file.ini")), mode_t(0444));
    EXPECT_TRUE(GetFileAttributesA(win.c_str()) & FILE_ATTRIBUTE_READONLY);

    ASSERT_TRUE(SetFileAttributesA(win.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(ModeOf(root.Host("file.ini")), mode_t(0644));  // the owner may write again
    EXPECT_FALSE(GetFileAttributesA(win.c_str()) & FILE_ATTRIBUTE_READONLY);

    chmod(root.Host("file.ini").c_str(), 0400);
    EXPECT_TRUE(GetFileAttributesA(win.c_str()) & FILE_ATTRIBUTE_READONLY);
}

TEST(Files, AttributesOfFoldersHiddenNamesAndMissingPaths)
{
    CTempFolder root;
    root.MakeFolder("Sub");
    root.Write(".hidden", "x");
    EXPECT_TRUE(GetFileAttributesA(root.Win("sub").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(GetFileAttributesA(root.Win(".hidden").c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributesA(root.Win("none.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesA(root.Win("none\\none.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST(Files, ExistenceIsAskedOfTheDiskEveryTime)
{
    // A disc prompt polls for a marker file that appears later.
    CTempFolder root;
    std::string marker = root.Win("ChangeCD_Standard.ini");
    EXPECT_EQ(GetFileAttributesA(marker.c_str()), INVALID_FILE_ATTRIBUTES);
    root.Write("changecd_standard.INI", "");
    EXPECT_NE(GetFileAttributesA(marker.c_str()), INVALID_FILE_ATTRIBUTES);
    unlink(root.Host("changecd_standard.INI").c_str());
    EXPECT_EQ(GetFileAttributesA(marker.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Files, DeleteRefusesReadOnlyFilesAndFolders)
{
    CTempFolder root;
    root.Write("locked.txt", "x");
    root.MakeFolder("folder");
    chmod(root.Host("locked.txt").c_str(), 0444);
    EXPECT_FALSE(DeleteFileA(root.Win("locked.txt").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileA(root.Win("folder").c_str()));
    chmod(root.Host("locked.txt").c_str(), 0644);
    EXPECT_TRUE(DeleteFileA(root.Win("LOCKED.TXT").c_str()));
    EXPECT_FALSE(DeleteFileA(root.Win("locked.txt").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(Files, FoldersAreMadeAndRemoved)
{
    CTempFolder root;
    EXPECT_TRUE(CreateDirectoryA(root.Win("New").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(root.Win("new").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryA(root.Win("a\\b").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    root.Write("New/f", "x");
    EXPECT_FALSE(RemoveDirectoryA(root.Win("NEW").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
    unlink(root.Host("New/f").c_str());
    EXPECT_TRUE(RemoveDirectoryA(root.Win("NEW").c_str()));
}

TEST(Files, DirectorySearchMatchesWithoutCaseInNtfsOrder)
{
    CTempFolder root;
    root.MakeFolder("Data");
    for (const char* name : {"b.TXT", "a.txt", "c", "d.tar.gz", "Sub"})
        root.Write(std::string("Data/") + name, "x");
    std::string folder = root.Win("DATA");

    EXPECT_EQ(FindAll(folder + "\\*.txt"), (std::vector<std::string>{"a.txt", "b.TXT"}));
    EXPECT_EQ(FindAll(folder + "\\*.*"),
              (std::vector<std::string>{".", "..", "a.txt", "b.TXT", "c", "d.tar.gz", "Sub"}));
    EXPECT_EQ(FindAll(folder + "\\*."), (std::vector<std::string>{"c", "Sub"}));
    EXPECT_EQ(FindAll(folder + "\\?.TXT"), (std::vector<std::string>{"a.txt", "b.TXT"}));
    EXPECT_EQ(FindAll(folder + "\\A.TXT"), (std::vector<std::string>{"a.txt"}));

    WIN32_FIND_DATAA data;
    EXPECT_EQ(FindFirstFileA((folder + "\\*.bmp").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileA(root.Win("Missing\\*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST(Files, SearchForOneNameFindsItsLongerUtf8SpellingToo)
{
    CTempFolder root;
    for (const char* name : {"\xC3\xA9t\xC3\xA9.txt", "ete.txt", "etes.txt"})  // "été.txt"
        root.Write(name, "x");
    EXPECT_EQ(FindAll(root.Win("\xC9T\xC9.TXT")), (std::vector<std::string>{"\xE9t\xE9.txt"}));
    EXPECT_EQ(FindAll(root.Win("ETE.TXT")), (std::vector<std::string>{"ete.txt"}));
}

TEST(Files, SearchReportsSizeAndFolderAttribute)
{
    CTempFolder root;
    root.Write("ten.bin", "0123456789");
    root.MakeFolder("Sub");
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(root.Win("TEN.BIN").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 10u);
    EXPECT_FALSE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(find);
    find = FindFirstFileA(root.Win("sub").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "Sub");
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(find);
}

TEST(Files, TempFileNamesAreCreatedExclusivelyAndUnforeseeable)
{
    CTempFolder root;
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        char name[MAX_PATH];
        UINT number = GetTempFileNameA(root.Win().c_str(), "~ATxyz", 0, name);
        ASSERT_NE(number, 0u);
        std::string text(name);
        EXPECT_EQ(text.rfind(root.Win() + "\\~AT", 0), 0u) << text;  // prefix cut to three characters
        EXPECT_EQ(text.substr(text.size() - 4), ".tmp");
        EXPECT_NE(GetFileAttributesA(name), INVALID_FILE_ATTRIBUTES);  // the file exists already
        names.insert(text);
    }
    EXPECT_EQ(names.size(), 20u);

    // With a number given only the name is built, in upper-case hexadecimal.
    char name[MAX_PATH];
    EXPECT_EQ(GetTempFileNameA(root.Win().c_str(), "pre", 0x1a2b, name), 0x1a2bu);
    EXPECT_EQ(std::string(name), root.Win("pre1A2B.tmp"));
    EXPECT_EQ(GetFileAttributesA(name), INVALID_FILE_ATTRIBUTES);
}

TEST(Files, ExclusiveOpenRefusesAnExistingFile)
{
    CTempFolder root;
    root.Write("planted.txt", "someone else's");
    EXPECT_EQ(WinFopenExclusive(root.Win("planted.txt").c_str(), true), nullptr);
    symlink(root.Host("target").c_str(), root.Host("link").c_str());
    EXPECT_EQ(WinFopenExclusive(root.Win("link").c_str(), false), nullptr);  // not through a planted link
    EXPECT_EQ(root.Read("target"), "");
    FILE* file = WinFopenExclusive(root.Win("fresh.txt").c_str(), true);
    ASSERT_NE(file, nullptr);
    fputs("a\n", file);
    fclose(file);
    EXPECT_EQ(root.Read("fresh.txt"), "a\r\n");
}

TEST(Files, TextModeWritesCrLfAndReadsItBack)
{
    CTempFolder root;
    std::string path = root.Win("text.txt");
    FILE* file = WinFopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("one\ntwo\n", file);
    fprintf(file, "%d\n", 3);
    fclose(file);
    EXPECT_EQ(root.Read("text.txt"), "one\r\ntwo\r\n3\r\n");

    file = WinFopen(path.c_str(), "wb");
    fputs("raw\n", file);
    fclose(file);
    EXPECT_EQ(root.Read("text.txt"), "raw\n");

    file = WinFopen(path.c_str(), "a");
    fputs("more\n", file);
    fclose(file);
    EXPECT_EQ(root.Read("text.txt"), "raw\nmore\r\n");

    // Lines back to back, a NUL and a last line without its LF.
    file = WinFopen(path.c_str(), "w");
    fwrite("\na\n\nb\0c", 1, 7, file);
    fclose(file);
    EXPECT_EQ(root.Read("text.txt"), std::string("\r\na\r\n\r\nb\0c", 10));
}

TEST(Files, TextModeReadDropsCrBeforeLfAndStopsAtCtrlZ)
{
    CTempFolder root;
    root.Write("in.txt", "x\r\ny\rz\r\r\nlast\r\n\x1A" "after");
    FILE* file = WinFopen(root.Win("IN.TXT").c_str(), "rt");
    ASSERT_NE(file, nullptr);
    std::string all;
    int c;
    while ((c = fgetc(file)) != EOF)
        all += char(c);
    fclose(file);
    EXPECT_EQ(all, "x\ny\rz\r\nlast\n");

    file = WinFopen(root.Win("in.txt").c_str(), "rb");
    char raw[64];
    size_t n = fread(raw, 1, sizeof raw, file);
    fclose(file);
    EXPECT_EQ(n, 21u);
}

TEST(Files, TextModeCrAtTheEndOfAReadChunkStillPairs)
{
    CTempFolder root;
    std::string content(8191, 'a');
    content += "\r\nb";
    root.Write("big.txt", content);
    FILE* file = WinFopen(root.Win("big.txt").c_str(), "r");
    ASSERT_NE(file, nullptr);
    std::string read(9000, '\0');
    size_t n = fread(read.data(), 1, read.size(), file);
    fclose(file);
    read.resize(n);
    EXPECT_EQ(read, std::string(8191, 'a') + "\nb");
}

TEST(Files, TextModePositionsAreFileOffsets)
{
    CTempFolder root;
    root.Write("pos.txt", "ab\r\ncd\r\nef");
    FILE* file = WinFopen(root.Win("pos.txt").c_str(), "r");
    ASSERT_NE(file, nullptr);
    char line[16];
    ASSERT_NE(fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "ab\n");
    long mark = ftell(file);
    EXPECT_EQ(mark, 4);
    ASSERT_NE(fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "cd\n");
    fseek(file, mark, SEEK_SET);
    ASSERT_NE(fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "cd\n");
    fseek(file, 0, SEEK_END);
    EXPECT_EQ(ftell(file), 10);
    fclose(file);
}

TEST(Files, ReadOnlyFilesDoNotOpenForWriting)
{
    CTempFolder root;
    root.Write("ro.txt", "keep");
    chmod(root.Host("ro.txt").c_str(), 0444);
    EXPECT_EQ(WinFopen(root.Win("ro.txt").c_str(), "w"), nullptr);
    EXPECT_EQ(CreateFileA(root.Win("ro.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    FILE* file = WinFopen(root.Win("ro.txt").c_str(), "r");
    ASSERT_NE(file, nullptr);
    fclose(file);
    EXPECT_EQ(root.Read("ro.txt"), "keep");
}

TEST(Files, HandlesReadWriteSeekAndTellSizes)
{
    CTempFolder root;
    std::string path = root.Win("data.bin");
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &written, nullptr));
    EXPECT_EQ(written, 10u);
    EXPECT_EQ(GetFileSize(file, nullptr), 10u);
    EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
    char buffer[8] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, buffer, 3, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "456");
    EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_END), 8u);
    ASSERT_TRUE(ReadFile(file, buffer, 8, &read, nullptr));
    EXPECT_EQ(read, 2u);  // stops at the end
    ASSERT_TRUE(ReadFile(file, buffer, 8, &read, nullptr));
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
    SetFilePointer(file, 6, nullptr, FILE_BEGIN);
    ASSERT_TRUE(SetEndOfFile(file));
    LARGE_INTEGER size;
    ASSERT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, 6);
    CloseHandle(file);

    EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
    file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    CloseHandle(file);
    EXPECT_EQ(CreateFileA(root.Win("none.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(Files, LastWriteTimeRoundTripsAndConverts)
{
    CTempFolder root;
    root.Write("t.bin", "x");
    HANDLE file =
        CreateFileA(root.Win("t.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // 2000-01-01 00:00:00 UTC: (946684800 + 11644473600) s in 100 ns units.
    const unsigned long long ticks = 125911584000000000ull;
    FILETIME written{DWORD(ticks & 0xFFFFFFFF), DWORD(ticks >> 32)};
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    FILETIME lastWrite;
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &lastWrite));
    CloseHandle(file);
    EXPECT_EQ(CompareFileTime(&lastWrite, &written), 0);

    SYSTEMTIME st;
    ASSERT_TRUE(FileTimeToSystemTime(&lastWrite, &st));
    EXPECT_EQ(st.wYear, 2000);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wDayOfWeek, 6);  // a Saturday
    EXPECT_EQ(st.wHour, 0);

    SYSTEMTIME leap = {2024, 2, 0, 29, 13, 45, 30, 250};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&leap, &ft));
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, 2024);
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wDay, 29);
    EXPECT_EQ(back.wDayOfWeek, 4);  // a Thursday
    EXPECT_EQ(back.wMinute, 45);
    EXPECT_EQ(back.wMilliseconds, 250);
    SYSTEMTIME bad = {2023, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
}

TEST(Files, CopyAndMoveFollowWindowsRules)
{
    CTempFolder root;
    root.Write("src.txt", "source");
    root.Write("other.txt", "other");
    chmod(root.Host("src.txt").c_str(), 0444);
    EXPECT_FALSE(CopyFileA(root.Win("src.txt").c_str(), root.Win("other.txt").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
    EXPECT_FALSE(CopyFileA(root.Win("src.txt").c_str(), root.Win("SRC.TXT").c_str(), FALSE));
    EXPECT_EQ(root.Read("src.txt"), "source");  // never copied onto itself
    ASSERT_TRUE(CopyFileA(root.Win("SRC.txt").c_str(), root.Win("copy.txt").c_str(), TRUE));
    EXPECT_EQ(root.Read("copy.txt"), "source");
    EXPECT_TRUE(GetFileAttributesA(root.Win("copy.txt").c_str()) & FILE_ATTRIBUTE_READONLY);  // attributes go along

    EXPECT_FALSE(MoveFileA(root.Win("other.txt").c_str(), root.Win("copy.txt").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    chmod(root.Host("src.txt").c_str(), 0644);
    ASSERT_TRUE(MoveFileExA(root.Win("other.txt").c_str(), root.Win("SRC.TXT").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(root.Read("src.txt"), "other");
    // A rename that only changes letter case changes it.
    ASSERT_TRUE(MoveFileA(root.Win("src.txt").c_str(), root.Win("Src.Txt").c_str()));
    EXPECT_EQ(root.Read("Src.Txt"), "other");
    EXPECT_NE(access(root.Host("src.txt").c_str(), F_OK), 0);
}

TEST(Files, FullPathNamesAndCurrentFolder)
{
    CTempFolder root;
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_TRUE(SetCurrentDirectoryA(root.Win().c_str()));
    char buffer[MAX_PATH * 4];
    DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer, n), root.Win());
    EXPECT_EQ(GetCurrentDirectoryA(2, buffer), n + 1);  // the size needed

    LPSTR filePart = nullptr;
    n = GetFullPathNameA("sub\\..\\Tovi.ini", sizeof buffer, buffer, &filePart);
    EXPECT_EQ(std::string(buffer, n), root.Win("Tovi.ini"));
    ASSERT_NE(filePart, nullptr);
    EXPECT_STREQ(filePart, "Tovi.ini");
    n = GetFullPathNameA("C:\\Tovi\\.\\bin\\\\x\\..\\", sizeof buffer, buffer, &filePart);
    EXPECT_EQ(std::string(buffer, n), "C:\\Tovi\\bin\\");
    EXPECT_EQ(filePart, nullptr);
    ASSERT_EQ(chdir(saved), 0);
}

TEST(Files, FreeSpaceAndTempFolder)
{
    CTempFolder root;
    ULARGE_INTEGER freeToCaller, total, totalFree;
    ASSERT_TRUE(GetDiskFreeSpaceExA(root.Win().c_str(), &freeToCaller, &total, &totalFree));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(freeToCaller.QuadPart, totalFree.QuadPart);
    EXPECT_LE(totalFree.QuadPart, total.QuadPart);
    EXPECT_FALSE(GetDiskFreeSpaceExA(root.Win("missing\\deeper").c_str(), &freeToCaller, nullptr, nullptr));

    char temp[MAX_PATH];
    DWORD n = GetTempPathA(sizeof temp, temp);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(temp[n - 1], '\\');
    EXPECT_NE(GetFileAttributesA(temp) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

namespace {

const DWORD kRead = GENERIC_READ, kWrite = GENERIC_WRITE, kShareRead = FILE_SHARE_READ,
            kShareWrite = FILE_SHARE_WRITE, kShareBoth = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE OpenShared(const std::string& path, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING)
{
    return CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Two handles opened one after the other: the second is refused when it reads or writes
// what the first denies, or denies what the first does.
struct ShareCase {
    DWORD firstAccess, firstShare;
    DWORD secondAccess, secondShare;
    bool opens;
};

const ShareCase kShareCases[] = {
    {kWrite, 0, kRead, kShareBoth, false},  // held for exclusive writing: no reader
    {kRead, kShareRead, kRead, kShareRead, true},
    {kRead, kShareRead, kWrite, kShareBoth, false},
    {kWrite, kShareBoth, kRead, kShareRead, false},  // a reader that denies writing meets a writer
    {kWrite, kShareRead, kRead, kShareBoth, true},
    {kRead, kShareBoth, kWrite, kShareBoth, true},
    {kRead, kShareWrite, kRead, kShareBoth, false},
    {kRead, kShareWrite, kWrite, kShareWrite | kShareRead, true},
    {kWrite, kShareRead, kWrite, kShareBoth, false},  // write-only handles
    {kWrite, kShareBoth, kWrite, kShareBoth, true},
    {kRead | kWrite, 0, kRead, kShareBoth, false},
    {kRead | kWrite, 0, 0, 0, true},  // a handle that neither reads nor writes takes no part
    {0, 0, kRead | kWrite, 0, true},
};

}  // namespace

TEST(Files, ShareModesOfTheProcesssHandlesAreMet)
{
    CTempFolder folder;
    const std::string path = folder.Win("share.bin");
    for (const ShareCase& c : kShareCases) {
        folder.Write("share.bin", "kept");
        HANDLE first = OpenShared(path, c.firstAccess, c.firstShare);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = OpenShared(path, c.secondAccess, c.secondShare);
        const std::string label = std::to_string(c.firstAccess >> 30) + "/" + std::to_string(c.firstShare) + " then " +
                                  std::to_string(c.secondAccess >> 30) + "/" + std::to_string(c.secondShare);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.opens) << label;
        if (second == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION)) << label;
            // Refused for good, until the first handle goes.
            EXPECT_EQ(OpenShared(path, c.secondAccess, c.secondShare), INVALID_HANDLE_VALUE) << label;
            CloseHandle(first);
            first = INVALID_HANDLE_VALUE;
            second = OpenShared(path, c.secondAccess, c.secondShare);
            EXPECT_NE(second, INVALID_HANDLE_VALUE) << label;
        }
        if (first != INVALID_HANDLE_VALUE)
            CloseHandle(first);
        if (second != INVALID_HANDLE_VALUE)
            CloseHandle(second);
    }
}

TEST(Files, ARefusedOpenLeavesTheFileAsItWas)
{
    CTempFolder folder;
    const std::string path = folder.Win("kept.bin");
    folder.Write("kept.bin", "twelve bytes");
    HANDLE reader = OpenShared(path, kRead, kShareRead);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenShared(path, kWrite, kShareBoth, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenShared(path, kWrite, kShareBoth, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(folder.Read("kept.bin"), "twelve bytes");
    // A duplicate is the same handle, not a second opening.
    HANDLE duplicate = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), reader, GetCurrentProcess(), &duplicate, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    char bytes[6] = {};
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(duplicate, bytes, 5, &got, nullptr));
    EXPECT_STREQ(bytes, "twelv");
    CloseHandle(duplicate);
    CloseHandle(reader);
}

TEST(Files, StreamsShareBothWaysAndMeetTheHandlesShareModes)
{
    CTempFolder folder;
    const std::string path = folder.Win("stream.txt");
    folder.Write("stream.txt", "line\r\n");
    HANDLE exclusive = OpenShared(path, kRead | kWrite, 0);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WinFopen(path.c_str(), "rb"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    CloseHandle(exclusive);

    HANDLE reader = OpenShared(path, kRead, kShareRead);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    FILE* in = WinFopen(path.c_str(), "r");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(WinFopen(path.c_str(), "w"), nullptr);  // the reader denies writing
    EXPECT_EQ(folder.Read("stream.txt"), "line\r\n");
    CloseHandle(reader);
    // The stream reads and lets others write, not read-deniers in.
    EXPECT_EQ(OpenShared(path, kRead, kShareWrite), INVALID_HANDLE_VALUE);
    HANDLE writer = OpenShared(path, kWrite, kShareBoth);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(writer);
    fclose(in);
}

TEST(Files, ShareModesHoldBetweenProcesses)
{
    CTempFolder folder;
    const std::string path = folder.Win("between.bin");
    folder.Write("between.bin", "data");
    auto start = [](std::string line, PROCESS_INFORMATION& child) {
        STARTUPINFOA startup = {};
        return CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
    };
    auto finish = [](PROCESS_INFORMATION& child) {
        WaitForSingleObject(child.hProcess, INFINITE);
        DWORD code = 9999;
        GetExitCodeProcess(child.hProcess, &code);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
        return code;
    };

    // Another program holds the file for exclusive writing.
    const std::string marker = folder.Win("held.txt");
    PROCESS_INFORMATION holder;
    ASSERT_TRUE(start("platform_win_helper hold \"" + path + "\" " + std::to_string(kWrite) + " 0 \"" + marker + "\"",
                      holder));
    bool held = false;
    // Bounded: the helper writes the marker right after it opened the file.
    for (int i = 0; i < 1000 && !(held = GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES); ++i)
        Sleep(10);
    ASSERT_TRUE(held);
    EXPECT_EQ(OpenShared(path, kRead, kShareRead), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    // It dies: the file is free.
    ASSERT_TRUE(TerminateProcess(holder.hProcess, 1));
    finish(holder);
    HANDLE reader = OpenShared(path, kRead, kShareRead);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);

    // This program reads, denying writers: another program may read, not write.
    PROCESS_INFORMATION child;
    ASSERT_TRUE(start("platform_win_helper open \"" + path + "\" " + std::to_string(kWrite) + " 3", child));
    EXPECT_EQ(finish(child), DWORD(ERROR_SHARING_VIOLATION));
    ASSERT_TRUE(start("platform_win_helper open \"" + path + "\" " + std::to_string(kRead) + " 3", child));
    EXPECT_EQ(finish(child), 0u);
    CloseHandle(reader);
}
