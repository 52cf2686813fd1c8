// C streams on Windows-form paths, with the C runtime's text mode: "\n" goes out as
// CR LF, CR LF comes back as "\n", and Ctrl-Z ends the text. A text stream is a
// cookie stream without a C-library buffer of its own, so that ftell and fseek speak
// in the file's own byte offsets, as on Windows.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/FileInternal.h"
#include "platform/win/Files.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Path.h"

namespace {

struct COpenMode {
    int flags = 0;
    bool text = true;
    bool valid = false;
    bool writes = false;
    bool truncates = false;
};

COpenMode ParseMode(const char* mode)
{
    COpenMode parsed;
    if (!mode || !*mode)
        return parsed;
    bool plus = false;
    bool exclusive = false;
    for (const char* p = mode + 1; *p; ++p) {
        if (*p == '+')
            plus = true;
        else if (*p == 'b')
            parsed.text = false;
        else if (*p == 't')
            parsed.text = true;
        else if (*p == 'x')
            exclusive = true;
        else if (*p == ',')
            break;  // ",ccs=..." encodings do not apply to ANSI text
    }
    switch (mode[0]) {
    case 'r':
        parsed.flags = plus ? O_RDWR : O_RDONLY;
        parsed.writes = plus;
        break;
    case 'w':
        parsed.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        parsed.writes = parsed.truncates = true;
        break;
    case 'a':
        parsed.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        parsed.writes = true;
        break;
    default:
        return parsed;
    }
    if (exclusive)
        parsed.flags |= O_EXCL;
    parsed.flags |= O_CLOEXEC;
    parsed.valid = true;
    return parsed;
}

class CTextStream {
public:
    explicit CTextStream(int fd) : m_fd(fd)
    {
        off_t start = lseek(fd, 0, SEEK_CUR);
        m_rawPosition = start < 0 ? 0 : start;
    }

    ssize_t Read(char* out, size_t size)
    {
        size_t produced = 0;
        while (produced < size) {
            if (m_pos == m_end) {
                if (m_endOfText)
                    break;
                ssize_t n = Fill(0);
                if (n < 0)
                    return produced ? ssize_t(produced) : -1;
                if (n == 0)
                    break;
            }
            char c = m_buffer[m_pos];
            if (c == '\x1A') {
                m_endOfText = true;
                break;
            }
            if (c == '\r') {
                if (m_pos + 1 == m_end) {
                    // The byte after a CR decides; keep the CR and read on.
                    m_buffer[0] = '\r';
                    m_pos = 0;
                    m_end = 1;
                    ssize_t n = Fill(1);
                    if (n < 0)
                        return produced ? ssize_t(produced) : -1;
                }
                if (m_pos + 1 < m_end && m_buffer[m_pos + 1] == '\n') {
                    ++m_pos;
                    ++m_rawPosition;
                    c = '\n';
                }
            }
            out[produced++] = c;
            ++m_pos;
            ++m_rawPosition;
        }
        return ssize_t(produced);
    }

    ssize_t Write(const char* data, size_t size)
    {
        if (!Reposition())
            return -1;
        std::string raw;
        raw.reserve(size + size / 8 + 2);
        for (size_t i = 0; i < size; ++i) {
            if (data[i] == '\n')
                raw += '\r';
            raw += data[i];
        }
        const char* p = raw.data();
        size_t left = raw.size();
        while (left > 0) {
            ssize_t n = ::write(m_fd, p, left);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                SyncPosition();
                return -1;
            }
            p += n;
            left -= size_t(n);
        }
        SyncPosition();
        return ssize_t(size);
    }

    int Seek(off64_t* offset, int whence)
    {
        off_t target;
        switch (whence) {
        case SEEK_SET:
            target = lseek(m_fd, off_t(*offset), SEEK_SET);
            break;
        case SEEK_CUR:
            target = lseek(m_fd, m_rawPosition + off_t(*offset), SEEK_SET);
            break;
        case SEEK_END:
            target = lseek(m_fd, off_t(*offset), SEEK_END);
            break;
        default:
            errno = EINVAL;
            return -1;
        }
        if (target < 0)
            return -1;
        m_pos = m_end = 0;
        m_endOfText = false;
        m_rawPosition = target;
        *offset = target;
        return 0;
    }

    int Close()
    {
        int result = close(m_fd);
        delete this;
        return result;
    }

private:
    // Reads into the buffer after its first 'keep' bytes.
    ssize_t Fill(size_t keep)
    {
        for (;;) {
            ssize_t n = ::read(m_fd, m_buffer + keep, sizeof m_buffer - keep);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            m_pos = 0;
            m_end = keep + size_t(n);
            return n;
        }
    }

    // Read-ahead moved the descriptor; a write goes where the reader stands.
    bool Reposition()
    {
        if (m_end == 0)
            return true;
        if (lseek(m_fd, m_rawPosition, SEEK_SET) < 0)
            return false;
        m_pos = m_end = 0;
        return true;
    }

    void SyncPosition()
    {
        off_t now = lseek(m_fd, 0, SEEK_CUR);
        if (now >= 0)
            m_rawPosition = now;
        m_pos = m_end = 0;
    }

    int m_fd;
    off_t m_rawPosition = 0;  // file offset of the next byte the reader gets
    char m_buffer[8192];
    size_t m_pos = 0;
    size_t m_end = 0;
    bool m_endOfText = false;
};

ssize_t CookieRead(void* cookie, char* buffer, size_t size)
{
    return static_cast<CTextStream*>(cookie)->Read(buffer, size);
}

ssize_t CookieWrite(void* cookie, const char* buffer, size_t size)
{
    return static_cast<CTextStream*>(cookie)->Write(buffer, size);
}

int CookieSeek(void* cookie, off64_t* offset, int whence)
{
    return static_cast<CTextStream*>(cookie)->Seek(offset, whence);
}

int CookieClose(void* cookie)
{
    return static_cast<CTextStream*>(cookie)->Close();
}

FILE* OpenStream(const char* path, const COpenMode& mode, const char* stdioMode)
{
    if (!path || !mode.valid) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string host = HostPathFromWin(path);
    struct stat info;
    if (stat(host.c_str(), &info) == 0) {
        // Folders do not open as files; read-only files do not open for writing,
        // even for an administrator.
        if (S_ISDIR(info.st_mode) || (mode.writes && winfile::IsReadOnlyMode(info.st_mode))) {
            errno = EACCES;
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
    }
    // Truncation waits until the file's other handles have been asked.
    int fd = open(host.c_str(), mode.flags & ~O_TRUNC, 0666);
    if (fd < 0) {
        int error = errno;
        SetLastError(error == EEXIST ? DWORD(ERROR_FILE_EXISTS) : winfile::ErrorForPath(error, host));
        errno = error;
        return nullptr;
    }
    // A stream shares the file both ways, as the C library's does, but meets the share
    // modes of the handles open on it.
    struct stat opened = {};
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
        const bool reads = (mode.flags & O_ACCMODE) != O_WRONLY;
        if (!winfile::ClaimShareMode(fd, reads, mode.writes, FILE_SHARE_READ | FILE_SHARE_WRITE)) {
            close(fd);
            errno = EACCES;
            SetLastError(ERROR_SHARING_VIOLATION);
            return nullptr;
        }
        if ((mode.flags & O_TRUNC) && ftruncate(fd, 0) != 0) {
            int error = errno;
            close(fd);
            errno = error;
            SetLastError(winkernel::ErrorFromErrno(error));
            return nullptr;
        }
    }
    FILE* stream = nullptr;
    if (!mode.text) {
        stream = fdopen(fd, stdioMode);
    } else {
        cookie_io_functions_t functions;
        functions.read = CookieRead;
        functions.write = CookieWrite;
        functions.seek = CookieSeek;
        functions.close = CookieClose;
        CTextStream* text = new CTextStream(fd);
        stream = fopencookie(text, stdioMode, functions);
        if (!stream) {
            delete text;
        } else {
            setvbuf(stream, nullptr, _IONBF, 0);
            return stream;
        }
    }
    if (!stream) {
        int error = errno;
        close(fd);
        errno = error;
        SetLastError(winkernel::ErrorFromErrno(error));
    }
    return stream;
}

// The C library's spelling of the same mode, without text, binary or exclusive marks
// (the descriptor is already open).
std::string StdioMode(const char* mode)
{
    std::string out(1, mode[0]);
    if (strchr(mode, '+'))
        out += '+';
    return out;
}

}  // namespace

FILE* WinFopen(const char* path, const char* mode)
{
    COpenMode parsed = ParseMode(mode);
    if (!parsed.valid) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return OpenStream(path, parsed, StdioMode(mode).c_str());
}

FILE* WinFopenExclusive(const char* path, bool text)
{
    COpenMode parsed = ParseMode(text ? "wx" : "wbx");
    return OpenStream(path, parsed, "w");
}
