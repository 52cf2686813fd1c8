#include "platform/win/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/win/CodePage.h"
#include "platform/win/FileInternal.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Path.h"
#include "platform/win/PathInternal.h"

using namespace winkernel;

// ---------------------------------------------------------------------------
// Shared helpers

namespace winfile {

std::string ParentOf(const std::string& hostPath)
{
    size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return hostPath.substr(0, slash);
}

DWORD MissingError(const std::string& hostPath)
{
    struct stat info;
    if (stat(ParentOf(hostPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

DWORD ErrorForPath(int error, const std::string& hostPath)
{
    if (error == ENOENT)
        return MissingError(hostPath);
    return ErrorFromErrno(error);
}

bool ReadWholeFile(const std::string& hostPath, std::string& content, DWORD& error)
{
    content.clear();
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrorForPath(errno, hostPath);
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    char chunk[65536];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = ErrorFromErrno(errno);
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        content.append(chunk, size_t(n));
    }
    close(fd);
    error = ERROR_SUCCESS;
    return true;
}

std::string RandomHex(size_t length)
{
    std::string text;
    while (text.size() < length) {
        unsigned char bytes[16];
        ssize_t got = getrandom(bytes, sizeof bytes, 0);
        if (got <= 0) {
            // No entropy source: fall back on the clock and the process, still
            // protected by exclusive creation.
            timespec ts;
            clock_gettime(CLOCK_REALTIME, &ts);
            unsigned long long mix = (unsigned long long)ts.tv_nsec ^ ((unsigned long long)getpid() << 32);
            for (size_t i = 0; i < sizeof bytes; ++i) {
                mix = mix * 6364136223846793005ull + 1442695040888963407ull;
                bytes[i] = (unsigned char)(mix >> 56);
            }
            got = sizeof bytes;
        }
        static const char kDigits[] = "0123456789abcdef";
        for (ssize_t i = 0; i < got && text.size() < length; ++i)
            text += kDigits[bytes[i] & 15];
    }
    return text;
}

// Share modes are kept in open file description locks (they belong to one open of the
// file, as a handle does, conflict between two opens in one process as between two
// processes, and go when the file is closed or the process ends). They lie far beyond
// any data, in four regions, one for each thing a handle can declare: it reads, it
// writes, it denies reading, it denies writing. A handle that can read takes a shared
// lock on a region's first byte; one open for writing only cannot, and takes an
// exclusive lock on a byte of its own further in. A look over a whole region then finds
// any other handle that declared it.
namespace {

const off_t kShareLockBase = off_t(0x7FFFFFFF00000000LL);
const off_t kShareRegion = off_t(1) << 24;
const off_t kShareSlots = off_t(1) << 20;
enum ShareMark { kMarkReads, kMarkWrites, kMarkDeniesRead, kMarkDeniesWrite, kMarkCount };

enum class LockAnswer { Yes, No, Unsupported };

off_t RegionStart(ShareMark mark)
{
    return kShareLockBase + off_t(mark) * kShareRegion;
}

bool LocksUnsupported(int error)
{
    return error == EINVAL || error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

LockAnswer SetShareLock(int fd, short type, off_t start)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = 1;
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return LockAnswer::Yes;
    return LocksUnsupported(errno) ? LockAnswer::Unsupported : LockAnswer::No;
}

LockAnswer Declare(int fd, ShareMark mark, bool readable)
{
    const off_t start = RegionStart(mark);
    if (readable)
        return SetShareLock(fd, F_RDLCK, start);
    // A byte of its own; one held by someone else is passed over.
    const off_t first = off_t(strtoul(RandomHex(5).c_str(), nullptr, 16)) % kShareSlots;
    for (off_t i = 0; i < 64; ++i) {
        LockAnswer answer = SetShareLock(fd, F_WRLCK, start + 1 + (first + i) % kShareSlots);
        if (answer != LockAnswer::No)
            return answer;
    }
    return LockAnswer::No;
}

LockAnswer OthersDeclared(int fd, ShareMark mark)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = RegionStart(mark);
    lock.l_len = kShareSlots + 1;
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return LocksUnsupported(errno) ? LockAnswer::Unsupported : LockAnswer::No;
    return lock.l_type == F_UNLCK ? LockAnswer::No : LockAnswer::Yes;
}

void WithdrawShareLocks(int fd)
{
    struct flock lock = {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kShareLockBase;
    lock.l_len = off_t(kMarkCount) * kShareRegion;
    fcntl(fd, F_OFD_SETLK, &lock);
}

}  // namespace

bool ClaimShareMode(int fd, bool reads, bool writes, DWORD share)
{
    // A handle that neither reads nor writes (attributes only) takes no part.
    if (!reads && !writes)
        return true;
    const int openMode = fcntl(fd, F_GETFL);
    if (openMode < 0)
        return true;
    const bool readable = (openMode & O_ACCMODE) != O_WRONLY;
    const bool deniesRead = !(share & FILE_SHARE_READ), deniesWrite = !(share & FILE_SHARE_WRITE);
    const struct {
        bool wanted;
        ShareMark mine;
        ShareMark conflicting;
    } marks[] = {{reads, kMarkReads, kMarkDeniesRead},
                 {writes, kMarkWrites, kMarkDeniesWrite},
                 {deniesRead, kMarkDeniesRead, kMarkReads},
                 {deniesWrite, kMarkDeniesWrite, kMarkWrites}};
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Declare first, look after: of two opens that race, each sees the other. Both
        // may then give way; a second look after a moment lets one of them through.
        bool conflict = false;
        for (const auto& m : marks) {
            if (!m.wanted)
                continue;
            LockAnswer answer = Declare(fd, m.mine, readable);
            if (answer == LockAnswer::Unsupported)
                return true;
            conflict = conflict || answer == LockAnswer::No;
        }
        for (const auto& m : marks) {
            if (!m.wanted || conflict)
                continue;
            LockAnswer answer = OthersDeclared(fd, m.conflicting);
            if (answer == LockAnswer::Unsupported) {
                WithdrawShareLocks(fd);
                return true;
            }
            conflict = answer == LockAnswer::Yes;
        }
        if (!conflict)
            return true;
        WithdrawShareLocks(fd);
        if (attempt < 2)
            usleep(useconds_t(500 + strtoul(RandomHex(3).c_str(), nullptr, 16) % 1500));
    }
    return false;
}

static bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool ReplaceFileAtomically(const std::string& hostPath, const std::string& content, DWORD& error)
{
    CFolderChangeNote note;
    std::string target = hostPath;
    struct stat link;
    if (lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = realpath(target.c_str(), nullptr);
        if (real) {
            target = real;
            free(real);
        }
    }
    std::string folder = ParentOf(target);
    std::string name = target.substr(target.find_last_of('/') == std::string::npos ? 0 : target.find_last_of('/') + 1);

    struct stat old;
    bool hadOld = stat(target.c_str(), &old) == 0;

    int fd = -1;
    std::string temp;
    // The staging file is made with the file's own mode: the content is never more open
    // while it is written than it will be afterwards.
    const mode_t mode = hadOld ? mode_t(old.st_mode & 0777) : mode_t(0666);
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + "/." + name + "." + RandomHex(12) + ".tmp";
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0 && errno != EEXIST) {
            error = ErrorForPath(errno, temp);
            return false;
        }
    }
    if (fd < 0) {
        error = ERROR_FILE_EXISTS;
        return false;
    }
    bool ok = WriteAll(fd, content.data(), content.size());
    int savedErrno = errno;
    if (ok && hadOld) {
        fchmod(fd, old.st_mode & 07777);
        // Keep the owner when allowed (an administrator rewriting a user's file).
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        }
    }
    if (ok && fsync(fd) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        error = ErrorFromErrno(savedErrno);
        return false;
    }
    int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    error = ERROR_SUCCESS;
    return true;
}

}  // namespace winfile

using namespace winfile;

namespace {

bool Fail(DWORD error)
{
    SetLastError(error);
    return false;
}

// FILETIME counts 100 ns from 1601-01-01; Unix time starts 11644473600 s later.
const long long kEpochDifference = 11644473600ll;

FILETIME FileTimeFromTimespec(const timespec& ts)
{
    long long ticks = (static_cast<long long>(ts.tv_sec) + kEpochDifference) * 10000000ll + ts.tv_nsec / 100;
    if (ticks < 0)
        ticks = 0;
    FILETIME ft;
    ft.dwLowDateTime = DWORD(static_cast<unsigned long long>(ticks) & 0xFFFFFFFFu);
    ft.dwHighDateTime = DWORD(static_cast<unsigned long long>(ticks) >> 32);
    return ft;
}

timespec TimespecFromFileTime(const FILETIME& ft)
{
    unsigned long long ticks = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    long long seconds = static_cast<long long>(ticks / 10000000ull) - kEpochDifference;
    timespec ts;
    ts.tv_sec = time_t(seconds);
    ts.tv_nsec = long(ticks % 10000000ull) * 100;
    return ts;
}

DWORD AttributesFromStat(const struct stat& info, const std::string& hostPath)
{
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else
        attributes |= FILE_ATTRIBUTE_ARCHIVE;
    if (IsReadOnlyMode(info.st_mode))
        attributes |= FILE_ATTRIBUTE_READONLY;
    size_t slash = hostPath.find_last_of('/');
    std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    // A symbolic link reads as a reparse point, so that tree walks do not follow it
    // out of the tree they were asked to delete or copy.
    struct stat link;
    if (!hostPath.empty() && lstat(hostPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

// stat that also answers for a dangling link.
bool StatEntry(const std::string& hostPath, struct stat& info)
{
    if (stat(hostPath.c_str(), &info) == 0)
        return true;
    return lstat(hostPath.c_str(), &info) == 0;
}

void CopyOut(const std::string& text, LPSTR buffer, size_t capacity)
{
    if (!buffer || capacity == 0)
        return;
    size_t n = std::min(text.size(), capacity - 1);
    memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The Windows convention for functions that fill a caller's buffer: the length
// when it fits, else the size needed with the terminator.
DWORD ReturnString(const std::string& text, LPSTR buffer, DWORD size)
{
    if (buffer && size > text.size()) {
        memcpy(buffer, text.c_str(), text.size() + 1);
        return DWORD(text.size());
    }
    return DWORD(text.size() + 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Attributes and folders

DWORD GetFileAttributesA(LPCSTR path)
{
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string host = HostPathFromWin(path);
    struct stat info;
    if (stat(host.c_str(), &info) != 0) {
        SetLastError(ErrorForPath(errno, host));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesFromStat(info, host);
}

BOOL SetFileAttributesA(LPCSTR path, DWORD attributes)
{
    if (!path)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string host = HostPathFromWin(path);
    struct stat info;
    if (stat(host.c_str(), &info) != 0)
        return Fail(ErrorForPath(errno, host));
    mode_t mode = info.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= mode_t(~(S_IWUSR | S_IWGRP | S_IWOTH));
    else if (IsReadOnlyMode(mode))
        mode |= S_IWUSR;
    if (mode != (info.st_mode & 07777) && chmod(host.c_str(), mode) != 0)
        return Fail(ErrorFromErrno(errno));
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES)
{
    if (!path || !*path)
        return Fail(ERROR_PATH_NOT_FOUND);
    std::string host = HostPathFromWin(path);
    if (mkdir(host.c_str(), 0777) != 0) {
        if (errno == ENOENT)
            return Fail(ERROR_PATH_NOT_FOUND);
        return Fail(ErrorFromErrno(errno));
    }
    NoteFolderChange();
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR path)
{
    if (!path)
        return Fail(ERROR_PATH_NOT_FOUND);
    std::string host = HostPathFromWin(path);
    if (rmdir(host.c_str()) != 0) {
        if (errno == ENOTDIR)
            return Fail(ERROR_DIRECTORY);
        if (errno == EEXIST)
            return Fail(ERROR_DIR_NOT_EMPTY);
        return Fail(ErrorForPath(errno, host));
    }
    NoteFolderChange();
    return TRUE;
}

BOOL DeleteFileA(LPCSTR path)
{
    if (!path)
        return Fail(ERROR_PATH_NOT_FOUND);
    std::string host = HostPathFromWin(path);
    struct stat info;
    if (lstat(host.c_str(), &info) != 0)
        return Fail(ErrorForPath(errno, host));
    // Windows refuses to delete folders and read-only files.
    if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && IsReadOnlyMode(info.st_mode)))
        return Fail(ERROR_ACCESS_DENIED);
    if (unlink(host.c_str()) != 0)
        return Fail(ErrorForPath(errno, host));
    NoteFolderChange();
    return TRUE;
}

BOOL WinReplaceFileContent(LPCSTR path, LPCVOID data, DWORD size)
{
    if (!path || (!data && size > 0))
        return Fail(ERROR_INVALID_PARAMETER);
    std::string host = HostPathFromWin(path);
    struct stat info;
    if (stat(host.c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || IsReadOnlyMode(info.st_mode)))
        return Fail(ERROR_ACCESS_DENIED);
    DWORD error = ERROR_SUCCESS;
    if (!ReplaceFileAtomically(host, std::string(static_cast<const char*>(data), size), error))
        return Fail(error);
    return TRUE;
}

BOOL WinCreatePrivateFolder(LPCSTR parent, LPCSTR prefix, LPSTR made, DWORD size)
{
    if (!parent || !made || size == 0)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string win = parent;
    if (!win.empty() && win.back() != '\\' && win.back() != '/')
        win += '\\';
    const std::string host = HostPathFromWin(win.c_str());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = std::string(prefix ? prefix : "") + RandomHex(12);
        const std::string folder = (host.empty() || host.back() == '/' ? host : host + "/") + name;
        if (mkdir(folder.c_str(), 0700) == 0) {
            NoteFolderChange();
            const std::string result = win + name + "\\";
            if (result.size() + 1 > size) {
                rmdir(folder.c_str());
                return Fail(ERROR_INSUFFICIENT_BUFFER);
            }
            std::memcpy(made, result.c_str(), result.size() + 1);
            return TRUE;
        }
        if (errno != EEXIST)
            return Fail(ErrorForPath(errno, folder));
    }
    return Fail(ERROR_FILE_EXISTS);
}

namespace {

bool CopyHostFile(const std::string& from, const std::string& to, bool failIfExists)
{
    CFolderChangeNote note;
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Fail(ErrorForPath(errno, from));
    struct stat source;
    if (fstat(in, &source) != 0 || S_ISDIR(source.st_mode)) {
        close(in);
        return Fail(ERROR_ACCESS_DENIED);
    }
    struct stat existing;
    bool targetExists = stat(to.c_str(), &existing) == 0;
    if (targetExists) {
        if (failIfExists) {
            close(in);
            return Fail(ERROR_FILE_EXISTS);
        }
        // Copying a file onto itself would empty it.
        if (existing.st_dev == source.st_dev && existing.st_ino == source.st_ino) {
            close(in);
            return Fail(ERROR_SHARING_VIOLATION);
        }
        if (S_ISDIR(existing.st_mode) || IsReadOnlyMode(existing.st_mode)) {
            close(in);
            return Fail(ERROR_ACCESS_DENIED);
        }
    }
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    int out = open(to.c_str(), flags, 0600);
    if (out < 0) {
        DWORD error = errno == EEXIST ? DWORD(ERROR_FILE_EXISTS) : ErrorForPath(errno, to);
        close(in);
        return Fail(error);
    }
    char chunk[65536];
    bool ok = true;
    int savedErrno = 0;
    for (;;) {
        ssize_t n = read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            savedErrno = errno;
            break;
        }
        if (n == 0)
            break;
        const char* p = chunk;
        while (n > 0) {
            ssize_t w = write(out, p, size_t(n));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) {
                ok = false;
                savedErrno = errno;
                break;
            }
            p += w;
            n -= w;
        }
        if (!ok)
            break;
    }
    if (ok) {
        // Windows copies the attributes and the last-write time with the data.
        fchmod(out, source.st_mode & 0777);
        timespec times[2] = {source.st_atim, source.st_mtim};
        futimens(out, times);
    }
    if (close(out) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    close(in);
    if (!ok) {
        // No half-copied file is left behind.
        unlink(to.c_str());
        return Fail(ErrorFromErrno(savedErrno));
    }
    return true;
}

// The target of a rename: its folder resolved on disk, its own name as the caller
// wrote it, so that a rename that only changes letter case does change it.
std::string RenameTarget(LPCSTR winPath)
{
    winpath::CParsedPath parsed;
    winpath::ParseWinPath(winPath, parsed);
    if (parsed.components.empty())
        return HostPathFromWin(winPath);
    std::string folder =
        winpath::ResolveComponents(winpath::HostRootOf(parsed), parsed.components, parsed.components.size() - 1);
    std::string name = Cp1252ToUtf8(parsed.components.back());
    if (parsed.components.size() == 1 && !parsed.absolute)
        return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace

BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists)
{
    if (!existing || !target)
        return Fail(ERROR_INVALID_PARAMETER);
    return CopyHostFile(HostPathFromWin(existing), HostPathFromWin(target), failIfExists != FALSE) ? TRUE : FALSE;
}

BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags)
{
    if (!existing || !target)
        return Fail(ERROR_INVALID_PARAMETER);
    CFolderChangeNote note;
    std::string from = HostPathFromWin(existing);
    struct stat source;
    if (lstat(from.c_str(), &source) != 0)
        return Fail(ErrorForPath(errno, from));
    std::string to = RenameTarget(target);
    struct stat other;
    // The resolved target may be the source itself under another letter case.
    std::string resolvedTo = HostPathFromWin(target);
    bool sameFile = lstat(resolvedTo.c_str(), &other) == 0 && other.st_dev == source.st_dev &&
                    other.st_ino == source.st_ino;
    if (!sameFile && lstat(resolvedTo.c_str(), &other) == 0) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING))
            return Fail(ERROR_ALREADY_EXISTS);
        if (S_ISDIR(other.st_mode) || S_ISDIR(source.st_mode) || IsReadOnlyMode(other.st_mode))
            return Fail(ERROR_ACCESS_DENIED);
        to = resolvedTo;
    }
    if (sameFile && resolvedTo != from) {
        // Two different names on disk for one file (a hard link): nothing to move.
        return TRUE;
    }
    int result;
    if (flags & MOVEFILE_REPLACE_EXISTING || sameFile)
        result = rename(from.c_str(), to.c_str());
    else
        result = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (result != 0) {
        if (errno == EEXIST)
            return Fail(ERROR_ALREADY_EXISTS);
        if (errno == EXDEV) {
            if (!(flags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(source.st_mode))
                return Fail(ERROR_NOT_SAME_DEVICE);
            if (!CopyHostFile(from, to, !(flags & MOVEFILE_REPLACE_EXISTING)))
                return FALSE;
            if (unlink(from.c_str()) != 0)
                return Fail(ErrorFromErrno(errno));
            return TRUE;
        }
        return Fail(ErrorForPath(errno, to));
    }
    if (flags & MOVEFILE_WRITE_THROUGH) {
        std::string folder = winfile::ParentOf(to);
        int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            fsync(dirFd);
            close(dirFd);
        }
    }
    return TRUE;
}

BOOL MoveFileA(LPCSTR existing, LPCSTR target)
{
    return MoveFileExA(existing, target, MOVEFILE_COPY_ALLOWED);
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) {
        SetLastError(ErrorFromErrno(errno));
        return 0;
    }
    std::string win = WinPathFromHost(cwd);
    free(cwd);
    return ReturnString(win, buffer, size);
}

BOOL SetCurrentDirectoryA(LPCSTR path)
{
    if (!path)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string host = HostPathFromWin(path);
    if (chdir(host.c_str()) != 0)
        return Fail(ErrorForPath(errno, host));
    return TRUE;
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size)
{
    std::string base;
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = getenv("HOME");
        if (home && home[0] == '/')
            base = home;
        else if (struct passwd* user = getpwuid(geteuid()))
            base = user->pw_dir ? user->pw_dir : "/tmp";
        else
            base = "/tmp";
        base += "/.config";
    }
    std::string tovi = base + "/tovi";
    std::string folder = tovi + "/windows";
    const bool made = mkdir(base.c_str(), 0700) == 0;
    const bool madeTovi = mkdir(tovi.c_str(), 0700) == 0;
    if (mkdir(folder.c_str(), 0700) == 0 || made || madeTovi)
        NoteFolderChange();
    return ReturnString(WinPathFromHost(folder), buffer, size);
}

DWORD GetTempPathA(DWORD size, LPSTR buffer)
{
    std::string folder = "/tmp";
    const char* temp = getenv("TMPDIR");
    struct stat info;
    if (temp && temp[0] == '/' && stat(temp, &info) == 0 && S_ISDIR(info.st_mode))
        folder = temp;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string win = WinPathFromHost(folder);
    if (win.empty() || win.back() != '\\')
        win += '\\';
    return ReturnString(win, buffer, size);
}

DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart)
{
    if (filePart)
        *filePart = nullptr;
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::string text(path);
    bool hasDrive = text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]));
    bool rooted = hasDrive || text[0] == '\\' || text[0] == '/';
    if (!rooted) {
        char current[4096];
        DWORD n = GetCurrentDirectoryA(sizeof current, current);
        if (n == 0 || n >= sizeof current)
            return 0;
        text = std::string(current) + "\\" + text;
    }
    winpath::CParsedPath parsed;
    winpath::ParseWinPath(text.c_str(), parsed);
    std::string full;
    if (parsed.drive) {
        full += parsed.drive;
        full += ':';
    }
    full += '\\';
    for (size_t i = 0; i < parsed.components.size(); ++i) {
        if (i > 0)
            full += '\\';
        full += parsed.components[i];
    }
    if (parsed.trailingSeparator && !parsed.components.empty())
        full += '\\';
    DWORD result = ReturnString(full, buffer, size);
    if (result == full.size() && filePart && !parsed.trailingSeparator && !parsed.components.empty())
        *filePart = buffer + (full.size() - parsed.components.back().size());
    return result;
}

namespace {

// Whether the block device holding a file is marked removable (a USB stick, a card).
bool IsOnRemovableDevice(dev_t device)
{
    char path[128];
    snprintf(path, sizeof path, "/sys/dev/block/%u:%u", major(device), minor(device));
    char resolved[PATH_MAX];
    if (!realpath(path, resolved))
        return false;
    // A partition's own folder has no "removable"; its disk is the parent folder.
    for (std::string folder = resolved; folder.size() > 1;) {
        FILE* f = fopen((folder + "/removable").c_str(), "r");
        if (f) {
            int flag = fgetc(f);
            fclose(f);
            return flag == '1';
        }
        size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
            break;
        folder.erase(slash);
    }
    return false;
}

}  // namespace

UINT GetDriveTypeA(LPCSTR rootPath)
{
    std::string host;
    if (!rootPath || !*rootPath) {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return DRIVE_NO_ROOT_DIR;
        host = cwd;
    } else {
        host = HostPathFromWin(rootPath);
    }
    struct stat info;
    if (stat(host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return DRIVE_NO_ROOT_DIR;
    struct statfs fs;
    if (statfs(host.c_str(), &fs) != 0)
        return DRIVE_UNKNOWN;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x9660:      // ISO 9660
    case 0x15013346:  // UDF
        return DRIVE_CDROM;
    case 0x6969:      // NFS
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x65735546:  // FUSE (sshfs and the like)
        return DRIVE_REMOTE;
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
        return DRIVE_RAMDISK;
    default:
        break;
    }
    return IsOnRemovableDevice(info.st_dev) ? DRIVE_REMOVABLE : DRIVE_FIXED;
}

BOOL GetDiskFreeSpaceExA(LPCSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree)
{
    std::string host = folder ? HostPathFromWin(folder) : std::string(".");
    struct statvfs info;
    if (statvfs(host.c_str(), &info) != 0)
        return Fail(ErrorForPath(errno, host));
    ULONGLONG unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    if (freeToCaller)
        freeToCaller->QuadPart = ULONGLONG(info.f_bavail) * unit;
    if (total)
        total->QuadPart = ULONGLONG(info.f_blocks) * unit;
    if (totalFree)
        totalFree->QuadPart = ULONGLONG(info.f_bfree) * unit;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Wildcards and directory search

namespace {

unsigned char Fold(char c)
{
    return Cp1252ToLower(static_cast<unsigned char>(c));
}

// '*' any run, '?' exactly one character, letters without regard to case.
bool MatchCore(const char* pattern, const char* name)
{
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            while (*pattern == '*')
                ++pattern;
            if (!*pattern)
                return true;
            starPattern = pattern;
            starName = name;
            continue;
        }
        if (*pattern && (*pattern == '?' || Fold(*pattern) == Fold(*name))) {
            ++pattern;
            ++name;
            continue;
        }
        if (!starPattern)
            return false;
        pattern = starPattern;
        name = ++starName;
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

size_t CountDots(const std::string& text)
{
    return size_t(std::count(text.begin(), text.end(), '.'));
}

}  // namespace

bool WildcardMatch(const char* pattern, const char* name)
{
    if (!pattern || !name)
        return false;
    std::string p(pattern);
    // "name.*" also matches the name without an extension ("*.*" matches every name).
    if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 &&
        MatchCore(p.substr(0, p.size() - 2).c_str(), name))
        return true;
    // A final dot asks for a name without an extension.
    if (!p.empty() && p.back() == '.') {
        std::string stem = p;
        while (!stem.empty() && stem.back() == '.')
            stem.pop_back();
        std::string n(name);
        return CountDots(n) == CountDots(stem) && MatchCore(stem.c_str(), name);
    }
    return MatchCore(pattern, name);
}

namespace {

class CFindObject : public CKernelObject {
public:
    CFindObject() : CKernelObject(ObjectKind::Find) {}
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;
};

void FillFindData(const std::string& folder, const std::string& hostName, const std::string& winName,
                  WIN32_FIND_DATAA& data)
{
    memset(&data, 0, sizeof data);
    std::string full = folder == "/" ? "/" + hostName : folder + "/" + hostName;
    struct stat info;
    if (StatEntry(full, info)) {
        data.dwFileAttributes = AttributesFromStat(info, hostName == "." || hostName == ".." ? std::string() : full);
        data.ftCreationTime = FileTimeFromTimespec(info.st_mtim);
        data.ftLastAccessTime = FileTimeFromTimespec(info.st_atim);
        data.ftLastWriteTime = FileTimeFromTimespec(info.st_mtim);
        if (!S_ISDIR(info.st_mode)) {
            unsigned long long size = static_cast<unsigned long long>(info.st_size);
            data.nFileSizeHigh = DWORD(size >> 32);
            data.nFileSizeLow = DWORD(size & 0xFFFFFFFFu);
        }
    } else {
        data.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    CopyOut(winName, data.cFileName, sizeof data.cFileName);
}

bool HasSeparator(const std::string& text)
{
    return text.find_first_of("\\/") != std::string::npos;
}

}  // namespace

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data)
{
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string text(pattern);
    size_t cut = text.find_last_of("\\/");
    std::string folderWin;
    std::string namePattern;
    if (cut != std::string::npos) {
        folderWin = text.substr(0, cut + 1);
        namePattern = text.substr(cut + 1);
    } else if (text.size() >= 2 && text[1] == ':') {
        folderWin = text.substr(0, 2) + "\\";
        namePattern = text.substr(2);
    } else {
        namePattern = text;
    }
    if (namePattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    winpath::CParsedPath parsed;
    winpath::ParseWinPath(folderWin.c_str(), parsed);
    bool root = parsed.absolute && parsed.components.empty();
    std::string folder = folderWin.empty() ? std::string(".") : HostPathFromWin(folderWin);

    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastError(errno == ENOTDIR ? DWORD(ERROR_DIRECTORY) : DWORD(ERROR_PATH_NOT_FOUND));
        return INVALID_HANDLE_VALUE;
    }
    struct CMatch {
        std::string host;
        std::string win;
        std::string key;
        int rank;
    };
    std::vector<CMatch> matches;
    // A plain name matches only names of its length: the others need no conversion (in a
    // folder of thousands, as a copy fills it, that is most of the time spent here).
    const bool plainName = namePattern.find_first_of("*?") == std::string::npos && namePattern.back() != '.';
    while (struct dirent* entry = readdir(dir)) {
        if (plainName) {
            const char* name = entry->d_name;
            const size_t length = strlen(name);
            const bool ascii = std::all_of(name, name + length, [](char c) { return (c & 0x80) == 0; });
            if (length < namePattern.size() || (ascii && length != namePattern.size()))
                continue;
        }
        std::string host = entry->d_name;
        bool dots = host == "." || host == "..";
        if (dots && root)
            continue;
        std::string win = Utf8ToCp1252(host);
        if (HasSeparator(win))
            continue;
        if (!WildcardMatch(namePattern.c_str(), win.c_str()))
            continue;
        std::string key(win);
        for (char& c : key)
            c = char(Cp1252ToUpper(static_cast<unsigned char>(c)));
        matches.push_back({host, win, key, host == "." ? 0 : host == ".." ? 1 : 2});
    }
    closedir(dir);
    if (matches.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // The order of an NTFS folder: names compared in upper case, "." and ".." first.
    std::sort(matches.begin(), matches.end(), [](const CMatch& a, const CMatch& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.key != b.key)
            return a.key < b.key;
        return a.host < b.host;
    });
    auto find = std::make_shared<CFindObject>();
    find->entries.resize(matches.size());
    for (size_t i = 0; i < matches.size(); ++i)
        FillFindData(folder, matches[i].host, matches[i].win, find->entries[i]);
    *data = find->entries[0];
    find->next = 1;
    return AddHandle(find);
}

BOOL FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA data)
{
    std::shared_ptr<CFindObject> find = LookupHandleAs<CFindObject>(handle, ObjectKind::Find);
    if (!find || !data)
        return Fail(ERROR_INVALID_HANDLE);
    if (find->next >= find->entries.size())
        return Fail(ERROR_NO_MORE_FILES);
    *data = find->entries[find->next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle)
{
    if (!LookupHandleAs<CFindObject>(handle, ObjectKind::Find))
        return Fail(ERROR_INVALID_HANDLE);
    return CloseHandle(handle);
}

// ---------------------------------------------------------------------------
// File handles

namespace {

class CFileObject : public CKernelObject {
public:
    explicit CFileObject(int fd) : CKernelObject(ObjectKind::File), m_fd(fd) {}
    ~CFileObject() override
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    int m_fd;
};

std::shared_ptr<CFileObject> FileFromHandle(HANDLE handle)
{
    return LookupHandleAs<CFileObject>(handle, ObjectKind::File);
}

}  // namespace

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD flags,
                   HANDLE)
{
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string host = HostPathFromWin(path);
    const bool wantsWrite = (access & GENERIC_WRITE) != 0;
    int openFlags = O_CLOEXEC;
    if (wantsWrite)
        openFlags |= (access & GENERIC_READ) ? O_RDWR : O_WRONLY;
    else
        openFlags |= O_RDONLY;

    struct stat info;
    bool existed = stat(host.c_str(), &info) == 0;
    if (existed && S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    bool truncates = false;
    switch (disposition) {
    case CREATE_NEW:
        openFlags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        openFlags |= O_CREAT;
        truncates = true;
        break;
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
        openFlags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        if (!wantsWrite) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        truncates = true;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (existed && disposition == CREATE_NEW) {
        SetLastError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
    }
    // A read-only file is not opened for writing, even by an administrator.
    if (existed && (wantsWrite || truncates) && IsReadOnlyMode(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // Truncation waits for the share check, unless the handle cannot write to do it.
    if (truncates && !wantsWrite)
        openFlags |= O_TRUNC;
    mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    int fd = open(host.c_str(), openFlags, mode);
    if (fd < 0) {
        if (errno == EEXIST)
            SetLastError(ERROR_FILE_EXISTS);
        else
            SetLastError(ErrorForPath(errno, host));
        return INVALID_HANDLE_VALUE;
    }
    if (!existed && (openFlags & O_CREAT))
        NoteFolderChange();
    // The share modes of the file's other handles are met before anything changes: a
    // refused open must not have cut the file.
    struct stat opened = {};
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        !ClaimShareMode(fd, (access & GENERIC_READ) != 0, wantsWrite, share)) {
        close(fd);
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    if (truncates && wantsWrite && S_ISREG(opened.st_mode) && ftruncate(fd, 0) != 0) {
        const int error = errno;
        close(fd);
        SetLastError(ErrorFromErrno(error));
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = AddHandle(std::make_shared<CFileObject>(fd));
    bool reportsExisting = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
    SetLastError(reportsExisting ? DWORD(ERROR_ALREADY_EXISTS) : DWORD(ERROR_SUCCESS));
    return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID)
{
    if (read)
        *read = 0;
    std::shared_ptr<CFileObject> file = FileFromHandle(handle);
    if (!file)
        return Fail(ERROR_INVALID_HANDLE);
    if (!buffer && toRead)
        return Fail(ERROR_INVALID_PARAMETER);
    DWORD total = 0;
    char* out = static_cast<char*>(buffer);
    while (total < toRead) {
        ssize_t n = ::read(file->m_fd, out + total, toRead - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (read)
                *read = total;
            return Fail(errno == EBADF ? DWORD(ERROR_ACCESS_DENIED) : ErrorFromErrno(errno));
        }
        if (n == 0)
            break;
        total += DWORD(n);
    }
    if (read)
        *read = total;
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPVOID)
{
    if (written)
        *written = 0;
    std::shared_ptr<CFileObject> file = FileFromHandle(handle);
    if (!file)
        return Fail(ERROR_INVALID_HANDLE);
    if (!buffer && toWrite)
        return Fail(ERROR_INVALID_PARAMETER);
    DWORD total = 0;
    const char* in = static_cast<const char*>(buffer);
    while (total < toWrite) {
        ssize_t n = ::write(file->m_fd, in + total, toWrite - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (written)
                *written = total;
            return Fail(errno == EBADF ? DWORD(ERROR_ACCESS_DENIED) : ErrorFromErrno(errno));
        }
        total += DWORD(n);
    }
    if (written)
        *written = total;
    return TRUE;
}

namespace {

bool SeekFile(HANDLE handle, long long distance, DWORD method, long long& position)
{
    std::shared_ptr<CFileObject> file = FileFromHandle(handle);
    if (!file)
        return Fail(ERROR_INVALID_HANDLE);
    int whence;
    switch (method) {
    case FILE_BEGIN:
        whence = SEEK_SET;
        break;
    case FILE_CURRENT:
        whence = SEEK_CUR;
        break;
    case FILE_END:
        whence = SEEK_END;
        break;
    default:
        return Fail(ERROR_INVALID_PARAMETER);
    }
    off_t result = lseek(file->m_fd, off_t(distance), whence);
    if (result < 0)
        return Fail(errno == EINVAL ? DWORD(ERROR_NEGATIVE_SEEK) : ErrorFromErrno(errno));
    position = result;
    return true;
}

}  // namespace

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method)
{
    long long offset = distanceHigh ? static_cast<long long>((static_cast<unsigned long long>(
                                                                  static_cast<ULONG>(*distanceHigh))
                                                              << 32) |
                                                             static_cast<ULONG>(distance))
                                    : static_cast<long long>(distance);
    long long position;
    if (!SeekFile(file, offset, method, position))
        return INVALID_SET_FILE_POINTER;
    if (distanceHigh)
        *distanceHigh = LONG(static_cast<unsigned long long>(position) >> 32);
    // A position whose low part is 0xFFFFFFFF is told apart by the cleared error.
    SetLastError(NO_ERROR);
    return DWORD(static_cast<unsigned long long>(position) & 0xFFFFFFFFu);
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition, DWORD method)
{
    long long position;
    if (!SeekFile(file, distance.QuadPart, method, position))
        return FALSE;
    if (newPosition)
        newPosition->QuadPart = position;
    return TRUE;
}

BOOL SetEndOfFile(HANDLE handle)
{
    std::shared_ptr<CFileObject> file = FileFromHandle(handle);
    if (!file)
        return Fail(ERROR_INVALID_HANDLE);
    off_t position = lseek(file->m_fd, 0, SEEK_CUR);
    if (position < 0 || ftruncate(file->m_fd, position) != 0)
        return Fail(errno == EINVAL || errno == EBADF ? DWORD(ERROR_ACCESS_DENIED) : ErrorFromErrno(errno));
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle)
{
    std::shared_ptr<CFileObject> file = FileFromHandle(handle);
    if (!file)
        return Fail(ERROR_INVALID_HANDLE);
    if (fsync(file->m_fd) != 0 && errno != EINVAL)
        return Fail(ErrorFromErrno(errno));
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh)
{
    std::shared_ptr<CFileObject> file = FileFromHandle(handle);
    struct stat info;
    if (!file || fstat(file->m_fd, &info) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    unsigned long long size = static_cast<unsigned long long>(info.st_size);
    if (sizeHigh)
        *sizeHigh = DWORD(size >> 32);
    SetLastError(NO_ERROR);
    return DWORD(size & 0xFFFFFFFFu);
}

BOOL GetFileSizeEx(HANDLE handle, LARGE_INTEGER* size)
{
    std::shared_ptr<CFileObject> file = FileFromHandle(handle);
    struct stat info;
    if (!file || !size || fstat(file->m_fd, &info) != 0)
        return Fail(ERROR_INVALID_HANDLE);
    size->QuadPart = info.st_size;
    return TRUE;
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite)
{
    std::shared_ptr<CFileObject> file = FileFromHandle(handle);
    struct stat info;
    if (!file || fstat(file->m_fd, &info) != 0)
        return Fail(ERROR_INVALID_HANDLE);
    if (creation) {
        struct statx extended;
        if (statx(file->m_fd, "", AT_EMPTY_PATH, STATX_BTIME, &extended) == 0 && (extended.stx_mask & STATX_BTIME)) {
            timespec birth{time_t(extended.stx_btime.tv_sec), long(extended.stx_btime.tv_nsec)};
            *creation = FileTimeFromTimespec(birth);
        } else {
            *creation = FileTimeFromTimespec(info.st_mtim);
        }
    }
    if (lastAccess)
        *lastAccess = FileTimeFromTimespec(info.st_atim);
    if (lastWrite)
        *lastWrite = FileTimeFromTimespec(info.st_mtim);
    return TRUE;
}

BOOL SetFileTime(HANDLE handle, const FILETIME*, const FILETIME* lastAccess, const FILETIME* lastWrite)
{
    std::shared_ptr<CFileObject> file = FileFromHandle(handle);
    if (!file)
        return Fail(ERROR_INVALID_HANDLE);
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = times[0];
    if (lastAccess)
        times[0] = TimespecFromFileTime(*lastAccess);
    if (lastWrite)
        times[1] = TimespecFromFileTime(*lastWrite);
    if (futimens(file->m_fd, times) != 0)
        return Fail(ErrorFromErrno(errno));
    return TRUE;
}

// ---------------------------------------------------------------------------
// Time conversions

namespace {

// Days from 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
long long DaysFromCivil(long long year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = unsigned(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + (long long)dayOfEra - 719468;
}

void CivilFromDays(long long days, long long& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = (long long)yearOfEra + era * 400 + (month <= 2);
}

bool IsLeap(unsigned year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime)
{
    if (!fileTime || !systemTime)
        return Fail(ERROR_INVALID_PARAMETER);
    unsigned long long ticks = (static_cast<unsigned long long>(fileTime->dwHighDateTime) << 32) |
                               fileTime->dwLowDateTime;
    if (ticks >= 0x8000000000000000ull)
        return Fail(ERROR_INVALID_PARAMETER);
    unsigned long long totalSeconds = ticks / 10000000ull;
    long long daysSince1601 = (long long)(totalSeconds / 86400ull);
    unsigned long long secondOfDay = totalSeconds % 86400ull;
    long long daysSince1970 = daysSince1601 + DaysFromCivil(1601, 1, 1);
    long long year;
    unsigned month, day;
    CivilFromDays(daysSince1970, year, month, day);
    systemTime->wYear = WORD(year);
    systemTime->wMonth = WORD(month);
    systemTime->wDay = WORD(day);
    // 1601-01-01 was a Monday.
    systemTime->wDayOfWeek = WORD((daysSince1601 + 1) % 7);
    systemTime->wHour = WORD(secondOfDay / 3600);
    systemTime->wMinute = WORD(secondOfDay / 60 % 60);
    systemTime->wSecond = WORD(secondOfDay % 60);
    systemTime->wMilliseconds = WORD(ticks % 10000000ull / 10000ull);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime)
{
    if (!systemTime || !fileTime)
        return Fail(ERROR_INVALID_PARAMETER);
    const SYSTEMTIME& t = *systemTime;
    static const unsigned kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 || t.wHour > 23 ||
        t.wMinute > 59 || t.wSecond > 59 || t.wMilliseconds > 999)
        return Fail(ERROR_INVALID_PARAMETER);
    unsigned monthDays = kDaysInMonth[t.wMonth - 1] + (t.wMonth == 2 && IsLeap(t.wYear) ? 1 : 0);
    if (t.wDay > monthDays)
        return Fail(ERROR_INVALID_PARAMETER);
    long long days = DaysFromCivil(t.wYear, t.wMonth, t.wDay) - DaysFromCivil(1601, 1, 1);
    unsigned long long ticks =
        ((unsigned long long)days * 86400ull + t.wHour * 3600ull + t.wMinute * 60ull + t.wSecond) * 10000000ull +
        t.wMilliseconds * 10000ull;
    fileTime->dwLowDateTime = DWORD(ticks & 0xFFFFFFFFu);
    fileTime->dwHighDateTime = DWORD(ticks >> 32);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime)
{
    if (!fileTime || !localFileTime)
        return Fail(ERROR_INVALID_PARAMETER);
    // Windows applies the bias in force now, not the one of the date converted.
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    long long bias = static_cast<long long>(local.tm_gmtoff) * 10000000ll;
    unsigned long long ticks = (static_cast<unsigned long long>(fileTime->dwHighDateTime) << 32) |
                               fileTime->dwLowDateTime;
    unsigned long long shifted = ticks + static_cast<unsigned long long>(bias);
    localFileTime->dwLowDateTime = DWORD(shifted & 0xFFFFFFFFu);
    localFileTime->dwHighDateTime = DWORD(shifted >> 32);
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b)
{
    unsigned long long x = (static_cast<unsigned long long>(a->dwHighDateTime) << 32) | a->dwLowDateTime;
    unsigned long long y = (static_cast<unsigned long long>(b->dwHighDateTime) << 32) | b->dwLowDateTime;
    return x < y ? -1 : x > y ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Temporary file names

UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR tempFileName)
{
    if (!folder || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string base(folder);
    if (!base.empty() && base.back() != '\\' && base.back() != '/')
        base += '\\';
    if (prefix)
        base += std::string(prefix).substr(0, 3);
    auto nameFor = [&](UINT number) {
        char digits[16];
        snprintf(digits, sizeof digits, "%X", number & 0xFFFFu);
        return base + digits + ".tmp";
    };
    if (unique != 0) {
        std::string name = nameFor(unique);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        CopyOut(name, tempFileName, MAX_PATH);
        return unique & 0xFFFFu;
    }
    // Start at a random number so that the names cannot be foreseen; each is created
    // exclusively, so a name someone planted is passed over.
    UINT start = UINT(strtoul(RandomHex(4).c_str(), nullptr, 16));
    for (UINT i = 0; i < 0xFFFFu; ++i) {
        UINT number = (start + i) % 0xFFFFu + 1;
        std::string name = nameFor(number);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        std::string host = HostPathFromWin(name);
        int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            NoteFolderChange();
            CopyOut(name, tempFileName, MAX_PATH);
            return number;
        }
        if (errno != EEXIST) {
            SetLastError(ErrorForPath(errno, host));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}
