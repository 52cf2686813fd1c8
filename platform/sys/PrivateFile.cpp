#include "platform/sys/PrivateFile.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "platform/win/FileInternal.h"
#include "platform/win/Kernel.h"
#include "platform/win/Path.h"

BOOL CreatePrivateFile(LPCSTR path)
{
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string host = HostPathFromWin(path);
    // Exclusive, and never through a link someone left under the name.
    int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetLastError(errno == EEXIST ? DWORD(ERROR_FILE_EXISTS) : winfile::ErrorForPath(errno, host));
        return FALSE;
    }
    ::close(fd);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
