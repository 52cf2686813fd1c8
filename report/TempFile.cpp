#include "report/TempFile.h"

#include <climits>

#include "Communs/Classes/FileHelpers.h"
#include "platform/sys/PrivateFile.h"
#include "platform/win/Kernel.h"

CString MakePrivateTempFileName(const char* extension, const char* directory)
{
    CString folder = directory && *directory ? AddTrailingBackslash(CString(directory)) : GetTempDir();
    CString ext = extension && *extension ? CString(extension) : CString("tmp");
    for (long n = 0; n < LONG_MAX; ++n) {
        CString candidate;
        candidate.Format("%s~AT%ld.%s", folder.GetString(), n, ext.GetString());
        if (FileExists(candidate) || DirectoryExists(candidate))
            continue;
        if (CreatePrivateFile(candidate))
            return candidate;
        // Taken meanwhile by someone else: the next number.
        if (GetLastError() != ERROR_FILE_EXISTS)
            return CString();
    }
    return CString();
}
